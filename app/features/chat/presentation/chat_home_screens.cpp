#include "app/features/chat/presentation/chat_home_screens.h"

#include <QCoreApplication>
#include <QTimer>

#include "app/core/di/provider_scope.h"
#include "app/core/router/screen_registry.h"
#include "app/features/chat/data/chat_providers.h"
#include "app/features/chat/presentation/conversation/conversation_settings_screen.h"
#include "app/features/chat/presentation/conversation/start_conversation_screen.h"
#include "app/features/chat/presentation/deal_chat/deal_chat_screen.h"
#include "app/features/chat/presentation/deal_chat/documented_item_review_screen.h"
#include "app/features/chat/presentation/home/chat_conversations_screen.h"
#include "app/features/chat/presentation/home/chat_look.h"
#include "app/features/chat/presentation/home/chat_scoped_page.h"
#include "app/features/chat/presentation/home/chat_settings_screen.h"

void registerChatHomeScreens(ScreenRegistry& registry) {
    registry.setWrapper(QStringLiteral("ChatLook"), [](QWidget* child, const PageRequest&) -> QWidget* {
        return ChatLookFrame::wrap(child);
    });
    registry.setScreen(QStringLiteral("ChatConversationsScreen"), [](const PageRequest&) -> QWidget* {
        return new ChatScopedPage(QStringLiteral("ChatConversationsPage"), &buildChatConversationsScreen);
    });
    registry.setScreen(QStringLiteral("ChatSettingsScreen"), [](const PageRequest&) -> QWidget* {
        return new ChatScopedPage(QStringLiteral("ChatSettingsPage"), &buildChatSettingsScreen);
    });
    registry.setScreen(QStringLiteral("StartConversationScreen"), [](const PageRequest&) -> QWidget* {
        return new ChatScopedPage(QStringLiteral("StartConversationPage"), &buildStartConversationScreen);
    });
    registry.setScreen(QStringLiteral("ConversationSettingsScreen"), [](const PageRequest& request) -> QWidget* {
        const QString id = request.arg(QStringLiteral("conversationId")).toString();
        const std::optional<ChatConversation> c = request.extraAs<ChatConversation>();
        return new ChatScopedPage(QStringLiteral("ConversationSettingsPage"), [id, c](di::ProviderContainer& container) {
            return buildConversationSettingsScreen(container, id, c);
        });
    });
    registry.setScreen(QStringLiteral("DealChatScreen"), [](const PageRequest& request) -> QWidget* {
        const QString id = request.arg(QStringLiteral("dealChatId")).toString();
        const std::optional<DealChat> d = request.extraAs<DealChat>();
        return new ChatScopedPage(QStringLiteral("DealChatPage"), [id, d](di::ProviderContainer& container) {
            return buildDealChatScreen(container, id, d);
        });
    });
    registry.setScreen(QStringLiteral("DocumentedItemReviewScreen"), [](const PageRequest& request) -> QWidget* {
        const QString id = request.arg(QStringLiteral("itemId")).toString();
        return new ChatScopedPage(QStringLiteral("DocumentedItemReviewPage"), [id](di::ProviderContainer& container) {
            return buildDocumentedItemReviewScreen(container, id);
        });
    });
}

namespace {
// The scenes render after the mock answered: the list loads once the event loop turns.
QWidget* chatHomeScene(di::ProviderContainer& c, AppThemeMode look) {
    applyChatLook(look);
    auto* screen = new ChatConversationsScreen(c);
    auto* wrapped = ChatLookFrame::wrap(screen);
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    return wrapped;
}
}  // namespace

void addChatHomeScenes(std::vector<ScreenScene>& scenes) {
    scenes.push_back({QStringLiteral("chat_home_light"), 420, 760,
                      [](di::ProviderContainer& c) { return chatHomeScene(c, AppThemeMode::light); }});
    scenes.push_back({QStringLiteral("chat_home_dark"), 420, 760,
                      [](di::ProviderContainer& c) { return chatHomeScene(c, AppThemeMode::dark); }});
    scenes.push_back({QStringLiteral("chat_settings_hub"), 420, 560, [](di::ProviderContainer& c) -> QWidget* {
                          applyChatLook(AppThemeMode::light);
                          return ChatLookFrame::wrap(buildChatSettingsScreen(c));
                      }});
    scenes.push_back({QStringLiteral("chat_start_conversation"), 420, 640, [](di::ProviderContainer& c) -> QWidget* {
                          applyChatLook(AppThemeMode::light);
                          return ChatLookFrame::wrap(buildStartConversationScreen(c));
                      }});
    scenes.push_back({QStringLiteral("chat_conversation_settings"), 420, 760, [](di::ProviderContainer& c) -> QWidget* {
                          applyChatLook(AppThemeMode::light);
                          ChatConversation conv;
                          conv.id = QStringLiteral("conv_1");
                          conv.type = ChatConversationType::normalDirect;
                          conv.state = ChatConversationState::hasDealChat;
                          conv.title = QStringLiteral("Mona Adel");
                          conv.isMuted = true;
                          auto* w = ChatLookFrame::wrap(buildConversationSettingsScreen(c, conv.id, conv));
                          for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
                          return w;
                      }});
    scenes.push_back({QStringLiteral("chat_deal_chat"), 420, 900, [](di::ProviderContainer& c) -> QWidget* {
                          applyChatLook(AppThemeMode::light);
                          auto* w = ChatLookFrame::wrap(buildDealChatScreen(c, QStringLiteral("deal-2"), std::nullopt));
                          for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
                          return w;
                      }});
}
