/*
 * Stateless scans that hand back copies or an index and leave the caller's list untouched. Pending
 * or failed means local and anything else confirmed, so the two filtered copies share no entry,
 * together hold the whole list and keep its order. An index is valid until the list changes.
 */
#pragma once

// The thread controller's reads of its message list: confirmed and local bubbles, lookups,
// the highest sequence. Shared by the controller's files.

#include <algorithm>
#include <optional>
#include <vector>

#include "app/features/chat/domain/chat_message.h"

inline bool threadIsLocal(const ChatMessage& m) { return m.pending || m.failed; }

inline std::vector<ChatMessage> threadConfirmedOf(const std::vector<ChatMessage>& list) {
    std::vector<ChatMessage> out;
    for (const auto& m : list)
        if (!threadIsLocal(m)) out.push_back(m);
    return out;
}

inline std::vector<ChatMessage> threadLocalsOf(const std::vector<ChatMessage>& list) {
    std::vector<ChatMessage> out;
    for (const auto& m : list)
        if (threadIsLocal(m)) out.push_back(m);
    return out;
}

inline std::optional<std::size_t> threadIndexOf(const std::vector<ChatMessage>& list, const QString& id) {
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].id == id) return i;
    return std::nullopt;
}

// Passes over a local bubble with the same id and goes on looking for a confirmed one.
inline std::optional<std::size_t> threadConfirmedIndexOf(const std::vector<ChatMessage>& list, const QString& id) {
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].id == id && !threadIsLocal(list[i])) return i;
    return std::nullopt;
}

// Starts from 0, so an empty list gives 0.
inline qint64 threadHighestSeq(const std::vector<ChatMessage>& list) {
    qint64 s = 0;
    for (const auto& m : list) s = std::max(s, m.seq);
    return s;
}

inline QString threadTrimmedBody(const ChatMessage& m) { return m.body ? m.body->trimmed() : QString(); }
