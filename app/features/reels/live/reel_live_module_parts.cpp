#include "app/features/reels/live/reel_live_module_parts.h"

#include <QVBoxLayout>

#include "app/core/bootstrap/container_scoped_page.h"
#include "app/core/bootstrap/scene_page.h"
#include "app/core/config/app_config.h"
#include "app/core/router/screen_registry.h"
#include "app/features/reels/live/presentation/promote_sheet.h"
#include "app/features/reels/live/presentation/zenvar_pro_sheet.h"
#include "app/features/reels/live/presentation/zenvar_studio_screen.h"

void addReelLiveOverrides(const AppConfig&, std::vector<di::Override>&) {}

void addReelLiveScreens(ScreenRegistry& screens) {
    screens.setScreen(QStringLiteral("ZenvarStudioScreen"), [](const PageRequest& request) -> QWidget* {
        const bool merchant = request.arg(QStringLiteral("productToClip")).toBool();
        return new ContainerScopedPage(QStringLiteral("ZenvarStudioPage"),
                                       [merchant](di::ProviderContainer& c) { return new ZenvarStudioScreen(c, merchant); });
    });
}

namespace {

ScreenScene liveScene(const char* name, const std::vector<di::Override>& dev, std::function<QWidget*(di::ProviderContainer&)> build,
                      int height = 760) {
    return ScreenScene{QString::fromLatin1(name), 420, height,
                       [build, dev](di::ProviderContainer&) -> QWidget* { return new ScenePage(dev, build); }};
}

// A sheet's content at the bottom of a page, as it shows over the screen below.
QWidget* liveSheetHost(QWidget* sheet) {
    auto* host = new QWidget;
    auto* l = new QVBoxLayout(host);
    l->setContentsMargins(0, 0, 0, 0);
    l->addStretch();
    l->addWidget(sheet);
    return host;
}

}  // namespace

void addReelLiveScenes(std::vector<ScreenScene>& out, const std::vector<di::Override>& dev) {
    out.push_back(liveScene("reels_studio_clips", dev, [](di::ProviderContainer& c) -> QWidget* { return new ZenvarStudioScreen(c, false); }));
    out.push_back(liveScene("reels_studio_merchant_series", dev, [](di::ProviderContainer& c) -> QWidget* {
        auto* s = new ZenvarStudioScreen(c, true);
        s->selectTab(2);
        return s;
    }));
    out.push_back(liveScene("reels_studio_drafts", dev, [](di::ProviderContainer& c) -> QWidget* {
        auto* s = new ZenvarStudioScreen(c, false);
        s->selectTab(1);
        return s;
    }));
    out.push_back(liveScene("reels_studio_promotions", dev, [](di::ProviderContainer& c) -> QWidget* {
        auto* s = new ZenvarStudioScreen(c, false);
        s->selectTab(3);
        return s;
    }));
    out.push_back(liveScene("reels_promote_sheet", dev, [](di::ProviderContainer& c) -> QWidget* {
        return liveSheetHost(new PromoteSheet(c, QStringLiteral("reel_eg_001"), nullptr));
    }));
    out.push_back(liveScene("reels_pro_sheet", dev, [](di::ProviderContainer& c) -> QWidget* { return liveSheetHost(new ZenvarProSheet(c)); }));
}
