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
#include "app/features/company/data/payroll_providers.h"
#include "app/features/company/data/treasury_providers.h"
#include "app/features/creator_market/data/creator_providers.h"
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
                                             std::nullopt));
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
