/*
 * Checks the plain functions behind the chat home list, mostly without a window: conversations
 * built by small helpers go in, and counts, filtered rows, titles, previews, badges and spoken
 * texts come out. The last test feeds such conversations to the list model and checks the order of
 * its rows. The language is state shared by the whole process, so the test that compares English
 * words holds an EnglishTexts for its whole length.
 */
#include <gtest/gtest.h>

#include "app/core/l10n/bidi_text.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/features/chat/presentation/home/chat_conversation_list.h"
#include "app/features/chat/presentation/home/chat_home_model.h"
#include "chat_presentation_support.h"

using namespace chat_presentation_test;

namespace {

// Puts English in force for one scope. The destructor brings back the earlier language even when
// an ASSERT returns early, so later tests do not inherit English.
struct EnglishTexts {
    // Initialised before the constructor body runs, so it holds the language that was in force
    // before the switch.
    QString before = RuntimeLocalizations::localeCode();
    EnglishTexts() { RuntimeLocalizations::use(QStringLiteral("en")); }
    ~EnglishTexts() { RuntimeLocalizations::use(before); }
};

// The count and the mark are set independently: a chat can be marked unread with a count of 0, or
// carry both, and the tests use each combination.
ChatConversation homeUnread(const char* id, qint64 count, bool marked = false, bool archived = false,
                        ChatConversationType type = ChatConversationType::normalDirect) {
    ChatConversation c = conversation(id, type);
    c.unreadCount = count;
    c.isMarkedUnread = marked;
    c.isArchivedForMe = archived;
    return c;
}

// State and role are given together because the action a deal asks for depends on both:
// awaitingShipment is the seller's turn and not the buyer's.
ChatConversation homeDeal(const char* id, ChatConversationState state, ChatDealRole role, bool archived = false) {
    ChatConversation c = conversation(id, ChatConversationType::dealChat);
    c.state = state;
    c.dealRole = role;
    c.isArchivedForMe = archived;
    return c;
}

TEST(ChatHomeModel, BadgesCountUnreadAndMarkedUnreadOutsideTheArchive) {
    const std::vector<ChatConversation> list{
        homeUnread("a", 3),
        homeUnread("b", 0, true),
        homeUnread("c", 5, false, true),  // archived: only the archived row counts it
        homeUnread("d", 0),
        homeUnread("e", 2, false, false, ChatConversationType::dealChat),
        homeUnread("f", 0, true, false, ChatConversationType::dealChat),
    };
    // Messages are summed, and a chat that is merely marked unread adds one: a gives 3, b 1, e 2
    // and f 1, which makes 7. The archived c, with its 5, stays out.
    EXPECT_EQ(chat_home::unreadTotal(list), 3 + 1 + 2 + 1);
    // The section badges count chats, not messages: a and b here, e and f for the deals, though a
    // alone has three unread messages.
    EXPECT_EQ(chat_home::chatsBadgeCount(list), 2);
    EXPECT_EQ(chat_home::dealsBadgeCount(list), 2);
    // The archived row counts chats as well: c makes it 1, not 5.
    const auto archived = chat_home::archivedCount(chat_home::archivedRowsFor(ChatListMode::all, list));
    EXPECT_EQ(archived.value, 1);
    EXPECT_TRUE(archived.unread);

    // The window badge: three unread in one chat and one marked unread is 4.
    EXPECT_EQ(chat_home::unreadTotal({homeUnread("x", 3), homeUnread("y", 0, true)}), 4);

    // 99 is the last number written out, 100 the first shown as "99+", and 0 gives no label at
    // all.
    for (auto [n, label] : std::vector<std::pair<int, const char*>>{{0, ""}, {1, "1"}, {99, "99"}, {100, "99+"}, {250, "99+"}})
        EXPECT_EQ(chat_home::badgeLabel(n), QString::fromLatin1(label)) << n;
}

TEST(ChatHomeModel, ArchivedRowShowsUnreadOrAllInTheMutedColour) {
    std::vector<ChatConversation> five;
    for (const char* id : {"1", "2", "3", "4", "5"}) five.push_back(homeUnread(id, 0, false, true));
    // With nothing unread, the value is the number of archived chats and the unread flag is false.
    auto count = chat_home::archivedCount(five);
    EXPECT_EQ(count.value, 5);
    EXPECT_FALSE(count.unread);
    // One chat now has two unread messages and another is marked unread. The value turns from all
    // five chats to the two unread ones, not to a sum of 3.
    five[0].unreadCount = 2;
    five[1].isMarkedUnread = true;
    count = chat_home::archivedCount(five);
    EXPECT_EQ(count.value, 2);
    EXPECT_TRUE(count.unread);
}

TEST(ChatHomeModel, SectionInForceAndModes) {
    using S = ChatSection;
    // The second argument is whether the sections are merged, the third whether shared content is
    // waiting. Waiting content leads to the chats list from either of the other sections.
    EXPECT_EQ(chat_home::sectionInForce(S::deals, false, true), S::chats) << "shared content waits on the chats list";
    EXPECT_EQ(chat_home::sectionInForce(S::statuses, false, true), S::chats);
    EXPECT_EQ(chat_home::sectionInForce(S::deals, true, false), S::chats) << "merged shows deals as all";
    EXPECT_EQ(chat_home::sectionInForce(S::statuses, true, false), S::statuses);
    // Merging turns the chats section into the list of all conversations; unmerged, the same
    // section lists chats without deals.
    EXPECT_EQ(chat_home::listModeFor(S::chats, true), ChatListMode::all);
    EXPECT_EQ(chat_home::listModeFor(S::chats, false), ChatListMode::chats);
    EXPECT_EQ(chat_home::listModeFor(S::deals, false), ChatListMode::deals);
}

TEST(ChatHomeModel, DealsFilterDefaultsAndRows) {
    // One archived deal chat that waits for the buyer's payment, no other deal chat.
    const std::vector<ChatConversation> onlyArchived{homeDeal("d1", ChatConversationState::awaitingPayment, ChatDealRole::buyer, true),
                                                     conversation("c1")};
    // No pick was made, so the default applies. It looks at archived deals too: d1 still needs the
    // buyer, and that is enough to choose needsYou even though the rows below leave it out.
    EXPECT_EQ(chat_home::dealsFilterInForce(std::nullopt, onlyArchived), DealsFilter::needsYou);
    EXPECT_EQ(chat_home::needsYouCount(onlyArchived), 1);
    EXPECT_TRUE(chat_home::rowsFor(ChatListMode::deals, onlyArchived, DealsFilter::needsYou).empty());
    EXPECT_FALSE(chat_home::hasUnarchivedDeal(onlyArchived)) << "so no filter bar and \"No deals here\"";

    const std::vector<ChatConversation> list{homeDeal("done", ChatConversationState::dealCompleted, ChatDealRole::seller),
                                             homeDeal("ship", ChatConversationState::awaitingShipment, ChatDealRole::seller),
                                             homeDeal("wait", ChatConversationState::awaitingShipment, ChatDealRole::buyer),
                                             conversation("chat")};
    EXPECT_EQ(chat_home::dealsFilterInForce(DealsFilter::all, list), DealsFilter::all) << "a pick stands";
    // Joins the ids of the filtered rows in order, so each comparison checks which deals pass as
    // well as that they keep the order of the list.
    const auto ids = [&](DealsFilter f) {
        QStringList out;
        for (const auto& c : chat_home::rowsFor(ChatListMode::deals, list, f)) out << c.id;
        return out.join(',');
    };
    // ship and wait are in the same state. The seller has to act and the buyer waits, so the role
    // decides, while the active filter takes both.
    EXPECT_EQ(ids(DealsFilter::needsYou), QStringLiteral("ship"));
    EXPECT_EQ(ids(DealsFilter::active), QStringLiteral("ship,wait"));
    EXPECT_EQ(ids(DealsFilter::done), QStringLiteral("done"));
    EXPECT_EQ(ids(DealsFilter::all), QStringLiteral("done,ship,wait"));
    // The chats mode drops the three deal chats and leaves the one plain chat, whatever the filter
    // says.
    EXPECT_EQ(chat_home::rowsFor(ChatListMode::chats, list, DealsFilter::all).size(), 1u);
    EXPECT_EQ(chat_home::rowsFor(ChatListMode::all, list, DealsFilter::needsYou).size(), 4u) << "no filter outside deals";
}

TEST(ChatHomeModel, TileTitlesPreviewsAndBadges) {
    EnglishTexts english;
    ChatConversation named = conversation("a");
    // A title of nothing but spaces counts as missing, so the display name takes its place.
    named.title = QStringLiteral("  ");
    named.displayName = QStringLiteral("Mona");
    EXPECT_EQ(chat_home::tileTitle(named), QStringLiteral("Mona"));
    // With neither title nor name the phone number is the title; without a phone as well, the type
    // of the conversation picks the words.
    ChatConversation phoneOnly = conversation("b");
    phoneOnly.phone = QStringLiteral("+201001234567");
    EXPECT_EQ(chat_home::tileTitle(phoneOnly), QStringLiteral("+201001234567"));
    EXPECT_EQ(chat_home::tileTitle(conversation("c", ChatConversationType::dealChat)), QStringLiteral("Deal chat"));
    EXPECT_EQ(chat_home::tileTitle(conversation("d", ChatConversationType::normalGroup)), QStringLiteral("Group chat"));
    EXPECT_EQ(chat_home::tileTitle(conversation("e")), QStringLiteral("Conversation"));
    EXPECT_EQ(chatConversationTitle(nullptr), QStringLiteral("Chats"));

    struct Preview {
        std::optional<QString> text;
        bool attachments, mine;
        const char* expected;
    };
    for (const Preview& p : std::vector<Preview>{{QStringLiteral("  hi "), false, false, "hi"},
                                                 {QStringLiteral("   "), true, false, "Attachment"},
                                                 {QStringLiteral("   "), true, true, "You: Attachment"},
                                                 {std::nullopt, false, false, "Media message"},
                                                 {QStringLiteral("ok"), false, true, "You: ok"}}) {
        ChatConversation c = conversation("p");
        // The message must exist before its fields are set through the arrow; a conversation fresh
        // from the helper has none, which is the "No messages yet" case further down.
        c.lastMessage = ChatLastMessage{};
        c.lastMessage->previewText = p.text;
        c.lastMessage->hasAttachments = p.attachments;
        c.lastMessage->senderIsMe = p.mine;
        // Compared through bidi::plain so that the table can hold bare words; the isolation itself
        // is checked in the Arabic case below.
        EXPECT_EQ(bidi::plain(chat_home::tilePreview(c)), QString::fromUtf8(p.expected));
    }
    {
        // An Arabic message in the English list: isolated, so its full stop stays at its own end.
        ChatConversation c = conversation("ar");
        c.lastMessage = ChatLastMessage{};
        c.lastMessage->previewText = QStringLiteral(u"تمام، وصلت.");
        c.lastMessage->senderIsMe = true;
        // The isolation encloses the message alone, with "You: " outside it, so the prefix keeps
        // the direction of the English line.
        EXPECT_EQ(chat_home::tilePreview(c), QStringLiteral("You: ") + bidi::isolate(QStringLiteral(u"تمام، وصلت.")));
    }
    EXPECT_EQ(chat_home::tilePreview(conversation("none")), QStringLiteral("No messages yet"));
    // Typing takes the place of the preview; without the flag this conversation, which has no last
    // message, would read "No messages yet".
    EXPECT_EQ(chatTileView(conversation("t"), true).preview, QStringLiteral("Typing…"));

    ChatConversation held = conversation("h");
    // The badge follows the state before the type: a direct chat with held money gets one, a deal
    // chat in the normal state falls back to "Deal", and a direct chat in the normal state gets
    // none.
    held.state = ChatConversationState::fundsHeld;
    EXPECT_EQ(chat_home::dealBadge(held).value_or(QString()), QStringLiteral("Money held")) << "not a deal chat, still a badge";
    EXPECT_EQ(chat_home::dealBadge(conversation("n", ChatConversationType::dealChat)).value_or(QString()), QStringLiteral("Deal"));
    EXPECT_FALSE(chat_home::dealBadge(conversation("plain")));

    EXPECT_EQ(chat_home::actionLabel(homeDeal("s", ChatConversationState::awaitingShipment, ChatDealRole::seller)).value_or(QString()),
              QStringLiteral("Deliver"));
    EXPECT_FALSE(chat_home::actionLabel(homeDeal("b", ChatConversationState::awaitingShipment, ChatDealRole::buyer)));

    // The drawn badge is capped while the spoken text is not, so 150 unread messages are shown as
    // "99+" but heard in full.
    ChatTileView v = chatTileView(homeUnread("u", 150), false);
    EXPECT_EQ(v.unreadBadge, QStringLiteral("99+"));
    EXPECT_TRUE(v.spoken.contains(QStringLiteral("150 unread messages"))) << "the spoken count is exact";
    EXPECT_TRUE(chatTileView(homeUnread("one", 1), false).spoken.endsWith(QStringLiteral("1 unread message"))) << "one takes the singular";
    EXPECT_EQ(chat_home::unreadSpokenLabel(2), QStringLiteral("2 unread messages"));
    v = chatTileView(homeUnread("m", 3, true), false);
    EXPECT_EQ(v.unreadBadge, QStringLiteral("3"));
    EXPECT_FALSE(v.markedUnreadDot) << "a count wins over the dot";
    EXPECT_TRUE(chatTileView(homeUnread("z", 0, true), false).markedUnreadDot);
    EXPECT_EQ(dealsFilterLabel(DealsFilter::needsYou, 0), QStringLiteral("Needs you"));
    EXPECT_EQ(dealsFilterLabel(DealsFilter::needsYou, 2), QStringLiteral("Needs you 2"));
    // Heard with the pause of the shown language.
    EXPECT_TRUE(chatTileView(homeUnread("one", 1), false).spoken.contains(QStringLiteral(", 1 unread message")));
    // The spoken text is put together at the time of the call, so it is taken while Arabic is in
    // force and English is set again before the checks. Arabic separates the parts with its own
    // comma, "،".
    RuntimeLocalizations::use(QStringLiteral("ar"));
    const QString arabic = chatTileView(homeUnread("one", 1), false).spoken;
    RuntimeLocalizations::use(QStringLiteral("en"));
    EXPECT_FALSE(arabic.contains(QStringLiteral(", "))) << arabic.toStdString();
    EXPECT_TRUE(arabic.contains(QStringLiteral("، "))) << arabic.toStdString();
}

TEST(ChatHomeModel, ListModelRowsHeadersFirst) {
    ChatConversationListModel model;
    // The third argument holds the ids of the chats where someone is typing. The archived count
    // adds a header row, so two conversations make three rows and b, the one typing, stands at row
    // 2.
    model.setContent(chat_home::ArchivedCount{2, true}, {conversation("a"), conversation("b")}, {QStringLiteral("b")});
    ASSERT_EQ(model.rowCount(), 3);
    EXPECT_EQ(model.rowAt(0).kind, ChatHomeRowKind::archived);
    EXPECT_EQ(model.rowAt(1).conversation.id, QStringLiteral("a"));
    EXPECT_TRUE(model.rowAt(2).view.typing);
}

}  // namespace
