/*
 * Plugs the studio, live, promotion and Pro widgets into the app through three entry points that
 * fill lists or a registry owned by the caller. Registering builds no widget: it stores lambdas
 * that make one later, so they capture by value whatever they need from the call. Screens read
 * their route arguments while the request is at hand and pass them on to a page builder that runs
 * once a container exists. Scenes reuse the same widgets under the caller's dev overrides, and
 * those that open a live room add a scripted one, so its connection result and messages are fixed
 * in advance.
 */
#include "app/features/reels/live/reel_live_module_parts.h"

#include <QCoreApplication>
#include <QVBoxLayout>

#include "app/core/l10n/runtime_localizations.h"
#include "app/core/bootstrap/container_scoped_page.h"
#include "app/core/bootstrap/scene_page.h"
#include "app/core/config/app_config.h"
#include "app/core/router/screen_registry.h"
#include "app/features/chat/calls/data/chat_call_permissions.h"
#include "app/features/reels/live/presentation/live_screens.h"
#include "app/features/reels/live/presentation/promote_sheet.h"
#include <QScrollArea>
#include "app/features/reels/live/presentation/zenvar_pro_sheet.h"
#include "app/features/reels/live/presentation/zenvar_studio_screen.h"
#include "app/features/reels/upload/reel_upload_screen.h"

void addReelLiveOverrides(const AppConfig&, std::vector<di::Override>& out) {
    // The Live side of the upload page is the setup panel.
    out.push_back(reelLiveSetupPanelProvider.overrideWith([](di::Ref& ref) -> ReelLiveSetupFactory {
        // The factory outlives this call, so it keeps the container's address rather than the
        // short-lived ref. The container has to live as long as the factory is used.
        di::ProviderContainer* c = &ref.container();
        // Each call makes a new panel without a parent, so the caller has to place it in a widget
        // tree.
        return [c]() -> QWidget* { return new LiveSetupPanel(*c); };
    }));
}

namespace {

// A camera and microphone the scenes can use.
class SceneLivePermissions : public ChatCallPermissions {
public:
    // Answers at once without suspending, so a scene never stops at a system permission prompt.
    QCoro::Task<bool> ensureMicrophone() override { co_return true; }
    QCoro::Task<bool> ensureCamera() override { co_return true; }
};

// Scenes fill this by position, as in {false, live, {{chat, id}}}, so changing the field order
// changes what those lists mean.
struct LiveSceneScript {
    bool failConnect = false;
    std::optional<ReelLive> ownLive;  // the host's live, running on the sample backend
    std::vector<std::pair<QByteArray, QString>> messages;  // payload, sender identity
};

// Adds the scripted parts after a copy of dev. The script is captured by value because the room
// factory runs long after this function has returned.
std::vector<di::Override> liveSceneOverrides(const std::vector<di::Override>& dev, LiveSceneScript script) {
    std::vector<di::Override> out = dev;
    // Without an own live the repository that dev provides stays in place.
    if (script.ownLive)
        out.push_back(reelLiveRepositoryProvider.overrideWith([live = *script.ownLive](di::Ref&) -> std::shared_ptr<ReelLiveRepository> {
            auto repository = std::make_shared<MockReelLiveRepository>();
            repository->lives.push_back(live);
            return repository;
        }));
    out.push_back(chatCallPermissionsProvider.overrideWithValue(std::shared_ptr<ChatCallPermissions>(std::make_shared<SceneLivePermissions>())));
    out.push_back(reelLiveMediaFactoryProvider.overrideWithValue(ReelLiveMediaFactory([script]() -> std::shared_ptr<ReelLiveMedia> {
        // Every call builds a fresh room with its flags and messages already set, so the screen
        // receives it fully scripted and two scenes never share one.
        auto room = std::make_shared<ScriptedReelLiveMedia>();
        room->hasVideo = true;
        room->failConnect = script.failConnect;
        // Messages go in by script order. The sender name depends on the identity: user-mona
        // becomes Mona Adel and any other id becomes Karim Nabil, so a third speaker needs its own
        // case here.
        for (const auto& [payload, sender] : script.messages)
            room->deliver(payload, sender, sender == QStringLiteral("user-mona") ? tr2(QStringLiteral(u"منى عادل"), QStringLiteral("Mona Adel")) : tr2(QStringLiteral(u"كريم نبيل"), QStringLiteral("Karim Nabil")));
        return room;
    })));
    return out;
}

}  // namespace

void addReelLiveScreens(ScreenRegistry& screens) {
    screens.setScreen(QStringLiteral("ZenvarStudioScreen"), [](const PageRequest& request) -> QWidget* {
        // Read now and captured as a plain bool, since the builder below runs later, when the
        // request may be gone.
        const bool merchant = request.arg(QStringLiteral("productToClip")).toBool();
        return new ContainerScopedPage(QStringLiteral("ZenvarStudioPage"),
                                       [merchant](di::ProviderContainer& c) { return new ZenvarStudioScreen(c, merchant); });
    });
    // The upload screen shows the setup panel on its Live side; this page is the panel alone.
    screens.setScreen(QStringLiteral("LiveSetupScreen"), [](const PageRequest&) -> QWidget* {
        return new ContainerScopedPage(QStringLiteral("LiveSetupPage"), [](di::ProviderContainer& c) -> QWidget* {
            auto* scroll = new QScrollArea;
            // Lets the panel follow the viewport's width; otherwise it would keep its own size
            // inside the scroll area.
            scroll->setWidgetResizable(true);
            scroll->setFrameShape(QFrame::NoFrame);
            // The scroll area takes ownership of the panel, so returning the scroll area hands
            // over both.
            scroll->setWidget(new LiveSetupPanel(c));
            return scroll;
        });
    });
    screens.setScreen(QStringLiteral("LiveHostScreen"), [](const PageRequest& request) -> QWidget* {
        // Copied out of the request as an optional, so the builder can still tell a started live
        // from a bare visit to the route.
        const std::optional<LivePass> pass = request.extraAs<LivePass>();
        return new ContainerScopedPage(QStringLiteral("LiveHostPage"), [pass](di::ProviderContainer& c) -> QWidget* {
            // Only a started live has a pass; without one the way in is the setup panel.
            if (!pass) return new LiveSetupPanel(c);
            return new LiveHostScreen(c, *pass);
        });
    });
    screens.setScreen(QStringLiteral("LiveViewerScreen"), [](const PageRequest& request) -> QWidget* {
        const QString id = request.arg(QStringLiteral("id")).toString();
        return new ContainerScopedPage(QStringLiteral("LiveViewerPage"), [id](di::ProviderContainer& c) { return new LiveViewerScreen(c, id); });
    });
}

namespace {

// Wraps a builder as a scene 420 wide and, unless told otherwise, 760 high. The overrides are
// copied into the lambda because callers often pass a temporary list.
ScreenScene liveScene(const char* name, const std::vector<di::Override>& dev, std::function<QWidget*(di::ProviderContainer&)> build,
                      int height = 760) {
    return ScreenScene{QString::fromLatin1(name), 420, height,
                       [build, dev](di::ProviderContainer&) -> QWidget* { return new ScenePage(dev, build); }};
}

// A live screen after its room has joined and its first messages arrived.
QWidget* liveSettled(QWidget* screen) {
    // Handling one event can queue another, as when a resumed step starts the next, so several
    // passes are made. The count is fixed: a longer chain of steps would need more passes to show
    // its final state.
    for (int i = 0; i < 6; ++i) QCoreApplication::processEvents();
    return screen;
}

// A sheet's content at the bottom of a page, as it shows over the screen below.
QWidget* liveSheetHost(QWidget* sheet) {
    auto* host = new QWidget;
    auto* l = new QVBoxLayout(host);
    // Without margins the sheet touches the side and bottom edges of the page.
    l->setContentsMargins(0, 0, 0, 0);
    // The stretch comes before the sheet and takes the spare height, which pushes the sheet to the
    // bottom.
    l->addStretch();
    l->addWidget(sheet);
    return host;
}

}  // namespace

void addReelLiveScenes(std::vector<ScreenScene>& out, const std::vector<di::Override>& dev) {
    out.push_back(liveScene("reels_studio_clips", dev, [](di::ProviderContainer& c) -> QWidget* { return new ZenvarStudioScreen(c, false); }));
    out.push_back(liveScene("reels_studio_merchant_series", dev, [](di::ProviderContainer& c) -> QWidget* {
        auto* s = new ZenvarStudioScreen(c, true);
        // Tabs are picked by position, here 2 for series, 1 for drafts and 3 for promotions below,
        // so these numbers have to follow the tab order of the studio screen.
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
    out.push_back(liveScene("reels_live_setup", dev, [](di::ProviderContainer& c) -> QWidget* {
        // The callback drops the pass it gets, so starting a live from this scene opens nothing.
        auto* panel = new LiveSetupPanel(c, [](const LivePass&) {});
        panel->setTitle(QStringLiteral("Phones of the week"));
        panel->toggle(QStringLiteral("p1"));
        return panel;
    }));
    // Builds the pass for the host scenes. The on-air scene takes its backend live from here too,
    // so both carry the id live-mine-1 and the screen can find its live.
    const auto hostPass = [](bool) {
        LivePass p;
        p.live.id = QStringLiteral("live-mine-1");
        p.live.title = QStringLiteral("Phones of the week");
        p.live.hostUserId = QStringLiteral("me");
        // Counted back from the moment of the call, so the live is 125 seconds old, 2 minutes 5
        // seconds, whenever the scene is opened.
        p.live.startedAt = QDateTime::currentDateTime().addSecs(-125);
        p.live.productIds = {QStringLiteral("p1"), QStringLiteral("p2")};
        p.live.pinnedProductId = QStringLiteral("p1");
        return p;
    };
    // The language is chosen when the scenes are added, not when one is opened, while the sender
    // names are chosen when the room is built.
    const QByteArray chat = RuntimeLocalizations::isEnglish() ? QByteArray(R"({"t":"chat","n":"Karim","x":"How much is shipping to Alexandria?"})")
                                                              : QByteArray(R"({"t":"chat","n":"كريم","x":"بكم الشحن إلى الإسكندرية؟"})");
    // The room connects, the repository knows the host's live and one chat message is waiting.
    out.push_back(liveScene("reels_live_host_on_air", liveSceneOverrides(dev, {false, hostPass(false).live, {{chat, QStringLiteral("user-karim")}}}),
                            [hostPass](di::ProviderContainer& c) -> QWidget* { return liveSettled(new LiveHostScreen(c, hostPass(false))); }));
    // The backend no longer knows the live (its hour is over): the ended notice.
    out.push_back(liveScene("reels_live_host_ended", liveSceneOverrides(dev, {false, std::nullopt, {}}),
                            [hostPass](di::ProviderContainer& c) -> QWidget* { return liveSettled(new LiveHostScreen(c, hostPass(false))); }));
    // Here the connection itself fails, which sets it apart from the scene above, where the room
    // connects but the live is not added to the repository.
    out.push_back(liveScene("reels_live_host_refused", liveSceneOverrides(dev, {true, std::nullopt, {}}),
                            [hostPass](di::ProviderContainer& c) -> QWidget* { return liveSettled(new LiveHostScreen(c, hostPass(false))); }));
    // No own live is scripted, so live-demo-1 has to come from the repository in dev.
    out.push_back(liveScene("reels_live_viewer_pinned", liveSceneOverrides(dev, {false, std::nullopt, {{chat, QStringLiteral("user-karim")}}}),
                            [](di::ProviderContainer& c) -> QWidget* { return liveSettled(new LiveViewerScreen(c, QStringLiteral("live-demo-1"))); }));
    // The room connects and then delivers an end message, so the screen reaches its ended state
    // through the message path and not through a failed connection.
    out.push_back(liveScene("reels_live_viewer_ended", liveSceneOverrides(dev, {false, std::nullopt, {{R"({"t":"end"})", QStringLiteral("user-mona")}}}),
                            [](di::ProviderContainer& c) -> QWidget* { return liveSettled(new LiveViewerScreen(c, QStringLiteral("live-demo-1"))); }));
    out.push_back(liveScene("reels_live_viewer_refused", liveSceneOverrides(dev, {true, std::nullopt, {}}),
                            [](di::ProviderContainer& c) -> QWidget* { return liveSettled(new LiveViewerScreen(c, QStringLiteral("live-demo-1"))); }));
}
