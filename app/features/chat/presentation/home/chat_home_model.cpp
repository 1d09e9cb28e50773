/*
 * Stateless functions that turn the conversation list into what the chat home shows. The selected
 * section first goes through sectionInForce, whose result picks a list mode in listModeFor;
 * rowsFor and archivedRowsFor then cut the list to that mode, with dealsFilterInForce supplying
 * the filter for deals. Badges and totals are counted from the full list, not from the cut rows.
 * The tile functions work on one conversation at a time and read the language and the local time
 * zone when called, so their texts have to be asked for again after either changes.
 */
#include "app/features/chat/presentation/home/chat_home_model.h"

#include <QLocale>

#include <type_traits>

#include "app/core/l10n/runtime_localizations.h"
#include "app/core/l10n/bidi_text.h"
#include "app/core/l10n/counted_words.h"
#include "app/core/l10n/shown_numbers.h"

QString dealsFilterName(DealsFilter f) {
    switch (f) {
    case DealsFilter::needsYou: return QStringLiteral("needsYou");
    case DealsFilter::active: return QStringLiteral("active");
    case DealsFilter::done: return QStringLiteral("done");
    case DealsFilter::all: return QStringLiteral("all");
    }
    return QString();
}

namespace {
// Skips absent and blank values and returns the first remaining one trimmed: nothing, "  " and "
// Sara " give "Sara". The list holds pointers so that no optional is copied; none of them may be
// null.
QString chatHomeFirstNonEmpty(std::initializer_list<const std::optional<QString>*> values) {
    for (const auto* v : values)
        if (*v && !(*v)->trimmed().isEmpty()) return (*v)->trimmed();
    return QString();
}
QString chatHomeTypeFallback(ChatConversationType t) {
    switch (t) {
    case ChatConversationType::normalGroup: return tr2(QStringLiteral("محادثة جماعية"), QStringLiteral("Group chat"));
    case ChatConversationType::dealChat: return tr2(QStringLiteral("محادثة صفقة"), QStringLiteral("Deal chat"));
    default: return tr2(QStringLiteral("محادثة"), QStringLiteral("Conversation"));
    }
}
}  // namespace

// The order of the fields is the order of preference, so a phone number appears only when both the
// title and the display name are blank. With all four blank the title names the kind of
// conversation, so a row never has an empty heading.
QString chatConversationTitle(const ChatConversation* c) {
    if (!c) return tr2(QStringLiteral("المحادثات"), QStringLiteral("Chats"));
    const QString t = chatHomeFirstNonEmpty({&c->title, &c->displayName, &c->phone, &c->publicAccountId});
    return t.isEmpty() ? chatHomeTypeFallback(c->type) : t;
}

namespace chat_home {

bool hasUnread(const ChatConversation& c) { return c.unreadCount >= 1 || c.isMarkedUnread; }
bool isDeal(const ChatConversation& c) { return c.type == ChatConversationType::dealChat; }

// Counts messages, unlike the two badge counts below. Unread counts of 3 and 0 with the second
// marked unread, plus an archived one with 5, give 4.
int unreadTotal(const std::vector<ChatConversation>& list) {
    qint64 total = 0;
    for (const auto& c : list) {
        if (c.isArchivedForMe) continue;
        if (c.unreadCount >= 1) total += c.unreadCount;
        else if (c.isMarkedUnread) total += 1;
    }
    // The sum is kept in 64 bits and capped here, so that narrowing it to int cannot turn a huge
    // total negative.
    return int(std::min<qint64>(total, std::numeric_limits<int>::max()));
}

// Counts conversations, not messages: a chat with 12 unread messages adds 1. Together with
// dealsBadgeCount it splits the unarchived unread conversations by isDeal, so none is counted in
// both.
int chatsBadgeCount(const std::vector<ChatConversation>& list) {
    return int(std::count_if(list.begin(), list.end(),
                             [](const ChatConversation& c) { return !isDeal(c) && !c.isArchivedForMe && hasUnread(c); }));
}

int dealsBadgeCount(const std::vector<ChatConversation>& list) {
    return int(std::count_if(list.begin(), list.end(),
                             [](const ChatConversation& c) { return isDeal(c) && !c.isArchivedForMe && hasUnread(c); }));
}

QString badgeLabel(int count) {
    if (count <= 0) return QString();
    return count >= 100 ? QStringLiteral("99+") : QString::number(count);
}

// A pending share comes first and forces chats whatever is selected. Merging redirects only deals,
// whose rows are then in the joint list; statuses stays as selected.
ChatSection sectionInForce(ChatSection selected, bool merged, bool sharePending) {
    if (sharePending) return ChatSection::chats;
    if (merged && selected == ChatSection::deals) return ChatSection::chats;
    return selected;
}

// Expects the result of sectionInForce, not the raw selection: given deals while merged, it would
// still answer the deals-only mode. Statuses gets the same mode as chats.
ChatListMode listModeFor(ChatSection inForce, bool merged) {
    if (inForce == ChatSection::deals) return ChatListMode::deals;
    return merged ? ChatListMode::all : ChatListMode::chats;
}

int needsYouCount(const std::vector<ChatConversation>& list) {
    return int(std::count_if(list.begin(), list.end(), [](const ChatConversation& c) { return c.actionForMe().has_value(); }));
}

// The user's pick wins even if it matches no row. Without one the default is worked out on each
// call, so it moves from needsYou to active once no conversation in the list has an action left.
DealsFilter dealsFilterInForce(std::optional<DealsFilter> picked, const std::vector<ChatConversation>& list) {
    if (picked) return *picked;
    return needsYouCount(list) > 0 ? DealsFilter::needsYou : DealsFilter::active;
}

// Active and done split the conversations on completion alone, so an open dispute counts as
// active, while needsYou can overlap with either. The type is not tested here; rowsFor checks
// isDeal before asking.
bool passesDealsFilter(const ChatConversation& c, DealsFilter f) {
    switch (f) {
    case DealsFilter::needsYou: return c.actionForMe().has_value();
    case DealsFilter::active: return c.state != ChatConversationState::dealCompleted;
    case DealsFilter::done: return c.state == ChatConversationState::dealCompleted;
    case DealsFilter::all: return true;
    }
    return true;
}

// The row lists are copied on every load of a long list: growing one must move its records.
static_assert(std::is_nothrow_move_constructible_v<ChatConversation>);

std::vector<ChatConversation> rowsFor(ChatListMode mode, const std::vector<ChatConversation>& list, DealsFilter filter) {
    std::vector<ChatConversation> out;
    out.reserve(list.size());
    for (const auto& c : list) {
        if (c.isArchivedForMe) continue;
        if (mode == ChatListMode::chats && isDeal(c)) continue;
        // The filter matters only in this mode; the other two ignore it. In the mode for all,
        // neither type test applies and only archived rows are dropped.
        if (mode == ChatListMode::deals && (!isDeal(c) || !passesDealsFilter(c, filter))) continue;
        out.push_back(c);
    }
    return out;
}

// Takes no deals filter, so archived deals are listed in whatever state they are.
std::vector<ChatConversation> archivedRowsFor(ChatListMode mode, const std::vector<ChatConversation>& list) {
    std::vector<ChatConversation> out;
    for (const auto& c : list) {
        if (!c.isArchivedForMe) continue;
        if (mode == ChatListMode::chats && isDeal(c)) continue;
        if (mode == ChatListMode::deals && !isDeal(c)) continue;
        out.push_back(c);
    }
    return out;
}

bool hasUnarchivedDeal(const std::vector<ChatConversation>& list) {
    return std::any_of(list.begin(), list.end(), [](const ChatConversation& c) { return isDeal(c) && !c.isArchivedForMe; });
}

QString tileTitle(const ChatConversation& c) { return chatConversationTitle(&c); }

QString tilePreview(const ChatConversation& c) {
    if (!c.lastMessage) return tr2(QStringLiteral("لا توجد رسائل بعد"), QStringLiteral("No messages yet"));
    const ChatLastMessage& m = *c.lastMessage;
    QString text = m.previewText ? m.previewText->trimmed() : QString();
    // In its own direction: an Arabic message in the English list keeps its full stop at its end.
    if (!text.isEmpty()) text = bidi::isolate(text);
    // Isolating is skipped for an empty text because the marks it adds would make the string
    // non-empty, and this fallback would never run. A preview of only spaces was trimmed to
    // nothing and also lands here.
    if (text.isEmpty())
        text = m.hasAttachments ? tr2(QStringLiteral("مرفق"), QStringLiteral("Attachment"))
                                : tr2(QStringLiteral("رسالة وسائط"), QStringLiteral("Media message"));
    // Added after the isolation, so the prefix keeps the direction of the interface language and
    // only the message has its own.
    if (m.senderIsMe) text = tr2(QStringLiteral("أنت: "), QStringLiteral("You: ")) + text;
    return text;
}

// States without a wording of their own give nothing, which dealBadge relies on to tell a plain
// chat from one that needs a badge.
std::optional<QString> dealStateLabel(ChatConversationState s) {
    switch (s) {
    case ChatConversationState::awaitingPayment: return tr2(QStringLiteral("في انتظار الدفع"), QStringLiteral("Awaiting payment"));
    case ChatConversationState::fundsHeld: return tr2(QStringLiteral("الفلوس محفوظة"), QStringLiteral("Money held"));
    case ChatConversationState::awaitingShipment: return tr2(QStringLiteral("في انتظار الشحن"), QStringLiteral("Awaiting shipment"));
    case ChatConversationState::awaitingReceiptConfirmation:
        return tr2(QStringLiteral("في انتظار تأكيد الاستلام"), QStringLiteral("Awaiting receipt"));
    case ChatConversationState::disputeOpen: return tr2(QStringLiteral("نزاع مفتوح"), QStringLiteral("Dispute open"));
    case ChatConversationState::dealCompleted: return tr2(QStringLiteral("صفقة مكتملة"), QStringLiteral("Deal completed"));
    default: return std::nullopt;
    }
}

std::optional<QString> dealBadge(const ChatConversation& c) {
    const std::optional<QString> label = dealStateLabel(c.state);
    if (!isDeal(c) && !label) return std::nullopt;
    return label ? *label : tr2(QStringLiteral("صفقة"), QStringLiteral("Deal"));
}

std::optional<QString> actionLabel(const ChatConversation& c) {
    const std::optional<ChatDealAction> a = c.actionForMe();
    if (!a) return std::nullopt;
    switch (*a) {
    case ChatDealAction::pay: return tr2(QStringLiteral("ادفع"), QStringLiteral("Pay"));
    case ChatDealAction::ship: return tr2(QStringLiteral("سلّم"), QStringLiteral("Deliver"));
    case ChatDealAction::confirmReceipt: return tr2(QStringLiteral("أكّد الاستلام"), QStringLiteral("Confirm receipt"));
    }
    return std::nullopt;
}

// Arabic has separate forms for one, two, a few and many, so a single pair of texts through tr2
// would not do. The table is static and built once.
QString unreadSpokenLabel(qint64 count) {
    static const CountedForms unread{u"رسالة غير مقروءة", u"رسالتان غير مقروءتين", u"رسائل غير مقروءة", u"رسالة غير مقروءة",
                                     u"رسالة غير مقروءة", "unread message", "unread messages"};
    return countedWords(count, unread);
}

std::optional<QDateTime> tileTime(const ChatConversation& c) {
    if (c.lastMessage && c.lastMessage->createdAt) return c.lastMessage->createdAt;
    return c.updatedAt;
}

QString clockLabel(const std::optional<QDateTime>& t) {
    if (!t || !t->isValid()) return QString();
    return t->toLocalTime().toString(QStringLiteral("HH:mm"));
}

QString timeLabel(const std::optional<QDateTime>& t, const QDateTime& now) {
    if (!t || !t->isValid()) return QString();
    const QDateTime local = t->toLocalTime();
    // Counts calendar days in local time, not spans of 24 hours: a message sent at 23:50 and seen
    // at 00:10 gives 1 and reads "Yesterday". A time later than now gives 0 or less and shows its
    // clock.
    const qint64 days = local.date().daysTo(now.toLocalTime().date());
    if (days < 1) return clockLabel(t);
    if (days == 1) return tr2(QStringLiteral("أمس"), QStringLiteral("Yesterday"));
    const shown::Locale locale(RuntimeLocalizations::isEnglish() ? QLocale::English : QLocale::Arabic);
    // Stops at 6 because a message 7 days old falls on today's weekday, and its name alone would
    // be ambiguous.
    if (days <= 6) return locale.toString(local.date(), QStringLiteral("dddd"));
    // The year is left out only when it is the current one. A message of 28 December seen on 5
    // January is 8 days old but from another year, so it gets the numeric date with its year.
    if (local.date().year() == now.toLocalTime().date().year())
        return locale.toString(local.date(), QStringLiteral("d MMMM"));
    return locale.toString(local.date(), QStringLiteral("d/M/yyyy"));
}

// Does not check the archived flag, so pass it rows from archivedRowsFor. Five rows with two
// unread give {2, true}, five read ones {5, false}, and an empty list {0, false}.
ArchivedCount archivedCount(const std::vector<ChatConversation>& archived) {
    const int unread = int(std::count_if(archived.begin(), archived.end(), [](const ChatConversation& c) { return hasUnread(c); }));
    if (unread >= 1) return {unread, true};
    return {int(archived.size()), false};
}

}  // namespace chat_home
