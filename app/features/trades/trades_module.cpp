#include "app/features/trades/trades_module.h"

#include <QEvent>
#include <QVBoxLayout>

#include <functional>

#include "app/core/di/provider_scope.h"
#include "app/core/router/screen_registry.h"
#include "app/features/trades/data/mock_trade_repository.h"
#include "app/features/trades/presentation/screens/trade_detail_screen/trade_detail_screen.h"
#include "app/features/trades/presentation/deals_home/deal_flows_screens.h"

namespace {

// The registry builds pages before they join the window; this one builds its screen once
// it can see the container of the tree it was put into.
class ScopedPage : public QWidget {
public:
    using Build = std::function<QWidget*(di::ProviderContainer&)>;
    explicit ScopedPage(QString name, Build build) : build_(std::move(build)) {
        setObjectName(std::move(name));
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
    }

protected:
    bool event(QEvent* e) override {
        if (!built_ && (e->type() == QEvent::ParentChange || e->type() == QEvent::Show || e->type() == QEvent::Polish)) {
            if (di::ProviderContainer* c = di::ProviderScope::of(this)) {
                built_ = true;
                layout()->addWidget(build_(*c));
            }
        }
        return QWidget::event(e);
    }

private:
    Build build_;
    bool built_ = false;
};

class TradesModule : public FeatureModule {
public:
    QString name() const override { return QStringLiteral("trades"); }

    void registerScreens(ScreenRegistry& registry) const override {
        registry.setScreen(QStringLiteral("TradeDetailScreen"), [](const PageRequest& request) -> QWidget* {
            const QString tradeId = request.arg(QStringLiteral("tradeId")).toString();
            const std::optional<Trade> initial = request.extraAs<Trade>();
            return new ScopedPage(QStringLiteral("TradeDetailPage"), [tradeId, initial](di::ProviderContainer& c) {
                return buildTradeDetailScreen(c, tradeId, initial);
            });
        });
        registerDealFlowScreens(registry);
    }

    void addScenes(std::vector<ScreenScene>& scenes) const override {
        addDealFlowScenes(scenes);
        // The mock's seed deals as the deal page shows them at once.
        const auto scene = [](const char* name, int index) {
            return ScreenScene{QString::fromLatin1(name), 420, 760, [index](di::ProviderContainer& c) -> QWidget* {
                                   MockTradeRepository seeds;
                                   const Trade trade = seeds.trades().at(std::size_t(index));
                                   return buildTradeDetailScreen(c, trade.tradeId, trade);
                               }};
        };
        scenes.push_back(scene("trade_detail_pending", 1));
        scenes.push_back(scene("trade_detail_in_delivery", 0));
    }
};

}  // namespace

const FeatureModule& tradesModule() {
    static const TradesModule module;
    return module;
}
