/*
 * Plugs the arbitrator workspace into the app as one FeatureModule that supplies provider
 * overrides, routed screens and preview scenes. Two overrides hand the dispute page and the domain
 * catalogue callables that open this feature's rating sheet and application form. In "dev" a third
 * one points the repository provider at a sample object. The form's outcome travels in a shared
 * answer object: the detour creates it and sends it with the route, the page passes it to the
 * screen, and the detour reads it once the page is left.
 */
#include "app/features/arbitration/arbitration_module.h"

#include "app/core/bootstrap/container_scoped_page.h"
#include "app/core/bootstrap/feature_module.h"
#include "app/core/config/app_config.h"
#include "app/core/router/screen_registry.h"
#include "app/features/arbitration/data/arbitration_providers.h"
#include "app/features/arbitration/data/arbitration_samples.h"
#include "app/features/arbitration/presentation/arbitrator_application_screen.h"
#include "app/features/arbitration/presentation/arbitrator_case_screen.h"
#include "app/features/arbitration/presentation/arbitrator_screens.h"
#include "app/features/arbitration/presentation/rate_arbitrator_sheet.h"
#include "app/features/trades/presentation/deals_home/deal_page_nav.h"
#include "app/features/trades/presentation/disputes/dispute_rating_slot.h"
#include "app/features/workspaces/presentation/controllers/domains_controllers.h"
#include "app/features/workspaces/workspaces_scenes.h"

namespace {

using namespace arbitration;
using ApplicationAnswer = std::shared_ptr<ArbitratorApplicationAnswer>;

// The sample service for the run, in "dev" only.
const di::Provider<std::shared_ptr<SampleArbitratorRepository>> arbDevRepositoryProvider{
    "arbDevRepositoryProvider", [](di::Ref&) { return std::make_shared<SampleArbitratorRepository>(); }};

// The Latin-1 page name serves both as the registry key and as the name of the
// ContainerScopedPage. No container exists at registration, so build is copied into both lambdas
// and runs later, when the page supplies its container.
void arbAddScreen(ScreenRegistry& screens, const char* page, std::function<QWidget*(di::ProviderContainer&, const PageRequest&)> build) {
    const QString name = QString::fromLatin1(page);
    screens.setScreen(name, [name, build](const PageRequest& request) -> QWidget* {
        return new ContainerScopedPage(name, [build, request](di::ProviderContainer& c) { return build(c, request); });
    });
}

// The domain catalogue's detour: the form's page, answered once it is left.
QCoro::Task<bool> arbApplicationDetour(di::ProviderContainer* c) {
    // This coroutine and the route hold the same object, so what the form wrote can still be read
    // after the page is gone.
    ApplicationAnswer answer = std::make_shared<ArbitratorApplicationAnswer>();
    // The std::any holds an ApplicationAnswer, the very type arbApplicationPage asks for with
    // extraAs; change the two together.
    auto wait = deal_nav::pushNamedAndWait(deal_nav::routerOf(*c), QStringLiteral("arbitrator-apply"), {}, {}, std::any(answer));
    co_await std::move(wait);
    co_return answer->sent;
}

// A request that carries no answer gives a null pointer here, and the screen is built with it all
// the same. The callback keeps the container's address, so the container must outlive the screen.
QWidget* arbApplicationPage(di::ProviderContainer& c, const PageRequest& r) {
    ApplicationAnswer answer = r.extraAs<ApplicationAnswer>().value_or(nullptr);
    di::ProviderContainer* cp = &c;
    return new ArbitratorApplicationScreen(c, answer, [cp] { deal_nav::back(deal_nav::routerOf(*cp), QStringLiteral("my-domains")); });
}

void addArbitrationScenes(std::vector<ScreenScene>& out) {
    const auto scene = [&out](const char* name, int height, std::function<QWidget*(di::ProviderContainer&)> build) {
        out.push_back({QString::fromLatin1(name), 420, height, std::move(build)});
    };
    // The workspace's pages in their frame, the arbitrator's workspace chosen.
    const auto framed = [&out](const char* name, int height, std::function<QWidget*(di::ProviderContainer&)> build) {
        out.push_back(workspaceScene(name, height, QStringLiteral("ARBITRATOR"), std::move(build)));
    };
    framed("arbitrator_offers", 900, [](di::ProviderContainer& c) -> QWidget* { return new ArbitratorOffersScreen(c); });
    framed("arbitrator_cases", 760, [](di::ProviderContainer& c) -> QWidget* { return new ArbitratorCasesScreen(c); });
    // In the sample repository this dispute is accepted and has a draft, so the page gets the
    // whole file.
    framed("arbitrator_case_file", 2000,
           [](di::ProviderContainer& c) -> QWidget* { return new ArbitratorCaseScreen(c, QString::fromLatin1(kSampleDraftDispute)); });
    // This dispute is still on offer in the samples, so openCase gives the summary without the
    // file until asg-201 is accepted.
    framed("arbitrator_case_summary", 760,
           [](di::ProviderContainer& c) -> QWidget* { return new ArbitratorCaseScreen(c, QString::fromLatin1(kSampleOfferDispute)); });
    scene("arbitrator_application", 1500, [](di::ProviderContainer& c) -> QWidget* { return new ArbitratorApplicationScreen(c, nullptr, {}); });
    scene("arbitrator_rating_sheet", 0, [](di::ProviderContainer& c) -> QWidget* {
        // The samples hold no case with this id, but their rateArbitrator looks only for an
        // earlier rating: a first one is stored, a second throws.
        return new RateArbitratorSheet(c.read(arbitratorRepositoryProvider), QStringLiteral("dispute-ruled-1"), nullptr, nullptr);
    });
}

class ArbitrationModule : public FeatureModule {
public:
    QString name() const override { return QStringLiteral("arbitration"); }

    void addOverrides(const AppConfig& config, std::vector<di::Override>& out) const override {
        // The dispute page's rating and the domain catalogue's application form, in every environment.
        out.push_back(disputeArbitratorRatingProvider.overrideWithValue(
            DisputeArbitratorRating([](QWidget* page, di::ProviderContainer& c, const QString& disputeId) {
                // The result is dropped, so the dispute page learns nothing of the outcome through
                // this callable.
                auto t = showRateArbitratorSheet(page, c, disputeId);
                Q_UNUSED(t);
            })));
        // The container goes in as a pointer, which arbApplicationDetour uses only before it
        // starts waiting.
        out.push_back(arbitratorApplicationProvider.overrideWithValue(
            ArbitratorApplication([](di::ProviderContainer& c) { return arbApplicationDetour(&c); })));
        // The service over HTTP in "staging" and "prod"; "dev" walks the pages on the samples.
        if (config.env() != AppEnv::dev) return;
        // The written return type turns the sample pointer into the interface pointer. Readers
        // share one sample object, so an offer accepted on one page shows up in another page's
        // list.
        out.push_back(arbitratorRepositoryProvider.overrideWith(
            [](di::Ref& ref) -> std::shared_ptr<ArbitratorRepository> { return ref.watch(arbDevRepositoryProvider); }));
    }

    void registerScreens(ScreenRegistry& screens) const override {
        arbAddScreen(screens, "ArbitratorOffersScreen",
                     [](di::ProviderContainer& c, const PageRequest&) -> QWidget* { return new ArbitratorOffersScreen(c); });
        arbAddScreen(screens, "ArbitratorCasesScreen",
                     [](di::ProviderContainer& c, const PageRequest&) -> QWidget* { return new ArbitratorCasesScreen(c); });
        // The case is chosen by the request's "disputeId" argument, so a route leading here must
        // supply it under that name.
        arbAddScreen(screens, "ArbitratorCaseScreen", [](di::ProviderContainer& c, const PageRequest& r) -> QWidget* {
            return new ArbitratorCaseScreen(c, r.arg(QStringLiteral("disputeId")).toString());
        });
        arbAddScreen(screens, "ArbitratorApplicationScreen", &arbApplicationPage);
    }

    void addScenes(std::vector<ScreenScene>& out) const override { addArbitrationScenes(out); }
};

}  // namespace

// Built on the first call and kept until the program ends, so the reference may be stored. The
// module has no fields of its own.
const FeatureModule& arbitrationModule() {
    static const ArbitrationModule module;
    return module;
}
