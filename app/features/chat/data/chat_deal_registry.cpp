/*
 * Remembers which deal chat belongs to a conversation and which items are documented in it, either
 * in the protected store or in memory. The stored version loads its JSON once into cache_, answers
 * from there, and writes the whole object back after a change. Each of its methods except clear
 * awaits load first, because section and save rely on a filled cache. Store errors are swallowed,
 * so the registry keeps working from memory.
 */
#include "app/features/chat/data/chat_deal_registry.h"

namespace {

json::Object emptyDealRegistry() {
    return json::Object{{QStringLiteral("deals"), json::Object{}}, {QStringLiteral("items"), json::Object{}}};
}

// Tolerates damaged data: a value that is not an array gives an empty list, and ["a", 3, "b"]
// gives "a" and "b".
QStringList textEntriesOf(const json::Value& v) {
    QStringList out;
    if (!v.isArray()) return out;
    for (const json::Value& e : v.toArray())
        if (e.isString()) out.append(e.toString());
    return out;
}

bool isGivenId(const std::optional<QString>& s) { return s && !s->isEmpty(); }

}  // namespace

QCoro::Task<> SecureChatDealRegistry::load() {
    // The store is read at most until the cache is filled; later calls return here at once.
    if (cache_) co_return;
    json::Object loaded = emptyDealRegistry();
    try {
        // The local copy holds the store alive while the read is suspended.
        auto store = store_;
        const std::optional<QString> text = co_await store->read(QString::fromLatin1(kKey));
        if (text && !text->isEmpty()) {
            const json::ParseResult parsed = json::parse(text->toUtf8());
            // Text that does not parse, or parses to something other than an object, leaves the
            // empty registry in place.
            if (parsed.ok() && parsed.value.isObject()) loaded = parsed.value.toObject();
        }
    } catch (...) {
        // Unreadable: an empty registry, replaced by the next save.
    }
    // Checked again because another call may have filled the cache during the read. Overwriting it
    // would lose, for example, a deal registered or a clear made in the meantime.
    if (!cache_) cache_ = std::move(loaded);
}

// Returns a copy, so a caller that changes it must insert it back into cache_. A section of the
// wrong type, as in {"deals": 5}, is replaced by an empty object. Needs a loaded cache.
json::Object SecureChatDealRegistry::section(const char* name) {
    const QString key = QString::fromLatin1(name);
    const json::Value& v = cache_->value(key);
    if (v.isObject()) return v.toObject();
    cache_->insert(key, json::Object{});
    return {};
}

QCoro::Task<> SecureChatDealRegistry::save() {
    try {
        auto store = store_;
        // The text is built before the write can suspend, so each save stores the registry as it
        // was at the time of the call.
        co_await store->write(QString::fromLatin1(kKey), QString::fromUtf8(json::serialize(*cache_)));
    } catch (...) {
        // The copy in memory stays the one in use.
    }
}

QCoro::Task<> SecureChatDealRegistry::registerDeal(std::optional<QString> conversationId, QString dealChatId,
                                                   std::optional<QString> originConversationId) {
    if (dealChatId.isEmpty()) co_return;
    co_await load();
    // From here to save nothing suspends, so another coroutine on the same thread cannot slip a
    // change between copying the section and putting it back.
    json::Object deals = section("deals");
    // Both conversations lead to the same deal chat: ("c-9", "d-1", "c-2") stores c-9 and c-2,
    // each pointing to d-1. An unset or empty id is skipped, and a later registration replaces an
    // earlier one.
    if (isGivenId(conversationId)) deals.insert(*conversationId, dealChatId);
    if (isGivenId(originConversationId)) deals.insert(*originConversationId, dealChatId);
    cache_->insert(QStringLiteral("deals"), deals);
    co_await save();
}

QCoro::Task<> SecureChatDealRegistry::registerDocumentedItem(QString dealChatId, QString itemId) {
    if (dealChatId.isEmpty() || itemId.isEmpty()) co_return;
    co_await load();
    json::Object items = section("items");
    QStringList list = textEntriesOf(items.value(dealChatId));
    // Keeps each item once and in the order first seen. The array is rebuilt from the cleaned
    // list, so stray entries that were not strings disappear on this write.
    if (!list.contains(itemId)) list.append(itemId);
    json::Array arr;
    for (const QString& id : list) arr.push_back(id);
    items.insert(dealChatId, arr);
    cache_->insert(QStringLiteral("items"), items);
    co_await save();
}

QCoro::Task<std::optional<QString>> SecureChatDealRegistry::dealChatIdForConversation(QString conversationId) {
    co_await load();
    const json::Object deals = section("deals");
    const json::Value v = deals.value(conversationId);
    // An empty or non-string entry counts as no deal chat, so callers never receive an empty id.
    if (v.isString() && !v.toString().isEmpty()) co_return v.toString();
    co_return std::nullopt;
}

QCoro::Task<QStringList> SecureChatDealRegistry::documentedItemIdsFor(QString dealChatId) {
    co_await load();
    const json::Object items = section("items");
    co_return textEntriesOf(items.value(dealChatId));
}

QCoro::Task<> SecureChatDealRegistry::unregisterConversation(QString conversationId) {
    co_await load();
    json::Object deals = section("deals");
    // Removes this one link only. Another conversation pointing to the same deal chat and the
    // documented items both stay.
    deals.remove(conversationId);
    cache_->insert(QStringLiteral("deals"), deals);
    co_await save();
}

QCoro::Task<> SecureChatDealRegistry::clear() {
    // The cache becomes an empty registry, not nullopt, so lookups are empty at once and load does
    // not read the store again.
    cache_ = emptyDealRegistry();
    try {
        auto store = store_;
        co_await store->remove(QString::fromLatin1(kKey));
    } catch (...) {
    }
}

QCoro::Task<> InMemoryChatDealRegistry::registerDeal(std::optional<QString> conversationId, QString dealChatId,
                                                     std::optional<QString> originConversationId) {
    // This early co_return also makes the function a coroutine, as the rest of the body has no co_
    // keyword.
    if (dealChatId.isEmpty()) co_return;
    if (isGivenId(conversationId)) deals_.insert(*conversationId, dealChatId);
    if (isGivenId(originConversationId)) deals_.insert(*originConversationId, dealChatId);
}

QCoro::Task<> InMemoryChatDealRegistry::registerDocumentedItem(QString dealChatId, QString itemId) {
    // The subscript creates an empty list on the first item of a deal chat; the reference then
    // appends in place.
    QStringList& list = items_[dealChatId];
    if (!list.contains(itemId)) list.append(itemId);
    co_return;
}

QCoro::Task<std::optional<QString>> InMemoryChatDealRegistry::dealChatIdForConversation(QString conversationId) {
    auto it = deals_.constFind(conversationId);
    if (it == deals_.cend()) co_return std::nullopt;
    co_return QString(*it);
}

QCoro::Task<QStringList> InMemoryChatDealRegistry::documentedItemIdsFor(QString dealChatId) {
    // An unknown deal chat yields an empty list and adds no entry to the hash.
    co_return items_.value(dealChatId);
}

QCoro::Task<> InMemoryChatDealRegistry::unregisterConversation(QString conversationId) {
    deals_.remove(conversationId);
    co_return;
}

QCoro::Task<> InMemoryChatDealRegistry::clear() {
    deals_.clear();
    items_.clear();
    co_return;
}
