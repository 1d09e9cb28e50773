/*
 * Registers the contract and custody screens with the app and adds the sample scenes that show
 * them filled in. Screen factories read their arguments from the page request and hand a builder
 * to a container-scoped page, which calls it once a provider container is reachable. Wizard scenes
 * drive the real wizard state step by step. Contract page scenes instead swap in a fixed detail, a
 * signed-in sample user and a mock escrow deal through provider overrides. The ids "scene-me" and
 * "trade-scene" tie those parts together and must match wherever they appear.
 */
#include "app/features/contracts/contracts_module.h"

#include "app/core/bootstrap/container_scoped_page.h"

#include <QEvent>
#include <QVBoxLayout>

#include <functional>

#include "app/core/bootstrap/scene_page.h"
#include "app/core/config/app_config.h"
#include "app/core/di/provider_scope.h"
#include "app/core/l10n/locale_controller.h"
#include "app/core/storage/memory_protected_store.h"
#include "app/features/auth/presentation/controllers/auth_controller.h"
#include "app/features/contracts/presentation/controllers/contract_page_providers.h"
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
#include "app/features/contracts/presentation/screens/custody_screens.h"
#include "app/features/contracts/presentation/widgets/custody_report_dialog.h"
#include "app/features/contracts/presentation/widgets/contract_invite_sheet.h"
#include "app/features/contracts/presentation/widgets/contract_sign_sheet.h"

namespace {

// The registry builds pages before they join the window; this one builds its screen once
// it can see the container of the tree it was put into.
using ContractScopedPage = ContainerScopedPage;

// Walks a sample deal forward by awaiting each operation before starting the next: funding, the
// seller's commitment, then delivery. fundedAwaitingCommitment stops after funding, while any
// other target runs all three, so the caller has to filter out statuses that need no move. The
// shared pointer is taken by value so the coroutine frame keeps the deals alive while it is
// suspended.
QCoro::Task<void> contractSceneMove(std::shared_ptr<MockContractEscrowDeals> deals, TradeStatus to) {
    const QString id = QStringLiteral("trade-scene");
    auto fund = deals->fundTrade(id, QString(), QString());
    co_await std::move(fund);
    if (to == TradeStatus::fundedAwaitingCommitment) co_return;
    auto commit = deals->acknowledgeSellerCommitment(id);
    co_await std::move(commit);
    auto deliver = deals->markDelivered(id);
    co_await std::move(deliver);
}

// Wraps a widget in a page of its own. The layout reparents the content to the page, and the page
// itself has no parent yet, so ownership passes to the caller with the returned pointer.
QWidget* contractScenePage(QWidget* content) {
    auto* page = new QWidget;
    auto* l = new QVBoxLayout(page);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(content);
    // The scenes are fixed to the dark theme, whatever theme the app is using.
    applyAppTheme(page, AppThemeMode::dark);
    // A plain child QWidget does not paint its palette background by itself, so without this the
    // area around the content could show whatever lies behind the page.
    page->setAutoFillBackground(true);
    return page;
}

// Shows a sheet's content inside the sheet panel as an ordinary page, with no overlay opened. The
// palette's surface colour stands in when the theme sets no sheet background.
QWidget* contractSheetScene(QWidget* sheet) {
    const AppTheme theme = AppTheme::current();
    return contractScenePage(new AppSheetPanel(sheet, theme.bottomSheetBackground.value_or(QColor::fromRgba(theme.palette.surface)), 24));
}

// The wizard filled with sample answers up to `step`; 4 submits and shows the done page.
QWidget* contractWizardScene(di::ProviderContainer& c, int step) {
    // The screen goes into its page before the wizard is touched, because the steps below work on
    // the state the screen owns and not on a separate one.
    auto* screen = new CreateContractScreen(c);
    QWidget* page = contractScenePage(screen);
    ContractWizardState* w = screen->wizard();
    // Only templates that are already loaded are used, since nothing here waits for them. If there
    // are none, every requested step falls back to the untouched first page.
    const di::AsyncValue<std::vector<ContractTemplate>>& loaded = c.read(contractTemplatesProvider);
    // Each threshold adds one move, so the calls accumulate. Step 2, for example, picks a
    // template, moves on, fills title and amount and moves on again, which makes two calls to
    // next(). Step 3 makes three, and step 4 makes the same three and then submits.
    if (step >= 1 && loaded.hasData() && !loaded.data()->empty()) {
        w->pickTemplate(loaded.data()->front());
        w->next();
        w->setTitle(tr2(QStringLiteral("تصميم هوية بصرية لمتجر إلكتروني"), QStringLiteral("Visual identity design for an online store")));
        w->setAmount(QStringLiteral("4500"));
        if (step >= 2) w->next();
        // Set for step 1 as well, where the wizard has not yet moved past the title and amount;
        // the answer is then simply held in the state.
        w->setFieldText(QStringLiteral("service_description"),
                        tr2(QStringLiteral("شعار وهوية كاملة للمتجر"), QStringLiteral("A logo and a full identity for the store")));
        if (step >= 3) w->next();
        if (step >= 4) {
            w->submit();
            // The invitation opens by itself after creation; the scene shows the page under it.
            if (ModalOverlay* sheet = ModalOverlay::topmostOver(screen)) sheet->dismiss();
        }
    }
    // The state was changed directly and not through the screen's inputs, so the screen has to be
    // told to show it. This runs for step 0 too, where nothing has changed.
    screen->wizardChanged();
    return page;
}

// The contract page for one (status, role) pair: a sample detail in which the viewer holds
// the role, and, for a contract in effect, its escrow deal at the matching step.
class ContractSceneRepository : public MockContractRepository {
public:
    // Takes the one detail this repository will ever serve; operations not overridden here keep
    // the behaviour of the mock base class.
    explicit ContractSceneRepository(ContractDetail detail) : detail_(std::move(detail)) {}
    // Ignores the requested id and answers with a copy, so the stored detail stays the same
    // however often the page loads.
    QCoro::Task<ContractDetail> fetchContract(QString) override { co_return ContractDetail(detail_); }

private:
    ContractDetail detail_;
};

// Builds a contract whose ids, signatures, trade and milestones agree with the given status and
// viewer. The status decides how far the contract has come, and the viewer decides which party
// carries the id "scene-me".
ContractDetail contractSceneDetail(ContractStatus status, ContractPartyRole viewer) {
    const QString me = QStringLiteral("scene-me");
    const QString other = QStringLiteral("scene-other");
    Contract c;
    c.id = QStringLiteral("contract-scene");
    c.contractNumber = QStringLiteral("KC-2026-000777");
    c.title = tr2(QStringLiteral("توريد 200 علبة تغليف مطبوعة"), QStringLiteral("Supply of 200 printed packaging boxes"));
    c.status = status;
    c.templateCode = QStringLiteral("SUPPLY");
    c.templateName = tr2(QStringLiteral("عقد توريد"), QStringLiteral("Supply contract"));
    c.amountMinor = QStringLiteral("1250000");
    // Draft has no signatures, pending has one and every other status has two. The signature list
    // below is filled from this count, so the number and the list cannot disagree.
    c.signaturesCount = status == ContractStatus::draft ? 0 : status == ContractStatus::pending ? 1 : 2;
    // The viewer takes the slot of their role and the other slots get different ids. As party A
    // the pair is scene-me and scene-third, as party B it is scene-other and scene-me, and as
    // witness it is scene-other and scene-third, which leaves scene-me for the witness entry.
    c.partyAId = viewer == ContractPartyRole::partyB ? other : (viewer == ContractPartyRole::partyA ? me : other);
    c.partyBId = viewer == ContractPartyRole::partyB ? me : QStringLiteral("scene-third");
    // A draft or pending contract has no escrow deal yet, so its trade id stays unset. The value
    // has to equal the id under which the scene opens its deal.
    if (status != ContractStatus::draft && status != ContractStatus::pending) c.tradeId = QStringLiteral("trade-scene");
    c.createdAt = QDateTime(QDate(2026, 8, 2), QTime(10, 0), Qt::UTC);
    ContractDetail d;
    d.contract = c;
    // Party A is always the creator, so a scene viewed as party A also shows the creator's side.
    d.creatorId = c.partyAId;
    d.body = tr2(QStringLiteral("يورّد الطرف الثاني 200 علبة تغليف مطبوعة وفق العينة المعتمدة خلال 14 يومًا من تاريخ حجز القيمة في الضمان."),
                 QStringLiteral("The second party supplies 200 printed packaging boxes to the approved sample within 14 days of the value being held in escrow."));
    d.parties = {ContractParty{ContractPartyRole::partyA, tr2(QStringLiteral("أحمد محمود"), QStringLiteral("Ahmed Mahmoud")), true, c.partyAId, std::nullopt},
                 ContractParty{ContractPartyRole::partyB, tr2(QStringLiteral("مطبعة النور"), QStringLiteral("Al Nour Press")), false, c.partyBId, std::nullopt}};
    // The viewer is otherwise one of the two parties, so the third entry exists only for a witness
    // and carries the viewer's id.
    if (viewer == ContractPartyRole::witness)
        d.parties.push_back(ContractParty{ContractPartyRole::witness, tr2(QStringLiteral("سارة علي"), QStringLiteral("Sara Ali")), std::nullopt, me, std::nullopt});
    // Party A signs first. In a pending contract only A has signed, so a viewer in the role of
    // party B is the one whose signature is still open.
    if (c.signaturesCount >= 1) d.signatures.push_back(ContractSignature{ContractPartyRole::partyA, c.partyAId, std::nullopt});
    if (c.signaturesCount >= 2) d.signatures.push_back(ContractSignature{ContractPartyRole::partyB, c.partyBId, std::nullopt});
    // Only a contract in effect gets a milestone. Its amount is 250000 of the contract's 1250000,
    // in the same minor units, so it covers one fifth of the value.
    if (status == ContractStatus::active)
        d.milestones = {ContractMilestone{QStringLiteral("ms-1"), 1, tr2(QStringLiteral("العيّنة المعتمدة"), QStringLiteral("Approved sample")),
                                          QStringLiteral("250000"), QStringLiteral("DELIVERED")}};
    d.deliveryType = QStringLiteral("PHYSICAL");
    return d;
}

// Describes a scene without building anything yet. The name is converted at once, and status,
// viewer and deal are captured by value because the build function runs after this call has
// returned.
ScreenScene contractPageScene(const char* name, ContractStatus status, ContractPartyRole viewer, TradeStatus deal) {
    ScreenScene s;
    s.name = QString::fromLatin1(name);
    s.width = 420;
    s.height = 1100;
    // The container passed in is left unused: the screen must read from the one ScenePage supplies
    // to the inner builder, where the overrides below apply.
    s.build = [status, viewer, deal](di::ProviderContainer&) -> QWidget* {
        // Made at build time and not at registration, so the sample texts follow the language in
        // force when the scene is shown.
        const ContractDetail detail = contractSceneDetail(status, viewer);
        auto deals = std::make_shared<MockContractEscrowDeals>();
        // Opened afresh for each build, so one scene cannot advance the deal of another. Id and
        // amount repeat those of the sample contract. For a draft or pending contract the deal
        // exists too, but the contract carries no trade id that leads to it.
        deals->open(QStringLiteral("trade-scene"), QStringLiteral("1250000"));
        Trade funded;
        funded.tradeId = QStringLiteral("trade-scene");
        AuthUser user;
        // Must equal the id that contractSceneDetail gives the viewer, since this is what makes
        // the signed-in user a party or witness of the sample contract.
        user.userId = QStringLiteral("scene-me");
        std::vector<di::Override> o;
        o.push_back(appConfigProvider.overrideWithValue(AppConfig(AppConfig::developmentOrigin(), AppEnv::dev, false, false, false)));
        o.push_back(activeLocaleProvider.overrideWithValue(RuntimeLocalizations::localeCode()));
        o.push_back(currentUserProvider.overrideWithValue(std::optional<AuthUser>(user)));
        // The cast to the interface pointer is needed because the provider's value type is the
        // base repository, not the scene's own class; the deals below are passed in the same way.
        o.push_back(contractRepositoryProvider.overrideWithValue(std::shared_ptr<ContractRepository>(std::make_shared<ContractSceneRepository>(detail))));
        o.push_back(contractEscrowDealsProvider.overrideWithValue(std::shared_ptr<ContractEscrowDeals>(deals)));
        // Move the deal to the step the scene shows.
        if (deal == TradeStatus::fundedAwaitingCommitment || deal == TradeStatus::inDelivery) startContractPageStep(contractSceneMove(deals, deal));
        return new ScenePage(std::move(o), [detail](di::ProviderContainer& c) {
            // The contract inside the detail doubles as the initial value, so the screen has
            // something to show before its load has finished.
            auto* screen = new ContractDetailScreen(c, detail.contract.id, detail.contract);
            // The samples answer at once: show the loaded page rather than its first frame.
            startContractPageStep(screen->state()->load());
            // load() was called on the state from outside the screen, so the widgets are refreshed
            // here to match what it brought in.
            screen->rebuild();
            return contractScenePage(screen);
        });
    };
    return s;
}

// Connects the contracts feature to the app through two const hooks, one for routable screens and
// one for sample scenes. It has no fields, so one shared instance is enough.
class ContractsModule : public FeatureModule {
public:
    QString name() const override { return QStringLiteral("contracts"); }

    // Maps each screen name to a factory. The names are the keys by which pages are looked up, so
    // renaming one here also means changing whatever asks for it.
    void registerScreens(ScreenRegistry& registry) const override {
        registry.setScreen(QStringLiteral("ContractsHomeScreen"), [](const PageRequest&) -> QWidget* {
            return new ContractScopedPage(QStringLiteral("ContractsHomePage"), [](di::ProviderContainer& c) { return buildContractsHomeScreen(c); });
        });
        registry.setScreen(QStringLiteral("CreateContractScreen"), [](const PageRequest&) -> QWidget* {
            return new ContractScopedPage(QStringLiteral("CreateContractPage"), [](di::ProviderContainer& c) { return buildCreateContractScreen(c); });
        });
        registry.setScreen(QStringLiteral("ContractDetailScreen"), [](const PageRequest& request) -> QWidget* {
            // Arguments are copied out of the request now and captured by value, because the
            // scoped page calls its builder later, when the request reference may no longer be
            // valid. The other factories with arguments do the same.
            const QString id = request.arg(QStringLiteral("contractId")).toString();
            // Optional: a caller that already holds the contract can pass it along, and without it
            // the screen has only the id to work from.
            const std::optional<Contract> initial = request.extraAs<Contract>();
            return new ContractScopedPage(QStringLiteral("ContractDetailPage"),
                                          [id, initial](di::ProviderContainer& c) { return buildContractDetailScreen(c, id, initial); });
        });
        registry.setScreen(QStringLiteral("ContractLinkScreen"), [](const PageRequest& request) -> QWidget* {
            const QString token = request.arg(QStringLiteral("token")).toString();
            return new ContractScopedPage(QStringLiteral("ContractLinkPage"),
                                          [token](di::ProviderContainer& c) { return buildContractLinkScreen(c, token); });
        });
        registry.setScreen(QStringLiteral("MyCustodyScreen"), [](const PageRequest&) -> QWidget* {
            return new ContractScopedPage(QStringLiteral("MyCustodyPage"), [](di::ProviderContainer& c) { return buildMyCustodyScreen(c); });
        });
        registry.setScreen(QStringLiteral("ReceiveHandoffsScreen"), [](const PageRequest&) -> QWidget* {
            return new ContractScopedPage(QStringLiteral("ReceiveHandoffsPage"),
                                          [](di::ProviderContainer& c) { return buildReceiveHandoffsScreen(c); });
        });
        registry.setScreen(QStringLiteral("CustodyItemScreen"), [](const PageRequest& request) -> QWidget* {
            const QString id = request.arg(QStringLiteral("id")).toString();
            return new ContractScopedPage(QStringLiteral("CustodyItemPage"),
                                          [id](di::ProviderContainer& c) { return buildCustodyItemScreen(c, id); });
        });
    }

    // Adds the scenes in wizard, sheet, contract page, custody and home order. The builders only
    // capture plain values, so they can be called long after this returns.
    void addScenes(std::vector<ScreenScene>& scenes) const override {
        // Yields contract_wizard_step_0 to contract_wizard_step_3. The step is captured by value;
        // a reference would dangle once the loop ends.
        for (int step = 0; step <= 3; ++step)
            scenes.push_back({QStringLiteral("contract_wizard_step_") + QString::number(step), 420, 760,
                              [step](di::ProviderContainer& c) { return contractWizardScene(c, step); }});
        // Step 4 is not a page to fill in but the submitted wizard, so it gets its own name and
        // more height.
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
                                  ContractRoleLabels::forTemplate(QStringLiteral("SERVICE")).partyB, QStringLiteral("c2Vh7Kq9Tz"),
                                  nullptr));
                          }});
        // In each call the status shapes the contract and the last argument the deal. Draft,
        // pending and completed pass unknown, which leaves the deal unmoved.
        scenes.push_back(contractPageScene("contract_page_draft_creator", ContractStatus::draft, ContractPartyRole::partyA, TradeStatus::unknown));
        scenes.push_back(contractPageScene("contract_page_pending_party_b", ContractStatus::pending, ContractPartyRole::partyB, TradeStatus::unknown));
        scenes.push_back(contractPageScene("contract_page_active_payer", ContractStatus::active, ContractPartyRole::partyA, TradeStatus::awaitingFunding));
        scenes.push_back(
            contractPageScene("contract_page_active_performer", ContractStatus::active, ContractPartyRole::partyB, TradeStatus::fundedAwaitingCommitment));
        // Reaching inDelivery takes the whole move, including the delivery mark, so the payer sees
        // goods already reported as delivered.
        scenes.push_back(contractPageScene("contract_page_delivered_payer", ContractStatus::active, ContractPartyRole::partyA, TradeStatus::inDelivery));
        scenes.push_back(contractPageScene("contract_page_completed_witness", ContractStatus::completed, ContractPartyRole::witness, TradeStatus::unknown));
        scenes.push_back({QStringLiteral("custody_my_custody"), 420, 640,
                          [](di::ProviderContainer& c) { return contractScenePage(buildMyCustodyScreen(c)); }});
        scenes.push_back({QStringLiteral("custody_receive"), 420, 640,
                          [](di::ProviderContainer& c) { return contractScenePage(buildReceiveHandoffsScreen(c)); }});
        scenes.push_back({QStringLiteral("custody_item"), 420, 640, [](di::ProviderContainer& c) {
                              return contractScenePage(buildCustodyItemScreen(c, QStringLiteral("SIM-2026-000418")));
                          }});
        scenes.push_back({QStringLiteral("custody_report_dialog"), 420, 0, [](di::ProviderContainer&) -> QWidget* {
                              return contractScenePage(new CustodyReportDialog(nullptr));
                          }});
        scenes.push_back({QStringLiteral("contracts_home"), 420, 760, [](di::ProviderContainer& c) -> QWidget* {
                              auto* screen = new ContractsHomeScreen(c);
                              // The controller is shared through the container, so loading it here
                              // fills the list the screen shows. The load is started without
                              // waiting for its result.
                              c.read(contractCenterControllerProvider.notifier)->load();
                              return contractScenePage(screen);
                          }});
    }
};

}  // namespace

// The module is created on the first call and lives until the program ends. Callers get a
// reference to that one object and never own it.
const FeatureModule& contractsModule() {
    static const ContractsModule module;
    return module;
}
