/*
 * Registers the freelance pages with the router and builds the scenes that show them on sample
 * data. Each scene wraps a page builder in a ScenePage with its own overrides, so its container is
 * separate from the application's. Scenes with a sheet add two delayed steps: once the event loop
 * runs, the sheet is opened over the page, and then its fields may be filled. Pages and sheet
 * fields are found by string names, which have to match the names the router and the widgets use.
 */
#include "app/features/freelance/freelance_scenes.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLineEdit>
#include <QTimer>

#include "app/core/bootstrap/container_scoped_page.h"
#include "app/core/bootstrap/feature_module.h"
#include "app/core/bootstrap/scene_page.h"
#include "app/core/router/page_request.h"
#include "app/core/router/router_provider.h"
#include "app/core/router/screen_registry.h"
#include "app/core/storage/memory_protected_store.h"
#include "app/core/widgets/gold_cta_button.h"
#include "app/features/freelance/data/freelance_repository.h"
#include "app/features/freelance/data/freelance_samples.h"
#include "app/features/freelance/presentation/deal_work_screen.h"
#include "app/features/freelance/presentation/freelance_sheets.h"
#include "app/features/freelance/presentation/freelancer_screens.h"
#include "app/features/freelance/presentation/quotes_for_me_screen.h"
#include "app/features/workspaces/workspaces_scenes.h"

namespace {

// Called anew whenever a scene is built, so each one starts with fresh samples and an empty
// in-memory store, and edits in one scene cannot show up in another. The registry is filled here
// too, because the scene's container does not take the application's.
std::vector<di::Override> freelanceSceneOverrides() {
    // One object stands behind both repository overrides below, which keeps quotes and deals
    // consistent within a scene.
    auto sample = std::make_shared<FreelanceSampleBackend>();
    auto registry = std::make_shared<ScreenRegistry>();
    registerFreelanceScreens(*registry);
    return {
        protectedStoreProvider.overrideWithValue(std::make_shared<MemoryProtectedStore>()),
        sceneActiveWorkspace(QStringLiteral("FREELANCER")),
        screenRegistryProvider.overrideWithValue(registry),
        freelancerRepositoryProvider.overrideWithValue(std::shared_ptr<FreelancerRepository>(sample)),
        freelanceDealRepositoryProvider.overrideWithValue(std::shared_ptr<FreelanceDealRepository>(sample)),
    };
}

using FreelanceBuild = std::function<QWidget*(di::ProviderContainer&)>;

// The container passed to the scene is ignored; `build` gets the one that ScenePage makes from the
// overrides. The width is fixed at 420 and only the height varies.
ScreenScene freelanceScene(const char* name, int height, FreelanceBuild build) {
    return ScreenScene{QString::fromLatin1(name), 420, height,
                       [build](di::ProviderContainer&) -> QWidget* { return new ScenePage(freelanceSceneOverrides(), build); }};
}

// Fills the sheet as soon as its form stands in the window, counted in turns of the event loop
// rather than milliseconds: a picture then shows the filled form however fast the machine is.
void fillOnceShown(QWidget* page, std::function<void(QWidget*)> fill, int turns) {
    // The first line edit anywhere in the window is taken as the sign that the form exists, so
    // this suits pages that have none of their own. When the turns run out the fill runs anyway,
    // and freelanceType then skips the fields it cannot find.
    if (page->window()->findChild<QLineEdit*>() || turns <= 0) {
        fill(page->window());
        return;
    }
    // With `page` as context object, the pending call is dropped if the page is destroyed first,
    // so the captured pointer is not used after that.
    QTimer::singleShot(0, page, [page, fill, turns] { fillOnceShown(page, fill, turns - 1); });
}

// A page with `open` run once it is shown (a sheet opened over it), then `fill` on the window.
FreelanceBuild freelanceWithSheet(FreelanceBuild page, std::function<void(QWidget*, di::ProviderContainer&)> open,
                                  std::function<void(QWidget*)> fill = {}) {
    return [page, open, fill](di::ProviderContainer& c) -> QWidget* {
        QWidget* w = page(c);
        // The timer keeps a bare pointer to the container, so the container has to live at least
        // as long as the page.
        di::ProviderContainer* cp = &c;
        // A zero timer runs after this builder has returned, when the page can be placed in its
        // window; opening the sheet right here would come before that.
        QTimer::singleShot(0, w, [w, cp, open, fill] {
            open(w, *cp);
            if (fill) fillOnceShown(w, fill, 20);
        });
        return w;
    };
}

// A name that matches no field is ignored silently, so after renaming a field check that the scene
// still shows its text.
void freelanceType(QWidget* window, const char* name, const char* text) {
    if (auto* e = window->findChild<QLineEdit*>(QString::fromLatin1(name))) e->setText(QString::fromUtf8(text));
}

}  // namespace

// Only factories are stored here; a page is created when the router asks for it.
// ContainerScopedPage supplies the container to the inner builder, so no container is needed at
// registration. The first string is the key of the route and the second is passed to the wrapper
// page.
void registerFreelanceScreens(ScreenRegistry& screens) {
    screens.setScreen(QStringLiteral("FreelancerQuotesScreen"), [](const PageRequest&) -> QWidget* {
        return new ContainerScopedPage(QStringLiteral("FreelancerQuotesPage"), [](di::ProviderContainer& c) { return new FreelancerQuotesScreen(c); });
    });
    screens.setScreen(QStringLiteral("FreelancerServicesScreen"), [](const PageRequest&) -> QWidget* {
        return new ContainerScopedPage(QStringLiteral("FreelancerServicesPage"), [](di::ProviderContainer& c) { return new FreelancerServicesScreen(c); });
    });
    screens.setScreen(QStringLiteral("FreelancerPortfolioScreen"), [](const PageRequest&) -> QWidget* {
        return new ContainerScopedPage(QStringLiteral("FreelancerPortfolioPage"), [](di::ProviderContainer& c) { return new FreelancerPortfolioScreen(c); });
    });
    screens.setScreen(QStringLiteral("QuotesForMeScreen"), [](const PageRequest&) -> QWidget* {
        return new ContainerScopedPage(QStringLiteral("QuotesForMePage"), [](di::ProviderContainer& c) { return new QuotesForMeScreen(c); });
    });
    screens.setScreen(QStringLiteral("DealWorkScreen"), [](const PageRequest& request) -> QWidget* {
        // The id is read now and captured by value, because the inner builder may run when the
        // request no longer exists.
        const QString id = request.arg(QStringLiteral("dealId")).toString();
        return new ContainerScopedPage(QStringLiteral("DealWorkPage"), [id](di::ProviderContainer& c) { return new DealWorkScreen(c, id); });
    });
}

// The page builders are shared by the plain scenes and the sheet scenes, so a sheet is shown over
// the same page that also has a picture of its own.
void addFreelanceScenes(std::vector<ScreenScene>& out) {
    const FreelanceBuild quotes = [](di::ProviderContainer& c) -> QWidget* { return new FreelancerQuotesScreen(c); };
    const FreelanceBuild services = [](di::ProviderContainer& c) -> QWidget* { return new FreelancerServicesScreen(c); };
    const FreelanceBuild portfolio = [](di::ProviderContainer& c) -> QWidget* { return new FreelancerPortfolioScreen(c); };
    const FreelanceBuild forMe = [](di::ProviderContainer& c) -> QWidget* { return new QuotesForMeScreen(c); };
    // The id has to exist in the sample backend, since this scene has no request to take one from.
    const FreelanceBuild work = [](di::ProviderContainer& c) -> QWidget* { return new DealWorkScreen(c, QStringLiteral("trade-freelance-2")); };
    out.push_back(freelanceScene("freelancer_quotes", 820, quotes));
    out.push_back(freelanceScene("freelancer_services", 760, services));
    out.push_back(freelanceScene("freelancer_portfolio", 900, portfolio));
    out.push_back(freelanceScene("quotes_for_me", 1300, forMe));
    out.push_back(freelanceScene("deal_work", 820, work));
    out.push_back(freelanceScene("freelancer_new_quote_sheet", 900, freelanceWithSheet(quotes, [](QWidget* w, di::ProviderContainer& c) {
                                     // The returned value is kept only until the lambda ends; the
                                     // scene does not look at how the sheet finishes.
                                     auto t = openNewQuote(w, c);
                                     Q_UNUSED(t);
                                 }, [](QWidget* window) {
                                     freelanceType(window, "quoteClient", "kx-7q4m2b");
                                     freelanceType(window, "quoteTitle", "Logo");
                                     // Zero is below the minimum of one minor unit in
                                     // checkNewQuote, so this form is one the check refuses. The
                                     // account number is typed in lower case and the title is
                                     // filled, which leaves the amount as the failing field. The
                                     // click comes last, after all fields are set.
                                     freelanceType(window, "quoteAmount", "0");
                                     if (auto* b = window->findChild<GoldCtaButton*>(QStringLiteral("sendQuote"))) b->click();
                                 })));
    out.push_back(freelanceScene("freelancer_new_service_sheet", 900, freelanceWithSheet(services, [](QWidget* w, di::ProviderContainer& c) {
                                     auto t = openNewService(w, c);
                                     Q_UNUSED(t);
                                 })));
    out.push_back(freelanceScene("freelancer_portfolio_editor", 1000, freelanceWithSheet(portfolio, [](QWidget* w, di::ProviderContainer& c) {
                                     // The loaded data is itself optional, so value_or folds "not
                                     // loaded yet" and "no portfolio" into the same empty value
                                     // for the editor.
                                     auto t = openPortfolioEditor(w, c, c.read(freelancerPortfolioProvider).data().value_or(std::nullopt));
                                     Q_UNUSED(t);
                                 })));
    out.push_back(freelanceScene("freelancer_quote_detail", 900, freelanceWithSheet(forMe, [](QWidget* w, di::ProviderContainer& c) {
                                     auto t = openQuoteDetail(w, c, QStringLiteral("q-201"));
                                     Q_UNUSED(t);
                                 })));
    out.push_back(freelanceScene("freelancer_service_edit", 900, freelanceWithSheet(services, [](QWidget* w, di::ProviderContainer& c) {
                                     // The service is written out here, so the sheet's starting
                                     // values do not depend on the list having loaded. By
                                     // ServiceEditForm::of, 400050 minor units become "4000.50",
                                     // and the DRAFT status starts with the switch on.
                                     FreelancerService kit;
                                     kit.id = QStringLiteral("s-2");
                                     kit.name = QStringLiteral("Brand kit");
                                     kit.priceMinor = QStringLiteral("400050");
                                     kit.estDurationDays = 10;
                                     kit.status = QStringLiteral("DRAFT");
                                     auto t = openServiceEdit(w, c, kit);
                                     Q_UNUSED(t);
                                 })));
    out.push_back(freelanceScene("deal_work_submit_sheet", 820, freelanceWithSheet(work, [](QWidget* w, di::ProviderContainer&) {
                                     // Opens the sheet through the page's own button instead of an
                                     // open function. If the button is not there yet, nothing is
                                     // clicked and the scene shows the page alone.
                                     if (auto* b = w->findChild<QAbstractButton*>(QStringLiteral("dealWorkSubmit"))) b->click();
                                 })));
}
