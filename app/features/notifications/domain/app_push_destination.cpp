/*
 * Turns a push payload into an in-app route by trying ordered steps: incoming call, chat push,
 * deep link, template key, event name, and last a general fallback. A step that does not apply
 * returns nullopt, which lets the next one try, so the order of the steps decides which hint wins
 * when a payload carries several. Inside a step the first matching rule wins as well, so narrow
 * rules stand above the wide prefixes that would swallow them. The only state is one process-wide
 * route for identity topics, which starts as "/kyc" and is read at the moment a payload is
 * resolved.
 */
#include "app/features/notifications/domain/app_push_destination.h"

#include <QUrl>

#include <initializer_list>

#include "app/core/router/app_routes.h"
#include "app/features/notifications/domain/app_family_notifications.h"

namespace {

using Builder = QString (*)(const QString&);

// The id reaches the builder already trimmed, and a blank one counts as absent, so no path is
// built from an empty id. With key "conversationId", the value " 42 " calls build("42"), while ""
// or a missing key gives the fallback.
QString pushDestOr(const PushPayload& p, const char* key, Builder build, const char* fallback) {
    if (auto v = push_payload::str(p, QString::fromLatin1(key))) return build(*v);
    return QString::fromLatin1(fallback);
}

// Exact and case-sensitive: callers that want to ignore case must fold the text first, as
// fromDeepLink does with the host (lower) and fromEvent with the event (upper).
bool pushDestIn(const QString& s, std::initializer_list<const char*> values) {
    for (const char* v : values)
        if (s == QLatin1String(v)) return true;
    return false;
}

// Also case-sensitive, so the prefixes must be written in the case the caller folded the text to.
bool pushDestStarts(const QString& s, std::initializer_list<const char*> prefixes) {
    for (const char* v : prefixes)
        if (s.startsWith(QLatin1String(v))) return true;
    return false;
}

// Expects a key that starts with "creator." and always yields a route, so fromTemplateKey ends
// here for that whole family.
std::optional<QString> creatorDestination(const PushPayload& p, const QString& key) {
    if (pushDestIn(key, {"creator.sale", "creator.payout_released"})) return QStringLiteral("/dravel?tab=sales");
    if (key == QLatin1String("creator.offer_new")) return QStringLiteral("/dravel/offers");
    if (pushDestIn(key, {"creator.purchase_refunded", "creator.theft_upheld"})) return QStringLiteral("/dravel?tab=videos");
    // The trade is the better target once a request is chosen; the clip request is used only when
    // the payload has no trade id.
    if (key == QLatin1String("creator.request_chosen")) {
        if (auto id = push_payload::str(p, u"tradeId")) return AppRoutes::tradeDetailPath(*id);
        return pushDestOr(p, "clipRequestId", &AppRoutes::clipRequestPath, "/dravel?tab=requests");
    }
    if (pushDestIn(key, {"creator.request_new", "creator.request_applied"}))
        return pushDestOr(p, "clipRequestId", &AppRoutes::clipRequestPath, "/dravel?tab=requests");
    // Takes the remaining creator keys, including ones not named above: the clip if its id is
    // present, else the "/dravel" root.
    return pushDestOr(p, "clipListingId", &AppRoutes::clipPath, "/dravel");
}

}  // namespace

// Either sign is enough. The surface is compared without regard to case, so "chat" and "CHAT" both
// count, but the "chat." prefix of the template key must be lower case.
bool ChatPushDestination::isChatPush(const PushPayload& payload) {
    if (auto s = push_payload::str(payload, u"surface"); s && s->toUpper() == QLatin1String("CHAT")) return true;
    if (auto k = push_payload::str(payload, u"templateKey"); k && k->startsWith(QLatin1String("chat."))) return true;
    return false;
}

// Returns nullopt only for a payload that is not a chat push. Every chat push gets at least
// "/chat", so AppPushDestination::resolve stops here and does not look at a deep link the same
// payload may carry.
std::optional<QString> ChatPushDestination::resolve(const PushPayload& p) {
    if (!isChatPush(p)) return std::nullopt;
    // A push recognised by its surface alone may have no template key; the empty text matches no
    // rule below and ends at "/chat".
    const QString k = push_payload::str(p, u"templateKey").value_or(QString());
    if (pushDestIn(k, {"chat.new_message", "chat.new_message_rich", "chat.mention", "chat.excerpt_added"}))
        return pushDestOr(p, "conversationId", &AppRoutes::chatThreadPath, "/chat");
    if (pushDestIn(k, {"chat.deal_created", "chat.deal_state_changed", "chat.documentation_requested",
                       "chat.documentation_approved", "chat.documentation_rejected"})) {
        // A deal push prefers the deal chat, then the conversation, then the chat list: with
        // dealChatId "9" and conversationId "4", the deal chat "9" opens.
        if (auto id = push_payload::str(p, u"dealChatId")) return AppRoutes::dealChatPath(*id);
        return pushDestOr(p, "conversationId", &AppRoutes::chatThreadPath, "/chat");
    }
    if (pushDestIn(k, {"chat.ledger_review_requested", "chat.ledger_approved", "chat.ledger_rejected",
                       "chat.ledger_settle_requested", "chat.ledger_settled", "chat.ledger_due_today"}))
        return pushDestOr(p, "conversationId", &AppRoutes::chatLedgerPath, "/chat");
    if (k == QLatin1String("chat.temp_id_used")) return QStringLiteral("/chat/temp-ids");
    // An invitation without a club id leads to the list of invitations, whereas the other club
    // pushes fall back to the list of clubs.
    if (k == QLatin1String("chat.club_invite"))
        return pushDestOr(p, "clubId", &AppRoutes::chatClubPath, "/chat/clubs/invitations");
    if (pushDestIn(k, {"chat.club_join_accepted", "chat.club_role_changed", "chat.club_announcement"}))
        return pushDestOr(p, "clubId", &AppRoutes::chatClubPath, "/chat/clubs");
    if (pushDestIn(k, {"chat.club_join_rejected", "chat.club_removed"})) return QStringLiteral("/chat/clubs");
    return QStringLiteral("/chat");
}

std::optional<QString> AppPushDestination::fromDeepLink(const QString& link) {
    const QUrl u(link, QUrl::StrictMode);
    if (!u.isValid()) return std::nullopt;
    const QString scheme = u.scheme().toLower();
    if (scheme != QLatin1String("corvel") && scheme != QLatin1String("corvelpay")) return std::nullopt;
    const QString host = u.host().toLower();
    // Empty parts are skipped, so doubled or trailing slashes do not produce an empty id: "//42/"
    // still gives "42".
    const QStringList parts = u.path(QUrl::FullyDecoded).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    const QString segment = parts.isEmpty() ? QString() : parts.first().trimmed();
    // Keeps the builders from being called with an empty id when a link names only the section.
    const auto orPath = [&](Builder build, const char* fallback) {
        return segment.isEmpty() ? QString::fromLatin1(fallback) : build(segment);
    };
    if (pushDestIn(host, {"trade", "trades"})) return orPath(&AppRoutes::tradeDetailPath, "/trades");
    if (host == QLatin1String("deal")) return orPath(&AppRoutes::dealLinkPath, "/trades");
    if (host == QLatin1String("dispute")) return orPath(&AppRoutes::tradeDisputePath, "/trades");
    if (pushDestIn(host, {"wallet", "payout"})) return QStringLiteral("/wallet");
    if (host == QLatin1String("kyc")) return identityLocation();
    if (host == QLatin1String("profile")) return QStringLiteral("/profile");
    if (host == QLatin1String("support")) return QStringLiteral("/chat");
    if (pushDestIn(host, {"loyalty", "home"})) return QStringLiteral("/home");
    if (host == QLatin1String("account")) return orPath(&AppRoutes::publicProfilePath, "/profile");
    if (host == QLatin1String("reels")) return orPath(&AppRoutes::reelsByIdPath, "/reels");
    // An unknown host is not an error: resolve goes on to the template key and the event.
    return std::nullopt;
}

// Maps dotted keys such as "payout.sent". Keys are compared as they come, without case folding.
// Chat keys are refused because ChatPushDestination owns them; resolve has dealt with them
// earlier, so this check matters to direct callers. Within a family, exact keys must stay above
// the prefix that also matches them.
std::optional<QString> AppPushDestination::fromTemplateKey(const PushPayload& p, const std::optional<QString>& key) {
    if (!key || key->startsWith(QLatin1String("chat."))) return std::nullopt;
    const QString& k = *key;
    const auto starts = [&](const char* prefix) { return k.startsWith(QLatin1String(prefix)); };
    const auto is = [&](std::initializer_list<const char*> values) { return pushDestIn(k, values); };
    if (starts("vault.")) return pushDestOr(p, "vaultItemId", &AppRoutes::chatVaultItemPath, "/chat/vault");
    if (is({"company.kyb_approved"})) return QStringLiteral("/workspaces/company/home");
    if (is({"company.kyb_rejected"})) return QStringLiteral("/workspaces/company/setup");
    if (is({"company.deal_approval_needed"})) return QStringLiteral("/workspaces/company/approvals");
    if (starts("payroll.")) return QStringLiteral("/me/salaries");
    if (starts("creator.")) return creatorDestination(p, k);
    if (starts("arbitrator.")) return QStringLiteral("/workspaces/arbitrator/offers");
    if (starts("contract.")) return pushDestOr(p, "contractId", &AppRoutes::contractDetailPath, "/contracts");
    // Must precede the "freelancer.quote_" prefix, which would otherwise send the receiver of a
    // quote to the freelancer workspace.
    if (is({"freelancer.quote_received"})) return QStringLiteral("/quotes-for-me");
    if (starts("freelancer.quote_")) return QStringLiteral("/workspaces/freelancer/quotes");
    if (starts("dispute.")) return pushDestOr(p, "tradeId", &AppRoutes::tradeDisputePath, "/trades");
    if (starts("security.")) return QStringLiteral("/account/sessions");
    if (starts("support.")) return QStringLiteral("/account/complaints");
    if (starts("qr.")) return QStringLiteral("/wallet");
    if (starts("kyc.")) return identityLocation();
    if (starts("wallet.")) return QStringLiteral("/wallet");
    // Must precede "trade.": "trade.dispute_opened" starts with both, and would open the plain
    // trade view if the two lines were swapped.
    if (starts("trade.dispute")) return pushDestOr(p, "tradeId", &AppRoutes::tradeDisputePath, "/trades");
    if (starts("trade.")) return pushDestOr(p, "tradeId", &AppRoutes::tradeDetailPath, "/trades");
    // These two keys go to the merchant side; the prefix below sends every other
    // "marketer.promotion_" key to the marketer side.
    if (is({"marketer.promotion_requested", "marketer.promotion_started"}))
        return QStringLiteral("/workspaces/merchant/promotions");
    if (starts("marketer.promotion_")) return QStringLiteral("/workspaces/marketer/links");
    if (is({"marketer.commission_earned", "marketer.commission_paid"}))
        return QStringLiteral("/workspaces/marketer/earnings");
    if (is({"marketer.commission_charged"}))
        return pushDestOr(p, "tradeId", &AppRoutes::tradeDetailPath, "/workspaces/merchant/promotions");
    if (is({"payout.account_changed"})) return QStringLiteral("/trades/settings/payout-account");
    // With a trade id all three open the trade. Without one the outcome decides: a failed payout
    // leads to the payout account, a returned one to the wallet, and a sent one to the
    // notification list.
    if (is({"payout.sent", "payout.failed", "payout.returned"})) {
        if (auto id = push_payload::str(p, u"tradeId")) return AppRoutes::tradeDetailPath(*id);
        if (k == QLatin1String("payout.failed")) return QStringLiteral("/trades/settings/payout-account");
        if (k == QLatin1String("payout.returned")) return QStringLiteral("/wallet");
        return QStringLiteral("/notifications");
    }
    if (starts("expert.report_decided_") || starts("expert.visit_consent"))
        return pushDestOr(p, "tradeId", &AppRoutes::tradeDetailPath, "/inspections");
    // The exact shipment keys come first since their pages do not depend on a trade; the
    // "shipment." prefix further down takes the rest and prefers the trade id.
    if (is({"shipment.offer_received", "shipment.pickup_lapsed"})) return QStringLiteral("/inspections?tab=mine");
    if (is({"shipment.board_new"})) return QStringLiteral("/workspaces/shipping/board");
    if (is({"shipment.offer_chosen", "shipment.assignment_lapsed"})) return QStringLiteral("/workspaces/shipping/mine");
    if (starts("shipment.")) return pushDestOr(p, "tradeId", &AppRoutes::tradeDetailPath, "/workspaces/shipping/mine");
    if (is({"merchant.visits_weekly"})) return QStringLiteral("/workspaces/merchant");
    if (is({"merchant.sold_out"})) return QStringLiteral("/workspaces/merchant/products");
    if (is({"merchant.product_question"})) return QStringLiteral("/workspaces/merchant/questions");
    if (is({"merchant.customers_lapsed"})) return QStringLiteral("/trades/partners?lapsed=1");
    if (is({"showroom.back_in_stock", "showroom.question_answered"}))
        return pushDestOr(p, "templateId", &AppRoutes::offerLinkPath, "/showrooms");
    if (is({"reputation.record_grew"})) return QStringLiteral("/profile?share=record");
    if (starts("rating.")) {
        // Only the "rating.window_" keys lead to rating the seller, and only with a trade id;
        // other rating keys, or a missing id, show the received ratings.
        if (auto id = push_payload::str(p, u"tradeId"); id && starts("rating.window_"))
            return AppRoutes::sellerRatingPath(*id);
        return QStringLiteral("/profile/ratings");
    }
    if (is({"reel.connect_request", "reel.connected"})) return QStringLiteral("/zenvar-connections");
    if (is({"reel.live_started"})) return pushDestOr(p, "liveId", &AppRoutes::liveViewerPath, "/reels");
    if (is({"merchant.clip_brought_deal"})) return pushDestOr(p, "tradeId", &AppRoutes::tradeDetailPath, "/trades");
    if (is({"reel.product_clip_ready"})) return QStringLiteral("/workspaces/merchant/products?clips=1");
    // Catch-all for the family, so it has to stay below the exact "reel." keys, whose targets are
    // connections, a live stream and product clips.
    if (starts("reel.")) return pushDestOr(p, "reelId", &AppRoutes::reelsByIdPath, "/reels");
    return std::nullopt;
}

// Maps event names such as "FUNDS_RELEASED", folded to upper case first. Rules that need a trade
// id run before the general ones, so one prefix can have two targets: "FUNDS_RELEASED" with
// tradeId "7" opens trade 7, and without an id it reaches the wallet rule.
std::optional<QString> AppPushDestination::fromEvent(const PushPayload& p, const std::optional<QString>& event) {
    if (!event) return std::nullopt;
    const QString e = event->toUpper();
    const std::optional<QString> tradeId = push_payload::str(p, u"tradeId");
    // Tested before the trade prefixes so that a dispute opens its own view; a dispute event
    // without a trade id ends at "/trades" further down.
    if (tradeId && e.startsWith(QLatin1String("DISPUTE"))) return AppRoutes::tradeDisputePath(*tradeId);
    if (tradeId && pushDestStarts(e, {"TRADE", "FUNDS", "SELLER", "BUYER", "DEAL", "PENDING_ADMIN", "REDEMPTION", "DELIVERY"}))
        return AppRoutes::tradeDetailPath(*tradeId);
    if (e.startsWith(QLatin1String("KYC"))) return identityLocation();
    if (pushDestIn(e, {"NEW_LOGIN", "LOGIN_NEW_DEVICE"})) return QStringLiteral("/account/sessions");
    // Looks anywhere in the name, and stands above the "SELLER" and "BUYER" prefixes:
    // "SELLER_RATING" without a trade id gives the ratings, not "/trades".
    if (e.contains(QLatin1String("RATING"))) return QStringLiteral("/profile/ratings");
    if (pushDestStarts(e, {"FUNDS", "DEPOSIT", "WITHDRAWAL", "WALLET", "PEER_TRANSFER", "SARIE", "PSP", "REFUNDED", "QR_"}))
        return QStringLiteral("/wallet");
    if (e.startsWith(QLatin1String("KNIGHT_CONNECT"))) return QStringLiteral("/zenvar-connections");
    if (e.startsWith(QLatin1String("REEL_COMMENT")) || e == QLatin1String("REEL_LIKED"))
        return pushDestOr(p, "reelId", &AppRoutes::reelsByIdPath, "/reels");
    if (pushDestStarts(e, {"SUBSCRIPTION", "ACCOUNT_"})) return QStringLiteral("/profile");
    if (pushDestStarts(e, {"TRADE", "SELLER", "BUYER", "DISPUTE", "DEAL", "DELIVERY"})) return QStringLiteral("/trades");
    // Known topics with no page of their own. "FUNDING" does not clash with the wallet rule, whose
    // prefix is "FUNDS".
    if (pushDestStarts(e, {"POINTS", "TIER", "REFERRAL", "PROMO", "FAMILY", "MERCHANT", "FUNDING", "INSTALMENT", "INVOICE"}))
        return QStringLiteral("/notifications");
    return std::nullopt;
}

// The call check comes first because the chat step answers for every chat push and would hide the
// call screen from a call that is also marked as chat.
std::optional<QString> AppPushDestination::resolve(const PushPayload& p) {
    if (AppFamilyNotifications::isIncomingCall(p)) return QStringLiteral("/chat/call");
    if (auto chat = ChatPushDestination::resolve(p)) return chat;
    // "deep_link" wins over "deepLink"; a blank "deep_link" counts as absent and lets the other
    // spelling be used.
    std::optional<QString> link = push_payload::str(p, u"deep_link");
    if (!link) link = push_payload::str(p, u"deepLink");
    // A link that cannot be mapped does not end the search; the template key and the event still
    // get their turn.
    if (link)
        if (auto l = fromDeepLink(*link)) return l;
    if (auto t = fromTemplateKey(p, push_payload::str(p, u"templateKey"))) return t;
    if (auto e = fromEvent(p, push_payload::str(p, u"event"))) return e;
    // Last resort for a payload that looks like one of ours but matched no rule. Only the presence
    // of a key counts, not its value: {"event": "X", "tradeId": "7"} opens trade 7 and {"tier":
    // "gold"} opens the list. A payload with none of these keys has no destination.
    for (const char* key : {"event", "templateKey", "tier", "deep_link"})
        if (p.contains(QString::fromLatin1(key))) return pushDestOr(p, "tradeId", &AppRoutes::tradeDetailPath, "/notifications");
    return std::nullopt;
}

// Decides by exclusion and does not look at the topic: after calls and chat are ruled out, any
// payload with a destination counts, so a rating push answers true as well.
bool AppPushDestination::touchesMoney(const PushPayload& p) {
    if (AppFamilyNotifications::isIncomingCall(p)) return false;
    if (ChatPushDestination::resolve(p)) return false;
    return resolve(p).has_value();
}

namespace {
// A function-local static is built at first use, so the value exists even if it is asked for
// during static initialisation. The returned reference is what lets the setter replace it.
QString& pushIdentityLocation() {
    static QString location = QStringLiteral("/kyc");
    return location;
}
}  // namespace

// Affects later lookups only; routes already handed out are copies and keep the old value. The
// assignment takes no lock, so set it before other threads resolve payloads.
void AppPushDestination::setIdentityLocation(QString location) { pushIdentityLocation() = std::move(location); }
QString AppPushDestination::identityLocation() { return pushIdentityLocation(); }
