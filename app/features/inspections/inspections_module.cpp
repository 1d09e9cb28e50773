/*
 * Plugs the inspection and shipping pages into the app through one stateless module object. The
 * app calls its methods to collect provider overrides, page builders, money-exit routes and sample
 * scenes, and each method appends to or registers with what it is given. Pages are not built at
 * that time: builders are stored and run later with the container of the page. In "dev" the two
 * repositories are replaced by sample ones, which share the sample world with each other.
 */
#include "app/features/inspections/inspections_module.h"

#include "app/core/samples/sample_world.h"

#include <QAbstractButton>
#include <QTimer>
#include <QVBoxLayout>

#include "app/core/bootstrap/container_scoped_page.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/bootstrap/feature_module.h"
#include "app/core/config/app_config.h"
#include "app/core/network/money_exit_routes.h"
#include "app/core/router/screen_registry.h"
#include "app/features/inspections/data/inspections_providers.h"
#include "app/features/inspections/data/inspections_samples.h"
#include "app/features/inspections/presentation/buyer_inspection_screen.h"
#include "app/features/inspections/presentation/trade_shipments_card.h"
#include "app/features/inspections/presentation/expert_board_screen.h"
#include "app/features/inspections/presentation/inspection_detail_sheet.h"
#include "app/features/inspections/presentation/shipment_board_list.h"
#include "app/features/inspections/presentation/shipping_screens.h"
#include "app/features/trades/data/trade_repository_provider.h"
#include "app/features/trades/domain/trade.h"
#include "app/features/trades/presentation/widgets/deal_neighbour_cards.h"
#include "app/features/workspaces/workspaces_scenes.h"

namespace {

// The sample services for the run, in "dev" only.
inline const di::Provider<std::shared_ptr<insp::SampleExpertRepository>> inspDevExpertProvider{
    "inspDevExpertProvider", [](di::Ref& ref) {
        // The sample is joined to the run's trade repository and sample world before it is handed
        // out, so no reader gets one that lacks them.
        auto sample = std::make_shared<insp::SampleExpertRepository>();
        sample->useTrades(ref.watch(tradeRepositoryProvider));
        sample->useWorld(ref.watch(sampleWorldProvider));
        return sample;
    }};
inline const di::Provider<std::shared_ptr<insp::SampleShippingRepository>> inspDevShippingProvider{
    "inspDevShippingProvider", [](di::Ref& ref) {
        auto sample = std::make_shared<insp::SampleShippingRepository>();
        sample->useWorld(ref.watch(sampleWorldProvider));
        return sample;
    }};

// The path is the source of a regular expression. The anchoring wraps it in a non-capturing group,
// so the acted-on id remains group 1. For the pay-fee row, "/api/v1/expert/requests/r1/pay-fee"
// matches with "r1", while the same path with "/x" after it does not match.
MoneyExitRoute inspExitRow(const char* method, const char* path, const char* action) {
    // Whole-path match, so neither a prefix nor a trailing newline slips through.
    return MoneyExitRoute{QByteArray(method), QRegularExpression(QRegularExpression::anchoredPattern(QString::fromLatin1(path))),
                          QString::fromLatin1(action)};
}

// The stored builder outlives this call, so it holds the name and the build function by value. The
// inner lambda also copies the request, because the page's content is built only when
// ContainerScopedPage supplies the container.
void inspAddScreen(ScreenRegistry& screens, const char* page, std::function<QWidget*(di::ProviderContainer&, const PageRequest&)> build) {
    const QString name = QString::fromLatin1(page);
    screens.setScreen(name, [name, build](const PageRequest& request) -> QWidget* {
        return new ContainerScopedPage(name, [build, request](di::ProviderContainer& c) { return build(c, request); });
    });
}

// Returns nothing for a trade without an id or for a key not known here, so the caller must accept
// a null card. Only the shipments card gets the reload function; for the publish card it is
// dropped.
QWidget* inspDealCard(di::ProviderContainer& c, const QString& key, const Trade& trade, std::function<void()> reloadDeal) {
    if (trade.tradeId.isEmpty()) return nullptr;
    if (key == u"tradeShipmentsCard") return new insp::TradeShipmentsCard(c, trade.tradeId, std::move(reloadDeal));
    if (key == u"inspectionPublishCard") return new insp::InspectionPublishCard(c, trade.tradeId);
    return nullptr;
}

// A page with one of its buttons pressed once it is shown.
std::function<QWidget*(di::ProviderContainer&)> inspPressed(std::function<QWidget*(di::ProviderContainer&)> page, const char* button) {
    const QString b = QString::fromLatin1(button);
    return [page, b](di::ProviderContainer& c) -> QWidget* {
        QWidget* w = page(c);
        // The zero timer lets the builder return first and clicks from the event loop. The page is
        // the timer's context, so no click comes if it is destroyed before that. The button is
        // looked up only then, since a page may have redrawn its buttons by that time, and a name
        // that is not found does nothing.
        QTimer::singleShot(0, w, [w, b] {
            if (auto* button = w->findChild<QAbstractButton*>(b)) button->click();
        });
        return w;
    };
}

void addInspectionsScenes(std::vector<ScreenScene>& out) {
    using namespace insp;
    const QString trade = QString::fromLatin1(kSampleTradeId);
    // Both helpers append to `out` by reference and are used only inside this function. Scenes
    // made here have a width of 420.
    const auto scene = [&out](const char* name, int height, std::function<QWidget*(di::ProviderContainer&)> build) {
        out.push_back({QString::fromLatin1(name), 420, height, std::move(build)});
    };
    // The workspaces' pages in their frame, each workspace chosen.
    const auto framed = [&out](const char* name, int height, const char* workspace, std::function<QWidget*(di::ProviderContainer&)> build) {
        out.push_back(workspaceScene(name, height, QString::fromLatin1(workspace), std::move(build)));
    };
    framed("inspections_expert_board", 760, "EXPERT", [](di::ProviderContainer& c) -> QWidget* { return new ExpertBoardScreen(c); });
    // The name must equal the object name that FindExpertPane gives its search button. If the two
    // drift apart, the scene still appears, but without search results, because inspPressed()
    // ignores a missing button.
    scene("inspections_find_expert", 1500,
          inspPressed([trade](di::ProviderContainer& c) -> QWidget* { return new BuyerInspectionScreen(c, trade, false); }, "buyerInspSearch"));
    // The same page as above, with the last argument opening it on the buyer's own requests.
    scene("inspections_my_inspections", 1500, [trade](di::ProviderContainer& c) -> QWidget* { return new BuyerInspectionScreen(c, trade, true); });
    scene("inspections_offers_sheet", 0, [](di::ProviderContainer& c) -> QWidget* { return new ExpertOffersSheet(c, QStringLiteral("insp-open-1"), {}); });
    scene("inspections_report_sheet", 0, [](di::ProviderContainer&) -> QWidget* {
        InspectionReport r;
        // This code selects the "Acceptable" badge in buildReportSheet().
        r.overallResult = QStringLiteral("ACCEPTABLE");
        r.whatInspected = tr2(QStringLiteral("الهيكل والشاشة والكاميرات والبطارية ورقم الجهاز مقابل العلبة."),
                              QStringLiteral("Body, screen, cameras, battery and the IMEI against the box."));
        r.defects = {tr2(QStringLiteral("خدش خفيف على الظهر"), QStringLiteral("A light scratch on the back")), tr2(QStringLiteral(u"البطارية 86%"), QStringLiteral("Battery 86%"))};
        r.recommendation = tr2(QStringLiteral("مناسب للسعر."), QStringLiteral("Fair for the price."));
        r.disclaimerText = tr2(QStringLiteral("يصف هذا التقرير السلعة كما رُئيت وقت الفحص، وليس ضمانًا."),
                               QStringLiteral("This report describes the item as seen at the time of the inspection; it is not a warranty."));
        // The decision callback does nothing, so the buttons can be pressed without effect. The
        // chat function is empty in body but not an empty function, which is what makes the sheet
        // draw its question button.
        return buildReportSheet(r, [](QString) {}, [] {});
    });
    scene("inspections_detail_sheet", 0, [](di::ProviderContainer& c) -> QWidget* { return new InspectionDetailSheet(c, QStringLiteral("insp-fee-1")); });
    scene("inspections_deal_cards", 0, [trade](di::ProviderContainer& c) -> QWidget* {
        auto* w = new QWidget();
        auto* col = new QVBoxLayout(w);
        col->setContentsMargins(16, 16, 16, 16);
        // Each card sits straight in the column without the deal page, so the reload function has
        // nothing to do.
        col->addWidget(new TradeShipmentsCard(c, trade, [] {}));
        col->addWidget(new InspectionPublishCard(c, trade));
        return w;
    });
    framed("shipping_board", 900, "DELIVERY_REP", [](di::ProviderContainer& c) -> QWidget* { return new ShippingBoardScreen(c); });
    framed("shipping_quote_dialog", 900, "DELIVERY_REP", [](di::ProviderContainer& c) -> QWidget* {
        auto* board = new ShippingBoardScreen(c);
        // The tap waits for the event loop, with the board as context, so that the board is fully
        // built and still alive. The key has to match an offer button in the list.
        QTimer::singleShot(0, board, [board] { board->list()->tap(QStringLiteral("shippingOffer_sb-1")); });
        return board;
    });
    scene("shipping_attach_sheet", 0, [](di::ProviderContainer& c) -> QWidget* { return new AttachSheet(c, {}); });
    framed("shipping_my_shipments", 1400, "DELIVERY_REP", [](di::ProviderContainer& c) -> QWidget* { return new ShippingMyShipmentsScreen(c); });
    framed("shipping_my_offers", 760, "DELIVERY_REP", [](di::ProviderContainer& c) -> QWidget* { return new ShippingMyOffersScreen(c); });
}

// Has no fields and only const methods, so one shared instance can serve all callers.
class InspectionsModule : public FeatureModule {
public:
    QString name() const override { return QStringLiteral("inspections"); }

    // The order matters: the deal page's cards are added before the early return, since they are
    // needed in each environment, while the sample repositories must stay behind it. Moving the
    // return up would take the cards away outside "dev".
    void addOverrides(const AppConfig& config, std::vector<di::Override>& out) const override {
        // The deal page's shipments and publish cards, in every environment.
        out.push_back(dealInspectionCardsProvider.overrideWithValue(DealReloadingCards{&inspDealCard}));
        // The services over HTTP in "staging" and "prod"; "dev" walks the pages on the samples.
        if (config.env() != AppEnv::dev) return;
        // The return type is written out because the sample provider yields a pointer to the
        // concrete class, while the overridden provider deals in the interface.
        out.push_back(insp::expertRepositoryProvider.overrideWith(
            [](di::Ref& ref) -> std::shared_ptr<insp::ExpertRepository> { return ref.watch(inspDevExpertProvider); }));
        out.push_back(insp::shippingRepositoryProvider.overrideWith(
            [](di::Ref& ref) -> std::shared_ptr<insp::ShippingRepository> { return ref.watch(inspDevShippingProvider); }));
    }

    void registerScreens(ScreenRegistry& screens) const override {
        inspAddScreen(screens, "ExpertBoardScreen",
                      [](di::ProviderContainer& c, const PageRequest&) -> QWidget* { return new insp::ExpertBoardScreen(c); });
        inspAddScreen(screens, "BuyerInspectionScreen", [](di::ProviderContainer& c, const PageRequest& r) -> QWidget* {
            // An empty trade id becomes "no trade" here, because the find pane tells the two cases
            // apart by whether the optional is set. Passing an empty text on would make it show
            // the hint for a deal.
            const QString trade = r.arg(QStringLiteral("tradeId")).toString();
            return new insp::BuyerInspectionScreen(c, trade.isEmpty() ? std::nullopt : std::optional<QString>(trade),
                                                   r.arg(QStringLiteral("mine")).toBool());
        });
        inspAddScreen(screens, "ShippingBoardScreen",
                      [](di::ProviderContainer& c, const PageRequest&) -> QWidget* { return new insp::ShippingBoardScreen(c); });
        inspAddScreen(screens, "ShippingMyShipmentsScreen",
                      [](di::ProviderContainer& c, const PageRequest&) -> QWidget* { return new insp::ShippingMyShipmentsScreen(c); });
        inspAddScreen(screens, "ShippingMyOffersScreen",
                      [](di::ProviderContainer& c, const PageRequest&) -> QWidget* { return new insp::ShippingMyOffersScreen(c); });
    }

    // Each row ties a method and a path to the name of a money action. Both "received" calls, the
    // one on an expert request and the one on a shipment, carry the same action name, so that name
    // alone does not tell which kind of id the group holds.
    void addMoneyExitRoutes(std::vector<MoneyExitRoute>& out) const override {
        // A group ([^/]+) holds the acted-on id.
        out.push_back(inspExitRow("POST", "/api/v1/expert/requests/([^/]+)/pay-fee", "EXPERT_FEE_PAY"));
        out.push_back(inspExitRow("POST", "/api/v1/expert/requests/([^/]+)/deliver", "EXPERT_REPORT_DELIVER"));
        out.push_back(inspExitRow("POST", "/api/v1/expert/requests/([^/]+)/received", "CUSTODY_RECEIVED"));
        out.push_back(inspExitRow("POST", "/api/v1/shipping/offers/([^/]+)/choose", "SHIPPING_FEE_PAY"));
        out.push_back(inspExitRow("POST", "/api/v1/shipping/([^/]+)/received", "CUSTODY_RECEIVED"));
    }

    void addScenes(std::vector<ScreenScene>& out) const override { addInspectionsScenes(out); }
};

}  // namespace

// Built on the first call and kept until the program ends, so the reference may be stored. The
// language makes this first construction thread-safe.
const FeatureModule& inspectionsModule() {
    static const InspectionsModule module;
    return module;
}
