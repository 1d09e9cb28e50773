/*
 * Reads backend notifications from JSON, sorts event names into categories and folds related
 * notifications into groups. fromJson copies the event and the deep link into the data object, so
 * later steps can work from that payload alone. The fold key is built from it, and
 * groupNotifications collects the records with equal keys. Nothing here keeps state between calls.
 */
#include "app/features/notifications/domain/notification_records.h"
#include "app/core/contracts/contract_read.h"

#include <QHash>

#include <algorithm>
#include <initializer_list>

#include "app/features/notifications/domain/push_payload.h"

namespace {

// Case-sensitive, so forEvent must pass the lower-case copy with lower-case prefixes and the
// upper-case copy with upper-case ones.
bool categoryStarts(const QString& s, std::initializer_list<const char*> prefixes) {
    for (const char* v : prefixes)
        if (s.startsWith(QLatin1String(v))) return true;
    return false;
}

std::optional<QString> recordTrimmed(const json::Object& o, QStringView key) { return push_payload::str(o, key); }

}  // namespace

// Does not reject a record: a missing or mistyped field leaves its default, such as an empty id,
// no title or an empty data object.
AppNotification AppNotification::fromJson(const json::Object& o) {
    AppNotification n;
    if (const json::Value* v = o.find(u"id")) n.id = ContractRead::strOrNullOf(*v).value_or(QString());
    if (const json::Value* v = o.find(u"event_type")) n.eventType = ContractRead::strOrNullOf(*v).value_or(QString());
    n.title = recordTrimmed(o, u"title");
    n.body = recordTrimmed(o, u"body");
    if (const json::Value* v = o.find(u"data"); v && v->isObject()) n.data = v->toObject();
    // Only a JSON true marks the record as read; a number or a text such as "true" leaves it
    // unread.
    n.isRead = o.value(u"is_read").isBool() && o.value(u"is_read").toBool();
    // The epoch stands in for a missing or unreadable date, which puts such a record at the end of
    // a newest-first list.
    n.createdAt = QDateTime::fromMSecsSinceEpoch(0).toLocalTime();
    if (const json::Value& c = o.value(u"created_at"); c.isString()) {
        QDateTime t = QDateTime::fromString(c.toString(), Qt::ISODateWithMs);
        // Second try for a date that the format with milliseconds does not accept. Both results
        // are turned into local time.
        if (!t.isValid()) t = QDateTime::fromString(c.toString(), Qt::ISODate);
        if (t.isValid()) n.createdAt = t.toLocalTime();
    }
    // An "event" already in the data wins over event_type. For event_type "DEPOSIT_RECEIVED" and
    // empty data, the payload becomes {"event": "DEPOSIT_RECEIVED"}, which fromEvent can map to
    // the wallet.
    if (!n.eventType.trimmed().isEmpty() && !n.data.contains(u"event"))
        n.data.insert(QStringLiteral("event"), n.eventType.trimmed());
    // The top-level link is copied in unchanged, and only when the data has none; a null is
    // skipped so that the key does not exist without a value.
    if (!n.data.contains(u"deep_link"))
        if (const json::Value* link = o.find(u"deep_link"); link && !link->isNull())
            n.data.insert(QStringLiteral("deep_link"), *link);
    return n;
}

// Changes the copy only; the caller has to put it in place of the old record.
AppNotification AppNotification::copyWith() const {
    AppNotification n = *this;
    n.isRead = true;
    return n;
}

// Keeps the order of the items.
QStringList AppNotificationGroup::unreadIds() const {
    QStringList out;
    for (const AppNotification& n : items)
        if (!n.isRead) out.push_back(n.id);
    return out;
}

int AppNotificationGroup::unreadCount() const {
    return int(std::count_if(items.begin(), items.end(), [](const AppNotification& n) { return !n.isRead; }));
}

namespace notification_category {

// Understands two naming styles: dotted template keys, tested on the lower-case copy, and event
// names with underscores, tested on the upper-case one. The case of the input therefore does not
// matter. The first match wins, and empty or unknown text becomes system.
NotificationCategory forEvent(const QString& text) {
    using C = NotificationCategory;
    const QString t = text.trimmed();
    if (t.isEmpty()) return C::system;
    const QString lo = t.toLower();
    const QString up = t.toUpper();
    if (lo.startsWith(QLatin1String("chat."))) return C::chat;
    if (lo.startsWith(QLatin1String("shipment."))) return C::shipping;
    if (lo.startsWith(QLatin1String("expert."))) return C::inspection;
    if (categoryStarts(lo, {"contract.", "contract_"})) return C::contract;
    if (lo.startsWith(QLatin1String("company."))) return C::company;
    if (lo.startsWith(QLatin1String("freelancer."))) return C::work;
    // Must come before the general "marketer." rule: "marketer.commission_paid" is money, while
    // "marketer.promotion_started" falls through to promotion.
    if (categoryStarts(lo, {"marketer.commission_", "payout.", "payroll.", "qr."})) return C::money;
    if (lo.startsWith(QLatin1String("marketer."))) return C::promotion;
    if (categoryStarts(lo, {"arbitrator.", "dispute."})) return C::dispute;
    if (categoryStarts(lo, {"security.", "ops.", "admin."})) return C::security;
    if (lo.startsWith(QLatin1String("kyc."))) return C::identity;
    if (lo.startsWith(QLatin1String("vault."))) return C::vault;
    if (lo.startsWith(QLatin1String("wallet."))) return C::money;
    // Must come before "trade.", or dispute keys would be filed as deals.
    if (lo.startsWith(QLatin1String("trade.dispute"))) return C::dispute;
    if (lo.startsWith(QLatin1String("trade."))) return C::deal;
    if (categoryStarts(lo, {"rating.", "reputation."})) return C::rating;
    if (categoryStarts(lo, {"merchant.", "showroom."})) return C::promotion;
    if (lo.startsWith(QLatin1String("reel."))) return C::social;
    if (lo.startsWith(QLatin1String("compliance."))) return C::deal;
    if (up.startsWith(QLatin1String("CHAT_"))) return C::chat;
    // Searches the whole name and runs before the party prefixes, so "SELLER_RATING" is a rating
    // and not a deal.
    if (up.contains(QLatin1String("RATING"))) return C::rating;
    if (up.startsWith(QLatin1String("DISPUTE"))) return C::dispute;
    if (up.startsWith(QLatin1String("KYC"))) return C::identity;
    if (up == QLatin1String("NEW_LOGIN") || up == QLatin1String("LOGIN_NEW_DEVICE") || up.startsWith(QLatin1String("ACCOUNT_")))
        return C::security;
    if (categoryStarts(up, {"FUNDS", "DEPOSIT", "WITHDRAWAL", "WALLET", "PEER_TRANSFER", "SARIE", "PSP", "REFUNDED", "QR_"}))
        return C::money;
    if (categoryStarts(up, {"TRADE", "SELLER", "BUYER", "DEAL", "DELIVERY", "PENDING_ADMIN"})) return C::deal;
    if (categoryStarts(up, {"REEL_", "FAMILY_"})) return C::social;
    if (categoryStarts(up, {"POINTS", "TIER", "REFERRAL", "PROMO", "REDEMPTION", "SUBSCRIPTION"})) return C::marketing;
    return C::system;
}

// The template key wins when it is a non-blank text: "payout.sent" beside event type
// "TRADE_COMPLETED" gives money, not deal. Otherwise the event type decides.
NotificationCategory forNotification(const QString& eventType, const json::Object& data) {
    const json::Value& key = data.value(u"templateKey");
    if (key.isString() && !key.toString().trimmed().isEmpty()) return forEvent(key.toString());
    return forEvent(eventType);
}

}  // namespace notification_category

// Joins the kind with the first id found: event "SELLER_SHIPPED" with tradeId "T-1001" gives
// "seller_shipped|tradeId:T-1001". The kind comes from the template key, then the event, then the
// event type. The field name is part of the key, so equal ids from different fields do not fold
// together.
std::optional<QString> notificationAggregationKey(const AppNotification& n) {
    QString kind;
    if (auto k = push_payload::str(n.data, u"templateKey")) kind = *k;
    else if (auto e = push_payload::str(n.data, u"event")) kind = *e;
    else kind = n.eventType.trimmed();
    if (kind.isEmpty()) return std::nullopt;
    const QString lo = kind.toLower();
    static const std::vector<const char*> commentKeys{"commentId", "comment_id"};
    // The order is a priority: everything of one kind about the same reel folds together, and
    // comment ids count only when no reel id is present.
    static const std::vector<const char*> reelKeys{"reelId", "reel_id", "parentCommentId", "parent_comment_id", "commentId",
                                                   "comment_id"};
    static const std::vector<const char*> targetKeys{"conversationId", "conversation_id", "dealChatId", "deal_chat_id",
                                                     "clubId", "club_id", "tradeId", "trade_id", "knightId", "knight_id",
                                                     "profileId", "profile_id", "ratingId", "rating_id", "callId", "call_id",
                                                     "deep_link"};
    // The "comment_liked" test must stay first, since "reel.comment_liked" also matches the reel
    // prefix; likes would then fold by reel instead of by comment.
    const std::vector<const char*>& keys = lo.contains(QLatin1String("comment_liked")) ? commentKeys
                                           : (lo.startsWith(QLatin1String("reel.")) || lo.startsWith(QLatin1String("reel_")))
                                               ? reelKeys
                                               : targetKeys;
    for (const char* key : keys)
        if (auto v = push_payload::str(n.data, QString::fromLatin1(key)))
            return lo + QLatin1Char('|') + QString::fromLatin1(key) + QLatin1Char(':') + *v;
    return std::nullopt;
}

// Sorts a copy newest first, then puts each record into the group of its key. With A at 10:05, B
// at 10:03 and A at 10:00, the result is [A 10:05, A 10:00], [B 10:03]: groups are ordered by
// their newest item. The sort is stable, so records with equal times keep their incoming order.
std::vector<AppNotificationGroup> groupNotifications(const std::vector<AppNotification>& list) {
    std::vector<AppNotification> sorted = list;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const AppNotification& a, const AppNotification& b) { return a.createdAt > b.createdAt; });
    std::vector<AppNotificationGroup> groups;
    // Holds positions, not pointers or references, because push_back may move the groups in
    // memory.
    QHash<QString, std::size_t> index;
    for (const AppNotification& n : sorted) {
        // A record without a fold key is filed under its own id, so it stays alone unless another
        // such record has the same id.
        const QString key = notificationAggregationKey(n).value_or(QStringLiteral("row:") + n.id);
        auto it = index.find(key);
        if (it == index.end()) {
            index.insert(key, groups.size());
            groups.push_back(AppNotificationGroup{{n}});
        } else {
            groups[*it].items.push_back(n);
        }
    }
    return groups;
}
