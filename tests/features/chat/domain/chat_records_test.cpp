/*
 * Feeds small JSON texts to the chat records and checks what comes out: conversations, messages,
 * attachments, deal chats, participants and calls. The texts go through j() and then into a
 * record's reader, so a case covers alias keys, trimming, type fallbacks and the choice between
 * dropping an entry and throwing ChatFormatError. Lists tend to skip entries they cannot read,
 * while a single record without a usable id throws. Tests share no mutable state and can run in
 * any order. Policy and query rules that need no JSON are checked directly through their static
 * functions and tables.
 */
#include <gtest/gtest.h>

#include <QTimeZone>

#include "app/features/chat/calls/domain/chat_call.h"
#include "app/features/chat/domain/chat_attachment_policy.h"
#include "app/features/chat/domain/chat_conversation.h"
#include "app/features/chat/domain/chat_key_readers.h"
#include "app/features/chat/domain/chat_message.h"
#include "app/features/chat/domain/chat_participant.h"
#include "app/features/chat/domain/deal_chat.h"

namespace {

// Parses a literal and reports bad JSON against the test that called it. The check is EXPECT and
// not ASSERT because ASSERT returns without a value and so cannot be used in a function that
// returns one; after a failed parse the test therefore goes on with whatever value the parser
// left.
json::Value j(const char* text) {
    const json::ParseResult r = json::parse(QByteArray(text));
    EXPECT_TRUE(r.ok()) << text;
    return r.value;
}

// The moment that several timestamp spellings must agree on: 1700000000 as seconds, 1700000000000
// as milliseconds in the call test, and the ISO text in the message round trip.
const QDateTime kInstant = QDateTime::fromSecsSinceEpoch(1700000000, QTimeZone::utc());

// A key that is present but holds an impossible number throws instead of counting as missing. The
// page test below relies on this: its entry with created_at 1e300 is dropped for the same reason.
TEST(ChatKeyReaders, UnrepresentableNumbersAreChatFormatErrors) {
    EXPECT_THROW(ChatRead::whole(j(R"({"a":"NaN"})"), {"a"}), ChatFormatError);
    EXPECT_THROW(ChatRead::instant(j(R"({"t":1e300})"), {"t"}), ChatFormatError);
}

// The JSON mixes snake_case and camelCase keys and puts wrong types in several places, so that one
// record shows which faults fall back, which degrade to unknown and which drop an entry.
TEST(ChatConversationRecord, ReadsAliasesAndDegrades) {
    const ChatConversation c = ChatConversation::fromJson(j(R"({
        "conversationId":"c1","type":" deal_chat ","state":3,"status":"FUNDS_HELD","deal_role":"Buyer",
        "unread_count":"7","other_participant":{"displayName":"Mona","phone_masked":"+20 10** 678"},
        "participants":[{"user_id":"u1","read_through_seq":-2},{"userId":""},5],
        "last_message":null,"lastMessage":{"seq":"4","id":"m4","preview_text":" hi "},
        "created_at":1700000000})"));
    EXPECT_EQ(c.id, QStringLiteral("c1"));
    // The type is trimmed before it is matched, so " deal_chat " still counts.
    EXPECT_EQ(c.type, ChatConversationType::dealChat);
    // The reader stops at state because 3 is not null, so the readable status "FUNDS_HELD" is not
    // consulted. Compare last_message, where null does pass the search on to lastMessage.
    EXPECT_EQ(c.state, ChatConversationState::unknown);  // the first non-null value is a number
    EXPECT_EQ(c.dealRole, ChatDealRole::unknown);        // roles are matched exactly
    EXPECT_EQ(c.unreadCount, 7);
    EXPECT_EQ(c.displayName, QStringLiteral("Mona"));
    EXPECT_EQ(c.phone, QStringLiteral("+20 10** 678"));
    // Three entries go in and one comes out: the one with an empty userId and the bare 5 are
    // skipped. ASSERT guards the index on the next line.
    ASSERT_EQ(c.participants.size(), 1u);
    // A negative read position is raised to 0: -2 becomes 0.
    EXPECT_EQ(c.participants[0].readThroughSeq, 0);
    ASSERT_TRUE(c.lastMessage);
    EXPECT_EQ(c.lastMessage->seq, 4);
    EXPECT_EQ(c.lastMessage->messageId, QStringLiteral("m4"));
    EXPECT_EQ(c.lastMessage->previewText, QStringLiteral("hi"));
    EXPECT_EQ(c.createdAt, kInstant);
    // An id must be text; the number 42 is not converted, and without an id the whole record is
    // refused.
    EXPECT_THROW(ChatConversation::fromJson(j(R"({"id":42})")), ChatFormatError);
}

// One bad entry must not cost the user the rest of the list. The cases also cover where the list
// may sit: directly in data, under data.items, or beside a null data under conversations. An
// object with no known list gives an empty page, not an error.
TEST(ChatConversationRecord, PagesSkipUnreadableEntries) {
    struct Case {
        const char* json;
        QStringList ids;
    } cases[] = {
        {R"({"data":[{"id":"a"},{"id":""},{"id":"c"}]})", {"a", "c"}},
        {R"({"data":{"items":[{"id":"a"},7]}})", {"a"}},
        {R"({"data":null,"conversations":[{"id":"b"}]})", {"b"}},
        {R"({"data":{"nothing":true}})", {}},
        {R"({"data":[{"id":"a","created_at":1e300},{"id":"b"}]})", {"b"}},
    };
    for (const auto& c : cases) {
        QStringList got;
        // The page is a temporary, but binding its member to the range extends its life for the
        // whole loop.
        for (const auto& conv : ChatConversationsPage::fromJson(j(c.json)).conversations) got << conv.id;
        EXPECT_EQ(got, c.ids) << c.json;
    }
}

// The action depends on type, state and role together: awaitingShipment gives the seller ship and
// the buyer nothing, and a normalDirect chat gives no action even in awaitingPayment.
TEST(ChatConversationRecord, ActionForMeAndCopyWith) {
    auto conv = [](ChatConversationType t, ChatConversationState s, ChatDealRole r) {
        ChatConversation c;
        c.id = QStringLiteral("c");
        c.type = t;
        c.state = s;
        c.dealRole = r;
        return c;
    };
    using T = ChatConversationType;
    using S = ChatConversationState;
    using R = ChatDealRole;
    EXPECT_EQ(conv(T::dealChat, S::awaitingPayment, R::buyer).actionForMe(), ChatDealAction::pay);
    EXPECT_EQ(conv(T::dealChat, S::awaitingShipment, R::seller).actionForMe(), ChatDealAction::ship);
    EXPECT_FALSE(conv(T::dealChat, S::awaitingShipment, R::buyer).actionForMe());
    EXPECT_EQ(conv(T::dealChat, S::awaitingReceiptConfirmation, R::buyer).actionForMe(), ChatDealAction::confirmReceipt);
    EXPECT_FALSE(conv(T::normalDirect, S::awaitingPayment, R::buyer).actionForMe());

    ChatConversation c = conv(T::normalDirect, S::normal, R::unknown);
    c.displayName = QStringLiteral("Old");
    // A change set replaces just the fields that were set. Here title is set and displayName is
    // left out, so "Old" must survive the copy.
    ChatConversation::PeerChanges change;
    change.title = QStringLiteral("T");
    const ChatConversation d = c.copyWith(change);
    EXPECT_EQ(d.title, QStringLiteral("T"));
    EXPECT_EQ(d.displayName, QStringLiteral("Old"));
}

TEST(ChatMessageRecord, PageSortsAndReadsFlags) {
    std::string entries;
    // Builds 200 messages in falling order, seq 200 for m0 down to 1 for m199, so that a front seq
    // of 1 proves the page was sorted.
    for (int i = 0; i < 200; ++i) entries += (i ? "," : "") + std::string(R"({"id":"m)") + std::to_string(i) + R"(","seq":)" + std::to_string(200 - i) + "}";
    const ChatMessagesPage big = ChatMessagesPage::fromJson(j(("{\"data\":[" + entries + "]}").c_str()));
    // With no page block in the JSON, this hint comes from the page itself: 200 entries set it,
    // while the four-entry page below leaves it false.
    EXPECT_TRUE(big.mayHaveOlder);
    EXPECT_EQ(big.messages.front().seq, 1);
    EXPECT_EQ(big.maxSeq(), 200);

    // The entry with seq 4 has no id and is dropped; the others are sorted by seq, 3, 5, 9, which
    // gives b, a, c. The server's own flag is read separately from the size hint, and the text
    // "yes" counts as true.
    const ChatMessagesPage p = ChatMessagesPage::fromJson(
        j(R"({"data":{"messages":[{"id":"a","seq":5},{"seq":4},{"id":"b","seq":3},{"id":"c","seq":9}],"page":{"has_more_older":"yes"}}})"));
    QStringList ids;
    for (const auto& m : p.messages) ids << m.id;
    EXPECT_EQ(ids, (QStringList{"b", "a", "c"}));
    EXPECT_FALSE(p.mayHaveOlder);
    EXPECT_TRUE(p.hasMoreOlder);
    EXPECT_TRUE(ChatMessagesPage::fromJson(j(R"({"data":[],"page":{"hasMoreOlder":true}})")).hasMoreOlder);
    // An empty page has no highest seq, so callers get an empty optional and must not read it as
    // 0.
    EXPECT_FALSE(ChatMessagesPage::fromJson(j(R"({"data":[]})")).maxSeq());
}

// Location and phone details are not fields of their own in the JSON; the accessors search the
// attachments, meta or body when asked.
TEST(ChatMessageRecord, KindDetailsFromMeta) {
    // The IMAGE attachment comes first and also has a lat, to prove that coordinates are taken
    // from the LOCATION attachment: 30.05 and not 1. The latitude is text and the longitude a
    // number, and both must be read.
    const ChatMessage loc = ChatMessage::fromJson(j(R"({"id":"l","type":"LOCATION","body":"  ",
        "attachments":[{"id":"x","kind":"IMAGE","meta":{"lat":1}},{"id":"y","kind":"LOCATION","meta":{"lat":"30.05","lng":31.2}}]})"));
    EXPECT_FALSE(loc.body);  // blank
    EXPECT_DOUBLE_EQ(*loc.locationLat(), 30.05);
    EXPECT_DOUBLE_EQ(*loc.locationLng(), 31.2);
    const ChatMessage phone = ChatMessage::fromJson(j(R"({"id":"p","type":"PHONE_NUMBER","body":" +201000 "})"));
    EXPECT_EQ(phone.phoneNumber(), QStringLiteral("+201000"));
    // A phone sent as a number has to come back as its plain digits, without exponent or decimal
    // point.
    const ChatMessage numeric = ChatMessage::fromJson(j(R"({"id":"p","meta":{"phone":201001234567}})"));
    EXPECT_EQ(numeric.phoneNumber(), QStringLiteral("201001234567"));
    // A reaction with an empty emoji is dropped. The other uses the aliases total and is_mine,
    // with "3" read as 3 and 1 read as true.
    const ChatMessage reacts = ChatMessage::fromJson(j(R"({"id":"r","reactions":[{"emoji":""},{"emoji":"👍","total":"3","is_mine":1}]})"));
    ASSERT_EQ(reacts.reactions.size(), 1u);
    EXPECT_EQ(reacts.reactions[0].count, 3);
    EXPECT_TRUE(reacts.reactions[0].mine);
}

// Reads a message full of alias keys, writes it with toJson and reads it again. The second read
// must find the same values, so a field that toJson leaves out or writes under a key fromJson does
// not know shows up here.
TEST(ChatMessageRecord, RoundTripsThroughItsJsonView) {
    const ChatMessage m = ChatMessage::fromJson(j(R"({"_id":"m1","conversation_id":"c","sender_id":"u","type":"weird",
        "text":"hi","reply_to":{"message_id":"m0","body":"prev","type":"TEXT"},"reply_to_message_id":"m0","sequence":"12",
        "created_at":"2023-11-14T22:13:20Z","edited_at":1700000000,"forwarded":"true",
        "attachments":[{"attachment_id":"a1","type":"FILE","size":"10","meta":{"name":"f.pdf","duration":0},"durationMs":0}],
        "reactions":[{"reaction":"❤️","count":1,"mine":true}],"excerpt":{"id":"e"}})"));
    // Both marks are set before writing so that the checks at the end mean something: pending and
    // failed belong to the local copy and must not travel through the JSON view.
    ChatMessage::Changes marks;
    marks.failed = true;
    marks.pending = true;
    const ChatMessage local = m.copyWith(marks);
    const ChatMessage back = ChatMessage::fromJson(local.toJson());
    EXPECT_EQ(back.id, m.id);
    // The unknown type "weird" must stay unknown after the second read and not make the message
    // unreadable.
    EXPECT_EQ(back.type, ChatMessageType::unknown);
    EXPECT_EQ(back.body, QStringLiteral("hi"));
    EXPECT_EQ(back.replyTo->id, QStringLiteral("m0"));
    EXPECT_EQ(back.replyTo->bodyPreview, QStringLiteral("prev"));
    EXPECT_EQ(back.seq, 12);
    EXPECT_EQ(back.sentAt, kInstant);
    EXPECT_EQ(back.editedAt, kInstant);
    EXPECT_TRUE(back.forwarded);
    ASSERT_EQ(back.attachments.size(), 1u);
    EXPECT_EQ(back.attachments[0].filename, QStringLiteral("f.pdf"));
    EXPECT_EQ(back.attachments[0].byteSize, 10);
    // Both duration values are 0, which means no known duration, so the optional stays empty after
    // the round trip too.
    EXPECT_FALSE(back.attachments[0].durationMs);
    EXPECT_EQ(back.reactions[0].emoji, QStringLiteral("❤️"));
    ASSERT_TRUE(back.excerpt);
    EXPECT_FALSE(back.pending);
    EXPECT_FALSE(back.failed);
}

// The arguments after the list are the new emoji, whether the change is mine, and the previous
// emoji. A change takes one from the previous reaction and adds one to the new one, and a reaction
// that falls to 0 leaves the list.
TEST(ChatMessageRecord, ApplyReactionChange) {
    using R = std::vector<ChatMessageReaction>;
    const QString up = QStringLiteral("👍"), heart = QStringLiteral("❤️");
    // Renders a list as emoji, count and "m" for mine, joined by commas, so that one comparison
    // covers order, counts and ownership.
    auto text = [](const R& list) {
        QStringList out;
        for (const auto& r : list) out << r.emoji + QString::number(r.count) + (r.mine ? "m" : "");
        return out.join(',');
    };
    // My switch from thumb to heart: the thumb goes from 2 to 1 and loses its mine mark, and the
    // heart is added at the end with 1 and the mark.
    EXPECT_EQ(text(applyReactionChange({{up, 2, true}}, heart, true, up)), up + "1," + heart + "1m");
    EXPECT_EQ(text(applyReactionChange({{up, 1, true}}, std::nullopt, true, up)), QString());
    EXPECT_EQ(text(applyReactionChange({{up, 1, true}}, up, false, std::nullopt)), up + "2m");
    EXPECT_EQ(text(applyReactionChange({{up, 2, true}}, std::nullopt, false, up)), up + "1m");
    EXPECT_EQ(text(applyReactionChange({{up, 1, false}}, up, true, up)), up + "1");  // no change
}

TEST(ChatAttachmentRecord, MetaFallbacksAndAnswers) {
    // Zero durations and blank names count as absent, so the search goes on past meta.duration 0
    // to duration_ms 4200, and past the blank filename to name.
    const ChatAttachment a = ChatAttachment::fromJson(j(R"({"id":"a","meta":{"duration":0,"filename":" ","name":"n.mp3"},"duration_ms":4200})"));
    EXPECT_EQ(a.durationMs, 4200);
    EXPECT_EQ(a.filename, QStringLiteral("n.mp3"));
    const ChatAttachment b = ChatAttachment::fromJson(j(R"({"id":"b","meta":{"duration_ms":0},"durationMs":0,"file_name":"own.txt"})"));
    EXPECT_FALSE(b.durationMs);
    EXPECT_EQ(b.filename, QStringLiteral("own.txt"));
    EXPECT_EQ(ChatAttachmentDownloadUrl::fromEnvelope(j(R"({"data":{"download_url":"https://d/1"}})")).url, QStringLiteral("https://d/1"));
    // When data is not an object, the envelope itself is searched, which is how the outer url is
    // found.
    EXPECT_EQ(ChatAttachmentDownloadUrl::fromEnvelope(j(R"({"data":"x","url":"https://d/2"})")).url, QStringLiteral("https://d/2"));
    EXPECT_THROW(ChatAttachmentUploadIntent::fromEnvelope(j(R"({"data":{"objectKey":"k"}})")), ChatFormatError);
}

TEST(ChatAttachmentPolicyTest, SizesAndTexts) {
    using P = ChatMessageType;
    // Limits are inclusive and differ by kind: 10 MiB for images, 20 MiB for audio and 64 MiB for
    // video. One byte more than 10485760 is refused, and so is an empty file.
    EXPECT_TRUE(ChatAttachmentPolicy::isSizeAllowed(P::image, 10485760));
    EXPECT_FALSE(ChatAttachmentPolicy::isSizeAllowed(P::image, 10485761));
    EXPECT_TRUE(ChatAttachmentPolicy::isSizeAllowed(P::audio, 20971520));
    EXPECT_TRUE(ChatAttachmentPolicy::isSizeAllowed(P::video, 67108864));
    EXPECT_FALSE(ChatAttachmentPolicy::isSizeAllowed(P::file, 0));
    // Units step by 1024. Small values keep one decimal (1536 / 1024 gives "1.5 KB") and larger
    // ones none (153600 / 1024 gives "150 KB"). GB is the largest unit, so 5 TiB reads "5120 GB".
    struct SizeCase {
        qint64 bytes;
        const char* text;
    } sizes[] = {{512, "512 B"}, {1536, "1.5 KB"}, {153600, "150 KB"}, {1048576, "1.0 MB"}, {5LL << 40, "5120 GB"}};
    for (const auto& c : sizes) EXPECT_EQ(formatAttachmentSize(c.bytes), QString::fromLatin1(c.text)) << c.bytes;
    EXPECT_FALSE(formatAttachmentSize(0));
}

TEST(ChatAttachmentPolicyTest, KindsMimesAndExtensions) {
    using P = ChatMessageType;
    // The kind file is an accepted answer, unlike the empty result checked below. SVG comes back
    // as file although its type begins with image/.
    EXPECT_EQ(ChatAttachmentPolicy::kindForMime("image/svg+xml"), P::file);
    EXPECT_EQ(ChatAttachmentPolicy::kindForMime("IMAGE/PNG"), P::file);
    EXPECT_FALSE(ChatAttachmentPolicy::kindForMime("application/x-msdownload"));
    EXPECT_FALSE(ChatAttachmentPolicy::kindForMime("Text/HTML"));
    EXPECT_EQ(ChatAttachmentPolicy::kindForMime("video/webm"), P::video);
    // WebM holds either sound or video: audio/webm is accepted for audio, yet the bare extension
    // webm maps to video/webm further down.
    EXPECT_TRUE(ChatAttachmentPolicy::isMimeAllowed(P::audio, "audio/webm"));
    EXPECT_FALSE(ChatAttachmentPolicy::isMimeAllowed(P::location, "image/png"));
    EXPECT_EQ(ChatAttachmentPolicy::normalizedExtension(QStringLiteral(".PDF")), QStringLiteral("pdf"));
    // Dots are removed throughout, not just in front, so "tar.gz" becomes "targz" and is not
    // reduced to "gz".
    EXPECT_EQ(ChatAttachmentPolicy::normalizedExtension(QStringLiteral("tar.gz")), QStringLiteral("targz"));
    EXPECT_TRUE(ChatAttachmentPolicy::isDeniedExtension(QStringLiteral(".EXE")));
    EXPECT_EQ(ChatAttachmentPolicy::mimeForExtension(QStringLiteral("webm")), QStringLiteral("video/webm"));
    // Safe names keep the extension and lose what could steer a path.
    EXPECT_EQ(ChatAttachmentPolicy::safeFileName(QStringLiteral(" report:final?.pdf ")), QStringLiteral("report_final_.pdf"));
    // Slashes become underscores while the dots stay, so the result is one file name and no longer
    // a path with parent steps.
    EXPECT_EQ(ChatAttachmentPolicy::safeFileName(QStringLiteral("../../etc/passwd")), QStringLiteral(".._.._etc_passwd"));
    EXPECT_EQ(ChatAttachmentPolicy::safeFileName(QStringLiteral("   ")), QStringLiteral("attachment"));
    const QString longName = QString(300, QLatin1Char('a')) + QStringLiteral(".pdf");
    // The name is 304 characters long; the cut to 120 has to come off the front part so that
    // ".pdf" survives.
    EXPECT_EQ(ChatAttachmentPolicy::safeFileName(longName).size(), 120);
    EXPECT_TRUE(ChatAttachmentPolicy::safeFileName(longName).endsWith(QStringLiteral(".pdf")));
}

TEST(DealChatRecords, LinksEnvelopeAndItems) {
    // Links are gathered from several lists. The unknown kind "NOPE" and the rating entry with
    // target PAY add nothing, which leaves one payment and one rating link.
    const DealChat d = DealChat::fromJson(j(R"({"id":"d1","actions":[{"kind":"PAYMENT"},{"kind":"NOPE"}],
        "rating":[{"target":"RATE","label":"Rate"},{"target":"PAY"}]})"));
    ASSERT_EQ(d.links.size(), 2u);
    EXPECT_EQ(d.links[0].kind, DealLinkKind::payment);
    EXPECT_EQ(d.links[1].kind, DealLinkKind::rating);
    // Links may also come as an object whose keys name the kind. The value 5 is not an object, so
    // rating is skipped and dispute remains.
    const DealChat keyed = DealChat::fromJson(j(R"({"id":"d2","links":{"dispute":{"label":"Open","url":"https://x"},"rating":5}})"));
    ASSERT_EQ(keyed.links.size(), 1u);
    EXPECT_EQ(keyed.links[0].kind, DealLinkKind::dispute);
    EXPECT_TRUE(keyed.links[0].isOpenable());

    // The conversation beside the deal supplies the trimmed id "c9", but its blank title must not
    // overwrite the deal's own "Mine".
    const auto env = DealChat::fromEnvelopeOrNull(
        j(R"({"data":{"deal_chat":{"id":"d3","title":"Mine"},"conversation":{"id":"  c9  ","title":"  "}}})"));
    ASSERT_TRUE(env);
    EXPECT_EQ(env->conversationId, QStringLiteral("c9"));
    EXPECT_EQ(env->title, QStringLiteral("Mine"));
    // A numeric id makes the deal unreadable, and this variant answers with an empty result where
    // others throw.
    EXPECT_FALSE(DealChat::fromEnvelopeOrNull(j(R"({"data":{"deal_chat":{"id":7}}})")));

    // PENDING approval turns CANDIDATE into awaitingReview when it was read from item_state, not
    // when it came from status. A numeric item_state is passed over in favour of status. A missing
    // version becomes 1, and version_no 0 gives way to versionNo 3.
    struct ItemCase {
        const char* json;
        DocumentedItemStatus status;
        qint64 version;
    } items[] = {
        {R"({"id":"i","item_state":"CANDIDATE","counterparty_approval_state":"PENDING"})", DocumentedItemStatus::awaitingReview, 1},
        {R"({"id":"i","status":"CANDIDATE","counterparty_approval_state":"PENDING"})", DocumentedItemStatus::candidate, 1},
        {R"({"id":"i","item_state":4,"status":"approved","version_no":0,"versionNo":3})", DocumentedItemStatus::documented, 3},
    };
    for (const auto& c : items) {
        const DocumentedItem it = DocumentedItem::fromJson(j(c.json));
        EXPECT_EQ(it.status, c.status) << c.json;
        EXPECT_EQ(it.versionNo, c.version) << c.json;
    }
    DocumentedItem it;
    it.contentHash = QStringLiteral("abc");
    EXPECT_EQ(it.shortFingerprint(), QStringLiteral("abc"));
    // 56 zeros and 8 digits: the fingerprint is the last 8 characters, while a shorter hash such
    // as "abc" is returned whole.
    it.contentHash = QString(56, QLatin1Char('0')) + QStringLiteral("12345678");
    EXPECT_EQ(it.shortFingerprint(), QStringLiteral("12345678"));
    it.contentHash = QStringLiteral("  ");
    EXPECT_FALSE(it.shortFingerprint());
    // An empty user id must not count as the adder of an item built with defaults.
    EXPECT_FALSE(it.isAddedBy(QString()));
    EXPECT_THROW(DocumentedItem::fromEnvelope(j(R"({"data":[1]})")), ChatFormatError);
}

TEST(ChatParticipantRecords, SearchPagesNamesAndAvatar) {
    // A search may answer with one bare object instead of a list, in data or in data.results; both
    // become a page with one participant.
    EXPECT_EQ(ChatParticipantSearchPage::fromJson(j(R"({"data":{"public_account_id":"KX-1"}})")).participants.size(), 1u);
    EXPECT_EQ(ChatParticipantSearchPage::fromJson(j(R"({"data":{"results":{"publicAccountId":"KX-2"}}})")).participants.size(), 1u);
    EXPECT_TRUE(ChatParticipantSearchPage::fromJson(j(R"({"data":[]})")).participants.empty());
    const ChatParticipant p = ChatParticipant::fromJson(j(R"({"public_account_id":"KX-1","safe_name":"  ","display_name":" D ","country":"eg","account_type":""})"));
    // The blank safe_name is passed over and the display name is trimmed. Below, the country is
    // put in upper case and the empty account type becomes absent.
    EXPECT_EQ(p.bestName(), QStringLiteral("D"));
    EXPECT_EQ(p.country, QStringLiteral("EG"));
    EXPECT_FALSE(p.accountType);
    // A missing mode means the account avatar, whereas a mode that is present but not recognised
    // is reported as unknown.
    EXPECT_EQ(ChatProfileAvatar::fromEnvelope(j(R"({"data":{}})")).mode, ChatAvatarMode::accountAvatar);
    EXPECT_EQ(ChatProfileAvatar::fromEnvelope(j(R"({"data":{"avatar_mode":"OTHER"}})")).mode, ChatAvatarMode::unknown);
    EXPECT_EQ(BlockedUsersPage::fromJson(j(R"({"data":{"blocked_users":[{"blocked_public_account_id":"KX-3"},{}]}})")).users.size(), 1u);
}

TEST(ChatParticipantRecords, ResolveQueries) {
    // Typed phones are reduced to + and digits: 01012345678 drops its leading 0 and gains +20,
    // 0512345678 gains +966, and a leading 00 stands for +. Numbers that fit neither pattern are
    // invalid, as are Arabic-Indic digits.
    struct Case {
        const char* typed;
        const char* phone;  // null: not a phone query
        const char* id;     // null: not an id query
    } cases[] = {
        {"01012345678", "+201012345678", nullptr},
        {"010 1234 5678", "+201012345678", nullptr},
        {"00201012345678", "+201012345678", nullptr},
        {"201012345678", "+201012345678", nullptr},
        {"+20 (10) 1234-5678", "+201012345678", nullptr},
        {"0512345678", "+966512345678", nullptr},
        {"966512345678", "+966512345678", nullptr},
        {"kx-bcdfgh", nullptr, "KX-BCDFGH"},
        {"KX-ABCDEF", nullptr, nullptr},  // a vowel: no id, no phone
        {"1234567890", nullptr, nullptr},
        {"+1234567", nullptr, nullptr},
        {"٠١٠١٢٣٤٥٦٧٨", nullptr, nullptr},
        {"   ", nullptr, nullptr},
    };
    for (const auto& c : cases) {
        const ChatParticipantQuery q = chat_participant_query::resolve(QString::fromUtf8(c.typed));
        if (c.phone) {
            // ASSERT is needed before std::get, which throws when the variant holds another type.
            ASSERT_TRUE(std::holds_alternative<ChatPhoneQuery>(q)) << c.typed;
            EXPECT_EQ(std::get<ChatPhoneQuery>(q).phone, QString::fromLatin1(c.phone)) << c.typed;
        } else if (c.id) {
            ASSERT_TRUE(std::holds_alternative<ChatKxIdQuery>(q)) << c.typed;
            EXPECT_EQ(std::get<ChatKxIdQuery>(q).publicAccountId, QString::fromLatin1(c.id));
        } else {
            EXPECT_TRUE(std::holds_alternative<ChatInvalidQuery>(q)) << c.typed;
        }
    }
}

TEST(ChatCallRecords, ReadsStatesDurationsAndLogs) {
    // Here a present but unreadable value does not end the search: "not a date" yields to
    // startedAt and "x" to durationSeconds. A null state yields to status.
    const ChatCall c = ChatCall::fromJson(j(R"({"callId":"k","state":null,"status":" ringing ","media":"video",
        "started_at":"not a date","startedAt":1700000000000,"duration_seconds":"x","durationSeconds":30})"));
    EXPECT_EQ(c.state, ChatCallState::ringing);
    EXPECT_EQ(c.media, ChatCallMedia::video);
    EXPECT_EQ(c.startedAt, kInstant);
    EXPECT_EQ(c.durationSeconds, 30);
    // Negative durations become 0, and the text "12.9" below is cut to 12, not rounded to 13.
    EXPECT_EQ(ChatCall::fromJson(j(R"({"id":"k","duration_seconds":-5})")).durationSeconds, 0);
    EXPECT_EQ(ChatCall::fromJson(j(R"({"id":"k","duration_seconds":"12.9","state":"HELD"})")).durationSeconds, 12);
    EXPECT_EQ(ChatCall::fromJson(ChatCall::fromJson(j(R"({"id":"k","state":"MISSED"})")).toJson()).state, ChatCallState::missed);
    EXPECT_THROW(ChatCall::fromJson(j(R"({"id":" "})")), ChatFormatError);
    // Of three entries one has an id; the number and the entry with just a peer are skipped.
    EXPECT_EQ(ChatCallLogEntry::listFromJson(j(R"({"items":[{"id":"a"},3,{"peer":{}}]})")).size(), 1u);
    // A url alone is not enough to join, so the result is empty.
    EXPECT_FALSE(ChatCallLivekit::fromJsonOrNull(j(R"({"url":"wss://x"})")));
}

}  // namespace
