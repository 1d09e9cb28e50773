#pragma once

// "Conversation details": participants, mute and archive for the user, delete for me, block
// the other person of a direct chat, report, and the way to the blocked users.

#include <QWidget>

#include <optional>

#include "app/core/di/provider_scope.h"
#include "app/features/chat/presentation/conversation/conversation_settings_controller.h"

class ChatPageFrame;
class QCheckBox;
class QPushButton;
class QVBoxLayout;

class ConversationSettingsScreen : public QWidget {
    Q_OBJECT
public:
    ConversationSettingsScreen(di::ProviderContainer& container, QString conversationId,
                               std::optional<ChatConversation> conversation, QWidget* parent = nullptr);
    ~ConversationSettingsScreen() override;

    std::shared_ptr<ConversationSettingsController> controller() const { return controller_; }
    void toggleMute(bool on);
    void toggleArchive(bool on);
    void deleteForMe();
    void confirmBlock(const ChatParticipant& p);
    void report();

private:
    void render(const ConversationSettingsState& s);

    di::ProviderContainer& container_;
    QString conversationId_;
    std::optional<ChatConversation> conversation_;
    std::shared_ptr<ConversationSettingsController> controller_;
    di::Subscription keep_;
    int listenerId_ = -1;
    ChatPageFrame* frame_;
};

// The report sheet: a category (fraud first) and an optional note of at most 500 characters.
QCoro::Task<std::optional<ConversationReportResult>> showReportConversationSheet(QWidget* context);

QWidget* buildConversationSettingsScreen(di::ProviderContainer& container, const QString& conversationId,
                                         const std::optional<ChatConversation>& conversation);
