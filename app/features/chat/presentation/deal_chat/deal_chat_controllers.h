#pragma once

// Deal chats on the client: whether a conversation has one (and documenting a message into
// it), and one deal chat with its documented items, reviews and lifecycle actions. The
// device's deal registry remembers which conversation belongs to which deal chat and which
// items were documented, since the API is addressed by deal chat and item ids only.

#include <QSet>
#include <QString>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "app/core/di/provider_container.h"
#include "app/features/chat/data/chat_providers.h"
#include "app/features/chat/domain/deal_chat.h"

enum class ConversationDealStatus { initial, loading, loaded, unavailable };

struct ConversationDealState {
    ConversationDealStatus status = ConversationDealStatus::initial;
    std::optional<DealChat> deal;
    bool busy = false;

    static ConversationDealState loaded(std::optional<DealChat> deal = std::nullopt) {
        ConversationDealState s;
        s.status = ConversationDealStatus::loaded;
        s.deal = std::move(deal);
        return s;
    }
};

class ConversationDealController : public di::StateNotifier<ConversationDealState> {
public:
    ConversationDealController(QString conversationId, std::shared_ptr<ChatDealRepository> repository,
                               std::shared_ptr<ChatDealRegistry> registry)
        : di::StateNotifier<ConversationDealState>(ConversationDealState{}),
          conversationId_(std::move(conversationId)),
          repository_(std::move(repository)),
          registry_(std::move(registry)) {}

    QCoro::Task<> load();
    QCoro::Task<std::pair<DealChat, DocumentedItem>> documentMessage(QString messageId);
    QCoro::Task<DealChat> createDeal();

private:
    QCoro::Task<> registerDeal(DealChat deal);
    QString conversationId_;
    std::shared_ptr<ChatDealRepository> repository_;
    std::shared_ptr<ChatDealRegistry> registry_;
};

enum class DealLifecycleAction { close, archive, complete };
QString dealLifecycleActionName(DealLifecycleAction a);

struct DealChatState {
    DealChatLoadStatus status = DealChatLoadStatus::initial;
    std::optional<DealChat> deal;
    std::vector<DocumentedItem> items;
    std::optional<QString> errorCode;
    bool busy = false;
    QSet<QString> reviewingItemIds;
};

class DealChatController : public di::StateNotifier<DealChatState> {
public:
    DealChatController(QString dealChatId, std::shared_ptr<ChatDealRepository> repository,
                       std::shared_ptr<ChatDealRegistry> registry, std::optional<QString> userId)
        : di::StateNotifier<DealChatState>(DealChatState{}),
          dealChatId_(std::move(dealChatId)),
          repository_(std::move(repository)),
          registry_(std::move(registry)),
          userId_(std::move(userId)) {}

    QCoro::Task<> load();
    QCoro::Task<> refresh();
    // A second review of an item under review gives the listed item without a request.
    QCoro::Task<DocumentedItem> reviewItem(QString itemId, DocumentedItemReviewDecision decision,
                                           std::optional<QString> reason);
    QCoro::Task<DealChat> runLifecycleAction(DealLifecycleAction action);

private:
    QCoro::Task<> fetch(bool showLoading);
    DocumentedItem markOwnership(const DocumentedItem& item) const;
    QString dealChatId_;
    std::shared_ptr<ChatDealRepository> repository_;
    std::shared_ptr<ChatDealRegistry> registry_;
    std::optional<QString> userId_;
};

std::shared_ptr<ConversationDealController> buildConversationDealController(di::Ref& ref, const QString& conversationId);
std::shared_ptr<DealChatController> buildDealChatController(di::Ref& ref, const QString& dealChatId);

extern const di::ProviderFamily<std::shared_ptr<ConversationDealController>, QString> conversationDealControllerProvider;
extern const di::ProviderFamily<std::shared_ptr<DealChatController>, QString> dealChatControllerProvider;

// Texts and tables of the deal chat screens.
QString dealErrorMessage(const QString& code);
QString dealStatusLabel(DealChatStatus s);
QColor dealStatusTone(DealChatStatus s);
QString dealLinkLabel(DealLinkKind k);
QString documentedStatusLabel(DocumentedItemStatus s);
QColor documentedStatusTone(DocumentedItemStatus s);
// The lifecycle actions offered in a status, in the order complete, close, archive.
std::vector<DealLifecycleAction> dealActionsOffered(DealChatStatus s);
QString dealActionLabel(DealLifecycleAction a);
QString dealActionSuccessText(DealLifecycleAction a);
QString dealActionFailureText(const std::exception_ptr& error);
QString dealReviewFailureText(const std::exception_ptr& error);
// "deal_unavailable", "deal_not_found" and "deal_conversation_not_found": the not-available panel.
bool isDealUnavailableCode(const QString& code);
// Whether a failure is the deal chat's own (which asks for a refresh afterwards).
bool isChatDealException(const std::exception_ptr& error);

// Where an action link goes: an in-app location to push, or nothing (the coming-soon notice).
std::optional<QString> dealLinkTarget(const DealChatLink& link, const std::optional<QString>& tradeId);
// The links section's three buttons: the first link of each kind, or an empty one.
std::vector<DealChatLink> dealLinkButtons(const DealChat& deal);
// An item offers "Review" when it awaits review and someone else added it.
bool documentedItemReviewable(const DocumentedItem& item);
