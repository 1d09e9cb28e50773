/*
 * Runs the merchant product editor, the collect calls and the visit-consent calls against a fake
 * HTTP backend, then checks both the resulting state and the requests the backend logged. The
 * fixture starts the backend first, because its address goes into the HTTP client, and then builds
 * a provider container that overrides the store repository and the image picker. Editor sheets are
 * given that container, while the collect and consent clients are built directly on the shared
 * client. Replies are registered before the call that needs them, and runTask drives the
 * coroutines. The closing test uses the sample consents and needs no backend.
 */
#include <gtest/gtest.h>

#include <QLineEdit>

#include "app/core/di/provider_container.h"
#include "app/core/json/json_value.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/network/dio_client.h"
#include "app/features/merchant/data/merchant_store_providers.h"
#include "app/features/merchant/home/data/home_counter_data.h"
#include "app/features/merchant/home/presentation/product_editor_sheet.h"
#include "app/features/profile/account/data/account_avatar_picker.h"
#include "tests/support/fake_backend.h"

using test_support::runTask;
using namespace merchant_home;

namespace {

// Answers each pick with the next queued image; a queued code throws the picker's refusal.
class HomeBackendPicker : public AccountAvatarPicker {
public:
    // An empty queue returns nullopt, which stands for a cancelled pick. The entry is copied and
    // erased before the throw, so a refusal is used up once and the next pick sees the entry after
    // it.
    QCoro::Task<std::optional<account::PickedImage>> pickImage(QWidget*) override {
        if (queue.empty()) co_return std::nullopt;
        auto next = queue.front();
        queue.erase(queue.begin());
        if (next.second) throw AccountAvatarException(*next.second);
        co_return next.first;
    }
    // First is the image to return, second the refusal code. A set code wins, whatever the image
    // half holds.
    std::vector<std::pair<std::optional<account::PickedImage>, std::optional<QString>>> queue;
    void image() { queue.push_back({account::PickedImage{QStringLiteral("a.png"), QStringLiteral("image/png"), 3, QByteArray("png")}, std::nullopt}); }
    void refuse(const char* code) { queue.push_back({std::nullopt, QString::fromLatin1(code)}); }
};

// The container is declared last among the owning members, so it is destroyed before the picker,
// client and backend that its overrides rely on.
class HomeBackendTest : public ::testing::Test {
protected:
    // English is chosen because the tests compare exact message texts. The backend must exist
    // before make, which reads its base URL.
    void SetUp() override {
        RuntimeLocalizations::use(QStringLiteral("en"));
        backend = test_support::startFakeBackend();
        make(test_support::loopbackTransfers());
    }
    // The language is set through a static call and outlives the fixture, so it is put to Arabic
    // for whatever runs next.
    void TearDown() override { RuntimeLocalizations::use(QStringLiteral("ar")); }
    // Builds the client, repository and container around the given upload address check. A test
    // may call it again to change the check, but must do so before creating a sheet, because the
    // former container is destroyed here.
    void make(TransferAddressCheck check) {
        HttpOptions o = apiClientOptions(backend->baseUrl());
        // Short enough that a stalled reply fails the test quickly, yet well above the 200 ms
        // delay used in the closing-during-upload test.
        o.receiveTimeoutMs = 1500;
        client = buildPlainClient(o);
        HttpOptions up = merchantUploadClientOptions();
        up.receiveTimeoutMs = 1500;
        // API calls and photo uploads go through separate clients; only the first is built with
        // the backend's base URL.
        auto repo = std::make_shared<HttpMerchantStoreRepository>(client, buildPlainClient(up), std::move(check));
        container = std::make_unique<di::ProviderContainer>(std::vector<di::Override>{
            merchantStoreRepositoryProvider.overrideWithValue(std::shared_ptr<MerchantStoreRepository>(repo)),
            accountAvatarPickerProvider.overrideWithValue(std::shared_ptr<AccountAvatarPicker>(picker)),
        });
    }
    // Needs at least one logged request, since it reads the last entry without checking for an
    // empty log.
    json::Object lastBody() const { return json::parse(backend->log().back().body).value.toObject(); }
    // Looks the input up by Qt object name. An unknown name gives nullptr, which callers
    // dereference at once, so these names must match the sheet's.
    QLineEdit* field(ProductEditorSheet& s, const char* key) { return s.findChild<QLineEdit*>(QString::fromLatin1(key)); }
    // The photo number advances when the reply is registered, not when it is requested, so the
    // first call yields 1.png. Chained arg calls fill the lowest marker first: %1 takes the
    // address, then %2 the number.
    void intentAnswers(const QString& uploadUrl) {
        backend->on("POST", QStringLiteral("/api/v1/business/templates/image-intent"),
                    FakeReply::json(200, QStringLiteral(R"({"data":{"uploadUrl":"%1","publicUrl":"https://cdn.example/%2.png"}})")
                                             .arg(uploadUrl)
                                             .arg(++photos)
                                             .toUtf8()));
    }

    std::unique_ptr<FakeBackend> backend;
    std::shared_ptr<HttpClient> client;
    // Created with the fixture object, before SetUp runs, because make hands it to the container.
    std::shared_ptr<HomeBackendPicker> picker = std::make_shared<HomeBackendPicker>();
    std::unique_ptr<di::ProviderContainer> container;
    int photos = 0;
};

}  // namespace

TEST_F(HomeBackendTest, EditorSavesACreateOrAnUpdate) {
    backend->on("POST", QStringLiteral("/api/v1/business/templates"), FakeReply::json(200, R"({"success":true})"));
    {
        ProductEditorSheet sheet(*container, std::nullopt, nullptr);
        EXPECT_EQ(field(sheet, "merchantProductQty")->text(), QStringLiteral("1"));
        EXPECT_EQ(sheet.deliveryMethod(), QStringLiteral("IN_PERSON"));
        field(sheet, "merchantProductTitle")->setText(QStringLiteral("A"));
        field(sheet, "merchantProductPrice")->setText(QStringLiteral("10"));
        runTask(sheet.submit());
        EXPECT_TRUE(backend->log().isEmpty());  // one character is not a name
        field(sheet, "merchantProductTitle")->setText(QStringLiteral(" AB "));
        field(sheet, "merchantProductPrice")->setText(QStringLiteral("0.004"));
        runTask(sheet.submit());
        EXPECT_TRUE(backend->log().isEmpty());  // under one minor unit is no price
        // The separator is the Arabic decimal sign, so this reads as 12.5 and is sent as 1250
        // minor units.
        field(sheet, "merchantProductPrice")->setText(QStringLiteral("12٫5"));
        // A cleared quantity falls back to 1, and the 400 delivery days below are capped at 365 in
        // the request body.
        field(sheet, "merchantProductQty")->setText(QString());
        field(sheet, "merchantProductDeliveryDays")->setText(QStringLiteral("400"));
        sheet.setDeliveryMethod(QStringLiteral("SHIPPING"));
        runTask(sheet.submit());
    }
    ASSERT_EQ(backend->log().size(), 1);
    EXPECT_EQ(backend->log().back().method, QByteArray("POST"));
    json::Object body = lastBody();
    EXPECT_EQ(body.value(u"title").toString(), QStringLiteral("AB"));
    EXPECT_EQ(body.value(u"priceMinor").toInt64(), 1250);
    EXPECT_EQ(body.value(u"availableQty").toInt64(), 1);
    EXPECT_EQ(body.value(u"deliveryDays").toInt64(), 365);
    EXPECT_EQ(body.value(u"deliveryMethod").toString(), QStringLiteral("SHIPPING"));

    // Editing keeps an unknown delivery method, and a cleared cover goes as none.
    MerchantProduct p = MockMerchantStoreRepository::sampleProducts()[0];
    // The slash in the id must stay inside one path segment, so the raw target is expected to
    // carry p%2F1.
    p.id = QStringLiteral("p/1");
    p.deliveryMethod = QStringLiteral("PHYSICAL");
    p.coverImageUrl = QStringLiteral("https://cdn.example/old.png");
    // Five minor units must be shown with a leading zero, as 0.05.
    p.priceMinor = 5;
    backend->on("PATCH", QStringLiteral("/api/v1/business/templates/p/1"), FakeReply::json(500, R"({"error":{"code":"X"}})"));
    // Passing a product makes submit send a PATCH for that id instead of a POST.
    ProductEditorSheet edit(*container, p, nullptr);
    EXPECT_EQ(field(edit, "merchantProductPrice")->text(), QStringLiteral("0.05"));
    edit.removeCover();
    runTask(edit.submit());
    EXPECT_EQ(backend->log().back().target, QByteArray("/api/v1/business/templates/p%2F1"));
    body = lastBody();
    EXPECT_TRUE(body.value(u"coverImageUrl").isNull());
    EXPECT_EQ(body.value(u"deliveryMethod").toString(), QStringLiteral("PHYSICAL"));
    // A failed save: Save works again and nothing typed is lost.
    EXPECT_FALSE(edit.saving());
    EXPECT_EQ(field(edit, "merchantProductTitle")->text(), p.title);
}

TEST_F(HomeBackendTest, PhotosUploadOnlyToSafeAddressesAndSayWhyNot) {
    ProductEditorSheet sheet(*container, std::nullopt, nullptr);
    // Cancelled: nothing changes.
    runTask(sheet.pickImage(true));
    // The picker queue is still empty here, so the pick returned no image.
    EXPECT_FALSE(sheet.coverUrl());
    EXPECT_FALSE(sheet.uploadError());

    struct Refusal {
        const char* code;
        const char* text;
    };
    // Each code has its own text. The picker throws before any upload, and uploading must still be
    // false afterwards.
    for (const Refusal& r : {Refusal{"avatar_too_large", "The image is larger than 5 MB."}, Refusal{"avatar_unsupported", "Choose a JPG, PNG or WEBP image."}}) {
        picker->refuse(r.code);
        runTask(sheet.pickImage(true));
        EXPECT_EQ(sheet.uploadError(), QString::fromLatin1(r.text));
        EXPECT_FALSE(sheet.uploading());
    }

    // Cover then two gallery photos, in order, each PUT once with its type.
    backend->on("PUT", QStringLiteral("/upload"), FakeReply::json(200, "{}"));
    // Only the first pass targets the cover. Each pass registers a fresh intent reply, so the
    // cover gets 1.png and the gallery 2.png, then 3.png.
    for (int i = 0; i < 3; ++i) {
        intentAnswers(backend->baseUrl() + QStringLiteral("/upload"));
        picker->image();
        runTask(sheet.pickImage(i == 0));
    }
    // The last refusal left an error text, so this also shows that a successful upload clears it.
    EXPECT_FALSE(sheet.uploadError());
    EXPECT_EQ(sheet.coverUrl(), QStringLiteral("https://cdn.example/1.png"));
    EXPECT_EQ(sheet.gallery(), (QStringList{QStringLiteral("https://cdn.example/2.png"), QStringLiteral("https://cdn.example/3.png")}));
    // The last logged request is the PUT, and its type comes from the picked image.
    EXPECT_EQ(backend->log().back().header("content-type"), QByteArray("image/png"));

    // A refused intent keeps the photos and says the generic upload text.
    backend->on("POST", QStringLiteral("/api/v1/business/templates/image-intent"), FakeReply::json(500, "{}"));
    picker->image();
    runTask(sheet.pickImage(false));
    EXPECT_EQ(sheet.uploadError(), QStringLiteral("Could not upload the image."));
    EXPECT_EQ(sheet.gallery().size(), 2);
}

TEST_F(HomeBackendTest, AnUploadAddressThatIsNotHttpsGetsNoBytes) {
    // Replaces the check from SetUp, under which the same backend address was accepted for
    // uploads.
    make(httpsTransfersOnly());
    ProductEditorSheet sheet(*container, std::nullopt, nullptr);
    backend->on("PUT", QStringLiteral("/upload"), FakeReply::json(200, "{}"));
    intentAnswers(backend->baseUrl() + QStringLiteral("/upload"));
    picker->image();
    runTask(sheet.pickImage(true));
    EXPECT_EQ(sheet.uploadError(), QStringLiteral("Could not upload the image."));
    EXPECT_FALSE(sheet.coverUrl());
    // The intent POST may be logged, so the test looks for a PUT rather than an empty log.
    for (const FakeRequest& r : backend->log()) EXPECT_NE(r.method, QByteArray("PUT"));
}

TEST_F(HomeBackendTest, ClosingDuringAnUploadChangesNothing) {
    // Allocated on the heap so that it can be deleted while its pick is still suspended.
    auto* sheet = new ProductEditorSheet(*container, std::nullopt, nullptr);
    backend->on("PUT", QStringLiteral("/upload"), FakeReply::json(200, "{}"));
    // The 200 ms delay holds the pick at the intent request long enough for the sheet to be
    // deleted.
    backend->on("POST", QStringLiteral("/api/v1/business/templates/image-intent"),
                FakeReply::json(200, QStringLiteral(R"({"data":{"uploadUrl":"%1/upload","publicUrl":"https://cdn.example/z.png"}})")
                                         .arg(backend->baseUrl())
                                         .toUtf8())
                    .after(200));
    picker->image();
    auto task = sheet->pickImage(true);
    ASSERT_TRUE(test_support::spinUntil([&] { return sheet->uploading(); }, 1000));
    delete sheet;
    // The coroutine resumes after its sheet is gone and must finish without throwing.
    EXPECT_NO_THROW(runTask(std::move(task)));
}

TEST_F(HomeBackendTest, CollectAsksByMethodAndReadsTheFirstLink) {
    HttpCounterCollect collect(client);
    // The route is registered with a plain space, while the logged target holds %20. A null qrUrl
    // is passed over and payload is taken ahead of payUrl, giving P.
    backend->on("POST", QStringLiteral("/api/v1/merchant/products/p 1/collect"),
                FakeReply::json(200, R"({"data":{"qrUrl":null,"payload":"P","payUrl":"U"}})"));
    CollectOutcome out = runTask(collect.collectForProduct(QStringLiteral("p 1"), CollectWay::dynamicQr));
    EXPECT_EQ(out.payUrl, QStringLiteral("P"));
    EXPECT_EQ(backend->log().back().target, QByteArray("/api/v1/merchant/products/p%201/collect"));
    EXPECT_EQ(lastBody().value(u"method").toString(), QStringLiteral("dynamic_qr"));

    // An empty data object counts as success without a link, and the outcome still reports the way
    // that was asked for.
    backend->on("POST", QStringLiteral("/api/v1/merchant/products/p 1/collect"), FakeReply::json(200, R"({"data":{}})"));
    out = runTask(collect.collectForProduct(QStringLiteral("p 1"), CollectWay::invoice));
    EXPECT_FALSE(out.payUrl);
    EXPECT_EQ(out.way, CollectWay::invoice);
    EXPECT_EQ(lastBody().value(u"method").toString(), QStringLiteral("invoice"));

    struct Case {
        FakeReply reply;
        const char* code;
    };
    // A 404 maps to not_found, a list where an object is expected is malformed, and when an error
    // carries both code and reason, the reason is reported.
    for (const Case& c : {Case{FakeReply::json(404, "{}"), "not_found"}, Case{FakeReply::json(200, R"({"data":[]})"), "malformed"},
                          Case{FakeReply::json(400, R"({"error":{"code":"C","reason":"critical_not_muteable"}})"), "critical_not_muteable"}}) {
        backend->on("POST", QStringLiteral("/api/v1/merchant/products/p 1/collect"), c.reply);
        try {
            runTask(collect.collectForProduct(QStringLiteral("p 1"), CollectWay::invoice));
            // Records a failure without leaving the loop, so the remaining cases still run.
            ADD_FAILURE() << c.code;
        } catch (const MerchantDataException& e) {
            EXPECT_EQ(e.code(), QString::fromLatin1(c.code));
        }
    }
    // An id of two dots would act as a parent-directory step in the path, so it must be refused
    // before anything is sent; the unchanged log size shows that.
    const size_t sent = backend->log().size();
    EXPECT_THROW(runTask(collect.collectForProduct(QStringLiteral(".."), CollectWay::invoice)), MerchantDataException);
    EXPECT_EQ(backend->log().size(), sent);
}

TEST_F(HomeBackendTest, ConsentListAndAnswerBodies) {
    HttpVisitConsents consents(client);
    // The bare 3 is skipped, the numeric id becomes the text 7, a missing id becomes an empty
    // string and a null name stays unset. Three entries therefore give two asks.
    backend->on("GET", QStringLiteral("/api/v1/expert/requests/awaiting-my-consent"),
                FakeReply::json(200, R"({"data":[{"id":7,"expertName":"Sami"},3,{"expertName":null}]})"));
    const std::vector<VisitConsentAsk> asks = runTask(consents.awaitingMyConsent(QStringLiteral("t 1")));
    ASSERT_EQ(asks.size(), 2u);
    EXPECT_EQ(asks[0].id, QStringLiteral("7"));
    EXPECT_EQ(asks[0].expertName, QStringLiteral("Sami"));
    EXPECT_EQ(asks[1].id, QString());
    EXPECT_FALSE(asks[1].expertName);
    EXPECT_EQ(backend->log().back().query, QByteArray("tradeId=t%201"));
    // An object in place of the list reads as no asks, not as an error.
    backend->on("GET", QStringLiteral("/api/v1/expert/requests/awaiting-my-consent"), FakeReply::json(200, R"({"data":{"items":[]}})"));
    EXPECT_TRUE(runTask(consents.awaitingMyConsent(QStringLiteral("t1"))).empty());

    backend->on("POST", QStringLiteral("/api/v1/expert/requests/r1/consent"), FakeReply::json(200, "{}"));
    // The second argument is the filming permission and the third the consent itself, so this
    // grants the visit without filming.
    runTask(consents.answer(QStringLiteral("r1"), false, true));
    EXPECT_EQ(json::serialize(json::Value(lastBody())), QByteArray(R"({"decision":"GRANTED","allowFilming":false})"));
    // A refusal leaves allowFilming out of the body, even though true was passed for it.
    runTask(consents.answer(QStringLiteral("r1"), true, false));
    EXPECT_EQ(json::serialize(json::Value(lastBody())), QByteArray(R"({"decision":"REFUSED"})"));
    backend->on("POST", QStringLiteral("/api/v1/expert/requests/r1/consent"), FakeReply::json(409, R"({"error":{"code":"ALREADY"}})"));
    try {
        runTask(consents.answer(QStringLiteral("r1"), true, true));
        ADD_FAILURE();
    } catch (const VisitConsentError& e) {
        EXPECT_EQ(e.code(), QStringLiteral("ALREADY"));
    }
}

// Only the holder of an item is asked to let an expert visit it: in the samples, the buyer whose
// item has arrived and is being inspected, never the buyer of a deal not yet accepted.
TEST(SampleVisitConsentsTest, AsksOnlyWhereTheItemIsWithTheSignedInPerson) {
    // One instance serves the whole test, because the answer given below must be remembered by the
    // later query.
    merchant_home::SampleVisitConsents samples;
    // one ask, from the expert chosen for it, gone once answered
    const auto asks = runTask(samples.awaitingMyConsent(QStringLiteral("trade-demo-ready")));
    ASSERT_EQ(asks.size(), 1u);
    EXPECT_TRUE(asks.front().expertName.has_value());
    EXPECT_TRUE(runTask(samples.awaitingMyConsent(QStringLiteral("trade-demo-1"))).empty());
    // Grants the ask with filming allowed; the next query for the same trade must then come back
    // empty.
    runTask(samples.answer(QStringLiteral("vc-1"), true, true));
    EXPECT_TRUE(runTask(samples.awaitingMyConsent(QStringLiteral("trade-demo-ready"))).empty());
}
