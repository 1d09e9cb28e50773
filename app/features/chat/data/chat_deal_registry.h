/*
 * Declares the registry that links conversations to deal chats, with a persistent version and one
 * that lives only in memory. Both answer the same asynchronous calls, so callers need not know
 * which they hold. The persistent one puts a lazily loaded copy in front of the store.
 */
#pragma once

#include <QHash>
#include <QStringList>

#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

#include "app/core/json/json_value.h"
#include "app/core/storage/protected_store.h"

// Which deal chat belongs to which conversation (its own and the one it was opened from),
// and which documented items are known for each deal chat, on this device.
class ChatDealRegistry {
public:
    virtual ~ChatDealRegistry() = default;
    // Either conversation may be unset, and an empty dealChatId registers nothing.
    virtual QCoro::Task<> registerDeal(std::optional<QString> conversationId, QString dealChatId,
                                       std::optional<QString> originConversationId) = 0;
    virtual QCoro::Task<> registerDocumentedItem(QString dealChatId, QString itemId) = 0;
    // Gives nullopt for an unknown conversation, which is an ordinary answer and not a failure.
    virtual QCoro::Task<std::optional<QString>> dealChatIdForConversation(QString conversationId) = 0;
    virtual QCoro::Task<QStringList> documentedItemIdsFor(QString dealChatId) = 0;
    // Drops the link of this conversation but leaves the deal chat's documented items.
    virtual QCoro::Task<> unregisterConversation(QString conversationId) = 0;
    virtual QCoro::Task<> clear() = 0;
};

// Kept in the protected store under "corvelpay.chat.deal_registry" as
// {"deals": {conversation: dealChat}, "items": {dealChat: [item, ...]}}.
class SecureChatDealRegistry : public ChatDealRegistry {
public:
    // Names the stored entry; changing it would make registries already saved on a device
    // unreachable.
    static constexpr const char* kKey = "corvelpay.chat.deal_registry";
    explicit SecureChatDealRegistry(std::shared_ptr<ProtectedStore> store) : store_(std::move(store)) {}

    QCoro::Task<> registerDeal(std::optional<QString> conversationId, QString dealChatId,
                               std::optional<QString> originConversationId) override;
    QCoro::Task<> registerDocumentedItem(QString dealChatId, QString itemId) override;
    QCoro::Task<std::optional<QString>> dealChatIdForConversation(QString conversationId) override;
    QCoro::Task<QStringList> documentedItemIdsFor(QString dealChatId) override;
    QCoro::Task<> unregisterConversation(QString conversationId) override;
    QCoro::Task<> clear() override;

private:
    // Must be awaited before section or save, as both dereference cache_.
    QCoro::Task<> load();
    QCoro::Task<> save();
    json::Object section(const char* name);

    std::shared_ptr<ProtectedStore> store_;
    // Unset until the first load or clear, then the copy that all reads and writes use.
    std::optional<json::Object> cache_;
};

// Holds its maps for the life of the object; the constructor can seed both with ready entries.
class InMemoryChatDealRegistry : public ChatDealRegistry {
public:
    InMemoryChatDealRegistry(QHash<QString, QString> deals = {}, QHash<QString, QStringList> items = {})
        : deals_(std::move(deals)), items_(std::move(items)) {}

    QCoro::Task<> registerDeal(std::optional<QString> conversationId, QString dealChatId,
                               std::optional<QString> originConversationId) override;
    QCoro::Task<> registerDocumentedItem(QString dealChatId, QString itemId) override;
    QCoro::Task<std::optional<QString>> dealChatIdForConversation(QString conversationId) override;
    QCoro::Task<QStringList> documentedItemIdsFor(QString dealChatId) override;
    QCoro::Task<> unregisterConversation(QString conversationId) override;
    QCoro::Task<> clear() override;

private:
    QHash<QString, QString> deals_;
    QHash<QString, QStringList> items_;
};
