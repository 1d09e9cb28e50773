/*
 * Connects the creator market's screens to the app in two ways. registerCreatorMarketPages gives
 * the registry a builder for each screen name, which takes the arguments from the page request and
 * builds the screen inside a ContainerScopedPage. addCreatorMarketScenes appends fixed scenes that
 * build the same screen classes over sample data and drawn covers. A screen gets its data through
 * the container it is handed, so the same class serves both uses.
 */
#include "app/features/creator_market/presentation/creator_market_pages.h"

#include <QAbstractButton>
#include <QTimer>

#include "app/core/bootstrap/container_scoped_page.h"
#include "app/core/bootstrap/feature_module.h"
#include "app/core/bootstrap/scene_page.h"
#include "app/core/config/app_config.h"
#include "app/core/network/image_cache.h"
#include "app/core/router/screen_registry.h"
#include "app/features/creator_market/data/creator_providers.h"
#include "app/features/creator_market/data/creator_sample_repository.h"
#include "app/features/creator_market/presentation/clip_detail_screen.h"
#include "app/features/creator_market/presentation/creator_listing.h"
#include "app/features/creator_market/presentation/creator_offers.h"
#include "app/features/creator_market/presentation/creator_page_screen.h"
#include "app/features/creator_market/presentation/creator_requests.h"
#include "app/features/creator_market/presentation/creator_shell.h"
#include "app/features/reels/data/reel_dev_media.h"

namespace {

QString creatorPageArg(const PageRequest& request, const char* name) { return request.arg(QString::fromLatin1(name)).toString(); }

// The scenes' own containers: the samples and the drawn covers.
std::vector<di::Override> creatorSceneOverrides() {
    // A new list is made on each call, and the factories make new sample objects when they run, so
    // no object is shared through this function. The first two lambdas spell out their return type
    // because make_shared would otherwise give a pointer to the sample class instead of the
    // interface.
    return {
        creatorRepositoryProvider.overrideWith(
            [](di::Ref&) -> std::shared_ptr<CreatorRepository> { return std::make_shared<SampleCreatorRepository>(); }),
        creatorOwnClipsProvider.overrideWith(
            [](di::Ref&) -> std::shared_ptr<CreatorOwnClips> { return std::make_shared<SampleCreatorOwnClips>(); }),
        imageCacheProvider.overrideWith([](di::Ref&) {
            auto cache = std::make_shared<ImageCache>();
            // The covers go in before the cache is handed out, so a screen finds them at its first
            // lookup.
            seedReelDevCovers(*cache);
            return cache;
        }),
    };
}

// Every scene is 420 wide and differs only in height and content. The container offered by the
// caller is ignored; ScenePage gets the sample overrides instead. build is captured by copy
// because it runs later, when the scene is opened.
ScreenScene creatorScene(const char* name, int height, std::function<QWidget*(di::ProviderContainer&)> build) {
    return ScreenScene{QString::fromLatin1(name), 420, height,
                       [build](di::ProviderContainer&) -> QWidget* { return new ScenePage(creatorSceneOverrides(), build); }};
}

}  // namespace

// The strings given to setScreen are the keys that screens are opened by, and the argument names
// are read here as text, so a change to either must be made at the callers too. Arguments are
// copied into the inner builders, which then do not depend on the request staying alive.
void registerCreatorMarketPages(ScreenRegistry& screens) {
    screens.setScreen(QStringLiteral("CreatorShell"), [](const PageRequest& request) -> QWidget* {
        // The index is passed on as it comes, without a range check here. The scenes below use 0
        // for the market, 1 for requests, 2 for videos, 3 for earnings and 4 for sales.
        const int tab = request.arg(QStringLiteral("tab")).toInt();
        return new ContainerScopedPage(QStringLiteral("CreatorShellPage"),
                                       [tab](di::ProviderContainer& c) { return new CreatorShell(c, tab); });
    });
    screens.setScreen(QStringLiteral("ClipDetailScreen"), [](const PageRequest& request) -> QWidget* {
        const QString id = creatorPageArg(request, "listingId");
        return new ContainerScopedPage(QStringLiteral("ClipDetailPage"), [id](di::ProviderContainer& c) { return new ClipDetailScreen(c, id); });
    });
    screens.setScreen(QStringLiteral("CreatorOffersScreen"), [](const PageRequest&) -> QWidget* {
        return new ContainerScopedPage(QStringLiteral("CreatorOffersPage"), [](di::ProviderContainer& c) { return new CreatorOffersScreen(c); });
    });
    screens.setScreen(QStringLiteral("CreatorPageScreen"), [](const PageRequest& request) -> QWidget* {
        const QString id = creatorPageArg(request, "publicId");
        return new ContainerScopedPage(QStringLiteral("CreatorPagePage"), [id](di::ProviderContainer& c) { return new CreatorPageScreen(c, id); });
    });
    screens.setScreen(QStringLiteral("CreatorRequestScreen"), [](const PageRequest& request) -> QWidget* {
        const QString id = creatorPageArg(request, "requestId");
        return new ContainerScopedPage(QStringLiteral("CreatorRequestPage"), [id](di::ProviderContainer& c) { return new CreatorRequestScreen(c, id); });
    });
    // Takes no argument: the flow opens on its picker, and the clip is chosen there.
    screens.setScreen(QStringLiteral("CreatorListFlowScreen"), [](const PageRequest&) -> QWidget* {
        return new ContainerScopedPage(QStringLiteral("CreatorListFlowPage"), [](di::ProviderContainer& c) { return new CreatorListFlowScreen(c); });
    });
}

// Adds to the end of the caller's list and leaves what is already in it.
void addCreatorMarketScenes(std::vector<ScreenScene>& out) {
    out.push_back(creatorScene("creator_shell_market", 820, [](di::ProviderContainer& c) { return new CreatorShell(c, 0); }));
    out.push_back(creatorScene("creator_shell_videos", 820, [](di::ProviderContainer& c) { return new CreatorShell(c, 2); }));
    out.push_back(creatorScene("creator_shell_earnings", 820, [](di::ProviderContainer& c) { return new CreatorShell(c, 3); }));
    out.push_back(creatorScene("creator_shell_sales", 820, [](di::ProviderContainer& c) { return new CreatorShell(c, 4); }));
    // The clip page takes only an id, so the buyer, offer, purchaser, owner and rejected views
    // come from the sample clip behind each id. Changing one of those samples changes what its
    // scene shows.
    out.push_back(creatorScene("clip_detail_buyer", 1300, [](di::ProviderContainer& c) { return new ClipDetailScreen(c, QStringLiteral("clip-1")); }));
    out.push_back(creatorScene("clip_detail_offer", 1300, [](di::ProviderContainer& c) { return new ClipDetailScreen(c, QStringLiteral("clip-3")); }));
    out.push_back(creatorScene("clip_detail_purchaser", 1200, [](di::ProviderContainer& c) { return new ClipDetailScreen(c, QStringLiteral("clip-4")); }));
    out.push_back(creatorScene("clip_detail_owner", 1100, [](di::ProviderContainer& c) { return new ClipDetailScreen(c, QStringLiteral("clip-5")); }));
    out.push_back(creatorScene("clip_detail_rejected", 900, [](di::ProviderContainer& c) { return new ClipDetailScreen(c, QStringLiteral("clip-7")); }));
    out.push_back(creatorScene("creator_shell_requests", 820, [](di::ProviderContainer& c) { return new CreatorShell(c, 1); }));
    out.push_back(creatorScene("creator_offers", 900, [](di::ProviderContainer& c) { return new CreatorOffersScreen(c); }));
    out.push_back(creatorScene("creator_page", 1000, [](di::ProviderContainer& c) { return new CreatorPageScreen(c, QStringLiteral("KX-7Q4M2B")); }));
    // The two sides of a request are also told apart by id alone: request-2 for the owner's view
    // and request-1 for the creator's.
    out.push_back(creatorScene("creator_request_owner", 1100, [](di::ProviderContainer& c) { return new CreatorRequestScreen(c, QStringLiteral("request-2")); }));
    out.push_back(creatorScene("creator_request_creator", 700, [](di::ProviderContainer& c) { return new CreatorRequestScreen(c, QStringLiteral("request-1")); }));
    out.push_back(creatorScene("creator_list_pick", 760, [](di::ProviderContainer& c) { return new CreatorListFlowScreen(c); }));
    // Jumps past the picker by calling openForm with a clip made here. The clip load begun by the
    // constructor fills only the picker page, so it does not disturb the form. The id is numeric
    // because submit turns it into a number.
    out.push_back(creatorScene("creator_list_form", 1500, [](di::ProviderContainer& c) {
        auto* flow = new CreatorListFlowScreen(c);
        CreatorOwnClip clip;
        clip.id = QStringLiteral("101");
        clip.title = QStringLiteral(u"تجربة السماعة الجديدة");
        flow->openForm(clip);
        return flow;
    }));
    // The sheets, over the page that opens them.
    out.push_back(creatorScene("clip_sheet_offer", 900, [](di::ProviderContainer& c) {
        auto* page = new ClipDetailScreen(c, QStringLiteral("clip-1"));
        // The click waits for the event loop, so the page is built and returned before its sheet
        // opens over it. Passing page as the context cancels the click if the page is destroyed
        // first. The button is found by object name; if it is renamed or not there yet, the scene
        // shows the page without a sheet and reports nothing.
        QTimer::singleShot(0, page, [page] {
            if (auto* b = page->findChild<QAbstractButton*>(QStringLiteral("clipMakeOffer"))) b->click();
        });
        return page;
    }));
    out.push_back(creatorScene("clip_sheet_buy", 900, [](di::ProviderContainer& c) {
        auto* page = new ClipDetailScreen(c, QStringLiteral("clip-1"));
        QTimer::singleShot(0, page, [page] {
            if (auto* b = page->findChild<QAbstractButton*>(QStringLiteral("clipBuyCopy"))) b->click();
        });
        return page;
    }));
    out.push_back(creatorScene("clip_sheet_prices", 900, [](di::ProviderContainer& c) {
        // Uses the clip of the owner scene, since the button for editing prices is looked for on
        // the owner's view.
        auto* page = new ClipDetailScreen(c, QStringLiteral("clip-5"));
        QTimer::singleShot(0, page, [page] {
            if (auto* b = page->findChild<QAbstractButton*>(QStringLiteral("clipEditPrices"))) b->click();
        });
        return page;
    }));
}
