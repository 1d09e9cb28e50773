#pragma once

// One conversation's details: its participants, and the user's mute, archive, block and
// report actions, each under one busy flag.

#include <QString>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>
#include <vector>

#include "app/core/di/provider_container.h"
#include "app/features/chat/data/chat_providers.h"
#include "app/features/chat/domain/chat_conversation.h"

enum class ConversationSettingsLoad { initial, loading, loaded, unavailable };

struct ConversationSettingsState {
    ConversationSettingsLoad participantsLoad = ConversationSettingsLoad::initial;
    std::vector<ChatParticipant> participants;
    bool isMuted = false;
    bool isArchived = false;
    bool busy = false;
};

struct ConversationReportResult {
    ConversationReportCategory category = ConversationReportCategory::fraud;
    std::optional<QString> note;  // trimmed; none when blank
};

class ConversationSettingsController : public di::StateNotifier<ConversationSettingsState> {
public:
    ConversationSettingsController(QString conversationId, std::shared_ptr<ChatConversationAdminRepository> admin)
        : di::StateNotifier<ConversationSettingsState>(ConversationSettingsState{}),
          conversationId_(std::move(conversationId)),
          admin_(std::move(admin)) {}

    QCoro::Task<> load(std::optional<bool> archived, std::optional<bool> muted);
    // Each sets busy while it runs and rethrows the repository's failure.
    QCoro::Task<bool> setMuted(bool muted);
    QCoro::Task<> setArchived(bool archived);
    QCoro::Task<> blockUser(QString publicAccountId);
    QCoro::Task<> reportConversation(ConversationReportCategory category, std::optional<QString> note);

private:
    void setBusy(bool busy);
    QString conversationId_;
    std::shared_ptr<ChatConversationAdminRepository> admin_;
};

extern const di::ProviderFamily<std::shared_ptr<ConversationSettingsController>, QString> conversationSettingsControllerProvider;

// What the screen decides from the conversation record it was opened with (none: a direct chat).
namespace conversation_settings {
ChatConversationType typeOf(const std::optional<ChatConversation>& c);
QString typeLabel(ChatConversationType t);
QString headerTitle(const std::optional<ChatConversation>& c);
bool isDealChat(const std::optional<ChatConversation>& c);
// The participant "Block user" acts on: the first listed one, for direct chats only.
std::optional<ChatParticipant> blockTarget(const std::optional<ChatConversation>& c, const ConversationSettingsState& s);
// The note as sent: trimmed, none when blank; at most 500 characters.
std::optional<QString> reportNote(const QString& typed);
}  // namespace conversation_settings
