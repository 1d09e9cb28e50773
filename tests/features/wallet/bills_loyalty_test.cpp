/*
 * Checks how bill and loyalty JSON becomes records, which requests the two repositories send, and
 * how failures surface as codes or messages. Record and rule tests parse literals through
 * billsObj, while the backend tests run real HTTP requests against a fake server that SetUp starts
 * anew for each test. Replies are registered before the call, runTask drives the coroutine to its
 * end, and the server's log then shows what was sent. The two widget tests put a bill sheet on a
 * provider container with a replaced repository. The interface language is shared state, so tests
 * that compare English text switch it and put "ar" back.
 */
#include <gtest/gtest.h>

#include <QApplication>

#include "app/core/json/json_value.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/network/dio_client.h"
#include "app/core/widgets/app_snack.h"
#include "app/features/wallet/data/bills_repository.h"
#include "app/features/wallet/data/loyalty_repository.h"
#include "app/features/wallet/presentation/screens/bills_screen.h"
#include "app/features/wallet/presentation/screens/loyalty_screen.h"
#include "tests/support/fake_backend.h"

using test_support::runTask;
using test_support::spinUntil;

namespace {

// Turns a literal into the object that the fromJson readers take; the loyalty tests use it too.
json::Object billsObj(const char* text) { return json::parse(QByteArray(text)).value.toObject(); }

// E comes first because callers must name it, while T is deduced from the task. An exception of
// another type is not caught here and fails the test, so a returned code also proves the exception
// class.
template <class E, class T>
QString billsFailureCode(QCoro::Task<T> task) {
    try {
        runTask(std::move(task));
    } catch (const E& e) {
        return e.code();
    }
    // Reached when the task succeeds; the marker equals none of the codes the tests expect, so an
    // unexpected success fails the comparison.
    return QStringLiteral("(none)");
}

TEST(BillsRecords, TolerantOfMissingStrictAboutKinds) {
    // billType is missing and becomes OTHER, the fraction in 15.7 is cut off to give day 15, and
    // an amount written as text is accepted.
    const SavedBill b = SavedBill::fromJson(billsObj(R"({"id":"b1","accountNumber":"123","nickname":"   ","reminderDay":15.7,"lastAmountMinor":"900"})"));
    EXPECT_EQ(b.billType, QStringLiteral("OTHER"));
    EXPECT_EQ(b.label(), QStringLiteral("123"));  // a blank nickname gives the number
    EXPECT_EQ(b.reminderDay, 15);
    // An unknown type shares the icon of OTHER; the next check shows that icons do differ between
    // known types, so this one is not met by a single icon for everything.
    EXPECT_EQ(billIcon(b.billType), billIcon(QStringLiteral("NOT_A_KIND")));
    EXPECT_NE(billIcon(QStringLiteral("WATER")), billIcon(QStringLiteral("OTHER")));
    // A missing field gets a default, but a present field of the wrong JSON kind throws: a number
    // as id, text as the day, a boolean nickname, a number as currency, a list as a time.
    for (const char* bad : {R"({"id":5})", R"({"reminderDay":"15"})", R"({"nickname":true})", R"({"currency":1})", R"({"lastPaidAt":[]})"})
        EXPECT_THROW(SavedBill::fromJson(billsObj(bad)), BillsFormatError) << bad;
    // The stray 3 is skipped rather than refused, which leaves GAS and WATER. The text "true" does
    // not count as the boolean true, so paying stays off.
    const BillTypes t = BillTypes::fromJson(billsObj(R"({"types":[{"code":"GAS"},3,{"code":"WATER","labelAr":"مياه"}],"payingEnabled":"true"})"));
    // ASSERT rather than EXPECT, since indexing a shorter list below would be undefined.
    ASSERT_EQ(t.types.size(), 2u);
    EXPECT_EQ(t.types[0].labelAr, QString());
    EXPECT_FALSE(t.payingEnabled);
    // Skipping covers list items that are not objects; inside an object, a label of the wrong kind
    // still fails the whole read.
    EXPECT_THROW(BillTypes::fromJson(billsObj(R"({"types":[{"hintAr":7}]})")), BillsFormatError);
    EXPECT_THROW(BillTypes::fromJson(billsObj(R"({"provider":7})")), BillsFormatError);
    // Typing keeps the digits and drops the letter and the dash.
    EXPECT_EQ(billNumberTyping(QStringLiteral("12a-3")), QStringLiteral("123"));
}

// Joins a real client and repository to a fake server. The backend is declared first, so it is
// destroyed after the fixture has released its client and repository.
class BillsBackendTest : public ::testing::Test {
protected:
    void SetUp() override {
        backend = test_support::startFakeBackend();
        HttpOptions o = apiClientOptions(backend->baseUrl());
        // Short, so that a reply that hangs ends in a timeout quickly. It must stay above the
        // delayed replies of 120 and 150 used below, or those would time out instead of arriving
        // late.
        o.receiveTimeoutMs = 300;
        client = buildPlainClient(o);
        bills = std::make_shared<HttpBillsRepository>(client);
    }
    std::unique_ptr<FakeBackend> backend;
    std::shared_ptr<HttpClient> client;
    std::shared_ptr<HttpBillsRepository> bills;
};

TEST_F(BillsBackendTest, RequestsShapesAndCodes) {
    backend->on("GET", QStringLiteral("/api/v1/bills"), FakeReply::json(200, R"({"success":true,"data":{"items":[]}})"));
    EXPECT_TRUE(runTask(bills->fetchSaved()).empty());  // data not a list: empty, no error
    // A list where an object is expected reads as the default BillTypes, again without an error.
    backend->on("GET", QStringLiteral("/api/v1/bills/types"), FakeReply::json(200, R"({"success":true,"data":[1]})"));
    EXPECT_EQ(runTask(bills->fetchTypes()), BillTypes{});

    // A success without any data is enough for save, which returns nothing.
    backend->on("POST", QStringLiteral("/api/v1/bills"), FakeReply::json(201, R"({"success":true})"));
    // Absent optionals are left out of the body altogether, not sent as null; the second save
    // shows them present and in a fixed key order, as the bodies are compared byte for byte.
    runTask(bills->save(SaveBillRequest{QStringLiteral("GAS"), QStringLiteral("998"), std::nullopt, std::nullopt}));
    EXPECT_EQ(backend->log().last().body, QByteArray(R"({"billType":"GAS","accountNumber":"998"})"));
    runTask(bills->save(SaveBillRequest{QStringLiteral("GAS"), QStringLiteral("998"), QStringLiteral("Home"), 5}));
    EXPECT_EQ(backend->log().last().body, QByteArray(R"({"billType":"GAS","accountNumber":"998","nickname":"Home","reminderDay":5})"));

    // An empty error body carries no code, so the code comes from the status: 404 gives not_found.
    backend->fallback([](const FakeRequest&) { return FakeReply::json(404, "{}"); });
    EXPECT_EQ(billsFailureCode<BillsException>(bills->remove(QStringLiteral("a/b"))), QStringLiteral("not_found"));
    // The slash in the id is escaped, so the id stays one path segment and cannot address another
    // route.
    EXPECT_EQ(backend->log().last().target, QByteArray("/api/v1/bills/a%2Fb"));
    // A reply registered for the exact route goes before the fallback, and a code in the body goes
    // before the one derived from the status.
    backend->on("DELETE", QStringLiteral("/api/v1/bills/x"), FakeReply::json(404, R"({"error":{"code":"BILL_GONE"}})"));
    EXPECT_EQ(billsFailureCode<BillsException>(bills->remove(QStringLiteral("x"))), QStringLiteral("BILL_GONE"));
    // No answer arrives within the 300 ms limit, and the timeout is reported as unavailable.
    backend->on("DELETE", QStringLiteral("/api/v1/bills/y"), FakeReply::hang());
    EXPECT_EQ(billsFailureCode<BillsException>(bills->remove(QStringLiteral("y"))), QStringLiteral("unavailable"));
}

// Reads succeed with empty results, so the failed delete is the one possible source of an error
// message in the sheet.
class FailingBills : public BillsRepository {
public:
    QCoro::Task<BillTypes> fetchTypes() override { co_return BillTypes{}; }
    QCoro::Task<std::vector<SavedBill>> fetchSaved() override { co_return std::vector<SavedBill>{}; }
    QCoro::Task<> save(SaveBillRequest) override { co_return; }
    QCoro::Task<> remove(QString) override {
        throw BillsException(QStringLiteral("unavailable"));
        // Never reached, but it makes the function a coroutine. Without it the exception would
        // leave the call itself instead of being stored in the task and raised when the task is
        // awaited.
        co_return;
    }
};

TEST(BillsDetail, AFailedDeleteSaysTheDeleteFailed) {
    RuntimeLocalizations::use(QStringLiteral("en"));
    // The sheet gets its repository from the container, so the override must be in place before
    // the sheet is built. The container is declared before the window and therefore outlives the
    // sheet inside it.
    di::ProviderContainer c({billsRepositoryProvider.overrideWithValue(std::shared_ptr<BillsRepository>(std::make_shared<FailingBills>()))});
    QWidget window;
    window.resize(420, 600);
    SavedBill bill;
    bill.id = QStringLiteral("b1");
    bill.accountNumber = QStringLiteral("123456");
    // The window is the sheet's Qt parent and deletes it, so there is no delete here.
    auto* sheet = new BillDetailSheet(c, bill, nullptr, &window);
    window.show();
    // The sheet handles the repository's exception itself; if it escaped from remove, runTask
    // would pass it on and the test would stop here.
    runTask(sheet->remove());
    AppSnackHost* host = AppSnackHost::of(&window);
    ASSERT_TRUE(host && host->current());
    EXPECT_EQ(host->current()->message(), QStringLiteral("Could not delete the bill. Try again."));
    RuntimeLocalizations::use(QStringLiteral("ar"));
}

// A delete whose reply comes after the root (the sheet and its container) went, as on a
// sign-out while the reply is on its way, refreshes nothing and touches nothing of the old
// container. Only a memory checker sees it fail: ctest also runs it under valgrind.
TEST_F(BillsBackendTest, ADeleteAnsweredAfterItsContainerWentTouchesNothing) {
    // The delay leaves time to destroy the window and the container between the request and its
    // answer.
    backend->on("DELETE", QStringLiteral("/api/v1/bills/b1"), FakeReply::json(200, R"({"success":true})").after(150));
    backend->on("GET", QStringLiteral("/api/v1/bills"), FakeReply::json(200, R"({"success":true,"data":[]})"));
    auto c = std::make_unique<di::ProviderContainer>(
        std::vector<di::Override>{billsRepositoryProvider.overrideWithValue(std::shared_ptr<BillsRepository>(bills))});
    c->read(savedBillsProvider);  // the list the delete would refresh
    auto window = std::make_unique<QWidget>();
    SavedBill bill;
    bill.id = QStringLiteral("b1");
    auto* sheet = new BillDetailSheet(*c, bill, nullptr, window.get());
    auto removing = test_support::startTask(sheet->remove());
    // The request must have reached the server before anything is destroyed; otherwise the test
    // could end without an answer ever being on its way.
    ASSERT_TRUE(spinUntil([&] { return backend->count("DELETE", QStringLiteral("/api/v1/bills/b1")) == 1; }));
    // The window takes the sheet with it and goes first, because the sheet was built on the
    // container that is released next.
    window.reset();
    c.reset();
    // The event loop has to run for the late answer to be handled. The task must still finish, and
    // without an exception, although its sheet is gone.
    ASSERT_TRUE(spinUntil([&] { return removing->done; }, 3000));
    EXPECT_FALSE(removing->error);
}

// --- loyalty ---

TEST(LoyaltyRecords, ReadingRules) {
    // Digits as text are read as a number, 15.5 is not whole and becomes 0, and a tierConfig that
    // is not an object is ignored.
    const LoyaltyAccount a = LoyaltyAccount::fromJson(billsObj(R"({"pointsBalance":"1500","pointsLifetime":15.5,"tierConfig":"x"})"));
    EXPECT_EQ(a.pointsBalance, 1500);
    EXPECT_EQ(a.pointsLifetime, 0);
    EXPECT_EQ(a.tier, QStringLiteral("BRONZE"));
    EXPECT_FALSE(a.labelAr);
    // No program: its defaults.
    EXPECT_EQ(a.program, LoyaltyProgram{});
    EXPECT_FALSE(a.program.enabled);
    // The balance is larger than 64 bits can hold, and it must keep its digits instead of
    // overflowing or being rounded.
    EXPECT_EQ(LoyaltyAccount::fromJson(billsObj(R"({"pointsBalance":99999999999999999999999})")).pointsBalance,
              LoyaltyPoints("99999999999999999999999"));

    // Built from two answers, the code with its counts and the statistics. Text digits count,
    // other text gives 0, "true" as text is not true, and the list item that is no object is
    // skipped.
    const ReferralStats r = ReferralStats::fromJson(billsObj(R"({"code":"AB12CD","signupCount":"7","kycCount":"x"})"),
                                                    billsObj(R"({"canApplyCode":"true","recentReferrals":[{"event":"FIRST_TRADE","pointsAwarded":500},"x"]})"));
    EXPECT_EQ(r.signupCount, 7);
    EXPECT_EQ(r.kycCount, 0);
    EXPECT_FALSE(r.totalPointsEarned);
    EXPECT_FALSE(r.canApplyCode);
    ASSERT_EQ(r.recentReferrals.size(), 1u);
    // As with bills, a tierConfig that is an object is read strictly, so a numeric label throws.
    EXPECT_THROW(LoyaltyAccount::fromJson(billsObj(R"({"tierConfig":{"labelAr":3}})")), LoyaltyFormatError);
    // An object in place of the list gives no tiers, and the item 2 in the next list is skipped.
    EXPECT_TRUE(loyaltyTiersFrom(json::parse(R"({"tier":"GOLD"})").value).empty());
    EXPECT_EQ(loyaltyTiersFrom(json::parse(R"([{"tier":"GOLD","minLifetimePts":"100"},2])").value).size(), 1u);
}

TEST(LoyaltyRules, ValueRedeemableAndFormatting) {
    // With the defaults ten points are worth one minor unit, rounded down: 1234 points give 123.
    // Redeemable points are whole units again, 123 times 10 is 1230, and below 500 nothing can be
    // redeemed.
    LoyaltyProgram p;
    EXPECT_EQ(p.valueMinor(1234), 123);
    EXPECT_EQ(p.redeemable(1234), 1230);
    EXPECT_EQ(p.redeemable(509), 500);
    EXPECT_EQ(p.redeemable(499), 0);
    EXPECT_EQ(p.redeemable(500), 500);
    // A cap of 50 minor units limits the points to 50 times 10, which is 500.
    p.monthlyCashbackCapMinor = 50;
    EXPECT_EQ(p.redeemable(1234), 500);
    // A rate of zero must give zero for both results rather than a division by zero.
    p.ptsPerQirsh = 0;
    EXPECT_EQ(p.redeemable(100000), 0);
    EXPECT_EQ(p.valueMinor(100000), 0);

    EXPECT_EQ(loyaltyFmt(2500000), QStringLiteral("2,500,000"));
    EXPECT_EQ(loyaltyFmt(-1500), QStringLiteral("-1,500"));
    EXPECT_EQ(loyaltyFmt(999), QStringLiteral("999"));

    LoyaltyAccount a;
    a.pointsLifetime = 100;
    // Listed from high to low on purpose: the result follows the thresholds, not the list order.
    // At 100 points GOLD at 500 is next, with 400 to go, and at 500 no tier is left.
    const std::vector<LoyaltyTier> tiers{{QStringLiteral("GOLD"), 500, std::nullopt}, {QStringLiteral("SILVER"), 100, QStringLiteral("فضي")}};
    auto next = loyaltyNextTier(a, tiers);  // 100 is reached; the next is strictly above
    ASSERT_TRUE(next);
    EXPECT_EQ(next->first.tier, QStringLiteral("GOLD"));
    EXPECT_EQ(next->second, 400);
    a.pointsLifetime = 500;
    EXPECT_FALSE(loyaltyNextTier(a, tiers));
    EXPECT_FALSE(loyaltyNextTier(a, {}));

    RuntimeLocalizations::use(QStringLiteral("en"));
    EXPECT_EQ(loyaltyErrorText(QStringLiteral("VALIDATION_ERROR")), QStringLiteral("The code is wrong or stopped."));
    EXPECT_EQ(loyaltyErrorText(QStringLiteral("unavailable")), QStringLiteral("Could not complete it. Try again."));
    // An unknown history type falls back to the label for an adjustment.
    EXPECT_EQ(loyaltyHistoryLabel(QStringLiteral("SOMETHING")), QStringLiteral("Adjusted by Corvel"));
    // Without a name the line speaks of a friend, and zero points add no amount to it.
    EXPECT_EQ(loyaltyReferralLine(Referral{QStringLiteral("KYC_COMPLETE"), 0, std::nullopt}), QStringLiteral("A friend verified their identity"));
    // The two characters are the left-to-right isolate and its end; they keep the plus sign in
    // front of the digits inside right-to-left text.
    EXPECT_EQ(loyaltyReferralLine(Referral{QStringLiteral("X"), 1500, QStringLiteral("Mona")}), QStringLiteral("Mona joined with your code · ") + QChar(0x2066) + QStringLiteral("+1,500") + QChar(0x2069));
    RuntimeLocalizations::use(QStringLiteral("ar"));
    EXPECT_EQ(loyaltyInviteLink(QStringLiteral("AB12CD")), QStringLiteral("https://corvelpay.com/r/AB12CD"));
    // Slashes are escaped, so the code stays one segment. Escaping leaves dots alone, and a bare
    // ".." would climb a level, so that code gives no link.
    EXPECT_EQ(loyaltyInviteLink(QStringLiteral("a/../b")), QStringLiteral("https://corvelpay.com/r/a%2F..%2Fb"));
    EXPECT_TRUE(loyaltyInviteLink(QStringLiteral("..")).isEmpty());
    EXPECT_TRUE(loyaltyInviteLink(std::nullopt).isEmpty());
}

// Reuses the server, client and 300 ms limit of the bills fixture.
class LoyaltyBackendTest : public BillsBackendTest {
protected:
    // Registers good replies for the five reads behind home(). Calling it again replaces replies
    // changed since, which is how the tests below return to a working server between failures.
    void serveHome() {
        backend->on("GET", QStringLiteral("/api/v1/loyalty/account"),
                    FakeReply::json(200, R"({"success":true,"data":{"pointsBalance":1234,"program":{"enabled":true}}})"));
        backend->on("GET", QStringLiteral("/api/v1/loyalty/tiers"), FakeReply::json(200, R"({"success":true,"data":[{"tier":"GOLD","minLifetimePts":9}]})"));
        backend->on("GET", QStringLiteral("/api/v1/loyalty/referral/code"), FakeReply::json(200, R"({"success":true,"data":{"code":"AB12CD"}})"));
        backend->on("GET", QStringLiteral("/api/v1/loyalty/referral/stats"), FakeReply::json(200, R"({"success":true,"data":{"canApplyCode":true}})"));
        backend->on("GET", QStringLiteral("/api/v1/loyalty/transactions"),
                    FakeReply::json(200, R"({"success":true,"data":{"transactions":[{"points":-1200,"type":"REDEMPTION","createdAt":"2026-05-01T10:00:00Z"}]}})"));
    }
    // The returned pointer lives until the end of the calling expression, so the repository
    // outlasts a task that runTask finishes within it.
    std::shared_ptr<LoyaltyRepository> loyalty() { return std::make_shared<LoyaltyRepository>(client); }
};

TEST_F(LoyaltyBackendTest, HomeIsAllOrNothing) {
    serveHome();
    const LoyaltyHome h = runTask(loyalty()->home());
    EXPECT_EQ(h.account.pointsBalance, 1234);
    EXPECT_EQ(h.tiers.size(), 1u);
    EXPECT_EQ(h.referral.code, QStringLiteral("AB12CD"));
    EXPECT_TRUE(h.referral.canApplyCode);
    ASSERT_EQ(h.history.size(), 1u);
    EXPECT_EQ(h.history[0].points, -1200);
    EXPECT_TRUE(h.history[0].createdAt);
    // The log holds the requests of the whole load, so the one for transactions is picked out by
    // its path.
    for (const FakeRequest& r : backend->log())
        if (r.path == QStringLiteral("/api/v1/loyalty/transactions")) { EXPECT_EQ(r.query, QByteArray("limit=30")); }

    // One failing read fails the whole load with its code, even when the others succeed;
    // the later failure in time does not win.
    backend->on("GET", QStringLiteral("/api/v1/loyalty/referral/stats"),
                FakeReply::json(409, R"({"error":"LOYALTY_DISABLED"})"));
    // The statistics fail at once and the account only after 120, so LOYALTY_DISABLED is expected
    // and not LATE. The code is read here from an error given as plain text.
    backend->on("GET", QStringLiteral("/api/v1/loyalty/account"),
                FakeReply::json(404, R"({"error":{"code":"LATE"}})").after(120));
    EXPECT_EQ(billsFailureCode<LoyaltyException>(loyalty()->home()), QStringLiteral("LOYALTY_DISABLED"));
    serveHome();
    backend->on("GET", QStringLiteral("/api/v1/loyalty/tiers"), FakeReply::json(404, "{}"));
    EXPECT_EQ(billsFailureCode<LoyaltyException>(loyalty()->home()), QStringLiteral("not_found"));
    serveHome();
    backend->on("GET", QStringLiteral("/api/v1/loyalty/tiers"), FakeReply::json(200, R"({"success":true,"data":[{"labelAr":5}]})"));
    EXPECT_THROW(runTask(loyalty()->home()), LoyaltyFormatError);  // a wrong kind is no transport failure
}

TEST_F(LoyaltyBackendTest, RedeemAndApplyBodies) {
    backend->on("POST", QStringLiteral("/api/v1/loyalty/redeem"), FakeReply::json(200, R"({"success":true,"data":{}})"));
    // The amount is beyond a signed 64-bit number, so the body carries the largest such value
    // instead. An empty data object reads as a credit of "0".
    EXPECT_EQ(runTask(loyalty()->redeem(LoyaltyPoints("99999999999999999999"))).creditedMinor, QStringLiteral("0"));
    EXPECT_EQ(backend->log().last().body, QByteArray(R"({"pointsToUse":9223372036854775807,"discountType":"WALLET_CREDIT"})"));
    // The 200 status alone makes applying a success, even when the body cannot be parsed. The code
    // is trimmed but keeps its letter case.
    backend->on("POST", QStringLiteral("/api/v1/loyalty/referral/apply"), FakeReply::json(200, R"(not json)"));
    runTask(loyalty()->applyCode(QStringLiteral("  ab12cd ")));
    EXPECT_EQ(backend->log().last().body, QByteArray(R"({"code":"ab12cd"})"));
    // A connection dropped without an answer is reported like a timeout.
    backend->on("POST", QStringLiteral("/api/v1/loyalty/redeem"), FakeReply::drop());
    EXPECT_EQ(billsFailureCode<LoyaltyException>(loyalty()->redeem(500)), QStringLiteral("unavailable"));
}

}  // namespace
