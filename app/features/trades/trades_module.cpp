/*
 * Plugs the deals feature into the app: a refresh hook for money changes, the screens, and sample
 * scenes of the deal page. The real page and the scenes are both built by buildTradeDetailScreen;
 * the page takes its trade id and optional first trade from the request, while a scene passes a
 * mock trade altered by its table row. The builders registered here run later than the registering
 * calls, so they capture copies of what they need. tradesModule hands out the single module
 * object.
 */
#include "app/features/trades/trades_module.h"

#include <QDateTime>

#include <functional>

#include "app/core/l10n/runtime_localizations.h"
#include "app/core/bootstrap/container_scoped_page.h"
#include "app/core/router/screen_registry.h"
#include "app/core/theme/app_theme.h"
#include "app/core/theme/app_colors.h"
#include "app/core/widgets/app_sheets.h"
#include "app/features/trades/data/mock_trade_repository.h"
#include "app/features/trades/presentation/controllers/trade_center_controller.h"
#include "app/features/trades/presentation/screens/trade_detail_screen/trade_detail_screen.h"
#include "app/features/trades/presentation/deals_home/deal_flows_screens.h"
#include "app/features/wallet/presentation/controllers/wallet_state.h"

namespace {

// Has no fields, and its methods are const: each one only adds to the list or registry it is
// given, so one shared instance is enough.
class TradesModule : public FeatureModule {
public:
    QString name() const override { return QStringLiteral("trades"); }

    void addOverrides(const AppConfig&, std::vector<di::Override>& out) const override {
        // A money change refreshes the trade centre only while it exists; it never creates it.
        out.push_back(dealListRefreshProvider.overrideWith([](di::Ref&) -> MoneyViewStep {
            return [](di::ProviderContainer& c) {
                // The exists check has to come before read, because reading a provider creates it
                // when it is not there yet.
                if (c.exists(tradeCenterControllerProvider.notifier)) c.read(tradeCenterControllerProvider.notifier)->refresh();
            };
        }));
    }

    void registerScreens(ScreenRegistry& registry) const override {
        registry.setScreen(QStringLiteral("TradeDetailScreen"), [](const PageRequest& request) -> QWidget* {
            const QString tradeId = request.arg(QStringLiteral("tradeId")).toString();
            // Stays empty when the caller passed no trade along; the page then starts from the id
            // alone.
            const std::optional<Trade> initial = request.extraAs<Trade>();
            // Captures the id and the trade by value, because the request is only a reference
            // borrowed for this call and the page may run its builder afterwards.
            auto* page = new ContainerScopedPage(QStringLiteral("TradeDetailPage"), [tradeId, initial](di::ProviderContainer& c) {
                return buildTradeDetailScreen(c, tradeId, initial);
            });
            // The deal page is dark in every window, the light chat window included: it fills
            // its whole area rather than showing the window's white around it.
            applyAppTheme(page, AppThemeMode::dark);
            return page;
        });
        registerDealFlowScreens(registry);
    }

    // Each table row becomes one scene. To cover another stage of a deal, add a row with its own
    // name, a status, a role and, if the seed trade's fields do not suit, a tweak.
    void addScenes(std::vector<ScreenScene>& scenes) const override {
        addDealFlowScenes(scenes);
        // The deal page for a table of stages and sides, shown as given (no reload).
        struct DealScene {
            const char* name;
            TradeStatus status;
            const char* role;
            std::function<void(Trade&)> tweak;
        };
        // Taken once, when the scenes are added, so the times in the table are relative to that
        // moment and not to when a scene is opened.
        const QDateTime now = QDateTime::currentDateTime();
        const std::vector<DealScene> table = {
            {"trade_detail_pending_invited", TradeStatus::pendingAcceptance, "buyer", nullptr},
            {"trade_detail_awaiting_funding_buyer", TradeStatus::awaitingFunding, "buyer",
             [now](Trade& t) { t.expiresAt = now.addSecs(26 * 3600); }},
            {"trade_detail_funded_seller", TradeStatus::fundedAwaitingCommitment, "seller", nullptr},
            {"trade_detail_active_overdue_buyer", TradeStatus::active, "buyer",
             [now](Trade& t) {
                 // The deadline passed one hour ago and the refund unlocks in 23 hours, which
                 // places the deal inside the 24-hour gap between the two.
                 t.deliveryDeadlineAt = now.addSecs(-3600);
                 t.refundUnlocksAt = now.addSecs(23 * 3600);
             }},
            {"trade_detail_in_delivery_buyer", TradeStatus::inDelivery, "buyer",
             [now](Trade& t) {
                 t.deliveredAt = now.addSecs(-3600);
                 t.deliveryMethod = TradeDeliveryMethod::shipping;
                 t.deliveryProof = tr2(QStringLiteral(u"شركة الشحن: بوسطة — رقم التتبّع: BX-123"), QStringLiteral("Carrier: Bosta — Tracking number: BX-123"));
             }},
            {"trade_detail_inspection_started_buyer", TradeStatus::inDelivery, "buyer",
             [now](Trade& t) {
                 t.deliveredAt = now.addSecs(-3600);
                 // Inspection began 10 minutes ago and delivery was 60 minutes ago, so the times
                 // stay in a possible order. This value survives because the builder clears the
                 // seed's inspection time before it runs the tweak.
                 t.inspectionStartedAt = now.addSecs(-600);
             }},
            {"trade_detail_return_seller", TradeStatus::inDelivery, "seller", [](Trade& t) { t.returnRequested = true; }},
            {"trade_detail_amendment_seller", TradeStatus::pendingAcceptance, "seller",
             [](Trade& t) {
                 // The three amendment fields belong together: the flag says a change is waiting,
                 // the other two say what is proposed and why.
                 t.amendmentPending = true;
                 t.amendmentProposedAmount = QStringLiteral("110000");
                 t.amendmentReason = tr2(QStringLiteral(u"في الشاشة خدش"), QStringLiteral("The screen has a scratch"));
             }},
            {"trade_detail_dispute_open_seller", TradeStatus::disputed, "seller",
             [now](Trade& t) {
                 t.disputeId = QStringLiteral("dispute-demo");
                 t.disputeStatus = QStringLiteral("OPEN");
                 t.disputeType = QStringLiteral("QUALITY");
                 // Thirty hours ahead, so the seller's time to answer is still running in this
                 // scene.
                 t.disputeSellerDeadline = now.addSecs(30 * 3600);
             }},
            {"trade_detail_dispute_decided_buyer", TradeStatus::disputed, "buyer",
             [](Trade& t) { t.rawStatus = QStringLiteral("Resolved"); }},
            {"trade_detail_completed_seller", TradeStatus::completed, "seller",
             [](Trade& t) {
                 // The amounts are plain texts that nothing here adds up, so keep them consistent
                 // by hand: 125000 less 2500 gives 122500.
                 t.settlement = TradeSettlement{QStringLiteral("125000"), QStringLiteral("2500"), false, QString(), QStringLiteral("122500")};
                 t.payout = TradePayout{QStringLiteral("FAILED"), QStringLiteral("MOBILE_WALLET"), QStringLiteral("•••• 5432"), QStringLiteral("vodafone")};
             }},
            {"trade_detail_cancelled_unknown_role", TradeStatus::cancelled, "", nullptr},
        };
        for (const DealScene& row : table) {
            // The scene's builder runs after this method has returned and the table is gone, so it
            // must capture its own copy of the row and not the loop's reference.
            const DealScene r = row;
            scenes.push_back(ScreenScene{QString::fromLatin1(r.name), 420, 1400, [r](di::ProviderContainer& c) -> QWidget* {
                                             // A fresh repository for every build keeps one
                                             // scene's changes out of the next.
                                             MockTradeRepository seeds;
                                             // Takes the second seeded trade, so the mock data
                                             // must hold at least two. Fields that neither the
                                             // lines below nor the tweak set keep the seed's
                                             // values.
                                             Trade trade = seeds.trades().at(1);
                                             trade.status = r.status;
                                             trade.inspectionStartedAt.reset();
                                             trade.myRole = QString::fromLatin1(r.role);
                                             // Rows without a tweak hold an empty std::function,
                                             // and calling one would throw std::bad_function_call.
                                             if (r.tweak) r.tweak(trade);
                                             return buildTradeDetailScreen(c, trade.tradeId, trade, false);
                                         }});
        }
        // "Where will you pay from", as the buyer of the sample deal is asked it.
        scenes.push_back(ScreenScene{QStringLiteral("trade_detail_funding_source_sheet"), 420, 0, [](di::ProviderContainer&) -> QWidget* {
                                         MockTradeRepository seeds;
                                         const Trade trade = seeds.trades().at(1);
                                         // The options are worked out from the sample trade by
                                         // deal_page::fundOptions, so this scene follows changes
                                         // to that rule as well as to the seed.
                                         const std::vector<deal_page::FundOption> options =
                                             deal_page::fundOptions(trade.fundingSource, trade.sellerReceiveMethods);
                                         // Wraps the sheet's content in a panel directly, so the
                                         // scene shows it without opening a modal over another
                                         // page.
                                         return new AppSheetPanel(fundingSourceSheet(options, nullptr),
                                                                  QColor::fromRgba(AppColors::palette().surface), 24);
                                     }});
    }
};

}  // namespace

const FeatureModule& tradesModule() {
    // Built on the first call and kept until the program ends, so callers may hold on to the
    // reference.
    static const TradesModule module;
    return module;
}
