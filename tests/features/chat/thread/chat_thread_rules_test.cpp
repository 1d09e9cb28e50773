/*
 * Checks the chat thread's presentation rules through plain function calls, with no widgets:
 * message grouping, time labels, link detection and routing, refusal texts and sheet rows. Most
 * tests run a table of inputs through one function and compare the result with a literal, and
 * SCOPED_TRACE names the row that failed. Helpers boil structured results down to strings so that
 * a whole expected layout fits in one comparison. Clock-dependent functions receive "now" or
 * "today" as an argument, which keeps the results independent of the day the tests run. One test
 * changes the process time zone and has to put it back before it ends.
 */
#include <gtest/gtest.h>

#include <QTimeZone>

#include <cstdlib>
#include <ctime>

#include "app/core/router/route_table.h"
#include "app/features/chat/presentation/thread/chat_contact_sheets.h"
#include "app/features/chat/presentation/thread/chat_link_text.h"
#include "app/features/chat/presentation/thread/chat_message_actions_sheet.h"
#include "app/features/chat/presentation/thread/chat_thread_items.h"
#include "app/features/chat/presentation/thread/chat_thread_texts.h"
#include "app/features/chat/presentation/thread/chat_time_labels.h"

namespace {

// Always fills sentAt, even when given an invalid QDateTime, so a case that wants no send time
// must clear the field afterwards.
ChatMessage ruleMsg(const QString& sender, const QDateTime& at, bool pending = false) {
    // The counter lives across calls, so messages get distinct ids (r1, r2, ...) throughout the
    // run.
    static int n = 0;
    ChatMessage m;
    m.id = QStringLiteral("r") + QString::number(++n);
    m.senderId = sender;
    m.sentAt = at;
    m.pending = pending;
    return m;
}

// Encodes the item list with one letter per item, plus two marks for unusual states: "?" is a
// message that neither continues its group nor shows meta, and "!" follows a "g" that shows meta
// as well. Two grouped messages under one date give "|gm".
QString shape(const std::vector<ChatThreadItem>& items) {
    QString out;
    for (const auto& it : items) {
        if (it.kind == ChatThreadItem::Kind::dateSeparator) out += QLatin1Char('|');
        else out += it.continuesGroup ? QLatin1Char('g') : (it.showMeta ? QLatin1Char('m') : QLatin1Char('?'));
        if (it.kind == ChatThreadItem::Kind::message && it.continuesGroup && it.showMeta) out += QLatin1Char('!');
    }
    return out;
}

TEST(ChatThreadItems, GroupsWithinThreeMinutesOnOneDayFromOneSender) {
    const QDateTime t0(QDate(2026, 5, 10), QTime(10, 0));
    struct Case {
        const char* name;
        std::vector<ChatMessage> list;
        const char* shape;  // "|" separator, "g" continues its group, "m" ends it with its meta line
    };
    // The limit is inclusive: 180 s still groups and 181 s does not. Equal senders are not enough
    // when the id is empty or when the second message is earlier than the first. The midnight pair
    // is only 60 s apart, yet the new day brings a separator and ends the group. In the row
    // without a send time, the third message gets no second separator, because its day was already
    // announced.
    const std::vector<Case> cases = {
        {"180 s apart", {ruleMsg("a", t0), ruleMsg("a", t0.addSecs(180))}, "|gm"},
        {"181 s apart", {ruleMsg("a", t0), ruleMsg("a", t0.addSecs(181))}, "|mm"},
        {"other sender", {ruleMsg("a", t0), ruleMsg("b", t0.addSecs(10))}, "|mm"},
        {"empty sender", {ruleMsg("", t0), ruleMsg("", t0.addSecs(10))}, "|mm"},
        {"out of order", {ruleMsg("a", t0), ruleMsg("a", t0.addSecs(-5))}, "|mm"},
        {"across midnight",
         {ruleMsg("a", QDateTime(QDate(2026, 5, 10), QTime(23, 59, 30))), ruleMsg("a", QDateTime(QDate(2026, 5, 11), QTime(0, 0, 30)))},
         "|m|m"},
        {"no send time adds no separator",
         {ruleMsg("a", t0), ruleMsg("b", QDateTime()), ruleMsg("a", t0.addSecs(60))},
         "|mmm"},
        {"pending keeps its meta inside a group", {ruleMsg("a", t0, true), ruleMsg("a", t0.addSecs(5))}, "|g!m"},
    };
    // Copies each case because the table is const and the loop below edits its messages.
    for (auto c : cases) {
        SCOPED_TRACE(c.name);
        // An optional holding an invalid QDateTime still counts as set. Resetting it gives the
        // builder a message that truly has no send time.
        for (auto& m : c.list)
            if (!m.sentAt->isValid()) m.sentAt.reset();
        EXPECT_EQ(shape(buildChatThreadItems(c.list)), QString::fromLatin1(c.shape));
    }
}

TEST(ChatTimeLabels, ListLabelsCountCalendarDays) {
    // Ten minutes past midnight separates calendar days from elapsed hours: 23:50 on the 19th is
    // only 20 minutes earlier but must read "Yesterday". Three days back gives the weekday, ten
    // days back the day and month, and another year the full numeric date.
    const QDateTime now(QDate(2026, 5, 20), QTime(0, 10));  // a Wednesday
    struct Case {
        QDateTime at;
        const char* en;
    };
    const std::vector<Case> cases = {
        {QDateTime(QDate(2026, 5, 19), QTime(23, 50)), "Yesterday"},
        {QDateTime(QDate(2026, 5, 20), QTime(0, 5)), "00:05"},
        {QDateTime(QDate(2026, 5, 21), QTime(9, 5)), "09:05"},  // the future: its clock
        {QDateTime(QDate(2026, 5, 17), QTime(12, 0)), "Sunday"},
        {QDateTime(QDate(2026, 5, 10), QTime(12, 0)), "10 May"},
        {QDateTime(QDate(2025, 12, 30), QTime(12, 0)), "30/12/2025"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.en);
        EXPECT_EQ(chatTimeLabel(c.at, now, true), QString::fromLatin1(c.en));
    }
    EXPECT_EQ(chatTimeLabel(QDateTime(QDate(2026, 5, 19), QTime(8, 0)), now, false), QStringLiteral("أمس"));
    // A missing time yields an empty label, not a placeholder, in both label functions.
    EXPECT_EQ(chatTimeLabel(std::nullopt, now, true), QString());
    EXPECT_EQ(chatClockLabel(QDateTime(QDate(2026, 5, 20), QTime(21, 30))), QStringLiteral("21:30"));
    EXPECT_EQ(chatClockLabel(std::nullopt), QString());
}

TEST(ChatTimeLabels, YesterdaySurvivesADaylightSavingChange) {
    // The day after the spring change has a 23-hour gap between the two midnights.
    const QByteArray oldTz = qgetenv("TZ");
    // Local QDateTime values follow the process zone, so TZ is set before any of them is built,
    // and tzset makes the C library reread it. The checks use EXPECT, which carries on after a
    // failure, so the restore at the end is still reached; ASSERT would return early.
    qputenv("TZ", "Europe/Berlin");
    tzset();
    const QDateTime sent(QDate(2026, 3, 29), QTime(10, 0));
    // Dividing the 23 hours between these midnights by 24 would truncate to 0 days and lose
    // "Yesterday".
    const QDateTime now(QDate(2026, 3, 30), QTime(9, 0));
    EXPECT_EQ(chatTimeLabel(sent, now, true), QStringLiteral("Yesterday"));
    // After the autumn change (a 25-hour day) two calendar days are still two.
    const QDateTime autumn(QDate(2026, 10, 25), QTime(10, 0));
    // Only 38.5 hours have passed here, so counting whole 24-hour spans would give 1 day and the
    // wrong label.
    EXPECT_EQ(chatTimeLabel(autumn, QDateTime(QDate(2026, 10, 27), QTime(0, 30)), true), QStringLiteral("Sunday"));
    // qgetenv returns an empty array for an unset variable, so an empty saved value is restored by
    // unsetting TZ.
    if (oldTz.isEmpty()) qunsetenv("TZ");
    else qputenv("TZ", oldTz);
    tzset();
}

TEST(ChatTimeLabels, DaySeparators) {
    const QDate today(2026, 5, 20);
    EXPECT_EQ(chatDateSeparatorLabel(today, today, true), QStringLiteral("Today"));
    EXPECT_EQ(chatDateSeparatorLabel(today.addDays(-1), today, true), QStringLiteral("Yesterday"));
    EXPECT_EQ(chatDateSeparatorLabel(today.addDays(-1), today, false), QStringLiteral("أمس"));
    // Separators spell the month out and add the year only when it differs from today's.
    EXPECT_EQ(chatDateSeparatorLabel(QDate(2026, 3, 3), today, true), QStringLiteral("3 March"));
    EXPECT_EQ(chatDateSeparatorLabel(QDate(2025, 3, 3), today, true), QStringLiteral("3 March 2025"));
}

// Cuts the links out of the original text by their offsets; end is exclusive, so end minus start
// is the length.
QStringList linksOf(const QString& text) {
    QStringList out;
    for (const auto& p : chatTextPieces(text))
        if (p.isLink()) out << text.mid(p.start, p.end - p.start);
    return out;
}

TEST(ChatLinkText, LinksLeaveSentencePunctuationOut) {
    EXPECT_EQ(linksOf(QStringLiteral("See www.example.com.")), QStringList{"www.example.com"});
    EXPECT_EQ(linksOf(QStringLiteral("(https://a.example/x)")), QStringList{"https://a.example/x"});
    EXPECT_EQ(linksOf(QStringLiteral("افتح https://a.example/p، ثم")), QStringList{"https://a.example/p"});
    EXPECT_EQ(linksOf(QStringLiteral("corvelpay://deal/T1 and HTTP://B.example/q!")),
              (QStringList{"corvelpay://deal/T1", "HTTP://B.example/q"}));
    EXPECT_TRUE(linksOf(QStringLiteral("no links here, example.com")).isEmpty());
}

TEST(ChatLinkText, LedgerPhrasesInsideLinksAreNotMarked) {
    const QString text = QStringLiteral("https://x.example/100 and 50 on me");
    LedgerWord inLink;
    // Offsets 18 to 21 cover the "100" that ends the URL, and 26 to 34 cover "50 on me". The link
    // wins the overlap, so the first word yields no piece of its own.
    inLink.start = 18;
    inLink.end = 21;
    LedgerWord outside;
    outside.start = 26;
    outside.end = 34;
    const auto pieces = chatTextPieces(text, {inLink, outside});
    // Asserted because the lines below index both pieces. The plain " and " between them produces
    // no piece.
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_TRUE(pieces[0].isLink());
    EXPECT_FALSE(pieces[1].isLink());
    EXPECT_EQ(pieces[1].start, 26);
}

TEST(ChatLinkText, DealLinksOpenInsideOnlyWhenWellFormedAndRouted) {
    const RouteTable table(appRouteList(RouteGroups{}));
    struct Case {
        const char* link;
        ChatLinkTarget::Kind kind;
        const char* location;
    };
    using K = ChatLinkTarget::Kind;
    // Three outcomes: a deal link with a usable token, or none, opens inside; other well-formed
    // links go external; the rest are invalid. Percent escapes matter because %2F decodes to "/"
    // and %3F to "?", so "a%2F..%2Fwallet" would become a path that climbs out of the deal route.
    const std::vector<Case> cases = {
        {"corvelpay://deal/TOKEN_1", K::inApp, "/deal/TOKEN_1"},
        {"corvelpay://deal", K::inApp, "/trades"},
        {"https://corvelpay.com/deal/AB-12", K::inApp, "/deal/AB-12"},
        {"https://corvelpay.com/deal", K::inApp, "/trades"},
        {"https://corvelpay.com/help", K::external, ""},
        {"www.example.com", K::external, ""},
        {"corvelpay://wallet/send", K::external, ""},
        // A token that could change the location is not followed.
        {"corvelpay://deal/..", K::invalid, ""},
        {"corvelpay://deal/a%2F..%2Fwallet", K::invalid, ""},
        {"https://corvelpay.com/deal/x%3Fnext=%2Fsend", K::invalid, ""},
        {"not a link", K::invalid, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.link);
        const ChatLinkTarget t = chatLinkTarget(QString::fromLatin1(c.link), table);
        EXPECT_EQ(t.kind, c.kind);
        // The location is compared only for in-app targets; the empty strings in the other rows
        // are not checked.
        if (c.kind == K::inApp) { EXPECT_EQ(t.location, QString::fromLatin1(c.location)); }
    }
    EXPECT_EQ(chatLinkTarget(QStringLiteral("www.example.com"), table).url.toString(), QStringLiteral("https://www.example.com"));
}

TEST(ChatThreadTexts, ToolRefusalsByReasonThenByAction) {
    // Equal texts for edit and delete show that a known reason decides before the action does. An
    // unknown or absent reason falls back to the action's own text.
    EXPECT_EQ(chatMessageToolsError("message_tools_forbidden", QStringLiteral("edit_window_elapsed"), ChatToolAction::edit),
              chatMessageToolsError("message_tools_forbidden", QStringLiteral("edit_window_elapsed"), ChatToolAction::delete_));
    EXPECT_EQ(chatMessageToolsError("message_tools_forbidden", QStringLiteral("something_new"), ChatToolAction::edit),
              chatToolFallback(ChatToolAction::edit));
    EXPECT_EQ(chatMessageToolsError("message_tools_server_error", std::nullopt, ChatToolAction::react),
              chatToolFallback(ChatToolAction::react));
    EXPECT_NE(chatAttachmentMessage("other", true), chatAttachmentMessage("other", false));
    EXPECT_EQ(chatAttachmentMessage("attachment_not_found", true), chatAttachmentMessage("attachment_unavailable", false));
}

TEST(ChatSheets, RowsFollowTheirOptions) {
    ChatMessageSheetOptions none;
    // Reply needs no flag, so the default options still give one row.
    const auto onlyReply = chatMessageSheetRows(none);
    ASSERT_EQ(onlyReply.size(), 1u);
    EXPECT_EQ(onlyReply[0].action, ChatMessageMenuAction::reply);
    ChatMessageSheetOptions all;
    all.offerAddToLedger = all.offerCopy = all.offerDelete = all.offerDocument = all.offerEdit = all.offerExcerptEnd =
        all.offerExcerptStart = all.offerForward = all.offerSaveToVault = true;
    QStringList keys;
    for (const auto& r : chatMessageSheetRows(all)) keys << r.key;
    // Compares order as well as presence: the nine flags plus reply give ten rows, with delete
    // last.
    EXPECT_EQ(keys, (QStringList{"chatMessageReplyAction", "chatMessageCopyAction", "chatMessageEditAction", "chatMessageForwardAction",
                                 "chatMessageDocumentAction", "chatMessageAddToLedgerAction", "chatMessageSaveToVaultAction",
                                 "chatMessageExcerptStartAction", "chatMessageExcerptEndAction", "chatMessageDeleteAction"}));

    EXPECT_EQ(chatContactSheetActions(std::nullopt).size(), 4u);
    // A name made only of spaces is expected to give as many actions as no name at all.
    EXPECT_EQ(chatContactSheetActions(QStringLiteral("   ")).size(), 4u);
    EXPECT_EQ(chatContactSheetActions(QStringLiteral("Mona")).at(1), ChatContactSheetAction::copyNameAndNumber);
}

}  // namespace
