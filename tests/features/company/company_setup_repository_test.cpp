/*
 * Checks how company setup records are read and written, how deals turn into states, labels and
 * amounts, and how the setup repository works against a scripted backend. The record and text
 * tests need no server and mostly walk through tables of cases. The repository tests register
 * replies, run a call and then compare its result and the request log. Paper upload is the longest
 * path: an intent, the bytes sent to the address it returned, then a confirmation, with any failed
 * step ending the run.
 */
#include <gtest/gtest.h>

#include "app/core/network/dio_client.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/features/company/data/company_setup_repository.h"
#include "app/features/company/presentation/company_texts.h"
#include "features/company/company_failure_code.h"
#include "support/fake_backend.h"
#include "support/run_task.h"

using test_support::runTask;

namespace {

json::Object setupObj(const char* text) { return json::parse(QByteArray(text)).value.toObject(); }

class CompanySetupRepositoryTest : public ::testing::Test {
protected:
    void SetUp() override {
        backend = test_support::startFakeBackend();
        HttpOptions o;
        o.baseUrl = backend->baseUrl();
        // One client knows the backend's address and the other has no base URL. The last argument
        // permits transfers to the local backend; without it the upload address is refused, as the
        // upload test shows further down.
        repo = std::make_shared<ApiCompanySetupRepository>(buildPlainClient(o), buildPlainClient(HttpOptions{}),
                                                           test_support::loopbackTransfers());
    }
    QString codeOf(std::function<QCoro::Task<void>()> op) { return companyFailureCode(op); }
    // Runs the whole upload with the same five bytes each time, so only the backend's replies or
    // the repository's setup decide the outcome.
    QString uploadCode() {
        return codeOf([this]() -> QCoro::Task<void> {
            auto t = repo->uploadPaper("TAX_CARD", QByteArray("photo"), "image/jpeg");
            co_await std::move(t);
        });
    }
    std::unique_ptr<FakeBackend> backend;
    std::shared_ptr<ApiCompanySetupRepository> repo;
};

}  // namespace

TEST(CompanySetupRecords, ProfileReadsSnakeWritesCamel) {
    // A name of spaces only becomes empty, "  Nile  " loses its outer spaces, and the number 40
    // becomes text. A missing document status means PENDING, which still allows editing.
    const CompanyProfile p = CompanyProfile::fromJson(
        setupObj(R"({"company_name":"   ","trade_name":"  Nile  ","employee_count":40,"kyc_reject_reason":null})"));
    EXPECT_EQ(p.companyName, "");
    EXPECT_EQ(p.tradeName, QString("Nile"));
    EXPECT_EQ(p.employeeCount, QString("40"));
    EXPECT_EQ(p.kycDocsStatus, "PENDING");
    EXPECT_TRUE(p.editable());
    // Only the first entry spells out std::pair: the element type is deduced from it, and the bare
    // braces convert to that type.
    for (const auto& [status, editable] : {std::pair{"DOCS_SUBMITTED", false}, {"REJECTED", true}, {"APPROVED", false}}) {
        CompanyProfile q = p;
        q.kycDocsStatus = QString::fromLatin1(status);
        EXPECT_EQ(q.editable(), editable) << status;
    }
    CompanyProfile bare;
    bare.companyName = "Nile";
    // Compares the whole text, so key order matters too. Unset optional fields are written as
    // null, but the contact email is plain text and goes out as "". The document status is not
    // sent.
    EXPECT_EQ(json::serialize(bare.toJson()),
              R"({"companyName":"Nile","tradeName":null,"legalForm":null,"commercialReg":null,"taxId":null,)"
              R"("signatoryTitle":null,"industry":null,"employeeCount":null,"contactEmail":"","contactPhone":null,)"
              R"("businessAddress":null})");

    // An empty paper object is kept and its missing id reads as the text "null". The number 2
    // among the required documents becomes "2".
    const CompanySetup s = CompanySetup::fromJson(setupObj(R"({"documents":[{"id":1,"doc_type":"TAX_CARD"},{}],"requiredDocs":["A",2]})"));
    EXPECT_FALSE(s.profile);
    ASSERT_EQ(s.papers.size(), 2u);
    EXPECT_EQ(s.papers[1].id, "null");
    EXPECT_EQ(s.requiredDocs, (QStringList{"A", "2"}));
}

TEST(CompanySetupRecords, DealStates) {
    // At most one of the three states holds in each row. A pending approval turns an
    // AwaitingFunding deal from payable into one that waits for a signature, and an approved one
    // is payable again. The text "true" for has_seller does not count as true.
    struct Case {
        const char* json;
        bool second, payable, receivable, hasSeller;
    } cases[] = {
        {R"({"status":"AwaitingFunding"})", false, true, false, false},
        {R"({"status":"AwaitingFunding","approval_status":"PENDING"})", true, false, false, false},
        {R"({"status":"AwaitingFunding","approval_status":"APPROVED","has_seller":true})", false, true, false, true},
        {R"({"status":"InDelivery","has_seller":"true"})", false, false, true, false},
        {R"({"status":"DeliveryOverdue"})", false, false, true, false},
        {R"({"status":"Completed"})", false, false, false, false},
    };
    for (const Case& c : cases) {
        const CompanyDeal d = CompanyDeal::fromJson(setupObj(c.json));
        EXPECT_EQ(d.awaitsSecondSignature(), c.second) << c.json;
        EXPECT_EQ(d.payable(), c.payable) << c.json;
        EXPECT_EQ(d.receivable(), c.receivable) << c.json;
        EXPECT_EQ(d.hasSeller, c.hasSeller) << c.json;
    }
    // An empty reply is a valid state: no deals and "0" held, with no failure.
    const CompanyDeals none = CompanyDeals::fromJson({});
    EXPECT_TRUE(none.deals.empty());
    EXPECT_EQ(none.heldInDealsMinor, "0");
    // The description stands in for a missing title.
    EXPECT_EQ(CompanyDeal::fromJson(setupObj(R"({"description":"d","amount_minor":150000})")).title, "d");
}

TEST(CompanyDealTexts, StatusAmountAndSupplierTables) {
    RuntimeLocalizations::use(QStringLiteral("en"));
    const auto deal = [](const char* status, std::optional<QString> approval = std::nullopt) {
        CompanyDeal d;
        d.status = QString::fromLatin1(status);
        d.approvalStatus = std::move(approval);
        return d;
    };
    // The first two rows share a status, so the pending approval must be looked at before it. The
    // last row matches no known status and is shown unchanged.
    const std::pair<CompanyDeal, const char*> labels[] = {
        {deal("AwaitingFunding", QStringLiteral("PENDING")), "Waiting for a second signature"},
        {deal("AwaitingFunding"), "Accepted by the supplier — ready to pay"},
        {deal("Draft"), "Waiting for the supplier to accept"},
        {deal("Active"), "Paid — the money is held until you receive"},
        {deal("DeliveryOverdue"), "Delivered — confirm receipt"},
        {deal("BuyerConfirmed"), "Completed — the supplier was paid"},
        {deal("Refunded"), "Cancelled — the money returns to the treasury"},
        {deal("Resolved"), "In dispute"},
        {deal("completed"), "completed"},  // exact comparison
    };
    for (const auto& [d, text] : labels) EXPECT_EQ(companyDealStatusLabel(d), QString::fromUtf8(text)) << d.status.toStdString();
    // Puts Arabic back for later tests, because the language belongs to the whole process.
    RuntimeLocalizations::use(QStringLiteral("ar"));

    // Amounts are multiplied by 100 and rounded with halves going away from zero: 0.005 is 0.5 and
    // becomes 1, while -0.015 is -1.5 and becomes -2. Commas and outer spaces are ignored.
    // Exponents, Infinity and Arabic digits give no amount instead of zero.
    const std::pair<const char*, std::optional<long long>> amounts[] = {
        {" 1,250.5 ", 125050}, {"50", 5000}, {"0.005", 1}, {"2.344", 234}, {"2.345", 235}, {"-0.015", -2},
        {".5", 50}, {"5.", 500}, {"12,345,678.999", 1234567900},
        {"1e3", std::nullopt}, {"abc", std::nullopt}, {"", std::nullopt}, {".", std::nullopt}, {"1.2.3", std::nullopt},
        {"Infinity", std::nullopt}, {"١٠٠", std::nullopt},
    };
    for (const auto& [text, minor] : amounts) EXPECT_EQ(companyDealAmountMinor(QString::fromUtf8(text)), minor) << text;

    // A mobile number passes with its leading 0, with +20 or with neither, and spaces within it
    // are ignored. A bare "+20" already counts as a phone, while a local number one digit short
    // does not.
    const std::pair<const char*, bool> suppliers[] = {
        {"01001234567", true}, {"+201001234567", true}, {"1001234567", true}, {" 010 0123 4567 ", true},
        {"+20", true}, {"0100123456", false}, {"02123456789", false}, {"ACC-123", false}, {"", false},
    };
    for (const auto& [text, phone] : suppliers) EXPECT_EQ(companyDealSupplierIsPhone(QString::fromUtf8(text)), phone) << text;
}

TEST_F(CompanySetupRepositoryTest, PaperUploadRunsThreeStepsAndFailsEachHonestly) {
    // The backend plays both the API and the storage, so one log shows all three steps in order.
    const QString put = backend->baseUrl() + "/storage/paper-1";
    backend->on("POST", "/api/v1/corporate/profile/documents/upload-intent",
                FakeReply::json(200, QByteArray(R"({"data":{"uploadUrl":")") + put.toUtf8() + R"(","objectKey":"k/1"}})"));
    backend->on("PUT", "/storage/paper-1", FakeReply::json(200, "{}"));
    backend->on("POST", "/api/v1/corporate/profile/documents", FakeReply::json(200, R"({"success":true})"));
    // The text "(none)" is what the helper returns when the call finishes without a failure.
    EXPECT_EQ(uploadCode(), "(none)");
    ASSERT_EQ(backend->log().size(), 3);
    // The size is announced before the bytes are sent: "photo" has 5.
    EXPECT_EQ(backend->log()[0].body, R"({"docType":"TAX_CARD","contentType":"image/jpeg","sizeBytes":5})");
    EXPECT_EQ(backend->log()[1].body, "photo");
    // The storage address must receive no authorization header. Names are lowered first because
    // HTTP header names ignore case.
    for (const auto& [name, value] : backend->log()[1].headers) EXPECT_NE(name.toLower(), "authorization");
    // The key is the one the intent returned, which ties the stored bytes to this paper.
    EXPECT_EQ(backend->log()[2].body, R"({"docType":"TAX_CARD","objectKey":"k/1"})");

    // The storage refusing the bytes is the upload's failure, not the server's code.
    backend->clearLog();
    backend->on("PUT", "/storage/paper-1", FakeReply::json(403, R"({"error":{"code":"DENIED"}})"));
    EXPECT_EQ(uploadCode(), "upload_failed");
    // Two requests mean that the confirmation was never sent for bytes the storage refused.
    EXPECT_EQ(backend->log().size(), 2);

    // An intent without its key, or with an address the transfer check refuses, puts nothing.
    backend->clearLog();
    backend->on("POST", "/api/v1/corporate/profile/documents/upload-intent",
                FakeReply::json(200, QByteArray(R"({"data":{"uploadUrl":")") + put.toUtf8() + R"("}})"));
    EXPECT_EQ(uploadCode(), "upload_failed");
    EXPECT_EQ(backend->log().size(), 1);
    HttpOptions o;
    o.baseUrl = backend->baseUrl();
    // Rebuilt without the permission for local transfers. The reply below is complete and the
    // address is the one that worked above, so only the transfer check can cause the refusal.
    repo = std::make_shared<ApiCompanySetupRepository>(buildPlainClient(o), buildPlainClient(HttpOptions{}));
    backend->on("POST", "/api/v1/corporate/profile/documents/upload-intent",
                FakeReply::json(200, QByteArray(R"({"data":{"uploadUrl":")") + put.toUtf8() + R"(","objectKey":"k"}})"));
    backend->clearLog();
    EXPECT_EQ(uploadCode(), "upload_failed");
    EXPECT_EQ(backend->log().size(), 1);

    // A refusal of the intent comes from the API itself, so its code is passed on, unlike the
    // storage's.
    backend->on("POST", "/api/v1/corporate/profile/documents/upload-intent", FakeReply::json(409, R"({"error":{"code":"TOO_MANY"}})"));
    EXPECT_EQ(uploadCode(), "TOO_MANY");
}

TEST_F(CompanySetupRepositoryTest, DealsAndTopUp) {
    // One reply serves both calls: creating a deal reads tradeId, with the number 77 returned as
    // text, and funding reads status.
    backend->fallback([](const FakeRequest&) { return FakeReply::json(200, R"({"data":{"tradeId":77,"status":"FUNDED"}})"); });
    CompanyDealDraft draft;
    draft.amountMinor = 150000;
    draft.deliveryType = "PHYSICAL";
    draft.sellerPhone = QString("+201001234567");
    // An empty account is left out of the body, while the unset title is still sent as "".
    draft.sellerAccount = QString("");
    EXPECT_EQ(runTask(repo->createDeal("c1", draft)), "77");
    EXPECT_EQ(backend->log().back().body, R"({"title":"","amountMinor":150000,"deliveryType":"PHYSICAL","sellerPhone":"+201001234567"})");

    EXPECT_EQ(runTask(repo->fundDeal("c1", "d1", "key-1")), "FUNDED");
    const FakeRequest& fund = backend->log().back();
    EXPECT_EQ(fund.path, "/api/v1/corporate/c1/deals/d1/fund");
    // The comparison and the && bind before |=, so the flag is set only when one header has both
    // the right name and the right value.
    bool keyed = false;
    for (const auto& [name, value] : fund.headers) keyed |= name.toLower() == "idempotency-key" && value == "key-1";
    EXPECT_TRUE(keyed);

    // An order id alone is not enough to pay by card, so the call fails although the server
    // answered 200.
    backend->fallback([](const FakeRequest&) { return FakeReply::json(200, R"({"data":{"orderId":"o1"}})"); });
    EXPECT_EQ(codeOf([this]() -> QCoro::Task<void> {
                  auto t = repo->createTopup("c1", 50000, QStringLiteral("k"));
                  co_await std::move(t);
              }),
              "card_unavailable");
    EXPECT_EQ(backend->log().back().body, R"({"amountMinor":50000})");

    // Only a JSON true counts as credited. The text "true" and even a server error read as not
    // yet, without a failure, so a caller that polls can simply ask again.
    for (const auto& [reply, status, credited] : {std::tuple{R"({"data":{"credited":true}})", 200, true},
                                                  {R"({"data":{"credited":"true"}})", 200, false},
                                                  {R"({})", 500, false}}) {
        backend->on("GET", "/api/v1/corporate/c1/topup/o1", FakeReply::json(status, reply));
        EXPECT_EQ(runTask(repo->topupCredited("c1", "o1")), credited) << reply;
    }
}
