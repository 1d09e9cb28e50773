/*
 * Registers a builder under a name for the deal screens, and adds sample scenes that show the same
 * screens in chosen states. A registered builder copies what it needs out of the page request and
 * returns a DealFlowPage at once. The real screen is built later, when an event reaches the page
 * and a provider container can be found from its place in the widget tree. Scenes skip that
 * wrapper, because their builder is handed the container directly. Several of them also put the
 * controller or repository into a given state before the screen is made.
 */
#include "app/features/trades/presentation/deals_home/deal_flows_screens.h"

#include <QEvent>
#include <QVBoxLayout>

#include <functional>

#include "app/core/di/provider_scope.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/router/screen_registry.h"
#include "app/features/trades/data/mock_trade_repository.h"
#include "app/core/router/web_hosts.h"
#include "app/features/trades/data/trade_repository_provider.h"
#include "app/features/trades/presentation/controllers/deal_settings_controller.h"
#include "app/features/trades/presentation/deal_create/create_trade_screen.h"
#include "app/features/trades/presentation/disputes/dispute_file_screen.h"
#include "app/features/trades/presentation/deals_home/deal_link_resolver_screen.h"
#include "app/features/trades/presentation/deals_home/deal_partners_screen.h"
#include "app/features/trades/presentation/deals_home/trades_home_screen.h"
#include "app/features/trades/presentation/deal_account/deal_settings_screens.h"

namespace {

// Builds its screen once it can see the container of the tree it was put into.
class DealFlowPage : public QWidget {
public:
    using Build = std::function<QWidget*(di::ProviderContainer&)>;
    // The zero margins let the screen that is added later fill the whole page. Until then the page
    // is an empty widget that has only its object name.
    DealFlowPage(QString name, Build build) : build_(std::move(build)) {
        setObjectName(std::move(name));
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
    }

protected:
    // Building waits for one of these three events because a page that has just been constructed
    // has no parent, so there is no tree to search for a container. If a search finds none, built_
    // stays false and the next such event tries again. The event is passed on to QWidget either
    // way.
    bool event(QEvent* e) override {
        if (!built_ && (e->type() == QEvent::ParentChange || e->type() == QEvent::Show || e->type() == QEvent::Polish)) {
            if (di::ProviderContainer* c = di::ProviderScope::of(this)) {
                // Set before build_ runs: adding the new screen can send further events to this
                // page, and a flag that was still false would build a second screen.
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

// Partners page: built like the others, by name so tests can find it.
class DealPartnersPage : public DealFlowPage {
public:
    explicit DealPartnersPage(bool lapsed)
        : DealFlowPage(QStringLiteral("DealPartnersPage"), [lapsed](di::ProviderContainer& c) { return new DealPartnersScreen(c, lapsed); }) {}
};

// Three rows that differ in what they lack: the first has an account and a name padded with
// blanks, the second has an account but no name, and the third has neither. Since the third has no
// account, its row is painted without the "New deal" button.
std::vector<TradePartnerDto> dealPartnersSample() {
    TradePartnerDto a;
    a.account = QStringLiteral("KX-7Q4M2B");
    a.name = tr2(QStringLiteral(u"  منى عادل "), QStringLiteral("  Mona Adel "));
    a.completed = 5;
    a.theySold = 2;
    a.lastAt = QStringLiteral("2026-03-14T10:20:00.000Z");
    TradePartnerDto b;
    b.account = QStringLiteral("KX-9ZP7MQ");
    b.completed = 1;
    b.theyBought = 1;
    TradePartnerDto c;
    c.completed = 2;
    return {a, b, c};
}

// A missing argument and an empty one both come back as nothing, so callers have one case to test.
// For example, "with" set to an empty text gives the same result as no "with" at all.
std::optional<QString> dealFlowText(const PageRequest& r, const char* name) {
    const QVariant v = r.arg(QLatin1String(name));
    if (!v.isValid() || v.toString().isEmpty()) return std::nullopt;
    return v.toString();
}

}  // namespace

// The request is only a reference that is valid during the builder call, while the inner function
// runs later from DealFlowPage::event. Each value is therefore read out first and captured by
// copy; capturing the request itself would leave a dangling reference.
void registerDealFlowScreens(ScreenRegistry& registry) {
    registry.setScreen(QStringLiteral("CreateTradeScreen"), [](const PageRequest& request) -> QWidget* {
        CreateTradeArgs args{dealFlowText(request, "fromConversation"), dealFlowText(request, "with"), dealFlowText(request, "withAccount")};
        return new DealFlowPage(QStringLiteral("CreateTradePage"), [args](di::ProviderContainer& c) { return buildCreateTradeScreen(c, args); });
    });
    registry.setScreen(QStringLiteral("DealSettingsScreen"), [](const PageRequest& request) -> QWidget* {
        const std::optional<QString> returnTo = dealFlowText(request, "returnTo");
        return new DealFlowPage(QStringLiteral("DealSettingsPage"), [returnTo](di::ProviderContainer& c) { return new DealSettingsScreen(c, returnTo); });
    });
    registry.setScreen(QStringLiteral("PayoutAccountScreen"), [](const PageRequest&) -> QWidget* {
        return new DealFlowPage(QStringLiteral("PayoutAccountPage"), [](di::ProviderContainer& c) { return new PayoutAccountScreen(c); });
    });
    registry.setScreen(QStringLiteral("DealSealScreen"), [](const PageRequest& request) -> QWidget* {
        const QString tradeId = request.arg(QStringLiteral("tradeId")).toString();
        // A missing argument is an invalid QVariant, which converts to false. A text converts to
        // false when it is empty, "0" or "false", and to true otherwise.
        const bool buyer = request.arg(QStringLiteral("buyer")).toBool();
        return new DealFlowPage(QStringLiteral("DealSealPage"), [tradeId, buyer](di::ProviderContainer& c) { return new DealSealScreen(c, tradeId, buyer); });
    });
    registry.setScreen(QStringLiteral("TradesHomeScreen"), [](const PageRequest&) -> QWidget* {
        return new DealFlowPage(QStringLiteral("TradesHomePage"), [](di::ProviderContainer& c) { return buildTradesHomeScreen(c); });
    });
    registry.setScreen(QStringLiteral("DealLinkResolverScreen"), [](const PageRequest& request) -> QWidget* {
        const QString token = request.arg(QStringLiteral("token")).toString();
        return new DealFlowPage(QStringLiteral("DealLinkPage"), [token](di::ProviderContainer& c) { return buildDealLinkResolverScreen(c, token); });
    });
    registry.setScreen(QStringLiteral("DealPartnersScreen"), [](const PageRequest& request) -> QWidget* {
        const bool lapsed = request.arg(QStringLiteral("lapsed")).toBool();
        return new DealPartnersPage(lapsed);
    });
    registry.setScreen(QStringLiteral("DisputeFileScreen"), [](const PageRequest& request) -> QWidget* {
        const QString tradeId = request.arg(QStringLiteral("tradeId")).toString();
        // The deal handed along with the navigation, if there was one. It is optional, so the
        // screen also has to open from the trade id alone, as the dispute scene below does.
        const std::optional<Trade> initial = request.extraAs<Trade>();
        return new DealFlowPage(QStringLiteral("DisputeFilePage"), [tradeId, initial](di::ProviderContainer& c) {
            return buildDisputeFileScreen(c, tradeId, initial);
        });
    });
}

// Called at the end of addDealFlowScenes, so the scene that changes the payout account also stays
// last in the combined list.
void addDealFlowScenesMore(std::vector<ScreenScene>& scenes) {
    scenes.push_back({QStringLiteral("trades_home"), 420, 760, [](di::ProviderContainer& c) -> QWidget* { return buildTradesHomeScreen(c); }});
    scenes.push_back({QStringLiteral("deal_settings"), 420, 1500, [](di::ProviderContainer& c) -> QWidget* {
                          c.read(dealSettingsControllerProvider.notifier)->load();  // the samples answer at once
                          return new DealSettingsScreen(c, std::nullopt);
                      }});
    scenes.push_back({QStringLiteral("payout_account"), 420, 760, [](di::ProviderContainer& c) -> QWidget* {
                          c.read(dealSettingsControllerProvider.notifier)->load();  // the samples answer at once
                          return new PayoutAccountScreen(c);
                      }});
    // Passing a list makes the screen show exactly these rows and never subscribe to the partners
    // provider.
    scenes.push_back({QStringLiteral("deal_partners"), 420, 700,
                      [](di::ProviderContainer& c) -> QWidget* { return new DealPartnersScreen(c, false, dealPartnersSample()); }});
    // An empty list is not the same as no list: the optional holds a value, so the screen goes
    // straight to its empty page instead of loading.
    scenes.push_back({QStringLiteral("deal_partners_lapsed_empty"), 420, 600,
                      [](di::ProviderContainer& c) -> QWidget* { return new DealPartnersScreen(c, true, std::vector<TradePartnerDto>{}); }});
    // The token is checked in resolve(), which a zero timer starts, so the outcome appears only
    // after the event loop has run. A token that fails the check ends on the error page without a
    // request.
    scenes.push_back({QStringLiteral("deal_link_invalid"), 420, 600,
                      [](di::ProviderContainer& c) -> QWidget* { return buildDealLinkResolverScreen(c, QStringLiteral("../x")); }});
    // Last, since it changes the samples' payout account: the bank form with its labels and hints.
    scenes.push_back({QStringLiteral("payout_account_bank"), 420, 900, [](di::ProviderContainer& c) -> QWidget* {
                          PayoutAccount bank;
                          bank.type = PayoutAccountType::bankAccount;
                          // Saved before load(), so that the load which follows finds the bank
                          // account already chosen. Only the type is set; the other fields keep
                          // their defaults.
                          c.read(dealSettingsControllerProvider.notifier)->savePayoutAccount(bank);
                          c.read(dealSettingsControllerProvider.notifier)->load();
                          return new PayoutAccountScreen(c);
                      }});
}

void addDealFlowScenes(std::vector<ScreenScene>& scenes) {
    scenes.push_back({QStringLiteral("trade_create"), 420, 900,
                      [](di::ProviderContainer& c) -> QWidget* { return buildCreateTradeScreen(c, CreateTradeArgs{}); }});
    scenes.push_back({QStringLiteral("trade_create_with_account"), 420, 900, [](di::ProviderContainer& c) -> QWidget* {
                          // The account number also stands in for the name, so both arguments are
                          // filled.
                          return buildCreateTradeScreen(c, CreateTradeArgs{std::nullopt, QStringLiteral("KX-7Q4M2B"), QStringLiteral("KX-7Q4M2B")});
                      }});
    scenes.push_back({QStringLiteral("trade_create_errors"), 420, 1400, [](di::ProviderContainer& c) -> QWidget* {
                          auto* screen = new CreateTradeScreen(c, CreateTradeArgs{});
                          screen->validate();  // as after pressing "Create the deal" on the empty form
                          return screen;
                      }});
    scenes.push_back({QStringLiteral("trade_dispute_file"), 420, 1700, [](di::ProviderContainer& c) -> QWidget* {
                          // The samples' first deal with a dispute opened on it, as the page reads it back.
                          std::shared_ptr<TradeRepository> repo = c.read(tradeRepositoryProvider);
                          // The id is read from a mock repository built just for this, while the
                          // dispute is opened on the container's repository. The scene relies on
                          // both holding a deal with that id, and on the samples having at least
                          // one deal.
                          const QString id = MockTradeRepository(web_hosts::publicWeb).trades().at(0).tradeId;
                          repo->openDispute(id, QStringLiteral("QUALITY"), QString());
                          return buildDisputeFileScreen(c, id, std::nullopt);
                      }});
    addDealFlowScenesMore(scenes);
}
