/*
 * Keeps the recent lines of each conversation as one JSON object under a single key of the
 * protected store. Every change reads the whole document, decodes it, edits it in memory and
 * writes it back, while the limits on lines and conversations are applied by a pure function on
 * the decoded value. Damaged data is dropped piece by piece in decoding, and store errors are
 * swallowed, so a notification can still be shown when the history cannot be used.
 */
#include "app/features/notifications/data/chat_notif_history_store.h"
#include "app/core/contracts/contract_read.h"

#include <algorithm>

#include "app/core/storage/protected_store.h"

// An unknown direction or a body that is not a string rejects the whole line. A missing title
// becomes empty, and a time that cannot be read stays 0, which makes the line count as very old
// when conversations are evicted.
std::optional<ChatNotifLine> ChatNotifLine::fromJson(const json::Value& v) {
    if (!v.isObject()) return std::nullopt;
    const json::Value& w = v["w"];
    if (!w.isString() || (w.toString() != QLatin1String("in") && w.toString() != QLatin1String("out") &&
                          w.toString() != QLatin1String("sys")))
        return std::nullopt;
    if (!v["b"].isString()) return std::nullopt;
    ChatNotifLine line;
    line.who = w.toString();
    line.body = v["b"].toString();
    line.title = v["t"].isString() ? v["t"].toString() : QString();
    if (const auto s = ContractRead::wholeOf(v["s"])) line.timeMs = *s;
    return line;
}

// These one-letter keys are the stored format and must match those read in fromJson, or saved
// lines are lost on the next read.
json::Object ChatNotifLine::toJson() const {
    return json::Object{{QStringLiteral("w"), who}, {QStringLiteral("t"), title}, {QStringLiteral("b"), body},
                        {QStringLiteral("s"), json::Value(timeMs)}};
}

namespace chat_notif_history {

// Unreadable text gives an empty history rather than an error. A conversation left without a
// single valid line is omitted, so decoded entries are not empty.
ChatNotifHistory decodeHistory(const std::optional<QString>& text) {
    ChatNotifHistory out;
    if (!text || text->isEmpty()) return out;
    const json::ParseResult r = json::parse(text->toUtf8());
    if (!r.ok() || !r.value.isObject()) return out;
    for (const auto& [id, value] : r.value.toObject()) {
        if (!value.isArray()) continue;
        std::vector<ChatNotifLine> lines;
        for (const json::Value& item : value.toArray())
            if (auto line = ChatNotifLine::fromJson(item)) lines.push_back(*line);
        if (!lines.empty()) out.emplace_back(id, std::move(lines));
    }
    return out;
}

QString encodeHistory(const ChatNotifHistory& history) {
    json::Object o;
    for (const auto& [id, lines] : history) {
        json::Array a;
        for (const ChatNotifLine& l : lines) a.push_back(l.toJson());
        o.insert(id, json::Value(std::move(a)));
    }
    return QString::fromUtf8(json::serialize(o));
}

ChatNotifHistory appendLine(ChatNotifHistory history, const QString& conversationId, const ChatNotifLine& line) {
    auto it = std::find_if(history.begin(), history.end(), [&](const auto& e) { return e.first == conversationId; });
    if (it == history.end()) {
        history.emplace_back(conversationId, std::vector<ChatNotifLine>{});
        // Adding an element can move the vector's storage, so the iterator is taken again.
        it = history.end() - 1;
    }
    it->second.push_back(line);
    // With six lines, end minus 5 is the second line, so just the first and oldest is erased.
    if (int(it->second.size()) > kMaxLinesPerConversation)
        it->second.erase(it->second.begin(), it->second.end() - kMaxLinesPerConversation);
    while (int(history.size()) > kMaxConversations) {
        // The size serves as "no victim yet", since it is not a valid index.
        std::size_t victim = history.size();
        qint64 oldest = 0;
        for (std::size_t i = 0; i < history.size(); ++i) {
            // The conversation just written to is never evicted, even if the time of its new line
            // is older than the others.
            if (history[i].first == conversationId) continue;
            const qint64 last = history[i].second.empty() ? 0 : history[i].second.back().timeMs;
            // The strict comparison lets the earlier entry go when two last lines have the same
            // time.
            if (victim == history.size() || last < oldest) {
                victim = i;
                oldest = last;
            }
        }
        // Without another conversation to evict, the loop has to stop here or it would run
        // forever.
        if (victim == history.size()) break;
        history.erase(history.begin() + std::ptrdiff_t(victim));
    }
    return history;
}

}  // namespace chat_notif_history

QCoro::Task<std::vector<ChatNotifLine>> ChatNotifHistoryStore::append(QString conversationId, ChatNotifLine line) {
    // The local copy keeps the store alive across the suspensions, and nothing after them touches
    // this object's members.
    std::shared_ptr<ProtectedStore> store = store_;
    try {
        std::optional<QString> text = co_await store->read(chat_notif_history::kHistoryKey);
        ChatNotifHistory next =
            chat_notif_history::appendLine(chat_notif_history::decodeHistory(text), conversationId, line);
        co_await store->write(chat_notif_history::kHistoryKey, chat_notif_history::encodeHistory(next));
        for (const auto& [id, lines] : next)
            if (id == conversationId) co_return lines;
    } catch (...) {
    }
    // A failed write ends here too, so the caller gets the new line alone even if older ones had
    // been read.
    co_return std::vector<ChatNotifLine>{line};
}

QCoro::Task<std::vector<ChatNotifLine>> ChatNotifHistoryStore::linesFor(QString conversationId) {
    std::shared_ptr<ProtectedStore> store = store_;
    try {
        std::optional<QString> text = co_await store->read(chat_notif_history::kHistoryKey);
        for (const auto& [id, lines] : chat_notif_history::decodeHistory(text))
            if (id == conversationId) co_return lines;
    } catch (...) {
    }
    // An unknown conversation and a failed read look the same to the caller: no lines.
    co_return std::vector<ChatNotifLine>{};
}

QCoro::Task<> ChatNotifHistoryStore::clearConversation(QString conversationId) {
    std::shared_ptr<ProtectedStore> store = store_;
    try {
        std::optional<QString> text = co_await store->read(chat_notif_history::kHistoryKey);
        ChatNotifHistory history = chat_notif_history::decodeHistory(text);
        auto it = std::find_if(history.begin(), history.end(), [&](const auto& e) { return e.first == conversationId; });
        if (it == history.end()) co_return;
        history.erase(it);
        // Removing the last conversation deletes the key instead of storing an empty object.
        if (history.empty()) co_await store->remove(chat_notif_history::kHistoryKey);
        else co_await store->write(chat_notif_history::kHistoryKey, chat_notif_history::encodeHistory(history));
    } catch (...) {
    }
}

QCoro::Task<> ChatNotifHistoryStore::clearAll() {
    std::shared_ptr<ProtectedStore> store = store_;
    try {
        co_await store->remove(chat_notif_history::kHistoryKey);
    } catch (...) {
    }
}
