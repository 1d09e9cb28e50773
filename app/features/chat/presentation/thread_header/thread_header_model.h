#pragma once

// What the thread header decides: the presence line, the header actions and the entries of
// the overflow menu, and the texts of the thread actions.

#include <QColor>
#include <QDateTime>
#include <QString>

#include <optional>
#include <vector>

#include "app/features/chat/domain/chat_conversation.h"

// "Last seen …" for a time, against now (both read in local time).
QString chatPresenceLastSeenLabel(const QDateTime& seen, const QDateTime& now = QDateTime::currentDateTime());

struct ThreadPresenceInput {
    const ChatConversation* conversation = nullptr;
    bool peerIsTyping = false;
    std::optional<bool> peerOnline;
    std::optional<QDateTime> peerLastSeenAt;
};
struct ThreadSubtitle {
    QString text;
    QColor color;
};
// Only for direct conversations: typing, online, or last seen.
std::optional<ThreadSubtitle> threadLiveSubtitle(const ThreadPresenceInput& in, const QDateTime& now = QDateTime::currentDateTime());

struct ThreadMenuEntry {
    QString value;  // "deal", "documented", "details", "mute", "archive"
    QString text;
    QString key;    // empty when the entry has none
};
std::vector<ThreadMenuEntry> threadMenuEntries(const ChatConversation* conversation, bool toolsOn, bool archived,
                                               bool mutedFlag);

struct ThreadHeaderActions {
    bool calls = false;     // video and voice buttons
    bool accounts = false;  // the notebook button
};
// Call buttons need calls in this build and the "chat.calls" switch, on a direct conversation.
ThreadHeaderActions threadHeaderActions(const ChatConversation* conversation, bool callsEnabled, bool callsSwitchOn);

// The placeholder letter of the header avatar; empty for an icon.
QString threadHeaderAvatarLetter(const ChatConversation& c, const QString& computedTitle);

namespace thread_texts {
QString archiveDialogTitle();
QString archiveDialogBody();
QString archiveConfirm();
QString archived();
QString muteResult(bool muted);
QString actionFailed();
QString documentedMissing();
QString createDealFailed();
QString callFailed();
// The text of a call that cannot connect on this desktop.
QString callsUnavailable();
}  // namespace thread_texts
