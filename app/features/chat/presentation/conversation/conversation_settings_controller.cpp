/*
 * Runs the repository calls for one conversation and folds their outcome into a single state value
 * that listeners redraw from. Each call takes a weak alive token and its own copy of the
 * repository pointer before it suspends, then touches the state only if the token still holds.
 * Loading reports failure through the state, while the user's actions clear the busy flag and
 * rethrow. The free functions below derive labels, the block target and the report note without
 * touching the controller.
 */
#include "app/features/chat/presentation/conversation/conversation_settings_controller.h"

#include "app/core/l10n/runtime_localizations.h"

void ConversationSettingsController::setBusy(bool busy) {
    ConversationSettingsState s = state();
    s.busy = busy;
    setState(std::move(s));
}

// The flags known from the conversation record go in before the fetch, so the switches are right
// while participants load; an empty optional keeps the current value.
QCoro::Task<> ConversationSettingsController::load(std::optional<bool> archived, std::optional<bool> muted) {
    ConversationSettingsState s = state();
    s.participantsLoad = ConversationSettingsLoad::loading;
    if (archived) s.isArchived = *archived;
    if (muted) s.isMuted = *muted;
    setState(std::move(s));
    std::weak_ptr<void> alive = aliveToken();
    auto admin = admin_;
    try {
        auto t = admin->fetchParticipants(conversationId_);
        std::vector<ChatParticipant> list = co_await std::move(t);
        if (alive.expired()) co_return;
        // Read afresh after the wait: a mute or archive finished meanwhile would be undone by
        // writing back the earlier copy.
        ConversationSettingsState next = state();
        next.participantsLoad = ConversationSettingsLoad::loaded;
        next.participants = std::move(list);
        setState(std::move(next));
    } catch (...) {
        // Not rethrown: a failed list only marks the participants unavailable.
        if (alive.expired()) co_return;
        ConversationSettingsState next = state();
        next.participantsLoad = ConversationSettingsLoad::unavailable;
        setState(std::move(next));
    }
}

QCoro::Task<bool> ConversationSettingsController::setMuted(bool muted) {
    setBusy(true);
    std::weak_ptr<void> alive = aliveToken();
    auto admin = admin_;
    try {
        auto t = admin->setConversationMuted(conversationId_, muted);
        const bool answer = co_await std::move(t);
        if (!alive.expired()) {
            ConversationSettingsState s = state();
            // The server's answer wins over the request: asking for true and getting false leaves
            // the chat unmuted.
            s.isMuted = answer;
            s.busy = false;
            setState(std::move(s));
        }
        co_return answer;
    } catch (...) {
        // isMuted was never changed ahead of the answer, so failure needs no rollback.
        if (!alive.expired()) setBusy(false);
        throw;
    }
}

QCoro::Task<> ConversationSettingsController::setArchived(bool archived) {
    setBusy(true);
    std::weak_ptr<void> alive = aliveToken();
    auto admin = admin_;
    try {
        if (archived) {
            auto t = admin->archiveConversation(conversationId_);
            co_await std::move(t);
        } else {
            auto t = admin->unarchiveConversation(conversationId_);
            co_await std::move(t);
        }
    } catch (...) {
        if (!alive.expired()) setBusy(false);
        throw;
    }
    if (alive.expired()) co_return;
    ConversationSettingsState s = state();
    // These repository calls give no value back, so the requested one is stored, and only after
    // success.
    s.isArchived = archived;
    s.busy = false;
    setState(std::move(s));
}

QCoro::Task<> ConversationSettingsController::blockUser(QString publicAccountId) {
    setBusy(true);
    std::weak_ptr<void> alive = aliveToken();
    auto admin = admin_;
    try {
        auto t = admin->blockUser(publicAccountId);
        co_await std::move(t);
    } catch (...) {
        if (!alive.expired()) setBusy(false);
        throw;
    }
    if (!alive.expired()) setBusy(false);
}

QCoro::Task<> ConversationSettingsController::reportConversation(ConversationReportCategory category,
                                                                 std::optional<QString> note) {
    setBusy(true);
    std::weak_ptr<void> alive = aliveToken();
    auto admin = admin_;
    try {
        auto t = admin->reportConversation(conversationId_, category, note);
        co_await std::move(t);
    } catch (...) {
        if (!alive.expired()) setBusy(false);
        throw;
    }
    if (!alive.expired()) setBusy(false);
}

namespace conversation_settings {

ChatConversationType typeOf(const std::optional<ChatConversation>& c) {
    return c ? c->type : ChatConversationType::normalDirect;
}

QString typeLabel(ChatConversationType t) {
    switch (t) {
    case ChatConversationType::normalGroup: return tr2(QStringLiteral("محادثة جماعية"), QStringLiteral("Group chat"));
    case ChatConversationType::dealChat: return tr2(QStringLiteral("شات صفقة"), QStringLiteral("Deal chat"));
    default: return tr2(QStringLiteral("محادثة مباشرة"), QStringLiteral("Direct chat"));
    }
}

QString headerTitle(const std::optional<ChatConversation>& c) {
    if (c && c->title && !c->title->trimmed().isEmpty()) return c->title->trimmed();
    return typeLabel(typeOf(c));
}

// Either sign is enough: a normalDirect record whose state is hasDealChat counts here, though
// typeLabel still calls it a direct chat.
bool isDealChat(const std::optional<ChatConversation>& c) {
    return c && (c->type == ChatConversationType::dealChat || c->state == ChatConversationState::hasDealChat);
}

// Empty until participants have loaded, so there is nobody to block before then.
std::optional<ChatParticipant> blockTarget(const std::optional<ChatConversation>& c, const ConversationSettingsState& s) {
    if (typeOf(c) != ChatConversationType::normalDirect || s.participants.empty()) return std::nullopt;
    return s.participants.front();
}

std::optional<QString> reportNote(const QString& typed) {
    // Cut first, trimmed second: three leading spaces and 600 letters give 500 characters, then
    // 497 after trimming.
    const QString t = typed.left(500).trimmed();
    if (t.isEmpty()) return std::nullopt;
    return t;
}

}  // namespace conversation_settings

// One controller per conversation id. With autoDispose on, a user of it must keep listening for as
// long as it needs the same instance.
const di::ProviderFamily<std::shared_ptr<ConversationSettingsController>, QString>
    conversationSettingsControllerProvider{"conversationSettingsControllerProvider",
                                         [](di::Ref& ref, const QString& id) {
                                             return std::make_shared<ConversationSettingsController>(
                                                 id, ref.read(chatConversationAdminRepositoryProvider));
                                         },
                                         /*autoDispose=*/true};
