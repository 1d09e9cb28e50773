#pragma once

// Starting a direct conversation: the typed account id or phone is resolved, searched, shown
// on a result card and turned into a conversation.

#include <QString>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

#include "app/core/di/provider_container.h"
#include "app/features/chat/data/chat_repository.h"

enum class StartConversationStatus {
    idle,
    invalidInput,
    searching,
    noResult,
    resultFound,
    searchError,
    searchUnavailable,
    creating,
    created,
    createError
};

struct StartConversationState {
    StartConversationStatus status = StartConversationStatus::idle;
    std::optional<ChatParticipant> participant;
    std::optional<ChatConversation> conversation;
    std::optional<QString> errorCode;

    static StartConversationState of(StartConversationStatus status, std::optional<ChatParticipant> participant = std::nullopt) {
        StartConversationState s;
        s.status = status;
        s.participant = std::move(participant);
        return s;
    }
};

// The value searched for a query, or none when the query is not an account id nor a full
// phone number.
std::optional<QString> startConversationSearchValue(const QString& query);

class StartConversationController : public di::StateNotifier<StartConversationState> {
public:
    explicit StartConversationController(std::shared_ptr<ChatRepository> repository)
        : di::StateNotifier<StartConversationState>(StartConversationState{}), repository_(std::move(repository)) {}

    QCoro::Task<> search(QString query);
    void onQueryChanged();
    QCoro::Task<> createConversation();

private:
    std::shared_ptr<ChatRepository> repository_;
};

std::shared_ptr<StartConversationController> buildStartConversationController(di::Ref& ref);
extern const di::StateNotifierProvider<StartConversationController> startConversationControllerProvider;

// The name a result card shows: safe name, else display name, else the account id.
QString startConversationShownName(const ChatParticipant& p);
// The texts of the error codes of the state.
QString startConversationErrorText(const QString& code);
