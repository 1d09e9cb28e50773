#pragma once

// What the chat home derives from the server-ordered conversation list: sections, rows,
// archived rows, deal filters, badges and unread totals, and the texts of one tile.

#include <QDateTime>
#include <QString>

#include <optional>
#include <vector>

#include "app/features/chat/domain/chat_conversation.h"
#include "app/features/chat/presentation/home/chat_look.h"

enum class DealsFilter { needsYou, active, done, all };
QString dealsFilterName(DealsFilter f);

// The list body's modes: chats and deals together (merged), chats only, deals only.
enum class ChatListMode { all, chats, deals };

namespace chat_home {

bool hasUnread(const ChatConversation& c);
bool isDeal(const ChatConversation& c);

// Unread messages over unarchived conversations; a marked-unread one without any counts 1.
int unreadTotal(const std::vector<ChatConversation>& list);
// Unarchived conversations with something unread: chats (not deal chats) and deal chats.
int chatsBadgeCount(const std::vector<ChatConversation>& list);
int dealsBadgeCount(const std::vector<ChatConversation>& list);
// The number up to 99, "99+" from 100, empty for 0 or less.
QString badgeLabel(int count);

// The section the body shows.
ChatSection sectionInForce(ChatSection selected, bool merged, bool sharePending);
ChatListMode listModeFor(ChatSection inForce, bool merged);

// Conversations with an action for the user, archived ones included.
int needsYouCount(const std::vector<ChatConversation>& list);
DealsFilter dealsFilterInForce(std::optional<DealsFilter> picked, const std::vector<ChatConversation>& list);
bool passesDealsFilter(const ChatConversation& c, DealsFilter f);

// Rows of a mode, server order kept; the deals mode applies the filter.
std::vector<ChatConversation> rowsFor(ChatListMode mode, const std::vector<ChatConversation>& list, DealsFilter filter);
std::vector<ChatConversation> archivedRowsFor(ChatListMode mode, const std::vector<ChatConversation>& list);
bool hasUnarchivedDeal(const std::vector<ChatConversation>& list);

// Tile texts.
QString tileTitle(const ChatConversation& c);
QString tilePreview(const ChatConversation& c);
std::optional<QString> dealStateLabel(ChatConversationState s);
// Shown for a deal chat, or a conversation whose state has a label ("Deal" without one).
std::optional<QString> dealBadge(const ChatConversation& c);
std::optional<QString> actionLabel(const ChatConversation& c);
QString unreadSpokenLabel(qint64 count);
// The time shown on a tile: the last message's time, else the update time.
std::optional<QDateTime> tileTime(const ChatConversation& c);

// "" for none; the 24-hour local clock "HH:mm".
QString clockLabel(const std::optional<QDateTime>& t);
// Today's clock, "Yesterday", the weekday within a week, else the date.
QString timeLabel(const std::optional<QDateTime>& t, const QDateTime& now = QDateTime::currentDateTime());

// The archived row's number: unread archived ones when any, else all archived ones.
struct ArchivedCount {
    int value = 0;
    bool unread = false;
};
ArchivedCount archivedCount(const std::vector<ChatConversation>& archived);

}  // namespace chat_home

// The display title of a conversation for every chat screen; "Chats" for none.
QString chatConversationTitle(const ChatConversation* conversation);
inline QString chatConversationTitle(const ChatConversation& c) { return chatConversationTitle(&c); }
