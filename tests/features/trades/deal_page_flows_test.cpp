/*
 * Drives the deal page's state object through whole money and delivery flows, mostly against a
 * fake HTTP backend, while a scripted UI answers its sheets and dialogs. A test sets the replies
 * and the answers, builds a page holding a deal, runs one of its tasks and then reads the request
 * log, the messages shown and the busy flag. Much of it turns on idempotency keys: a definite
 * refusal ends a key, while a lost answer keeps it for a repeat. The record of kept keys sits in
 * the shared dependencies rather than in the page, so it outlasts a page that is closed.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QRegularExpression>
#include <QTimeZone>

#include "app/core/json/json_value.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/money/lost_answer.h"
#include "app/core/money/money_intents.h"
#include "app/core/network/money_exit_routes.h"
#include "app/core/storage/memory_protected_store.h"
#include "app/features/trades/data/deal_settings_repository.h"
#include "app/features/trades/data/deal_v2_repository.h"
#include "app/features/trades/data/http_trade_repository.h"
#include "app/features/trades/data/trade_inspection_repository.h"
#include "app/features/trades/presentation/controllers/deal_settings_controller.h"
#include "app/features/trades/presentation/controllers/trade_detail_state.h"
#include "app/features/wallet/data/deposit_repository.h"
#include "app/features/wallet/data/wallet_auth_repository.h"
#include "app/features/wallet/domain/money_exit_table.h"
#include "tests/features/trades/trades_test_support.h"
#include "app/platform/fakes/platform_fakes.h"
#include "tests/support/fake_backend.h"

using test_support::runTask;
using test_support::spinUntil;
using test_support::startTask;

namespace {

// Switches the global language for the lifetime of the object, because the tests compare whole
// English sentences. The destructor sets Arabic whatever was in use before, so it does not restore
// an earlier choice.
struct FlowsInEnglish {
    FlowsInEnglish() { RuntimeLocalizations::use(QStringLiteral("en")); }
    ~FlowsInEnglish() { RuntimeLocalizations::use(QStringLiteral("ar")); }
};

// The recording screen, answering the funding, amendment, shipment and date questions too.
class FlowUi : public RecordingUi {
public:
    // The scripted answers stay as set until a test changes them; left empty, the matching sheet
    // answers with nullopt.
    std::optional<deal_page::FundChoice> fundChoice;
    std::vector<deal_page::FundOption> offered;
    std::optional<QString> pin;
    // Gets one entry each time the PIN sheet opens, so an empty list proves that a flow stopped
    // before asking for the PIN.
    std::vector<bool> pinCreate;
    std::optional<json::Object> amendment;
    std::optional<QString> shipment;
    std::optional<QDate> date;
    QList<QUrl> opened;
    bool openResult = true;
    bool checkoutResult = false;
    int checkoutWaits = 0;
    int moneyRefreshes = 0;
    // Samples of busyProbe taken from inside the checkout wait. Once the flow has ended the flag
    // is down again, so this is the one moment at which a test can see it raised.
    std::vector<bool> busyWhileWaiting;
    std::function<bool()> busyProbe;

    QCoro::Task<std::optional<deal_page::FundChoice>> chooseFundingSource(std::vector<deal_page::FundOption> o) override {
        offered = o;
        co_return std::optional<deal_page::FundChoice>(fundChoice);  // a copy: GCC moves from a named member
    }
    QCoro::Task<std::optional<QString>> enterWalletPin(bool create) override {
        pinCreate.push_back(create);
        // The hook is taken out of the member before it is called, so it runs once even if it
        // leads back to this sheet or the sheet is opened again later.
        if (std::function<void()> once = std::exchange(onPin, nullptr)) once();
        // Read after the hook has run, so a hook may still change the PIN that is handed back.
        co_return std::optional<QString>(pin);
    }
    std::function<void()> onPin;  // once, while the PIN sheet is open
    QCoro::Task<bool> openCheckout(QUrl url) override {
        // Recorded before the result is given, so an address counts as opened even when openResult
        // is false.
        opened << url;
        co_return openResult;
    }
    QCoro::Task<bool> waitForCardCheckout(QString) override {
        ++checkoutWaits;
        if (busyProbe) busyWhileWaiting.push_back(busyProbe());
        co_return checkoutResult;
    }
    void refreshMoneyViews() override { ++moneyRefreshes; }
    QCoro::Task<std::optional<json::Object>> amendSheet(Trade) override { co_return std::optional<json::Object>(amendment); }
    QCoro::Task<std::optional<QString>> promptShipment() override { co_return std::optional<QString>(shipment); }
    // The three dates passed in are ignored, so a test can answer with a fixed day whatever the
    // current date is.
    QCoro::Task<std::optional<QDate>> pickDeliveryDate(QDate, QDate, QDate) override { co_return std::optional<QDate>(date); }
};

// The id holds a space so that the tests notice a path built without encoding. The amount is in
// minor units: 15000 is shown as 150.00 EGP. The unverified seller is what brings up the extra
// note in the funding dialog.
const char* kFlowDeal = R"({"data":{"id":"t 1","status":"AwaitingFunding","my_role":"buyer","amount_minor":"15000",
  "currency":"EGP","delivery_method":"SHIPPING","seller_verified":false}})";

// The deal page's writes against the loopback backend, through the real repositories.
class DealPageFlows : public ::testing::Test {
protected:
    // Also called by hand in the middle of a test to get a new backend with an empty log and the
    // default replies. It replaces the client and most of the dependencies, but leaves ui and
    // authorizer as they are, so their state carries over.
    void SetUp() override {
        backend = test_support::startFakeBackend();
        // Decides by method and path whether a request takes money out, and so whether the
        // authorizer is consulted for it.
        exits = [](const QByteArray& method, const QString& path) { return moneyExitFor(method, path, walletMoneyExitRoutes()); };
        // The client is given a function that reads the member, not the authorizer itself, so a
        // test can set or swap authorizer after the client has been built.
        client = sharedClientFor(backend->baseUrl(), exits, [this] { return authorizer; });
        deps.trades = std::make_shared<HttpTradeRepository>(client);
        deps.dealV2 = std::make_shared<HttpDealV2Repository>(client, buildPlainClient(HttpOptions{}));
        // Inspection and settings are answered by mocks in memory; the other repositories set up
        // here are the HTTP ones and reach the backend.
        deps.inspection = std::make_shared<MockTradeInspectionRepository>();
        deps.walletAuth = std::make_shared<HttpWalletAuthRepository>(client, QStringLiteral("linux"));
        deps.deposits = std::make_shared<HttpDepositRepository>(client);
        // Kept as a member beside the controller that uses it, so a test can save settings behind
        // the page's back, as if the user had filled them in.
        settingsRepo = std::make_shared<MockDealSettingsRepository>();
        deps.settings = std::make_shared<DealSettingsController>(settingsRepo);
        deps.user = [] { return TradeDetailUser{QStringLiteral("u-1"), QStringLiteral("01000000111")}; };
        backend->on("GET", "/api/v1/trades/t 1", FakeReply::json(200, kFlowDeal));
        // By default the wallet has a PIN and is not locked, so a funding flow goes on to the PIN
        // sheet unless a test changes this reply.
        backend->on("GET", "/api/v1/wallet/auth/me", FakeReply::json(200, R"({"data":{"hasPin":true,"locked":false}})"));
        // The token comes padded with blanks on purpose: the lock request is expected to carry it
        // trimmed, as tok-1.
        backend->on("POST", "/api/v1/wallet/auth/payment-authorization", FakeReply::json(200, R"({"data":{"token":" tok-1 "}})"));
    }
    // Returns a page whose first load has finished, so its GET is already in the log. Replies for
    // the deal, and changes to deps such as a new MoneyIntents, have to be made before this call.
    // The page keeps a pointer to ui, which belongs to the fixture and outlives it.
    std::unique_ptr<TradeDetailScreenState> page() {
        auto p = std::make_unique<TradeDetailScreenState>(QStringLiteral("t 1"), std::nullopt, deps, &ui);
        runTask(p->load());
        return p;
    }
    // Keeps the order of the log, so the first entry is the first attempt and later ones are its
    // repeats. The path is compared in decoded form, with the plain space of "t 1"; the encoded
    // form is in the request's target.
    QList<FakeRequest> sent(const QByteArray& method, const QString& path) const {
        QList<FakeRequest> out;
        for (const FakeRequest& r : backend->log())
            if (r.method == method && r.path == path) out << r;
        return out;
    }
    static json::Object bodyOf(const FakeRequest& r) { return json::parse(r.body).value.toObject(); }

    // Declared first, so the language is set before the other members are built and changed back
    // after they are destroyed.
    FlowsInEnglish english;
    std::unique_ptr<FakeBackend> backend;
    MoneyExitInterceptor::RouteLookup exits;
    MoneyExitAuthorizer authorizer;  // none: requests go as they are
    std::shared_ptr<HttpClient> client;
    std::shared_ptr<MockDealSettingsRepository> settingsRepo;
    TradeDetailDeps deps;
    FlowUi ui;
};

// One press leads to two lock requests: the first is refused for missing settings, the hook saves
// them, and the page tries again by itself. Since the refusal was a definite answer, the second
// request needs a new key.
TEST_F(DealPageFlows, WalletFundingSendsOneKeyPerPaymentAndANewOneAfterTheSettingsRefusal) {
    auto p = page();
    ui.fundChoice = deal_page::FundChoice::escrow;
    // Holds one answer for each question, so it is filled again before a further press, while the
    // funding choice and the PIN stay as set.
    ui.confirmAnswers = {true};
    ui.pin = QStringLiteral("123456");
    // Runs when the page asks for the deal settings, and takes the place of the user saving them.
    ui.onSettings = [this] { runTask(settingsRepo->save(DealSettings{})); };
    // A queued reply is used up before the standing one set with on, so the first lock gets the
    // 422 and the later ones get the 200.
    backend->queue("POST", "/api/v1/trades/t 1/lock", FakeReply::json(422, R"({"error":{"code":"DEAL_SETTINGS_REQUIRED"}})"));
    backend->on("POST", "/api/v1/trades/t 1/lock", FakeReply::json(200, "{}"));
    runTask(p->chooseFundingSource());

    // One dialog for two lock requests: the retry after the settings does not ask the user to
    // confirm again.
    ASSERT_EQ(ui.dialogs.size(), 1u);
    // 15000 minor units become 150.00. The characters U+2066 and U+2069 around the number isolate
    // it as left-to-right text, so it keeps its order inside an Arabic sentence too.
    EXPECT_EQ(ui.dialogs[0].message, QStringLiteral("\u2066150.00\u2069 EGP will be held in escrow from «Deal wallet (escrow balance)».\n"
                                                    "The seller receives nothing until you have received and accepted the product."));
    ASSERT_EQ(ui.dialogs[0].notes.size(), 1u);  // no balance read for the deal wallet; the seller is unverified
    EXPECT_EQ(ui.dialogs[0].notes[0].key, QStringLiteral("fundSellerUnverified"));
    const QList<FakeRequest> auth = sent("POST", QStringLiteral("/api/v1/wallet/auth/payment-authorization"));
    // The PIN is likewise authorized once for both attempts, and for the exact amount and deal:
    // 15000 minor units and the id "t 1".
    ASSERT_EQ(auth.size(), 1);
    EXPECT_EQ(bodyOf(auth[0])[u"amountMinor"].toString(), QStringLiteral("15000"));
    EXPECT_EQ(bodyOf(auth[0])[u"intentId"].toString(), QStringLiteral("t 1"));
    const QList<FakeRequest> locks = sent("POST", QStringLiteral("/api/v1/trades/t 1/lock"));
    ASSERT_EQ(locks.size(), 2);
    EXPECT_TRUE(locks[0].target.startsWith("/api/v1/trades/t%201/lock"));  // the id is one encoded segment
    const json::Object first = bodyOf(locks[0]);
    // The pattern of a random UUID, version 4: the third group starts with the version digit 4,
    // and the fourth with 8, 9, a or b for the variant.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$"))
                    .match(first[u"idempotency_key"].toString())
                    .hasMatch());
    EXPECT_EQ(first[u"funding_source"].toString(), QStringLiteral("ESCROW"));
    EXPECT_EQ(first[u"payment_authorization_token"].toString(), QStringLiteral("tok-1"));
    // The refusal ended the first attempt: a key-honouring server would answer it again.
    EXPECT_NE(bodyOf(locks[1])[u"idempotency_key"].toString(), first[u"idempotency_key"].toString());
    EXPECT_EQ(ui.snacks.last(), QStringLiteral("The amount is now held in escrow"));
    EXPECT_FALSE(p->busy());
    EXPECT_FALSE(p->moneyFlowRunning());

    // A second payment mints a new key.
    ui.confirmAnswers = {true};
    // The settings exist by now and the queued 422 is used up, so this press adds one request,
    // which makes three in all.
    runTask(p->chooseFundingSource());
    const QList<FakeRequest> again = sent("POST", QStringLiteral("/api/v1/trades/t 1/lock"));
    ASSERT_EQ(again.size(), 3);
    EXPECT_NE(bodyOf(again[2])[u"idempotency_key"].toString(), first[u"idempotency_key"].toString());
}

// Each case spoils one step ahead of the lock: the PIN check itself, the PIN's state, or the
// request that reads that state. The flow has to end with the right words, no lock request and a
// page that is free again.
TEST_F(DealPageFlows, WalletFundingStopsBeforeTheLockOnEveryRefusal) {
    struct Case {
        const char* name;
        // Run after the page has loaded and just before the press, so it replaces a default reply
        // that the funding flow will meet.
        std::function<void()> arrange;
        const char* snack;
    };
    auto p = page();
    const Case cases[] = {
        {"wrong PIN",
         [this] {
             backend->on("POST", "/api/v1/wallet/auth/payment-authorization",
                         FakeReply::json(422, R"({"error":{"code":"INVALID_PIN"}})"));
         },
         "Wrong wallet PIN"},
        {"locked",
         [this] { backend->on("GET", "/api/v1/wallet/auth/me", FakeReply::json(200, R"({"data":{"hasPin":true,"locked":true}})")); },
         "Your wallet PIN is temporarily locked — try again later"},
        {"status unreachable", [this] { backend->on("GET", "/api/v1/wallet/auth/me", FakeReply::drop()); },
         "Connection failed — check your network"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.arrange();
        // A different wallet source from the escrow one used above; it has to pass through the
        // same PIN steps.
        ui.fundChoice = deal_page::FundChoice::viban;
        ui.confirmAnswers = {true};
        ui.pin = QStringLiteral("123456");
        runTask(p->chooseFundingSource());
        // The expected texts hold a long dash, so they are decoded as UTF-8 before they are
        // compared.
        EXPECT_EQ(ui.snacks.last(), QString::fromUtf8(c.snack));
        EXPECT_EQ(backend->count("POST", QStringLiteral("/api/v1/trades/t 1/lock")), 0);
        EXPECT_FALSE(p->busy());
        // Starts the next case from the default replies and an empty log. Without it the locked
        // wallet of one case would still be there in the next and hide what that case is meant to
        // show.
        SetUp();
        p = page();
    }
    // An unreadable amount never reaches the PIN.
    backend->on("GET", "/api/v1/trades/t 1",
                FakeReply::json(200, R"({"data":{"id":"t 1","status":"AwaitingFunding","my_role":"buyer","amount_minor":"12.5"}})"));
    // Loads the deal whose amount is "12.5". Minor units are whole numbers, so this cannot be
    // turned into an amount to pay.
    p = page();
    // Setting up again does not clear ui, so the PIN sheets opened by the cases above have to be
    // forgotten before the list can prove anything.
    ui.pinCreate.clear();
    ui.fundChoice = deal_page::FundChoice::meeza;
    ui.confirmAnswers = {true};
    runTask(p->chooseFundingSource());
    EXPECT_EQ(ui.snacks.last(), QStringLiteral("The deal amount is invalid"));
    EXPECT_TRUE(ui.pinCreate.empty());
    // The card route has its own check of the amount, which must stop it before a deposit intent
    // is created.
    ui.fundChoice = deal_page::FundChoice::card;
    runTask(p->chooseFundingSource());
    EXPECT_EQ(ui.snacks.last(), QStringLiteral("The deal amount is invalid"));
    EXPECT_EQ(backend->count("POST", QStringLiteral("/api/v1/deposit/intent")), 0);
}

// Takes one page through four outcomes in turn: an address without TLS, a paid checkout, a
// checkout left unpaid and a refused intent. Later counts build on the earlier steps, so the order
// matters.
TEST_F(DealPageFlows, CardFundingOpensOnlyASecureCheckoutAndClearsBusyOnEveryPath) {
    backend->on("GET", "/api/v1/trades/t 1",
                FakeReply::json(200, R"({"data":{"id":"t 1","status":"AwaitingFunding","my_role":"buyer","amount_minor":"505"}})"));
    auto p = page();
    // A plain pointer is enough for the probe: it is called from the checkout wait of this page,
    // which is alive while that runs.
    TradeDetailScreenState* raw = p.get();
    ui.busyProbe = [raw] { return raw->busy(); };

    backend->on("POST", "/api/v1/deposit/intent", FakeReply::json(200, R"({"data":{"iframe_url":"http://pay.example/x"}})"));
    ui.confirmAnswers = {true};
    // The intent is created, since the address is known only from its reply, but a plain http
    // address is refused before anything is opened.
    runTask(p->fundByCard());
    const QList<FakeRequest> intents = sent("POST", QStringLiteral("/api/v1/deposit/intent"));
    ASSERT_EQ(intents.size(), 1);
    // 505 minor units are 5 whole pounds and 05 piastres, hence "5.05". The amount was picked so
    // that a lost leading zero would show up, as "5.5".
    EXPECT_EQ(bodyOf(intents[0])[u"amount_egp"].toString(), QStringLiteral("5.05"));
    EXPECT_EQ(bodyOf(intents[0])[u"trade_id"].toString(), QStringLiteral("t 1"));
    EXPECT_TRUE(ui.opened.isEmpty());
    EXPECT_EQ(ui.snacks.last(), QStringLiteral("Could not open the payment page"));
    EXPECT_FALSE(p->busy());

    backend->on("POST", "/api/v1/deposit/intent", FakeReply::json(200, R"({"data":{"iframe_url":"https://pay.example/x"}})"));
    ui.confirmAnswers = {true};
    ui.checkoutResult = true;
    runTask(p->fundByCard());
    ASSERT_EQ(ui.opened.size(), 1);
    // Exactly one sample, because the http attempt ended before it got to the waiting step.
    EXPECT_EQ(ui.busyWhileWaiting, std::vector<bool>{true});
    // The refused address did not refresh the balances; only the confirmed payment did.
    EXPECT_EQ(ui.moneyRefreshes, 1);
    EXPECT_EQ(ui.snacks.last(), QStringLiteral("The amount is now held in escrow"));
    EXPECT_FALSE(p->busy());

    // Closed without confirmation: told inside the page as a lost answer, no message; a refused
    // intent: its own text.
    ui.confirmAnswers = {true};
    ui.checkoutResult = false;
    // Counted beforehand, because the last message still in the list is the success text of the
    // payment above; an unchanged count is what proves silence.
    const int snacks = ui.snacks.size();
    runTask(p->fundByCard());
    EXPECT_EQ(ui.snacks.size(), snacks);
    EXPECT_EQ(p->lostAnswer().shows(), LostAnswer::Shows::unknown);
    // A 403 with a code is a definite answer, so unlike the abandoned checkout it is reported with
    // a message.
    backend->on("POST", "/api/v1/deposit/intent", FakeReply::json(403, R"({"error":{"code":"INSUFFICIENT_ROLE"}})"));
    ui.confirmAnswers = {true};
    runTask(p->fundByCard());
    EXPECT_EQ(ui.snacks.last(), QStringLiteral("Only the buyer can fund the deal"));
    EXPECT_FALSE(p->busy());
}

// A checkout opened and left before the deal shows funded may still be paid: its key is kept and
// stored for the user, the next press opens the same checkout under it, and past the key's window
// a new checkout goes only on the user's word, under a new key.
TEST_F(DealPageFlows, ACardCheckoutLeftUnconfirmedIsALostAnswerKeptForItsWindow) {
    backend->on("GET", "/api/v1/trades/t 1",
                FakeReply::json(200, R"({"data":{"id":"t 1","status":"AwaitingFunding","my_role":"buyer","amount_minor":"505"}})"));
    backend->on("POST", "/api/v1/deposit/intent", FakeReply::json(200, R"({"data":{"iframe_url":"https://pay.example/x"}})"));
    auto store = std::make_shared<MemoryProtectedStore>();
    // Wall time and time since boot are held in locals that the clock functions read by reference,
    // so the test can move both forward without waiting. The boot value counts milliseconds.
    QDateTime now = QDateTime::currentDateTimeUtc();
    qint64 boot = 1000;
    // Given a store, the record of unknown payments is also written out under the user's id, which
    // has to match the id used when the store is read below.
    deps.intents = std::make_shared<MoneyIntents>(std::shared_ptr<ProtectedStore>(store), [] { return QStringLiteral("u-1"); });
    deps.intents->setClock([&] { return now; }, [&] { return boot; }, [] { return QStringLiteral("boot-1"); });
    std::vector<SamePaymentQuestion> asked;
    // Notes each question and agrees to it, so the test can tell both whether the user was asked
    // and what followed from a yes.
    deps.intents->setSamePaymentAsk([&](SamePaymentQuestion q) -> QCoro::Task<std::optional<bool>> {
        asked.push_back(q);
        co_return true;
    });
    // For the deposit intent the key travels in a header, not in the body. A request without the
    // header adds an empty string, so the list still has one entry for each request.
    const auto keys = [this] {
        QStringList out;
        for (const FakeRequest& r : sent("POST", QStringLiteral("/api/v1/deposit/intent")))
            out << QString::fromUtf8(r.header("Idempotency-Key").value_or(QByteArray()));
        return out;
    };
    auto p = page();
    ui.confirmAnswers = {true};
    ui.checkoutResult = false;
    runTask(p->fundByCard());
    ASSERT_EQ(keys().size(), 1);
    EXPECT_EQ(p->lostAnswer().shows(), LostAnswer::Shows::unknown);
    EXPECT_TRUE(deps.intents->hasUnknown());
    // Polls the store instead of reading it once, so the test does not depend on the record being
    // written by the time the press returns.
    ASSERT_TRUE(test_support::spinUntil([&] {
        const std::optional<QString> kept = runTask(store->read(MoneyIntents::storeKeyOf(QStringLiteral("u-1"))));
        return kept && kept->contains(keys()[0]);
    }));
    EXPECT_FALSE(p->busy());

    // Pressed again within the window: the same checkout, nothing asked.
    ui.confirmAnswers = {true};
    runTask(p->fundByCard());
    ASSERT_EQ(keys().size(), 2);
    EXPECT_EQ(keys()[1], keys()[0]);
    EXPECT_TRUE(asked.empty());

    // Past the window: asked first, then a new checkout under a new key, which is paid.
    now = now.addSecs(MoneyIntents::kKeyKeepSecs + 60);
    boot += (MoneyIntents::kKeyKeepSecs + 60) * 1000;
    ui.confirmAnswers = {true};
    ui.checkoutResult = true;
    runTask(p->fundByCard());
    ASSERT_EQ(asked.size(), 1u);
    // Marks the question as being about a further payment, not about a repeat of the earlier one.
    EXPECT_TRUE(asked[0].newPayment);
    EXPECT_TRUE(asked[0].words.contains(QStringLiteral("Fund the deal again?"))) << asked[0].words.toStdString();
    ASSERT_EQ(keys().size(), 3);
    EXPECT_NE(keys()[2], keys()[0]);
    EXPECT_EQ(ui.snacks.last(), QStringLiteral("The amount is now held in escrow"));
    // The confirmed payment settles the old unknown one too, so nothing is left for the page to
    // warn about.
    EXPECT_FALSE(deps.intents->hasUnknown());
}

TEST_F(DealPageFlows, ALostAnswerSaysSoReloadsTheDealAndTheNextPressRepeatsTheKey) {
    // Approves whatever it is asked with a fixed value, so confirming the product can get past the
    // authorization step. Both arguments are ignored.
    authorizer = [](QString, QString) -> QCoro::Task<std::optional<QString>> { co_return QStringLiteral("act-1"); };
    auto p = page();
    const auto reads = [this] { return backend->count("GET", "/api/v1/trades/t 1"); };

    // Funding: a 502 is not a failure to report but an unknown outcome.
    ui.fundChoice = deal_page::FundChoice::escrow;
    ui.confirmAnswers = {true};
    ui.pin = QStringLiteral("123456");
    backend->queue("POST", "/api/v1/trades/t 1/lock", FakeReply::json(502, R"({"success":false})"));
    backend->on("POST", "/api/v1/trades/t 1/lock", FakeReply::json(200, "{}"));
    // The load done by page() is already counted here, so any growth comes from the funding flow.
    int before = reads();
    runTask(p->chooseFundingSource());
    EXPECT_EQ(p->lostAnswer().words(), moneyOutcomeUnknownText());
    EXPECT_GT(reads(), before);  // the deal as it is now, before the button comes back
    EXPECT_FALSE(p->busy());
    ui.confirmAnswers = {true};
    runTask(p->chooseFundingSource());
    const QList<FakeRequest> locks = sent("POST", QStringLiteral("/api/v1/trades/t 1/lock"));
    ASSERT_EQ(locks.size(), 2);
    // The counterpart of the 422 case: that refusal ended its key, but a 502 does not tell whether
    // the lock was made, so the next press has to reuse the key.
    EXPECT_EQ(bodyOf(locks[1])[u"idempotency_key"].toString(), bodyOf(locks[0])[u"idempotency_key"].toString());

    // Confirming: a dropped connection reaches the server once; the repeat carries the same key,
    // made once in the deal API's format.
    backend->queue("POST", "/api/v1/trades/t 1/confirm", FakeReply::drop());
    backend->on("POST", "/api/v1/trades/t 1/confirm", FakeReply::json(200, "{}"));
    ui.confirmAnswers = {true};
    before = reads();
    runTask(p->confirmProduct());
    EXPECT_EQ(p->lostAnswer().words(), moneyOutcomeUnknownText());
    EXPECT_GT(reads(), before);
    // The client must not send a dropped money request again on its own; a repeat comes from the
    // user's next press.
    EXPECT_EQ(sent("POST", QStringLiteral("/api/v1/trades/t 1/confirm")).size(), 1);
    // The condition can never hold, so this just lets the event loop run until the short limit is
    // over. If the repeat built its key afresh from the clock, the two keys would now differ.
    test_support::spinUntil([] { return false; }, 3);
    ui.confirmAnswers = {true};
    runTask(p->confirmProduct());
    const QList<FakeRequest> confirms = sent("POST", QStringLiteral("/api/v1/trades/t 1/confirm"));
    ASSERT_EQ(confirms.size(), 2);
    const QString key = bodyOf(confirms[0])[u"idempotency_key"].toString();
    EXPECT_TRUE(key.startsWith(QStringLiteral("mobile-confirm-t 1-")));
    EXPECT_EQ(bodyOf(confirms[1])[u"idempotency_key"].toString(), key);
    EXPECT_EQ(ui.snacks.last(), QStringLiteral("Product accepted and the funds transferred to the seller"));
}

// A lost answer whose payment the deal shows made: the reload ends its key, and the page opened
// later has nothing kept for it.
TEST_F(DealPageFlows, ALostFundingTheReloadedDealShowsHeldEndsItsKey) {
    authorizer = [](QString, QString) -> QCoro::Task<std::optional<QString>> { co_return QStringLiteral("act-1"); };
    // Made without a store, so unknown payments are remembered in this object alone. That is
    // enough here, since the pages of the test share it through deps.
    deps.intents = std::make_shared<MoneyIntents>();
    // The server's side of the story: the lock handler sets it and then drops the connection, so
    // the payment is made while its answer is lost. The deal handler reads it on each load.
    bool booked = false;
    backend->on("POST", "/api/v1/trades/t 1/lock", [&](const FakeRequest&) {
        booked = true;
        return FakeReply::drop();
    });
    backend->on("GET", "/api/v1/trades/t 1", [&](const FakeRequest&) {
        // The status is joined in between two pieces of raw JSON, so one handler serves both
        // stages of the deal.
        return FakeReply::json(200, QByteArray(R"({"data":{"id":"t 1","status":")") + (booked ? "Active" : "AwaitingFunding") +
                                        R"(","my_role":"buyer","amount_minor":"15000","currency":"EGP"}})");
    });
    auto p = page();
    ui.fundChoice = deal_page::FundChoice::escrow;
    ui.confirmAnswers = {true};
    ui.pin = QStringLiteral("123456");
    runTask(p->chooseFundingSource());
    EXPECT_EQ(p->lostAnswer().words(), lostAnswerDoneText()) << "the reload's word is told in the page";
    ASSERT_TRUE(booked);
    EXPECT_EQ(p->trade()->status, TradeStatus::active);
    EXPECT_FALSE(deps.intents->hasUnknown()) << "the deal shows the money held: the payment was made";

    // A lost answer the deal does not show yet stays kept, until a later load shows it made.
    booked = false;
    backend->on("POST", "/api/v1/trades/t 1/confirm", [&](const FakeRequest&) { return FakeReply::drop(); });
    ui.confirmAnswers = {true};
    runTask(p->confirmProduct());
    EXPECT_TRUE(deps.intents->hasUnknown());
    backend->on("GET", "/api/v1/trades/t 1",
                FakeReply::json(200, R"({"data":{"id":"t 1","status":"Completed","my_role":"buyer","amount_minor":"15000"}})"));
    // Closes the page before the next one opens, so what is known about the lost confirmation can
    // only come from the shared MoneyIntents. The new page's first load then sees the completed
    // deal and settles it.
    p.reset();
    p = page();
    EXPECT_FALSE(deps.intents->hasUnknown()) << "the page opened later finds the deal completed";
}

// "Check again" of a lost funding asks for its confirmation and PIN anew; a reload that finds
// the money held while they are open ends the intent, and nothing more is sent.
TEST_F(DealPageFlows, CheckAgainOfAFundingEndedByAReloadDuringItsDialogsSendsNothing) {
    authorizer = [](QString, QString) -> QCoro::Task<std::optional<QString>> { co_return QStringLiteral("act-1"); };
    deps.intents = std::make_shared<MoneyIntents>();
    bool held = false;
    // A standing drop: a second funding request would be lost as well, so the flow can end well
    // only through the reload.
    backend->on("POST", "/api/v1/trades/t 1/lock", FakeReply::drop());
    backend->on("GET", "/api/v1/trades/t 1", [&](const FakeRequest&) {
        return FakeReply::json(200, QByteArray(R"({"data":{"id":"t 1","status":")") + (held ? "Active" : "AwaitingFunding") +
                                        R"(","my_role":"buyer","amount_minor":"15000","currency":"EGP"}})");
    });
    auto p = page();
    ui.fundChoice = deal_page::FundChoice::escrow;
    ui.confirmAnswers = {true};
    ui.pin = QStringLiteral("123456");
    runTask(p->chooseFundingSource());
    ASSERT_EQ(p->lostAnswer().shows(), LostAnswer::Shows::unknown);
    ASSERT_TRUE(deps.intents->hasUnknown());

    ui.confirmAnswers = {true};
    // Fires while the check is suspended in the PIN sheet, after the confirmation and before the
    // request. The nested load sees the money held and ends the intent, and the check has to
    // notice this once the PIN comes back.
    ui.onPin = [&] {
        held = true;
        runTask(p->load());
    };
    runTask(p->lostAnswer().check());
    // The one request is the original press; the check adds none, although the user confirmed it
    // and typed the PIN.
    EXPECT_EQ(sent("POST", QStringLiteral("/api/v1/trades/t 1/lock")).size(), 1) << "no second funding";
    EXPECT_FALSE(deps.intents->hasUnknown());
    EXPECT_EQ(p->lostAnswer().shows(), LostAnswer::Shows::nothing);
    EXPECT_EQ(ui.snacks.last(), QStringLiteral("The amount is now held in escrow")) << "its end is told";
}

// The key has to survive the page object. Both ways of carrying it are tried, and then a page
// closed in the middle of a request, where the new page has to respect a release it did not start
// itself.
TEST_F(DealPageFlows, APageOpenedAgainAfterALostAnswerSendsTheSameKey) {
    authorizer = [](QString, QString) -> QCoro::Task<std::optional<QString>> { co_return QStringLiteral("act-1"); };
    backend->on("GET", "/api/v1/trades/t 1",
                FakeReply::json(200, R"({"data":{"id":"t 1","status":"AwaitingFunding","my_role":"buyer","amount_minor":"505"}})"));
    deps.intents = std::make_shared<MoneyIntents>();
    // Confirming carries the key in the body and the deposit intent carries it in a header. A
    // missing body field reads as an empty string, which is what sends the lookup on to the
    // header.
    const auto keyOf = [](const FakeRequest& r) {
        const QString body = bodyOf(r)[u"idempotency_key"].toString();
        return body.isEmpty() ? QString::fromUtf8(r.header("Idempotency-Key").value_or(QByteArray())) : body;
    };
    struct Exit {
        const char* name;
        QString path;
        // Takes the page as an argument, so the same press can be made on the first page and on
        // the one opened after it.
        std::function<QCoro::Task<void>(TradeDetailScreenState&)> press;
    };
    // Hides the fixture member of the same name, the route lookup, for the rest of this test.
    const Exit exits[] = {
        {"accept the product", QStringLiteral("/api/v1/trades/t 1/confirm"),
         [](TradeDetailScreenState& p) { return p.confirmProduct(); }},
        {"fund by card", QStringLiteral("/api/v1/deposit/intent"), [](TradeDetailScreenState& p) { return p.fundByCard(); }},
    };
    for (const Exit& e : exits) {
        SCOPED_TRACE(e.name);
        backend->queue("POST", e.path, FakeReply::drop());
        // One standing reply serves both rows; the address in it matters to the card row, which
        // needs a checkout to open.
        backend->on("POST", e.path, FakeReply::json(200, R"({"data":{"iframe_url":"https://pay.example/x"}})"));
        auto p = page();
        ui.confirmAnswers = {true};
        runTask(e.press(*p));
        ASSERT_EQ(sent("POST", e.path).size(), 1);
        p.reset();  // the page closed; opened again, the same press
        p = page();
        ui.confirmAnswers = {true};
        runTask(e.press(*p));
        const QList<FakeRequest> writes = sent("POST", e.path);
        ASSERT_EQ(writes.size(), 2);
        // Checked first, because two missing keys would also compare as equal.
        EXPECT_FALSE(keyOf(writes[0]).isEmpty());
        EXPECT_EQ(keyOf(writes[1]), keyOf(writes[0]));
    }

    // Closed while the release is under way and opened again: pressing sends nothing more.
    const QString confirm = QStringLiteral("/api/v1/trades/t 1/confirm");
    // The accept row above has already sent two confirmations, so the log is emptied to let the
    // counts below start from zero.
    backend->clearLog();
    // Holds the answer back for 600 ms, long enough to close the page and press again on another
    // one while the release is still open.
    backend->queue("POST", confirm, FakeReply::json(200, "{}").after(600));
    auto first = page();
    ui.confirmAnswers = {true};
    auto running = test_support::startTask(first->confirmProduct());
    // The page is closed only after the server has the request, so this is a release under way and
    // not one that was never sent.
    ASSERT_TRUE(test_support::spinUntil([&] { return sent("POST", confirm).size() == 1; }));
    first.reset();
    auto again = page();
    ui.confirmAnswers = {true};
    runTask(again->confirmProduct());
    EXPECT_EQ(sent("POST", confirm).size(), 1);
    // The second press is turned away without leaving the new page locked.
    EXPECT_FALSE(again->busy());
    // Waits for the abandoned flow to end before the test does. The limit of 3000 ms is well above
    // the 600 ms delay of the reply.
    ASSERT_TRUE(test_support::spinUntil([&] { return running->done; }, 3000));
}

TEST_F(DealPageFlows, ReleasingMoneyAsksForAuthorizationAndADeclineSendsNothing) {
    // An empty answer means that the user declined the authorization.
    authorizer = [](QString, QString) -> QCoro::Task<std::optional<QString>> { co_return std::nullopt; };
    backend->on("GET", "/api/v1/trades/t 1",
                FakeReply::json(200, R"({"data":{"id":"t 1","status":"InDelivery","my_role":"buyer","amount_minor":"100",
                                          "inspection_started_at":"2026-05-10T10:00:00Z"}})"));
    auto p = page();
    ui.confirmAnswers = {true};
    runTask(p->confirmProduct());
    EXPECT_EQ(ui.snacks.last(), QStringLiteral("Not confirmed, so no money left."));
    EXPECT_EQ(p->trade()->status, TradeStatus::inDelivery);
    // A milestone's release is a money exit as well.
    EXPECT_EQ(runTask([](std::shared_ptr<DealV2Repository> v2) -> QCoro::Task<QString> {
                  try {
                      auto t = v2->releaseMilestone(QStringLiteral("t 1"), 2);
                      co_await std::move(t);
                  } catch (const CodedError& e) {
                      // The error's code becomes the result to compare. If nothing is thrown, the
                      // empty string returned below makes the comparison fail.
                      co_return e.code();
                  }
                  co_return QString();
              }(deps.dealV2)),
              QStringLiteral("ACTION_AUTHORIZATION_CANCELLED"));
    // Looks through the whole log, covering both the confirmation and the milestone: a decline
    // must stop the request before it leaves the client.
    for (const FakeRequest& r : backend->log()) EXPECT_NE(r.method, QByteArray("POST")) << r.target.toStdString();

    // Authorized: the header goes with the request.
    authorizer = [](QString action, QString target) -> QCoro::Task<std::optional<QString>> {
        co_return action + QLatin1Char(':') + target;
    };
    backend->on("POST", "/api/v1/trades/t 1/milestones/2/release", FakeReply::json(200, "{}"));
    runTask(deps.dealV2->releaseMilestone(QStringLiteral("t 1"), 2));
    const QList<FakeRequest> released = sent("POST", QStringLiteral("/api/v1/trades/t 1/milestones/2/release"));
    ASSERT_EQ(released.size(), 1);
    // The authorization is bound to the deal's id; the milestone number is not part of it.
    EXPECT_EQ(released[0].header("x-action-authorization").value_or(""), QByteArray("TRADE_RELEASE:t 1"));
    // The key, by contrast, names both the deal and milestone 2, so releases of different
    // milestones start from different prefixes.
    EXPECT_TRUE(released[0].header("idempotency-key").value_or("").startsWith("mobile-ms-t 1-2-"));
}

// Walks one page through the writes around amendments and delivery. The deal always reads the same
// from the backend, so the checks rest on the requests and messages and not on a change of status.
TEST_F(DealPageFlows, AmendmentsDeliveryAndOverdueRequests) {
    auto p = page();
    backend->on("POST", "/api/v1/trades/t 1/amend", FakeReply::json(200, "{}"));
    backend->on("POST", "/api/v1/trades/t 1/amend/reject", FakeReply::json(200, "{}"));
    backend->on("POST", "/api/v1/trades/t 1/deliver", FakeReply::json(200, "{}"));
    ui.amendment = json::Object{{QStringLiteral("proposed_amount"), json::Value(QStringLiteral("1500"))},
                                {QStringLiteral("reason"), json::Value(QStringLiteral("a long enough reason"))}};
    runTask(p->amend());
    ASSERT_EQ(sent("POST", QStringLiteral("/api/v1/trades/t 1/amend")).size(), 1);
    // The whole object is compared: what the sheet returns has to reach the server with nothing
    // added, dropped or renamed.
    EXPECT_EQ(bodyOf(sent("POST", QStringLiteral("/api/v1/trades/t 1/amend"))[0]), *ui.amendment);
    EXPECT_EQ(ui.snacks.last(), QStringLiteral("Amendment sent — waiting for the other party to approve"));

    // Taken in order: the first prompt is cancelled and the second gives the reason.
    ui.textAnswers = {std::nullopt, QStringLiteral("Reject the amendment")};
    runTask(p->rejectAmendment());  // cancelled: nothing sent
    EXPECT_EQ(sent("POST", QStringLiteral("/api/v1/trades/t 1/amend/reject")).size(), 0);
    runTask(p->rejectAmendment());
    ASSERT_EQ(sent("POST", QStringLiteral("/api/v1/trades/t 1/amend/reject")).size(), 1);
    EXPECT_EQ(bodyOf(sent("POST", QStringLiteral("/api/v1/trades/t 1/amend/reject"))[0])[u"rejection_reason"].toString(),
              QStringLiteral("Reject the amendment"));

    // A shipping deal sends the prompt's proof.
    ui.shipment = QStringLiteral("Carrier: Bosta");
    // The default deal is delivered by shipping, so this asks for the shipment text and uses it as
    // the proof.
    runTask(p->markDelivered());
    ASSERT_EQ(sent("POST", QStringLiteral("/api/v1/trades/t 1/deliver")).size(), 1);
    EXPECT_EQ(bodyOf(sent("POST", QStringLiteral("/api/v1/trades/t 1/deliver"))[0])[u"delivery_proof"].toString(),
              QStringLiteral("Carrier: Bosta"));
    EXPECT_EQ(ui.snacks.last(), QStringLiteral("Shipment recorded — the inspection stage has begun"));

    // Overdue: the refund's own refusal text, then the extension to 23:59 local time, sent in UTC.
    backend->on("POST", "/api/v1/trades/t 1/delivery/cancel-overdue",
                FakeReply::json(409, R"({"error":{"code":"DELIVERY_NOT_OVERDUE"}})"));
    ui.confirmAnswers = {true};
    runTask(p->refundOverdue());
    EXPECT_EQ(ui.snacks.last(), QStringLiteral("The grace period has not ended yet — give the seller more time or wait a little"));
    EXPECT_FALSE(p->busy());
    backend->on("POST", "/api/v1/trades/t 1/delivery/extend", FakeReply::json(200, "{}"));
    ui.date = QDate(2026, 5, 10);
    // Taken just before the extension, so the check at the end can demand exactly one reload.
    const int fetches = backend->count("GET", QStringLiteral("/api/v1/trades/t 1"));
    runTask(p->extendDelivery());
    const QList<FakeRequest> extend = sent("POST", QStringLiteral("/api/v1/trades/t 1/delivery/extend"));
    ASSERT_EQ(extend.size(), 1);
    // Worked out through the machine's own time zone, so the test holds in any zone. At UTC+3, for
    // example, 23:59 on 10 May is 20:59 UTC on the same day.
    const QString expected = QDateTime(QDate(2026, 5, 10), QTime(23, 59), Qt::LocalTime).toUTC().toString(Qt::ISODate);
    // The first 16 characters run from the year to the minute, as in 2026-05-10T20:59, so the way
    // seconds are written does not matter.
    EXPECT_EQ(bodyOf(extend[0])[u"delivery_deadline"].toString().left(16), expected.left(16));
    EXPECT_TRUE(bodyOf(extend[0])[u"delivery_deadline"].toString().endsWith(QLatin1Char('Z')));
    EXPECT_EQ(ui.snacks.last(), QStringLiteral("The seller has been given until the new deadline"));
    EXPECT_EQ(backend->count("GET", QStringLiteral("/api/v1/trades/t 1")), fetches + 1);
}

// The page is destroyed while its own flow waits for the server. When the reply arrives the flow
// still has to run to its end, without telling the user anything on behalf of a page that is gone.
TEST_F(DealPageFlows, APageGoneBeforeTheReplyEndsSilently) {
    auto p = page();
    ui.fundChoice = deal_page::FundChoice::escrow;
    ui.confirmAnswers = {true};
    ui.pin = QStringLiteral("123456");
    backend->on("POST", "/api/v1/trades/t 1/lock", FakeReply::json(200, "{}").after(300));
    auto flow = startTask(p->chooseFundingSource());
    // Makes sure the request has arrived, so the page disappears between request and reply and not
    // earlier in the flow.
    ASSERT_TRUE(spinUntil([&] { return backend->count("POST", QStringLiteral("/api/v1/trades/t 1/lock")) == 1; }));
    const int snacks = ui.snacks.size();
    p.reset();
    ASSERT_TRUE(spinUntil([&] { return flow->done; }));
    EXPECT_EQ(ui.snacks.size(), snacks);
}

// What the seller is asked before the deal counts as delivered, by how and what is delivered.
TEST(DealPageDelivery, TheQuestionFollowsTheMethodAndTheType) {
    FlowsInEnglish english;
    // In person, the question is the same for goods and for services; the digital service gets its
    // own title, and a deal without a method gets the general one.
    struct Case {
        std::optional<TradeDeliveryMethod> method;
        TradeType type;
        const char* title;
        const char* confirm;
    };
    const Case cases[] = {
        {TradeDeliveryMethod::inPerson, TradeType::directSale, "Confirm hand-to-hand delivery", "Yes, I handed it over in person"},
        {TradeDeliveryMethod::inPerson, TradeType::service, "Confirm hand-to-hand delivery", "Yes, I handed it over in person"},
        {TradeDeliveryMethod::digital, TradeType::service, "Confirm the service was performed", "Yes, I delivered it"},
        {std::nullopt, TradeType::directSale, "Confirm delivery", "Yes, I delivered it"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        auto repo = std::make_shared<ScriptedTradeRepository>();
        TradeDetailDeps deps;
        deps.trades = repo;
        FlowUi ui;
        Trade t = runTask(repo->fetchTrade(QStringLiteral("trade-demo-1")));
        // The fetched demo deal is only a base; the two fields that steer the question are
        // overwritten for each case.
        t.deliveryMethod = c.method;
        t.tradeType = c.type;
        // The deal is handed to the page directly, so no load is needed and a load cannot undo the
        // two overwritten fields.
        TradeDetailScreenState page(t.tradeId, t, deps, &ui);
        ui.confirmAnswers = {false};
        runTask(page.markDelivered());
        ASSERT_EQ(ui.dialogs.size(), 1u);
        EXPECT_EQ(ui.dialogs[0].title, QString::fromUtf8(c.title));
        EXPECT_EQ(ui.dialogs[0].confirmLabel, QString::fromUtf8(c.confirm));
        EXPECT_EQ(page.trade()->status, TradeStatus::pendingAcceptance);  // a no sends nothing
    }
}

// The condition proof's picture: picked, re-encoded, named by its base name alone.
TEST(DealPageConditionProof, PickedImageIsReencodedAndNamedSafely) {
    FlowsInEnglish english;
    // Keeps what the page passes on for the upload and for the proof, so the test can look at the
    // picture exactly as it would leave the device.
    struct Proofs : MockDealV2Repository {
        QString name, type;
        QByteArray bytes;
        QString description;
        QCoro::Task<QString> uploadConditionProofImage(QString, QByteArray b, QString n, QString t) override {
            bytes = b;
            name = n;
            type = t;
            co_return QStringLiteral("k/1");
        }
        QCoro::Task<void> submitConditionProof(QString, QString d, QString) override {
            description = d;
            co_return;
        }
    };
    auto proofs = std::make_shared<Proofs>();
    auto files = std::make_shared<platform::fakes::FakeFilePicker>();
    auto repo = std::make_shared<ScriptedTradeRepository>();
    TradeDetailDeps deps;
    deps.trades = repo;
    deps.dealV2 = proofs;
    deps.files = files;
    // The real encoder, not a fake, since the check below looks at the bytes it produces.
    deps.encoder = std::make_shared<platform::QtImageEncoder>();
    FlowUi ui;
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    // The buffer has to be open for writing before the image is saved into it; the PNG bytes then
    // end up in png.
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    platform::PickedFile picked;
    // A Windows path with backslashes, on whatever system the test runs. The folders, which can
    // hold a user's name, must not become part of the uploaded file name.
    picked.path = QStringLiteral("C:\\Users\\mona\\proof.png");
    picked.mimeType = QStringLiteral("image/png");
    picked.bytes = png;
    // A list of picks, each of them a list of files: here one pick that returns one file.
    files->picks = {{picked}};
    TradeDetailScreenState page(QStringLiteral("trade-demo-1"), runTask(repo->fetchTrade(QStringLiteral("trade-demo-1"))), deps, &ui);
    ui.textAnswers = {QStringLiteral("The condition was met on time")};
    runTask(page.conditionProofFlow());
    // Only the base name is kept, and its ending follows the new format: proof.png becomes
    // proof.jpg.
    EXPECT_EQ(proofs->name, QStringLiteral("proof.jpg"));
    EXPECT_EQ(proofs->type, QStringLiteral("image/jpeg"));
    // FF D8 is the marker that opens a JPEG stream, so this proves that the content was converted
    // and not merely relabelled.
    EXPECT_TRUE(proofs->bytes.startsWith("\xFF\xD8"));  // JPEG now
    EXPECT_EQ(proofs->description, QStringLiteral("The condition was met on time"));
    EXPECT_EQ(ui.snacks.last(), QStringLiteral("Proof uploaded — waiting for the buyer's inspection"));
    EXPECT_FALSE(page.busy());
}

}  // namespace

// Every deal write that can lose its answer, with the client's clock an hour behind the
// server's: the lost one stays unknown while the deal shows nothing that only it could have
// caused, and "Check again" repeats it under its key, so the key-honouring server books it
// once. An amendment approval names no amendment: a deal whose amendment no longer waits (an
// earlier one was approved two minutes before, or the proposer withdrew this one) does not end
// its key.
TEST_F(DealPageFlows, ALostWriteStaysUnknownUntilCheckAgainBooksItOnce) {
    authorizer = [](QString, QString) -> QCoro::Task<std::optional<QString>> { co_return QStringLiteral("act-1"); };
    struct Row {
        const char* name;
        QString path;
        // A piece of JSON without braces, placed between the id and the other fields of the deal.
        // For the amendment approval it equals the one in after, so reading that deal can never
        // tell whether the write went through.
        const char* before;  // the deal as read while the answer is lost
        const char* after;   // once the write is booked
        std::function<QCoro::Task<void>(TradeDetailScreenState&)> press;
        int confirms;  // the questions a press asks
        QString doneSnack;
    };
    const Row rows[] = {
        {"wallet funding", QStringLiteral("/api/v1/trades/t 1/lock"), R"("status":"AwaitingFunding")", R"("status":"Active")",
         [](TradeDetailScreenState& p) { return p.chooseFundingSource(); }, 1, QStringLiteral("The amount is now held in escrow")},
        {"release", QStringLiteral("/api/v1/trades/t 1/confirm"), R"("status":"InDelivery")", R"("status":"Completed")",
         [](TradeDetailScreenState& p) { return p.confirmProduct(); }, 1, QStringLiteral("Product accepted and the funds transferred to the seller")},
        {"amendment approval", QStringLiteral("/api/v1/trades/t 1/amend/approve"), R"("status":"Active","amendment_pending":false)",
         R"("status":"Active","amendment_pending":false)", [](TradeDetailScreenState& p) { return p.approveAmendment(); }, 0,
         QStringLiteral("The amendment was approved")},
        {"return refund", QStringLiteral("/api/v1/trades/t 1/return-received"), R"("status":"Active")", R"("status":"Refunded")",
         [](TradeDetailScreenState& p) { return p.returnReceived(); }, 1, QStringLiteral("The buyer has been refunded and the deal is closed.")},
    };
    const QDateTime server = QDateTime::currentDateTimeUtc();
    for (const Row& row : rows) {
        // A new record for each row, so a payment left unknown by one action cannot affect the
        // next.
        deps.intents = std::make_shared<MoneyIntents>();
        // A fixed clock 3600 seconds behind the real time, so comparing the client's time with the
        // server's would mislead the page.
        deps.intents->setClock([server] { return server.addSecs(-3600); });
        ui.snacks.clear();
        QStringList keys;
        QStringList booked;
        backend->on("GET", "/api/v1/trades/t 1", [&](const FakeRequest&) {
            return FakeReply::json(200, QByteArray(R"({"data":{"id":"t 1",)") + (booked.isEmpty() ? row.before : row.after) +
                                            R"(,"my_role":"buyer","amount_minor":"15000","currency":"EGP"}})");
        });
        backend->on("POST", row.path, [&](const FakeRequest& r) {
            QString key = bodyOf(r)[u"idempotency_key"].toString();
            if (key.isEmpty()) key = QString::fromUtf8(r.header("Idempotency-Key").value_or(QByteArray()));
            keys << key;
            // The key has just been added, so a count of 1 means its first arrival, which is
            // dropped unbooked. With key K the first request is lost, and the second makes the
            // count 2 and is booked. A repeat under a new key would be dropped again and fail the
            // test.
            if (keys.count(key) == 1) return FakeReply::drop();
            if (!booked.contains(key)) booked << key;
            return FakeReply::json(200, "{}");
        });
        auto p = page();
        ui.fundChoice = deal_page::FundChoice::escrow;
        ui.pin = QStringLiteral("123456");
        // As many yes answers as the press asks questions; for the amendment approval that is
        // none.
        ui.confirmAnswers = std::deque<bool>(row.confirms, true);
        runTask(row.press(*p));
        EXPECT_EQ(p->lostAnswer().words(), moneyOutcomeUnknownText()) << row.name;
        EXPECT_TRUE(p->hasLostAnswer()) << row.name;
        EXPECT_TRUE(booked.isEmpty()) << row.name;
        // Another page reading the deal ends nothing either.
        page().reset();
        EXPECT_TRUE(deps.intents->hasUnknown()) << row.name;
        EXPECT_TRUE(p->hasLostAnswer()) << row.name;

        // "Check again" on the page that told it; funding asks for the payment's authorization
        // again, as a press does.
        ui.confirmAnswers = std::deque<bool>(row.confirms, true);
        runTask(p->lostAnswer().check());
        ASSERT_EQ(keys.size(), 2) << row.name;
        EXPECT_EQ(keys[1], keys[0]) << row.name;
        EXPECT_EQ(booked.size(), 1) << row.name;
        // Asking by index returns an empty string when there are no messages, so a missing one
        // fails the comparison instead of reading past an empty list.
        EXPECT_EQ(ui.snacks.value(ui.snacks.size() - 1), row.doneSnack) << row.name;
        EXPECT_FALSE(p->hasLostAnswer()) << row.name;
        EXPECT_FALSE(deps.intents->hasUnknown()) << row.name;
    }
}

// Every money action of the deal page beside funding takes its key from its step at each run:
// "Check again" sends the kept key, a new payment the user agreed to (the key past its window)
// goes under a new key, so the key-honouring server never answers the earlier attempt for it,
// and a second press while one is under way sends nothing.
TEST_F(DealPageFlows, DealMoneyActionsTakeTheirKeyFromTheStepAtEveryRun) {
    authorizer = [](QString, QString) -> QCoro::Task<std::optional<QString>> { co_return QStringLiteral("act-1"); };
    struct Row {
        const char* name;
        QString path;
        // Stays the same for the whole row, so a reload gives no hint and the outcome can come
        // only from the answer to the request.
        const char* deal;  // the deal as read throughout: it shows no end of the write
        std::function<QCoro::Task<void>(TradeDetailScreenState&)> press;
        int confirms;  // the questions a press asks
        QString doneSnack;
    };
    const Row rows[] = {
        {"release", QStringLiteral("/api/v1/trades/t 1/confirm"), R"("status":"InDelivery")",
         [](TradeDetailScreenState& p) { return p.confirmProduct(); }, 1, QStringLiteral("Product accepted and the funds transferred to the seller")},
        {"amendment approval", QStringLiteral("/api/v1/trades/t 1/amend/approve"), R"("status":"Active","amendment_pending":true)",
         [](TradeDetailScreenState& p) { return p.approveAmendment(); }, 0, QStringLiteral("The amendment was approved")},
        {"return refund", QStringLiteral("/api/v1/trades/t 1/return-received"), R"("status":"Active")",
         [](TradeDetailScreenState& p) { return p.returnReceived(); }, 1, QStringLiteral("The buyer has been refunded and the deal is closed.")},
        {"inspection return refund", QStringLiteral("/api/v1/trades/t 1/inspection-return-received"), R"("status":"InDelivery")",
         [](TradeDetailScreenState& p) { return p.inspectionReturnReceived(); }, 0, QStringLiteral("The buyer was refunded and the deal closed.")},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QDateTime now = QDateTime::currentDateTimeUtc();
        qint64 boot = 1000;
        deps.intents = std::make_shared<MoneyIntents>();
        deps.intents->setClock([&] { return now; }, [&] { return boot; }, [] { return QStringLiteral("boot-1"); });
        std::vector<SamePaymentQuestion> asked;
        deps.intents->setSamePaymentAsk([&](SamePaymentQuestion q) -> QCoro::Task<std::optional<bool>> {
            asked.push_back(q);
            co_return true;
        });
        ui.snacks.clear();
        backend->on("GET", "/api/v1/trades/t 1",
                    FakeReply::json(200, QByteArray(R"({"data":{"id":"t 1",)") + row.deal +
                                             R"(,"my_role":"buyer","amount_minor":"15000","currency":"EGP"}})"));
        // The server books a key once and answers its first outcome for it ever after.
        QStringList keys;
        // Maps a key to the outcome of its first arrival: true is answered with 200, false is
        // dropped each time.
        QMap<QString, bool> booked;
        bool answers = false;
        int delayMs = 0;
        backend->on("POST", row.path, [&](const FakeRequest& r) {
            QString key = bodyOf(r)[u"idempotency_key"].toString();
            if (key.isEmpty()) key = QString::fromUtf8(r.header("Idempotency-Key").value_or(QByteArray()));
            keys << key;
            // The outcome is fixed when a key first arrives. The first key comes while answers is
            // false and so stays lost for good; turning answers on later helps a new key alone,
            // and a success then proves that the key was changed.
            if (!booked.contains(key)) booked[key] = answers;
            // The delay is read for each request, so raising it later slows down the requests that
            // follow.
            return booked[key] ? FakeReply::json(200, "{}").after(delayMs) : FakeReply::drop();
        });
        // Fills in the answers anew for each press, so a press never runs on what an earlier one
        // left over.
        const auto press = [&](TradeDetailScreenState& p) {
            ui.confirmAnswers = std::deque<bool>(row.confirms, true);
            return row.press(p);
        };

        auto p = page();
        runTask(press(*p));
        ASSERT_EQ(keys.size(), 1);
        ASSERT_FALSE(keys[0].isEmpty());
        EXPECT_TRUE(p->hasLostAnswer());

        // "Check again" sends the kept key; its answer is lost again.
        runTask(p->lostAnswer().check());
        ASSERT_EQ(keys.size(), 2);
        EXPECT_EQ(keys[1], keys[0]);
        EXPECT_EQ(p->lostAnswer().shows(), LostAnswer::Shows::unknown);

        // Past the key's window it sends nothing; the next press asks, and yes goes under a new key.
        now = now.addSecs(MoneyIntents::kKeyKeepSecs + 60);
        boot += (MoneyIntents::kKeyKeepSecs + 60) * 1000;
        // Too late to repeat under the old key, so the check sends nothing and the page moves from
        // unknown to unverifiable.
        runTask(p->lostAnswer().check());
        EXPECT_EQ(keys.size(), 2);
        EXPECT_EQ(p->lostAnswer().shows(), LostAnswer::Shows::unverifiable);
        // Has to be set before the new key first arrives, because that moment decides its outcome.
        answers = true;
        runTask(p->lostAnswer().check());
        // One question in total: the check that found the key too old did not ask, and the one
        // after it did.
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_TRUE(asked[0].newPayment);
        ASSERT_EQ(keys.size(), 3);
        EXPECT_NE(keys[2], keys[0]);
        EXPECT_FALSE(keys[2].isEmpty());
        EXPECT_EQ(ui.snacks.value(ui.snacks.size() - 1), row.doneSnack);
        EXPECT_FALSE(p->hasLostAnswer());
        EXPECT_FALSE(deps.intents->hasUnknown());

        // Two presses while the first is under way: one request.
        delayMs = 400;
        auto first = startTask(press(*p));
        // The fourth request has reached the server, so the first press is surely under way when
        // the second is made.
        ASSERT_TRUE(spinUntil([&] { return keys.size() == 4; }));
        runTask(press(*p));
        ASSERT_TRUE(spinUntil([&] { return first->done; }, 3000));
        EXPECT_EQ(keys.size(), 4);
        EXPECT_NE(keys[3], keys[2]) << "the ended payment's key is not used again";
        EXPECT_EQ(ui.snacks.value(ui.snacks.size() - 1), row.doneSnack);
    }
}

// The buyer's cancellation and the overdue refund move money under no key of the API's: a lost
// answer is never told as a failure; the page says it may have gone and reads the deal again,
// while a refusal keeps its own words.
TEST_F(DealPageFlows, AKeylessMoneyMoveWithALostAnswerSaysSoAndReadsTheDealAgain) {
    // The figures agree with each other: 15000 less the penalty of 500 leaves a refund of 14500.
    // The preview has to allow the cancellation, or the flow would not get as far as the request
    // under test.
    backend->on("GET", "/api/v1/trades/t 1/buyer-cancel/preview",
                FakeReply::json(200, R"({"data":{"cancellable":true,"penalty_minor":"500","amount_minor":"15000","refund_minor":"14500"}})"));
    struct Row {
        const char* name;
        QString path;
        FakeReply reply;
        std::function<QCoro::Task<void>(TradeDetailScreenState&)> press;
        QString said;
        // True for the lost answers, where the deal has to be loaded again to see what happened;
        // false for the refusal, which already says that nothing moved.
        bool readAgain;
    };
    const Row rows[] = {
        {"cancel, dropped", QStringLiteral("/api/v1/trades/t 1/buyer-cancel"), FakeReply::drop(),
         [](TradeDetailScreenState& p) { return p.buyerCancel(); }, moneyOutcomeUnknownText(), true},
        {"cancel, 502", QStringLiteral("/api/v1/trades/t 1/buyer-cancel"), FakeReply::json(502, R"({"success":false})"),
         [](TradeDetailScreenState& p) { return p.buyerCancel(); }, moneyOutcomeUnknownText(), true},
        {"overdue refund, dropped", QStringLiteral("/api/v1/trades/t 1/delivery/cancel-overdue"), FakeReply::drop(),
         [](TradeDetailScreenState& p) { return p.refundOverdue(); }, moneyOutcomeUnknownText(), true},
        {"overdue refund, refused", QStringLiteral("/api/v1/trades/t 1/delivery/cancel-overdue"),
         FakeReply::json(409, R"({"error":{"code":"DELIVERY_NOT_OVERDUE"}})"), [](TradeDetailScreenState& p) { return p.refundOverdue(); },
         QStringLiteral("The grace period has not ended yet — give the seller more time or wait a little"), false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        backend->on("POST", row.path, row.reply);
        auto p = page();
        // Taken after the page's own first load, so it serves as the base for that row.
        const int reads = backend->count("GET", QStringLiteral("/api/v1/trades/t 1"));
        ui.confirmAnswers = {true};
        runTask(row.press(*p));
        EXPECT_FALSE(sent("POST", row.path).isEmpty());
        EXPECT_EQ(ui.snacks.value(ui.snacks.size() - 1), row.said);
        // Compares two truth values, so it checks both directions: a reload where one is due, and
        // none after the refusal.
        EXPECT_EQ(backend->count("GET", QStringLiteral("/api/v1/trades/t 1")) > reads, row.readAgain);
        EXPECT_FALSE(p->busy());
        // Rows share paths, so without this a request from an earlier row could satisfy the check
        // that the current press sent one.
        backend->clearLog();
    }
}
