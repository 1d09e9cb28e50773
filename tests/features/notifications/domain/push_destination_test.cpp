/*
 * Checks how a push payload is turned into an in-app location, a notification family, a numeric
 * id, call data and a category. Most tests are tables, with one payload or event name per row and
 * the single result it must give. Many rows match more than one rule, so they pin the order in
 * which the rules are tried as well as the results. Changing that order in the code under test can
 * break rows that look unrelated.
 */
#include <gtest/gtest.h>

#include "app/features/notifications/domain/app_family_notifications.h"
#include "app/features/notifications/domain/app_push_destination.h"
#include "app/features/notifications/domain/notification_records.h"

namespace {

// Values are json::Value, so a row can pass a number such as 42 as easily as text.
PushPayload payloadOf(std::initializer_list<std::pair<const char*, json::Value>> members) {
    PushPayload p;
    for (const auto& [k, v] : members) p.insert(QString::fromLatin1(k), v);
    return p;
}

// An empty expected means that the payload leads nowhere, which differs from falling back to the
// notification centre.
struct DestinationCase {
    const char* name;
    PushPayload payload;
    std::optional<QString> expected;
};

}  // namespace

TEST(AppPushDestinationTest, TableOfPayloadsToLocations) {
    // An incoming call beats the template key and trade beside it. A deep link with another scheme
    // is skipped, so KYC_DONE still leads to /kyc. The segment "%20T-77%20" is decoded and trimmed
    // before use, giving /trades/T-77. In an id such as "../wallet" the slash is encoded, so it
    // remains one segment. A blank template key supplies no value, yet that payload still goes to
    // the centre, whereas a title with a conversation id resolves to nothing.
    const std::vector<DestinationCase> cases = {
        {"incoming call wins", payloadOf({{"event", "chat_call_incoming"}, {"templateKey", "trade.x"}, {"tradeId", "T1"}}),
         QStringLiteral("/chat/call")},
        {"chat thread", payloadOf({{"templateKey", "chat.new_message"}, {"conversationId", "c 1"}}),
         QStringLiteral("/chat/c%201")},
        {"chat surface only", payloadOf({{"surface", "chat"}}), QStringLiteral("/chat")},
        {"deal chat falls back to thread", payloadOf({{"templateKey", "chat.deal_created"}, {"conversationId", "c9"}}),
         QStringLiteral("/chat/c9")},
        {"club invite without id", payloadOf({{"templateKey", "chat.club_invite"}}), QStringLiteral("/chat/clubs/invitations")},
        {"deep link trims its segment", payloadOf({{"deep_link", "corvel://trade/%20T-77%20"}}), QStringLiteral("/trades/T-77")},
        {"deep link of another scheme falls through", payloadOf({{"deepLink", "https://trade/T1"}, {"event", "KYC_DONE"}}),
         QStringLiteral("/kyc")},
        {"payout failed without deal", payloadOf({{"templateKey", "payout.failed"}}), QStringLiteral("/trades/settings/payout-account")},
        {"payout failed with deal", payloadOf({{"templateKey", "payout.failed"}, {"tradeId", "T5"}}), QStringLiteral("/trades/T5")},
        {"payout sent without deal", payloadOf({{"templateKey", "payout.sent"}}), QStringLiteral("/notifications")},
        {"trade dispute before trade", payloadOf({{"templateKey", "trade.dispute_opened"}, {"tradeId", "T2"}}),
         QStringLiteral("/trades/T2/dispute")},
        {"creator request chosen without deal", payloadOf({{"templateKey", "creator.request_chosen"}}),
         QStringLiteral("/dravel?tab=requests")},
        {"rating window with deal", payloadOf({{"templateKey", "rating.window_open"}, {"tradeId", "T3"}}),
         QStringLiteral("/trades/T3/rating")},
        {"rating other", payloadOf({{"templateKey", "rating.received"}, {"tradeId", "T3"}}), QStringLiteral("/profile/ratings")},
        {"reel liked without reel", payloadOf({{"event", "REEL_LIKED"}}), QStringLiteral("/reels")},
        {"event dispute with deal", payloadOf({{"event", "dispute_opened"}, {"tradeId", "T4"}}), QStringLiteral("/trades/T4/dispute")},
        {"unknown event falls back to deal", payloadOf({{"event", "SOMETHING"}, {"tradeId", "T8"}}), QStringLiteral("/trades/T8")},
        {"unknown event falls back to centre", payloadOf({{"event", "SOMETHING"}}), QStringLiteral("/notifications")},
        {"tier alone", payloadOf({{"tier", "gold"}}), QStringLiteral("/notifications")},
        {"nothing known", payloadOf({{"title", "Hi"}, {"conversationId", "c1"}}), std::nullopt},
        {"blank values count as absent", payloadOf({{"templateKey", "  "}, {"tradeId", " "}}), QStringLiteral("/notifications")},
        {"non-text values use their text form", payloadOf({{"templateKey", "trade.updated"}, {"tradeId", 42}}),
         QStringLiteral("/trades/42")},
        {"ids cannot add path segments", payloadOf({{"templateKey", "trade.updated"}, {"tradeId", "../wallet"}}),
         QStringLiteral("/trades/..%2Fwallet")},
    };
    // EXPECT lets the remaining rows run after a mismatch, and the streamed name tells which row
    // failed.
    for (const DestinationCase& c : cases) EXPECT_EQ(AppPushDestination::resolve(c.payload), c.expected) << c.name;
}

TEST(AppPushDestinationTest, MoneyIsTouchedOnlyByResolvableNonChatPushes) {
    // Upper case here and lower case in the table above both name the call event, so matching
    // ignores case.
    EXPECT_FALSE(AppPushDestination::touchesMoney(payloadOf({{"event", "CHAT_CALL_INCOMING"}})));
    EXPECT_FALSE(AppPushDestination::touchesMoney(payloadOf({{"templateKey", "chat.new_message"}})));
    EXPECT_TRUE(AppPushDestination::touchesMoney(payloadOf({{"templateKey", "wallet.credit"}})));
    // A title alone resolves to no location, so it cannot touch money either.
    EXPECT_FALSE(AppPushDestination::touchesMoney(payloadOf({{"title", "x"}})));
}

TEST(AppFamilyNotificationsTest, TableOfFamilies) {
    using F = AppNotificationFamily;
    // Specific rows must win over broad ones: trade.dispute_opened is a dispute although it starts
    // with "trade.". The marketer keys split by what follows the prefix, so a paid commission is
    // wallet and a started promotion is general.
    const std::vector<std::pair<PushPayload, F>> cases = {
        {payloadOf({{"event", "chat_call_updated"}}), F::call},
        {payloadOf({{"templateKey", "chat.mention"}}), F::chat},
        {payloadOf({{"templateKey", "marketer.commission_paid"}}), F::wallet},
        {payloadOf({{"templateKey", "marketer.promotion_started"}}), F::general},
        {payloadOf({{"templateKey", "merchant.sold_out"}}), F::social},
        {payloadOf({{"templateKey", "trade.dispute_opened"}}), F::dispute},
        {payloadOf({{"event", "CONTRACT_SIGNED"}}), F::deal},
        {payloadOf({{"event", "seller_shipped"}}), F::deal},
        {payloadOf({{"event", "POINTS_EARNED"}}), F::wallet},
        {payloadOf({{"event", "NEW_LOGIN"}}), F::security},
        {payloadOf({{"event", "REEL_COMMENT"}}), F::zenvar},
        {payloadOf({{"event", "SELLER_RATING_OPENED"}}), F::deal},  // the deal row comes first
        {payloadOf({{"event", "FAMILY_ITEM_ADDED"}}), F::social},
        {payloadOf({}), F::general},
    };
    // These rows have no name, so the payload itself is printed on failure.
    for (const auto& [payload, family] : cases)
        EXPECT_EQ(AppFamilyNotifications::familyOf(payload), family) << json::serialize(payload).toStdString();
}

TEST(AppFamilyNotificationsTest, IdsFollowTheFirstPresentKeyAndCallsAreRead) {
    const int corvel = push_payload::notificationHash(QStringLiteral("corvel"));
    // With no usable key the id is the hash of a fixed word, so such notifications all share one
    // id.
    EXPECT_EQ(AppFamilyNotifications::notificationId(payloadOf({})), corvel);
    // tradeId comes before event, so two events about the same trade get the same id.
    EXPECT_EQ(AppFamilyNotifications::notificationId(payloadOf({{"tradeId", "T1"}, {"event", "X"}})),
              push_payload::notificationHash(QStringLiteral("T1")));
    // The hash must not be negative.
    EXPECT_GE(corvel, 0);

    // The payload names neither medium nor state. The medium defaults to audio, the incoming event
    // implies ringing, and the call id is trimmed.
    const auto call = AppFamilyNotifications::callFromData(payloadOf({{"event", "CHAT_CALL_INCOMING"}, {"callId", " k1 "}}));
    ASSERT_TRUE(call);
    EXPECT_EQ(call->id, QStringLiteral("k1"));
    EXPECT_EQ(call->media, ChatCallMedia::audio);
    EXPECT_EQ(call->state, ChatCallState::ringing);
    // Without a call id no call can be built, even though the event is right.
    EXPECT_FALSE(AppFamilyNotifications::callFromData(payloadOf({{"event", "CHAT_CALL_INCOMING"}})));
}

TEST(NotificationCategoryTest, TableOfCategories) {
    using C = NotificationCategory;
    // Categories are decided separately from families: SELLER_RATING_OPENED is a rating here but
    // belongs to the deal family above. Blank text and creator.sale both end in system.
    const std::vector<std::pair<const char*, C>> cases = {
        {"", C::system},          {"  ", C::system},          {"CHAT.NEW_MESSAGE", C::chat},
        {"creator.sale", C::system}, {"marketer.commission_x", C::money}, {"marketer.promo", C::promotion},
        {"trade.dispute_opened", C::dispute}, {"trade.created", C::deal}, {"reel.liked", C::social},
        {"CHAT_NEW_MESSAGE", C::chat}, {"SELLER_RATING_OPENED", C::rating}, {"LOGIN_NEW_DEVICE", C::security},
        {"QR_PAID", C::money},    {"PENDING_ADMIN_APPROVAL", C::deal}, {"SUBSCRIPTION_EXPIRED", C::marketing},
    };
    for (const auto& [text, category] : cases)
        EXPECT_EQ(notification_category::forEvent(QString::fromLatin1(text)), category) << text;
    // The template key wins over the event type when it is non-blank text.
    EXPECT_EQ(notification_category::forNotification(QStringLiteral("DEPOSIT"), payloadOf({{"templateKey", "kyc.ok"}})), C::identity);
    // The number 5 is not text, so the template key is passed over and DEPOSIT decides.
    // Destinations differ here, since they accept a numeric trade id.
    EXPECT_EQ(notification_category::forNotification(QStringLiteral("DEPOSIT"), payloadOf({{"templateKey", 5}})), C::money);
}
