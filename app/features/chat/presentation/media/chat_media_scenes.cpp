/*
 * Builds four fixed scenes of chat media: a thread at rest, the same thread with its voice note
 * playing, a picture viewer and a video viewer. Each scene makes a ScenePage with its own provider
 * overrides, so it runs on the mock chat data and a set user. Loading is asynchronous, so the
 * builders run the event loop between steps to let results arrive before the next step needs them.
 */
#include "app/features/chat/presentation/media/chat_media_scenes.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <QRadialGradient>
#include <QVBoxLayout>

#include "app/core/bootstrap/scene_page.h"
#include "app/core/config/app_config.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/features/auth/presentation/controllers/auth_controller.h"
#include "app/features/chat/chat_module_overrides.h"
#include "app/features/chat/data/mock_chat_repository.h"
#include "app/features/chat/presentation/media/chat_audio_player.h"
#include "app/features/chat/presentation/media/chat_media_viewer.h"
#include "app/features/chat/presentation/thread/chat_thread_controller.h"
#include "app/features/chat/presentation/thread/chat_thread_screen.h"
#include "app/features/chat/presentation/thread/thread_media_hooks.h"
#include "app/features/chat/presentation/home/chat_look.h"

namespace {

const QString kMediaSceneConversation = QStringLiteral("conv-5");

// A player that "plays" at once and stands still a third of the way in.
class MediaSceneAudioDevice : public ChatAudioPlayerDevice {
public:
    // Completes at once, so the player service has no loading to wait for.
    QCoro::Task<> setSource(QUrl) override { co_return; }
    void play() override {
        // The reports are made from inside play(), with no timer behind them, so the picture is
        // the same on every run.
        if (onDuration) onDuration(std::chrono::milliseconds(2400));
        if (onPosition) onPosition(std::chrono::milliseconds(1300));
        if (onState) onState(true, false);
    }
    void pause() override {
        if (onState) onState(false, false);
    }
    void stop() override {}
    void seekToStart() override {}
    bool completed() const override { return false; }
};

// Several rounds are needed because handling one event can post another, as when a finished load
// updates a provider that then updates a widget. It does not wait for time to pass, so work that
// hangs on a longer timer is not finished here.
void mediaSceneSpin(int rounds = 10) {
    for (int i = 0; i < rounds; ++i) QCoreApplication::processEvents();
}

std::vector<di::Override> mediaSceneOverrides(bool playingPlayer) {
    std::vector<di::Override> o;
    addChatModuleOverrides(o);
    AuthUser me;
    // The user gets the mock repository's own id, so that the thread can tell which of the sample
    // messages are mine.
    me.userId = QString::fromLatin1(MockChatRepository::kMyUserId);
    o.push_back(currentUserProvider.overrideWithValue(std::optional<AuthUser>(me)));
    if (playingPlayer)
        o.push_back(chatAudioPlayerProvider.overrideWithValue(std::make_shared<ChatAudioPlayerService>(
            [] { return std::shared_ptr<ChatAudioPlayerDevice>(std::make_shared<MediaSceneAudioDevice>()); })));
    return o;
}

ChatConversation mediaSceneConversation() {
    ChatConversation c;
    c.id = kMediaSceneConversation;
    c.type = ChatConversationType::normalDirect;
    c.state = ChatConversationState::normal;
    c.displayName = tr2(QStringLiteral("سلمى فوزي"), QStringLiteral("Salma Fawzy"));
    return c;
}

// Returns a copy of the first match in message order, so it stays valid when the state changes. It
// gives nullopt while the messages are not loaded or when none has this kind.
std::optional<ChatAttachment> mediaSceneAttachment(ChatThreadScreen* screen, ChatMessageType kind) {
    for (const ChatMessage& m : screen->controller()->state().messages)
        for (const ChatAttachment& a : m.attachments)
            if (a.kind == kind) return a;
    return std::nullopt;
}

// The sample conversation's thread; with `playing`, its voice note plays.
ScreenScene mediaThreadScene(const char* name, bool playing) {
    // The container passed in here is not used; the thread reads from the inner one, which carries
    // the overrides.
    return {QString::fromLatin1(name), 420, 820, [playing](di::ProviderContainer&) -> QWidget* {
                return new ScenePage(mediaSceneOverrides(playing), [playing](di::ProviderContainer& c) -> QWidget* {
                    auto* screen = new ChatThreadScreen(c, kMediaSceneConversation, mediaSceneConversation());
                    // The order matters: start() begins loading, the spin lets the messages
                    // arrive, and only then can the voice note be found. If none is found, the
                    // scene simply shows the thread at rest.
                    screen->start();
                    mediaSceneSpin();
                    if (playing)
                        if (auto note = mediaSceneAttachment(screen, ChatMessageType::audio)) {
                            c.read(chatThreadMediaHooksProvider)->pressVoicePlayer(kMediaSceneConversation, *note);
                            // Lets the player's reports reach the thread before it is wrapped.
                            mediaSceneSpin();
                        }
                    return ChatLookFrame::wrap(screen);
                });
            }};
}

// The viewer page over a black window of the scene's size.
ScreenScene mediaViewerScene(const char* name, bool video) {
    // Builds the viewer page directly instead of pushing it, since a push finishes only when the
    // page is closed.
    return {QString::fromLatin1(name), 420, 760, [video](di::ProviderContainer&) -> QWidget* {
                auto* page = new ScenePage(mediaSceneOverrides(false), [video](di::ProviderContainer& c) -> QWidget* {
                    auto* host = new QWidget;
                    host->setObjectName(QStringLiteral("chatMediaSceneHost"));
                    host->resize(420, 760);
                    ChatAttachment a;
                    // The picture viewer looks the image up by this id together with the sample
                    // conversation.
                    a.id = QString::fromLatin1(video ? "att-sample-video" : "att-sample-photo");
                    a.kind = video ? ChatMessageType::video : ChatMessageType::image;
                    a.filename = QString::fromLatin1(video ? "clip.mkv" : "sunset.png");
                    // The callback is empty, so the button for opening outside does nothing here.
                    // The key flag follows the push functions: set for a picture, not for a video.
                    auto* viewer = new ChatMediaViewerPage(host, chatViewerTitle(a), {}, !video);
                    if (video) {
                        // The scene shows the controls, not a playing film.
                        viewer->setBody(new ChatVideoViewerScreen([]() -> QCoro::Task<QUrl> { co_return QUrl(); }));
                    } else {
                        viewer->setBody(new ChatImageViewerScreen(c, kMediaSceneConversation, a));
                    }
                    // The page already follows the host's size through its event filter; the
                    // layout also places it in the host without a resize event.
                    auto* layout = new QVBoxLayout(host);
                    layout->setContentsMargins(0, 0, 0, 0);
                    layout->addWidget(viewer);
                    mediaSceneSpin();
                    return host;
                });
                mediaSceneSpin();
                return page;
            }};
}

}  // namespace

void addChatMediaScenes(std::vector<ScreenScene>& scenes) {
    scenes.push_back(mediaThreadScene("chat_media_thread", false));
    scenes.push_back(mediaThreadScene("chat_media_voice_playing", true));
    scenes.push_back(mediaViewerScene("chat_media_viewer_picture", false));
    scenes.push_back(mediaViewerScene("chat_media_viewer_video", true));
}
