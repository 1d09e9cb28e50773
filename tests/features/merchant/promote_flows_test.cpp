/*
 * Runs the merchant promotion repositories and screens against a scripted HTTP backend, so a test
 * can check both what was sent and what came back as a value, an error code or a text. A test
 * scripts replies by method and path, makes a repository call or drives a widget, then reads the
 * backend's log. Widgets reach the same repositories through provider overrides, so their actions
 * end up in that log too. runTask carries a coroutine to its end; spinUntil waits for work that
 * goes on in the background. The language is shared by the whole process: English during a test,
 * Arabic again after it.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include "app/core/di/provider_container.h"
#include "app/core/l10n/bidi_text.h"
#include "app/core/widgets/app_text.h"
#include "app/core/widgets/modal_overlay.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/network/dio_client.h"
#include "app/core/widgets/app_snack.h"
#include "app/features/merchant/promote/promote_providers.h"
#include "app/features/merchant/promote/promote_rules.h"
#include "app/features/merchant/promote/promote_screens.h"
#include "app/platform/fakes/platform_fakes.h"
#include "app/platform/platform_providers.h"
#include "tests/support/fake_backend.h"
#include "tests/support/run_task.h"

using test_support::runTask;
using test_support::spinUntil;

namespace {

// Holds the backend and the two repositories that talk to it, made afresh for each test so that
// scripted replies and logged requests do not carry over.
class PromoteBackendTest : public ::testing::Test {
protected:
    // The timeouts are short so that a reply that hangs ends as a failure soon. They must still
    // exceed the delays scripted in the tests: the commission save is answered after 200 ms, well
    // inside the 1500 ms given here.
    void SetUp() override {
        backend = test_support::startFakeBackend();
        HttpOptions o = apiClientOptions(backend->baseUrl());
        o.receiveTimeoutMs = 1500;
        HttpOptions up = merchantUploadClientOptions();
        up.receiveTimeoutMs = 600;
        up.idleTimeoutMs = 600;
        marketer = std::make_shared<ApiMarketerRepository>(buildPlainClient(o));
        // Two clients go in, one for API calls and one for uploads, so the 600 ms upload limits
        // leave the API calls alone.
        store = std::make_shared<HttpMerchantStoreRepository>(buildPlainClient(o), buildPlainClient(up), test_support::loopbackTransfers());
        // The tests compare English texts word for word, so the language is set before a widget is
        // built.
        RuntimeLocalizations::use(QStringLiteral("en"));
    }
    void TearDown() override { RuntimeLocalizations::use(QStringLiteral("ar")); }
    // Needs at least one logged request, so it cannot be used straight after clearLog().
    const FakeRequest& last() const { return backend->log().back(); }
    json::Value lastBody() const { return json::parse(last().body).value; }
    // Turns the outcome of a call into text: the code of either repository's exception, or
    // "(none)" when the call succeeds. A refusal that did not happen then shows as a readable
    // mismatch. Exceptions of other types pass through and fail the test. The task is moved in, so
    // it runs once.
    template <class T>
    QString codeOf(QCoro::Task<T> task) {
        try {
            runTask(std::move(task));
        } catch (const MarketerException& e) {
            return e.code();
        } catch (const MerchantDataException& e) {
            return e.code();
        }
        return QStringLiteral("(none)");
    }
    // The repositories are cast to their interface types, which is what the providers hand out.
    // Tests declare the container before their window, so the widgets built on it are destroyed
    // first.
    std::unique_ptr<di::ProviderContainer> container(std::shared_ptr<platform::fakes::FakeFilePicker> picker = nullptr) {
        std::vector<di::Override> o{
            marketerRepositoryProvider.overrideWithValue(std::shared_ptr<MarketerRepository>(marketer)),
            merchantStoreRepositoryProvider.overrideWithValue(std::shared_ptr<MerchantStoreRepository>(store)),
        };
        // Without a picker the provider keeps its default; only the upload tests choose a file.
        if (picker) o.push_back(platform::filePickerProvider.overrideWithValue(std::shared_ptr<platform::FilePicker>(picker)));
        return std::make_unique<di::ProviderContainer>(std::move(o));
    }
    // Gives an empty string when no snack is showing, so a missing one fails the comparison
    // instead of crashing the test.
    static QString snackOf(QWidget* w) {
        AppSnackBar* bar = AppSnackHost::of(w)->current();
        return bar ? bar->message() : QString();
    }

    // Declared first and so destroyed last, after the repositories whose clients point at its
    // address.
    std::unique_ptr<FakeBackend> backend;
    std::shared_ptr<ApiMarketerRepository> marketer;
    std::shared_ptr<HttpMerchantStoreRepository> store;
};

}  // namespace

TEST_F(PromoteBackendTest, MarketerRequestsAndReplies) {
    // Three entries give two offers: the bare 7 is not an object and is dropped. The two others
    // mix key styles (item_id, itemId) and number forms (250, "1500"), and both are read.
    backend->on("GET", "/api/v1/marketer/promotables", FakeReply::json(200, R"({"data":{"promotables":[
        {"id":"o1","item_id":"p1","commission":{"mode":"PCT","pct_bps":250},"is_active":false},
        {"id":"o2","itemId":"p2","promotionMode":"NEEDS_APPROVAL","commission":{"mode":"WHAT","fixedMinor":"1500"}}, 7]}})"));
    const auto offers = runTask(marketer->fetchMyPromotables());
    ASSERT_EQ(offers.size(), 2u);
    EXPECT_EQ(offers[0].itemId, QStringLiteral("p1"));
    EXPECT_EQ(offers[0].commission.pctBps, 250);
    EXPECT_FALSE(offers[0].isActive);
    // A mode that is not known becomes "unknown", yet the amount beside it is kept.
    EXPECT_EQ(offers[1].commission.mode, QStringLiteral("unknown"));
    EXPECT_EQ(offers[1].commission.fixedMinor, 1500);
    EXPECT_EQ(offers[1].promotionMode, QStringLiteral("NEEDS_APPROVAL"));

    // Here data is the list itself, while the offers above came under a named key inside it.
    backend->on("GET", "/api/v1/marketer/promotion-requests",
                FakeReply::json(200, R"({"data":[{"id":"r1"},{"id":"r2","status":"ACCEPTED"},{"id":"r3","marketer_account_id":"ACC-9"}]})"));
    const auto requests = runTask(marketer->fetchIncomingRequests());
    EXPECT_EQ(last().query, QStringLiteral("role=owner"));
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_TRUE(requests[0].isPending());  // no status reads as pending
    EXPECT_FALSE(requests[1].isPending());
    // Without a marketer name the account id is shown in its place.
    EXPECT_EQ(requests[2].marketerName, QStringLiteral("ACC-9"));
    // A present key of another kind fails the whole list.
    backend->on("GET", "/api/v1/marketer/promotion-requests", FakeReply::json(200, R"({"data":{"requests":[{"id":"r1"},{"id":"r2","item_title":5}]}})"));
    EXPECT_EQ(codeOf(marketer->fetchIncomingRequests()), QStringLiteral("malformed"));

    backend->on("PUT", "/api/v1/marketer/promotables", FakeReply::json(200, R"({"success":true})"));
    // The absent fixed amount has to be left out of the body, not sent as null or 0; the
    // contains() check below tells these apart.
    runTask(marketer->upsertPromotable(std::nullopt, QStringLiteral("PCT"), 500, QStringLiteral("p1"), QStringLiteral("OPEN")));
    // Kept as a copy, because lastBody() returns a temporary and a reference into it could dangle.
    const json::Object put = lastBody().toObject();
    EXPECT_EQ(put[u"itemType"].toString(), QStringLiteral("DEAL_TEMPLATE"));
    EXPECT_EQ(put[u"commissionPctBps"].toInt64(), 500);
    EXPECT_FALSE(put.contains(u"commissionFixedMinor"));

    // The id holds a space, so this route matches only if the id survives the trip through the URL
    // as one path segment.
    backend->on("POST", "/api/v1/marketer/promotion-requests/r 1/decide", FakeReply::json(200, "{}"));
    runTask(marketer->decideRequest(QStringLiteral("r 1"), false));
    EXPECT_EQ(lastBody()["decision"].toString(), QStringLiteral("reject"));
    // Emptied so that the check below speaks of the stop call alone. As a path segment ".." means
    // the parent, so such an id could address another route.
    backend->clearLog();
    EXPECT_EQ(codeOf(marketer->stopPromotable(QStringLiteral(".."))), QStringLiteral("unavailable"));
    EXPECT_TRUE(backend->log().isEmpty());  // refused before anything went out

    // The server's own code wins over the status: 409 with ALREADY gives "ALREADY". Without one
    // the status decides, 404 giving "not_found". An empty code counts as none, so that 500 gives
    // "unavailable".
    const std::pair<FakeReply, const char*> failures[] = {
        {FakeReply::json(409, R"({"error":{"code":"ALREADY"}})"), "ALREADY"},
        {FakeReply::json(404, "{}"), "not_found"},
        {FakeReply::json(500, R"({"error":{"code":""}})"), "unavailable"},
    };
    for (const auto& [reply, code] : failures) {
        // Scripting a route again replaces its earlier reply, which the loops in these tests rely
        // on.
        backend->on("GET", "/api/v1/marketer/promoters", reply);
        EXPECT_EQ(codeOf(marketer->fetchPromoters()), QString::fromLatin1(code));
    }
}

// Starting and cancelling a campaign both move money, so each request carries an idempotency key
// by which a repeat can be told from a second order. The keyed calls must pass the caller's key on
// unchanged.
TEST_F(PromoteBackendTest, CampaignMoneyCarriesItsKey) {
    backend->on("POST", "/api/v1/business/campaigns", FakeReply::json(201, R"({"success":true})"));
    runTask(store->startCampaignKeyed(15050, QStringLiteral("p1"), QStringLiteral("key-1")));
    EXPECT_EQ(last().header("Idempotency-Key"), QByteArray("key-1"));
    EXPECT_EQ(lastBody()["budgetMinor"].toInt64(), 15050);
    runTask(store->startCampaign(100, QStringLiteral("p1")));  // the older call still sends a fresh key
    // A missing header becomes an empty array of size 0, so leaving the key out fails here too.
    EXPECT_EQ(last().header("Idempotency-Key").value_or(QByteArray()).size(), 36);

    backend->on("PATCH", "/api/v1/business/campaigns/c1", FakeReply::json(200, R"({"data":{"refundedMinor":37000}})"));
    // The refund is the figure the server replied with, which is what the caller gets back.
    EXPECT_EQ(runTask(store->cancelCampaignKeyed(QStringLiteral("c1"), QStringLiteral("key-2"))), 37000);
    EXPECT_EQ(last().header("Idempotency-Key"), QByteArray("key-2"));
    EXPECT_EQ(lastBody()["status"].toString(), QStringLiteral("CANCELLED"));
}

// An upload is three requests: an intent that yields an address, a PUT of the file to it, and a
// commit. Each failing case breaks one of them and expects no later one. All cases share one
// screen, so a failed upload must also leave it able to start another.
TEST_F(PromoteBackendTest, AdvertUploadStepsFailOneAtATime) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("shop.mp4"));
    {
        // The inner scope closes the file, so its bytes are on disk before the upload reads them.
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(64 * 1024, 'v'));
    }
    auto picker = std::make_shared<platform::fakes::FakeFilePicker>();
    auto c = container(picker);
    QWidget window;
    window.resize(420, 700);
    auto* page = new promote::MerchantAdvertsScreen(*c, &window);
    // Answers in place of the title dialog, so no modal waits for input. The two spaces are a
    // title given but blank.
    page->askTitle = [](QWidget*) -> QCoro::Task<std::optional<QString>> { co_return QStringLiteral("  "); };
    window.show();
    // The upload address leads back to the same backend, so the PUT is scripted like any other
    // route.
    const QString put = backend->baseUrl() + QStringLiteral("/put/advert");
    backend->on("GET", "/api/v1/business/reels", FakeReply::json(200, R"({"data":[]})"));

    // commits is how many commit requests the case may send; snack is the message left showing at
    // its end.
    struct Case {
        const char* name;
        FakeReply intent, upload, commit;
        int commits;
        const char* snack;
    };
    // The raw string is closed and reopened around the address, giving
    // {"data":{"uploadUrl":"<put>","objectKey":"k1"}}.
    const QByteArray slot = R"({"data":{"uploadUrl":")" + put.toUtf8() + R"(","objectKey":"k1"}})";
    // Steps after the broken one are scripted to succeed, so carrying on by mistake would show as
    // an unexpected commit. The hanging PUT ends through the 600 ms limits from SetUp. The last
    // case commits without a status in the reply and is still told as under review.
    const Case cases[] = {
        {"intent refused", FakeReply::json(403, R"({"error":{"code":"NO"}})"), FakeReply::json(200, "{}"), FakeReply::json(201, "{}"), 0,
         "Could not upload the advert. Try again."},
        {"put fails", FakeReply::json(200, slot), FakeReply::json(500, "{}"), FakeReply::json(201, "{}"), 0, "Could not upload the advert. Try again."},
        {"put hangs", FakeReply::json(200, slot), FakeReply::hang(), FakeReply::json(201, "{}"), 0, "Could not upload the advert. Try again."},
        {"commit refused", FakeReply::json(200, slot), FakeReply::json(200, "{}"), FakeReply::json(400, R"({"error":{"code":"BAD"}})"), 1,
         "Could not upload the advert. Try again."},
        {"all well, no status", FakeReply::json(200, slot), FakeReply::json(200, "{}"), FakeReply::json(201, R"({"data":{}})"), 1,
         "Your advert is under review."},
    };
    for (const Case& k : cases) {
        backend->on("POST", "/api/v1/business/reels/upload-intent", k.intent);
        backend->on("PUT", "/put/advert", k.upload);
        backend->on("POST", "/api/v1/business/reels", k.commit);
        // Makes the commit count belong to this case alone. It also means that after the loop the
        // log holds only the last, successful case, which the checks below inspect.
        backend->clearLog();
        picker->picks.append(QList<platform::PickedFile>{{path, QStringLiteral("shop.mp4"), QStringLiteral("video/mp4"), 64 * 1024, std::nullopt}});
        runTask(page->pickAndUpload());
        EXPECT_EQ(backend->count("POST", "/api/v1/business/reels"), k.commits) << k.name;
        EXPECT_EQ(snackOf(page), QString::fromLatin1(k.snack)) << k.name;
    }
    // The intent named the file by its own name; the commit left the blank title out.
    for (const FakeRequest& r : backend->log()) {
        if (r.path.endsWith(QStringLiteral("upload-intent"))) { EXPECT_EQ(json::parse(r.body).value["filename"].toString(), QStringLiteral("shop.mp4")); }
        if (r.path == QStringLiteral("/api/v1/business/reels") && r.method == "POST") {
            EXPECT_FALSE(json::parse(r.body).value.toObject().contains(u"title"));
        }
    }
}

TEST_F(PromoteBackendTest, TheSizeLimitIsCheckedBeforeTheFirstStep) {
    QTemporaryDir dir;
    auto picker = std::make_shared<platform::fakes::FakeFilePicker>();
    auto c = container(picker);
    QWidget window;
    auto* page = new promote::MerchantAdvertsScreen(*c, &window);
    // Counts the picks that got past the size check, since the title is asked for only after it.
    int asked = 0;
    page->askTitle = [&asked](QWidget*) -> QCoro::Task<std::optional<QString>> {
        ++asked;
        co_return std::nullopt;  // cancelled: nothing uploaded
    };
    window.show();
    // Neither size may lead to an upload intent, but for different reasons: the limit itself
    // passes and is then cancelled at the title, one byte more is refused before the title.
    for (qint64 size : {promote::kAdvertMaxBytes, promote::kAdvertMaxBytes + 1}) {
        const QString path = dir.filePath(QStringLiteral("big%1.mp4").arg(size));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_TRUE(f.resize(size));  // sparse: no 100 MiB written
        f.close();
        picker->picks.append(QList<platform::PickedFile>{{path, QStringLiteral("big.mp4"), QStringLiteral("video/mp4"), size, std::nullopt}});
        backend->clearLog();
        runTask(page->pickAndUpload());
        EXPECT_EQ(backend->count("POST", "/api/v1/business/reels/upload-intent"), 0);
    }
    EXPECT_EQ(asked, 1);  // exactly the limit went on to the title; one byte more stopped at the size
    EXPECT_EQ(snackOf(page), QStringLiteral("That clip is larger than the limit."));
}

TEST_F(PromoteBackendTest, TheCommissionSheet) {
    // The 200 ms delay keeps the save under way while the sheet is deleted further down.
    backend->on("PUT", "/api/v1/marketer/promotables", FakeReply::json(200, "{}").after(200));
    backend->on("GET", "/api/v1/marketer/promotables", FakeReply::json(200, R"({"data":[]})"));
    backend->on("GET", "/api/v1/business/templates", FakeReply::json(200, R"({"data":[]})"));
    auto c = container();
    MerchantProduct product = MockMerchantStoreRepository::sampleProducts()[0];
    product.priceMinor = 0;  // no fee preview asked
    int loads = 0;
    // Counts each delivery of loaded offers. The subscription is held to the end because the last
    // check waits for one more.
    auto keep = c->listen<di::AsyncValue<std::vector<Promotable>>>(merchantPromotablesProvider, [&loads](const auto*, const auto& v) {
        if (v.hasData()) ++loads;
    });

    QWidget window;
    auto* sheet = new promote::CommissionSheet(*c, product, nullptr, &window);
    window.show();
    auto* field = sheet->findChild<QLineEdit*>(QStringLiteral("promoValueField"));
    // "0.004" is a well-formed number but rounds to 0 hundredths; "0" and "." give no amount at
    // all. All three get the same message and send nothing.
    for (const char* refused : {"0.004", "0", "."}) {
        field->setText(QString::fromLatin1(refused));
        runTask(sheet->save());
        EXPECT_EQ(sheet->errorText(), QStringLiteral("Enter a commission greater than zero.")) << refused;
    }
    EXPECT_EQ(backend->count("PUT", "/api/v1/marketer/promotables"), 0);

    field->setText(QStringLiteral("5"));
    EXPECT_TRUE(sheet->errorText().isEmpty());  // typing clears the error
    sheet->setPercentage(false);
    EXPECT_EQ(field->text(), QStringLiteral("5"));  // the kind changes the meaning, not the digits
    // Clicked rather than run with runTask, which would wait for the save to finish and leave no
    // moment to delete the sheet in between. Processing events then lets the save begin.
    sheet->findChild<QPushButton*>(QStringLiteral("promoSaveButton"))->click();
    QCoreApplication::processEvents();
    // Deleting a child also takes it off the window's list, so the window does not delete it a
    // second time.
    delete sheet;  // closed before the answer
    ASSERT_TRUE(spinUntil([&] { return backend->count("PUT", "/api/v1/marketer/promotables") == 1; }));
    for (const FakeRequest& r : backend->log())
        if (r.method == "PUT") {
            const json::Object body = json::parse(r.body).value.toObject();
            // "5" as a fixed amount is 5.00, hence 500 hundredths. As a percentage it would be 500
            // too, in basis points, so only the key and the mode tell the two apart.
            EXPECT_EQ(body[u"commissionFixedMinor"].toInt64(), 500);
            EXPECT_FALSE(body.contains(u"commissionPctBps"));
            EXPECT_EQ(body[u"commissionMode"].toString(), QStringLiteral("FIXED"));
        }
    // The first load may already have been counted, so the reload is measured against this figure
    // and not against zero. The PUT has arrived by now but its answer is still held back.
    const int before = loads;
    EXPECT_TRUE(spinUntil([&] { return loads > before; }));  // the offers reload all the same
}

TEST_F(PromoteBackendTest, OnlyPendingRequestsAreListed) {
    backend->on("GET", "/api/v1/marketer/promotion-requests",
                FakeReply::json(200, R"({"data":[{"id":"r1","status":"PENDING","marketer_name":"Omar","item_title":"Kettle"},
                    {"id":"r2","status":"ACCEPTED"},{"id":"r3","status":"REJECTED"}]})"));
    // Both side lists fail while the requests load, so the page has to show its parts
    // independently of each other.
    backend->on("GET", "/api/v1/marketer/promoters", FakeReply::json(500, "{}"));
    backend->on("GET", "/api/v1/marketer/promotables", FakeReply::json(500, "{}"));
    auto c = container();
    QWidget window;
    window.resize(420, 800);
    auto* page = new promote::MerchantPromotionsScreen(*c, &window);
    window.show();
    ASSERT_TRUE(spinUntil([&] { return page->findChild<QLabel*>(QStringLiteral("promoRequestsTitle")) != nullptr; }));
    // Three requests came in and one is pending, so the title counts what is listed and not what
    // was received.
    EXPECT_EQ(page->findChild<QLabel*>(QStringLiteral("promoRequestsTitle"))->text(), QStringLiteral("1 request(s) awaiting you"));
    EXPECT_EQ(page->findChild<QLabel*>(QStringLiteral("promoRequestText_r1"))->text(), QStringLiteral("Omar asks to promote «Kettle»."));
    EXPECT_FALSE(page->findChild<QLabel*>(QStringLiteral("promoRequestText_r2")));
    // Promoters that failed are left out; the offers say they failed.
    ASSERT_TRUE(spinUntil([&] {
        // Several labels can share this object name, so all of them are searched for the text. The
        // search repeats because the offers may fail later than the requests load.
        for (QLabel* m : page->findChildren<QLabel*>(QStringLiteral("promoteMessage")))
            if (m->text() == QStringLiteral("Could not load marketing data.")) return true;
        return false;
    }));
}

TEST_F(PromoteBackendTest, TheCampaignCancelQuestionNamesTheRefundAndItsKey) {
    auto c = container();
    QWidget window;
    window.resize(800, 700);
    auto* screen = new promote::MerchantCampaignsScreen(*c, &window);
    window.show();
    MerchantCampaign live;
    live.id = QStringLiteral("c1");
    live.refundableMinor = 37500;
    // Started without waiting: cancel() does not finish until the dialog is answered, so runTask
    // would never get as far as answering it.
    auto asked = test_support::startTask(screen->cancel(live));
    ASSERT_TRUE(spinUntil([&] { return ModalOverlay::topmostOver(&window) != nullptr; }));
    ModalOverlay* dialog = ModalOverlay::topmostOver(&window);
    ASSERT_NE(dialog->findChild<QAbstractButton*>(QStringLiteral("merchantCampaignCancelConfirm")), nullptr);
    // Any text in the dialog may carry the sentence. Direction marks around the amount are
    // stripped first, or the comparison with "375.00 EGP" would fail on them.
    bool named = false;
    for (QWidget* w : dialog->findChildren<QWidget*>())
        if (const auto* t = qobject_cast<AppText*>(w)) named = named || bidi::plain(t->text()).startsWith(QStringLiteral("375.00 EGP goes back"));
    EXPECT_TRUE(named);
    dialog->dismiss();
    // Closing the dialog must let the waiting coroutine run to its end; only then does a count of
    // zero prove that no cancellation was sent.
    ASSERT_TRUE(spinUntil([&] { return asked->done; }));
    EXPECT_EQ(backend->count("PATCH", "/api/v1/business/campaigns/c1"), 0) << "dismissing cancels nothing";
}
