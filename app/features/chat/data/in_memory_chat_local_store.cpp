/*
 * Keeps a chat cache in process memory: messages per conversation, the outbox, drafts and the last
 * synced sequence number. Messages pass a filter and a JSON round trip before they are stored, and
 * each conversation is then trimmed to a fixed cap. The containers are keyed for lookup, so the
 * reads that return lists sort them first. The static helpers at the top define what may be cached
 * and in what form.
 */
#include <algorithm>

#include "app/features/chat/data/chat_local_store.h"
#include "app/features/chat/data/chat_repository.h"

// A message qualifies once it is neither pending nor failed and has a real id. Local placeholder
// ids are refused, since a message stored under one would sit beside its confirmed copy under
// another key.
bool ChatLocalStore::isCacheable(const ChatMessage& m) {
    return !m.pending && !m.failed && !m.id.isEmpty() && !isLocalPlaceholderId(m.id);
}

// Writes meta explicitly over whatever toJson() produced, so it is present in the cached form
// whenever the message has one.
json::Object ChatLocalStore::cachedForm(const ChatMessage& m) {
    json::Object o = m.toJson();
    if (m.meta) o.insert(QStringLiteral("meta"), *m.meta);
    return o;
}

// Going through JSON means the cached copy holds just what toJson, the added meta and fromJson
// carry between them.
ChatMessage ChatLocalStore::cachedCopy(const ChatMessage& m) { return ChatMessage::fromJson(cachedForm(m)); }

namespace {
void sortCachedBySeq(std::vector<ChatMessage>& list) {
    std::stable_sort(list.begin(), list.end(), [](const ChatMessage& a, const ChatMessage& b) { return a.seq < b.seq; });
}
}  // namespace

// Keeps the messages with the highest seq and drops the oldest ones. At or below the cap nothing
// is touched.
void InMemoryChatLocalStore::prune(const QString& conversationId) {
    auto& map = messages_[conversationId];
    if (map.size() <= kMaxMessagesPerConversation) return;
    std::vector<ChatMessage> all(map.begin(), map.end());
    // Newest first, so that the resize below cuts off the low seq values.
    std::stable_sort(all.begin(), all.end(), [](const ChatMessage& a, const ChatMessage& b) { return a.seq > b.seq; });
    all.resize(kMaxMessagesPerConversation);
    QHash<QString, ChatMessage> kept;
    for (auto& m : all) kept.insert(m.id, std::move(m));
    map = std::move(kept);
}

// An unknown conversation gives an empty list. constFind is used so that reading does not create
// an entry, and the sort is needed because a hash has no useful order.
QCoro::Task<std::vector<ChatMessage>> InMemoryChatLocalStore::readMessages(QString conversationId) {
    std::vector<ChatMessage> out;
    auto it = messages_.constFind(conversationId);
    if (it != messages_.cend()) out.assign(it->begin(), it->end());
    sortCachedBySeq(out);
    co_return out;
}

// Merges by id: a later message with the same id replaces the earlier one, and messages that are
// not cacheable are skipped without disturbing what is stored.
QCoro::Task<> InMemoryChatLocalStore::upsertMessages(QString conversationId, std::vector<ChatMessage> messages) {
    if (conversationId.isEmpty()) co_return;
    auto& map = messages_[conversationId];
    for (const auto& m : messages)
        if (isCacheable(m)) map.insert(m.id, cachedCopy(m));
    prune(conversationId);
}

// The new set is built aside and then swapped in, so old messages missing from the input
// disappear. If nothing in the input is cacheable, the conversation ends up empty.
QCoro::Task<> InMemoryChatLocalStore::replaceMessages(QString conversationId, std::vector<ChatMessage> messages) {
    if (conversationId.isEmpty()) co_return;
    QHash<QString, ChatMessage> map;
    for (const auto& m : messages)
        if (isCacheable(m)) map.insert(m.id, cachedCopy(m));
    messages_[conversationId] = std::move(map);
    prune(conversationId);
}

QCoro::Task<> InMemoryChatLocalStore::removeMessage(QString conversationId, QString messageId) {
    auto it = messages_.find(conversationId);
    if (it != messages_.end()) it->remove(messageId);
    co_return;
}

// Oldest createdAt first; records with equal times keep the container's own order.
QCoro::Task<std::vector<ChatOutboxRecord>> InMemoryChatLocalStore::readOutbox() {
    std::vector<ChatOutboxRecord> out;
    for (const auto& [id, r] : outbox_) out.push_back(r);
    std::stable_sort(out.begin(), out.end(),
                     [](const ChatOutboxRecord& a, const ChatOutboxRecord& b) { return a.createdAt < b.createdAt; });
    co_return out;
}

// Keyed by clientId, so writing a record again replaces the former one instead of queueing it
// twice.
QCoro::Task<> InMemoryChatLocalStore::upsertOutbox(ChatOutboxRecord record) {
    outbox_[record.clientId] = record;
    co_return;
}

QCoro::Task<> InMemoryChatLocalStore::removeOutbox(QString clientId) {
    outbox_.erase(clientId);
    co_return;
}

QCoro::Task<std::optional<ChatDraft>> InMemoryChatLocalStore::readDraft(QString conversationId) {
    auto it = drafts_.constFind(conversationId);
    if (it == drafts_.cend()) co_return std::nullopt;
    co_return ChatDraft(*it);
}

QCoro::Task<> InMemoryChatLocalStore::writeDraft(QString conversationId, ChatDraft draft) {
    if (!conversationId.isEmpty()) drafts_.insert(conversationId, draft);
    co_return;
}

QCoro::Task<> InMemoryChatLocalStore::clearDraft(QString conversationId) {
    drafts_.remove(conversationId);
    co_return;
}

// The mark only moves forward. With 40 stored, writing 35 changes nothing and writing 42 stores
// 42; zero and negative values are ignored.
QCoro::Task<> InMemoryChatLocalStore::writeLastSyncedSeq(QString conversationId, qint64 seq) {
    if (conversationId.isEmpty() || seq <= 0) co_return;
    if (seq > lastSynced_.value(conversationId, 0)) lastSynced_.insert(conversationId, seq);
}

// An absent mark comes back as nullopt, which callers can tell apart from any stored number.
QCoro::Task<std::optional<qint64>> InMemoryChatLocalStore::readLastSyncedSeq(QString conversationId) {
    auto it = lastSynced_.constFind(conversationId);
    if (it == lastSynced_.cend()) co_return std::nullopt;
    co_return qint64(*it);
}

QCoro::Task<> InMemoryChatLocalStore::wipe() {
    messages_.clear();
    outbox_.clear();
    drafts_.clear();
    lastSynced_.clear();
    co_return;
}
