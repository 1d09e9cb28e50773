/*
 * Registers the feature's two pages with the router and builds its screenshot scenes from sample
 * data. A scene is a name, a size and a builder that runs later: it creates a ScenePage whose
 * overrides put in-memory stores, and where asked a full screen registry, under the widgets. The
 * widgets then read their providers as they would in the running application. Since builders run
 * late, what they need is captured by value.
 */
#include "app/features/workspaces/workspaces_scenes.h"

#include <QScrollArea>
#include <QVBoxLayout>

#include "app/core/bootstrap/container_scoped_page.h"
#include "app/core/bootstrap/feature_module.h"
#include "app/core/bootstrap/scene_page.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/router/router_provider.h"
#include "app/core/router/screen_registry.h"
#include "app/core/storage/memory_protected_store.h"
#include "app/core/widgets/domain_panels.h"
#include "app/features/workspaces/data/workspace_repository.h"
#include "app/features/workspaces/presentation/controllers/workspace_controller.h"
#include "app/features/workspaces/presentation/screens/domains_screens.h"
#include "app/features/workspaces/presentation/widgets/domain_billing_sheets.h"
#include "app/features/workspaces/presentation/widgets/domain_status_panels.h"
#include "app/features/workspaces/presentation/widgets/workspace_scaffold.h"
#include "app/features/workspaces/presentation/widgets/workspace_switcher.h"
#include "app/features/workspaces/presentation/widgets/workspace_ui.h"
#include "app/features/workspaces/presentation/workspace_targets.h"

namespace {

// The remembered choice of a scene, so its frame and chip show a workspace.
class SceneActiveWorkspaceStore : public ActiveWorkspaceStore {
public:
    // Keeps the choice in memory only, so a scene neither reads nor changes what is remembered on
    // the device. An empty optional means that no workspace is chosen.
    explicit SceneActiveWorkspaceStore(std::optional<QString> type) : type_(std::move(type)) {}
    QCoro::Task<std::optional<QString>> read() override { co_return std::optional<QString>(type_); }
    QCoro::Task<> write(std::optional<QString> type) override {
        type_ = std::move(type);
        co_return;
    }

private:
    std::optional<QString> type_;
};

}  // namespace

di::Override sceneActiveWorkspace(std::optional<QString> domainType) {
    // A factory rather than a ready value: containers sharing one store would carry a workspace
    // switch made in one into the other.
    return activeWorkspaceStoreProvider.overrideWith([domainType](di::Ref&) -> std::shared_ptr<ActiveWorkspaceStore> {
        return std::make_shared<SceneActiveWorkspaceStore>(domainType);
    });
}

ScreenScene workspaceScene(const char* name, int height, const QString& domainType, std::function<QWidget*(di::ProviderContainer&)> build) {
    // The container passed to the scene is ignored; `build` gets the one that ScenePage sets up
    // with this override. `domainType` arrives by reference but is captured as a copy, because the
    // caller's string may be gone when the scene is built.
    return ScreenScene{QString::fromLatin1(name), 420, height, [domainType, build](di::ProviderContainer&) -> QWidget* {
                           return ScenePage::inDevWorld({sceneActiveWorkspace(domainType)}, build);
                       }};
}

namespace {

// Every page of the target table registered, as once all workspace features exist.
std::shared_ptr<ScreenRegistry> sceneFullRegistry() {
    // Target keys open only when their page is registered, so with the usual registry a scene
    // could lack entries whose features are absent. Placeholders are enough here, since it is the
    // registration that counts and not what the page shows.
    auto registry = std::make_shared<ScreenRegistry>();
    for (const WorkspaceTargetRow& row : WorkspaceTargets::table()) {
        const QString page = WorkspaceTargets::pageOf(QString::fromLatin1(row.key));
        // A key without a route, such as "reels.upload", gives an empty page name and is skipped;
        // whether it opens depends on reelUploadOpenerProvider, not on this registry.
        if (!page.isEmpty()) registry->setScreen(page, [](const PageRequest& r) { return makePlaceholderPage(r); });
    }
    return registry;
}

// Without `allScreens` the registry provider is left alone, so entries depend on the screens that
// are really registered. `active` decides which workspace the widgets find: "MERCHANT" selects
// that one, std::nullopt none.
std::vector<di::Override> sceneOverrides(std::optional<QString> active, bool allScreens) {
    std::vector<di::Override> o;
    o.push_back(protectedStoreProvider.overrideWithValue(std::make_shared<MemoryProtectedStore>()));
    o.push_back(sceneActiveWorkspace(std::move(active)));
    if (allScreens) o.push_back(screenRegistryProvider.overrideWithValue(sceneFullRegistry()));
    return o;
}

ScreenScene workspacesScene(const char* name, int height, std::optional<QString> active, bool allScreens,
                            std::function<QWidget*(di::ProviderContainer&)> build) {
    // The overrides are made inside the builder, so building the same scene twice gives each page
    // fresh stores and a fresh registry. Unlike workspaceScene, this brings its own overrides
    // instead of using the dev world.
    return ScreenScene{QString::fromLatin1(name), 420, height, [active, allScreens, build](di::ProviderContainer&) -> QWidget* {
        return new ScenePage(sceneOverrides(active, allScreens), build);
    }};
}

// A sample body under the frame: the cash point's figures and quick actions.
QWidget* sceneFrameBody(di::ProviderContainer& c) {
    QVBoxLayout* col = nullptr;
    // scrollPage hands back the scroll area and sets `col` to the layout inside it, so `col` is
    // null until this call and content goes to `col`, not to the page.
    QScrollArea* page = workspace_ui::scrollPage(&col);
    auto* today = new DomainPanel(tr2(QStringLiteral("اليوم"), QStringLiteral("Today")));
    today->body()->addWidget(new DomainStatRow(tr2(QStringLiteral("الإيداعات"), QStringLiteral("Deposits")), moneyFromMinor(QStringLiteral("1250000"))));
    today->body()->addWidget(new DomainStatRow(tr2(QStringLiteral("السحوبات"), QStringLiteral("Withdrawals")), moneyFromMinor(QStringLiteral("-380050")),
                                               QColor(0xE5, 0x9B, 0x47)));
    col->addWidget(today);
    // There may be no active workspace, in which case the body simply ends after the figures. The
    // workspace comes from the provider and not from a sample, so the quick actions match the
    // frame around them.
    if (std::optional<DomainWorkspace> w = c.read(activeWorkspaceProvider)) col->addWidget(new WorkspaceQuickActions(c, *w));
    col->addStretch();
    return page;
}

QWidget* sceneChips(di::ProviderContainer& c) {
    auto* w = new QWidget;
    auto* col = new QVBoxLayout(w);
    col->setContentsMargins(16, 16, 16, 16);
    col->setSpacing(14);
    // The chip's flag combinations one below the other, starting with the prominent one that the
    // home header uses. The leading alignment keeps each chip at its own width instead of
    // stretching it across the column, and follows the layout direction, so chips sit on the right
    // in Arabic.
    col->addWidget(new WorkspaceSwitcherChip(c, false, true), 0, Qt::AlignLeading);
    col->addWidget(new WorkspaceSwitcherChip(c, false, false), 0, Qt::AlignLeading);
    col->addWidget(new WorkspaceSwitcherChip(c, true, false), 0, Qt::AlignLeading);
    col->addStretch();
    return w;
}

QWidget* scenePanels(di::ProviderContainer& c) {
    QVBoxLayout* col = nullptr;
    QScrollArea* page = workspace_ui::scrollPage(&col);
    col->addWidget(new MyDomainsTile(c));
    auto* steps = new DomainPanel(tr2(QStringLiteral("جاهزية المتجر"), QStringLiteral("Store readiness")), new DomainStatusChip(DomainStatus::pendingPayment));
    // The check rows run through different pairs of the two flags: true and false here, both false
    // for the payment row, false and true for the cover photo. Together they show the row's
    // variants in one picture.
    steps->body()->addWidget(new DomainCheckRow({tr2(QStringLiteral("توثيق الهوية"), QStringLiteral("Identity verified")), true, false}));
    DomainCheckRow::Options pay{tr2(QStringLiteral("دفع الاشتراك"), QStringLiteral("Pay the subscription")), false, false};
    pay.actionLabel = tr2(QStringLiteral("ادفع"), QStringLiteral("Pay"));
    // The callbacks in this scene are empty: they are there so that the widgets are built with an
    // action, and pressing one does nothing.
    pay.onAction = [] {};
    pay.hint = tr2(QStringLiteral("يُخصم من محفظتك."), QStringLiteral("Charged from your wallet."));
    steps->body()->addWidget(new DomainCheckRow(pay));
    steps->body()->addWidget(new DomainCheckRow({tr2(QStringLiteral("صورة الغلاف"), QStringLiteral("Cover photo")), false, true}));
    steps->body()->addWidget(new DomainStatRow(tr2(QStringLiteral("الاشتراك"), QStringLiteral("Subscription")), moneyFromMinor(QStringLiteral("50000"))));
    col->addWidget(steps);
    col->addWidget(new DomainListTile({tr2(QStringLiteral("فاتورة #1042"), QStringLiteral("Invoice #1042")),
                                       tr2(QStringLiteral("مدفوعة أمس"), QStringLiteral("Paid yesterday")), moneyFromMinor(QStringLiteral("123456")),
                                       QStringLiteral("receipt_long"), QColor(0x4D, 0xD2, 0xB5), [] {}}));
    col->addWidget(new FieldToolsSection(c));
    auto* message = new DomainMessage(tr2(QStringLiteral("لا توجد حركات بعد."), QStringLiteral("No entries yet.")), [] {});
    // The message is given a fixed least height, since inside a scrolling column it has no page to
    // fill.
    message->setMinimumHeight(180);
    col->addWidget(message);
    return page;
}

}  // namespace

void registerWorkspacesScreens(ScreenRegistry& screens) {
    // The router finds a page by this first string, so it must stay equal to the page name its
    // route asks for; the name given to ContainerScopedPage is a separate one. The request is not
    // used, as neither page takes parameters from its route. The screen itself is built by the
    // inner function once a container is at hand.
    screens.setScreen(QStringLiteral("MyDomainsScreen"), [](const PageRequest&) -> QWidget* {
        return new ContainerScopedPage(QStringLiteral("MyDomainsPage"), [](di::ProviderContainer& c) { return new MyDomainsScreen(c); });
    });
    screens.setScreen(QStringLiteral("DomainsCatalogScreen"), [](const PageRequest&) -> QWidget* {
        return new ContainerScopedPage(QStringLiteral("DomainsCatalogPage"), [](di::ProviderContainer& c) { return new DomainsCatalogScreen(c); });
    });
}

void addWorkspacesScenes(std::vector<ScreenScene>& out) {
    const QString cash = QStringLiteral("CORVEL_CASH");
    // The one scene with every target page registered: the frame's tabs and the quick actions are
    // drawn from target keys, and those without a screen would be left out. Texts are chosen by
    // tr2 inside the builder, so they follow the language in force when the scene is built.
    out.push_back(workspacesScene("workspace_frame", 760, cash, true, [](di::ProviderContainer& c) -> QWidget* {
        WorkspaceScaffoldOptions o;
        o.title = tr2(QStringLiteral("نقطة الكاش"), QStringLiteral("Cash point"));
        o.body = sceneFrameBody(c);
        o.currentKey = QStringLiteral("ccash.home");
        return new WorkspaceScaffold(c, std::move(o));
    }));
    // The same chips are drawn twice, first with no workspace chosen and then inside a store, to
    // show both states of the switcher.
    out.push_back(workspacesScene("workspace_chip_personal", 220, std::nullopt, false, sceneChips));
    out.push_back(workspacesScene("workspace_chip_store", 220, QStringLiteral("MERCHANT"), false, sceneChips));
    out.push_back(workspacesScene("workspace_switcher_sheet", 460, QStringLiteral("MERCHANT"), false,
                                  [](di::ProviderContainer& c) -> QWidget* { return new WorkspaceSheet(c); }));
    out.push_back(workspacesScene("domain_panels", 1100, std::nullopt, false, scenePanels));
    out.push_back(workspacesScene("domains_catalog", 1250, std::nullopt, false,
                                  [](di::ProviderContainer& c) -> QWidget* { return new DomainsCatalogScreen(c); }));
    out.push_back(workspacesScene("my_domains", 1250, std::nullopt, false,
                                  [](di::ProviderContainer& c) -> QWidget* { return new MyDomainsScreen(c); }));
    // The sheets are built directly as the scene's content, not opened over a page, and their
    // callbacks do nothing.
    out.push_back(workspacesScene("domain_payment_sheet", 260, std::nullopt, false, [](di::ProviderContainer& c) -> QWidget* {
        return new DomainPaymentSheet(c, QStringLiteral("COMPANY"), [] {});
    }));
    out.push_back(workspacesScene("store_setup_sheet", 320, std::nullopt, false,
                                  [](di::ProviderContainer& c) -> QWidget* { return new StoreSetupSheet(c, [] {}); }));
}
