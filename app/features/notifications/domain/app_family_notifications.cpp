/*
 * Sorts a push payload into a notification family and shows or cancels the matching local
 * notification. familyOf picks the family from the payload's template key or event, and
 * familyConfig supplies that family's texts, icon and channel data. showFromData joins the two:
 * the payload's own title and body win, and the family's defaults fill the gaps. Calls take a path
 * of their own, where an update removes the notification that the incoming call put up, found
 * again through the hash of the call id. callFromData rebuilds the call itself from the same
 * payload. The code keeps no state between calls.
 */
#include "app/features/notifications/domain/app_family_notifications.h"

#include <initializer_list>

#include "app/core/desktop/local_notification_service.h"
#include "app/core/l10n/runtime_localizations.h"

namespace {

// The comparison is case-sensitive, so the caller folds the text to the case in which the prefixes
// are written.
bool familyStarts(const QString& s, std::initializer_list<const char*> prefixes) {
    for (const char* v : prefixes)
        if (s.startsWith(QLatin1String(v))) return true;
    return false;
}

// The template key wins over the event; with neither, the empty result matches no prefix and ends
// in the general family.
QString familyKind(const PushPayload& p) {
    if (auto k = push_payload::str(p, u"templateKey")) return *k;
    if (auto e = push_payload::str(p, u"event")) return *e;
    return QString();
}

}  // namespace

// The config is built anew on each call, so its texts follow the language in force at that moment;
// a kept copy would go stale after a language change.
AppNotificationFamilyConfig familyConfig(AppNotificationFamily family) {
    const auto t = [](const char* ar, const char* en) { return tr2(QString::fromUtf8(ar), QString::fromUtf8(en)); };
    AppNotificationFamilyConfig c;
    // There is no default branch: a family added to the enum without a case here would get an
    // empty config, with no channel id and no texts.
    switch (family) {
    case AppNotificationFamily::call:
        // The values are matched to the struct's fields by position: channel id, name and
        // description, icon, accent, label, action label, default title and body, group key,
        // category. Most are strings, so two swapped entries would still compile. The accent is
        // plain RGB, here 22, 160, 133, and QColor makes it opaque.
        c = {"corvel_calls_v2", t("مكالمات CorvelPay شات", "Corvel Chat calls"),
             t("المكالمات الواردة مع الرنين وشاشة القفل", "Incoming calls with ringing and lock-screen display"),
             "ic_notif_chat", QColor(0x16A085), t("مكالمة", "Call"), t("عرض المكالمة", "View call"),
             t("مكالمة واردة", "Incoming call"), t("مكالمة واردة عبر CorvelPay شات", "Incoming call via Corvel Chat"),
             "corvel_calls", "call"};
        break;
    case AppNotificationFamily::chat:
        c = {"corvel_chat_messages_v2", t("رسائل CorvelPay شات", "Corvel Chat messages"),
             t("رسائل المحادثات والتنبيهات العلوية", "Chat messages and heads-up alerts"), "ic_notif_chat",
             QColor(0x1F9D78), t("CorvelPay شات", "Corvel Chat"), t("فتح المحادثة", "Open chat"),
             t("رسالة جديدة", "New message"), t("لديك رسالة جديدة في CorvelPay شات", "You have a new message in Corvel Chat"),
             "corvel_chat", "message"};
        break;
    case AppNotificationFamily::wallet:
        c = {"corvel_money_v2", t("المحفظة والأموال", "Wallet and money"),
             t("الإيداع والسحب والتحويلات وحركة الأموال", "Deposits, withdrawals, transfers, and money activity"),
             "ic_notif_wallet", QColor(0x1677C8), t("المحفظة", "Wallet"), t("فتح المحفظة", "Open wallet"),
             t("تحديث مالي", "Financial update"), t("لديك تحديث جديد في محفظتك", "You have a new wallet update"),
             "corvel_money", "status"};
        break;
    case AppNotificationFamily::deal:
        c = {"corvel_deals_v2", t("الصفقات", "Deals"),
             t("حالات الصفقات والتسليم والامتثال", "Deal, delivery, and compliance status updates"), "ic_notif_deal",
             QColor(0x8B5CF6), t("الصفقات", "Deals"), t("فتح الصفقة", "Open deal"), t("تحديث صفقة", "Deal update"),
             t("لديك تحديث جديد على إحدى صفقاتك", "You have a new update on one of your deals"), "corvel_deals", "status"};
        break;
    case AppNotificationFamily::dispute:
        // Disputes and security carry the category "error", while wallet, deal, identity and
        // general use "status".
        c = {"corvel_disputes_v2", t("النزاعات", "Disputes"),
             t("فتح النزاعات والقرارات والمهل المهمة", "Dispute openings, decisions, and important deadlines"),
             "ic_notif_dispute", QColor(0xD14343), t("نزاع", "Dispute"), t("فتح ملف النزاع", "Open dispute"),
             t("تحديث نزاع", "Dispute update"), t("لديك تحديث مهم على ملف نزاع", "You have an important update on a dispute"),
             "corvel_disputes", "error"};
        break;
    case AppNotificationFamily::identity:
        c = {"corvel_identity_v2", t("الهوية والتوثيق", "Identity and verification"),
             t("نتائج التحقق ومراجعة بيانات الهوية", "Verification results and identity information reviews"),
             "ic_notif_id", QColor(0x0F8B8D), t("الهوية", "Identity"), t("فتح التحقق", "Open verification"),
             t("تحديث التحقق", "Verification update"),
             t("لديك تحديث على حالة التحقق من الهوية", "You have an update on your identity verification status"),
             "corvel_identity", "status"};
        break;
    case AppNotificationFamily::security:
        c = {"corvel_security_v2", t("الأمان والحساب", "Security and account"),
             t("تسجيلات الدخول وحماية الحساب", "Sign-ins and account protection"), "ic_notif_shield", QColor(0xE67E22),
             t("أمان الحساب", "Account security"), t("مراجعة الحساب", "Review account"), t("تنبيه أمني", "Security alert"),
             t("يرجى مراجعة نشاط حسابك", "Please review your account activity"), "corvel_security", "error"};
        break;
    case AppNotificationFamily::social:
        c = {"corvel_social_v2", t("التفاعل والتقييمات", "Interactions and ratings"),
             t("التقييمات والتعليقات والتفاعل الاجتماعي", "Ratings, comments, and social interactions"), "ic_notif_star",
             QColor(0xAF8B3A), t("التفاعل", "Interactions"), t("عرض التفاصيل", "View details"),
             t("تفاعل جديد", "New interaction"), t("لديك تفاعل جديد", "You have a new interaction"), "corvel_social",
             "social"};
        break;
    case AppNotificationFamily::zenvar:
        // The name reads the same in both languages, so it bypasses the translation helper. Accent
        // and category match the social family; the channel, group and icon are separate.
        c = {"corvel_zenvar_v1", QStringLiteral("Zenvar"),
             t("التعليقات والردود والمتابعون والبثّ المباشر في Zenvar", "Comments, replies, followers and live in Zenvar"),
             "ic_notif_zenvar", QColor(0xAF8B3A), QStringLiteral("Zenvar"), t("عرض التفاصيل", "View details"),
             QStringLiteral("Zenvar"), t("لديك جديد في Zenvar", "Something new in Zenvar"), "corvel_zenvar", "social"};
        break;
    case AppNotificationFamily::general:
        // familyOf falls back to this family, so its texts have to suit a push of any kind.
        c = {"corvel_general_v2", t("تنبيهات CorvelPay", "Corvel alerts"), t("بقية التنبيهات العامة", "Other general alerts"),
             "ic_notif_bell", QColor(0xAF8B3A), t("CorvelPay", "Corvel"), t("فتح التنبيه", "Open alert"),
             t("تنبيه جديد", "New alert"), t("لديك تنبيه جديد من CorvelPay", "You have a new alert from Corvel"),
             "corvel_general", "status"};
        break;
    }
    return c;
}

// The event is matched in any case, the template key only exactly. "chat_call_incoming" as event
// counts as a call; "Chat.Call.Incoming" as template key does not, and familyOf then puts it under
// chat.
bool AppFamilyNotifications::isIncomingCall(const PushPayload& p) {
    if (auto e = push_payload::str(p, u"event"); e && e->toUpper() == QLatin1String("CHAT_CALL_INCOMING")) return true;
    auto k = push_payload::str(p, u"templateKey");
    return k && *k == QLatin1String("chat.call.incoming");
}

// Only the event is looked at here; a template key alone never makes a push a call update.
bool AppFamilyNotifications::isCallUpdate(const PushPayload& p) {
    auto e = push_payload::str(p, u"event");
    return e && e->toUpper() == QLatin1String("CHAT_CALL_UPDATED");
}

bool AppFamilyNotifications::usesLocalRenderer(const PushPayload& p) {
    // A payload without this field, or with any other value, gives false.
    auto m = push_payload::str(p, u"renderMode");
    return m && *m == QLatin1String("corvel_local_v1");
}

// The first match wins, so the order of the tests is part of the rules. The same kind is tested in
// two forms: lower case against dotted template keys, upper case against event names.
AppNotificationFamily AppFamilyNotifications::familyOf(const PushPayload& p) {
    using F = AppNotificationFamily;
    // Has to come before the "chat." test, which would otherwise claim "chat.call.incoming".
    if (isIncomingCall(p) || isCallUpdate(p)) return F::call;
    const QString kind = familyKind(p);
    const QString lo = kind.toLower();
    const QString up = kind.toUpper();
    if (lo.startsWith(QLatin1String("chat."))) return F::chat;
    if (familyStarts(lo, {"arbitrator.", "dispute."})) return F::dispute;
    // Only the commission keys of a marketer concern money. A key such as "marketer.invite" passes
    // all the tests and ends as general.
    if (familyStarts(lo, {"payout.", "payroll.", "qr.", "marketer.commission_"})) return F::wallet;
    if (familyStarts(lo, {"shipment.", "expert.", "contract.", "company.", "freelancer."})) return F::deal;
    if (up.startsWith(QLatin1String("CONTRACT_"))) return F::deal;
    if (familyStarts(lo, {"security.", "ops.", "admin."})) return F::security;
    // Has to stand before the "trade." test below: "trade.dispute.opened" is a dispute, while
    // "trade.shipped" goes on to deal.
    if (lo.startsWith(QLatin1String("trade.dispute")) || up.startsWith(QLatin1String("DISPUTE"))) return F::dispute;
    if (familyStarts(lo, {"trade.", "compliance."})) return F::deal;
    // These prefixes have no separator, so they also take longer words; "DELIVERY_CONFIRMED" and
    // "SELLER_RATING_DUE" both become deal, the latter before the rating test can see it.
    if (familyStarts(up, {"TRADE", "SELLER", "BUYER", "DEAL", "DELIVERY", "PENDING_ADMIN"})) return F::deal;
    if (lo.startsWith(QLatin1String("wallet."))) return F::wallet;
    if (familyStarts(up, {"FUNDS", "DEPOSIT", "WITHDRAWAL", "WALLET", "PEER_TRANSFER", "SARIE", "PSP", "REFUNDED", "QR_",
                          "POINTS", "TIER", "REDEMPTION"}))
        return F::wallet;
    if (lo.startsWith(QLatin1String("kyc.")) || up.startsWith(QLatin1String("KYC"))) return F::identity;
    // The two login events must match in full, while any event starting with "ACCOUNT_" counts.
    if (up == QLatin1String("NEW_LOGIN") || up == QLatin1String("LOGIN_NEW_DEVICE") || up.startsWith(QLatin1String("ACCOUNT_")))
        return F::security;
    if (lo.startsWith(QLatin1String("reel.")) || up.startsWith(QLatin1String("REEL_"))) return F::zenvar;
    if (familyStarts(lo, {"rating.", "reputation.", "merchant.", "showroom.", "creator."})) return F::social;
    // "RATING" may stand anywhere, as in "NEW_RATING_RECEIVED". Such a loose test belongs near the
    // end, after the prefixes have had their turn.
    if (up.contains(QLatin1String("RATING")) || up.startsWith(QLatin1String("FAMILY_"))) return F::social;
    return F::general;
}

// The id comes from the first field present, most specific first. Two pushes of one conversation
// share an id, even with different template keys. The call id leads because cancelCall has nothing
// else from which to compute the same id.
int AppFamilyNotifications::notificationId(const PushPayload& p) {
    for (const char* key : {"callId", "conversationId", "tradeId", "templateKey", "event"})
        if (auto v = push_payload::str(p, QString::fromLatin1(key))) return push_payload::notificationHash(*v);
    // Pushes with none of these fields all share this one id.
    return push_payload::notificationHash(QStringLiteral("corvel"));
}

// Some kinds have an icon of their own that differs from their family's: "shipment.delayed"
// belongs to deal but gets the truck, and "marketer.commission_paid" belongs to wallet but gets
// the megaphone. These tests therefore come before the family lookup.
QString AppFamilyNotifications::iconFor(const PushPayload& p) {
    const QString k = familyKind(p).toLower();
    if (k.startsWith(QLatin1String("chat.ledger_"))) return QStringLiteral("ic_notif_ledger");
    if (k.startsWith(QLatin1String("shipment."))) return QStringLiteral("ic_notif_truck");
    if (k.startsWith(QLatin1String("expert."))) return QStringLiteral("ic_notif_inspect");
    // The second prefix is for event names: "CONTRACT_SIGNED" arrives here as "contract_signed".
    if (familyStarts(k, {"contract.", "contract_"})) return QStringLiteral("ic_notif_contract");
    if (k.startsWith(QLatin1String("company."))) return QStringLiteral("ic_notif_company");
    if (k.startsWith(QLatin1String("freelancer."))) return QStringLiteral("ic_notif_briefcase");
    if (familyStarts(k, {"marketer.", "merchant.", "showroom.", "creator."})) return QStringLiteral("ic_notif_megaphone");
    if (k.startsWith(QLatin1String("reputation."))) return QStringLiteral("ic_notif_star");
    if (familyStarts(k, {"reel.", "reel_"})) return QStringLiteral("ic_notif_zenvar");
    return familyConfig(familyOf(p)).icon;
}

void AppFamilyNotifications::showFromData(LocalNotificationService& service, const PushPayload& p) {
    // Must be handled first: familyOf also files updates under call, so going on would show a new
    // call notification instead of removing the old one.
    if (isCallUpdate(p)) {
        cancelCall(service, push_payload::str(p, u"callId").value_or(QString()));
        return;
    }
    const AppNotificationFamilyConfig c = familyConfig(isIncomingCall(p) ? AppNotificationFamily::call : familyOf(p));
    const QString title = push_payload::str(p, u"title").value_or(c.defaultTitle);
    const QString body = push_payload::str(p, u"body").value_or(c.defaultBody);
    // The whole payload goes along in encoded form, so the notification carries the data it was
    // made from.
    service.show(notificationId(p), title, body, push_payload::encode(p));
}

void AppFamilyNotifications::cancelCall(LocalNotificationService& service, const QString& callId) {
    // An update without a call id arrives here as an empty string; hashing it would give an id
    // that belongs to no call.
    if (callId.trimmed().isEmpty()) return;
    try {
        // Must stay the same hash as in notificationId, or the ringing notification would not be
        // found. An exception from the service ends here, so a failed cancel does not reach
        // showFromData's caller.
        service.cancel(push_payload::notificationHash(callId.trimmed()));
    } catch (...) {
    }
}

// Copies the flat push fields into the JSON shape that ChatCall::fromJson is given; "callMedia"
// and "callState" become "media" and "state". Without a call id there is no call to describe.
std::optional<ChatCall> AppFamilyNotifications::callFromData(const PushPayload& p) {
    const std::optional<QString> callId = push_payload::str(p, u"callId");
    if (!callId) return std::nullopt;
    json::Object o;
    o.insert(QStringLiteral("id"), *callId);
    for (const char* key : {"conversationId", "callerId", "calleeId"})
        o.insert(QString::fromLatin1(key), push_payload::str(p, QString::fromLatin1(key)).value_or(QString()));
    // A push that leaves these out describes a ringing audio call.
    o.insert(QStringLiteral("media"), push_payload::str(p, u"callMedia").value_or(QStringLiteral("AUDIO")));
    o.insert(QStringLiteral("state"), push_payload::str(p, u"callState").value_or(QStringLiteral("RINGING")));
    for (const char* key : {"startedAt", "answeredAt", "endedAt", "endReason"}) {
        if (auto v = push_payload::str(p, QString::fromLatin1(key))) o.insert(QString::fromLatin1(key), *v);
        else o.insert(QString::fromLatin1(key), nullptr);
    }
    try {
        return ChatCall::fromJson(o);
    } catch (...) {
        // A payload that fromJson rejects by throwing gives the same empty result as one without a
        // call id.
        return std::nullopt;
    }
}
