/*
 * Registers the chat pages with the screen registry and adds sample scenes that draw the same
 * screens with demo data. A registered page takes what it needs from the request and leaves the
 * building to a function that receives a provider container. A scene sets the look, prepares
 * provider state, builds the screen, and then turns the event loop a fixed number of times so that
 * mock replies can land before the widget is returned. Scenes that need other data bring their own
 * overrides in a ScenePage and ignore the container they are handed.
 */
#include "app/features/chat/presentation/chat_home_screens.h"

#include <QCoreApplication>
#include <QPushButton>
#include <QTimer>

#include "app/core/bootstrap/container_scoped_page.h"
#include "app/core/bootstrap/scene_page.h"
#include "app/core/config/app_config.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/di/provider_scope.h"
#include "app/core/router/screen_registry.h"
#include "app/features/chat/data/chat_providers.h"
#include "app/features/chat/presentation/conversation/conversation_settings_screen.h"
#include "app/features/chat/presentation/conversation/start_conversation_screen.h"
#include "app/features/chat/presentation/deal_chat/deal_chat_screen.h"
#include "app/features/chat/presentation/deal_chat/documented_item_review_screen.h"
#include "app/features/chat/presentation/home/chat_conversations_screen.h"
#include "app/features/chat/presentation/home/chat_look.h"
#include "app/features/chat/presentation/home/chat_settings_screen.h"
#include "app/features/chat/presentation/home/chat_status_controller.h"
#include "app/features/chat/presentation/thread/chat_thread_screen.h"
#include "app/features/chat/chat_module_overrides.h"
#include "app/features/chat/data/mock_chat_repository.h"
#include "app/platform/incoming_share.h"

void registerChatHomeScreens(ScreenRegistry& registry) {
    // Pages refer to the wrapper and the screens by these strings, so a renamed key must change on
    // both sides.
    registry.setWrapper(QStringLiteral("ChatLook"), [](QWidget* child, const PageRequest&) -> QWidget* {
        return ChatLookFrame::wrap(child);
    });
    registry.setScreen(QStringLiteral("ChatConversationsScreen"), [](const PageRequest&) -> QWidget* {
        // Passes the builder and not a finished screen, because the screen needs a container and
        // this callback receives only the request.
        return new ContainerScopedPage(QStringLiteral("ChatConversationsPage"), &buildChatConversationsScreen);
    });
    registry.setScreen(QStringLiteral("ChatSettingsScreen"), [](const PageRequest&) -> QWidget* {
        return new ContainerScopedPage(QStringLiteral("ChatSettingsPage"), &buildChatSettingsScreen);
    });
    registry.setScreen(QStringLiteral("StartConversationScreen"), [](const PageRequest&) -> QWidget* {
        return new ContainerScopedPage(QStringLiteral("StartConversationPage"), &buildStartConversationScreen);
    });
    registry.setScreen(QStringLiteral("ConversationSettingsScreen"), [](const PageRequest& request) -> QWidget* {
        // The id and the conversation are read here and captured by value, so the builder does not
        // depend on the request still being alive.
        const QString id = request.arg(QStringLiteral("conversationId")).toString();
        // Empty when the request carries no conversation; the builder then has only the id to go
        // by.
        const std::optional<ChatConversation> c = request.extraAs<ChatConversation>();
        return new ContainerScopedPage(QStringLiteral("ConversationSettingsPage"), [id, c](di::ProviderContainer& container) {
            return buildConversationSettingsScreen(container, id, c);
        });
    });
    registry.setScreen(QStringLiteral("DealChatScreen"), [](const PageRequest& request) -> QWidget* {
        const QString id = request.arg(QStringLiteral("dealChatId")).toString();
        // Optional in the same way: the deal is handed over if the request has one, and the id
        // goes along in either case.
        const std::optional<DealChat> d = request.extraAs<DealChat>();
        return new ContainerScopedPage(QStringLiteral("DealChatPage"), [id, d](di::ProviderContainer& container) {
            return buildDealChatScreen(container, id, d);
        });
    });
    registry.setScreen(QStringLiteral("DocumentedItemReviewScreen"), [](const PageRequest& request) -> QWidget* {
        // Only the id is taken, so the review screen has to get the item itself.
        const QString id = request.arg(QStringLiteral("itemId")).toString();
        return new ContainerScopedPage(QStringLiteral("DocumentedItemReviewPage"), [id](di::ProviderContainer& container) {
            return buildDocumentedItemReviewScreen(container, id);
        });
    });
}

namespace {
// The scenes render after the mock answered: the list loads once the event loop turns.
QWidget* chatHomeScene(di::ProviderContainer& c, AppThemeMode look) {
    // Set before the screen is built, so that its widgets are created under the right look.
    applyChatLook(look);
    auto* screen = new ChatConversationsScreen(c);
    auto* wrapped = ChatLookFrame::wrap(screen);
    // One call handles what is pending at that moment, and a finished reply may queue more work,
    // hence several turns. The count is fixed so that a scene can't hang on a reply that never
    // comes.
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    return wrapped;
}
// The sample chats plus a share waiting for a conversation; the tray's first author is the
// peer of the sample direct chat, so its tile wears the ring.
QWidget* chatHomeShareScene(AppThemeMode look) {
    std::vector<di::Override> o;
    addChatModuleOverrides(o);
    // The builder works on the container it gets from ScenePage, where the overrides apply. `look`
    // is captured by value because it is a parameter of a function that may have returned by then.
    return new ScenePage(o, [look](di::ProviderContainer& c) -> QWidget* {
        applyChatLook(look);
        // The share is offered before the screen exists, so the screen finds it waiting when it is
        // first built.
        c.read(incomingShareProvider.notifier)
            ->offerFiles({IncomingShareFile{QStringLiteral("/shared/receipt.pdf"), QStringLiteral("receipt.pdf"),
                                            QStringLiteral("application/pdf")},
                          IncomingShareFile{QStringLiteral("/shared/photo.jpg"), QStringLiteral("photo.jpg"),
                                            QStringLiteral("image/jpeg")}});
        auto* wrapped = ChatLookFrame::wrap(new ChatConversationsScreen(c));
        // More turns than the plain home scene gives, since the share is drawn along with the
        // list.
        for (int i = 0; i < 8; ++i) QCoreApplication::processEvents();
        return wrapped;
    });
}

// The statuses section: the own row over the sample tray's groups, or over the empty text
// when the tray has none (the tool takes both chat looks).
class ChatStatusesEmptySceneRepository : public ChatStatusRepository {
public:
    // Nothing is awaited, so the task completes with an empty tray without suspending.
    QCoro::Task<ChatStatusTray> fetchTray() override { co_return ChatStatusTray{}; }
};

// The chat home on one section, in the light look.
QWidget* chatSectionScene(ChatSection section, std::vector<di::Override> o) {
    return new ScenePage(o, [section](di::ProviderContainer& c) -> QWidget* {
        applyChatLook(AppThemeMode::light);
        // The section is chosen before the screen is built, so the first build already shows it.
        // The result is kept in a variable but not waited for; the event turns below let any
        // remaining work finish.
        auto chosen = c.read(chatSectionProvider.notifier)->choose(section);
        Q_UNUSED(chosen);
        auto* wrapped = ChatLookFrame::wrap(new ChatConversationsScreen(c));
        for (int i = 0; i < 8; ++i) QCoreApplication::processEvents();
        return wrapped;
    });
}

QWidget* chatStatusesScene(bool groups) {
    std::vector<di::Override> o;
    addChatModuleOverrides(o);
    // Only the status repository is swapped for the empty case; the other sample data stays the
    // same in both scenes.
    if (!groups)
        o.push_back(chatStatusRepositoryProvider.overrideWithValue(
            std::shared_ptr<ChatStatusRepository>(std::make_shared<ChatStatusesEmptySceneRepository>())));
    return chatSectionScene(ChatSection::statuses, std::move(o));
}

// The deals section: the filter is the list's first row, above the deal chats.
QWidget* chatDealsScene() {
    // No extra override here: the module's own sample data already holds the deal chats.
    std::vector<di::Override> o;
    addChatModuleOverrides(o);
    return chatSectionScene(ChatSection::deals, std::move(o));
}

// A direct chat that belongs to a deal: the pinned deal and the deal chat entry above the
// messages.
class ChatDealCardsSceneRepository : public MockChatRepository {
public:
    // The one source for both the conversation handed to the screen and the one it fetches, so a
    // reload can't change what the scene shows.
    static ChatConversation sample() {
        ChatConversation c;
        c.id = QStringLiteral("conv-1");
        c.type = ChatConversationType::normalDirect;
        // Together with the trade id below, this marks the chat as belonging to a deal; the scene
        // is about the cards drawn for that.
        c.state = ChatConversationState::hasDealChat;
        c.displayName = tr2(QStringLiteral("منى عادل"), QStringLiteral("Mona Adel"));
        c.publicAccountId = QStringLiteral("KX-7Q4M2B");
        c.tradeId = QStringLiteral("trade-demo-1");
        return c;
    }
    // The requested id is ignored and the same sample is returned for any conversation. Everything
    // else comes from the mock repository.
    QCoro::Task<ChatConversation> fetchConversation(QString) override { co_return sample(); }
};

QWidget* chatDealCardsScene() {
    std::vector<di::Override> o;
    addChatModuleOverrides(o);
    o.push_back(chatRepositoryProvider.overrideWithValue(
        std::shared_ptr<ChatRepository>(std::make_shared<ChatDealCardsSceneRepository>())));
    return new ScenePage(o, [](di::ProviderContainer& c) -> QWidget* {
        applyChatLook(AppThemeMode::light);
        // The id must equal the one in sample(), or the screen would be opened for one
        // conversation and shown another.
        auto* screen = new ChatThreadScreen(c, QStringLiteral("conv-1"), ChatDealCardsSceneRepository::sample());
        // Called by hand before the event turns, which would otherwise have no loading to carry
        // through.
        screen->start();
        for (int i = 0; i < 10; ++i) QCoreApplication::processEvents();
        // Returned without the ChatLookFrame that the home and section scenes use.
        return screen;
    });
}
}  // namespace

// Appends to the list and leaves existing entries alone. The builders are stored as functions, so
// no widget is made until a scene is run.
void addChatHomeScenes(std::vector<ScreenScene>& scenes) {
    scenes.push_back({QStringLiteral("chat_home_light"), 420, 760,
                      [](di::ProviderContainer& c) { return chatHomeScene(c, AppThemeMode::light); }});
    scenes.push_back({QStringLiteral("chat_home_dark"), 420, 760,
                      [](di::ProviderContainer& c) { return chatHomeScene(c, AppThemeMode::dark); }});
    // The container argument is unnamed because this scene works in the one made for its own
    // overrides.
    scenes.push_back({QStringLiteral("chat_home_share_and_status_rings_light"), 420, 760,
                      [](di::ProviderContainer&) { return chatHomeShareScene(AppThemeMode::light); }});
    scenes.push_back({QStringLiteral("chat_home_share_and_status_rings_dark"), 420, 760,
                      [](di::ProviderContainer&) { return chatHomeShareScene(AppThemeMode::dark); }});
    scenes.push_back({QStringLiteral("chat_home_deals"), 420, 760, [](di::ProviderContainer&) { return chatDealsScene(); }});
    scenes.push_back({QStringLiteral("chat_statuses"), 420, 760,
                      [](di::ProviderContainer&) { return chatStatusesScene(true); }});
    scenes.push_back({QStringLiteral("chat_statuses_empty"), 420, 760,
                      [](di::ProviderContainer&) { return chatStatusesScene(false); }});
    scenes.push_back({QStringLiteral("chat_thread_deal_cards"), 420, 760,
                      [](di::ProviderContainer&) { return chatDealCardsScene(); }});
    scenes.push_back({QStringLiteral("chat_settings_hub"), 420, 560, [](di::ProviderContainer& c) -> QWidget* {
                          applyChatLook(AppThemeMode::light);
                          // No event turns here: the widget is returned as first built.
                          return ChatLookFrame::wrap(buildChatSettingsScreen(c));
                      }});
    scenes.push_back({QStringLiteral("chat_start_conversation"), 420, 640, [](di::ProviderContainer& c) -> QWidget* {
                          applyChatLook(AppThemeMode::light);
                          return ChatLookFrame::wrap(buildStartConversationScreen(c));
                      }});
    scenes.push_back({QStringLiteral("chat_conversation_settings"), 420, 760, [](di::ProviderContainer& c) -> QWidget* {
                          applyChatLook(AppThemeMode::light);
                          // Filled in by hand and passed as the optional conversation, the way the
                          // registered page passes one from its request. The screen therefore has
                          // a title and a muted state from the start.
                          ChatConversation conv;
                          conv.id = QStringLiteral("conv_1");
                          conv.type = ChatConversationType::normalDirect;
                          conv.state = ChatConversationState::hasDealChat;
                          conv.title = QStringLiteral("Mona Adel");
                          conv.isMuted = true;
                          auto* w = ChatLookFrame::wrap(buildConversationSettingsScreen(c, conv.id, conv));
                          // Lets queued work run before the widget is handed back.
                          for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
                          return w;
                      }});
    // The sample item of "deal-2", awaiting the user's review; then its sheet after the first "Reject".
    scenes.push_back({QStringLiteral("chat_documented_item_review"), 420, 720, [](di::ProviderContainer& c) -> QWidget* {
                          applyChatLook(AppThemeMode::light);
                          // Only an id is given, so the item must arrive from the mock data during
                          // the turns below. An id the mock doesn't know would leave the scene
                          // without its item.
                          auto* w = ChatLookFrame::wrap(buildDocumentedItemReviewScreen(c, QStringLiteral("item-1")));
                          for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
                          return w;
                      }});
    scenes.push_back({QStringLiteral("chat_document_review_sheet"), 420, 0, [](di::ProviderContainer&) -> QWidget* {
                          applyChatLook(AppThemeMode::light);
                          // Built in place, since the sheet takes the item itself and needs no
                          // provider.
                          DocumentedItem item;
                          item.id = QStringLiteral("item-1");
                          item.snapshotText = tr2(QStringLiteral("تم الاتفاق على تسليم المنتج خلال 3 أيام عمل."),
                                                  QStringLiteral("The item will be delivered within 3 business days."));
                          // Long enough for the fingerprint to be shortened: shortFingerprint()
                          // gives "1a3d5f8c" for it.
                          item.contentHash = QStringLiteral("sha256:9f2c4e7b1a3d5f8c");
                          // The result callback does nothing, because the scene only draws the
                          // sheet.
                          auto* sheet = new DocumentReviewSheet(item, [](DocumentReviewResult) {});
                          // The button is found by its object name. If that name changes, the
                          // click is skipped without an error and the scene shows the sheet's
                          // first state instead. click() emits its signal at once, so no event
                          // turn is needed for it.
                          if (auto* reject = sheet->findChild<QPushButton*>(QStringLiteral("documentReviewReject"))) reject->click();
                          auto* w = ChatLookFrame::wrap(sheet);
                          // Makes the frame paint its background from the palette, which a plain
                          // widget does not do by itself when it is a child.
                          w->setAutoFillBackground(true);
                          return w;
                      }});
    scenes.push_back({QStringLiteral("chat_deal_chat"), 420, 900, [](di::ProviderContainer& c) -> QWidget* {
                          applyChatLook(AppThemeMode::light);
                          // No deal is passed, as when the page is opened with only an id, so the
                          // content has to load during the turns below.
                          auto* w = ChatLookFrame::wrap(buildDealChatScreen(c, QStringLiteral("deal-2"), std::nullopt));
                          for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
                          return w;
                      }});
}
