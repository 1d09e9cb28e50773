#include "app/features/contracts/contracts_module.h"

#include <QEvent>
#include <QVBoxLayout>

#include <functional>

#include "app/core/di/provider_scope.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/router/screen_registry.h"
#include "app/core/theme/app_theme.h"
#include "app/core/widgets/app_sheets.h"
#include "app/core/widgets/modal_overlay.h"
#include "app/features/contracts/presentation/controllers/contract_center_controller.h"
#include "app/features/contracts/presentation/screens/contract_detail_screen.h"
#include "app/features/contracts/presentation/screens/contract_link_screen.h"
#include "app/features/contracts/presentation/screens/contracts_home_screen.h"
#include "app/features/contracts/presentation/screens/create_contract_screen.h"
#include "app/features/contracts/presentation/widgets/contract_invite_sheet.h"
#include "app/features/contracts/presentation/widgets/contract_sign_sheet.h"

namespace {

// The registry builds pages before they join the window; this one builds its screen once
// it can see the container of the tree it was put into.
class ContractScopedPage : public QWidget {
public:
    using Build = std::function<QWidget*(di::ProviderContainer&)>;
    ContractScopedPage(QString name, Build build) : build_(std::move(build)) {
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

QWidget* contractScenePage(QWidget* content) {
    auto* page = new QWidget;
    auto* l = new QVBoxLayout(page);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(content);
    applyAppTheme(page, AppThemeMode::dark);
    page->setAutoFillBackground(true);
    return page;
}

QWidget* contractSheetScene(QWidget* sheet) {
    const AppTheme theme = AppTheme::current();
    return contractScenePage(new AppSheetPanel(sheet, theme.bottomSheetBackground.value_or(QColor::fromRgba(theme.palette.surface)), 24));
}

// The wizard filled with sample answers up to `step`; 4 submits and shows the done page.
QWidget* contractWizardScene(di::ProviderContainer& c, int step) {
    auto* screen = new CreateContractScreen(c);
    QWidget* page = contractScenePage(screen);
    ContractWizardState* w = screen->wizard();
    const di::AsyncValue<std::vector<ContractTemplate>>& loaded = c.read(contractTemplatesProvider);
    if (step >= 1 && loaded.hasData() && !loaded.data()->empty()) {
        w->pickTemplate(loaded.data()->front());
        w->next();
        w->setTitle(tr2(QStringLiteral("تصميم هوية بصرية لمتجر إلكتروني"), QStringLiteral("Visual identity design for an online store")));
        w->setAmount(QStringLiteral("4500"));
        if (step >= 2) w->next();
        w->setFieldText(QStringLiteral("service_description"),
                        tr2(QStringLiteral("شعار وهوية كاملة للمتجر"), QStringLiteral("A logo and a full identity for the store")));
        if (step >= 3) w->next();
        if (step >= 4) {
            w->submit();
            // The invitation opens by itself after creation; the scene shows the page under it.
            if (ModalOverlay* sheet = ModalOverlay::topmostOver(screen)) sheet->dismiss();
        }
    }
    screen->wizardChanged();
    return page;
}

class ContractsModule : public FeatureModule {
public:
    QString name() const override { return QStringLiteral("contracts"); }

    void registerScreens(ScreenRegistry& registry) const override {
        registry.setScreen(QStringLiteral("ContractsHomeScreen"), [](const PageRequest&) -> QWidget* {
            return new ContractScopedPage(QStringLiteral("ContractsHomePage"), [](di::ProviderContainer& c) { return buildContractsHomeScreen(c); });
        });
        registry.setScreen(QStringLiteral("CreateContractScreen"), [](const PageRequest&) -> QWidget* {
            return new ContractScopedPage(QStringLiteral("CreateContractPage"), [](di::ProviderContainer& c) { return buildCreateContractScreen(c); });
        });
        registry.setScreen(QStringLiteral("ContractDetailScreen"), [](const PageRequest& request) -> QWidget* {
            const QString id = request.arg(QStringLiteral("contractId")).toString();
            const std::optional<Contract> initial = request.extraAs<Contract>();
            return new ContractScopedPage(QStringLiteral("ContractDetailPage"),
                                          [id, initial](di::ProviderContainer& c) { return buildContractDetailScreen(c, id, initial); });
        });
        registry.setScreen(QStringLiteral("ContractLinkScreen"), [](const PageRequest& request) -> QWidget* {
            const QString token = request.arg(QStringLiteral("token")).toString();
            return new ContractScopedPage(QStringLiteral("ContractLinkPage"),
                                          [token](di::ProviderContainer& c) { return buildContractLinkScreen(c, token); });
        });
    }

    void addScenes(std::vector<ScreenScene>& scenes) const override {
        for (int step = 0; step <= 3; ++step)
            scenes.push_back({QStringLiteral("contract_wizard_step_") + QString::number(step), 420, 760,
                              [step](di::ProviderContainer& c) { return contractWizardScene(c, step); }});
        scenes.push_back({QStringLiteral("contract_wizard_done"), 420, 900, [](di::ProviderContainer& c) { return contractWizardScene(c, 4); }});
        scenes.push_back({QStringLiteral("contract_sign_sheet"), 420, 0, [](di::ProviderContainer& c) -> QWidget* {
                              return contractSheetScene(new ContractSignSheet(c.read(contractCenterControllerProvider.notifier),
                                                                              QStringLiteral("contract-demo-1"), QStringLiteral("KC-2026-000101"),
                                                                              nullptr));
                          }});
        scenes.push_back({QStringLiteral("contract_invite_sheet"), 420, 0, [](di::ProviderContainer& c) -> QWidget* {
                              return contractSheetScene(new ContractInviteSheet(
                                  c, QStringLiteral("contract-demo-2"),
                                  tr2(QStringLiteral("تصميم هوية بصرية لمتجر إلكتروني"), QStringLiteral("Visual identity design for an online store")),
                                  ContractRoleLabels::forTemplate(QStringLiteral("SERVICE")).partyB, QStringLiteral("mock-share-contract-demo-2"),
                                  nullptr));
                          }});
        scenes.push_back({QStringLiteral("contracts_home"), 420, 760, [](di::ProviderContainer& c) -> QWidget* {
                              auto* screen = new ContractsHomeScreen(c);
                              c.read(contractCenterControllerProvider.notifier)->load();
                              return contractScenePage(screen);
                          }});
    }
};

}  // namespace

const FeatureModule& contractsModule() {
    static const ContractsModule module;
    return module;
}
