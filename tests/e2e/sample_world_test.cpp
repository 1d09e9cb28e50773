// The "dev" sample world: every mock that moves money books it in one place, and the wallet
// (hence the home card and the activity) follows through the money views' refresh.
#include <gtest/gtest.h>

#include <functional>

#include "app/app_modules.h"
#include "app/core/bootstrap/app_composition.h"
#include "app/core/config/app_config.h"
#include "app/core/money/money_amount.h"
#include "app/core/samples/sample_world.h"
#include "app/features/cashpoint/data/ccash_providers.h"
#include "app/features/chat/data/chat_providers.h"
#include "app/features/company/data/payroll_providers.h"
#include "app/features/company/data/treasury_providers.h"
#include "app/features/creator_market/data/creator_providers.h"
#include "app/features/inspections/data/inspections_providers.h"
#include "app/features/trades/data/trade_repository_provider.h"
#include "app/features/wallet/presentation/controllers/wallet_state.h"
#include "support/run_task.h"

using test_support::runTask;
using test_support::spinUntil;

namespace {

std::unique_ptr<di::ProviderContainer> sampleWorldContainer(AppEnv env) {
    const AppConfig config(AppConfig::developmentOrigin(), env, false, false, false);
    std::vector<di::Override> overrides = composeModules(config, appModules()).overrides;
    overrides.push_back(appConfigProvider.overrideWithValue(config));
    return std::make_unique<di::ProviderContainer>(std::move(overrides));
}

// The wallet as its screens see it, kept up to date by the container.
struct SampleWorldWalletView {
    explicit SampleWorldWalletView(di::ProviderContainer& c) : container(c) {
        watching = c.listen<di::AsyncValue<WalletSnapshot>>(walletControllerProvider, [](auto*, auto&) {}, true);
    }
    const WalletSnapshot* now() const {
        const auto& v = container.read(walletControllerProvider);
        return v.isLoading() ? nullptr : v.valueOrNull();
    }
    di::ProviderContainer& container;
    di::Subscription watching;
};

QString sampleWorldMoney(qint64 minor) { return formatMinorUnits(MinorUnits(minor)); }

qint64 sampleWorldTreasury(di::ProviderContainer& c) {
    return runTask(c.read(companyTreasuryRepositoryProvider)->fetchDetailedBalances(QStringLiteral("company-1"))).available.toLongLong();
}

}  // namespace

TEST(SampleWorldMoneyMoves, EachDevMoveShowsInTheWalletWithoutAReload) {
    struct Case {
        const char* name;
        std::function<void(di::ProviderContainer&)> move;
        qint64 available, locked, unified, treasury;  // changes, in minor units
        std::optional<qint64> activityMinor;            // the new first activity row, if any
    };
    const std::vector<Case> cases = {
        {"send",
         [](di::ProviderContainer& c) {
             WalletSendRequest r;
             r.toPhone = QStringLiteral("01009998887");
             r.amount = QStringLiteral("150");
             r.idempotencyKey = QStringLiteral("send-1");
             runTask(c.read(walletSendRepositoryProvider)->send(r));
         },
         -15000, 0, -15000, 0, 15000},
        {"deal fund",
         [](di::ProviderContainer& c) {
             runTask(c.read(tradeRepositoryProvider)->fundTrade(QStringLiteral("trade-demo-1"), QStringLiteral("k"), QStringLiteral("t"),
                                                                TradeFundingSource::meeza));
         },
         -125000, 125000, 0, 0, 125000},
        {"deal release",
         [](di::ProviderContainer& c) { runTask(c.read(tradeRepositoryProvider)->confirmProduct(QStringLiteral("trade-demo-ready"))); },
         0, -87500, -87500, 0, 87500},
        {"creator purchase",
         [](di::ProviderContainer& c) {
             runTask(c.read(creatorRepositoryProvider)->buy(QStringLiteral("clip-1"), QStringLiteral("COPY"), QStringLiteral("k")));
         },
         -15000, 0, -15000, 0, 15000},
        {"payroll",
         [](di::ProviderContainer& c) { runTask(c.read(payrollRepositoryProvider)->process(QStringLiteral("batch-3"), QStringLiteral("k"))); },
         0, 0, 0, -300000, std::nullopt},
        {"withdrawal",
         [](di::ProviderContainer& c) {
             runTask(c.read(ccash::ccashPointRepositoryProvider)->transferToBank(50000, QStringLiteral("vault-1"), QStringLiteral("k")));
         },
         -50000, 0, -50000, 0, 50000},
        {"cash point collection",
         [](di::ProviderContainer& c) {
             runTask(c.read(ccash::ccashBookRepositoryProvider)
                         ->recordTransaction(ccash::CashTxType::collection, 20000, ccash::PayChannel::meezaQr, QStringLiteral("Mona"),
                                             std::nullopt, QStringLiteral("sample-key-1")));
         },
         20000, 0, 20000, 0, 20000},
        {"salary receipt",
         [](di::ProviderContainer& c) {
             const std::vector<SalaryHold> inbox = runTask(c.read(payrollRepositoryProvider)->inbox());
             ASSERT_FALSE(inbox.empty());
             ASSERT_EQ(inbox.front().amountMinor, QStringLiteral("850000")) << "the table's figure is the first hold's";
             runTask(c.read(payrollRepositoryProvider)->claim(inbox.front().holdId));
         },
         850000, 0, 850000, 0, 850000},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        auto c = sampleWorldContainer(AppEnv::dev);
        const std::shared_ptr<SampleWorld> world = c->read(sampleWorldProvider);
        ASSERT_TRUE(world);
        SampleWorldWalletView wallet(*c);
        ASSERT_TRUE(spinUntil([&] { return wallet.now() != nullptr; }));
        const WalletSnapshot before = *wallet.now();
        const qint64 available = world->availableMinor(), locked = world->lockedMinor(), unified = world->unifiedMinor();
        const qint64 treasury = sampleWorldTreasury(*c);
        ASSERT_EQ(before.totalText, sampleWorldMoney(unified));

        k.move(*c);

        // No one invalidates by hand: the booking refreshes the money views, as a real reply does.
        const bool walletMoves = k.available != 0 || k.locked != 0 || k.unified != 0 || k.activityMinor;
        if (walletMoves)
            ASSERT_TRUE(spinUntil([&] {
                const WalletSnapshot* s = wallet.now();
                return s && !(*s == before);
            }));
        ASSERT_TRUE(wallet.now());
        const WalletSnapshot& after = *wallet.now();
        EXPECT_EQ(after.spendableText, sampleWorldMoney(available + k.available));
        EXPECT_EQ(after.lockedText, sampleWorldMoney(locked + k.locked));
        EXPECT_EQ(after.totalText, sampleWorldMoney(unified + k.unified));
        EXPECT_EQ(sampleWorldTreasury(*c), treasury + k.treasury);
        if (k.activityMinor) {
            ASSERT_EQ(after.transactions.size(), before.transactions.size() + 1);
            EXPECT_EQ(after.transactions.front().amountText, sampleWorldMoney(*k.activityMinor));
            EXPECT_TRUE(after.transactions.front().id.startsWith(QStringLiteral("CP-")));
        } else {
            EXPECT_EQ(after.transactions.size(), before.transactions.size());
        }
    }
}

TEST(SampleWorldMoneyMoves, TransfersGetTheirOwnReferencesAndAnOverdraftMovesNothing) {
    auto c = sampleWorldContainer(AppEnv::dev);
    const auto send = c->read(walletSendRepositoryProvider);
    const auto transfer = [&](const char* amount, const char* key) {
        WalletSendRequest r;
        r.toPhone = QStringLiteral("01009998887");
        r.amount = QString::fromLatin1(amount);
        r.idempotencyKey = QString::fromLatin1(key);
        return runTask(send->send(r));
    };
    const WalletSendResult first = transfer("10", "k-1");
    const WalletSendResult second = transfer("10", "k-2");
    EXPECT_NE(first.serialCode, second.serialCode);
    EXPECT_EQ(transfer("10", "k-1"), first);  // the same key is the same transfer, moved once
    const std::shared_ptr<SampleWorld> world = c->read(sampleWorldProvider);
    EXPECT_EQ(world->activity().size(), 2u);

    const qint64 available = world->availableMinor();
    try {
        transfer("1000000", "k-3");
        ADD_FAILURE() << "an overdraft went through";
    } catch (const WalletSendException& e) {
        EXPECT_EQ(e.code(), QStringLiteral("insufficient_funds"));
    }
    EXPECT_EQ(world->availableMinor(), available);
    EXPECT_EQ(world->activity().size(), 2u);
}

TEST(SampleWorldOutsideDev, StagingAndProdNeverBuildIt) {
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
    struct Step {
        const char* name;
        std::function<void()> act;
        TradeStatus deal;
        ChatConversationState conversation;
    };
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
        EXPECT_EQ(runTask(trades->fetchTrade(id)).status, step.deal);
        const TradeListResult list = runTask(trades->fetchTrades(std::nullopt));
        const auto row = std::find_if(list.trades.begin(), list.trades.end(), [&](const Trade& t) { return t.tradeId == id; });
        ASSERT_NE(row, list.trades.end());
        EXPECT_EQ(row->status, step.deal);
        const ChatConversation conversation = runTask(chat->fetchConversation(QStringLiteral("conv-2")));
        ASSERT_EQ(conversation.tradeId, id);
        EXPECT_EQ(conversation.state, step.conversation);
        const std::vector<ChatConversation> conversations = runTask(chat->fetchConversations());
        const auto inList = std::find_if(conversations.begin(), conversations.end(),
                                         [](const ChatConversation& x) { return x.id == QStringLiteral("conv-2"); });
        ASSERT_NE(inList, conversations.end());
        EXPECT_EQ(inList->state, step.conversation);
    }
}

TEST(SampleWorldDeals, TheSignedInPersonIsTheBuyerOfAShowroomDealAndNeverAcceptsTheirOwn) {
    auto c = sampleWorldContainer(AppEnv::dev);
    const SamplePerson me = c->read(sampleWorldProvider)->me();
    const auto trades = c->read(tradeRepositoryProvider);

    const Trade showroom = runTask(trades->fetchTrade(QStringLiteral("00000000-0000-0000-0000-000000000001")));
    EXPECT_EQ(showroom.myRole, QStringLiteral("buyer"));
    EXPECT_EQ(showroom.buyerName, me.nameAr);
    EXPECT_EQ(showroom.buyerPhone, me.phone);
    EXPECT_NE(showroom.sellerName, me.nameAr);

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

TEST(SampleWorldDeals, ShipmentsShowOnlyOnceTheDealIsUnderWay) {
    auto c = sampleWorldContainer(AppEnv::dev);
    const auto shipping = c->read(insp::shippingRepositoryProvider);
    const auto trades = c->read(tradeRepositoryProvider);
    EXPECT_TRUE(runTask(shipping->fetchTradeShipments(QStringLiteral("trade-demo-1"))).empty()) << "not accepted yet";
    EXPECT_FALSE(runTask(shipping->fetchTradeShipments(QStringLiteral("trade-demo-ready"))).empty()) << "delivered";
    runTask(trades->acceptTrade(QStringLiteral("trade-demo-1")));
    runTask(trades->fundTrade(QStringLiteral("trade-demo-1"), QStringLiteral("k"), QStringLiteral("t"), TradeFundingSource::meeza));
    runTask(trades->acknowledgeSellerCommitment(QStringLiteral("trade-demo-1")));
    EXPECT_FALSE(runTask(shipping->fetchTradeShipments(QStringLiteral("trade-demo-1"))).empty()) << "under way";
}
