#include "app/features/wallet/wallet_module.h"

#include <QVBoxLayout>

#include "app/core/router/screen_registry.h"
#include "app/core/theme/app_theme.h"
#include "app/core/widgets/app_sheets.h"
#include "app/features/wallet/domain/money_exit_table.h"
#include "app/features/wallet/presentation/controllers/wallet_lock.h"
#include "app/features/wallet/presentation/controllers/wallet_state.h"
#include "app/features/wallet/presentation/screens/forgot_pin_screen.h"
#include "app/features/wallet/presentation/widgets/wallet_lock_gate.h"
#include "app/features/wallet/presentation/widgets/wallet_pin_sheet.h"

namespace {
// Scenes draw on the page background of the application's look.
QWidget* walletScenePage(QWidget* content) {
    auto* page = new QWidget;
    auto* l = new QVBoxLayout(page);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(content);
    applyAppTheme(page, AppThemeMode::dark);
    page->setAutoFillBackground(true);
    return page;
}

QWidget* walletPinScene(WalletPinMode mode) {
    auto* sheet = new WalletPinSheet(mode, std::nullopt, std::nullopt, nullptr);
    const AppTheme theme = AppTheme::current();
    return new AppSheetPanel(sheet, theme.bottomSheetBackground.value_or(QColor::fromRgba(theme.palette.surface)), 24);
}

class WalletModule : public FeatureModule {
public:
    QString name() const override { return QStringLiteral("wallet"); }

    void addOverrides(const AppConfig&, std::vector<di::Override>& out) const override {
        out.push_back(moneyViewsRefresherProvider.overrideWith([](di::Ref& ref) -> std::shared_ptr<MoneyViewsRefresher> {
            return std::make_shared<WalletMoneyViewsRefresher>(&ref.container(), ref.buildToken());
        }));
    }

    void registerScreens(ScreenRegistry& screens) const override {
        screens.setWrapper(QStringLiteral("WalletLockGate"),
                           [](QWidget* child, const PageRequest&) -> QWidget* { return new WalletLockGate(child); });
    }

    void addMoneyExitRoutes(std::vector<MoneyExitRoute>& out) const override {
        const auto& rows = walletMoneyExitRoutes();
        out.insert(out.end(), rows.begin(), rows.end());
    }

    void addScenes(std::vector<ScreenScene>& out) const override {
        out.push_back({QStringLiteral("wallet_pin_sheet_create"), 420, 0,
                       [](di::ProviderContainer&) { return walletPinScene(WalletPinMode::create); }});
        out.push_back({QStringLiteral("wallet_pin_sheet_enter"), 420, 0,
                       [](di::ProviderContainer&) { return walletPinScene(WalletPinMode::enter); }});
        out.push_back({QStringLiteral("wallet_lock_card"), 420, 560, [](di::ProviderContainer& c) -> QWidget* {
                           // The lock on with the wallet locked: the card instead of the page.
                           c.read(walletLockEnabledProvider.notifier)->set(true);
                           return walletScenePage(new WalletLockGate(c, new QWidget));
                       }});
        out.push_back({QStringLiteral("wallet_forgot_pin"), 420, 520, [](di::ProviderContainer& c) -> QWidget* {
                           return walletScenePage(new ForgotPinScreen(c.read(dioProvider), true));
                       }});
    }
};
}  // namespace

const FeatureModule& walletModule() {
    static const WalletModule module;
    return module;
}
