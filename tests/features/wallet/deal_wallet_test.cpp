/*
 * Checks sending money from the deal wallet to an account, from reading the quote to the behaviour
 * of the confirmation sheet. The first tests cover the JSON rules and run the HTTP repository
 * against a fake server. The sheet tests then drive DealWalletSendState with a repository whose
 * answers the test releases by hand and a fake sheet that records what it is told. That makes the
 * order of answers a choice of the test, so stale quotes and lost replies can be staged exactly.
 * Throughout, a refused send is kept apart from one whose outcome is unknown, since this decides
 * whether the next attempt reuses its key.
 */
#include <gtest/gtest.h>

#include <deque>

#include <qcoro/qcorotimer.h>

#include "app/core/l10n/bidi_text.h"
#include "app/core/json/json_value.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/network/dio_client.h"
#include "app/features/wallet/data/deal_wallet_send_repository.h"
#include "app/features/wallet/presentation/screens/deal_wallet_screen.h"
#include "app/features/wallet/presentation/screens/deal_wallet_send_state.h"
#include "tests/support/fake_backend.h"

using test_support::runTask;
using test_support::spinUntil;
using test_support::startTask;

namespace {

const char* kDealSendPath = "/api/v1/me/deal-settings/send-to-account";
const char* kDealQuotePath = "/api/v1/me/deal-settings/send-to-account/quote";

// Parses a literal into the object that the quote reader takes.
json::Object dealObj(const char* text) { return json::parse(QByteArray(text)).value.toObject(); }

TEST(DealWalletQuote, ReadsTolerantlyAndDecidesTheSection) {
    // Amounts may come as numbers or as digits in text; other text gives 0 instead of failing the
    // quote. A null account name stays absent.
    const DealWalletSendQuote q = DealWalletSendQuote::fromJson(dealObj(
        R"({"available":true,"balance_minor":"4550","min_minor":1000,"amount_minor":12.5,"fee_minor":"x","net_minor":"4000",
            "account":{"masked_ref":"EG**12","account_name":null,"type":"IBAN"},"in_flight":{}})"));
    EXPECT_TRUE(q.identityVerified);  // missing counts as verified
    EXPECT_TRUE(q.available);
    EXPECT_EQ(q.balanceMinor, 4550);
    EXPECT_EQ(q.minMinor, 1000);
    EXPECT_EQ(q.amountMinor, 0);  // 12.5 is not a whole number
    EXPECT_EQ(q.feeMinor, 0);
    EXPECT_EQ(q.maskedRef, QStringLiteral("EG**12"));
    EXPECT_FALSE(q.accountName);
    EXPECT_TRUE(q.ibanAccount);
    EXPECT_EQ(q.inFlightMinor, 0);  // an object without an amount: in flight, 0

    using S = DealWalletSendSection;
    // Reads a quote and decides in one step, so each line below shows one case of the decision.
    const auto section = [](const char* text) { return dealWalletSendSection(DealWalletSendQuote::fromJson(dealObj(text))); };
    EXPECT_EQ(dealWalletSendSection(std::nullopt), S::nothing);
    // An empty wallet shows nothing, even when the identity is not verified; with 10 in it the
    // next line asks for verification, although sending is not available.
    EXPECT_EQ(section(R"({"identity_verified":false,"balance_minor":0})"), S::nothing);
    EXPECT_EQ(section(R"({"identity_verified":false,"balance_minor":10,"available":false})"), S::verifyIdentity);
    // A transfer under way goes before the send button, although the balance would allow another
    // one.
    EXPECT_EQ(section(R"({"available":true,"balance_minor":90000,"in_flight":{"amount_minor":"500"},"account":{"masked_ref":"x"}})"), S::inFlight);
    // A balance of 5000 is under the minimum of 10000, so nothing is offered; 20000 passes and
    // gives the button, or asks for an account when there is none.
    EXPECT_EQ(section(R"({"available":true,"balance_minor":5000,"min_minor":10000,"account":{"masked_ref":"x"}})"), S::nothing);
    EXPECT_EQ(section(R"({"available":true,"balance_minor":20000,"min_minor":10000,"account":{"masked_ref":"x"}})"), S::sendButton);
    EXPECT_EQ(section(R"({"available":true,"balance_minor":20000,"min_minor":10000})"), S::addAccount);
}

// Runs the HTTP repository against a server of its own per test; the 300 ms limit keeps the
// hanging reply short.
class DealWalletBackendTest : public ::testing::Test {
protected:
    void SetUp() override {
        backend = test_support::startFakeBackend();
        HttpOptions o = apiClientOptions(backend->baseUrl());
        o.receiveTimeoutMs = 300;
        repo = std::make_shared<HttpDealWalletSendRepository>(buildPlainClient(o));
    }
    // Returns the failure code and whether the outcome is unknown, or the "(none)" marker when the
    // send succeeded. The exception is caught by hand because both values must be read from it.
    std::pair<QString, bool> sendFailure() {
        try {
            runTask(repo->send(4550, QStringLiteral("k-1")));
        } catch (const DealWalletSendException& e) {
            return {e.code(), e.outcomeUnknown()};
        }
        return {QStringLiteral("(none)"), false};
    }
    std::unique_ptr<FakeBackend> backend;
    std::shared_ptr<HttpDealWalletSendRepository> repo;
};

TEST_F(DealWalletBackendTest, SendCarriesTheAmountAsTextAndOneKey) {
    backend->on("POST", QString::fromLatin1(kDealSendPath), FakeReply::json(200, R"({"success":true,"data":{"net_minor":"4050"}})"));
    // The net comes back as text and is returned as a number in minor units.
    EXPECT_EQ(runTask(repo->send(4550, QStringLiteral("k-1"))), 4050);
    const FakeRequest& r = backend->log().last();
    // The amount travels as text, while the key goes in a header and not in the body, so that a
    // repeated request can be recognised by it.
    EXPECT_EQ(r.body, QByteArray(R"({"amount_minor":"4550"})"));
    EXPECT_EQ(r.header("Idempotency-Key"), QByteArray("k-1"));

    // The net is also found when the answer is not wrapped in success and data.
    backend->on("POST", QString::fromLatin1(kDealSendPath), FakeReply::json(200, R"({"net_minor":7})"));  // no envelope
    EXPECT_EQ(runTask(repo->send(10, QStringLiteral("k-2"))), 7);
    // A 2xx without the net went through; it is not a net of 0.
    backend->on("POST", QString::fromLatin1(kDealSendPath), FakeReply::json(200, R"({"success":true,"data":{}})"));
    // EXPECT_THROW would prove the type but not give access to the outcome, so the exception is
    // caught here and a normal return is reported as a failure.
    try {
        runTask(repo->send(10, QStringLiteral("k-3")));
        ADD_FAILURE() << "an unreadable answer read as a net";
    } catch (const DealWalletSendException& e) {
        EXPECT_EQ(e.moneyOutcome(), MoneyOutcome::done);
    }
}

TEST_F(DealWalletBackendTest, OnlyARefusalSaysNothingLeft) {
    // The 4xx rows are refusals, so nothing left the wallet, even when the body [1] has no
    // readable code. After a 502, a dropped connection or a timeout the server may have acted, so
    // the outcome is unknown. The first row also shows that a code at the top level goes before
    // one inside error.
    const struct {
        FakeReply reply;
        const char* code;
        bool unknown;
    } cases[] = {
        {FakeReply::json(409, R"({"code":"PAYOUT_RAIL_UNAVAILABLE","error":{"code":"OTHER"}})"), "PAYOUT_RAIL_UNAVAILABLE", false},
        {FakeReply::json(422, R"({"success":false,"error":{"code":"LIMIT"}})"), "LIMIT", false},
        {FakeReply::json(428, R"({"code":"ACTION_AUTHORIZATION_CANCELLED"})"), "ACTION_AUTHORIZATION_CANCELLED", false},
        {FakeReply::json(400, R"([1])"), "deal_wallet_send_failed", false},
        {FakeReply::json(502, R"(<html>)"), "deal_wallet_send_failed", true},
        {FakeReply::drop(), "deal_wallet_send_failed", true},
        {FakeReply::hang(), "deal_wallet_send_failed", true},
    };
    for (const auto& c : cases) {
        // Registering the same route again replaces the reply of the previous row.
        backend->on("POST", QString::fromLatin1(kDealSendPath), c.reply);
        const auto [code, unknown] = sendFailure();
        EXPECT_EQ(code, QString::fromLatin1(c.code));
        // The code is printed on failure because several rows share the same one and differ in
        // this flag.
        EXPECT_EQ(unknown, c.unknown) << c.code;
    }
}

TEST_F(DealWalletBackendTest, QuoteAndProceedsReads) {
    // A refused quote becomes the default quote instead of an exception, which leaves the screen
    // with nothing to offer.
    backend->on("GET", QString::fromLatin1(kDealQuotePath), FakeReply::json(404, R"({"code":"NOPE"})"));
    EXPECT_EQ(runTask(repo->quote(500)), DealWalletSendQuote{});
    EXPECT_EQ(backend->log().last().query, QByteArray("amount_minor=500"));
    // Without an amount the parameter is left out entirely, not sent empty.
    runTask(repo->quote());
    EXPECT_TRUE(backend->log().last().query.isEmpty());
    backend->on("GET", QStringLiteral("/api/v1/me/deal-settings/proceeds"),
                FakeReply::json(200, R"({"success":true,"data":{"proceeds_to_account":"true","payout_direct":true,"has_payable_account":1}})"));
    // Only a real JSON true counts: the text "true" and the number 1 both read as false.
    EXPECT_EQ(runTask(repo->proceeds()), (ProceedsChoice{false, true, false}));
    backend->on("GET", QStringLiteral("/api/v1/me/deal-settings/proceeds"), FakeReply::json(500, "{}"));
    // The repository itself throws on a 500; loadProceedsChoice turns that same failure into the
    // default choice.
    EXPECT_THROW(runTask(repo->proceeds()), DealWalletSendException);
    EXPECT_EQ(runTask(loadProceedsChoice(repo)), ProceedsChoice{});  // the provider never fails
}

// Answers quotes and sends when the test says so, in any order.
class HeldDealRepository : public DealWalletSendRepository {
public:
    // One quote request waiting for the test. Set the answer first and done last; done without an
    // answer makes the request fail.
    struct Held {
        qint64 amount;
        std::optional<DealWalletSendQuote> answer;
        bool done = false;
    };
    // In the order of the requests, so an index names a request. The pointers are shared because
    // the waiting coroutine and the test both use the entry, which must stay valid while the
    // vector grows.
    std::vector<std::shared_ptr<Held>> quotes;
    // One entry is used up per send, from the front. An empty entry means success, and so does an
    // empty queue.
    std::deque<std::optional<DealWalletSendException>> sendOutcomes;
    QStringList sendKeys;

    QCoro::Task<ProceedsChoice> proceeds() override { co_return ProceedsChoice{}; }
    QCoro::Task<bool> setProceeds(bool) override { co_return false; }
    // Records the request, then checks every 2 ms whether the test has released it. Several calls
    // can wait at once, so they may be answered in any order.
    QCoro::Task<DealWalletSendQuote> quote(std::optional<qint64> amount) override {
        auto h = std::make_shared<Held>();
        // -1 stands for a request made without an amount.
        h->amount = amount.value_or(-1);
        quotes.push_back(h);
        while (!h->done) co_await QCoro::sleepFor(std::chrono::milliseconds(2));
        // Thrown with the outcome marked unknown, as for an answer that got lost.
        if (!h->answer) throw DealWalletSendException(QStringLiteral("deal_wallet_send_failed"), true);
        co_return *h->answer;
    }
    QList<qint64> sendAmounts;
    // Key and amount are recorded before the outcome is decided, so failed attempts appear in the
    // lists as well.
    QCoro::Task<qint64> send(qint64 amount, QString key) override {
        sendKeys << key;
        sendAmounts << amount;
        std::optional<DealWalletSendException> outcome = sendOutcomes.empty() ? std::nullopt : sendOutcomes.front();
        if (!sendOutcomes.empty()) sendOutcomes.pop_front();
        if (outcome) throw *outcome;
        // Fits the starting quote of the sheet: 4550 less a fee of 500, shown to the user as
        // 40.50.
        co_return 4050;
    }
    // Builds a usable quote with an account. The net is taken from the balance, so it fits a send
    // of the whole wallet.
    static DealWalletSendQuote q(qint64 balance, qint64 fee, qint64 min = 100) {
        DealWalletSendQuote x;
        x.available = true;
        x.balanceMinor = balance;
        x.feeMinor = fee;
        x.minMinor = min;
        x.netMinor = balance - fee;
        x.maskedRef = QStringLiteral("EG**12");
        return x;
    }
};

// Writes the calls of the state object into one list, so tests can check their order as well as
// their content. State changes are not recorded, as they would only clutter it.
class FakeDealSheet : public DealWalletSendSheetUi {
public:
    bool open = true;
    QStringList events;
    bool isOpen() const override { return open; }
    void stateChanged() override {}
    void closeSheet() override {
        events << QStringLiteral("close");
        // From here on isOpen reports false, as a closed sheet would.
        open = false;
    }
    void showMessage(const QString& text) override { events << QStringLiteral("message:") + text; }
    void reloadMoneyViews() override { events << QStringLiteral("reload"); }
};

// The messages are compared in English, so the language is switched before each test and put back
// after it.
class DealWalletSheetTest : public ::testing::Test {
protected:
    void SetUp() override { RuntimeLocalizations::use(QStringLiteral("en")); }
    void TearDown() override { RuntimeLocalizations::use(QStringLiteral("ar")); }
    // Starts the sheet with 45.50 in the wallet and a fee of 5.00. The key maker counts up, so
    // key-1, key-2 and so on show when a new key was asked for; it refers to the fixture, so the
    // state must not outlive the test.
    std::shared_ptr<DealWalletSendState> make() {
        return std::make_shared<DealWalletSendState>(repo, HeldDealRepository::q(4550, 500), [this] { return QStringLiteral("key-%1").arg(++minted); }, ui);
    }
    std::shared_ptr<HeldDealRepository> repo = std::make_shared<HeldDealRepository>();
    std::shared_ptr<FakeDealSheet> ui = std::make_shared<FakeDealSheet>();
    int minted = 0;
};

TEST_F(DealWalletSheetTest, OnlyTheLatestQuoteIsAppliedAndConfirmWaitsForIt) {
    auto s = make();
    // Before anything is typed the field holds the whole balance, and the starting quote is enough
    // to confirm.
    EXPECT_EQ(s->text(), QStringLiteral("45.50"));
    EXPECT_TRUE(s->canConfirm());
    // Both requests stay open, so the two answers can be given in reverse order.
    auto first = startTask(s->requote(QStringLiteral("40")));
    auto second = startTask(s->requote(QStringLiteral("1,250.5")));
    ASSERT_EQ(repo->quotes.size(), 2u);
    // The comma is a thousands separator and the missing decimal is filled in: 1,250.5 becomes
    // 125050 minor units.
    EXPECT_EQ(repo->quotes[1]->amount, 125050);
    EXPECT_TRUE(s->quotePending());
    EXPECT_FALSE(s->canConfirm());
    // Confirming now would send an amount whose fee the user has not seen. The empty key list
    // shows that nothing reached the repository.
    runTask(s->send());  // refused while the quote of the typed amount is pending
    EXPECT_TRUE(repo->sendKeys.isEmpty());

    // The newer answer first, then the older one: the older is dropped.
    repo->quotes[1]->answer = HeldDealRepository::q(200000, 900);
    repo->quotes[1]->done = true;
    ASSERT_TRUE(spinUntil([&] { return second->done; }));
    EXPECT_FALSE(s->error());
    EXPECT_EQ(s->quote().feeMinor, 900);
    repo->quotes[0]->answer = HeldDealRepository::q(100, 1);  // would say "more than the wallet holds"
    repo->quotes[0]->done = true;
    ASSERT_TRUE(spinUntil([&] { return first->done; }));
    EXPECT_EQ(s->quote().feeMinor, 900);
    EXPECT_FALSE(s->error());
    EXPECT_TRUE(s->canConfirm());

    // An invalid change also makes the pending answer stale.
    auto third = startTask(s->requote(QStringLiteral("30")));
    // Three decimals cannot be a whole number of minor units, so the text is refused before any
    // request.
    runTask(s->requote(QStringLiteral("12.345")));
    EXPECT_EQ(s->error(), QStringLiteral("Enter a valid amount"));
    // A valid answer for the earlier 30; if it were applied it would clear the error while the
    // field still holds an invalid amount.
    repo->quotes[2]->answer = HeldDealRepository::q(200000, 1);
    repo->quotes[2]->done = true;
    ASSERT_TRUE(spinUntil([&] { return third->done; }));
    EXPECT_EQ(s->error(), QStringLiteral("Enter a valid amount"));
    EXPECT_EQ(repo->quotes.size(), 3u);  // no request for an invalid amount
}

// The typed 20 is 2000 minor units. It exceeds a balance of 1000, then falls below a minimum of
// 5000. A fee of 2000 leaves nothing and counts as too high, while 1999 leaves one unit and gives
// no error.
TEST_F(DealWalletSheetTest, QuoteErrorsInOrder) {
    const struct {
        DealWalletSendQuote answer;
        const char* typed;
        const char* error;
    } cases[] = {
        {HeldDealRepository::q(1000, 10), "20", "The amount is more than your deal wallet holds"},
        {HeldDealRepository::q(100000, 10, 5000), "20", "The smallest transfer is 50.00"},
        {HeldDealRepository::q(100000, 2000), "20", "The fee is more than the amount — send a larger amount"},
        {HeldDealRepository::q(100000, 1999), "20", ""},
    };
    for (const auto& c : cases) {
        // A fresh state per row, but the repository is shared and its list grows, so the request
        // just made is the last one.
        auto s = make();
        auto t = startTask(s->requote(QString::fromLatin1(c.typed)));
        repo->quotes.back()->answer = c.answer;
        repo->quotes.back()->done = true;
        ASSERT_TRUE(spinUntil([&] { return t->done; }));
        // The invisible direction marks are removed before comparing, and no error at all reads as
        // the empty text in the last row.
        EXPECT_EQ(bidi::plain(s->error().value_or(QString())), QString::fromUtf8(c.error));
    }
    // A failed quote: its own text, and the quote shown stays.
    auto s = make();
    auto t = startTask(s->requote(QStringLiteral("20")));
    // Released without an answer, which makes the quote request throw.
    repo->quotes.back()->done = true;
    ASSERT_TRUE(spinUntil([&] { return t->done; }));
    EXPECT_EQ(s->error(), QStringLiteral("The fee could not be worked out now — try again shortly"));
    EXPECT_EQ(s->quote().balanceMinor, 4550);
}

TEST_F(DealWalletSheetTest, UnknownOutcomeReloadsFirstAndTheRetryKeepsItsKey) {
    // The script for the four sends below: a lost answer, a refusal, a cancelled prompt and a
    // success.
    repo->sendOutcomes = {DealWalletSendException(QStringLiteral("deal_wallet_send_failed"), true),
                          DealWalletSendException(QStringLiteral("PAYOUT_RAIL_UNAVAILABLE")),
                          DealWalletSendException(QStringLiteral("ACTION_AUTHORIZATION_CANCELLED")), std::nullopt};
    auto s = make();
    // A lost answer: the sheet reads the deal wallet again, and Confirm waits for it.
    auto lost = startTask(s->send());
    // The quote request that follows the lost answer shows that the state is reading the wallet
    // again; it stays busy until this quote is released.
    ASSERT_TRUE(spinUntil([&] { return repo->quotes.size() == 1; }));
    EXPECT_TRUE(s->busy());
    repo->quotes[0]->answer = HeldDealRepository::q(4550, 500);
    repo->quotes[0]->done = true;
    ASSERT_TRUE(spinUntil([&] { return lost->done; }));
    EXPECT_EQ(repo->quotes[0]->amount, 4550);
    EXPECT_EQ(ui->events, (QStringList{"reload"})) << "the sheet tells it, with Check again";
    EXPECT_EQ(s->lostAnswer().words(), dealWalletSendTexts_outcomeUnknown());
    EXPECT_FALSE(s->busy());
    runTask(s->send());  // the same action again: the same key
    // The first send may have gone through, so the repeat must carry the same key for the server
    // to recognise it. A new key could move the money twice.
    EXPECT_EQ(repo->sendKeys, (QStringList{"key-1", "key-1"}));
    EXPECT_EQ(ui->events.last(), "message:Nothing was sent; your money is still in the deal wallet");
    ui->events.clear();
    runTask(s->send());  // after a refusal nothing left: a new key; a cancelled prompt says nothing
    EXPECT_TRUE(ui->events.isEmpty());
    runTask(s->send());
    // The refusal and the cancelled prompt both settle that nothing was sent, so each following
    // send is a new action with its own key.
    EXPECT_EQ(repo->sendKeys, (QStringList{"key-1", "key-1", "key-2", "key-3"}));
    // On success the views are reloaded and the sheet is closed before the message appears. The
    // 40.50 is the net returned by the send, not one worked out from the quote.
    EXPECT_EQ(ui->events, (QStringList{"reload", "close", "message:Your money is on its way — you receive 40.50"}));
    EXPECT_FALSE(s->busy());
}

// The lost send keeps its own amount and key, apart from what the field shows later.
TEST_F(DealWalletSheetTest, CheckAgainSendsTheLostAmountUnderItsKeptKey) {
    repo->sendOutcomes = {DealWalletSendException(QStringLiteral("deal_wallet_send_failed"), true), std::nullopt};
    auto s = make();
    auto lost = startTask(s->send());
    ASSERT_TRUE(spinUntil([&] { return repo->quotes.size() == 1; }));
    repo->quotes[0]->answer = HeldDealRepository::q(4550, 500);
    repo->quotes[0]->done = true;
    ASSERT_TRUE(spinUntil([&] { return lost->done; }));
    EXPECT_EQ(s->lostAnswer().words(), dealWalletSendTexts_outcomeUnknown());
    ASSERT_TRUE(s->lostAnswer().canCheck());
    // What is typed since is another send; "Check again" repeats the lost one.
    auto typed = startTask(s->requote(QStringLiteral("20")));
    auto checked = startTask(s->lostAnswer().check());
    // Waits for the second send and for the state to be free again, so the lists below are
    // complete when compared.
    ASSERT_TRUE(spinUntil([&] { return !s->busy() && repo->sendKeys.size() == 2 && checked->done; }));
    EXPECT_EQ(repo->sendKeys, (QStringList{"key-1", "key-1"}));
    // 4550 both times and not 2000: the same key with another amount would no longer be the same
    // request.
    EXPECT_EQ(repo->sendAmounts, (QList<qint64>{4550, 4550}));
    EXPECT_EQ(ui->events.last(), "message:Your money is on its way — you receive 40.50");
    // The quote asked for the typed amount is answered, so nothing waits past the test.
    for (auto& q : repo->quotes) q->done = true;
    ASSERT_TRUE(spinUntil([&] { return typed->done; }));
}

}  // namespace
