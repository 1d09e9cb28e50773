/*
 * Finds one chat participant by account id or phone and opens a conversation with them, publishing
 * each step as a StartConversationState. The search narrows the typed text to a value worth
 * sending, asks the repository and keeps the first hit in the state; createConversation later
 * takes the participant from there, so a search has to succeed first. Both coroutines take an
 * alive token before they wait and discard their result once it has expired. Failures travel as
 * codes and become text only in startConversationErrorText.
 */
#include "app/features/chat/presentation/conversation/start_conversation_controller.h"

#include <variant>

#include "app/core/l10n/runtime_localizations.h"
#include "app/features/chat/data/chat_exceptions.h"
#include "app/features/chat/data/chat_providers.h"

// The trimmed query goes to the resolver, and only its account id and phone outcomes yield a
// value. Anything else gives nullopt, which search turns into invalidInput without sending a
// request.
std::optional<QString> startConversationSearchValue(const QString& query) {
    const ChatParticipantQuery q = chat_participant_query::resolve(query.trimmed());
    if (const auto* id = std::get_if<ChatKxIdQuery>(&q)) return id->publicAccountId;
    if (const auto* phone = std::get_if<ChatPhoneQuery>(&q)) return phone->phone;
    return std::nullopt;
}

QCoro::Task<> StartConversationController::search(QString query) {
    // One search at a time: a second call during the wait is dropped, so two answers can't compete
    // for the state.
    if (state().status == StartConversationStatus::searching) co_return;
    const std::optional<QString> value = startConversationSearchValue(query);
    if (!value) {
        setState(StartConversationState::of(StartConversationStatus::invalidInput));
        co_return;
    }
    setState(StartConversationState::of(StartConversationStatus::searching));
    // Taken before the wait, because the controller may be gone afterwards. The local repository
    // pointer keeps the target of the call alive until then.
    std::weak_ptr<void> alive = aliveToken();
    std::shared_ptr<ChatRepository> repository = repository_;
    StartConversationState next;
    try {
        auto t = repository->searchParticipants(*value, 10);
        std::vector<ChatParticipant> found = co_await std::move(t);
        if (found.empty()) next.status = StartConversationStatus::noResult;
        else {
            next.status = StartConversationStatus::resultFound;
            // Further matches are dropped, as the state holds a single participant.
            next.participant = found.front();
        }
    } catch (const ChatParticipantSearchException& e) {
        // search_invalid counts as no match, not as an error. Unlisted codes fold into
        // chat_search_error.
        const QString code = e.code();
        if (code == QStringLiteral("search_unavailable")) next.status = StartConversationStatus::searchUnavailable;
        else if (code == QStringLiteral("search_invalid")) next.status = StartConversationStatus::noResult;
        else {
            next.status = StartConversationStatus::searchError;
            next.errorCode = code == QStringLiteral("search_rate_limited") ? QStringLiteral("chat_search_rate_limited")
                                                                           : QStringLiteral("chat_search_error");
        }
    } catch (...) {
        next.status = StartConversationStatus::searchError;
        next.errorCode = QStringLiteral("chat_search_error");
    }
    if (alive.expired()) co_return;
    setState(std::move(next));
}

// An edit makes the shown result, error or input hint stale, so the state returns to idle and
// loses its participant. A running request keeps its state so that its answer still lands.
void StartConversationController::onQueryChanged() {
    switch (state().status) {
    case StartConversationStatus::idle:
    case StartConversationStatus::searching:
    case StartConversationStatus::creating: return;
    default: setState(StartConversationState::of(StartConversationStatus::idle));
    }
}

QCoro::Task<> StartConversationController::createConversation() {
    const StartConversationStatus s = state().status;
    // The created check blocks a second conversation from the same card. createError passes,
    // because that state still carries the participant and so allows a retry.
    if (!state().participant || s == StartConversationStatus::creating || s == StartConversationStatus::created) co_return;
    // Copied, because the setState below replaces the state this value lives in.
    const ChatParticipant participant = *state().participant;
    setState(StartConversationState::of(StartConversationStatus::creating, participant));
    std::weak_ptr<void> alive = aliveToken();
    std::shared_ptr<ChatRepository> repository = repository_;
    // Assumes success; the handlers below change the status. The participant stays in either way.
    StartConversationState next = StartConversationState::of(StartConversationStatus::created, participant);
    try {
        auto t = repository->createConversationWithPublicAccountIds(QStringList{participant.publicAccountId});
        ChatConversation made = co_await std::move(t);
        // A reply without a title or name still opens under the person it was started with.
        const auto blank = [](const std::optional<QString>& v) { return !v || v->trimmed().isEmpty(); };
        // Both must be blank: a title alone is enough to leave displayName untouched.
        if (blank(made.title) && blank(made.displayName)) made.displayName = startConversationShownName(participant);
        if (blank(made.publicAccountId)) made.publicAccountId = participant.publicAccountId;
        next.conversation = std::move(made);
    } catch (const ChatStartConversationException& e) {
        next.status = StartConversationStatus::createError;
        next.errorCode = e.code() == QStringLiteral("create_unavailable") ? QStringLiteral("chat_create_unavailable")
                                                                         : QStringLiteral("chat_create_error");
    } catch (...) {
        next.status = StartConversationStatus::createError;
        next.errorCode = QStringLiteral("chat_create_error");
    }
    if (alive.expired()) co_return;
    setState(std::move(next));
}

std::shared_ptr<StartConversationController> buildStartConversationController(di::Ref& ref) {
    return std::make_shared<StartConversationController>(ref.read(chatRepositoryProvider));
}

// Names of only spaces count as missing: safeName "  " with displayName " Ali " gives "Ali".
QString startConversationShownName(const ChatParticipant& p) {
    if (p.safeName && !p.safeName->trimmed().isEmpty()) return p.safeName->trimmed();
    if (p.displayName && !p.displayName->trimmed().isEmpty()) return p.displayName->trimmed();
    return p.publicAccountId;
}

// chat_search_error, an empty code and unknown codes share the last text, which speaks of
// searching. A new code for creating therefore needs its own branch.
QString startConversationErrorText(const QString& code) {
    if (code == QStringLiteral("chat_search_rate_limited"))
        return tr2(QStringLiteral("محاولات كثيرة. انتظر قليلاً ثم حاول مجدداً."),
                   QStringLiteral("Too many attempts. Please wait a moment and try again."));
    if (code == QStringLiteral("chat_create_unavailable"))
        return tr2(QStringLiteral("المحادثات غير متاحة حالياً."), QStringLiteral("Chat isn't available right now."));
    if (code == QStringLiteral("chat_create_error"))
        return tr2(QStringLiteral("تعذّر بدء المحادثة. حاول مرة أخرى."), QStringLiteral("Couldn't start the conversation. Try again."));
    return tr2(QStringLiteral("تعذّر البحث. حاول مرة أخرى."), QStringLiteral("Couldn't search. Try again."));
}

const di::StateNotifierProvider<StartConversationController> startConversationControllerProvider{
    "startConversationControllerProvider", buildStartConversationController, /*autoDispose=*/true};
