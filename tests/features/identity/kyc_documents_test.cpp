/*
 * Covers the path of an identity document from the camera to the server in three layers. The
 * capture rules and pickers turn a photo into a CapturedDocument or a coded KycDocumentException.
 * The HTTP repository asks for an upload address for each photo, puts the bytes there and then
 * submits the object keys; it runs against a loopback backend that logs requests. The controller
 * runs on fakes, with checks on when it may send, what it keeps after a failure and when photo
 * files are deleted.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "app/core/json/json_value.h"
#include "app/core/network/dio_client.h"
#include "app/core/network/http_client.h"
#include "app/features/identity/data/kyc_document_picker.h"
#include "app/features/identity/data/kyc_document_repository.h"
#include "app/features/identity/presentation/controllers/kyc_document_controller.h"
#include "app/platform/fakes/platform_fakes.h"
#include "app/platform/private_files.h"
#include "support/fake_backend.h"
#include "support/run_task.h"

using test_support::runTask;

namespace {

// Only KycDocumentException is turned into a code. Any other exception passes through and fails
// the test, and "(none)" means that nothing was thrown.
QString kycCodeOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const KycDocumentException& e) {
        return e.code();
    }
    return QStringLiteral("(none)");
}

// The default path comes from the kind, so front gives "/p/front.jpg". The deletion tests rely on
// these names.
CapturedDocument kycDoc(KycDocumentKind kind, QByteArray bytes = "img", QString path = {}) {
    CapturedDocument d;
    d.kind = kind;
    d.contentType = QStringLiteral("image/jpeg");
    d.bytes = bytes;
    d.sizeBytes = bytes.size();
    d.path = path.isEmpty() ? QStringLiteral("/p/") + kycDocumentWireKind(kind) + QStringLiteral(".jpg") : path;
    return d;
}

}  // namespace

// No suffix, or a bare dot at the end, counts as JPEG. Otherwise the last suffix decides without
// regard to case, so "archive.tar.gz" is judged by "gz" and refused.
TEST(KycCaptureRulesTest, TypeComesFromTheFileSuffixAndSizeIsBounded) {
    struct Case {
        const char* path;
        const char* type;  // nullptr: unsupported
    } cases[] = {
        {"/cache/private/a/front", "image/jpeg"},    {"/cache/private/a/front.", "image/jpeg"},
        {"/x/shot.JPG", "image/jpeg"},               {"/x/shot.jpeg", "image/jpeg"},
        {"/x/shot.png", "image/png"},                {"/x/shot.webp", "image/webp"},
        {"/x/shot.heic", nullptr},                   {"/x/archive.tar.gz", nullptr},
        // The suffix is the file's own: a backslash is part of the name on this desktop,
        // and a dot in a folder name is no extension.
        {"/x/dir.png/photo", "image/jpeg"},          {"/x/a\\b.heic", nullptr},
    };
    for (const auto& c : cases) {
        const auto type = kyc_capture::contentTypeFor(QString::fromUtf8(c.path));
        if (c.type) EXPECT_EQ(type, QString::fromLatin1(c.type)) << c.path;
        else EXPECT_FALSE(type) << c.path;
    }
    // The limit is inclusive: exactly the maximum is accepted, and one byte more is refused with
    // its own code.
    EXPECT_EQ(kyc_capture::documentFrom(KycDocumentKind::back, QStringLiteral("/x/a.png"), QByteArray(kKycDocumentMaxBytes, 'x')).sizeBytes,
              kKycDocumentMaxBytes);
    EXPECT_EQ(kycCodeOf([] { kyc_capture::documentFrom(KycDocumentKind::back, QStringLiteral("/x/a.png"), QByteArray(kKycDocumentMaxBytes + 1, 'x')); }),
              QStringLiteral("capture_too_large"));
    // No bytes at all means that the capture failed, not that the size is wrong.
    EXPECT_EQ(kycCodeOf([] { kyc_capture::documentFrom(KycDocumentKind::back, QStringLiteral("/x/a.png"), QByteArray()); }),
              QStringLiteral("capture_failed"));
    // The bytes are acceptable here, so it is the suffix alone that refuses the file.
    EXPECT_EQ(kycCodeOf([] { kyc_capture::documentFrom(KycDocumentKind::back, QStringLiteral("/x/a.heic"), "x"); }),
              QStringLiteral("capture_unsupported"));
}

TEST(KycCaptureRulesTest, TheDesktopPickerTakesOnlyACameraPhotoAtTheQuality) {
    QTemporaryDir dir;
    auto files = std::make_shared<platform::PrivateFiles>(dir.filePath(QStringLiteral("private")));
    auto camera = std::make_shared<platform::fakes::FakeCameraCapture>();
    ImagePickerKycDocumentPicker kyc(camera, std::make_shared<platform::QtImageEncoder>(), files);

    // The photo has to exist in the private folder, because the picker returns the bytes it reads
    // from that path.
    const QString shot = files->write(QStringLiteral("cam"), QStringLiteral("shot.jpg"), "jpegbytes");
    camera->captures.append(platform::CapturedMedia{shot, QStringLiteral("shot.jpg"), QStringLiteral("image/jpeg")});
    const auto photo = runTask(kyc.capture(KycDocumentKind::selfie));
    ASSERT_TRUE(photo);
    // The quality is part of the request to the camera.
    EXPECT_EQ(camera->photoRequests.first().quality, 85);
    EXPECT_EQ(photo->bytes, QByteArray("jpegbytes"));
    EXPECT_EQ(photo->path, shot);

    // A camera that fails ends as the capture text.
    camera->fail = true;
    // The failure has to surface as a coded exception. An empty result would leave the user
    // without a message.
    camera->captures.append(std::nullopt);
    EXPECT_EQ(kycCodeOf([&] { runTask(kyc.capture(KycDocumentKind::front)); }), QStringLiteral("capture_failed"));
    camera->fail = false;
    camera->captures.clear();
    // Without a camera no picture on disk stands in: every kind, the selfie above all, fails so.
    const int asked = int(camera->photoRequests.size());
    for (KycDocumentKind kind : {KycDocumentKind::front, KycDocumentKind::back, KycDocumentKind::selfie})
        EXPECT_EQ(kycCodeOf([&] { runTask(kyc.capture(kind)); }), QStringLiteral("capture_failed"));
    EXPECT_EQ(int(camera->photoRequests.size()), asked);
    // A null camera is a supported setup and ends in the same code as one that cannot deliver.
    ImagePickerKycDocumentPicker none(nullptr, std::make_shared<platform::QtImageEncoder>(), files);
    EXPECT_EQ(kycCodeOf([&] { runTask(none.capture(KycDocumentKind::selfie)); }), QStringLiteral("capture_failed"));
}

TEST(KycCaptureRulesTest, TheDevPickerGivesTheOnePixelSample) {
    MockKycDocumentPicker mock;
    const auto d = runTask(mock.capture(KycDocumentKind::back));
    ASSERT_TRUE(d);
    // Fixes the size of the built-in sample; replacing the sample means changing this number.
    EXPECT_EQ(d->sizeBytes, 69);
    EXPECT_EQ(d->contentType, QStringLiteral("image/png"));
    EXPECT_EQ(d->path, QStringLiteral("mock/back.png"));
}

// --- Submission on the loopback backend ---

class KycSubmitTest : public ::testing::Test {
protected:
    // Prepares a backend on which the intents and uploads succeed. The submit route is left to
    // each test, and registering a route again replaces its reply.
    void SetUp() override {
        backend = test_support::startFakeBackend();
        HttpOptions o;
        o.baseUrl = backend->baseUrl();
        // The first client knows the API address; the second has default options and no base URL.
        repo = std::make_shared<HttpKycDocumentRepository>(buildPlainClient(o), buildPlainClient(HttpOptions{}),
                                                           test_support::loopbackTransfers());
        // Storage lives on the same server as the API, so a single log shows the order of both
        // kinds of request.
        storage = backend->baseUrl() + QStringLiteral("/storage/");
        // The reply is built from the kind in the request: "front" gets an address ending in
        // /storage/front and the key "k/front". A mix-up between documents would therefore show in
        // the keys submitted later.
        backend->on("POST", "/api/v1/kyc/documents/upload-intent", [this](const FakeRequest& r) {
            const json::Value body = json::parse(r.body).value;
            const QString kind = body["kind"].toString();
            return FakeReply::json(200, (QStringLiteral(R"({"success":true,"data":{"upload_url":")") + storage + kind +
                                         QStringLiteral(R"(","object_key":"k/)") + kind + QStringLiteral(R"("}})")).toUtf8());
        });
        for (const char* k : {"front", "back", "selfie"})
            backend->on("PUT", QStringLiteral("/storage/") + QLatin1String(k), FakeReply::text(200, ""));
    }
    KycSubmitResult submit() {
        // The front has bytes of its own, so its upload can be told from the other two.
        return runTask(repo->submitDocuments(kycDoc(KycDocumentKind::front, "FFF"), kycDoc(KycDocumentKind::back),
                                             kycDoc(KycDocumentKind::selfie), QStringLiteral("A B C D"),
                                             QStringLiteral("29506140101234")));
    }
    QString submitCode() {
        return kycCodeOf([this] { submit(); });
    }
    // Declared before the repository, so the server is still there when the repository is
    // destroyed.
    std::unique_ptr<FakeBackend> backend;
    std::shared_ptr<HttpKycDocumentRepository> repo;
    QString storage;
};

TEST_F(KycSubmitTest, UploadsInOrderThenSubmitsTheKeys) {
    backend->on("POST", "/api/v1/kyc/documents/submit",
                FakeReply::json(200, R"({"success":true,"data":{"record_id":"r-9","status":"APPROVED"}})"));
    const KycSubmitResult r = submit();
    EXPECT_EQ(r.recordId, QStringLiteral("r-9"));
    EXPECT_TRUE(r.isApproved());
    QStringList order;
    for (const FakeRequest& q : backend->log()) order << QString::fromLatin1(q.method) + QLatin1Char(' ') + q.path;
    // Each photo is uploaded before the next address is requested, and the submit comes only after
    // the third upload.
    EXPECT_EQ(order, (QStringList{"POST /api/v1/kyc/documents/upload-intent", "PUT /storage/front",
                                  "POST /api/v1/kyc/documents/upload-intent", "PUT /storage/back",
                                  "POST /api/v1/kyc/documents/upload-intent", "PUT /storage/selfie",
                                  "POST /api/v1/kyc/documents/submit"}));
    // Entries 0 and 1 of the log are the intent and the upload of the front photo.
    const FakeRequest intent = backend->log()[0];
    const json::Value sent = json::parse(intent.body).value;
    EXPECT_EQ(sent["content_type"].toString(), QStringLiteral("image/jpeg"));
    // The size is announced before the upload and must match it: "FFF" is 3 bytes here and in the
    // content-length below.
    EXPECT_EQ(sent["size_bytes"].toInt64(), 3);
    const FakeRequest put = backend->log()[1];
    EXPECT_EQ(put.body, QByteArray("FFF"));
    EXPECT_EQ(put.header("content-length"), QByteArray("3"));
    EXPECT_EQ(put.header("content-type"), QByteArray("image/jpeg"));
    // The upload goes to storage, not to the API, and must not carry the account's credentials.
    EXPECT_FALSE(put.header("authorization"));
    const json::Value body = json::parse(backend->log().last().body).value;
    // The submit names the photos by the object keys from the intents, not by their upload
    // addresses.
    EXPECT_EQ(body["front_key"].toString(), QStringLiteral("k/front"));
    EXPECT_EQ(body["selfie_key"].toString(), QStringLiteral("k/selfie"));
    EXPECT_EQ(body["national_id"].toString(), QStringLiteral("29506140101234"));
    EXPECT_EQ(body["full_name"].toString(), QStringLiteral("A B C D"));
}

// The code may sit under "error" or at the top level of the body. Where no known code is found the
// status decides, and anything left over becomes submit_failed, as with the 500 whose error is
// plain text.
TEST_F(KycSubmitTest, RefusalsMapToOneCodeEach) {
    struct Case {
        int status;
        const char* body;
        const char* code;
    } cases[] = {
        {409, R"({"success":false,"error":{"code":"KYC_LEVEL_ALREADY_MET"}})", "already_verified"},
        {422, R"({"success":false,"error":{"code":"NATIONAL_ID_INVALID"}})", "nid_invalid"},
        {409, R"({"code":"NATIONAL_ID_ALREADY_USED"})", "nid_taken"},
        {422, R"({"success":false,"error":{"code":"KYC_UNDER_AGE"}})", "under_age"},
        {401, R"({})", "session_expired"},
        {403, R"({})", "feature_off"},
        {400, R"({"error":{"code":"FORBIDDEN"}})", "feature_off"},
        {500, R"({"error":"boom"})", "submit_failed"},
        // A code wins over the status.
        {401, R"({"error":{"code":"KYC_UNDER_AGE"}})", "under_age"},
        // A refusal inside a 2xx reads the same.
        {200, R"({"success":false,"error":{"code":"NATIONAL_ID_ALREADY_USED"}})", "nid_taken"},
    };
    for (const auto& c : cases) {
        // Replaces the reply of the previous case, so one server serves the whole table.
        backend->on("POST", "/api/v1/kyc/documents/submit", FakeReply::json(c.status, c.body));
        EXPECT_EQ(submitCode(), QString::fromLatin1(c.code)) << c.status << " " << c.body;
    }
    // The connection closes without a reply, which must stay distinct from a refusal by the
    // server.
    backend->on("POST", "/api/v1/kyc/documents/submit", FakeReply::drop());
    EXPECT_EQ(submitCode(), QStringLiteral("network_error"));
}

TEST_F(KycSubmitTest, AnIntentRefusalStopsBeforeAnyImageAndPutFailuresAreUploadFailures) {
    backend->on("POST", "/api/v1/kyc/documents/upload-intent", FakeReply::json(403, "{}"));
    // An intent goes through the same mapping as a submit, so a 403 gives feature_off here too.
    EXPECT_EQ(submitCode(), QStringLiteral("feature_off"));
    EXPECT_EQ(backend->count("PUT", "/storage/front"), 0);

    // The intent succeeds but has no address to send to. That is an upload failure, although no
    // upload was tried.
    backend->on("POST", "/api/v1/kyc/documents/upload-intent",
                FakeReply::json(200, R"({"success":true,"data":{"upload_url":"","object_key":"k"}})"));
    EXPECT_EQ(submitCode(), QStringLiteral("upload_failed"));
    // A plain-http address elsewhere never gets the bytes.
    backend->on("POST", "/api/v1/kyc/documents/upload-intent",
                FakeReply::json(200, R"({"success":true,"data":{"upload_url":"http://example.com/x","object_key":"k"}})"));
    EXPECT_EQ(submitCode(), QStringLiteral("upload_failed"));

    // Starts again with a new backend, which brings back the working intent route and an empty log
    // for the counts below.
    SetUp();
    // A 403 from storage says nothing about the feature, so it is an upload failure and not
    // feature_off. The front has already been uploaded by then.
    backend->on("PUT", "/storage/back", FakeReply::text(403, "denied"));
    EXPECT_EQ(submitCode(), QStringLiteral("upload_failed"));
    EXPECT_EQ(backend->count("POST", "/api/v1/kyc/documents/submit"), 0);
    // A dropped upload is a network error, just like a dropped submit.
    backend->on("PUT", "/storage/back", FakeReply::drop());
    EXPECT_EQ(submitCode(), QStringLiteral("network_error"));
}

TEST_F(KycSubmitTest, AnAcceptedReplyWithoutARecordWaitsForReview) {
    backend->on("POST", "/api/v1/kyc/documents/submit", FakeReply::json(200, R"({"success":true,"data":{"status":"APPROVED"}})"));
    const KycSubmitResult r = submit();
    EXPECT_TRUE(r.recordId.isEmpty());
    EXPECT_FALSE(r.isApproved()) << "approval is believed only with a record";
    // A 200 that is not JSON is still treated as accepted: submit() does not throw, but the result
    // is not an approval.
    backend->on("POST", "/api/v1/kyc/documents/submit", FakeReply::text(200, "not json"));
    EXPECT_FALSE(submit().isApproved());
}

// --- The controller on fakes ---

namespace {

class KycFakePicker : public KycDocumentPicker {
public:
    // One entry is used up by each capture. takeFirst needs a non-empty list, so a test must queue
    // an answer before it captures.
    QList<std::function<std::optional<CapturedDocument>(KycDocumentKind)>> answers;
    QCoro::Task<std::optional<CapturedDocument>> capture(KycDocumentKind kind) override {
        auto next = answers.takeFirst();
        // The answer may throw; the exception then leaves through the awaited task, as it would
        // from a real picker.
        co_return next(kind);
    }
};

class KycFakeRepository : public KycDocumentRepository {
public:
    // Approves by default; a test replaces it to return another status or to throw.
    std::function<KycSubmitResult()> answer = [] { return KycSubmitResult{QStringLiteral("r1"), QStringLiteral("APPROVED")}; };
    int calls = 0;
    QString name, number;
    QCoro::Task<KycSubmitResult> submitDocuments(CapturedDocument, CapturedDocument, CapturedDocument, QString n,
                                                 QString id) override {
        ++calls;
        // Name and number are kept because the controller may change them before sending. The
        // photos are ignored.
        name = n;
        number = id;
        co_return answer();
    }
};

class KycFakeDisposer : public KycTempFileDisposer {
public:
    // Paths are only noted down, in call order, since the "/p/" files do not exist.
    QStringList deleted;
    void deleteFile(const QString& path) override { deleted << path; }
};

// The fakes are shared with the controller, so a test can still read them after it resets the
// controller.
struct KycControllerRig {
    std::shared_ptr<KycFakePicker> picker = std::make_shared<KycFakePicker>();
    std::shared_ptr<KycFakeRepository> repo = std::make_shared<KycFakeRepository>();
    std::shared_ptr<KycFakeDisposer> disposer = std::make_shared<KycFakeDisposer>();
    int hooks = 0;
    // Declared last and so destroyed first, while the counter used by its hook still exists.
    std::unique_ptr<KycDocumentController> controller;
    KycControllerRig() {
        KycDocumentState initial;
        // Ages are judged on 15 June 2026, which makes the birth dates in the tests exact to the
        // day.
        initial.clock = [] { return QDateTime(QDate(2026, 6, 15), QTime(12, 0)); };
        controller = std::make_unique<KycDocumentController>(picker, repo, disposer, [this] { ++hooks; }, initial);
    }
    void captureAll() {
        for (auto kind : {KycDocumentKind::front, KycDocumentKind::back, KycDocumentKind::selfie}) {
            // Queued just before the capture that consumes it, so the list is empty again after
            // each round.
            picker->answers.append([](KycDocumentKind k) { return kycDoc(k); });
            runTask(controller->capture(kind));
        }
    }
    // Reads through the controller, so it must not be called once the controller has been reset.
    const KycDocumentState& state() const { return controller->state(); }
};

}  // namespace

TEST(KycDocumentControllerTest, TypingFoldsCutsAndClearsTheError) {
    KycControllerRig rig;
    // The return type has to be written out: a lambda that only throws would be deduced as void.
    rig.picker->answers.append([](KycDocumentKind) -> std::optional<CapturedDocument> { throw KycDocumentException(QStringLiteral("capture_failed")); });
    runTask(rig.controller->capture(KycDocumentKind::front));
    EXPECT_EQ(rig.state().errorCode, QStringLiteral("capture_failed"));
    EXPECT_FALSE(rig.state().front);
    // The seven Arabic digits become 2950614 and 0101234 completes the 14. The dash and space are
    // dropped, and the trailing 99 is cut off.
    rig.controller->setNationalId(QStringLiteral(u"٢٩٥٠٦١٤-0101234 99"));
    EXPECT_EQ(rig.state().nationalId, QStringLiteral("29506140101234"));
    EXPECT_FALSE(rig.state().errorCode);
    EXPECT_TRUE(rig.state().nationalIdReady());
    rig.controller->setCardName(QStringLiteral("  Ahmed  Ali "));
    EXPECT_EQ(rig.state().cardName, QStringLiteral("  Ahmed  Ali ")) << "stored as typed";
    // Two names are too few, however they are spaced.
    EXPECT_FALSE(rig.state().nameReady());
    // 13 digits: no reading at all.
    rig.controller->setNationalId(QStringLiteral("2950614010123"));
    // There is no verdict while a number is incomplete, so the user sees no error halfway through
    // typing.
    EXPECT_FALSE(rig.state().nationalIdReading());
}

// Removes the obstacles one after another. The first submit has a name of three words and a person
// under 18, the second only the age, the third only a missing photo. None of them may reach the
// repository.
TEST(KycDocumentControllerTest, NothingIsSentUnlessEverythingIsReady) {
    KycControllerRig rig;
    rig.captureAll();
    rig.controller->setCardName(QStringLiteral("Ahmed Mohamed Ali"));
    // The birth date inside is 16 June 2008, and the clock says 15 June 2026. One day earlier, as
    // in the number used further down, is old enough.
    rig.controller->setNationalId(QStringLiteral("30806160101234"));  // 18 tomorrow
    runTask(rig.controller->submit());
    rig.controller->setCardName(QStringLiteral("Ahmed Mohamed Ali Hassan"));
    runTask(rig.controller->submit());
    EXPECT_EQ(rig.repo->calls, 0);
    // A submit that is not ready leaves the phase alone, so the form stays open.
    EXPECT_EQ(rig.state().phase, KycDocumentPhase::collecting);
    rig.controller->setNationalId(QStringLiteral("30806150101234"));  // 18 today
    // Retaking drops the photo already held, which leaves the back missing while name and number
    // are ready.
    rig.controller->retake(KycDocumentKind::back);
    runTask(rig.controller->submit());
    EXPECT_EQ(rig.repo->calls, 0);
}

TEST(KycDocumentControllerTest, AnApprovalDeletesThePhotosAndRunsTheHookOnce) {
    KycControllerRig rig;
    rig.captureAll();
    rig.controller->setCardName(QStringLiteral(" Ahmed   Mohamed Ali Hassan"));
    rig.controller->setNationalId(QStringLiteral("29506140101234"));
    runTask(rig.controller->submit());
    // The spaces are tidied only in what is sent; the state keeps the name as typed, as the last
    // check shows.
    EXPECT_EQ(rig.repo->name, QStringLiteral("Ahmed Mohamed Ali Hassan"));
    EXPECT_EQ(rig.state().phase, KycDocumentPhase::submitted);
    EXPECT_TRUE(rig.state().approved);
    EXPECT_EQ(rig.state().recordId, QStringLiteral("r1"));
    // Once the documents are accepted the local copies have no further use and are deleted.
    EXPECT_EQ(rig.disposer->deleted, (QStringList{"/p/front.jpg", "/p/back.jpg", "/p/selfie.jpg"}));
    EXPECT_EQ(rig.hooks, 1);
    // Submitted is final: nothing more happens.
    runTask(rig.controller->submit());
    // Edits are ignored after submission as well, not just a second submit.
    rig.controller->setCardName(QStringLiteral("x"));
    EXPECT_EQ(rig.repo->calls, 1);
    EXPECT_EQ(rig.hooks, 1);
    EXPECT_EQ(rig.state().cardName, QStringLiteral(" Ahmed   Mohamed Ali Hassan"));
}

TEST(KycDocumentControllerTest, ReviewFailureAndRetakeKeepWhatTheUserEntered) {
    KycControllerRig rig;
    rig.captureAll();
    rig.controller->setCardName(QStringLiteral("Ahmed Mohamed Ali Hassan"));
    rig.controller->setNationalId(QStringLiteral("29506140101234"));
    rig.repo->answer = [] { return KycSubmitResult{QStringLiteral("r2"), QStringLiteral("PENDING_REVIEW")}; };
    // A submitted controller accepts nothing more, so the review case needs a rig of its own and
    // the first stays free for the failures.
    KycControllerRig review;
    review.captureAll();
    review.controller->setCardName(QStringLiteral("Ahmed Mohamed Ali Hassan"));
    review.controller->setNationalId(QStringLiteral("29506140101234"));
    review.repo->answer = rig.repo->answer;
    runTask(review.controller->submit());
    EXPECT_EQ(review.state().phase, KycDocumentPhase::submitted);
    EXPECT_FALSE(review.state().approved);
    // Waiting for review ends the form like an approval does, but must not run the approval hook.
    EXPECT_EQ(review.hooks, 0);

    rig.repo->answer = []() -> KycSubmitResult { throw KycDocumentException(QStringLiteral("nid_taken")); };
    runTask(rig.controller->submit());
    // A refusal goes back to collecting with its code in the state, so the user can correct the
    // entry and submit again.
    EXPECT_EQ(rig.state().phase, KycDocumentPhase::collecting);
    EXPECT_EQ(rig.state().errorCode, QStringLiteral("nid_taken"));
    // The photos are kept after a failure, because the next try sends the same ones.
    EXPECT_TRUE(rig.disposer->deleted.isEmpty());
    // An exception without a code is caught too and becomes the general submit_failed.
    rig.repo->answer = []() -> KycSubmitResult { throw std::runtime_error("other"); };
    runTask(rig.controller->submit());
    EXPECT_EQ(rig.state().errorCode, QStringLiteral("submit_failed"));
    rig.controller->retake(KycDocumentKind::selfie);
    // Only the file of the retaken photo is deleted. The error is cleared with it, and the other
    // two photos stay.
    EXPECT_EQ(rig.disposer->deleted, QStringList{"/p/selfie.jpg"});
    EXPECT_FALSE(rig.state().selfie);
    EXPECT_FALSE(rig.state().errorCode);
    EXPECT_TRUE(rig.state().front && rig.state().back);
}

TEST(KycDocumentControllerTest, PhotosStillHeldAreDeletedWhenTheControllerGoes) {
    KycControllerRig rig;
    rig.captureAll();
    auto disposer = rig.disposer;
    // Destroying the controller is what triggers the deletion; nothing was submitted or retaken
    // before.
    rig.controller.reset();
    // Sorted because the order of deletion at this point is not part of the rule.
    disposer->deleted.sort();
    EXPECT_EQ(disposer->deleted, (QStringList{"/p/back.jpg", "/p/front.jpg", "/p/selfie.jpg"}));
}

TEST(KycDocumentControllerTest, TheDesktopDisposerTouchesOnlyThePrivateFolder) {
    QTemporaryDir dir;
    auto files = std::make_shared<platform::PrivateFiles>(dir.filePath(QStringLiteral("private")));
    const QString inside = files->write(QStringLiteral("kyc"), QStringLiteral("front.jpg"), "x");
    // Next to the private folder, not in it, so it stands for a file that belongs to the user.
    const QString outside = dir.filePath(QStringLiteral("mine.jpg"));
    QFile f(outside);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("mine");
    f.close();
    IoKycTempFileDisposer disposer(files);
    // Ignored without an error, because the path lies outside the private folder.
    disposer.deleteFile(outside);
    disposer.deleteFile(inside);
    // An empty path must be harmless too, and must not be taken for the folder itself.
    disposer.deleteFile(QString());
    EXPECT_TRUE(QFile::exists(outside));
    EXPECT_FALSE(QFile::exists(inside));
}
