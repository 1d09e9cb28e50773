// The "dev" sample world: every mock that moves money books it in one place, and the wallet
// (hence the home card and the activity) follows through the money views' refresh.
#include <gtest/gtest.h>

#include <functional>

#include <QRegularExpression>

#include "app/app_modules.h"
#include "app/core/bootstrap/app_composition.h"
#include "app/core/config/app_config.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/money/money_amount.h"
#include "app/core/network/image_cache.h"
#include "app/core/network/money_exit_interceptor.h"
#include "app/core/network/server_refusals.h"
#include "app/core/samples/sample_money_exit.h"
#include "app/core/samples/sample_world.h"
#include "app/core/storage/memory_protected_store.h"
#include "app/features/auth/data/auth_repository.h"
#include "app/features/auth/presentation/controllers/auth_controller.h"
#include "app/features/chat/data/mock_chat_repository.h"
#include "app/features/contracts/data/contract_repository_provider.h"
#include "app/features/contracts/presentation/controllers/contract_page_providers.h"
#include "app/features/home/data/home_services.h"
#include "app/features/home/domain/home_rules.h"
#include "app/features/ledger/data/chat_ledger_repository.h"
#include "app/features/notifications/data/notifications_repository.h"
#include "app/features/profile/account/data/profile_providers.h"
#include "app/features/profile/reputation/data/trust_score_repository.h"
#include "app/features/reels/live/data/promotion_repository.h"
#include "app/features/reels/live/data/zenvar_pro_repository.h"
#include "app/features/trades/data/trades_providers.h"
#include "app/features/workspaces/data/domain_billing_repository.h"
#include "app/features/workspaces/data/domains_repository.h"
#include "app/features/cashpoint/data/ccash_links_samples.h"
#include "app/features/cashpoint/data/ccash_providers.h"
#include "app/features/cashpoint/domain/ccash_read.h"
#include "app/features/chat/data/chat_providers.h"
#include "app/features/company/data/payroll_providers.h"
#include "app/features/company/data/treasury_providers.h"
#include "app/features/profile/reputation/data/public_trust_record.h"
#include "app/features/creator_market/data/creator_providers.h"
#include "app/features/inspections/data/inspections_providers.h"
#include "app/features/freelance/data/freelance_repository.h"
#include "app/features/wallet/data/wallet_repository.h"
#include "app/features/marketer/data/marketer_repository.h"
#include "app/features/marketer/marketer_providers.h"
#include "app/core/samples/sample_accounts.h"
#include "app/core/samples/sample_showrooms.h"
#include "app/features/chat/data/chat_conversation_admin_repository.h"
#include "app/features/profile/reputation/data/account_lookup_repository.h"
#include "app/features/trades/data/deal_settings_repository.h"
#include "app/features/trades/data/trade_repository_provider.h"
#include "app/features/trades/data/mock_trade_repository.h"
#include "app/features/merchant/books/data/merchant_collect_repository.h"
#include "app/features/merchant/books/data/merchant_repository.h"
#include "app/features/merchant/data/merchant_store_repository.h"
#include "app/features/wallet/data/deal_wallet_send_repository.h"
#include "app/features/wallet/presentation/controllers/wallet_state.h"
#include "support/run_task.h"

using test_support::runTask;
using test_support::spinUntil;

namespace {

// Composes the module overrides for the given environment, then appends the config and the test's
// own overrides, so extras follow what the modules set. Each call returns a separate container,
// and with it a separate sample world. The tests rely on that to start from the same money and
// deals, and they simulate a restart by calling it twice with one shared store in extra.
std::unique_ptr<di::ProviderContainer> sampleWorldContainer(AppEnv env, std::vector<di::Override> extra = {}) {
    // One config object is used both to compose the modules and as the value of appConfigProvider,
    // so code that reads the config sees the environment the modules were chosen for.
    const AppConfig config(AppConfig::developmentOrigin(), env, false, false, false);
    std::vector<di::Override> overrides = composeModules(config, appModules()).overrides;
    overrides.push_back(appConfigProvider.overrideWithValue(config));
    // extra was taken by value, so its elements can be moved out here without touching anything
    // the caller still holds.
    for (di::Override& o : extra) overrides.push_back(std::move(o));
    return std::make_unique<di::ProviderContainer>(std::move(overrides));
}

// The wallet as its screens see it, kept up to date by the container.
struct SampleWorldWalletView {
    // Listening keeps the wallet controller observed for as long as this object lives. The
    // callback does nothing because the tests poll now() instead. Since the object holds a
    // reference to the container, it must be declared after the container, so that it is destroyed
    // first.
    explicit SampleWorldWalletView(di::ProviderContainer& c) : container(c) {
        watching = c.listen<di::AsyncValue<WalletSnapshot>>(walletControllerProvider, [](auto*, auto&) {}, true);
    }
    // Returns null while the controller is loading as well as when it has no value, so a refresh
    // in progress reads as "no snapshot yet" and callers wrap the call in spinUntil. The pointer
    // leads into the value the container holds. A test that needs the old figures after a move has
    // to copy the snapshot first.
    const WalletSnapshot* now() const {
        const auto& v = container.read(walletControllerProvider);
        return v.isLoading() ? nullptr : v.valueOrNull();
    }
    di::ProviderContainer& container;
    di::Subscription watching;
};

// Turns an expected figure into the text a page shows, so that expectations go through the app's
// own formatter. For example, 125000 minor units become "1,250.00", the text that the deal wallet
// payment test looks for.
QString sampleWorldMoney(qint64 minor) { return formatMinorUnits(MinorUnits(minor)); }

// Reads the company's balance through the treasury repository, the way a page would, and not from
// the world's own counter. A payroll case therefore also proves that the repository reports the
// change.
qint64 sampleWorldTreasury(di::ProviderContainer& c) {
    return runTask(c.read(companyTreasuryRepositoryProvider)->fetchDetailedBalances(QStringLiteral("company-1"))).available.toLongLong();
}

}  // namespace

// Runs a table of moves. For each one it notes the balances, makes the move through the real
// repository interface, waits for the wallet controller to refresh, and compares the new texts
// with the old figures plus the row's changes.
TEST(SampleWorldMoneyMoves, EachDevMoveShowsInTheWalletWithoutAReload) {
    // In each row the unified change is the sum of the available and locked changes. Funding a
    // deal is -125000 + 125000 = 0, because the money is still the person's, while releasing one
    // is 0 - 87500 = -87500. Keep that relation when adding a row for a move that leaves the deal
    // wallet alone.
    struct Case {
        const char* name;
        std::function<void(di::ProviderContainer&)> move;
        qint64 available, locked, unified, treasury;  // changes, in minor units
        // Holds the size of the movement without a sign: a payment of 15000 and a receipt of
        // 850000 are both written as positive numbers. An empty value does not skip the check. It
        // demands that the number of rows stays the same.
        std::optional<qint64> activityMinor;            // the new first activity row, if any
    };
    // The rows are filled by position: name, move, available, locked, unified, treasury, activity.
    // The middle four share one type, so swapping two of them compiles and checks the wrong
    // balance.
    const std::vector<Case> cases = {
        {"send",
         [](di::ProviderContainer& c) {
             // This request carries its amount as text in major units, so "150" is the 15000 minor
             // units the row expects. The bank transfer further down takes minor units as a number
             // instead.
             WalletSendRequest r;
             r.toPhone = QStringLiteral("01009998887");
             r.amount = QStringLiteral("150");
             r.idempotencyKey = QStringLiteral("send-1");
             runTask(c.read(walletSendRepositoryProvider)->send(r));
         },
         -15000, 0, -15000, 0, 15000},
        {"deal fund",
         [](di::ProviderContainer& c) {
             // Paying a deal parks the money instead of spending it: 125000 leaves available and
             // arrives in locked, and the total stays put. The activity still gains a row for it.
             runTask(c.read(tradeRepositoryProvider)->fundTrade(QStringLiteral("trade-demo-1"), QStringLiteral("k"), QStringLiteral("t"),
                                                                TradeFundingSource::meeza));
         },
         -125000, 125000, 0, 0, 125000},
        {"deal release",
         [](di::ProviderContainer& c) { runTask(c.read(tradeRepositoryProvider)->confirmProduct(QStringLiteral("trade-demo-ready"))); },
         0, -87500, -87500, 0, 87500},
        {"deal refund",
         [](di::ProviderContainer& c) { runTask(c.read(tradeRepositoryProvider)->buyerCancel(QStringLiteral("trade-demo-paid"))); },
         95000, -95000, 0, 0, 95000},
        {"creator purchase",
         [](di::ProviderContainer& c) {
             // A clip purchase has no holding stage, so the price leaves available and the total
             // at once and locked does not move.
             runTask(c.read(creatorRepositoryProvider)->buy(QStringLiteral("clip-1"), QStringLiteral("COPY"), QStringLiteral("k")));
         },
         -15000, 0, -15000, 0, 15000},
        {"payroll",
         [](di::ProviderContainer& c) { runTask(c.read(payrollRepositoryProvider)->process(QStringLiteral("batch-3"), QStringLiteral("k"))); },
         0, 0, 0, -300000, std::nullopt},
        {"withdrawal",
         [](di::ProviderContainer& c) {
             // The amount is already in minor units here: 50000 goes out of available and out of
             // the total. The vault named is the one whose balance the cash point test compares
             // with the wallet.
             runTask(c.read(ccash::ccashPointRepositoryProvider)->transferToBank(50000, QStringLiteral("vault-1"), QStringLiteral("k")));
         },
         -50000, 0, -50000, 0, 50000},
        // the record sheet says so: its line is the point's own book, no money moves
        {"cash point book line",
         [](di::ProviderContainer& c) {
             // All the changes in this row are zero and it expects no activity. It guards against
             // a 20000 collection written into the point's book being booked as wallet money too.
             runTask(c.read(ccash::ccashBookRepositoryProvider)
                         ->recordTransaction(ccash::CashTxType::collection, 20000, ccash::PayChannel::meezaQr, QStringLiteral("Mona"),
                                             std::nullopt, QStringLiteral("sample-key-1")));
         },
         0, 0, 0, 0, std::nullopt},
        {"salary receipt",
         [](di::ProviderContainer& c) {
             // The hold to claim is looked up in the inbox and not named here, so its amount is
             // checked first. A failed ASSERT leaves just this lambda. The test then goes on and
             // fails at the wallet comparison, because nothing was claimed.
             const std::vector<SalaryHold> inbox = runTask(c.read(payrollRepositoryProvider)->inbox());
             ASSERT_FALSE(inbox.empty());
             ASSERT_EQ(inbox.front().amountMinor, QStringLiteral("850000")) << "the table's figure is the first hold's";
             runTask(c.read(payrollRepositoryProvider)->claim(inbox.front().holdId));
         },
         850000, 0, 850000, 0, 850000},
        {"inspection fee",
         [](di::ProviderContainer& c) { runTask(c.read(insp::expertRepositoryProvider)->payFee(QStringLiteral("insp-fee-1"))); },
         -35000, 35000, 0, 0, 35000},  // held in escrow until the report, as its sheet says
        {"carrier's quote",
         [](di::ProviderContainer& c) { runTask(c.read(insp::shippingRepositoryProvider)->chooseOffer(QStringLiteral("sq-1"))); },
         -7500, 0, -7500, 0, 7500},
        {"domain fee",
         [](di::ProviderContainer& c) { runTask(c.read(domainBillingRepositoryProvider)->pay(QStringLiteral("SUPERVISOR"), QStringLiteral("k"))); },
         -50000, 0, -50000, 0, 50000},
        {"contract escrow",
         [](di::ProviderContainer& c) {
             // The escrow deal has to be created before it can be paid, and its id comes from this
             // call. Both payments use the same keys, so the expected 1250000 also proves that the
             // second one was recognised as a repeat. Had it counted, the change would be 2500000.
             const std::optional<QString> deal = runTask(c.read(contractRepositoryProvider)->ensureEscrow(QStringLiteral("contract-demo-3")));
             ASSERT_TRUE(deal);
             runTask(c.read(contractEscrowDealsProvider)->fundTrade(*deal, QStringLiteral("k"), QStringLiteral("t")));
             runTask(c.read(contractEscrowDealsProvider)->fundTrade(*deal, QStringLiteral("k"), QStringLiteral("t")));  // a retry pays nothing more
         },
         -1250000, 1250000, 0, 0, 1250000},
    };
    // Every case gets its own container, so the moves do not add up and a row can be added,
    // removed or reordered without changing the figures of the others.
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        auto c = sampleWorldContainer(AppEnv::dev);
        const std::shared_ptr<SampleWorld> world = c->read(sampleWorldProvider);
        ASSERT_TRUE(world);
        SampleWorldWalletView wallet(*c);
        // The controller loads asynchronously, and now() stays null until the first snapshot is
        // in. Without this wait the next line would dereference a null pointer.
        ASSERT_TRUE(spinUntil([&] { return wallet.now() != nullptr; }));
        // Copied by value on purpose: this snapshot has to survive the refresh that the move sets
        // off, because the new one is compared against it.
        const WalletSnapshot before = *wallet.now();
        // The starting figures come from the world and not from constants, so the table states
        // changes only and stays correct if the sample balances are edited.
        const qint64 available = world->availableMinor(), locked = world->lockedMinor(), unified = world->unifiedMinor();
        const qint64 treasury = sampleWorldTreasury(*c);
        // Confirms that the page and the world agree before anything moves. Without it, a wallet
        // that was wrong from the start could be mistaken for a faulty move.
        ASSERT_EQ(before.totalText, sampleWorldMoney(unified));

        k.move(*c);

        // No one invalidates by hand: the booking refreshes the money views, as a real reply does.
        const bool walletMoves = k.available != 0 || k.locked != 0 || k.unified != 0 || k.activityMinor;
        if (walletMoves) {
            // Waits for a loaded snapshot that differs from the old one. A null during the reload
            // keeps the loop going, so a half-finished refresh is not taken for the result.
            ASSERT_TRUE(spinUntil([&] {
                const WalletSnapshot* s = wallet.now();
                return s && !(*s == before);
            }));
        }
        ASSERT_TRUE(wallet.now());
        const WalletSnapshot& after = *wallet.now();
        // For the deal payment these three lines read: spendable is the old figure less 125000,
        // locked is the old figure plus 125000, and the total is as before.
        EXPECT_EQ(after.spendableText, sampleWorldMoney(available + k.available));
        EXPECT_EQ(after.lockedText, sampleWorldMoney(locked + k.locked));
        EXPECT_EQ(after.totalText, sampleWorldMoney(unified + k.unified));
        // Checked in every case and not just for payroll, so a personal payment that also touched
        // the company's money would show up here.
        EXPECT_EQ(sampleWorldTreasury(*c), treasury + k.treasury);
        if (k.activityMinor) {
            // The size must be right before front() is read. Exactly one row more means the move
            // was booked once, and the new row is expected at the front because the activity lists
            // the newest first.
            ASSERT_EQ(after.transactions.size(), before.transactions.size() + 1);
            EXPECT_EQ(after.transactions.front().amountText, sampleWorldMoney(*k.activityMinor));
            EXPECT_TRUE(after.transactions.front().id.startsWith(QStringLiteral("CP-")));
        } else {
            EXPECT_EQ(after.transactions.size(), before.transactions.size());
        }
    }
}

// Locked is what the deals under way hold, as the deal list tells them: releasing every held
// deal leaves nothing locked, and no deal's release can take another's money.
TEST(SampleWorldMoneyMoves, LockedIsWhatTheHeldDealsSay) {
    // Works on a single container from start to finish: the held deals are counted, a wrong
    // release is tried, and then both held deals are released step by step until nothing is left.
    auto c = sampleWorldContainer(AppEnv::dev);
    const std::shared_ptr<SampleWorld> world = c->read(sampleWorldProvider);
    const auto trades = c->read(tradeRepositoryProvider);
    SampleWorldWalletView wallet(*c);
    ASSERT_TRUE(spinUntil([&] { return wallet.now() != nullptr; }));
    // Adds up the held money from the deal list alone, without asking the world, which makes it an
    // independent figure to compare with. It fetches the list again on each call, so it can be
    // used before and after the releases.
    const auto heldByDeals = [&] {
        qint64 sum = 0;
        std::vector<QString> held;
        for (const Trade& t : runTask(trades->fetchTrades(std::nullopt)).trades) {
            // These are the states in which a deal has been paid but not settled. Deals awaiting
            // acceptance or payment hold nothing yet, and completed ones hold nothing any more. A
            // new state between payment and release would have to be added here.
            const bool underWay = t.status == TradeStatus::fundedAwaitingCommitment || t.status == TradeStatus::active ||
                                  t.status == TradeStatus::inDelivery || t.status == TradeStatus::disputed;
            // The role matters because the same list contains the person's sales. Money held for a
            // sale belongs to the buyer's wallet, so it must not be counted as locked here.
            if (t.myRole == QStringLiteral("buyer") && underWay) {
                // A deal without an amount adds 0, since an empty text converts to 0.
                sum += t.amountMinor.value_or(QString()).toLongLong();
                held.push_back(t.tradeId);
            }
        }
        return std::pair{sum, held};
    };
    const auto [sum, held] = heldByDeals();
    // The two deals are the ones released at the end of this test. Going by the changes in the
    // first test they hold 87500 and 95000, so the sum is 182500.
    EXPECT_EQ(held.size(), 2u);
    EXPECT_EQ(world->lockedMinor(), sum);
    EXPECT_EQ(wallet.now()->lockedText, sampleWorldMoney(sum));
    // the activity's hold rows name each deal by the number its page and the list show
    for (const SampleHeldDeal& h : SampleWorld::heldAtStart())
        EXPECT_EQ(runTask(trades->fetchTrade(h.tradeId)).publicTradeNumber, h.number) << h.tradeId.toStdString();

    // a deal not held (awaiting acceptance) is refused its release and takes nothing
    try {
        // Books straight on the world, past the trade repository, to reach its own rule. The
        // locked total would easily cover 50000, so the refusal proves that a release is checked
        // against what this one deal holds and not against the pool.
        world->book(SampleMove::dealRelease, 50000, QStringLiteral("x"), QStringLiteral("x"), QStringLiteral("trade-demo-1"));
        ADD_FAILURE() << "released money the deal never held";
    } catch (const SampleWorldRefusal& r) {
        EXPECT_EQ(r.code, QStringLiteral("insufficient_funds"));
    }
    // A refused booking must leave the balance as it was, so the refusal has to come before
    // anything is subtracted.
    EXPECT_EQ(world->lockedMinor(), sum);

    // This deal is already at the stage where the buyer can confirm. The other one still has to go
    // through the seller's commitment and the delivery, in that order, before its confirmation
    // releases the money.
    runTask(trades->confirmProduct(QStringLiteral("trade-demo-ready")));
    runTask(trades->acknowledgeSellerCommitment(QStringLiteral("trade-demo-paid")));
    runTask(trades->markDelivered(QStringLiteral("trade-demo-paid"), std::nullopt));
    runTask(trades->confirmProduct(QStringLiteral("trade-demo-paid")));
    EXPECT_EQ(world->lockedMinor(), 0);
    EXPECT_EQ(heldByDeals().first, 0);
    // The world changes as soon as the release is booked, but the wallet page catches up through a
    // refresh. That is why the world is checked directly above and the page is waited for.
    ASSERT_TRUE(spinUntil([&] { return wallet.now() && wallet.now()->lockedText == sampleWorldMoney(0); }));
}

TEST(SampleWorldMoneyMoves, TransfersGetTheirOwnReferencesAndAnOverdraftMovesNothing) {
    auto c = sampleWorldContainer(AppEnv::dev);
    const auto send = c->read(walletSendRepositoryProvider);
    // Only the amount and the key vary between transfers, so any difference in the results comes
    // from these two. The amount is text in major units: "10" stands for 1000 minor units.
    const auto transfer = [&](const char* amount, const char* key) {
        WalletSendRequest r;
        r.toPhone = QStringLiteral("01009998887");
        r.amount = QString::fromLatin1(amount);
        r.idempotencyKey = QString::fromLatin1(key);
        return runTask(send->send(r));
    };
    // Same recipient and same amount but different keys: these are two separate transfers, and
    // they must not be merged because they look alike.
    const WalletSendResult first = transfer("10", "k-1");
    const WalletSendResult second = transfer("10", "k-2");
    EXPECT_NE(first.serialCode, second.serialCode);
    // Repeating the first key returns the whole stored result, including its serial code. This is
    // what lets an app retry after a lost reply without paying twice.
    EXPECT_EQ(transfer("10", "k-1"), first);  // the same key is the same transfer, moved once
    const std::shared_ptr<SampleWorld> world = c->read(sampleWorldProvider);
    // Three calls have been made so far, yet there are two rows, because the repeat booked
    // nothing.
    EXPECT_EQ(world->activity().size(), 2u);

    const qint64 available = world->availableMinor();
    try {
        // Far more than the sample wallet holds. The key is new, so this cannot be answered from
        // an earlier transfer and has to reach the balance check.
        transfer("1000000", "k-3");
        ADD_FAILURE() << "an overdraft went through";
    } catch (const WalletSendException& e) {
        EXPECT_EQ(e.code(), QStringLiteral("insufficient_funds"));
    }
    // Both the balance and the row count are checked, because a refused transfer that still left a
    // row would show the person a payment that did not happen.
    EXPECT_EQ(world->availableMinor(), available);
    EXPECT_EQ(world->activity().size(), 2u);
}

// The point's collection wallet is the owner's wallet: one figure on both pages, a transfer to
// the bank lowers both, and one above what that wallet holds moves nothing.
TEST(SampleWorldMoneyMoves, TheCashPointsWalletIsTheWalletItsTransferLeaves) {
    auto c = sampleWorldContainer(AppEnv::dev);
    const std::shared_ptr<SampleWorld> world = c->read(sampleWorldProvider);
    const auto point = c->read(ccash::ccashPointRepositoryProvider);
    const auto ops = c->read(ccash::ccashOpsRepositoryProvider);
    // Fetches the point's wallets again on each call, so it reports the balance of the moment. A
    // missing wallet is recorded with ADD_FAILURE and an empty wallet is returned, since a lambda
    // that returns a value cannot use the ASSERT macros.
    const auto kiosk = [&] {
        for (const ccash::CcashWallet& w : runTask(ops->fetchWallets()))
            if (w.vaultId == QStringLiteral("vault-1")) return w;
        ADD_FAILURE() << "no kiosk wallet";
        return ccash::CcashWallet{};
    };
    // Compares the two figures before any transfer. The same comparison after the transfer then
    // proves a shared balance, and not two that merely fell by the same amount.
    EXPECT_EQ(kiosk().availableMinor.toLongLong(), world->availableMinor());
    // A point opened in this run: no payment has reached it, as the wallet's activity says.
    ccash::PointProfileDraft draft;
    // The profile has to exist before the point's figures are asked for. A point opened just now
    // is expected to report no payment, no successful scan and a used limit of "0".
    draft.shopName = QStringLiteral("Al Amal Kiosk");
    runTask(point->createPointProfile(draft));
    EXPECT_FALSE(runTask(point->fetchLastPayment()));
    EXPECT_EQ(runTask(point->fetchQrAnalytics()).successes, 0);
    // The limit must be present and be "0". An absent value would fail this comparison, since it
    // does not equal an optional that holds a text.
    EXPECT_EQ(runTask(point->fetchVerificationLevel()).usedThisMonthMinor, std::optional<QString>(QStringLiteral("0")));

    const qint64 before = world->availableMinor();
    try {
        // Asks for 100 minor units more than the wallet holds, so the limit is tested close to its
        // edge and not with an absurd amount.
        runTask(point->transferToBank(before + 100, QStringLiteral("vault-1"), QStringLiteral("k-over")));
        ADD_FAILURE() << "an overdraft went through";
    } catch (const ccash::CcashException& e) {
        EXPECT_EQ(e.code(), QStringLiteral("insufficient_funds"));
    }
    EXPECT_EQ(world->availableMinor(), before);
    // The wallet had no activity before this attempt, so an empty list shows that the refused
    // transfer left no row.
    EXPECT_TRUE(world->activity().empty());

    // The key differs from the refused attempt's, so this is a new transfer. From here the world,
    // the point's page and the activity must all tell the same 100000.
    runTask(point->transferToBank(100000, QStringLiteral("vault-1"), QStringLiteral("k-1")));
    EXPECT_EQ(world->availableMinor(), before - 100000);
    EXPECT_EQ(kiosk().availableMinor.toLongLong(), before - 100000);
    ASSERT_EQ(world->activity().size(), 1u);
    EXPECT_EQ(world->activity().front().amountMinor, 100000);
}

// The point's pay links in "dev" have taken no money before the run: a link's payments are money
// in, and the run's wallet and activity begin without any. The screenshot scenes keep theirs.
TEST(SampleWorldMoneyMoves, ThePayLinksHoldNoMoneyTheWalletNeverSaw) {
    auto c = sampleWorldContainer(AppEnv::dev);
    const std::shared_ptr<SampleWorld> world = c->read(sampleWorldProvider);
    const auto links = c->read(ccash::ccashLinksRepositoryProvider);
    const ccash::LinksSummary summary = runTask(links->fetchSummary());
    EXPECT_EQ(summary.collectedViaLinksMinor, QStringLiteral("0"));
    EXPECT_EQ(summary.unsettledAttempts, 0);
    // Keeps the zeros above meaningful: the links do exist and are active, they just have not
    // collected anything. An empty repository would pass the zero checks as well.
    EXPECT_GT(summary.activeLinks, 0);
    const ccash::CcashLifetimeStats lifetime = runTask(links->fetchLifetimeStats());
    EXPECT_EQ(lifetime.totalReceived, QStringLiteral("0"));
    EXPECT_EQ(lifetime.platformFee, QStringLiteral("0"));
    EXPECT_EQ(lifetime.qrCompleted, 0);
    const std::vector<ccash::CcashLink> all = runTask(links->fetchLinks(ccash::LinkTab::all));
    ASSERT_FALSE(all.empty());
    // Goes through the links one by one, because a summary of zero could hide a link that claims
    // payments of its own. Status, paid figures and payment list must agree that nothing came in.
    for (const ccash::CcashLink& l : all) {
        EXPECT_NE(l.status, QStringLiteral("COMPLETED")) << l.id.toStdString();
        EXPECT_FALSE(l.paidTotalMinor || l.paidCount) << l.id.toStdString();
        EXPECT_TRUE(runTask(links->fetchPayments(l.id)).empty()) << l.id.toStdString();
    }
    EXPECT_TRUE(world->activity().empty());

    // Built directly, without a container or a world behind it, and so it keeps its fixed
    // payments: two on link-2 and 120000 collected in total. A change that empties these to
    // satisfy the dev world would fail here.
    ccash::CcashSampleLinks scenes;
    EXPECT_EQ(runTask(scenes.fetchPayments(QStringLiteral("link-2"))).size(), 2u);
    EXPECT_EQ(runTask(scenes.fetchSummary()).collectedViaLinksMinor, QStringLiteral("120000"));
}

// The store's home tells the money its own sales hold, as the deal list has them: never a
// deal the person is buying, and the figure is the sum of the deals it names.
TEST(SampleWorldDeals, TheStoresEscrowIsHeldOnlyByDealsThePersonSells) {
    auto c = sampleWorldContainer(AppEnv::dev);
    const auto trades = c->read(tradeRepositoryProvider);
    // Maps each deal in the person's list to their role in it, so that the escrow page's deals can
    // be looked up by id below. A missing role is stored as an empty text, which matches neither
    // side.
    QHash<QString, QString> roles;
    for (const Trade& t : runTask(trades->fetchTrades(std::nullopt)).trades) roles.insert(t.tradeId, t.myRole.value_or(QString()));
    // The list must contain at least one deal the person is buying. Otherwise the seller check
    // below would have nothing it could catch.
    ASSERT_EQ(roles.value(QStringLiteral("trade-demo-1")), QStringLiteral("buyer"));
    const EscrowSummary held = runTask(c->read(merchantRepositoryProvider)->fetchEscrow());
    qint64 sum = 0;
    for (const EscrowedDeal& d : held.deals) {
        // value() gives an empty text for an id that is not in the map, so this line rejects both
        // a deal being bought and a deal that the list does not know.
        EXPECT_EQ(roles.value(d.tradeId), QStringLiteral("seller")) << d.tradeId.toStdString();
        sum += d.netToSellerMinor.toLongLong();
    }
    // The total is compared with the sum of the sellers' net amounts, and the count with the
    // length of the list. A headline that is kept separately from its rows would drift and fail
    // one of the two.
    EXPECT_EQ(held.heldMinor.toLongLong(), sum);
    EXPECT_EQ(held.dealCount, qint64(held.deals.size()));
}

TEST(SampleWorldMoneyMoves, TheDealWalletSendsToTheAccountOnlyForAVerifiedPersonAndOnce) {
    {
        auto c = sampleWorldContainer(AppEnv::dev);
        const std::shared_ptr<SampleWorld> world = c->read(sampleWorldProvider);
        const auto repo = c->read(dealWalletSendRepositoryProvider);
        const DealWalletSendQuote q = runTask(repo->quote());
        EXPECT_EQ(q.balanceMinor, world->dealWalletMinor()) << "the deal wallet page and the wallet tell one figure";
        EXPECT_EQ(q.identityVerified, world->verified());
        // A precondition for this half: if the dev person became verified by default, the refusal
        // below would no longer be the expected result.
        ASSERT_FALSE(world->verified());
        try {
            runTask(repo->send(20000, QStringLiteral("k")));
            ADD_FAILURE() << "an unverified person's money left";
        } catch (const DealWalletSendException& e) {
            EXPECT_EQ(e.code(), QStringLiteral("IDENTITY_NOT_VERIFIED"));
            // The outcome says more than the code. It states that the money certainly did not
            // leave, so a page may offer another attempt without first checking what became of
            // this one.
            EXPECT_EQ(e.moneyOutcome(), MoneyOutcome::refused);
        }
        EXPECT_EQ(world->dealWalletMinor(), q.balanceMinor);
        EXPECT_TRUE(world->activity().empty());
    }
    // Both repositories below are given this one world, because the account saved through the
    // settings has to be visible to the repository that sends. With two worlds the quote would
    // never find it.
    const auto world = std::make_shared<SampleWorld>(QDateTime::currentDateTimeUtc(), 1);
    MockDealWalletSendRepository repo(world);
    // Asked before an account is saved, to pin down the starting state. The same field is compared
    // with the saved account's masked form once the save is done.
    EXPECT_FALSE(runTask(repo.quote()).maskedRef) << "no payout account yet: the page offers to add one";
    MockDealSettingsRepository settings(world);
    PayoutAccount account;
    account.type = PayoutAccountType::bankAccount;
    account.iban = QStringLiteral("EG380019000500000000263180002");
    account.accountName = QStringLiteral("Ahmed Mahmoud");
    // This has to come before the quote and the send, which take the receiving account from what
    // is saved here.
    runTask(settings.savePayoutAccount(account));
    // All three balances are noted after the account is saved and before the send, to show
    // afterwards which of them the send touches.
    const qint64 deal = world->dealWalletMinor(), unified = world->unifiedMinor(), available = world->availableMinor();
    const DealWalletSendQuote q = runTask(repo.quote(qint64(20000)));
    EXPECT_TRUE(q.available);
    EXPECT_EQ(q.maskedRef, account.maskedReference()) << "the account saved on the payout page";
    EXPECT_TRUE(runTask(repo.proceeds()).hasPayableAccount);
    // The answer is the net amount that the quote announced, whereas the deal wallet falls by the
    // full 20000. The two must not be confused when a fee is involved.
    EXPECT_EQ(runTask(repo.send(20000, QStringLiteral("k"))), q.netMinor);
    // The key is the same as in the line above, so this has to return the earlier answer without
    // moving money. The balance checks below expect a fall of 20000 and not 40000.
    EXPECT_EQ(runTask(repo.send(20000, QStringLiteral("k"))), q.netMinor) << "a repeat of one confirmed send";
    EXPECT_EQ(world->dealWalletMinor(), deal - 20000);
    // The deal wallet counts towards the unified total but not towards what can be spent. Sending
    // from it therefore lowers the total by 20000 and leaves available untouched.
    EXPECT_EQ(world->unifiedMinor(), unified - 20000);
    EXPECT_EQ(world->availableMinor(), available);
    ASSERT_EQ(world->activity().size(), 1u);
    EXPECT_EQ(world->activity().front().move, SampleMove::dealWalletOut);
    // Two amounts that must be refused: 5000, and the balance from before the first send, which is
    // now 20000 more than what is left. Each gets its own key, such as "k-5000", so neither is
    // answered as a repeat of the send that succeeded.
    for (const qint64 amount : {qint64(5000), deal}) {
        try {
            runTask(repo.send(amount, QStringLiteral("k-") + QString::number(amount)));
            ADD_FAILURE() << amount;
        } catch (const DealWalletSendException& e) {
            // A refusal has to be a definite one. If the outcome were reported as unknown, the
            // page could not tell the person that the money is still there.
            EXPECT_FALSE(e.outcomeUnknown());
        }
    }
    EXPECT_EQ(world->dealWalletMinor(), deal - 20000) << "below the minimum or more than is left moves nothing";
}

TEST(SampleWorldOutsideDev, StagingAndProdNeverBuildIt) {
    // For both environments the world must be absent and the wallet repository must not be the
    // mock. The second check matters on its own, because a mock could be wired in without a world
    // and still show invented money.
    for (AppEnv env : {AppEnv::staging, AppEnv::prod}) {
        SCOPED_TRACE(appEnvName(env).toStdString());
        auto c = sampleWorldContainer(env);
        EXPECT_FALSE(c->read(sampleWorldProvider));
        EXPECT_FALSE(std::dynamic_pointer_cast<MockWalletRepository>(c->read(walletRepositoryProvider)));
    }
}

TEST(SampleWorldDeals, TheSampleDealShowsOneStageInTheChatListTheDealListAndItsPage) {
    auto c = sampleWorldContainer(AppEnv::dev);
    const auto trades = c->read(tradeRepositoryProvider);
    const auto chat = c->read(chatRepositoryProvider);
    const QString id = QStringLiteral("trade-demo-1");
    // A step holds an action and the state that the deal and its conversation must both show
    // afterwards. The two enums differ, so each row also documents which conversation state
    // belongs to which deal state.
    struct Step {
        const char* name;
        std::function<void()> act;
        TradeStatus deal;
        ChatConversationState conversation;
    };
    // The steps run one after the other on the same container and build on each other: the payment
    // in the third needs the acceptance in the second. The first does nothing and checks the
    // starting state. The lambdas capture locals by reference, so they must stay inside this test.
    const std::vector<Step> steps = {
        {"as started", [] {}, TradeStatus::pendingAcceptance, ChatConversationState::hasDealChat},
        {"accepted", [&] { runTask(trades->acceptTrade(id)); }, TradeStatus::awaitingFunding, ChatConversationState::awaitingPayment},
        {"paid",
         [&] { runTask(trades->fundTrade(id, QStringLiteral("k"), QStringLiteral("t"), TradeFundingSource::meeza)); },
         TradeStatus::fundedAwaitingCommitment, ChatConversationState::fundsHeld},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.act();
        // After each step the state is read from four places: the deal itself, its row in the deal
        // list, the conversation, and the conversation's row in the chat list. A copy kept in one
        // of them would fall behind at the second step.
        EXPECT_EQ(runTask(trades->fetchTrade(id)).status, step.deal);
        const TradeListResult list = runTask(trades->fetchTrades(std::nullopt));
        const auto row = std::find_if(list.trades.begin(), list.trades.end(), [&](const Trade& t) { return t.tradeId == id; });
        ASSERT_NE(row, list.trades.end());
        EXPECT_EQ(row->status, step.deal);
        const ChatConversation conversation = runTask(chat->fetchConversation(QStringLiteral("conv-2")));
        // Makes sure that this conversation really belongs to the deal before its state is
        // compared. Otherwise two unrelated items could agree by chance.
        ASSERT_EQ(conversation.tradeId, id);
        EXPECT_EQ(conversation.state, step.conversation);
        const std::vector<ChatConversation> conversations = runTask(chat->fetchConversations());
        const auto inList = std::find_if(conversations.begin(), conversations.end(),
                                         [](const ChatConversation& x) { return x.id == QStringLiteral("conv-2"); });
        ASSERT_NE(inList, conversations.end());
        EXPECT_EQ(inList->state, step.conversation);
    }
}

// A contract's escrow is the wallet's too: held while the contract runs, released to the other
// party by the release, and named by the contract in the activity.
TEST(SampleWorldMoneyMoves, AContractsEscrowIsHeldByTheWalletUntilItsRelease) {
    auto c = sampleWorldContainer(AppEnv::dev);
    const std::shared_ptr<SampleWorld> world = c->read(sampleWorldProvider);
    // The sample deals already have money locked, so the result is measured against these starting
    // figures and not against zero.
    const qint64 available = world->availableMinor(), locked = world->lockedMinor();
    const std::optional<QString> deal = runTask(c->read(contractRepositoryProvider)->ensureEscrow(QStringLiteral("contract-demo-3")));
    ASSERT_TRUE(deal);
    const auto escrow = c->read(contractEscrowDealsProvider);
    // The order of these calls follows the life of the deal: pay, commit, deliver, confirm. The
    // confirmation is what releases the money, so the held amount is read right after the payment.
    runTask(escrow->fundTrade(*deal, QStringLiteral("k"), QStringLiteral("t")));
    EXPECT_EQ(world->heldFor(*deal), 1250000);
    runTask(escrow->acknowledgeSellerCommitment(*deal));
    runTask(escrow->markDelivered(*deal));
    runTask(escrow->confirmProduct(*deal));
    // Payment moved 1250000 from available to locked, and the release took it out of locked. The
    // net effect is 1250000 less to spend and locked back where it began.
    EXPECT_EQ(world->availableMinor(), available - 1250000);
    EXPECT_EQ(world->lockedMinor(), locked);
    // One row for the payment and one for the release. The newest is first, so front() is the
    // release, and it has to carry the contract's title in both languages whichever one is shown.
    ASSERT_EQ(world->activity().size(), 2u);
    EXPECT_EQ(world->activity().front().move, SampleMove::dealRelease);
    EXPECT_EQ(world->activity().front().titleEn, QStringLiteral("Supply of 200 printed packaging boxes"));
    EXPECT_EQ(world->activity().front().titleAr, QStringLiteral("توريد 200 علبة تغليف مطبوعة"));
}

// A contract's escrow deal is a deal of the deals' samples: the contract page, the deal page and
// the deal list read one deal, and a payment on either side is held once.
TEST(SampleWorldDeals, AContractsEscrowDealIsOneDealOnTheContractPageTheDealPageAndTheList) {
    // The texts compared below are English, so the language is set explicitly and not taken from
    // whatever an earlier test left behind. It is set back to Arabic at the end.
    RuntimeLocalizations::use(QStringLiteral("en"));
    struct Side {
        const char* name;
        std::function<void(di::ProviderContainer&, const QString&)> pay;
    };
    // The same payment is made through the contract's interface and then, in a separate world,
    // through the deals' interface. All the checks after it are shared, so the two routes must be
    // indistinguishable in their results.
    const std::vector<Side> sides = {
        {"paid on the contract page",
         [](di::ProviderContainer& c, const QString& id) { runTask(c.read(contractEscrowDealsProvider)->fundTrade(id, QStringLiteral("k"), QStringLiteral("t"))); }},
        {"paid on the deal page",
         [](di::ProviderContainer& c, const QString& id) { runTask(c.read(tradeRepositoryProvider)->fundTrade(id, QStringLiteral("k"), QStringLiteral("t"))); }},
    };
    for (const Side& side : sides) {
        SCOPED_TRACE(side.name);
        auto c = sampleWorldContainer(AppEnv::dev);
        const std::shared_ptr<SampleWorld> world = c->read(sampleWorldProvider);
        const auto trades = c->read(tradeRepositoryProvider);
        const auto escrow = c->read(contractEscrowDealsProvider);
        const std::optional<QString> id = runTask(c->read(contractRepositoryProvider)->ensureEscrow(QStringLiteral("contract-demo-3")));
        ASSERT_TRUE(id);
        // the deal page opens it: the contract's value, title and parties, the person paying
        const Trade opened = runTask(trades->fetchTrade(*id));
        EXPECT_EQ(opened.status, TradeStatus::awaitingFunding);
        EXPECT_EQ(opened.amountMinor, QStringLiteral("1250000"));
        EXPECT_EQ(opened.description, QStringLiteral("Supply of 200 printed packaging boxes"));
        EXPECT_EQ(opened.myRole, QStringLiteral("buyer"));
        EXPECT_EQ(opened.buyerName, world->displayName());
        EXPECT_EQ(opened.sellerName, QStringLiteral("KX-5T7R2H"));
        // Looks the deal up in a newly fetched list. The row is returned as a copy because the
        // list it was found in is gone once the lambda returns.
        const auto listed = [&] {
            const std::vector<Trade> list = runTask(trades->fetchTrades(std::nullopt)).trades;
            const auto row = std::find_if(list.begin(), list.end(), [&](const Trade& t) { return t.tradeId == *id; });
            return row == list.end() ? std::optional<Trade>() : std::optional<Trade>(*row);
        };
        // The deal must be in the list while it still waits for payment, not just after the money
        // has arrived.
        ASSERT_TRUE(listed());

        side.pay(*c, *id);
        side.pay(*c, *id);  // a retry pays nothing more
        // Reads the deal through the contract side, the deal page and the list. A state stored
        // separately on one side would still say it awaits payment.
        for (const Trade& seen : {runTask(escrow->fetchTrade(*id)), runTask(trades->fetchTrade(*id)), listed().value_or(Trade())})
            EXPECT_EQ(seen.status, TradeStatus::fundedAwaitingCommitment);
        // Two payments were sent with the same keys, and 1250000 is held, not 2500000. The single
        // activity row below confirms it from the other side.
        EXPECT_EQ(world->heldFor(*id), 1250000);
        ASSERT_EQ(world->activity().size(), 1u);
        EXPECT_EQ(world->activity().front().move, SampleMove::dealFund);
        EXPECT_EQ(world->activity().front().titleEn, QStringLiteral("Supply of 200 printed packaging boxes"));

        // the deal page's words follow a switch, as the contract's title does
        RuntimeLocalizations::use(QStringLiteral("ar"));
        // The same deal is read again under Arabic, without being created anew. This requires the
        // title to be chosen when the deal is read and not fixed when the escrow was set up.
        EXPECT_EQ(runTask(trades->fetchTrade(*id)).description, QStringLiteral("توريد 200 علبة تغليف مطبوعة"));
        RuntimeLocalizations::use(QStringLiteral("en"));
    }
    // The certified witness's fee deal is one deal of the deals' samples too.
    auto c = sampleWorldContainer(AppEnv::dev);
    const std::shared_ptr<SampleWorld> world = c->read(sampleWorldProvider);
    // The request itself creates the fee deal and returns its id. That id is then paid through the
    // contract side and read through the deals' side, to show that both refer to one deal.
    const CertifiedWitnessRequest fee = runTask(c->read(contractRepositoryProvider)->requestCertifiedWitness(QStringLiteral("contract-demo-1")));
    runTask(c->read(contractEscrowDealsProvider)->fundTrade(fee.feeTradeId, QStringLiteral("k"), QStringLiteral("t")));
    const Trade paid = runTask(c->read(tradeRepositoryProvider)->fetchTrade(fee.feeTradeId));
    EXPECT_EQ(paid.status, TradeStatus::fundedAwaitingCommitment);
    EXPECT_EQ(paid.sellerName, QStringLiteral("Corvel accredited witness"));
    EXPECT_EQ(world->heldFor(fee.feeTradeId), 9900);
    RuntimeLocalizations::use(QStringLiteral("ar"));
}

// The deal wallet's money at the start is the price of a sale the deal list shows: the person
// sold, the buyer confirmed, and the deal wallet's own movements name that deal.
// "Deal wallet (escrow balance)" as the source took the money from what can be spent and left the
// deal wallet as it was.
TEST(SampleWorldDeals, PayingFromTheDealWalletTakesTheDealWalletsMoneyAndNothingElse) {
    auto c = sampleWorldContainer(AppEnv::dev);
    const std::shared_ptr<SampleWorld> world = c->read(sampleWorldProvider);
    const auto trades = c->read(tradeRepositoryProvider);
    // The view is created before the payment so that the refresh has to reach a wallet that is
    // already being watched, as an open page would be.
    SampleWorldWalletView wallet(*c);
    const qint64 available = world->availableMinor(), dealWallet = world->dealWalletMinor();
    // The funding source is the point of this test. With meeza the 125000 comes out of available.
    // With escrow it must come out of the deal wallet, while the deal holds the same amount either
    // way.
    runTask(trades->fundTrade(QStringLiteral("trade-demo-1"), QStringLiteral("k"), QStringLiteral("t"), TradeFundingSource::escrow));
    EXPECT_EQ(world->availableMinor(), available);
    EXPECT_EQ(world->dealWalletMinor(), dealWallet - 125000);
    EXPECT_EQ(world->heldFor(QStringLiteral("trade-demo-1")), 125000);
    // the deal wallet's page lists the payment among its movements
    ASSERT_TRUE(spinUntil([&] { return wallet.now() && wallet.now()->dealWalletText == sampleWorldMoney(dealWallet - 125000); }));
    const auto& rows = wallet.now()->transactions;
    // Searches the rows instead of taking the first one, since the deal wallet's movements share
    // the list with others. The text "1,250.00" is the 125000 that was paid.
    EXPECT_TRUE(std::any_of(rows.begin(), rows.end(), [](const TxItem& t) {
        return t.isDealWallet() && t.direction == TxDirection::outbound && t.amountText == QStringLiteral("1,250.00");
    }));
    // more than the deal wallet holds is refused, and nothing moves
    const auto mock = std::dynamic_pointer_cast<MockTradeRepository>(trades);
    ASSERT_TRUE(mock);
    const QString big = mock->addShowroomDeal(QStringLiteral("متجر النور"), QStringLiteral("خلاط"), QStringLiteral("Blender"), 50000);
    // A key of its own keeps this from being treated as a repeat of the first payment. The refusal
    // must not fall back on the spendable money either, which is why both balances and the held
    // amount are checked after it.
    EXPECT_ANY_THROW(runTask(trades->fundTrade(big, QStringLiteral("k2"), QStringLiteral("t"), TradeFundingSource::escrow)));
    EXPECT_EQ(world->dealWalletMinor(), dealWallet - 125000);
    EXPECT_EQ(world->availableMinor(), available);
    EXPECT_FALSE(world->heldFor(big));
}

TEST(SampleWorldDeals, TheDealWalletsMoneyIsThePriceOfASoldDealInTheList) {
    auto c = sampleWorldContainer(AppEnv::dev);
    const std::shared_ptr<SampleWorld> world = c->read(sampleWorldProvider);
    const auto trades = c->read(tradeRepositoryProvider);
    // Two independent sums are built in this test: the completed sales in the deal list, and the
    // deal wallet's incoming rows. Both must equal the balance the world reports, so the money can
    // be traced to deals the person can open.
    qint64 sold = 0;
    std::optional<Trade> sale;
    for (const Trade& t : runTask(trades->fetchTrades(std::nullopt)).trades) {
        // Purchases and unfinished sales are left out. Only a completed sale has paid its price to
        // the seller.
        if (t.myRole != QStringLiteral("seller") || t.status != TradeStatus::completed) continue;
        sold += t.amountMinor.value_or(QString()).toLongLong();
        sale = t;
        EXPECT_EQ(t.sellerName, world->displayName());
        EXPECT_TRUE(t.buyerName && !t.buyerName->isEmpty());
    }
    // At least one sale must have been found. Without this check, an empty list and an empty deal
    // wallet would agree at zero.
    ASSERT_TRUE(sale);
    EXPECT_EQ(sold, world->dealWalletMinor());

    SampleWorldWalletView wallet(*c);
    ASSERT_TRUE(spinUntil([&] { return wallet.now() != nullptr; }));
    qint64 movedIn = 0;
    for (const TxItem& t : wallet.now()->transactions) {
        if (!t.isDealWallet()) continue;
        // At the start nothing has been paid out of the deal wallet, so an outgoing row here would
        // mean the rows no longer add up to the balance.
        EXPECT_EQ(t.direction, TxDirection::inbound);
        // The rows carry formatted text, so the thousands separators are removed before parsing:
        // "1,250.00" becomes "1250.00" and then 125000. The text is copied first because remove()
        // changes it in place. A text that does not parse adds 0 and makes the sum below too
        // small.
        movedIn += qint64(parseMajorToMinorUnits(QString(t.amountText).remove(QLatin1Char(','))).value_or(MinorUnits(0)));
        // its row opens the deal it came from, under the deal's words
        ASSERT_TRUE(t.tradeId);
        // Follows the row to its deal and compares the words on both, so renaming the deal in just
        // one of the two places is noticed.
        const Trade deal = runTask(trades->fetchTrade(*t.tradeId));
        EXPECT_EQ(t.dealName, deal.description);
        EXPECT_EQ(t.counterpartyName, deal.buyerName);
    }
    EXPECT_EQ(movedIn, world->dealWalletMinor());
    EXPECT_EQ(wallet.now()->dealWalletText, sampleWorldMoney(world->dealWalletMinor()));
}

// A deal's chat is that deal's: only the sample the deal conversation is about opens it, and a
// new deal opens no other deal's chat.
TEST(SampleWorldDeals, EachDealOpensOnlyItsOwnDealChat) {
    auto c = sampleWorldContainer(AppEnv::dev);
    const auto trades = c->read(tradeRepositoryProvider);
    const auto chats = c->read(chatDealRepositoryProvider);
    // A new deal is added before the list is read. It has no conversation of its own, and so it
    // must not come back with a chat that belongs to another deal.
    TradeCreateDraft draft;
    draft.creatorRole = TradePartyRole::seller;
    draft.amount = QStringLiteral("3600.00");
    draft.description = QStringLiteral("A used laptop");
    runTask(trades->createTrade(draft));
    const std::vector<Trade> deals = runTask(trades->fetchTrades(std::nullopt)).trades;
    ASSERT_GE(deals.size(), 4u);
    int withChat = 0;
    for (const Trade& t : deals) {
        SCOPED_TRACE(t.tradeId.toStdString());
        // A deal without a chat is fine. What must not happen is a chat id that leads to a
        // conversation about a different deal, which the comparison below would catch.
        if (!t.dealChatId) continue;
        ++withChat;
        EXPECT_EQ(runTask(chats->fetchDealChat(*t.dealChatId)).tradeId.value_or(QString()), t.tradeId);
    }
    // Exactly one, counted over all deals including the new one. Zero would mean the loop compared
    // nothing, and two would mean a deal has borrowed a chat.
    EXPECT_EQ(withChat, 1);
}

TEST(SampleWorldDeals, TheSignedInPersonIsTheBuyerOfAShowroomDealAndNeverAcceptsTheirOwn) {
    auto c = sampleWorldContainer(AppEnv::dev);
    const SamplePerson me = c->read(sampleWorldProvider)->me();
    const auto trades = c->read(tradeRepositoryProvider);

    // This deal can be opened by its id before it appears in the person's list, as a showroom link
    // would open it. The buyer's name and phone must already be those of the signed-in person.
    const Trade showroom = runTask(trades->fetchTrade(QStringLiteral("00000000-0000-0000-0000-000000000001")));
    EXPECT_EQ(showroom.myRole, QStringLiteral("buyer"));
    EXPECT_EQ(showroom.buyerName, me.nameAr);
    EXPECT_EQ(showroom.buyerPhone, me.phone);
    EXPECT_NE(showroom.sellerName, me.nameAr);
    // once accepted and paid it is the person's deal: in the list, as held as the wallet says
    const auto inList = [&](const QString& id) -> std::optional<Trade> {
        for (const Trade& t : runTask(trades->fetchTrades(std::nullopt)).trades)
            if (t.tradeId == id) return t;
        return std::nullopt;
    };
    EXPECT_FALSE(inList(showroom.tradeId)) << "not started yet";
    // Acceptance comes before payment, as for any deal. After both, the deal has to be in the list
    // with the paid status, and the wallet must hold exactly its price.
    runTask(trades->acceptTrade(showroom.tradeId));
    runTask(trades->fundTrade(showroom.tradeId, QStringLiteral("k"), QStringLiteral("t"), TradeFundingSource::meeza));
    const std::optional<Trade> paid = inList(showroom.tradeId);
    ASSERT_TRUE(paid);
    EXPECT_EQ(paid->status, TradeStatus::fundedAwaitingCommitment);
    EXPECT_EQ(c->read(sampleWorldProvider)->heldFor(showroom.tradeId), paid->amountMinor->toLongLong());

    // The person creates this deal as the buyer and names the other side by phone. The page
    // decides who may accept by comparing the creator with the viewer, so the id stored as creator
    // has to be the person's own.
    TradeCreateDraft draft;
    draft.creatorRole = TradePartyRole::buyer;
    draft.counterpartyPhone = QStringLiteral("01000000222");
    draft.amount = QStringLiteral("500.00");
    draft.description = QStringLiteral("A lamp");
    const TradeCreateResult made = runTask(trades->createTrade(draft));
    const Trade mine = runTask(trades->fetchTrade(made.tradeId));
    EXPECT_EQ(mine.creatorId, me.id) << "the page asks the other side to accept, not its creator";
    EXPECT_EQ(mine.buyerName, me.nameAr);

    EXPECT_EQ(runTask(trades->fetchTrade(QStringLiteral("trade-freelance-1"))).tradeType, TradeType::service)
        << "a quote's deal keeps the quote's kind";
}

// Every sample showroom a user can reach is its own store, and a deal started there is that
// store's; an address no sample has is refused, never answered with another store.
TEST(SampleWorldDeals, EachSampleShowroomIsItsOwnStoreAndItsDealNamesIt) {
    // Store names are compared in English first. The language is changed later in the test to show
    // that the names of an existing deal change with it.
    RuntimeLocalizations::use(QStringLiteral("en"));
    auto c = sampleWorldContainer(AppEnv::dev);
    const auto store = c->read(merchantStoreRepositoryProvider);
    // Lists what each address must open: the store's name and how many products it offers.
    // Different names for different addresses prove that no store answers for another.
    struct Case {
        const char* slug;
        const char* name;
        std::size_t offerings;
    };
    for (const Case& k : {Case{"demo-store", "Test Store", 2}, Case{"nile-store", "Nile Store", 1},
                          Case{"zamalek-threads", "Zamalek Threads", 1}, Case{"delta-home", "Delta Home Goods", 1},
                          Case{"nile-escrow", "Nile Escrow Desk", 1}}) {
        SCOPED_TRACE(k.slug);
        const PublicShowroom s = runTask(store->fetchPublicShowroom(QString::fromLatin1(k.slug)));
        EXPECT_EQ(s.businessSlug, QString::fromLatin1(k.slug));
        EXPECT_EQ(s.businessName, QString::fromLatin1(k.name));
        EXPECT_EQ(s.templates.size(), k.offerings);
        EXPECT_GT(s.completedTrades, 0) << "a store the reels show has deals behind it";
    }
    try {
        // The unknown address has to fail with a code a page can act on. Returning some default
        // store would let a person start a deal with a seller they did not choose.
        runTask(store->fetchPublicShowroom(QStringLiteral("no-such-store")));
        ADD_FAILURE() << "an unknown address opened a store";
    } catch (const MerchantDataException& e) {
        EXPECT_EQ(e.code(), QStringLiteral("not_found"));
    }

    const SamplePerson me = c->read(sampleWorldProvider)->me();
    const auto trades = c->read(tradeRepositoryProvider);
    const PublicShowroom threads = runTask(store->fetchPublicShowroom(QStringLiteral("zamalek-threads")));
    // The store repository returns the id of a deal that the trade repository can then open. The
    // two must share one set of deals, or the fetch on the next line would not find it.
    const QString id = runTask(store->startDealFromTemplate(threads.templates.front().id, std::nullopt, std::nullopt, std::nullopt, 2));
    const Trade deal = runTask(trades->fetchTrade(id));
    EXPECT_EQ(deal.sellerName, QStringLiteral("Zamalek Threads"));
    EXPECT_EQ(deal.description, QStringLiteral("Genuine leather handbag"));
    EXPECT_EQ(deal.amountMinor, QStringLiteral("300000"));
    EXPECT_EQ(deal.buyerPhone, me.phone);
    EXPECT_EQ(deal.myRole, QStringLiteral("buyer"));
    // the deal page's seller record is the store's own, as its showroom shows it
    const CounterpartyTrustSummary seller = runTask(c->read(trustScoreRepositoryProvider)->fetchCounterparty(id));
    EXPECT_EQ(seller.displayName, QStringLiteral("Zamalek Threads"));
    EXPECT_EQ(seller.trust.completedTrades, threads.completedTrades);
    RuntimeLocalizations::use(QStringLiteral("ar"));
    EXPECT_EQ(runTask(trades->fetchTrade(id)).sellerName, QStringLiteral(u"خيوط الزمالك")) << "the store's name follows the language";
    // Starting from a basket must create a second deal, even though the product is the same as
    // before. It is read under Arabic and has to name the same store in that language.
    const QString basket = runTask(store->startDealFromCart({CartItem{threads.templates.front().id, 1}}));
    EXPECT_NE(basket, id);
    EXPECT_EQ(runTask(trades->fetchTrade(basket)).sellerName, QStringLiteral(u"خيوط الزمالك"));
}

// No sample product shows an empty picture box: each has its photo in the one picture cache,
// the same one wherever it shows (its showroom, the store's own list, a reel's buy card, the
// marketers' board).
TEST(SampleWorldDeals, EverySampleProductHasOnePhotoWhereverItShows) {
    auto c = sampleWorldContainer(AppEnv::dev);
    const auto store = c->read(merchantStoreRepositoryProvider);
    const auto pictures = c->read(imageCacheProvider);
    // Remembers the picture address seen for each product id. It is filled by all the places
    // visited below, which is how a product with different photos on two pages is found.
    QHash<QString, QString> photoOf;
    // Checks one product: it has an address, the picture cache has an image under it, and the
    // address matches any seen earlier. A failed ASSERT leaves this lambda only, so the remaining
    // products are still checked and reported by id.
    const auto check = [&](const QString& product, const std::optional<QString>& url) {
        SCOPED_TRACE(product.toStdString());
        ASSERT_TRUE(url && !url->isEmpty());
        const std::optional<QImage> image = pictures->cached(*url);
        ASSERT_TRUE(image && !image->isNull()) << "no picture under " << url->toStdString();
        if (photoOf.contains(product)) {
            EXPECT_EQ(photoOf.value(product), *url) << "two photos of one product";
        }
        photoOf.insert(product, *url);
    };
    // The four sources visited from here on are the showrooms, the store's own product list, the
    // reel's buy card and the marketers' board. Each goes through the same check, so the order
    // does not matter.
    for (const SampleShowroom& sample : sampleShowrooms())
        for (const MerchantProduct& p : runTask(store->fetchPublicShowroom(sample.slug)).templates) check(p.id, p.coverImageUrl);
    for (const MerchantProduct& p : runTask(store->fetchProducts())) check(p.id, p.coverImageUrl);
    const std::optional<ReelDeal> handbag = runTask(store->fetchReelDeal(QString::fromLatin1(kSampleHandbagId)));
    ASSERT_TRUE(handbag);
    check(handbag->id, handbag->coverImageUrl);
    // The board's offers on showroom products, known by their titles.
    int offers = 0;
    // An offer is matched to a product by its title in either language, so the test works
    // whichever language is active. Offers whose title matches no showroom product are skipped.
    for (const Opportunity& o : runTask(c->read(marketerRepositoryProvider)->fetchOpportunities()))
        for (const SampleShowroom& sample : sampleShowrooms())
            for (const SampleShowroomProduct& p : sample.products)
                if (p.titleAr == o.title || p.titleEn == o.title) {
                    check(p.id, o.imageUrl);
                    ++offers;
                }
    // Because unmatched offers are skipped, a renamed product would silently drop out of the
    // comparison. Requiring at least three matches keeps that from going unnoticed.
    EXPECT_GE(offers, 3);
}

// The creator market's window is a program run of its own: a clip bought there is still bought,
// and still out of the wallet with its own reference, when the main window starts next.
TEST(SampleWorldMoneyMoves, AClipBoughtInOneRunShowsInTheNextRunsWalletAndMarket) {
    // The store lives outside the containers and is handed to each of them. It is what survives
    // when the first container is destroyed, in the way a file on disk survives a closed program.
    auto keep = std::make_shared<MemoryProtectedStore>();
    const auto run = [&] {
        return sampleWorldContainer(AppEnv::dev, {sampleWorldKeepStoreProvider.overrideWithValue(std::shared_ptr<ProtectedStore>(keep))});
    };
    qint64 availableAfter = 0;
    QString reference;
    std::size_t samplePurchases = 0;
    {
        auto market = run();
        // The samples already contain purchases, so the number is noted before buying. The second
        // run is then compared with this number plus one.
        samplePurchases = runTask(market->read(creatorRepositoryProvider)->purchases()).size();
        runTask(market->read(creatorRepositoryProvider)->buy(QStringLiteral("clip-1"), QStringLiteral("COPY"), QStringLiteral("k")));
        const std::shared_ptr<SampleWorld> world = market->read(sampleWorldProvider);
        // The balance and the reference are copied out because the world that knows them
        // disappears with this scope. The second run must arrive at the same values by itself.
        availableAfter = world->availableMinor();
        ASSERT_EQ(world->activity().size(), 1u);
        reference = world->activity().front().reference;
    }
    // A second container over the same store. It starts from the sample balances and then applies
    // the kept purchases, so the figures are right only after that reading has finished.
    auto c = run();
    SampleWorldWalletView wallet(*c);
    // the wallet shows it once the kept purchases are read back, through the money views' refresh
    ASSERT_TRUE(spinUntil([&] {
        const WalletSnapshot* s = wallet.now();
        return s && s->spendableText == sampleWorldMoney(availableAfter);
    }));
    const std::shared_ptr<SampleWorld> world = c->read(sampleWorldProvider);
    ASSERT_EQ(world->activity().size(), 1u);
    // The reference must be the original one. If the purchase were booked anew on each start, the
    // person would see the same payment under a different number every time.
    EXPECT_EQ(world->activity().front().reference, reference);
    EXPECT_EQ(wallet.now()->transactions.front().id, reference);
    EXPECT_EQ(wallet.now()->totalText, sampleWorldMoney(world->unifiedMinor()));
    // the market knows it as bought, so it is not offered (nor paid) a second time
    const auto creator = c->read(creatorRepositoryProvider);
    EXPECT_TRUE(runTask(creator->detail(QStringLiteral("clip-1"))).myPurchase);
    ASSERT_EQ(runTask(creator->purchases()).size(), samplePurchases + 1);
    // a new purchase in this run is kept beside it, with a reference of its own
    runTask(creator->buy(QStringLiteral("clip-2"), QStringLiteral("COPY"), QStringLiteral("k2")));
    ASSERT_EQ(world->keptPurchases().size(), 2u);
    EXPECT_NE(world->keptPurchases()[1].reference, reference);
    // the activity names each clip as the market shows it, in both languages, never by its listing id
    runTask(creator->buy(QStringLiteral("clip-3"), QStringLiteral("COPY"), QStringLiteral("k3")));
    ASSERT_EQ(world->keptPurchases().size(), 3u);
    // Connects each position in the kept purchases with the clip's title in both languages. The
    // English titles are read as UTF-8, not Latin-1, because one of them contains a character
    // outside ASCII.
    const struct {
        std::size_t kept;
        const char16_t* ar;
        const char* en;
    } titles[] = {{0, u"سماعة لاسلكية · X2", "Wireless earbuds · X2"}, {1, u"خلاط كهربائي", "Blender"}, {2, u"طبخ", "Cooking"}};
    for (const auto& t : titles) {
        SCOPED_TRACE(t.en);
        EXPECT_EQ(world->keptPurchases()[t.kept].titleAr, QString::fromUtf16(t.ar));
        EXPECT_EQ(world->keptPurchases()[t.kept].titleEn, QString::fromUtf8(t.en));
    }
}

// The samples' history keeps one clock across restarts: the first run keeps its start, and a
// later run dates the wallet's fixed rows and the deals' earlier steps from it, not from its own.
TEST(SampleWorldClock, TheSamplesHistoryKeepsTheFirstRunsClockAcrossRestarts) {
    // Shared by both runs, like a store on disk. The test then rewrites the kept time in it, which
    // gives the second run an older history without any real waiting.
    auto keep = std::make_shared<MemoryProtectedStore>();
    const auto run = [&] {
        return sampleWorldContainer(AppEnv::dev, {sampleWorldKeepStoreProvider.overrideWithValue(std::shared_ptr<ProtectedStore>(keep))});
    };
    const QString key = QString::fromLatin1(kSampleWorldHistoryKey);
    {
        auto first = run();
        const std::shared_ptr<SampleWorld> world = first->read(sampleWorldProvider);
        // The start is written in the background, so the test polls the store until a value
        // appears. Reading it once straight away could find nothing.
        ASSERT_TRUE(spinUntil([&] { return runTask(keep->read(key)).has_value(); })) << "the first run keeps its start";
        // The time is stored with milliseconds and parsed with the same format. Plain ISO text
        // would lose the fraction, and the exact comparison with at(0) would fail.
        EXPECT_EQ(QDateTime::fromString(*runTask(keep->read(key)), Qt::ISODateWithMs), world->at(0));
    }
    // As if the first run had started 21 minutes before this one.
    const QDateTime earlier = QDateTime::currentDateTimeUtc().addSecs(-21 * 60);
    runTask(keep->write(key, earlier.toString(Qt::ISODateWithMs)));
    auto second = run();
    const std::shared_ptr<SampleWorld> world = second->read(sampleWorldProvider);
    SampleWorldWalletView wallet(*second);
    // The kept time is read after the world has been created, so at(0) moves to it a moment later.
    // Until then it may still give this run's own start.
    ASSERT_TRUE(spinUntil([&] { return world->at(0) == earlier; })) << world->at(0).toString(Qt::ISODate).toStdString();
    // The world keeps two times apart: at() counts from the first run, and start() belongs to the
    // current one. Using one for the other would either shift the history on each restart or date
    // new events in the past.
    EXPECT_GT(world->start(), earlier) << "live dates still count from this run";
    // the wallet's first fixed row reads the first run's time
    const QString shown = MockWalletRepository::sampleWhen(world->at(-25).toLocalTime(), world->now().toLocalTime().date());
    ASSERT_TRUE(spinUntil([&] {
        const WalletSnapshot* s = wallet.now();
        if (!s) return false;
        // Finds the fixed row by its id, since its position may change. If the row is missing or
        // still has its old time, the result is false and the wait continues.
        for (const TxItem& t : s->transactions)
            if (t.id == u"tx_001") return t.subtitle.endsWith(shown);
        return false;
    })) << shown.toStdString();
}

TEST(SampleWorldDeals, ShipmentsShowOnlyOnceTheDealIsUnderWay) {
    auto c = sampleWorldContainer(AppEnv::dev);
    const auto shipping = c->read(insp::shippingRepositoryProvider);
    const auto trades = c->read(tradeRepositoryProvider);
    EXPECT_TRUE(runTask(shipping->fetchTradeShipments(QStringLiteral("trade-demo-1"))).empty()) << "not accepted yet";
    // The delivered deal shows that shipments are returned at all, so the empty answer above means
    // "not yet" and not "never".
    EXPECT_FALSE(runTask(shipping->fetchTradeShipments(QStringLiteral("trade-demo-ready"))).empty()) << "delivered";
    // The same deal is moved forward through acceptance, payment and the seller's commitment.
    // After that the query that gave nothing at the start must return its shipment.
    runTask(trades->acceptTrade(QStringLiteral("trade-demo-1")));
    runTask(trades->fundTrade(QStringLiteral("trade-demo-1"), QStringLiteral("k"), QStringLiteral("t"), TradeFundingSource::meeza));
    runTask(trades->acknowledgeSellerCommitment(QStringLiteral("trade-demo-1")));
    EXPECT_FALSE(runTask(shipping->fetchTradeShipments(QStringLiteral("trade-demo-1"))).empty()) << "under way";
}

// Both sample deals showed one shared parcel: handed over before the deal was paid, and received on
// one deal meant received on the other.
TEST(SampleWorldDeals, EachDealsParcelIsItsOwnAndFollowsItsStage) {
    auto c = sampleWorldContainer(AppEnv::dev);
    const auto world = c->read(sampleWorldProvider);
    const auto shipping = c->read(insp::shippingRepositoryProvider);
    const auto trades = c->read(tradeRepositoryProvider);
    runTask(trades->fetchTrades(std::nullopt));
    // Fetches a deal's parcels anew and expects exactly one. If there is none, an empty shipment
    // is returned so that the test can go on and report the later comparisons too.
    const auto only = [&](const char* id) {
        const std::vector<insp::TrackedShipment> list = runTask(shipping->fetchTradeShipments(QString::fromLatin1(id)));
        EXPECT_EQ(list.size(), 1u) << id;
        return list.empty() ? insp::TrackedShipment() : list.front();
    };
    // the delivered deal's parcel was handed over after the wallet held its money, and waits for the buyer
    const insp::TrackedShipment delivered = only("trade-demo-ready");
    ASSERT_TRUE(delivered.handedOverAt);
    // The handover has to fall after the moment at offset -140 and no later than the start of the
    // run. This keeps the parcel's history in step with the deal's.
    EXPECT_GT(QDateTime::fromString(*delivered.handedOverAt, Qt::ISODate), world->at(-140));
    EXPECT_LE(QDateTime::fromString(*delivered.handedOverAt, Qt::ISODate), world->start());
    EXPECT_TRUE(delivered.canConfirmReceipt);
    // the other deal, once under way, has its own parcel: the carrier is chosen, nothing handed over yet
    runTask(trades->acceptTrade(QStringLiteral("trade-demo-1")));
    runTask(trades->fundTrade(QStringLiteral("trade-demo-1"), QStringLiteral("k"), QStringLiteral("t"), TradeFundingSource::meeza));
    runTask(trades->acknowledgeSellerCommitment(QStringLiteral("trade-demo-1")));
    const insp::TrackedShipment underWay = only("trade-demo-1");
    // Both the id and the tracking code must differ. With a shared id, confirming one parcel would
    // confirm the other as well.
    EXPECT_NE(underWay.id, delivered.id);
    EXPECT_NE(underWay.code, delivered.code);
    EXPECT_EQ(underWay.stage(), insp::ShipmentStage::pickupPending);
    EXPECT_FALSE(underWay.canConfirmReceipt);
    // receiving one parcel leaves the other as it was
    runTask(shipping->confirmReceived(delivered.id));
    EXPECT_EQ(only("trade-demo-ready").stage(), insp::ShipmentStage::received);
    EXPECT_EQ(only("trade-demo-1").stage(), insp::ShipmentStage::pickupPending);
    // once that deal is delivered its parcel is handed over and waits for the buyer too
    runTask(trades->markDelivered(QStringLiteral("trade-demo-1"), std::nullopt));
    EXPECT_EQ(only("trade-demo-1").stage(), insp::ShipmentStage::awaitingRecipient);
}

namespace {
// The process's money-exit prompt for one test: records what it was asked and cancels.
struct SampleWorldCancellingPin {
    QStringList asked;
    SampleWorldCancellingPin() {
        // The outer lambda is an ordinary function, so the request is recorded at the moment it is
        // made. The inner one is the coroutine, and it captures nothing, so nothing it needs can
        // vanish while it is suspended. Its empty result means the person cancelled.
        MoneyExitAuthorizerSlot::install([this](QString action, QString target) -> QCoro::Task<std::optional<QString>> {
            asked.push_back(action + QLatin1Char(':') + target);
            return []() -> QCoro::Task<std::optional<QString>> { co_return std::nullopt; }();
        });
    }
    // The slot is shared by the whole process. Without this line it would go on calling into a
    // destroyed object when a later test moves money.
    ~SampleWorldCancellingPin() { MoneyExitAuthorizerSlot::clear(); }
};
}  // namespace

// What a workspace says of a sample is what the page it opens says: a quote's deal has the quote's
// title and amount, and a marketer's link names the product and store its visit opens. Both
// follow a language switch.
TEST(SampleWorldDeals, AQuoteAndALinkAgreeWithTheDealAndTheShowroomTheyOpenInEitherLanguage) {
    for (const char* language : {"ar", "en"}) {
        SCOPED_TRACE(language);
        // The container is always built under Arabic, and the wanted language is set afterwards.
        // In the English round, any text that was fixed during construction instead of being
        // chosen on reading will show up as Arabic.
        RuntimeLocalizations::use(QStringLiteral("ar"));
        auto c = sampleWorldContainer(AppEnv::dev);
        RuntimeLocalizations::use(QString::fromLatin1(language));
        const std::shared_ptr<FreelancerRepository> quotes = c->read(freelancerRepositoryProvider);
        const std::shared_ptr<FreelanceDealRepository> work = c->read(freelanceDealRepositoryProvider);
        const std::shared_ptr<TradeRepository> trades = c->read(tradeRepositoryProvider);
        // These two quotes get their deals by different routes, one by acceptance and one by
        // opening a deal. The loop below then compares each quote that has a contract with the
        // deal it leads to.
        runTask(quotes->acceptQuote(QStringLiteral("q-201")));
        runTask(work->openDeal(QStringLiteral("q-203")));
        int deals = 0;
        for (const FreelancerQuote& q : runTask(quotes->fetchQuotesForMe())) {
            if (!q.hasContract()) continue;
            SCOPED_TRACE(q.id.toStdString());
            ++deals;
            const Trade t = runTask(trades->fetchTrade(*q.contractId));
            EXPECT_EQ(t.description, q.title);
            EXPECT_EQ(t.amountMinor, q.amountMinor);
            EXPECT_EQ(runTask(quotes->fetchQuote(q.id)).quote.title, q.title);
        }
        // The loop skips quotes without a deal, so the count makes sure the comparisons really ran
        // for all three that should have one.
        EXPECT_EQ(deals, 3);

        const std::shared_ptr<MarketerRepository> marketer = c->read(marketerRepositoryProvider);
        const MarketerOfferSellerSlug sellerOf = c->read(marketerOfferSellerSlugProvider);
        int links = 0;
        for (const MarketerLink& l : runTask(marketer->fetchLinks())) {
            // Links without an item title name no product, so there is nothing to compare with a
            // showroom.
            if (!l.itemTitle) continue;
            SCOPED_TRACE(l.token.toStdString());
            ++links;
            const MarketerVisit v = runTask(marketer->visit(l.token));
            ASSERT_TRUE(v.templateId);
            const SampleShowroomProduct* product = sampleShowroomProduct(*v.templateId);
            // The seller is looked up from the product the visit opens, not from the link. Product
            // and store are then found in the sample tables, and the link's own words have to
            // match them in the language shown.
            const std::optional<QString> slug = runTask(sellerOf(c.get(), *v.templateId));
            ASSERT_TRUE(product && slug);
            const SampleShowroom* store = sampleShowroom(*slug);
            ASSERT_TRUE(store);
            EXPECT_EQ(*l.itemTitle, tr2(product->titleAr, product->titleEn));
            EXPECT_EQ(l.merchantName, tr2(store->nameAr, store->nameEn));
        }
        EXPECT_GE(links, 2);
        const insp::InspectionDetail fee = runTask(c->read(insp::expertRepositoryProvider)->fetchRequest(QStringLiteral("insp-fee-1")));
        EXPECT_EQ(fee.request.itemTitle, tr2(QStringLiteral("آيفون 13، 128 جيجا"), QStringLiteral("iPhone 13, 128 GB")));
        EXPECT_EQ(fee.request.expertName, tr2(QStringLiteral("هاني فتحي"), QStringLiteral("Hany Fathy")));
        for (const Opportunity& o : runTask(marketer->fetchOpportunities())) {
            const QString shown = o.title.value_or(QString()) + o.merchantName.value_or(QString());
            // Title and merchant are joined, and the text counts as Arabic if it has a single
            // character from U+0600 to U+06FF. In the English round this means that neither part
            // may contain Arabic at all.
            const bool arabic = shown.contains(QRegularExpression(QStringLiteral("[\\x{0600}-\\x{06FF}]")));
            EXPECT_EQ(arabic, QLatin1String(language) == u"ar") << shown.toStdString();
        }
    }
    RuntimeLocalizations::use(QStringLiteral("ar"));
}

// A paid fee is paid once, under the name of whom it pays, and what it paid for opens.
TEST(SampleWorldMoneyMoves, APaidFeeNamesItsPayeeOpensWhatItPaysForAndIsNotTakenTwice) {
    auto c = sampleWorldContainer(AppEnv::dev);
    const std::shared_ptr<SampleWorld> world = c->read(sampleWorldProvider);
    // Fetches the domains again on each call, so it shows the state after the latest payment. If
    // the type is not listed it returns unknown, which matches neither of the expected states.
    const auto status = [&](const char* type) {
        for (const UserDomain& d : runTask(c->read(domainsRepositoryProvider)->fetchMyDomains()).domains)
            if (d.domainType == QLatin1String(type)) return d.status;
        return DomainStatus::unknown;
    };
    // The domain must be waiting for its payment first. Otherwise finding it active afterwards
    // would prove nothing.
    ASSERT_EQ(status("SUPERVISOR"), DomainStatus::pendingPayment);
    runTask(c->read(domainBillingRepositoryProvider)->pay(QStringLiteral("SUPERVISOR"), QStringLiteral("k")));
    EXPECT_EQ(status("SUPERVISOR"), DomainStatus::active);

    const std::shared_ptr<insp::ExpertRepository> experts = c->read(insp::expertRepositoryProvider);
    runTask(experts->payFee(QStringLiteral("insp-fee-1")));
    // One row for the domain and one for the inspection, with the inspection in front because it
    // was paid last. Its title is the name of the expert, not a general word for the fee.
    ASSERT_EQ(world->activity().size(), 2u);
    EXPECT_EQ(world->activity().front().titleEn, QStringLiteral("Hany Fathy"));
    EXPECT_EQ(world->activity().front().titleAr, QStringLiteral("هاني فتحي"));
    // Noted after both fees. The check at the end allows a difference of 7500, the carrier's
    // quote, so a second inspection fee slipping through would be noticed there.
    const qint64 available = world->availableMinor();
    // The request is what decides here, not a key: once its fee is paid, another payment has to
    // fail with an error and not quietly succeed again.
    EXPECT_ANY_THROW(runTask(experts->payFee(QStringLiteral("insp-fee-1"))));
    const std::shared_ptr<insp::ShippingRepository> carriers = c->read(insp::shippingRepositoryProvider);
    runTask(carriers->chooseOffer(QStringLiteral("sq-1")));
    EXPECT_EQ(world->activity().front().titleEn, QStringLiteral("Bosta Express"));
    // the request has its carrier: the other quote is gone with it
    EXPECT_TRUE(runTask(carriers->fetchOffersFor(QStringLiteral("shp-req-1"))).empty());
    EXPECT_EQ(world->availableMinor(), available - 7500);
}

// A carrier's quote with no company name was booked under "ناقل" alone, so the activity kept
// Arabic after a switch to English.
TEST(SampleWorldMoneyMoves, AFeeWithoutAPayeeNameIsNamedInBothLanguages) {
    auto c = sampleWorldContainer(AppEnv::dev);
    const std::shared_ptr<SampleWorld> world = c->read(sampleWorldProvider);
    // This quote comes without a company name, so the booking needs a general word in its place.
    // Both languages are stored with the row, which is why both titles can be checked without
    // switching.
    runTask(c->read(insp::shippingRepositoryProvider)->chooseOffer(QStringLiteral("sq-2")));
    ASSERT_EQ(world->activity().size(), 1u);
    EXPECT_EQ(world->activity().front().titleAr, QStringLiteral("ناقل"));
    EXPECT_EQ(world->activity().front().titleEn, QStringLiteral("Carrier"));
}

// The domains' dates sit on the samples' clock: those held before the run lie before its start,
// and one paid in the run is active from the time its fee shows in the activity, paid once.
TEST(SampleWorldClock, DomainDatesFollowTheSamplesStartAndThePaymentsActivity) {
    auto c = sampleWorldContainer(AppEnv::dev);
    const std::shared_ptr<SampleWorld> world = c->read(sampleWorldProvider);
    const std::shared_ptr<DomainBillingRepository> billing = c->read(domainBillingRepositoryProvider);
    // The payment is made first so that the list below contains one domain activated in this run
    // next to those that were active before it.
    runTask(billing->pay(QStringLiteral("SUPERVISOR"), QStringLiteral("k")));
    ASSERT_EQ(world->activity().size(), 1u);
    const qint64 available = world->availableMinor();
    int before = 0;
    for (const UserDomain& d : runTask(c->read(domainsRepositoryProvider)->fetchMyDomains()).domains) {
        if (!d.activatedAt) continue;
        SCOPED_TRACE(d.domainType.toStdString());
        if (d.domainType == u"SUPERVISOR") {
            // Compared as text, in UTC and to the second, with the time of the activity row.
            // Taking the clock twice, once for the domain and once for the wallet, could give two
            // different times.
            EXPECT_EQ(*d.activatedAt, world->activity().front().at.toUTC().toString(Qt::ISODate));
            continue;
        }
        // The older domains must have been activated within the year before the run began. A fixed
        // date in the samples would pass for a while and then fall out of this range.
        const QDateTime at = QDateTime::fromString(*d.activatedAt, Qt::ISODate);
        EXPECT_LT(at, world->start());
        EXPECT_GT(at, world->start().addYears(-1));
        ++before;
    }
    // Domains without an activation date are skipped and the one just paid is handled apart, so
    // this count makes sure that the date range was checked on eight others.
    EXPECT_EQ(before, 8);
    try {
        // The key is new, so this is a second purchase and not a retry. It has to be refused
        // because the domain is already active, and neither the balance nor the activity may
        // change.
        runTask(billing->pay(QStringLiteral("SUPERVISOR"), QStringLiteral("k2")));
        ADD_FAILURE() << "paid twice";
    } catch (const DomainBillingException& e) {
        EXPECT_EQ(e.failure(), DomainBillingFailure::alreadyActive);
    }
    EXPECT_EQ(world->availableMinor(), available);
    EXPECT_EQ(world->activity().size(), 1u);
}

// Goes through the operations that let money out and answers each prompt with a cancel. An
// operation passes if it asked exactly once, with the right action and target, ended in an error,
// and left balances, activity and deal state untouched.
TEST(SampleWorldMoneyExits, EveryDevMoneyExitAsksFirstAndACancelMovesNothing) {
    struct Exit {
        const char* asked;  // action:target
        std::function<void(di::ProviderContainer&)> act;
        // Most refusals carry this shared code, so a row names a code only where it differs. It is
        // compared only when the error is a CodedError.
        const char* code = kSampleMoneyExitCancelled;  // what the refusal carries, as its HTTP form does
    };
    const auto tradeStatus = [](di::ProviderContainer& c, const char* id) {
        return runTask(c.read(tradeRepositoryProvider)->fetchTrade(QString::fromLatin1(id))).status;
    };
    // The text before the colon is the kind of approval and the text after it is what is approved.
    // Some operations share one kind: both return calls ask as TRADE_RETURN_REFUND. Someone adding
    // a way for money to leave should add a row here.
    const std::vector<Exit> exits = {
        {"TRADE_RELEASE:trade-demo-ready", [](auto& c) { runTask(c.read(tradeRepositoryProvider)->confirmProduct(QStringLiteral("trade-demo-ready"))); }},
        {"TRADE_AMEND_APPROVE:trade-demo-1", [](auto& c) { runTask(c.read(tradeRepositoryProvider)->approveAmendment(QStringLiteral("trade-demo-1"))); }},
        {"TRADE_RETURN_REFUND:trade-demo-ready", [](auto& c) { runTask(c.read(tradeRepositoryProvider)->returnReceived(QStringLiteral("trade-demo-ready"))); }},
        {"TRADE_RETURN_REFUND:trade-demo-ready",
         [](auto& c) { runTask(c.read(tradeRepositoryProvider)->inspectionReturnReceived(QStringLiteral("trade-demo-ready"))); }},
        {"TRADE_RELEASE:trade-demo-1", [](auto& c) { runTask(c.read(dealV2RepositoryProvider)->releaseMilestone(QStringLiteral("trade-demo-1"), 1)); }},
        {"PAYOUT_ACCOUNT_CHANGE:self", [](auto& c) { runTask(c.read(dealSettingsRepositoryProvider)->savePayoutAccount(PayoutAccount{})); }},
        {"TRADE_RELEASE:trade-demo-escrow-contract-demo-3",
         [](auto& c) {
             // Creating the escrow deal needs no approval and just supplies the id. The prompt
             // must come from the release alone, and its target shows the id that the contract's
             // deal gets.
             const std::optional<QString> deal = runTask(c.read(contractRepositoryProvider)->ensureEscrow(QStringLiteral("contract-demo-3")));
             runTask(c.read(contractEscrowDealsProvider)->confirmProduct(deal.value_or(QString())));
         }},
        {"CONTRACT_TERMINATE:contract-demo-3", [](auto& c) { runTask(c.read(contractRepositoryProvider)->acceptTermination(QStringLiteral("contract-demo-3"))); }},
        {"PROOF_FILE_PAY:contract-demo-3",
         [](auto& c) { runTask(c.read(contractProofFileRepositoryProvider)->request(QStringLiteral("contract-demo-3"), QStringLiteral("k"), QStringLiteral("15000"))); }},
        {"CLIP_BUY:clip-1", [](auto& c) { runTask(c.read(creatorRepositoryProvider)->buy(QStringLiteral("clip-1"), QStringLiteral("COPY"), QStringLiteral("k"))); }},
        {"CLIP_OFFER:clip-1",
         [](auto& c) { runTask(c.read(creatorRepositoryProvider)->offer(QStringLiteral("clip-1"), QStringLiteral("COPY"), 100, QString(), QStringLiteral("k"))); }},
        {"PAYROLL_PAY:batch-3", [](auto& c) { runTask(c.read(payrollRepositoryProvider)->process(QStringLiteral("batch-3"), QStringLiteral("k"))); }},
        {"PAYROLL_CLAIM:SH-0201-01", [](auto& c) { runTask(c.read(payrollRepositoryProvider)->claim(QStringLiteral("SH-0201-01"))); }},
        {"CORPORATE_APPROVE:approval-2", [](auto& c) { runTask(c.read(companyTreasuryRepositoryProvider)->approve(QStringLiteral("approval-2"), QStringLiteral("k"))); }},
        {"CORPORATE_APPROVE:approval-3", [](auto& c) { runTask(c.read(companyTreasuryRepositoryProvider)->execute(QStringLiteral("approval-3"), QStringLiteral("k"))); }},
        {"CORPORATE_SETTLE:company-1",
         [](auto& c) {
             // The target of this prompt is the company, not the account number passed along. The
             // expected text above has company-1 after the colon.
             runTask(c.read(companyTreasuryRepositoryProvider)
                         ->requestSettlement(QStringLiteral("company-1"), 10000, QStringLiteral("EG00"), QStringLiteral("IBAN"), QStringLiteral("k")));
         }},
        {"WALLET_OUT:self", [](auto& c) { runTask(c.read(ccash::ccashPointRepositoryProvider)->transferToBank(50000, QStringLiteral("vault-1"), QStringLiteral("k"))); }},
        {"LEDGER_APPROVE:lr-1", [](auto& c) { runTask(c.read(chatLedgerRepositoryProvider)->approve(QStringLiteral("lr-1"))); }},
        {"LEDGER_APPROVE:lp-1", [](auto& c) { runTask(c.read(chatLedgerRepositoryProvider)->settle(QStringLiteral("lp-1"))); }},
        {"REEL_PROMOTE_PAY:reel-1",
         [](auto& c) { runTask(c.read(promotionRepositoryProvider)->start(PromoteStart{QStringLiteral("reel-1"), 1000000}, QStringLiteral("k"))); }},
        {"ZENVAR_PRO_PAY:self", [](auto& c) { runTask(c.read(zenvarProRepositoryProvider)->subscribe(QStringLiteral("k"))); }, ""},
        {"DOMAIN_PAY:self", [](auto& c) { runTask(c.read(domainBillingRepositoryProvider)->pay(QStringLiteral("MERCHANT"), QStringLiteral("k"))); }},
        {"EXPERT_FEE_PAY:insp-fee-1", [](auto& c) { runTask(c.read(insp::expertRepositoryProvider)->payFee(QStringLiteral("insp-fee-1"))); }},
        {"CUSTODY_RECEIVED:job-visit-1",
         [](auto& c) { runTask(c.read(insp::expertRepositoryProvider)->markItemReceived(QStringLiteral("job-visit-1"))); }},
        {"EXPERT_REPORT_DELIVER:job-ship-1",
         [](auto& c) { runTask(c.read(insp::expertRepositoryProvider)->deliverReport(QStringLiteral("job-ship-1"))); }},
        {"SHIPPING_FEE_PAY:eo-x", [](auto& c) { runTask(c.read(insp::shippingRepositoryProvider)->chooseOffer(QStringLiteral("eo-x"))); }},
        {"CUSTODY_RECEIVED:sc-1", [](auto& c) { runTask(c.read(insp::shippingRepositoryProvider)->confirmReceived(QStringLiteral("sc-1"))); }},
    };
    for (const Exit& exit : exits) {
        SCOPED_TRACE(exit.asked);
        // A new world for each row, so an operation that wrongly went through cannot change the
        // starting figures of the next one.
        auto c = sampleWorldContainer(AppEnv::dev);
        const std::shared_ptr<SampleWorld> world = c->read(sampleWorldProvider);
        const qint64 available = world->availableMinor(), locked = world->lockedMinor(), treasury = world->treasuryMinor();
        const TradeStatus ready = tradeStatus(*c, "trade-demo-ready");
        // Created after the figures have been read, and destroyed at the end of each round. Each
        // row therefore starts with an empty list of requests.
        SampleWorldCancellingPin pin;
        bool refused = false;
        try {
            exit.act(*c);
        } catch (const CodedError& e) {
            refused = true;
            EXPECT_EQ(e.code(), QString::fromLatin1(exit.code));
        } catch (...) {
            refused = true;  // refusals without a code of their own (the failure type says "cancelled")
        }
        EXPECT_TRUE(refused) << "went through without the PIN";
        // Compares the whole list, so an operation that asks twice, asks for the wrong thing or
        // does not ask at all fails here. An error thrown for another reason before the prompt is
        // caught this way as well.
        EXPECT_EQ(pin.asked, QStringList{QString::fromLatin1(exit.asked)});
        EXPECT_EQ(world->availableMinor(), available);
        EXPECT_EQ(world->lockedMinor(), locked);
        EXPECT_EQ(world->treasuryMinor(), treasury);
        EXPECT_TRUE(world->activity().empty());
        // The balances alone would miss a deal that was marked as released without its money being
        // moved, so its status is compared too.
        EXPECT_EQ(tradeStatus(*c, "trade-demo-ready"), ready);
    }
}

TEST(SampleWorldPeople, OneNameAndOneVerificationLevelOnEveryPageAndAnEditReachesThemAll) {
    // The person signs in with a placeholder for a name, as a new account would. The pages
    // therefore have to take the name from the sample profile, and the home header must not show
    // the placeholder.
    AuthUser signedIn;
    signedIn.userId = QStringLiteral("mock-user-1");
    signedIn.phoneNumber = QStringLiteral("+201001234567");
    signedIn.displayName = placeholderDisplayName();  // what the dev sign-in gives
    auto c = sampleWorldContainer(AppEnv::dev, {currentUserProvider.overrideWithValue(std::optional<AuthUser>(signedIn))});
    const std::shared_ptr<SampleWorld> world = c->read(sampleWorldProvider);
    const auto profiles = c->read(profileRepositoryProvider);
    const auto trades = c->read(tradeRepositoryProvider);
    const QString showroomDeal = QStringLiteral("00000000-0000-0000-0000-000000000001");

    // From here on each page's name is compared with the world's and not with a fixed text. The
    // same checks hold in any language and before the name is edited.
    const AccountProfile profile = runTask(profiles->fetchCurrentAccount());
    EXPECT_EQ(profile.displayName, world->displayName());
    EXPECT_EQ(homeHeaderName(signedIn, profile), world->displayName()) << "no \"knight\" stand-in for a person with a name";
    EXPECT_EQ(runTask(trades->fetchTrade(showroomDeal)).buyerName, world->displayName());
    const auto contracts = c->read(contractRepositoryProvider);
    const QString myContract = QStringLiteral("contract-demo-1");
    EXPECT_EQ(runTask(contracts->fetchContract(myContract)).contract.partyAName, world->displayName());
    EXPECT_EQ(profile.publicAccountId, world->me().account);

    // The account header, the home header and the trust card tell one level.
    EXPECT_EQ(profile.kycLevel >= 1, world->verified());
    EXPECT_EQ(runTask(c->read(ccash::ccashPointRepositoryProvider)->fetchVerificationLevel()).kycLevel >= 1, world->verified())
        << "the cash point's limit card";
    // The store's header and its showroom: the same store under one name, the person's one level.
    const MerchantStats store = runTask(c->read(merchantRepositoryProvider)->fetchStats());
    // The showroom is opened with the address that the store's header gives. A missing address
    // becomes an empty text, so the header has to name a store that can really be opened.
    const PublicShowroom showroom = runTask(c->read(merchantStoreRepositoryProvider)->fetchPublicShowroom(store.businessSlug.value_or(QString())));
    EXPECT_EQ(store.businessName, showroom.businessName);
    EXPECT_EQ(store.isVerified, world->verified()) << "the store header";
    EXPECT_EQ(showroom.isVerified, world->verified()) << "the store's own showroom";
    EXPECT_EQ(signedIn.kycStatus == KycStatus::verified, world->verified());
    const TrustScoreSummary trust = runTask(c->read(trustScoreRepositoryProvider)->fetchMine());
    EXPECT_EQ(trust.verificationLevel == QStringLiteral("VERIFIED"), world->verified());
    EXPECT_EQ(std::any_of(trust.badges.begin(), trust.badges.end(), [](const TrustBadge& b) { return b.code == QStringLiteral("IDENTITY_VERIFIED"); }),
              world->verified());
    // a new person's record: their own sales in their deal list (what they bought is the other side's)
    qint64 completed = 0, sales = 0;
    for (const Trade& t : runTask(trades->fetchTrades(std::nullopt)).trades) {
        if (t.myRole != QStringLiteral("seller")) continue;
        ++sales;
        completed += t.status == TradeStatus::completed;
    }
    EXPECT_EQ(trust.completedTrades, completed);
    // the store's home counts the same deals as the trust card
    EXPECT_EQ(store.completedTrades, trust.completedTrades);
    EXPECT_EQ(store.disputedTrades, trust.disputedTrades);
    EXPECT_EQ(store.totalTrades, sales);

    // Changes the name through the profile alone. The other repositories are not told, so each one
    // must read the name from the shared world when it is asked.
    const AccountProfile edited = runTask(profiles->updateProfile(QStringLiteral("هالة كمال"), std::nullopt, std::nullopt));
    EXPECT_EQ(edited.displayName, QStringLiteral("هالة كمال"));
    EXPECT_EQ(world->displayName(), QStringLiteral("هالة كمال"));
    EXPECT_EQ(homeHeaderName(signedIn, edited), QStringLiteral("هالة كمال"));
    EXPECT_EQ(runTask(trades->fetchTrade(showroomDeal)).buyerName, QStringLiteral("هالة كمال"));
    EXPECT_EQ(runTask(contracts->fetchContract(myContract)).contract.partyAName, QStringLiteral("هالة كمال"));
    const TradeListResult list = runTask(trades->fetchTrades(std::nullopt));
    // The person's purchases are recognised by phone number, because the name is the very thing
    // being checked.
    for (const Trade& t : list.trades)
        if (t.buyerPhone == world->me().phone) { EXPECT_EQ(t.buyerName, QStringLiteral("هالة كمال")) << t.tradeId.toStdString(); }
    // the page shows what a step answers, so each answer carries the name too
    const QString id = QStringLiteral("trade-demo-1");
    // The answers of the two steps are checked directly, without another fetch. The payment needs
    // the acceptance, so their order is fixed.
    EXPECT_EQ(runTask(trades->acceptTrade(id)).buyerName, QStringLiteral("هالة كمال"));
    EXPECT_EQ(runTask(trades->fundTrade(id, QStringLiteral("k"), QStringLiteral("t"), TradeFundingSource::meeza)).buyerName,
              QStringLiteral("هالة كمال"));
}

// The cached profile (home header, account) follows a language switch at once; a typed name stays.
TEST(SampleWorldPeople, TheSampleNameFollowsALanguageSwitchAndATypedNameStays) {
    RuntimeLocalizations::use(QStringLiteral("ar"));
    AuthUser signedIn;
    signedIn.userId = QStringLiteral("mock-user-1");
    signedIn.phoneNumber = QStringLiteral("+201001234567");
    signedIn.displayName = placeholderDisplayName();
    auto c = sampleWorldContainer(AppEnv::dev, {currentUserProvider.overrideWithValue(std::optional<AuthUser>(signedIn))});
    // The subscription keeps the cached profile alive during the test. That cache is what is being
    // tested: it has to refresh itself when the language changes, without anyone asking for it.
    di::Subscription watching = c->listen<di::AsyncValue<AccountProfile>>(accountProfileControllerProvider, [](auto*, auto&) {}, true);
    // Gives the name as the home header would show it, or an empty text while the profile is
    // loading. The empty text equals none of the expected names, so the waits continue through a
    // reload.
    const auto shown = [&]() -> QString {
        const auto& v = c->read(accountProfileControllerProvider);
        if (v.isLoading() || !v.valueOrNull()) return {};
        return homeHeaderName(signedIn, *v.valueOrNull());
    };
    ASSERT_TRUE(spinUntil([&] { return shown() == QStringLiteral("أحمد محمود"); })) << shown().toStdString();
    RuntimeLocalizations::use(QStringLiteral("en"));
    EXPECT_TRUE(spinUntil([&] { return shown() == QStringLiteral("Ahmed Mahmoud"); })) << shown().toStdString();

    runTask(c->read(profileRepositoryProvider)->updateProfile(QStringLiteral("هالة كمال"), std::nullopt, std::nullopt));
    // The edit went straight to the repository, past the controller, so the cached profile does
    // not know about it. It has to be dropped by hand before the new name can show.
    c->invalidate(accountProfileControllerProvider);
    ASSERT_TRUE(spinUntil([&] { return shown() == QStringLiteral("هالة كمال"); })) << shown().toStdString();
    RuntimeLocalizations::use(QStringLiteral("ar"));
    EXPECT_TRUE(spinUntil([&] { return shown() == QStringLiteral("هالة كمال"); })) << "a typed name is not translated";
}

TEST(SampleWorldPeople, TheCreatorMarketKnowsThePersonByTheirAccountAndTheirLatestName) {
    AuthUser signedIn;
    signedIn.userId = QStringLiteral("mock-user-1");
    signedIn.phoneNumber = QStringLiteral("+201001234567");
    signedIn.displayName = placeholderDisplayName();
    auto c = sampleWorldContainer(AppEnv::dev, {currentUserProvider.overrideWithValue(std::optional<AuthUser>(signedIn))});
    const std::shared_ptr<SampleWorld> world = c->read(sampleWorldProvider);
    const auto creator = c->read(creatorRepositoryProvider);
    const AccountProfile profile = runTask(c->read(profileRepositoryProvider)->fetchCurrentAccount());
    // Asks the market again on each call, so that the checks after the rename do not look at cards
    // fetched before it.
    const auto mine = [&] { return runTask(creator->myVideos()); };
    // The loop below would pass without comparing anything if the person had no videos.
    ASSERT_FALSE(mine().empty());
    // The link to the person is the account number, which stays the same, while the name is read
    // from the world. Both are needed for a card to lead to the right creator page after a rename.
    for (const ClipCard& card : mine()) {
        EXPECT_EQ(card.creator.publicId, profile.publicAccountId) << card.id.toStdString();
        EXPECT_EQ(card.creator.name, world->displayName()) << card.id.toStdString();
    }
    EXPECT_EQ(runTask(creator->creatorPage(world->me().account)).name, world->displayName());

    runTask(c->read(profileRepositoryProvider)->updateProfile(QStringLiteral("هالة كمال"), std::nullopt, std::nullopt));
    // After the edit the new name is checked in the list, in a clip's details, on the creator's
    // page and in the offers the person has sent. Each is fetched separately and could have kept
    // its own copy.
    EXPECT_EQ(mine().front().creator.name, QStringLiteral("هالة كمال"));
    EXPECT_EQ(runTask(creator->detail(mine().front().id)).card.creator.name, QStringLiteral("هالة كمال"));
    EXPECT_EQ(runTask(creator->creatorPage(world->me().account)).name, QStringLiteral("هالة كمال"));
    for (const ClipOffer& sent : runTask(creator->offers(false))) EXPECT_EQ(sent.buyerName, QStringLiteral("هالة كمال"));
}

// The dev address book names the wallet's counterparties in the language shown, and the
// wallet's activity reads its words again after a switch.
TEST(SampleWorldPeople, TheAddressBookAndTheActivityFollowTheLanguage) {
    RuntimeLocalizations::use(QStringLiteral("ar"));
    auto c = sampleWorldContainer(AppEnv::dev);
    SampleWorldWalletView wallet(*c);
    // The payment puts a new row at the front of the activity, and its title is the other party's
    // name. That row is later read in both languages.
    runTask(c->read(tradeRepositoryProvider)
                ->fundTrade(QStringLiteral("trade-demo-1"), QStringLiteral("k"), QStringLiteral("t"), TradeFundingSource::meeza));
    ASSERT_TRUE(spinUntil([&] { return wallet.now() && wallet.now()->transactions.front().title == QStringLiteral("منى عادل"); }));
    // The address book is loaded on request, so this has to run before the names are read. Later
    // the switch of language must reload it without another call.
    runTask(c->read(contactNamesProvider.notifier)->ensureLoaded());
    const auto names = [&] { return c->read(contactNamesProvider).values(); };
    for (const char* name : {"منى عادل", "عمر حسن", "خالد (الرياض)"}) EXPECT_TRUE(names().contains(QString::fromUtf8(name))) << name;
    // a switch reads the book again, without the page asking
    RuntimeLocalizations::use(QStringLiteral("en"));
    // The book is read again in the background after the switch, so the first English name is
    // waited for. The others are then checked directly, and the Arabic one must be gone and not
    // merely joined by a translation.
    EXPECT_TRUE(spinUntil([&] { return names().contains(QStringLiteral("Mona Adel")); }));
    for (const char* name : {"Mona Adel", "Omar Hassan", "Khaled (Riyadh)"}) EXPECT_TRUE(names().contains(QString::fromUtf8(name))) << name;
    EXPECT_FALSE(names().contains(QStringLiteral("منى عادل")));
    EXPECT_TRUE(spinUntil([&] { return wallet.now() && wallet.now()->transactions.front().title == QStringLiteral("Mona Adel"); }))
        << "the deal's seller in the activity";
    // The second line of the row is translated as well. It is read from the same refreshed
    // snapshot that was just waited for.
    EXPECT_TRUE(wallet.now()->transactions.front().subtitle.startsWith(QStringLiteral("Deal payment · held")));
    RuntimeLocalizations::use(QStringLiteral("ar"));
}

TEST(SampleWorldClock, TheMerchantBooksAreDatedByTheSamplesClock) {
    auto c = sampleWorldContainer(AppEnv::dev);
    // The day is taken in UTC from the start of the run. All the dates below are compared with
    // this one value and not with the time at which each check happens to run.
    const QDate today = c->read(sampleWorldProvider)->start().toUTC().date();
    const auto books = c->read(merchantRepositoryProvider);
    const MerchantLedgerPage ledger = runTask(books->fetchLedger(LedgerQuery{}));
    ASSERT_FALSE(ledger.days.empty());
    EXPECT_EQ(ledger.days.front().date, today.toString(Qt::ISODate)) << "today's totals are today's";
    // Every entry on the first page of the ledger must be from today, so that the entries fit the
    // day whose totals are shown first.
    for (const MerchantLedgerEntry& e : ledger.entries)
        EXPECT_EQ(QDateTime::fromString(e.createdAt, Qt::ISODateWithMs).date(), today) << e.id.toStdString();
    // the escrow is the deal list's own (see TheStoresEscrowIsHeldOnlyByDealsThePersonSells)
    for (const EscrowedDeal& d : runTask(books->fetchEscrow()).deals)
        if (d.releaseDueAt) { EXPECT_GT(QDateTime::fromString(*d.releaseDueAt, Qt::ISODateWithMs).date(), today) << "a release still to come"; }
    const std::vector<InstalmentPlan> plans = runTask(books->fetchInstalmentPlans());
    // The next instalment has to lie in the future. With a fixed date in the samples, the plan
    // would appear overdue as soon as that day had passed.
    ASSERT_TRUE(plans.front().nextDueDate);
    EXPECT_GT(QDate::fromString(*plans.front().nextDueDate, Qt::ISODate), today);
    EXPECT_EQ(QDate::fromString(runTask(books->fetchDailySummaries(7)).front().summaryDate, Qt::ISODate), today);

    const auto collect = c->read(merchantCollectRepositoryProvider);
    for (const InstalmentRow& row : runTask(collect->fetchPlan(QStringLiteral("plan1"))).schedule) {
        ASSERT_TRUE(row.dueDate);
        const QDate due = QDate::fromString(*row.dueDate, Qt::ISODate);
        // Works in both directions: a later date must be PENDING, and a date that has come must
        // not be. An instalment due today is not later than today, so it may not be PENDING.
        EXPECT_EQ(row.status == QStringLiteral("PENDING"), due > today) << row.id.toStdString() << " due " << row.dueDate->toStdString();
    }
    for (const MerchantInvoice& i : runTask(collect->fetchInvoices())) {
        ASSERT_TRUE(i.createdAt);
        EXPECT_LT(QDateTime::fromString(*i.createdAt, Qt::ISODate).date(), today) << i.id.toStdString();
    }
}

// The notebook's line recorded from a message quotes that very message of the conversation,
// in its words and at its time, in either language, and the chat marks that message recorded;
// an excerpt quotes the messages it spans.
TEST(SampleWorldChat, TheNotebookQuotesTheConversationsOwnMessages) {
    auto c = sampleWorldContainer(AppEnv::dev);
    const auto chat = std::dynamic_pointer_cast<MockChatRepository>(c->read(chatRepositoryProvider));
    ASSERT_TRUE(chat);
    const std::shared_ptr<ChatLedgerRepository> ledger = c->read(chatLedgerRepositoryProvider);
    // Finds a message by its id in a newly fetched conversation. The text depends on the language,
    // so it has to be fetched again after each switch.
    const auto messageOf = [&](const char* conversation, const QString& id) -> std::optional<ChatMessage> {
        for (const ChatMessage& m : runTask(chat->fetchMessages(QString::fromLatin1(conversation), std::nullopt)).messages)
            if (m.id == id) return m;
        return std::nullopt;
    };
    // For each language this gives the message as it stands in the chat, the shorter note the
    // ledger made of it, and the other person's name. Note and message differ on purpose and are
    // checked separately.
    const struct {
        const char* language;
        QString message, note, peer;
    } shown[] = {{"en", QStringLiteral("You owe 500 for the cable"), QStringLiteral("500 for the cable"), QStringLiteral("Mona Adel")},
                 {"ar", QStringLiteral("عليك 500 ثمن الكابل"), QStringLiteral("500 ثمن الكابل"), QStringLiteral("منى عادل")}};
    // Both languages are checked on the same container, so the line and its message must change
    // together when the language does.
    for (const auto& in : shown) {
        RuntimeLocalizations::use(QString::fromLatin1(in.language));
        const ChatLedgerPageDto page = runTask(ledger->page(QStringLiteral("lp-1")));
        const auto cable = std::find_if(page.lines.begin(), page.lines.end(), [](const ChatLedgerLineDto& l) { return l.id == u"ll-1"; });
        ASSERT_NE(cable, page.lines.end());
        EXPECT_EQ(cable->note, in.note) << in.language;
        ASSERT_TRUE(cable->sourceMessageId && cable->sourceMessage);
        // The line's reference is followed into the conversation before anything is compared. The
        // copy of the text in the ledger would look right even if the id led nowhere.
        const std::optional<ChatMessage> message = messageOf("conv-1", *cable->sourceMessageId);
        ASSERT_TRUE(message) << "the line's message is one of the conversation's";
        EXPECT_EQ(message->senderId, QString::fromLatin1(MockChatRepository::kMyUserId)) << "the user asked for what is owed to them";
        EXPECT_EQ(message->body, in.message) << in.language;
        EXPECT_EQ(cable->sourceMessage->body, message->body);
        EXPECT_EQ(cable->sourceMessage->sentAt, message->sentAt) << "the page tells the time the thread shows";
        const ChatLedgerDto overview = runTask(ledger->overview(QStringLiteral("conv-1")));
        // The comparison is with a list of exactly one id, so marking a further message as
        // recorded would fail too.
        EXPECT_EQ(overview.recordedMessageIds, QStringList{message->id}) << "the thread marks that message, and only it";
        ASSERT_TRUE(overview.peer);
        EXPECT_EQ(overview.peer->displayName, in.peer);

        // The excerpt of the deal chat's two messages: the user's, then Mona Adel's.
        const ChatExcerptPreviewDto excerpt = runTask(ledger->excerptPreview(QStringLiteral("conv-2"), QStringLiteral("m-5"), QStringLiteral("m-4")));
        ASSERT_EQ(excerpt.items.size(), 2u);
        EXPECT_EQ(excerpt.count, 2);
        EXPECT_EQ(excerpt.items[0].body, messageOf("conv-2", QStringLiteral("m-4"))->body);
        EXPECT_EQ(excerpt.items[0].senderName, RuntimeLocalizations::isEnglish() ? QStringLiteral("You") : QStringLiteral("أنت"));
        EXPECT_EQ(excerpt.items[1].body, messageOf("conv-2", QStringLiteral("m-5"))->body);
        EXPECT_EQ(excerpt.items[1].senderName, in.peer);
        EXPECT_EQ(excerpt.items[1].sentAt, messageOf("conv-2", QStringLiteral("m-5"))->sentAt);
    }
    // The conversation's page in its deal chat is shared with the same person.
    const ChatLedgerDto deal = runTask(ledger->overview(QStringLiteral("conv-2")));
    ASSERT_TRUE(deal.peer);
    EXPECT_EQ(deal.peer->displayName, QStringLiteral("منى عادل"));
}

TEST(SampleWorldClock, ANotificationAboutASampleMessageTellsTheTimeItsThreadShows) {
    auto c = sampleWorldContainer(AppEnv::dev);
    const auto chat = std::dynamic_pointer_cast<MockChatRepository>(c->read(chatRepositoryProvider));
    ASSERT_TRUE(chat);
    const ChatMessagesPage thread = runTask(chat->fetchMessages(QStringLiteral("conv-1"), std::nullopt));
    // Looks for one particular message, because its time is then compared in three places: the
    // thread, the notification and the chat list.
    const auto m3 = std::find_if(thread.messages.begin(), thread.messages.end(), [](const ChatMessage& m) { return m.id == QStringLiteral("m-3"); });
    ASSERT_NE(m3, thread.messages.end());
    ASSERT_TRUE(m3->sentAt);

    const NotificationsPage page = runTask(c->read(notificationsRepositoryProvider)->fetch());
    // The notification is identified by the message id in its data, the same link a tap on it
    // would follow, and not by its text or position.
    const auto about = std::find_if(page.items.begin(), page.items.end(), [](const AppNotification& n) {
        return n.data.value(QStringLiteral("messageId")).toString() == QStringLiteral("m-3");
    });
    ASSERT_NE(about, page.items.end());
    // Exact equality, so both must come from one source. Two times taken separately from the clock
    // would differ by at least a moment.
    EXPECT_EQ(about->createdAt, *m3->sentAt);
    const std::vector<ChatConversation> list = runTask(chat->fetchConversations());
    const auto row = std::find_if(list.begin(), list.end(), [](const ChatConversation& x) { return x.id == QStringLiteral("conv-1"); });
    ASSERT_NE(row, list.end());
    ASSERT_TRUE(row->lastMessage);
    EXPECT_EQ(row->lastMessage->createdAt, *m3->sentAt) << "the chat list's time of the same line";
}

// Karim Nabil went by three account numbers: one in the creator market, one in freelance quotes,
// one on the carrier's parcel.
TEST(SampleWorldPeople, KarimNabilHasOneAccountInEverySampleThatNamesHim) {
    auto c = sampleWorldContainer(AppEnv::dev);
    const QString karim = QStringLiteral("KX-4K9N3B");
    EXPECT_EQ(runTask(c->read(chatRepositoryProvider)->fetchConversation(QStringLiteral("conv-4"))).publicAccountId, karim);
    EXPECT_EQ(runTask(c->read(creatorRepositoryProvider)->detail(QStringLiteral("clip-2"))).card.creator.publicId, karim);
    // The shipments are searched by name, and a search that finds nothing would compare nothing.
    // This flag makes sure that at least one parcel with that name was checked.
    bool carried = false;
    for (const insp::TrackedShipment& s : runTask(c->read(insp::shippingRepositoryProvider)->fetchMyShipments()))
        for (const std::optional<insp::ShipmentParty>& p : {s.from, s.to})
            if (p && p->name && (p->name->contains(QStringLiteral("Karim")) || p->name->contains(QStringLiteral(u"كريم")))) {
                carried = true;
                EXPECT_EQ(p->account, karim);
            }
    EXPECT_TRUE(carried);
}

// Every account's public record read "Verified user" with 48 deals: Mona Adel's profile opened from
// her deal did not name her, and the person's own record was a stranger's.
TEST(SampleWorldPeople, APublicRecordNamesItsAccountAndTheOwnRecordIsThePersons) {
    RuntimeLocalizations::use(QStringLiteral("en"));
    auto c = sampleWorldContainer(AppEnv::dev);
    const auto world = c->read(sampleWorldProvider);
    // Loads one account's public record and waits until it is ready. The subscription is held in a
    // local variable so that the provider stays observed while it loads. A failed load and an
    // account without a record both come back as empty.
    const auto record = [&](const QString& id) -> std::optional<PublicTrustRecordDto> {
        di::Subscription watching = c->listen<di::AsyncValue<std::optional<PublicTrustRecordDto>>>(publicTrustRecordProvider(id), [](auto*, auto&) {}, true);
        const auto ready = [&] { return !c->read(publicTrustRecordProvider(id)).isLoading(); };
        EXPECT_TRUE(spinUntil(ready));
        const auto* v = c->read(publicTrustRecordProvider(id)).valueOrNull();
        return v ? *v : std::nullopt;
    };
    // The record of somebody else has to carry that person's name, and the person's own record
    // below must carry theirs. Comparing two different accounts shows that the answer depends on
    // the number asked for.
    const auto mona = record(QStringLiteral("KX-7Q4M2B"));
    ASSERT_TRUE(mona);
    EXPECT_EQ(mona->displayName, QStringLiteral("Mona Adel"));
    const auto own = record(world->me().account);
    ASSERT_TRUE(own);
    EXPECT_EQ(own->displayName, QStringLiteral("Ahmed Mahmoud"));
    EXPECT_EQ(own->verified, world->verified());
    const TrustScoreSummary card = runTask(c->read(trustScoreRepositoryProvider)->fetchMine());
    ASSERT_TRUE(own->trust);
    // The public record and the private trust card come from different places. Their count and
    // score have to be equal, or visitors would see other figures than the owner does.
    EXPECT_EQ(own->trust->completedTrades, card.completedTrades);
    EXPECT_EQ(own->trust->score, card.score);
    RuntimeLocalizations::use(QStringLiteral("ar"));
}

// A number copied from one dev page is known on every other: "New quote" refused the suppliers
// the sample contracts show as signed, and the lookup knew two accounts only.
TEST(SampleWorldPeople, EveryAccountADevPageShowsIsKnownWhereverANumberIsTyped) {
    RuntimeLocalizations::use(QStringLiteral("en"));
    auto c = sampleWorldContainer(AppEnv::dev);
    // the suppliers of the sample contracts are among them, by the numbers their pages show
    QStringList shown;
    for (const Contract& k : runTask(c->read(contractRepositoryProvider)->fetchContracts()))
        if (k.partyBName) shown << *k.partyBName;
    EXPECT_TRUE(shown.contains(QStringLiteral("KX-5T7R2H")));
    EXPECT_TRUE(shown.contains(QStringLiteral("KX-4D8W9T")));
    // Goes through the whole table of sample accounts, so an account added there is automatically
    // tried in both the quote form and the lookup.
    for (const SampleAccount& a : sampleAccounts()) {
        SCOPED_TRACE(a.number.toStdString());
        QuoteDraft quote;
        quote.clientPublicAccountId = a.number;
        quote.title = QStringLiteral("Logo");
        quote.amountMinor = 50000;
        EXPECT_FALSE(runTask(c->read(freelancerRepositoryProvider)->createQuote(quote)).isEmpty());
        const PublicAccount found = runTask(c->read(accountLookupRepositoryProvider)->lookupAccount(a.number));
        EXPECT_EQ(found.publicAccountId, a.number);
        // An account without a name is shown by its number. The page then still has something to
        // display, and no name is invented.
        EXPECT_EQ(found.displayName, a.nameEn.isEmpty() ? a.number : a.nameEn);
    }
    // the person's own number is not someone to send a quote to
    EXPECT_FALSE(sampleAccount(c->read(sampleWorldProvider)->me().account));
    RuntimeLocalizations::use(QStringLiteral("ar"));
}

// Two pages of the dev world that show the same thing show it alike: a conversation's details
// and its row, the store's home, its book and the person's trust card, the marketer's
// performance, rating and commission lines.
TEST(SampleWorldPeople, TwoPagesThatShowTheSameAccountCountOrParticipantAgree) {
    RuntimeLocalizations::use(QStringLiteral("en"));
    auto c = sampleWorldContainer(AppEnv::dev);
    // "Conversation details" lists the conversation's own other person, never one for every chat
    const auto admin = c->read(chatConversationAdminRepositoryProvider);
    int direct = 0;
    for (const ChatConversation& row : runTask(c->read(chatRepositoryProvider)->fetchConversations())) {
        SCOPED_TRACE(row.id.toStdString());
        // The participants are requested for each conversation, so that the call is at least
        // exercised for every kind. The comparison is limited to direct chats, which have exactly
        // one other person.
        const std::vector<ChatParticipant> people = runTask(admin->fetchParticipants(row.id));
        if (row.type != ChatConversationType::normalDirect) continue;
        ++direct;
        ASSERT_EQ(people.size(), 1u);
        ASSERT_TRUE(row.publicAccountId);
        EXPECT_EQ(people.front().publicAccountId, *row.publicAccountId);
        EXPECT_EQ(people.front().bestName(), row.displayName.value_or(QString()));
    }
    // Makes sure that enough direct chats passed through the comparison to notice one person being
    // returned for all of them.
    EXPECT_GE(direct, 3);

    // the store's counts: its page, its book and the trust card read one deal list
    const PublicShowroom store = runTask(c->read(merchantStoreRepositoryProvider)->fetchPublicShowroom(QString::fromLatin1(kSampleOwnStoreSlug)));
    const MerchantStats book = runTask(c->read(merchantRepositoryProvider)->fetchStats());
    const TrustScoreSummary card = runTask(c->read(trustScoreRepositoryProvider)->fetchMine());
    // Derives completed, total, disputed and cancelled from the deal list itself. The store page,
    // the book, the trust card and the report are then each compared with this one result and not
    // just with one another.
    const MockTradeRepository::Record deals =
        MockTradeRepository::recordOf(runTask(c->read(tradeRepositoryProvider)->fetchTrades(std::nullopt)).trades);
    EXPECT_EQ(store.completedTrades, deals.completed);
    EXPECT_EQ(store.totalTrades, deals.total);
    EXPECT_EQ(book.completedTrades, deals.completed);
    EXPECT_EQ(book.totalTrades, deals.total);
    EXPECT_EQ(book.disputedTrades, deals.disputed);
    EXPECT_EQ(card.completedTrades, deals.completed);
    EXPECT_EQ(card.disputedTrades, deals.disputed);
    // A review belongs to a completed deal, so there cannot be more reviews than completed deals.
    // The same reasoning limits the new reviews in the report to the total further down.
    EXPECT_LE(store.reviewCount, store.completedTrades);
    EXPECT_EQ(book.reviewCount, store.reviewCount);
    // "The book" page's deal counts are that list's too
    const MerchantReports report = runTask(c->read(merchantRepositoryProvider)->fetchReports(30));
    EXPECT_EQ(report.dealsCompleted, deals.completed);
    EXPECT_EQ(report.dealsTotal, deals.total);
    EXPECT_EQ(report.dealsDisputed, deals.disputed);
    EXPECT_EQ(report.dealsCancelled, deals.cancelled);
    EXPECT_LE(report.reviewsNewCount, store.reviewCount);

    // the marketer's completed deals are the sales behind the commission lines
    const auto marketer = c->read(marketerRepositoryProvider);
    const std::vector<MarketerCommissionRow> lines = runTask(marketer->fetchCommissions());
    // A withheld commission still comes from a completed sale, so it is counted together with the
    // paid and confirmed ones. Lines in any other state are left out.
    const qint64 sold = std::count_if(lines.begin(), lines.end(), [](const MarketerCommissionRow& r) {
        return r.status == u"PAID" || r.status == u"CONFIRMED" || r.status == u"WITHHELD";
    });
    EXPECT_EQ(runTask(marketer->fetchPerformance()).completedSales, sold);
    const std::optional<MarketerRating> rating = runTask(marketer->fetchRating());
    ASSERT_TRUE(rating);
    EXPECT_EQ(rating->completedSales, sold);
    EXPECT_EQ(rating->paidCommissions, std::count_if(lines.begin(), lines.end(), [](const MarketerCommissionRow& r) { return r.status == u"PAID"; }));
    RuntimeLocalizations::use(QStringLiteral("ar"));
}

// A contract follows what was done: released, it is complete on its page and in the list; a
// joining party is written into its text; each signature is a line of its log.
TEST(SampleWorldDeals, AContractFollowsItsEscrowItsPartiesAndItsSignatures) {
    RuntimeLocalizations::use(QStringLiteral("en"));
    auto c = sampleWorldContainer(AppEnv::dev);
    const auto contracts = c->read(contractRepositoryProvider);
    const auto escrow = c->read(contractEscrowDealsProvider);
    const ContractDetail before = runTask(contracts->fetchContract(QStringLiteral("contract-demo-3")));
    // The log is compared with the signatures before anything is done, so a contract that comes
    // ready-signed in the samples must have the matching lines as well.
    EXPECT_EQ(std::count_if(before.auditLog.begin(), before.auditLog.end(), [](const ContractAuditEvent& e) { return e.eventType == u"SIGNED"; }),
              qint64(before.signatures.size()));
    const std::optional<QString> deal = runTask(contracts->ensureEscrow(QStringLiteral("contract-demo-3")));
    ASSERT_TRUE(deal);
    runTask(escrow->fundTrade(*deal, QStringLiteral("k"), QStringLiteral("t")));
    runTask(escrow->acknowledgeSellerCommitment(*deal));
    runTask(escrow->markDelivered(*deal));
    // Checked just before the release: payment, commitment and delivery must not complete the
    // contract on their own. The same query straight after the confirmation has to say completed.
    EXPECT_EQ(runTask(contracts->fetchContract(QStringLiteral("contract-demo-3"))).contract.status, ContractStatus::active);
    runTask(escrow->confirmProduct(*deal));
    const ContractDetail released = runTask(contracts->fetchContract(QStringLiteral("contract-demo-3")));
    // The release was made on the escrow deal and not on the contract. Nothing tells the contract
    // about it here, so it has to take its state from the deal.
    EXPECT_EQ(released.contract.status, ContractStatus::completed);
    // its milestones were paid with it: none still reads as to come
    ASSERT_FALSE(released.milestones.empty());
    for (const ContractMilestone& m : released.milestones) EXPECT_EQ(m.status, std::optional<QString>(QStringLiteral("APPROVED"))) << m.title.toStdString();
    for (const Contract& k : runTask(contracts->fetchContracts())) {
        if (k.id == u"contract-demo-3") {
            EXPECT_EQ(k.status, ContractStatus::completed);
        }
    }

    // made as the supplier: the buyer who joins is named everywhere, and only his row is checked
    ContractCreateDraft draft;
    draft.templateCode = QStringLiteral("SERVICE");
    draft.title = QStringLiteral("Shop sign");
    draft.myRole = ContractPartyRole::partyB;
    draft.amountEgp = QStringLiteral("1000");
    const ContractCreateResult made = runTask(contracts->createContract(draft));
    // The text has to contain the placeholder now, so that its absence after the invitation means
    // it was replaced.
    EXPECT_TRUE(runTask(contracts->fetchContract(made.contractId)).body.value_or(QString()).contains(QStringLiteral("written in when they join")));
    runTask(contracts->inviteParty(made.contractId, QStringLiteral("KX-7Q4M2B"), std::nullopt));
    const ContractDetail joined = runTask(contracts->fetchContract(made.contractId));
    EXPECT_FALSE(joined.body.value_or(QString()).contains(QStringLiteral("written in when they join")));
    EXPECT_TRUE(joined.body.value_or(QString()).contains(QStringLiteral("Mona Adel · KX-7Q4M2B")));
    EXPECT_EQ(joined.contract.partyAName, QStringLiteral("Mona Adel"));
    ASSERT_EQ(joined.parties.size(), 2u);
    EXPECT_EQ(joined.parties[0].displayName, QStringLiteral("Mona Adel"));
    // The parties are ordered by role, not by who came first: the person who joined is at index 0
    // and the creator at index 1. The creator's row must follow the world's own level instead of
    // being marked along with the other.
    EXPECT_EQ(joined.parties[0].verified, std::optional<bool>(true));
    EXPECT_EQ(joined.parties[1].verified, std::optional<bool>(c->read(sampleWorldProvider)->verified()));
    RuntimeLocalizations::use(QStringLiteral("ar"));
}

// "Block" changed nothing: the blocked person still answered and the block was gone after a
// restart. Kept with the dev chat, it stops the answers and outlasts the restart.
TEST(SampleWorldChat, ABlockOutlastsARestartAndTheBlockedPersonAnswersNoMore) {
    // The kept chat store is shared by both runs, as a file would be. The block has to be found in
    // it by a container that did not make it.
    auto keep = std::make_shared<MemoryProtectedStore>();
    const auto run = [&] {
        return sampleWorldContainer(AppEnv::dev, {chatDevKeepStoreProvider.overrideWithValue(std::shared_ptr<ProtectedStore>(keep))});
    };
    // Sends one message and returns how many others appeared with it. With 3 messages before and 5
    // after, 5 - 3 - 1 = 1 is the answer, the 1 taken off being the message just sent.
    const auto answers = [](di::ProviderContainer& c) {
        auto chat = std::dynamic_pointer_cast<MockChatRepository>(c.read(chatRepositoryProvider));
        // Without a delay the answer has to be there when the messages are fetched again. With
        // one, the count would depend on timing, and a missing answer could simply be a late one.
        chat->useReplyDelay(0);
        const std::size_t before = runTask(chat->fetchMessages(QStringLiteral("conv-1"), std::nullopt)).messages.size();
        runTask(chat->sendTextMessage(QStringLiteral("conv-1"), QStringLiteral("Still there?"), std::nullopt, std::nullopt));
        const auto all = runTask(chat->fetchMessages(QStringLiteral("conv-1"), std::nullopt)).messages;
        return all.size() - before - 1;
    };
    {
        auto c = run();
        const auto admin = c->read(chatConversationAdminRepositoryProvider);
        // Shows that the person does answer before being blocked. The zero that follows is then
        // the effect of the block and not of a chat that stays silent anyway.
        EXPECT_EQ(answers(*c), 1u);
        runTask(admin->blockUser(QStringLiteral("KX-7Q4M2B")));
        EXPECT_EQ(answers(*c), 0u);
    }
    // A new container over the same store, after the first one has been destroyed. The list of
    // blocked people is checked first, and then the effect on the chat, because either could be
    // restored without the other.
    auto c = run();
    const std::vector<BlockedUser> blocked = runTask(c->read(chatConversationAdminRepositoryProvider)->fetchBlockedUsers());
    ASSERT_EQ(blocked.size(), 1u);
    EXPECT_EQ(blocked.front().publicAccountId, QStringLiteral("KX-7Q4M2B"));
    EXPECT_EQ(answers(*c), 0u);
    // Lifting the block has to bring the answers back in the same run, which shows that the block
    // is looked up for each message and not just once at the start.
    runTask(c->read(chatConversationAdminRepositoryProvider)->unblockUser(QStringLiteral("KX-7Q4M2B")));
    EXPECT_EQ(answers(*c), 1u);
}
