/*
 * Turns pushed messages into desktop notifications and decides where a tap or a foreground push
 * leads. Rich chat messages are added to the conversation's history and shown under an id derived
 * from the conversation; other pushes go to the family renderer or are shown with their own title
 * and text. The encoded payload goes with each notification posted here, so that a tap can be
 * resolved to a location. Ids are hashes of payload fields, which lets a later call reach the same
 * notification without a table. Failures of the notification service are swallowed, since a push
 * must not disturb the app.
 */
#include "app/features/notifications/data/chat_notifications.h"

#include <QDateTime>

#include "app/core/desktop/local_notification_service.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/network/async_completion.h"
#include "app/core/contracts/contract_read.h"
#include "app/features/notifications/domain/app_family_notifications.h"
#include "app/features/notifications/domain/app_push_destination.h"

namespace chat_notif_texts {
QString channelName() { return tr2(QStringLiteral("رسائل المحادثات"), QStringLiteral("Chat messages")); }
QString channelDescription() {
    return tr2(QStringLiteral("رسائل CorvelPay شات الواردة، مع إمكانية الرد من الإشعار مباشرة"),
               QStringLiteral("Incoming Corvel Chat messages, with inline notification replies"));
}
QString replyActionLabel() { return tr2(QStringLiteral("رد"), QStringLiteral("Reply")); }
QString replyFailedLine() {
    return tr2(QStringLiteral("لم يُرسَل الرد — افتح التطبيق"), QStringLiteral("Reply was not sent — open the app"));
}
QString systemName() { return tr2(QStringLiteral("CorvelPay"), QStringLiteral("Corvel Pay")); }
QString selfName() { return tr2(QStringLiteral("أنت"), QStringLiteral("You")); }
}  // namespace chat_notif_texts

// All three fields are required. Callers rely on the last one: once this returns true, they
// dereference the conversation id without checking it again.
bool ChatMessageNotifications::isRichChatMessage(const PushPayload& p) {
    return push_payload::str(p, u"richKind") == QStringLiteral("chat_message") &&
           push_payload::str(p, u"dataOnly") == QStringLiteral("1") && push_payload::str(p, u"conversationId");
}

std::optional<QString> ChatMessageNotifications::conversationIdOf(const PushPayload& p) {
    return push_payload::str(p, u"conversationId");
}

// The id depends on the conversation alone, so the code that shows a notification and the code
// that cancels it agree without storing anything.
int ChatMessageNotifications::notificationIdForConversation(const QString& conversationId) {
    return push_payload::notificationHash(conversationId);
}

// Both lines carry the same time, so their order in the vector matters: the failure line comes
// last and therefore becomes the text the notification shows.
std::vector<ChatNotifLine> ChatMessageNotifications::replyResultLines(bool sent, const QString& text, qint64 timeMs) {
    std::vector<ChatNotifLine> lines{{QStringLiteral("out"), chat_notif_texts::selfName(), text, timeMs}};
    if (!sent)
        lines.push_back({QStringLiteral("sys"), chat_notif_texts::systemName(), chat_notif_texts::replyFailedLine(), timeMs});
    return lines;
}

// The payload is taken by value because the coroutine still needs it after the caller's message
// may be gone.
QCoro::Task<> ChatMessageNotifications::showIncomingFromData(PushPayload payload) {
    if (!isRichChatMessage(payload)) co_return;
    const QString conversationId = *conversationIdOf(payload);
    const ChatNotifLine line{QStringLiteral("in"), push_payload::str(payload, u"title").value_or(chat_notif_texts::systemName()),
                             push_payload::str(payload, u"body").value_or(QString()),
                             QDateTime::currentMSecsSinceEpoch()};
    auto append = history_->append(conversationId, line);
    // The wait for the history is bounded so that slow storage cannot hold the notification back.
    // If no lines arrive in time, the new line is shown alone.
    auto limited = net::awaitWithin(std::move(append), 2000);
    std::optional<std::vector<ChatNotifLine>> lines = co_await std::move(limited);
    showConversationNotification(conversationId, lines.value_or(std::vector<ChatNotifLine>{line}), payload, true);
}

void ChatMessageNotifications::showConversationNotification(const QString& conversationId,
                                                            const std::vector<ChatNotifLine>& lines,
                                                            const PushPayload& payload, bool) {
    if (lines.empty() || !service_) return;
    const ChatNotifLine& last = lines.back();
    // Only an incoming line lends its own title, the sender's; for other lines the user's own name
    // is used.
    const QString title = last.who == QLatin1String("in") ? last.title : chat_notif_texts::selfName();
    // The desktop service takes neither the conversation style nor the reply action.
    try {
        service_->show(notificationIdForConversation(conversationId), title, last.body, push_payload::encode(payload));
    } catch (...) {
    }
}

// The notification is cancelled first, and an error there does not stop the history from being
// cleared. Lines left in the history would come back with the conversation's next message.
QCoro::Task<> ChatMessageNotifications::clearConversation(QString conversationId) {
    if (service_) {
        try {
            service_->cancel(notificationIdForConversation(conversationId));
        } catch (...) {
        }
    }
    // A local copy keeps the history object alive until the clearing has finished, even if this
    // object is destroyed meanwhile.
    std::shared_ptr<ChatNotifHistoryStore> history = history_;
    co_await history->clearConversation(conversationId);
}

QCoro::Task<> ChatMessageNotifications::clearAllHistory() {
    std::shared_ptr<ChatNotifHistoryStore> history = history_;
    co_await history->clearAll();
}

// Skips the push when the target is already open, which avoids stacking the same page twice. If
// the current location is unknown or asking for it throws, it counts as empty and the push goes
// ahead.
void ChatPushNavigator::pushIfElsewhere(const QString& location) const {
    QString current;
    try {
        if (currentLocation) current = currentLocation();
    } catch (...) {
        current.clear();
    }
    if (location == current) return;
    try {
        if (push) push(location);
    } catch (...) {
    }
}

// The service, the chat part and the call hook may each be empty; the methods test them before use
// and then skip that step.
ChatLocalNotifications::ChatLocalNotifications(std::shared_ptr<LocalNotificationService> service,
                                               std::shared_ptr<ChatMessageNotifications> chat,
                                               ChatPushNavigator navigator,
                                               std::function<void(const PushPayload&)> hydrateIncomingCall)
    : service_(std::move(service)),
      chat_(std::move(chat)),
      navigator_(std::move(navigator)),
      hydrateIncomingCall_(std::move(hydrateIncomingCall)) {}

void ChatLocalNotifications::initialize() {
    if (initialized_) return;
    initialized_ = true;
    // The desktop's notification service is initialised by the desktop alerts; channels
    // and permissions belong to mobile platforms.
}

void ChatLocalNotifications::onTap(const QString& payloadText) {
    const std::optional<PushPayload> data = dataFromPayload(payloadText);
    if (!data) return;
    // The call hook gets every payload that decodes, before navigation and even when no
    // destination is found for it.
    if (hydrateIncomingCall_) hydrateIncomingCall_(*data);
    if (auto location = AppPushDestination::resolve(*data)) navigator_.pushIfElsewhere(*location);
}

// The order of the checks matters. A rich chat message ends in the first branch even without a
// chat part, so it is never shown a second time as a plain notification, and the service is tested
// only afterwards because the chat part has its own.
void ChatLocalNotifications::show(const PushMessage& message) {
    if (ChatMessageNotifications::isRichChatMessage(message.data)) {
        if (chat_) {
            // The task is not awaited: the work starts with the call and continues after the task
            // object is dropped.
            auto t = chat_->showIncomingFromData(message.data);
            Q_UNUSED(t);
        }
        return;
    }
    if (!service_) return;
    if (AppFamilyNotifications::usesLocalRenderer(message.data) || AppFamilyNotifications::isIncomingCall(message.data) ||
        AppFamilyNotifications::isCallUpdate(message.data)) {
        try {
            AppFamilyNotifications::showFromData(*service_, message.data);
        } catch (...) {
        }
        return;
    }
    const QString title = message.title.value_or(QString());
    const QString body = message.body.value_or(QString());
    // A push with neither title nor body has nothing to display and produces no notification.
    if (title.isEmpty() && body.isEmpty()) return;
    try {
        service_->show(notificationIdFor(message.data), title, body, push_payload::encode(message.data));
    } catch (...) {
    }
}

void ChatLocalNotifications::clearRichConversation(const PushMessage& message) {
    if (!ChatMessageNotifications::isRichChatMessage(message.data) || !chat_) return;
    auto t = chat_->clearConversation(*ChatMessageNotifications::conversationIdOf(message.data));
    Q_UNUSED(t);
}

// Messages that give the same key share one notification id. For conversation "c1" a plain chat
// message hashes "c1", the same id the rich messages use, while a ledger message hashes
// "c1|chat.ledger_" plus the rest of its key and so does not take the chat's place.
int ChatLocalNotifications::notificationIdFor(const PushPayload& p) {
    const QString k = ContractRead::strOrNullOf(p.value(u"templateKey")).value_or(QString());
    if (k.startsWith(QLatin1String("chat.ledger_")) || k == QLatin1String("chat.excerpt_added"))
        return push_payload::notificationHash(ContractRead::strOrNullOf(p.value(u"conversationId")).value_or(QString()) +
                                              QLatin1Char('|') + k);
    // The first field present and not null decides, from the specific to the general. A payload
    // with both "tradeId" and "event" is keyed by its trade, so different events of one trade
    // share an id.
    for (const char* key : {"conversationId", "clubId", "tradeId", "templateKey", "event"})
        if (const json::Value* v = p.find(QString::fromLatin1(key)); v && !v->isNull())
            return push_payload::notificationHash(ContractRead::strOrNullOf(*v).value_or(QString()));
    // Payloads without any of these fields all fall under this one id.
    return push_payload::notificationHash(QStringLiteral("chat"));
}

// Picks an icon name from the template key, or from the event when there is no key. Dotted keys
// are matched first in lower case, then event names in upper case, so the case of the input does
// not matter. The first match wins, and an unknown or empty kind gets the bell.
QString ChatLocalNotifications::androidIconFor(const PushPayload& p) {
    QString kind = push_payload::str(p, u"templateKey").value_or(push_payload::str(p, u"event").value_or(QString()));
    const QString lo = kind.toLower();
    const QString up = kind.toUpper();
    const auto starts = [](const QString& s, std::initializer_list<const char*> prefixes) {
        for (const char* v : prefixes)
            if (s.startsWith(QLatin1String(v))) return true;
        return false;
    };
    // Must stay ahead of the wider "chat." test, which would match ledger keys as well.
    if (lo.startsWith(QLatin1String("chat.ledger_"))) return QStringLiteral("ic_notif_ledger");
    if (lo.startsWith(QLatin1String("chat."))) return QStringLiteral("ic_notif_chat");
    if (lo.startsWith(QLatin1String("rating."))) return QStringLiteral("ic_notif_star");
    if (lo.startsWith(QLatin1String("reel."))) return QStringLiteral("ic_notif_comment");
    if (lo.startsWith(QLatin1String("kyc."))) return QStringLiteral("ic_notif_id");
    if (lo.startsWith(QLatin1String("wallet."))) return QStringLiteral("ic_notif_wallet");
    // Tested before "trade.", so "trade.dispute_opened" gets the dispute icon and "trade.created"
    // the deal icon.
    if (lo.startsWith(QLatin1String("trade.dispute"))) return QStringLiteral("ic_notif_dispute");
    if (starts(lo, {"trade.", "compliance."})) return QStringLiteral("ic_notif_deal");
    // Looks anywhere in the name and comes before the prefix tests: "TRADE_RATING" gets the star,
    // although it also starts with "TRADE".
    if (up.contains(QLatin1String("RATING"))) return QStringLiteral("ic_notif_star");
    if (up.startsWith(QLatin1String("DISPUTE"))) return QStringLiteral("ic_notif_dispute");
    if (up.startsWith(QLatin1String("KYC"))) return QStringLiteral("ic_notif_id");
    if (up == QLatin1String("NEW_LOGIN") || up == QLatin1String("LOGIN_NEW_DEVICE") || up.startsWith(QLatin1String("ACCOUNT_")))
        return QStringLiteral("ic_notif_shield");
    if (starts(up, {"FUNDS", "DEPOSIT", "WITHDRAWAL", "WALLET", "PEER_TRANSFER", "SARIE", "PSP", "REFUNDED", "QR_", "POINTS",
                    "TIER", "REDEMPTION"}))
        return QStringLiteral("ic_notif_wallet");
    if (starts(up, {"TRADE", "SELLER", "BUYER", "DEAL", "DELIVERY", "PENDING_ADMIN"})) return QStringLiteral("ic_notif_deal");
    if (starts(up, {"REEL_", "FAMILY_"})) return QStringLiteral("ic_notif_comment");
    return QStringLiteral("ic_notif_bell");
}

// Does the same as a tap on a local notification, except that the payload arrives already decoded.
void ChatPushReceiverController::handleTap(const PushMessage& message) {
    if (callbacks_.hydrateIncomingCall) callbacks_.hydrateIncomingCall(message.data);
    if (auto location = AppPushDestination::resolve(message.data)) navigator_.pushIfElsewhere(*location);
}

// Returns what was decided as well as running the matching callback, so the decision stands even
// if that callback is not set.
ChatForegroundDecision ChatPushReceiverController::handleForeground(const PushMessage& message) {
    // The window counts as in front when there is no callback or it throws, so an alert is not
    // lost for lack of an answer.
    bool inFront = true;
    try {
        if (callbacks_.windowInFront) inFront = callbacks_.windowInFront();
    } catch (...) {
        inFront = true;
    }
    if (!inFront) return ChatForegroundDecision::ignored;
    const std::optional<QString> location = AppPushDestination::resolve(message.data);
    if (!location) return ChatForegroundDecision::ignored;
    // If the location cannot be read it stays empty, which does not equal a real destination, so
    // the message is alerted rather than suppressed.
    QString current;
    try {
        if (navigator_.currentLocation) current = navigator_.currentLocation();
    } catch (...) {
    }
    // The user is already looking at the page the message leads to, so an alert would only repeat
    // what is on screen.
    if (*location == current) {
        if (callbacks_.suppressed) callbacks_.suppressed(message);
        return ChatForegroundDecision::suppressedViewingNow;
    }
    if (callbacks_.alert) callbacks_.alert(message);
    return ChatForegroundDecision::alert;
}
