/*
 * Declares the operations on deal chats and documented items as one abstract interface with two
 * implementations, one working through an HttpClient and one keeping its data in memory. Every
 * operation is a coroutine that hands back the resulting DealChat or DocumentedItem, so a caller
 * takes the new state from the answer instead of asking again. The in-memory version can also
 * share a chat sample with other mocks. mapDealFailure turns a transport failure into the
 * exception type that callers catch.
 */
#pragma once

#include <QHash>

#include <memory>

#include <qcoro/qcorotask.h>

#include "app/core/network/http_client.h"
#include "app/features/chat/data/chat_exceptions.h"
#include "app/features/chat/domain/deal_chat.h"

// Deal chats and their documented items. Fails with ChatDealException.
class ChatDealRepository {
public:
    virtual ~ChatDealRepository() = default;
    // Ids are taken by value, here and below, so the coroutine frame owns its copy and a caller's
    // temporary may die while the request is suspended.
    virtual QCoro::Task<DealChat> createDealChat(QString conversationId) = 0;
    virtual QCoro::Task<DealChat> fetchDealChat(QString dealChatId) = 0;
    virtual QCoro::Task<DocumentedItem> documentMessage(QString dealChatId, QString sourceMessageId) = 0;
    virtual QCoro::Task<DocumentedItem> fetchDocumentedItem(QString itemId) = 0;
    // A missing reason is std::nullopt and stays distinct from a reason that is given but empty.
    virtual QCoro::Task<DocumentedItem> reviewDocumentedItem(QString itemId, DocumentedItemReviewDecision decision,
                                                             std::optional<QString> reason) = 0;
    virtual QCoro::Task<DealChat> completeDealChat(QString dealChatId) = 0;
    virtual QCoro::Task<DealChat> closeDealChat(QString dealChatId) = 0;
    virtual QCoro::Task<DealChat> archiveDealChat(QString dealChatId) = 0;
};

// Create it through std::make_shared: shared_from_this throws std::bad_weak_ptr on an object that
// no shared_ptr owns.
class HttpChatDealRepository : public ChatDealRepository, public std::enable_shared_from_this<HttpChatDealRepository> {
public:
    explicit HttpChatDealRepository(std::shared_ptr<HttpClient> client) : client_(std::move(client)) {}
    QCoro::Task<DealChat> createDealChat(QString conversationId) override;
    QCoro::Task<DealChat> fetchDealChat(QString dealChatId) override;
    QCoro::Task<DocumentedItem> documentMessage(QString dealChatId, QString sourceMessageId) override;
    QCoro::Task<DocumentedItem> fetchDocumentedItem(QString itemId) override;
    QCoro::Task<DocumentedItem> reviewDocumentedItem(QString itemId, DocumentedItemReviewDecision decision,
                                                     std::optional<QString> reason) override;
    QCoro::Task<DealChat> completeDealChat(QString dealChatId) override;
    QCoro::Task<DealChat> closeDealChat(QString dealChatId) override;
    QCoro::Task<DealChat> archiveDealChat(QString dealChatId) override;

private:
    QCoro::Task<DealChat> lifecycle(QString dealChatId, QString action);
    std::shared_ptr<HttpClient> client_;
};

// A forward declaration is enough here, because a shared_ptr can hold an incomplete type; code
// that calls into the sample needs the full header.
class MockChatRepository;

class MockChatDealRepository : public ChatDealRepository {
public:
    // With the chat sample, a completed deal chat shows as completed in the conversation list.
    explicit MockChatDealRepository(std::shared_ptr<MockChatRepository> chat = nullptr) : chat_(std::move(chat)) {}
    QCoro::Task<DealChat> createDealChat(QString conversationId) override;
    QCoro::Task<DealChat> fetchDealChat(QString dealChatId) override;
    QCoro::Task<DocumentedItem> documentMessage(QString dealChatId, QString sourceMessageId) override;
    QCoro::Task<DocumentedItem> fetchDocumentedItem(QString itemId) override;
    QCoro::Task<DocumentedItem> reviewDocumentedItem(QString itemId, DocumentedItemReviewDecision decision,
                                                     std::optional<QString> reason) override;
    QCoro::Task<DealChat> completeDealChat(QString dealChatId) override;
    QCoro::Task<DealChat> closeDealChat(QString dealChatId) override;
    QCoro::Task<DealChat> archiveDealChat(QString dealChatId) override;

private:
    void seed();
    QString nextId(const char* prefix);
    // Not a coroutine, so the braced list in `allowed` stays valid for the entire call. Its
    // elements die with the calling expression and must not be kept.
    DealChat transition(const QString& id, std::initializer_list<DealChatStatus> allowed, DealChatStatus to);

    // Null by default, so it has to be tested before use.
    std::shared_ptr<MockChatRepository> chat_;
    QHash<QString, DealChat> deals_;
    QHash<QString, DocumentedItem> items_;
    int counter_ = 0;
    // Starts false while both hashes are empty: constructing the mock fills in nothing.
    bool seeded_ = false;
};

// The failure of a deal-chat request as its code.
ChatDealException mapDealFailure(const HttpFailure& failure);
