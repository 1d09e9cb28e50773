/*
 * Exercises the trade list, deal settings, deal page, card checkout waiter and seller card notice
 * without real screens or a real server. Scripted repositories queue failures and gates; a gate
 * holds a request open so that a test can choose which of two overlapping calls ends first. Tests
 * start such a call with startTask, act while it is out, open the gate and spin until it is done.
 * Deal page tests share a fixture whose recording screen keeps the snacks and dialogs and supplies
 * scripted answers.
 */
#include <gtest/gtest.h>

#include "app/core/l10n/runtime_localizations.h"
#include "app/features/trades/presentation/controllers/card_checkout_waiter.h"
#include "app/features/trades/presentation/controllers/deal_settings_controller.h"
#include "app/features/trades/presentation/controllers/trade_center_controller.h"
#include "app/features/trades/presentation/controllers/trade_detail_state.h"
#include "app/features/trades/presentation/widgets/seller_card_notice.h"
#include "tests/features/trades/trades_test_support.h"
#include "tests/support/fake_backend.h"

using test_support::runTask;
using test_support::spinUntil;
using test_support::startTask;

namespace {

// Holds English for as long as the object lives and sets Arabic on destruction, so the language is
// put back even when a failed ASSERT leaves the test early.
struct ControllersInEnglish {
    ControllersInEnglish() { RuntimeLocalizations::use(QStringLiteral("en")); }
    ~ControllersInEnglish() { RuntimeLocalizations::use(QStringLiteral("ar")); }
};

std::shared_ptr<Gate> gate() { return std::make_shared<Gate>(); }

TEST(TradeCenter, LoadSearchFailuresAndBusyMarks) {
    auto repo = std::make_shared<ScriptedTradeRepository>();
    TradeCenterController c(repo);
    std::vector<TradeCenterStatus> seen;
    // Records the status of each announced change, so the test can check the order of states and
    // not just the last one.
    c.addListener([&](const TradeCenterState&, const TradeCenterState& s) { seen.push_back(s.status); });
    runTask(c.search(QStringLiteral("  4817 ")));
    EXPECT_EQ(c.searchText(), QStringLiteral("4817"));
    EXPECT_EQ(seen, (std::vector{TradeCenterStatus::loading, TradeCenterStatus::loaded}));
    EXPECT_EQ(c.state().trades.size(), 1u);
    // A search of nothing but spaces counts as no search, so the full list comes back.
    runTask(c.search(QStringLiteral("   ")));
    // the two deals under way and the one of the person's accepted freelance quote
    EXPECT_EQ(c.state().trades.size(), 3u);
    EXPECT_EQ(c.state().needsActionCount(), 2);
    EXPECT_EQ(c.state().inEscrowCount(), 1);

    // A step marks its deal busy until it ends and puts the returned deal in place.
    auto pending = startTask(c.acceptTrade(QStringLiteral("trade-demo-1")));
    ASSERT_TRUE(spinUntil([&] { return pending->done; }));
    // The tests reach trade-demo-1 by its position, so they rely on it being second in the
    // unfiltered list.
    EXPECT_EQ(c.state().trades[1].status, TradeStatus::awaitingFunding);
    EXPECT_TRUE(c.state().busyTradeIds.isEmpty());
    // A queued failure is used up by one write. The accept below throws to its caller, yet the
    // busy mark still has to be cleared.
    repo->writeFailures.push_back(QStringLiteral("trade_invalid_transition"));
    EXPECT_THROW(runTask(c.acceptTrade(QStringLiteral("trade-demo-1"))), TradeException);
    EXPECT_TRUE(c.state().busyTradeIds.isEmpty());
}

TEST(TradeCenter, ErrorsKeepTheListAndUnavailableIsItsOwnState) {
    struct FailingList : ScriptedTradeRepository {
        // Each fetch takes one entry from the front, and an empty queue means a normal read.
        // Entries are functions so that they can throw exceptions of different types.
        std::deque<std::function<void()>> failures;
        QCoro::Task<TradeListResult> fetchTrades(std::optional<QString> q) override {
            if (!failures.empty()) {
                auto f = failures.front();
                // Popped before the call because f() throws: popping afterwards would never
                // happen, and the same failure would meet every later fetch.
                failures.pop_front();
                f();
            }
            auto read = ScriptedTradeRepository::fetchTrades(q);
            co_return co_await std::move(read);
        }
    };
    auto repo = std::make_shared<FailingList>();
    TradeCenterController c(repo);
    runTask(c.load());
    repo->failures.push_back([] { throw TradeException(QStringLiteral("trade_network_error")); });
    // The earlier load filled the list, so this failure has three deals to keep while the status
    // turns to error.
    runTask(c.refresh());
    EXPECT_EQ(c.state().status, TradeCenterStatus::error);
    EXPECT_EQ(c.state().trades.size(), 3u);
    repo->failures.push_back([] { throw TradeException(QStringLiteral("trade_unavailable")); });
    runTask(c.load());
    EXPECT_EQ(c.state().status, TradeCenterStatus::unavailable);
    EXPECT_EQ(c.state().errorCode, QStringLiteral("trade_unavailable"));
    // An exception that is not a TradeException carries no code, so the controller reports its own
    // general one.
    repo->failures.push_back([] { throw std::runtime_error("boom"); });
    runTask(c.load());
    EXPECT_EQ(c.state().errorCode, QStringLiteral("trade_center_failed"));
    runTask(c.load());
    EXPECT_EQ(c.state().status, TradeCenterStatus::loaded);
    EXPECT_FALSE(c.state().errorCode.has_value());
}

TEST(TradeCenter, AnOlderFetchNeverOverwritesANewerResult) {
    auto repo = std::make_shared<ScriptedTradeRepository>();
    auto c = std::make_shared<TradeCenterController>(repo);
    auto slow = gate(), fast = gate();
    // Gates are taken in call order: the first refresh waits on slow and the second on fast.
    // Opening fast first makes the newer request finish before the older one.
    repo->listGates = {slow, fast};
    auto first = startTask(c->refresh());
    auto second = startTask(c->refresh());
    // A step finishes while the older fetch is still out.
    runTask(c->acceptTrade(QStringLiteral("trade-demo-1")));
    fast->open();
    ASSERT_TRUE(spinUntil([&] { return second->done; }));
    EXPECT_EQ(c->state().trades[1].status, TradeStatus::awaitingFunding);
    const int version = int(c->state().trades.size());
    // Only now does the older list arrive. It must change neither the number of deals nor the
    // accepted status, although it is the last answer to come in.
    slow->open();
    ASSERT_TRUE(spinUntil([&] { return first->done; }));
    EXPECT_EQ(int(c->state().trades.size()), version);
    EXPECT_EQ(c->state().trades[1].status, TradeStatus::awaitingFunding);

    // A fetch that started before a step and ends after it keeps the step's deal.
    auto lagging = gate();
    repo->listGates = {lagging};
    // Here no newer fetch competes. The refresh starts, the rejection completes during it, and the
    // late list must not bring back the deal as it stood before.
    auto third = startTask(c->refresh());
    runTask(c->rejectTrade(QStringLiteral("trade-demo-1")));
    lagging->open();
    ASSERT_TRUE(spinUntil([&] { return third->done; }));
    EXPECT_EQ(c->state().trades[1].status, TradeStatus::cancelled);
}

TEST(TradeCenter, DisposalMidRequestLeavesNoStateBehind) {
    auto repo = std::make_shared<ScriptedTradeRepository>();
    auto c = std::make_shared<TradeCenterController>(repo);
    auto held = gate();
    repo->listGates = {held};
    int changes = 0;
    c->addListener([&](const TradeCenterState&, const TradeCenterState&) { ++changes; });
    auto load = startTask(c->load());
    EXPECT_EQ(changes, 1);  // loading
    // Drops the test's own reference while the request is held. The load must still finish without
    // an error once the gate opens, and the listener must hear nothing after the loading change.
    c.reset();
    held->open();
    ASSERT_TRUE(spinUntil([&] { return load->done; }));
    EXPECT_EQ(changes, 1);
    EXPECT_FALSE(load->error);
}

TEST(DealSettings, LoadOnceAtATimeAndKeepTheBundleOnFailure) {
    struct Scripted : MockDealSettingsRepository {
        // While hold is unset a fetch does not wait. Unlike the queued failures of the trade
        // repository, fail stays in force for every fetch until it is changed.
        std::shared_ptr<Gate> hold;
        std::optional<QString> fail;
        int fetches = 0;
        QCoro::Task<DealSettingsBundle> fetch() override {
            // Counted before the wait, so a second load that reached the repository would show at
            // once, even with the gate closed.
            ++fetches;
            auto wait = waitFor(hold);
            co_await std::move(wait);
            if (fail) throw DealSettingsException(*fail);
            auto read = MockDealSettingsRepository::fetch();
            co_return co_await std::move(read);
        }
    };
    auto repo = std::make_shared<Scripted>();
    DealSettingsController c(repo);
    repo->hold = gate();
    auto first = startTask(c.load());
    // If this call waited for the first load it would never return, since the gate is opened only
    // further down.
    runTask(c.load());  // returns at once while one runs
    EXPECT_EQ(repo->fetches, 1);
    repo->hold->open();
    ASSERT_TRUE(spinUntil([&] { return first->done; }));
    EXPECT_EQ(c.state().status, DealSettingsStatus::loaded);
    DealSettings s;
    s.defaultCurrency = QStringLiteral("USD");
    // Only the currency is filled in here; the completed flag checked next comes from saving.
    EXPECT_TRUE(runTask(c.save(s)));
    EXPECT_TRUE(c.state().bundle.settings.completed);
    // The failed load changes the status but leaves the bundle, so the saved USD is still there.
    // Only fetch() is scripted to fail, so the payout account below can still be saved.
    repo->fail = QStringLiteral("DEAL_SETTINGS_UNAVAILABLE");
    runTask(c.load());
    EXPECT_EQ(c.state().status, DealSettingsStatus::unavailable);
    EXPECT_EQ(c.state().bundle.settings.defaultCurrency, QStringLiteral("USD"));
    PayoutAccount wallet;
    wallet.type = PayoutAccountType::mobileWallet;
    // An empty result means the save went through; the bundle then carries the new account while
    // the status is not checked again.
    EXPECT_FALSE(runTask(c.savePayoutAccount(wallet)).has_value());
    EXPECT_EQ(c.state().bundle.payoutAccount, wallet);
}

// The deal page's state against the in-memory deals and a recording screen.
class DealPage : public ::testing::Test {
protected:
    // Every test starts with new repositories. A test that needs a different one puts it into deps
    // before it calls page().
    void SetUp() override {
        repo = std::make_shared<ScriptedTradeRepository>();
        settingsRepo = std::make_shared<MockDealSettingsRepository>();
        deps.trades = repo;
        deps.inspection = std::make_shared<MockTradeInspectionRepository>();
        deps.dealV2 = std::make_shared<MockDealV2Repository>();
        deps.settings = std::make_shared<DealSettingsController>(settingsRepo);
        // Captures the fixture rather than a copy of user, so the identity is looked up when the
        // page asks for it.
        deps.user = [this] { return user; };
    }
    // The page keeps reporting to the fixture's ui by pointer, so it must not outlive the fixture.
    // Tests hold the result in a local, which goes first. Without an initial deal the page starts
    // in its loading state.
    std::unique_ptr<TradeDetailScreenState> page(const QString& id, std::optional<Trade> initial = std::nullopt) {
        return std::make_unique<TradeDetailScreenState>(id, std::move(initial), deps, &ui);
    }
    // Declared first, so English is set before the other members are built and given up only after
    // they are gone.
    ControllersInEnglish english;
    std::shared_ptr<ScriptedTradeRepository> repo;
    std::shared_ptr<MockDealSettingsRepository> settingsRepo;
    TradeDetailDeps deps;
    TradeDetailUser user{QStringLiteral("u-1"), QStringLiteral("01000000111")};
    RecordingUi ui;
};

// Only the last ten digits are compared: +20 100 738 2916 and 01007382916 both end in 1007382916,
// so that user is the buyer. Spaces, the plus sign and the country prefix do not matter. An empty
// number or one that matches neither side leaves the role unset.
TEST_F(DealPage, EffectiveRoleFromTheLastTenDigits) {
    Trade t;
    t.buyerPhone = QStringLiteral("+20 100 738 2916");
    t.sellerPhone = QStringLiteral("+201000000222");
    EXPECT_EQ(TradeDetailScreenState::withEffectiveRole(t, QStringLiteral("01007382916")).myRole, QStringLiteral("buyer"));
    EXPECT_EQ(TradeDetailScreenState::withEffectiveRole(t, QStringLiteral("00201000000222")).myRole, QStringLiteral("seller"));
    EXPECT_FALSE(TradeDetailScreenState::withEffectiveRole(t, QString()).myRole.has_value());
    EXPECT_FALSE(TradeDetailScreenState::withEffectiveRole(t, QStringLiteral("01111111111")).myRole.has_value());
    // A role of only spaces counts as missing and is worked out from the phone. A role that is
    // already filled in wins: below, the buyer's number leaves "seller" as it is.
    t.myRole = QStringLiteral("  ");
    EXPECT_EQ(TradeDetailScreenState::withEffectiveRole(t, QStringLiteral("1007382916")).myRole, QStringLiteral("buyer"));
    t.myRole = QStringLiteral("seller");
    EXPECT_EQ(TradeDetailScreenState::withEffectiveRole(t, QStringLiteral("01007382916")).myRole, QStringLiteral("seller"));
}

TEST_F(DealPage, PrimaryActionByStatusSideAndFlags) {
    struct Case {
        TradeStatus status;
        const char* role;
        TradeType type;
        std::optional<TradeDeliveryMethod> method;
        bool creator;
        bool started;
        bool amendment;
        const char* label;  // nullptr: none
    };
    using S = TradeStatus;
    using T = TradeType;
    // Neighbouring rows differ in few fields, to show what decides. An active deal delivered in
    // person reads "Completed in person" for a service and "Delivered by hand" for a direct sale.
    // The role " Buyer " shows that spaces and capitals are ignored, and a seller who created the
    // deal gets no button to accept it.
    const Case cases[] = {
        {S::pendingAcceptance, "buyer", T::directSale, {}, false, false, false, "Accept deal"},
        {S::pendingAcceptance, "seller", T::directSale, {}, true, false, false, nullptr},
        {S::pendingAcceptance, "", T::directSale, {}, false, false, true, nullptr},
        {S::awaitingFunding, " Buyer ", T::directSale, {}, false, false, false, "Pay and hold the amount in escrow"},
        {S::awaitingFunding, "seller", T::directSale, {}, false, false, false, nullptr},
        {S::fundedAwaitingCommitment, "seller", T::directSale, {}, false, false, false, "Confirm my commitment to fulfil the deal"},
        {S::active, "seller", T::directSale, TradeDeliveryMethod::shipping, false, false, false, "Shipped"},
        {S::active, "seller", T::service, TradeDeliveryMethod::inPerson, false, false, false, "Completed in person"},
        {S::active, "seller", T::directSale, TradeDeliveryMethod::inPerson, false, false, false, "Delivered by hand"},
        {S::active, "seller", T::service, {}, false, false, false, "Service completed"},
        {S::active, "seller", T::directSale, TradeDeliveryMethod::digital, false, false, false, "Delivered"},
        {S::active, "buyer", T::directSale, {}, false, false, false, nullptr},
        {S::inDelivery, "buyer", T::directSale, {}, false, false, false, "Start inspection"},
        {S::inDelivery, "buyer", T::directSale, {}, false, true, false, "Accept product and release the seller’s payment"},
        {S::inDelivery, "seller", T::conditional, {}, false, false, false, "Upload condition proof"},
        {S::inDelivery, "seller", T::directSale, {}, false, false, false, nullptr},
        {S::completed, "buyer", T::directSale, {}, false, false, false, nullptr},
    };
    for (const Case& c : cases) {
        Trade t;
        t.tradeId = QStringLiteral("t");
        t.status = c.status;
        t.myRole = QString::fromLatin1(c.role);
        t.tradeType = c.type;
        t.deliveryMethod = c.method;
        t.amendmentPending = c.amendment;
        if (c.creator) t.creatorId = user.userId;
        // Having a start time is what turns the buyer's button in delivery from starting the
        // inspection to accepting the product.
        if (c.started) t.inspectionStartedAt = QDateTime::currentDateTime();
        auto p = page(QStringLiteral("t"), t);
        const auto a = p->primaryAction();
        // All rows share the same assertions, so the role and status number are added to tell
        // which row failed.
        SCOPED_TRACE(std::string(c.role) + " " + std::to_string(int(c.status)));
        // A null label must be handled before the text comparison, and it means that no action at
        // all may be offered.
        if (!c.label) {
            EXPECT_FALSE(a.has_value());
            continue;
        }
        ASSERT_TRUE(a.has_value());
        // Read as UTF-8 because one label holds a curly apostrophe, which Latin-1 would turn into
        // other characters.
        EXPECT_EQ(a->label, QString::fromUtf8(c.label));
    }
    // The same deal without a proof reference offers "Upload condition proof" in the table; once
    // the reference exists there is nothing left to press.
    Trade proof;
    proof.status = TradeStatus::inDelivery;
    proof.myRole = QStringLiteral("seller");
    proof.tradeType = TradeType::conditional;
    proof.conditionProofRef = QStringLiteral("ref");
    EXPECT_FALSE(page(QStringLiteral("t"), proof)->primaryAction());
}

TEST_F(DealPage, LoadingErrorsAndRefreshFailures) {
    // Fails one fetch only, so the second load succeeds. With no deal to show, the error fills
    // loadError() and no snack appears.
    repo->fetchFailures = {QStringLiteral("trade_unavailable")};
    auto p = page(QStringLiteral("trade-demo-1"));
    EXPECT_TRUE(p->loading());
    runTask(p->load());
    EXPECT_EQ(p->loadError(), QStringLiteral("trade_unavailable"));
    EXPECT_FALSE(p->loading());
    EXPECT_TRUE(ui.snacks.isEmpty());
    runTask(p->load());
    ASSERT_TRUE(p->trade());
    EXPECT_FALSE(p->loadError());
    // With a deal already on the page, the same kind of failure becomes a snack and the deal
    // stays.
    repo->fetchFailures = {QStringLiteral("trade_network_error")};
    runTask(p->load());
    EXPECT_TRUE(p->trade());
    EXPECT_EQ(ui.snacks.last(), QStringLiteral("Could not reach the server"));
}

TEST_F(DealPage, OverlappingLoadsApplyOnlyTheNewest) {
    // The initial deal is fetched before the gate is queued; otherwise this fetch would take the
    // gate and wait for good.
    auto p = page(QStringLiteral("trade-demo-1"), runTask(repo->fetchTrade(QStringLiteral("trade-demo-1"))));
    auto slow = gate();
    repo->fetchGates = {slow};
    auto older = startTask(p->load());
    runTask(p->accept());  // the action's deal is newer than the load still out
    EXPECT_EQ(p->trade()->status, TradeStatus::awaitingFunding);
    repo->statusOverride = TradeStatus::pendingAcceptance;  // what the older read would say
    slow->open();
    ASSERT_TRUE(spinUntil([&] { return older->done; }));
    EXPECT_EQ(p->trade()->status, TradeStatus::awaitingFunding);
}

TEST_F(DealPage, DisposalMidRequestIsSilent) {
    auto p = page(QStringLiteral("trade-demo-1"));
    auto held = gate();
    repo->fetchGates = {held};
    auto load = startTask(p->load());
    // The recording screen belongs to the fixture and outlives the page, so a snack sent after the
    // page is gone would still be caught below.
    p.reset();
    held->open();
    ASSERT_TRUE(spinUntil([&] { return load->done; }));
    EXPECT_FALSE(load->error);
    EXPECT_TRUE(ui.snacks.isEmpty());
}

TEST_F(DealPage, ActionRunnerOutcomes) {
    auto p = page(QStringLiteral("trade-demo-1"), runTask(repo->fetchTrade(QStringLiteral("trade-demo-1"))));
    std::vector<bool> busy;
    QObject::connect(p.get(), &TradeDetailScreenState::changed, [&] { busy.push_back(p->busy()); });

    runTask(p->accept());
    EXPECT_EQ(ui.snacks.last(), QStringLiteral("Deal accepted"));
    EXPECT_EQ(p->trade()->status, TradeStatus::awaitingFunding);
    EXPECT_FALSE(p->busy());
    // The first change announced must already be busy, so that controls can be disabled before the
    // result arrives.
    EXPECT_EQ(busy.front(), true);

    const auto refusing = [](const char* code) {
        // The body has no co_return or co_await, so it is an ordinary function that throws when
        // called, before any task exists. runAction() therefore has to cover the call itself as
        // well as the awaiting.
        return TradeDetailScreenState::TradeAction([code]() -> QCoro::Task<Trade> {
            throw TradeException(QString::fromLatin1(code));
        });
    };
    // This code has a text of its own. The unknown code and the plain exception that follow both
    // fall back to the general message, and none of them shows "done".
    runTask(p->runAction(refusing("ACTION_AUTHORIZATION_CANCELLED"), QStringLiteral("done")));
    EXPECT_EQ(ui.snacks.last(), QStringLiteral("Not confirmed, so no money left."));
    runTask(p->runAction(refusing("SOMETHING_NEW"), QStringLiteral("done")));
    EXPECT_EQ(ui.snacks.last(), QStringLiteral("The action could not be completed"));
    runTask(p->runAction(TradeDetailScreenState::TradeAction([]() -> QCoro::Task<Trade> { throw std::runtime_error("x"); }),
                         QStringLiteral("done")));
    EXPECT_EQ(ui.snacks.last(), QStringLiteral("The action could not be completed"));
    EXPECT_FALSE(p->busy());
}

TEST_F(DealPage, DealSettingsRequiredRunsOnceMoreAfterTheSettings) {
    auto p = page(QStringLiteral("trade-demo-1"), runTask(repo->fetchTrade(QStringLiteral("trade-demo-1"))));
    // The user completes the settings on the settings page.
    ui.onSettings = [this] { runTask(settingsRepo->save(DealSettings{})); };
    // One refusal is queued: the first attempt meets it, the settings get saved, and the automatic
    // second attempt goes through.
    repo->writeFailures = {QStringLiteral("DEAL_SETTINGS_REQUIRED")};
    runTask(p->accept());
    EXPECT_EQ(ui.settingsOpened, 1);
    EXPECT_EQ(ui.snacks.first(), QStringLiteral("Set up “My deal settings” first — then we’ll complete acceptance"));
    EXPECT_EQ(ui.snacks.last(), QStringLiteral("Deal accepted"));
    EXPECT_EQ(p->trade()->status, TradeStatus::awaitingFunding);

    // Refused again on the re-run: the text, no second trip to the settings.
    ui.snacks.clear();
    // Two refusals cover the first attempt and its re-run. The settings count then goes from 1 to
    // 2, where a repeated trip would make it 3.
    repo->writeFailures = {QStringLiteral("DEAL_SETTINGS_REQUIRED"), QStringLiteral("DEAL_SETTINGS_REQUIRED")};
    runTask(p->accept());
    EXPECT_EQ(ui.settingsOpened, 2);
    EXPECT_EQ(ui.snacks.last(), QStringLiteral("Set up «My deal settings» first"));
    EXPECT_FALSE(p->busy());

    // Settings left incomplete: nothing more happens.
    ui.onSettings = nullptr;
    // A new repository holds no saved settings, and a new page is built to use it. With onSettings
    // cleared, the settings page opens but completes nothing.
    auto fresh = std::make_shared<MockDealSettingsRepository>();
    deps.settings = std::make_shared<DealSettingsController>(fresh);
    auto q = page(QStringLiteral("trade-demo-1"), *p->trade());
    ui.snacks.clear();
    repo->writeFailures = {QStringLiteral("DEAL_SETTINGS_REQUIRED")};
    runTask(q->accept());
    // The one snack is the request to set up the settings; a re-run would have added a second.
    EXPECT_EQ(ui.snacks.size(), 1);
}

TEST_F(DealPage, AWriteWhoseReadBackFailsReportsSuccessThenReloads) {
    auto p = page(QStringLiteral("trade-demo-1"), runTask(repo->fetchTrade(QStringLiteral("trade-demo-1"))));
    const int before = repo->fetches;
    runTask(p->runAction(TradeDetailScreenState::TradeAction([]() -> QCoro::Task<Trade> {
                             // This exception means that the write succeeded and only reading the
                             // deal back failed, so the user is told of success and the page
                             // fetches the deal itself.
                             throw TradeRefetchFailed(QStringLiteral("trade_network_error"));
                         }),
                         QStringLiteral("Deal accepted")));
    EXPECT_EQ(ui.snacks, (QStringList{QStringLiteral("Deal accepted")}));
    EXPECT_EQ(repo->fetches, before + 1);  // reloaded
    // Now the reload fails too. The success text still comes first and the network error follows
    // as a separate snack.
    repo->fetchFailures = {QStringLiteral("trade_network_error")};
    runTask(p->runAction(TradeDetailScreenState::TradeAction([]() -> QCoro::Task<Trade> {
                             throw TradeRefetchFailed(QStringLiteral("trade_network_error"));
                         }),
                         QStringLiteral("Deal accepted")));
    // Skips the snack left by the first half of the test.
    EXPECT_EQ(ui.snacks.mid(1), (QStringList{QStringLiteral("Deal accepted"), QStringLiteral("Could not reach the server")}));
}

TEST_F(DealPage, ReturnAndCancelPreviews) {
    struct Previews : ScriptedTradeRepository {
        // Must be set before a preview is requested unless failReturn is on, because the reply
        // dereferences it unchecked.
        std::optional<BuyerReturnPreview> ret;
        bool failReturn = false;
        QCoro::Task<BuyerReturnPreview> buyerReturnPreview(QString) override {
            if (failReturn) throw std::runtime_error("no reply");
            co_return BuyerReturnPreview(*ret);
        }
    };
    auto previews = std::make_shared<Previews>();
    deps.trades = previews;
    auto p = page(QStringLiteral("trade-demo-ready"), runTask(previews->fetchTrade(QStringLiteral("trade-demo-ready"))));

    previews->failReturn = true;
    runTask(p->buyerReturn());
    EXPECT_EQ(ui.snacks.last(), QStringLiteral("Could not load the return details"));
    previews->failReturn = false;

    BuyerReturnPreview closed;
    closed.windowOpen = false;
    // Both reasons against a return are set, and the text about the closed window is the one
    // shown.
    closed.hasOpenDispute = true;
    previews->ret = closed;
    runTask(p->buyerReturn());
    EXPECT_EQ(ui.snacks.last(), QStringLiteral("The return window for this deal has closed."));

    BuyerReturnPreview ok;
    ok.returnable = true;
    // Amounts are in minor units: 87500 less 2500 for shipping gives the refund of 85000, and the
    // shipping row shows 2500 as 25.00 EGP.
    ok.amountMinor = QStringLiteral("87500");
    ok.shippingMinor = QStringLiteral("2500");
    ok.refundMinor = QStringLiteral("85000");
    previews->ret = ok;
    ui.confirmAnswers = {true};
    runTask(p->buyerReturn());
    ASSERT_FALSE(ui.dialogs.empty());
    EXPECT_EQ(ui.dialogs.back().warningKey, QStringLiteral("buyerReturnShippingWarning"));
    EXPECT_EQ(ui.dialogs.back().rows[1].second, QStringLiteral("25.00 EGP"));
    EXPECT_EQ(ui.snacks.last(), QStringLiteral("The seller has been told the shipment is coming back."));

    ui.confirmAnswers = {false};
    runTask(p->buyerCancel());  // in delivery: not cancellable in the mock
    EXPECT_EQ(ui.snacks.last(), QStringLiteral("Cancellation is not available at the deal's current stage"));

    ui.textAnswers = {QStringLiteral("abc")};
    runTask(p->returnRefuse());
    EXPECT_EQ(p->trade()->status, TradeStatus::disputed);
}

TEST_F(DealPage, InspectionFlowsAndTheirGuard) {
    struct Camera : TradeInspectionMediaPicker {
        // An unset gate lets a capture end at once, and empty media stands for a camera closed
        // without a picture.
        std::shared_ptr<Gate> hold;
        std::optional<PickedTradeInspectionMedia> media;
        int captures = 0;
        QCoro::Task<std::optional<PickedTradeInspectionMedia>> capture(TradeInspectionMediaType) override {
            ++captures;
            auto wait = waitFor(hold);
            co_await std::move(wait);
            co_return std::optional<PickedTradeInspectionMedia>(media);  // a copy: the member stays
        }
    };
    auto camera = std::make_shared<Camera>();
    deps.picker = camera;
    auto p = page(QStringLiteral("trade-demo-1"), runTask(repo->fetchTrade(QStringLiteral("trade-demo-1"))));

    runTask(p->recordInspectionMedia(TradeInspectionMediaKind::packageOpening, TradeInspectionMediaType::photo));
    EXPECT_TRUE(ui.snacks.isEmpty());  // closed without a capture
    EXPECT_FALSE(p->inspectionBusy());

    camera->media = PickedTradeInspectionMedia{QStringLiteral("a.jpg"), QStringLiteral("image/jpeg"), 1, "x"};
    // The camera does return a photo this time, but the inspection has not started, so the refusal
    // comes with the upload. The same page then starts it, which the later video needs.
    runTask(p->recordInspectionMedia(TradeInspectionMediaKind::packageOpening, TradeInspectionMediaType::photo));
    EXPECT_EQ(ui.snacks.last(), QStringLiteral("This action is not available at the deal's current stage"));

    runTask(p->startInspection());
    EXPECT_TRUE(p->inspectionStarted());
    EXPECT_EQ(ui.snacks.last(), QStringLiteral("Inspection started"));

    camera->hold = gate();
    auto first = startTask(p->recordInspectionMedia(TradeInspectionMediaKind::productInspection, TradeInspectionMediaType::video));
    runTask(p->recordInspectionMedia(TradeInspectionMediaKind::productInspection, TradeInspectionMediaType::photo));
    // Two captures came before and the held video is the third. A fourth would mean that the busy
    // guard let the second press through.
    EXPECT_EQ(camera->captures, 3);  // the second press did nothing
    camera->hold->open();
    ASSERT_TRUE(spinUntil([&] { return first->done; }));
    EXPECT_EQ(ui.snacks.last(), QStringLiteral("Inspection video recorded"));
    EXPECT_FALSE(p->inspectionBusy());

    // Works on a copy, so the page's own deal keeps its chat. An id of only spaces is treated as
    // no chat.
    Trade noChat = *p->trade();
    noChat.dealChatId = QStringLiteral("  ");
    p->openDealChat(noChat);
    EXPECT_EQ(ui.snacks.last(), QStringLiteral("Deal chat isn’t available for this deal yet"));
}

// Ticks are called by hand, so no real time passes. With three seconds to a tick, the 49th stands
// for 147 s and the 50th for 150 s, where the waiter gives up without polling.
TEST(CardCheckoutWaiterTest, PollScheduleWithAFakeClock) {
    auto repo = std::make_shared<ScriptedTradeRepository>();
    CardCheckoutWaiter w(QStringLiteral("trade-demo-1"), repo, false);
    int ends = 0;
    QObject::connect(&w, &CardCheckoutWaiter::done, [&] { ++ends; });
    for (int i = 0; i < 49; ++i) {
        w.tick();
        // Lets the current check finish first, so the next tick never meets one still running.
        ASSERT_TRUE(spinUntil([&] { return !w.checking(); }));
    }
    EXPECT_EQ(w.polls(), 49);  // the tick at 147 s is the last to poll
    EXPECT_FALSE(w.timedOut());
    w.tick();
    EXPECT_TRUE(w.timedOut());
    EXPECT_EQ(w.polls(), 49);
    w.tick();
    EXPECT_EQ(w.polls(), 49);
    w.resumed();  // a return to the application still checks
    ASSERT_TRUE(spinUntil([&] { return !w.checking(); }));
    EXPECT_EQ(w.polls(), 50);
    // Running out of time is not an outcome: done is not emitted, so a late payment can still be
    // found by resumed().
    EXPECT_EQ(ends, 0);
}

TEST(CardCheckoutWaiterTest, FundedOrLaterConfirmsAndTerminalStatusesEnd) {
    struct Case {
        TradeStatus status;
        std::optional<CardCheckoutWaiter::Outcome> outcome;
    };
    const Case cases[] = {
        {TradeStatus::awaitingFunding, std::nullopt},
        {TradeStatus::fundedAwaitingCommitment, CardCheckoutWaiter::Outcome::confirmed},
        {TradeStatus::active, CardCheckoutWaiter::Outcome::confirmed},
        {TradeStatus::completed, CardCheckoutWaiter::Outcome::confirmed},
        {TradeStatus::cancelled, CardCheckoutWaiter::Outcome::ended},
        {TradeStatus::expired, CardCheckoutWaiter::Outcome::ended},
        {TradeStatus::refunded, CardCheckoutWaiter::Outcome::ended},
    };
    for (const Case& c : cases) {
        auto repo = std::make_shared<ScriptedTradeRepository>();
        repo->statusOverride = c.status;
        CardCheckoutWaiter w(QStringLiteral("trade-demo-1"), repo, false);
        // Stays empty unless done is emitted, which is how the awaitingFunding row shows that the
        // waiter is still waiting.
        std::optional<CardCheckoutWaiter::Outcome> got;
        QString message;
        QObject::connect(&w, &CardCheckoutWaiter::done, [&](CardCheckoutWaiter::Outcome o, const QString& m) {
            got = o;
            message = m;
        });
        w.tick();
        ASSERT_TRUE(spinUntil([&] { return !w.checking(); }));
        EXPECT_EQ(got, c.outcome) << int(c.status);
        // Only an ended deal brings a message. For awaitingFunding the empty outcome also differs
        // from ended, so the message must be empty there too.
        EXPECT_EQ(message.isEmpty(), c.outcome != CardCheckoutWaiter::Outcome::ended);
    }
    // A failed fetch is ignored and the next poll tries again.
    auto repo = std::make_shared<ScriptedTradeRepository>();
    repo->fetchFailures = {QStringLiteral("trade_failed")};
    CardCheckoutWaiter w(QStringLiteral("trade-demo-1"), repo, false);
    w.tick();
    ASSERT_TRUE(spinUntil([&] { return !w.checking(); }));
    EXPECT_FALSE(w.finished());
}

TEST(SellerCardNotice, AskedOnceSeenOrShownAndAgainAfterAFailure) {
    auto backend = test_support::startFakeBackend();
    auto client = sharedClientFor(backend->baseUrl());
    // The handled mark lasts for the whole run of the program, so it is cleared in case an earlier
    // test set it.
    seller_card_notice::resetForTests();
    QWidget page;
    int shown = 0;
    seller_card_notice::ShowSheet show = [&shown](QWidget*) -> QCoro::Task<void> {
        ++shown;
        co_return;
    };
    const QString path = QStringLiteral("/api/v1/me/deal-settings/card-notice");

    // The dev environment sends no request at all.
    runTask(seller_card_notice::showOnce(&page, QStringLiteral("dev"), client, show));
    EXPECT_EQ(backend->log().size(), 0);

    // A failed answer leaves the notice unhandled, so the next call asks again.
    backend->on("GET", path, FakeReply::json(500, "{}"));
    runTask(seller_card_notice::showOnce(&page, QStringLiteral("prod"), client, show));
    EXPECT_FALSE(seller_card_notice::handledThisRun());

    backend->on("GET", path, FakeReply::json(200, R"({"data":{"seen":false}})"));
    backend->on("POST", path, FakeReply::json(200, "{}"));
    runTask(seller_card_notice::showOnce(&page, QStringLiteral("prod"), client, show));
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(backend->count("POST", path), 1);
    // The notice is handled by now, so the count stays at 2: the failed request and the successful
    // one.
    runTask(seller_card_notice::showOnce(&page, QStringLiteral("prod"), client, show));
    EXPECT_EQ(backend->count("GET", path), 2);

    seller_card_notice::resetForTests();
    // An answer without a seen field does not show the sheet, yet it counts as handled; shown
    // stays at 1 from before.
    backend->on("GET", path, FakeReply::json(200, R"({"success":true})"));
    runTask(seller_card_notice::showOnce(&page, QStringLiteral("staging"), client, show));
    EXPECT_TRUE(seller_card_notice::handledThisRun());
    EXPECT_EQ(shown, 1);
}

}  // namespace
