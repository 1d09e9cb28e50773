/*
 * Checks the ledger's pure logic with neither widgets nor a network: JSON text goes through the
 * fromJson readers into records, rule functions turn records into choices and permissions, and
 * formatters turn them into wording. The helpers obj, page and line build inputs from short
 * literals, so a case spells out little beyond what it is about. Language and the current day
 * reach the rules and formatters as arguments, which keeps the expectations free of the machine's
 * clock and locale. The one piece of shared state is the process's TZ variable, which the daylight
 * saving test changes and puts back at its end.
 */
#include <gtest/gtest.h>

#include <ctime>

#include "app/core/l10n/runtime_localizations.h"
#include "app/features/ledger/domain/ledger_records.h"
#include "app/features/ledger/domain/ledger_rules.h"
#include "app/features/ledger/presentation/widgets/ledger_format.h"
#include "tests/features/ledger/ledger_test_text.h"

namespace {

// Takes the parsed value without looking at how the parsing went, so a typing error in a literal
// shows up only through the expectations on the fields.
json::Object obj(const char* text) { return json::parse(QByteArray(text)).value.toObject(); }

// The readers turn absent, mistyped and unreadable fields into empty values instead of failing the
// whole record. The cases below fix which odd forms are still accepted and which are dropped.
TEST(LedgerRecords, TolerantReaders) {
    const ChatLedgerDto empty = ChatLedgerDto::fromJson({});
    EXPECT_FALSE(empty.ledgerEnabled);
    EXPECT_FALSE(empty.meVerified || empty.peerVerified);
    EXPECT_FALSE(empty.peer.has_value());
    EXPECT_TRUE(empty.pages.empty() && empty.recordedMessageIds.isEmpty() && empty.incomingRequests.empty());
    EXPECT_FALSE(empty.defaultPageId.has_value());

    struct Case {
        const char* json;
        qint64 drafts;
        bool isDefault;
        const char* balance;
        bool settled;
    };
    // A count may come as text, and 2.9 loses its fraction to become 2, while "many" becomes 0.
    // The text "true" counts as true, but 1 and "yes" do not. A balance ends up as text whether it
    // was sent as a number or a string, and a time that cannot be read, such as "soon", leaves the
    // field unset.
    const Case cases[] = {
        {R"({"draft_count":"3","is_default":"true","open_balance_minor":1500,"settled_at":"2025-01-02T10:00:00Z"})", 3, true,
         "1500", true},
        {R"({"draft_count":2.9,"is_default":1,"open_balance_minor":"-975","settled_at":"soon"})", 2, false, "-975", false},
        {R"({"draft_count":"many","is_default":"yes"})", 0, false, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        const ChatLedgerPageSummaryDto p = ChatLedgerPageSummaryDto::fromJson(obj(c.json));
        EXPECT_EQ(p.draftCount, c.drafts);
        EXPECT_EQ(p.isDefault, c.isDefault);
        EXPECT_EQ(p.openBalanceMinor, QString::fromLatin1(c.balance));
        EXPECT_EQ(p.settledAt.has_value(), c.settled);
    }

    // An object where a list belongs gives an empty list, not a list holding that one object.
    EXPECT_TRUE(ChatLedgerDto::fromJson(obj(R"({"pages":{"id":"p"}})")).pages.empty());
    // The two lists treat stray entries differently: the bare "x" is dropped from the pages,
    // whereas among the message ids only the null goes and the number 7 is kept as the text "7".
    const ChatLedgerDto mixed = ChatLedgerDto::fromJson(
        obj(R"({"pages":["x",{"id":"p1","title":"Rent"}],"recorded_message_ids":["m1",null,7]})"));
    ASSERT_EQ(mixed.pages.size(), 1u);
    EXPECT_EQ(mixed.pages[0].title, QStringLiteral("Rent"));
    EXPECT_EQ(mixed.recordedMessageIds, (QStringList{QStringLiteral("m1"), QStringLiteral("7")}));

    // camelCase keys are not read.
    EXPECT_FALSE(ChatLedgerDto::fromJson(obj(R"({"ledgerEnabled":true})")).ledgerEnabled);

    // One JSON object fills both the change and the line inside it. The struck line's id "gone"
    // matches nothing in current_lines, and it must still be kept as sent.
    const ChatLedgerRequestDto r = ChatLedgerRequestDto::fromJson(obj(
        R"({"changes":[{"id":"c1","change":"STRIKE","strikes_line_id":"gone","kind":"STRIKE","struck_at":"2025-01-01T00:00:00Z","match":"MATCH"}],
            "current_lines":[{"id":"l1","amount_minor":"500"}]})"));
    ASSERT_EQ(r.changes.size(), 1u);
    EXPECT_TRUE(r.changes[0].isStrike());
    EXPECT_EQ(r.changes[0].line.strikesLineId, QStringLiteral("gone"));
    EXPECT_TRUE(r.changes[0].struckAt.has_value());

    // Unlike the pages, attachments keep an entry that is not an object, so the bare 3 is counted
    // here and whoever uses the list has to cope with it. A single object in place of the list
    // still gives none.
    const ChatLedgerMessageDto m = ChatLedgerMessageDto::fromJson(obj(R"({"attachments":[{"id":"a"},3]})"));
    EXPECT_EQ(m.attachments.size(), 2u);
    EXPECT_TRUE(ChatLedgerMessageDto::fromJson(obj(R"({"attachments":{"id":"a"}})")).attachments.empty());
}

// Only the presence of settledAt matters to the rules tested with these pages, so the current time
// will do. The title is read as UTF-8, the id and currency as Latin-1.
ChatLedgerPageSummaryDto page(const char* id, const char* title, const char* currency, bool settled = false) {
    ChatLedgerPageSummaryDto p;
    p.id = QString::fromLatin1(id);
    p.title = QString::fromUtf8(title);
    p.currency = QString::fromLatin1(currency);
    if (settled) p.settledAt = QDateTime::currentDateTimeUtc();
    return p;
}

// A name is the strongest wish, then the currency, then the default page, and a settled page is
// passed over.
TEST(LedgerNotebookPage, ChoosesByNameDefaultAndCurrency) {
    ChatLedgerDto ledger;
    ledger.pages = {page("A", "Account", "EGP"), page("B", "Rent", "USD")};
    ledger.defaultPageId = QStringLiteral("A");
    // Turns "no page" into the text "none", so that a hit and a miss are compared in the same way
    // and a failure prints the id that was chosen.
    const auto pick = [&](std::optional<QString> currency, std::optional<QString> name) {
        const auto p = ledgerNotebookPage(ledger, currency, name);
        return p ? p->id : QStringLiteral("none");
    };
    EXPECT_EQ(pick(std::nullopt, std::nullopt), QStringLiteral("A"));
    // The default page A is in EGP, so asking for USD must pass it over; asking for EUR finds
    // nothing and does not fall back to the default.
    EXPECT_EQ(pick(QStringLiteral("USD"), std::nullopt), QStringLiteral("B"));
    EXPECT_EQ(pick(QStringLiteral("EUR"), std::nullopt), QStringLiteral("none"));
    // The name wins although no page is in EUR. Matching works in both directions: "rent money"
    // contains the title "Rent", and "ren" below is contained in it. Case and outer spaces do not
    // count.
    EXPECT_EQ(pick(QStringLiteral("EUR"), QStringLiteral("rent money")), QStringLiteral("B"));
    EXPECT_EQ(pick(std::nullopt, QStringLiteral("ren")), QStringLiteral("B"));
    EXPECT_EQ(pick(std::nullopt, QStringLiteral("  RENT  ")), QStringLiteral("B"));

    // With its default settled the ledger falls to the next open page, B; once B is settled too
    // there is no page left to write on.
    ledger.pages[0].settledAt = QDateTime::currentDateTimeUtc();  // the default is settled
    EXPECT_EQ(pick(std::nullopt, std::nullopt), QStringLiteral("B"));
    ledger.pages[1].settledAt = QDateTime::currentDateTimeUtc();
    EXPECT_EQ(pick(std::nullopt, std::nullopt), QStringLiteral("none"));

    // A title that folds to nothing never matches a name.
    ChatLedgerDto blank;
    // The blank title stands first on purpose of order: an empty text is contained in every name,
    // so a plain containment test would stop at X and never reach "Trip".
    blank.pages = {page("X", "  ", "EGP"), page("Y", "Trip", "EGP")};
    EXPECT_EQ(ledgerNotebookPage(blank, std::nullopt, QStringLiteral("trip"))->id, QStringLiteral("Y"));
}

// Ages are counted back from the same fixed noon that the similar-line test uses as its present,
// so a line of 7 days is exactly seven days old there. No age leaves the line without a creation
// time.
ChatLedgerLineDto line(const char* id, const char* status, const char* minor, std::optional<qint64> agoDays,
                       const char* kind = "ENTRY", const char* direction = "OWES_ME") {
    ChatLedgerLineDto l;
    l.id = QString::fromLatin1(id);
    l.kind = QString::fromLatin1(kind);
    l.status = QString::fromLatin1(status);
    l.amountMinor = QString::fromLatin1(minor);
    l.direction = QString::fromLatin1(direction);
    if (agoDays) l.createdAt = QDateTime(QDate(2025, 1, 29), QTime(12, 0), Qt::UTC).addDays(-*agoDays);
    return l;
}

TEST(LedgerSimilarLine, NewestRecentMatchingEntry) {
    const QDateTime now(QDate(2025, 1, 29), QTime(12, 0), Qt::UTC);
    // Looks for 50000 minor units in the direction OWES_ME; the helper's default direction
    // therefore matches, and a case changes only what it wants to differ.
    const auto similar = [&](std::vector<ChatLedgerLineDto> lines) {
        const auto l = ledgerSimilarLine(lines, 50000, QStringLiteral("OWES_ME"), now);
        return l ? l->id : QStringLiteral("none");
    };
    ChatLedgerLineDto struck = line("s", "APPROVED", "50000", 1);
    struck.struck = true;
    // Each candidate breaks one condition and meets the others: eight days old, struck, a STRIKE
    // entry, a draft, rejected, the opposite direction, 5000 instead of 50000. If one filter were
    // lost, the id of the line that slipped through would appear in place of "none".
    EXPECT_EQ(similar({line("old", "APPROVED", "50000", 8), struck, line("k", "APPROVED", "50000", 1, "STRIKE"),
                       line("d", "DRAFT", "50000", 1), line("r", "REJECTED", "50000", 1),
                       line("o", "APPROVED", "50000", 1, "ENTRY", "I_OWE"), line("x", "PENDING", "5000", 1)}),
              QStringLiteral("none"));
    // The newest match wins wherever it stands in the list: b is one day old, between lines of
    // three and two days. A pending line counts as well as an approved one.
    EXPECT_EQ(similar({line("a", "APPROVED", "50000", 3), line("b", "PENDING", "50000", 1), line("c", "APPROVED", "50000", 2)}),
              QStringLiteral("b"));
    // Exactly seven days old still counts.
    EXPECT_EQ(similar({line("edge", "APPROVED", "50000", 7)}), QStringLiteral("edge"));
    // A line without a time is only taken when it comes first.
    EXPECT_EQ(similar({line("t", "APPROVED", "50000", 2), line("n", "APPROVED", "50000", std::nullopt)}), QStringLiteral("t"));
    // Here the undated line is taken first and then gives way to the dated one, so t wins in both
    // orders. Alone, the undated line is still returned.
    EXPECT_EQ(similar({line("n", "APPROVED", "50000", std::nullopt), line("t", "APPROVED", "50000", 2)}), QStringLiteral("t"));
    EXPECT_EQ(similar({line("n", "APPROVED", "50000", std::nullopt)}), QStringLiteral("n"));
}

// These rules read states where several flags can be set at once, so the cases mostly fix which
// flag outranks which, and what an unknown status falls back to.
TEST(LedgerRules, CanDecideBadgesAndBanners) {
    ChatLedgerRequestDto r;
    r.status = QStringLiteral("PENDING");
    EXPECT_TRUE(ledgerCanDecide(r));
    r.requestedByMe = true;
    EXPECT_FALSE(ledgerCanDecide(r));
    r.requestedByMe = false;
    // Statuses are compared with their exact case: "pending" is not "PENDING" and gives no right
    // to decide.
    r.status = QStringLiteral("pending");
    EXPECT_FALSE(ledgerCanDecide(r));
    EXPECT_FALSE(ledgerCanDecide(ChatLedgerRequestDto::fromJson({})));

    // Settled outranks waiting for approval, and both outrank the page's own status. An unknown
    // status is shown as onlyYou, so it does not claim an approval that nobody gave.
    EXPECT_EQ(ledgerPageBadgeOf(QStringLiteral("SHARED"), true, false), LedgerPageBadge::awaitingApproval);
    EXPECT_EQ(ledgerPageBadgeOf(QStringLiteral("SHARED"), true, true), LedgerPageBadge::settled);
    EXPECT_EQ(ledgerPageBadgeOf(QStringLiteral("SHARED"), false, false), LedgerPageBadge::approvedByBoth);
    EXPECT_EQ(ledgerPageBadgeOf(QStringLiteral("ODD"), false, false), LedgerPageBadge::onlyYou);

    // When both sides have asked to settle, the other person's request is the one shown. With both
    // requests set settling at once is refused even though canSettle is true; it is allowed again
    // when neither is left.
    ChatLedgerPageDto p;
    p.canSettle = true;
    p.settleRequestedByMe = true;
    p.settleRequestedByPeer = true;
    EXPECT_EQ(ledgerSettleBannerOf(p), LedgerSettleBanner::askedByPeer);
    EXPECT_FALSE(ledgerMaySettleNow(p));
    p.settleRequestedByPeer = false;
    EXPECT_EQ(ledgerSettleBannerOf(p), LedgerSettleBanner::askedByMe);
    p.settleRequestedByMe = false;
    EXPECT_EQ(ledgerSettleBannerOf(p), LedgerSettleBanner::none);
    EXPECT_TRUE(ledgerMaySettleNow(p));
    // A settled page shows the settled banner even while the other person's request is still set.
    p.settledAt = QDateTime::currentDateTimeUtc();
    p.settleRequestedByPeer = true;
    EXPECT_EQ(ledgerSettleBannerOf(p), LedgerSettleBanner::settled);

    // The struck flag outranks the status, so an approved line that was struck is tagged as
    // struck. A status that is not known is tagged as a draft.
    ChatLedgerLineDto l;
    l.struck = true;
    l.status = QStringLiteral("APPROVED");
    EXPECT_EQ(ledgerLineStatusTagOf(l), LedgerLineStatusTag::struck);
    l.struck = false;
    EXPECT_EQ(ledgerLineStatusTagOf(l), LedgerLineStatusTag::approved);
    l.status = QStringLiteral("DRAFT");
    EXPECT_EQ(ledgerLineStatusTagOf(l), LedgerLineStatusTag::draft);
    l.status = QStringLiteral("WHATEVER");
    EXPECT_EQ(ledgerLineStatusTagOf(l), LedgerLineStatusTag::draft);
}

// Goes through the actions offered on one line: an approved line may be struck, one's own line may
// be taken back, and a line with a source message can lead to it.
TEST(LedgerRules, PermissionTableOfLineActions) {
    ChatLedgerPageDto p;
    p.id = QStringLiteral("p");
    ChatLedgerLineDto approved = line("a", "APPROVED", "500", 1);
    // This pending strike points at line "a", which is what keeps "a" from being struck a second
    // time.
    ChatLedgerLineDto strike = line("s", "PENDING", "0", 0, "STRIKE");
    strike.strikesLineId = QStringLiteral("a");
    // The page holds only the approved line and its strike. The other lines are handed to the rule
    // by themselves, so their results do not come from the page's list.
    p.lines = {approved, strike};

    struct Case {
        const char* what;
        ChatLedgerLineDto line;
        bool strike, takeBack, source;
    };
    ChatLedgerLineDto mineRejected = line("r", "REJECTED", "500", 1);
    mineRejected.authorIsMe = true;
    ChatLedgerLineDto minePendingInRequest = line("q", "PENDING", "500", 1);
    minePendingInRequest.authorIsMe = true;
    minePendingInRequest.inRequest = true;
    // Differs from the line above only in inRequest, so the two table rows show that this flag
    // alone stops a line from being taken back.
    ChatLedgerLineDto minePending = minePendingInRequest;
    minePending.inRequest = false;
    ChatLedgerLineDto theirsWithSource = line("t", "PENDING", "500", 1);
    theirsWithSource.sourceMessageId = QStringLiteral("m1");
    ChatLedgerLineDto struckLine = approved;
    struckLine.struck = true;
    ChatLedgerLineDto otherApproved = line("b", "APPROVED", "500", 1);
    const Case cases[] = {
        {"approved with a pending strike", approved, false, false, false},
        {"approved without a strike", otherApproved, true, false, false},
        {"struck", struckLine, false, false, false},
        {"my rejected line", mineRejected, false, true, false},
        {"my pending line in a request", minePendingInRequest, false, false, false},
        {"my pending line", minePending, false, true, false},
        {"their line with a source", theirsWithSource, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const LedgerLineActions a = ledgerLineActionsFor(p, c.line);
        EXPECT_EQ(a.strike, c.strike);
        EXPECT_EQ(a.takeBack, c.takeBack);
        EXPECT_EQ(a.source, c.source);
    }
    // Once the strike is rejected, striking is offered again.
    p.lines[1].status = QStringLiteral("REJECTED");
    EXPECT_TRUE(ledgerLineActionsFor(p, approved).strike);
    // A settled page offers nothing, and no decision.
    p.settledAt = QDateTime::currentDateTimeUtc();
    // The same line could be taken back a moment ago, so only the page's settlement can have
    // removed the action.
    EXPECT_FALSE(ledgerLineActionsFor(p, minePending).any());
    ChatLedgerLineDto waiting = line("w", "PENDING", "500", 1);
    waiting.needsMyApproval = true;
    // Checked on both sides of settledAt.reset(): the line waits for my approval throughout, and
    // settlement is the only thing that changes between the two answers.
    EXPECT_FALSE(ledgerLineMayDecide(p, waiting));
    p.settledAt.reset();
    EXPECT_TRUE(ledgerLineMayDecide(p, waiting));
}

// The menu is compared as an ordered list, so both the items and their order are fixed. With a
// zero balance and nothing else set, only the list of pages is left.
TEST(LedgerRules, MenuItemsFollowThePage) {
    ChatLedgerPageDto p;
    p.openBalanceMinor = QStringLiteral("0");
    EXPECT_EQ(ledgerMenuItemsFor(p), std::vector<LedgerMenuItem>{LedgerMenuItem::pages});
    p.openBalanceMinor = QStringLiteral("100");
    p.canSettle = true;
    p.approvedCount = 1;
    p.status = QStringLiteral("PRIVATE");
    p.isMine = true;
    EXPECT_EQ(ledgerMenuItemsFor(p), (std::vector<LedgerMenuItem>{LedgerMenuItem::remind, LedgerMenuItem::settle,
                                                                 LedgerMenuItem::proof, LedgerMenuItem::pages,
                                                                 LedgerMenuItem::deletePage}));
    // A negative balance, the other person's settle request and a page that is not mine take away
    // remind, settle and deletePage together. The approved count is unchanged, so proof stays.
    p.settleRequestedByPeer = true;
    p.openBalanceMinor = QStringLiteral("-100");
    p.isMine = false;
    EXPECT_EQ(ledgerMenuItemsFor(p), (std::vector<LedgerMenuItem>{LedgerMenuItem::proof, LedgerMenuItem::pages}));
}

TEST(LedgerRules, Utf16CutsKeepSurrogatePairs) {
    // In UTF-16 this is five units: a, b, the two halves of the emoji, c. A cut at 3 falls between
    // the halves and steps back to 2; a cut at 4 keeps the whole pair; a limit past the end
    // returns the text as it was.
    const QString s = QStringLiteral("ab") + u(u"😀") + QStringLiteral("c");
    EXPECT_EQ(ledgerCutUtf16(s, 3), QStringLiteral("ab"));
    EXPECT_EQ(ledgerCutUtf16(s, 4), QStringLiteral("ab") + u(u"😀"));
    EXPECT_EQ(ledgerCutUtf16(s, 10), s);
    EXPECT_EQ(ledgerSquash(QStringLiteral(" a \n\t b ")), QStringLiteral("a b"));
}

TEST(LedgerFormat, AmountsCurrenciesAndBalances) {
    // Minor amounts are whole numbers with an optional sign. Spaces around them are ignored, and
    // missing text, a fraction or letters read as 0.
    EXPECT_EQ(ledgerMinor(std::nullopt), 0);
    EXPECT_EQ(ledgerMinor(QString()), 0);
    EXPECT_EQ(ledgerMinor(QStringLiteral("12.5")), 0);
    EXPECT_EQ(ledgerMinor(QStringLiteral("abc")), 0);
    EXPECT_EQ(ledgerMinor(QStringLiteral(" 250 ")), 250);
    EXPECT_EQ(ledgerMinor(QStringLiteral("-7")), -7);

    // The amount is written without its sign and with two decimals, so -975 becomes 9.75 and 5
    // becomes 0.05. Whoever shows it must tell the direction in another way, as the balance
    // sentence does in words.
    EXPECT_EQ(ledgerAmount(QStringLiteral("-975"), QStringLiteral("EGP"), true), QStringLiteral("9.75 EGP"));
    EXPECT_EQ(ledgerAmount(QStringLiteral("-975"), QStringLiteral("EGP"), false), QStringLiteral("9.75 ") + u(u"جنيه"));
    EXPECT_EQ(ledgerAmount(QStringLiteral("5"), QStringLiteral("EGP"), true), QStringLiteral("0.05 EGP"));
    EXPECT_EQ(ledgerAmount(QStringLiteral("-100000"), QStringLiteral("USD"), false), QStringLiteral("1,000.00 ") + u(u"دولار"));
    // Currency codes are looked up with their exact case, so "egp" comes back untouched, as does a
    // code for which there is no Arabic name. In English the code itself is the name.
    EXPECT_EQ(ledgerCurrencyName(QStringLiteral("egp"), false), QStringLiteral("egp"));
    EXPECT_EQ(ledgerCurrencyName(QStringLiteral("CHF"), false), QStringLiteral("CHF"));
    EXPECT_EQ(ledgerCurrencyName(QStringLiteral("GBP"), true), QStringLiteral("GBP"));

    EXPECT_EQ(ledgerBalanceSentence(QStringLiteral("0"), QStringLiteral("EGP"), true), QStringLiteral("Nothing between you"));
    EXPECT_EQ(ledgerBalanceSentence(QStringLiteral("-1500"), QStringLiteral("EGP"), true),
              QStringLiteral("You owe them \u206615.00\u2069 EGP"));
    EXPECT_EQ(ledgerBalanceSentence(QStringLiteral("1500"), QStringLiteral("EGP"), true), QStringLiteral("They owe you \u206615.00\u2069 EGP"));
}

TEST(LedgerFormat, DaysTimesAndDueLabels) {
    const QDate today(2025, 3, 10);  // a Monday
    const auto at = [](const QDate& d, int h, int m) { return std::optional<QDateTime>(QDateTime(d, QTime(h, m))); };
    EXPECT_EQ(ledgerDayPhrase(at(today, 9, 0), true, today), QStringLiteral("today"));
    EXPECT_EQ(ledgerDayPhrase(at(today.addDays(-1), 23, 59), true, today), QStringLiteral("yesterday"));
    EXPECT_EQ(ledgerDayPhrase(at(today.addDays(-4), 12, 0), true, today), QStringLiteral("on Thursday"));
    // Seven days back is a Monday again, like today, so the weekday would be ambiguous and the day
    // and month are given instead. Four days back still has its name.
    EXPECT_EQ(ledgerDayPhrase(at(today.addDays(-7), 12, 0), true, today), QStringLiteral("on 3/3"));
    EXPECT_EQ(ledgerDayPhrase(at(today.addDays(1), 12, 0), true, today), QStringLiteral("on Tuesday"));
    EXPECT_EQ(ledgerDayPhrase(at(today.addDays(-4), 12, 0), false, today), u(u"يوم الخميس"));
    EXPECT_EQ(ledgerDayPhrase(std::nullopt, true, today), QString());

    // A time pads day and month to two digits, whereas a due day is written with its weekday and
    // no padding. A due text that is not a date is shown as it stands, and a missing one gives an
    // empty text.
    EXPECT_EQ(ledgerTime(QDateTime(QDate(2025, 3, 5), QTime(9, 7))), QStringLiteral("05/03/2025 09:07"));
    EXPECT_EQ(ledgerTime(std::nullopt), QString());
    EXPECT_EQ(ledgerDueLabel(QStringLiteral("2025-03-07"), true), QStringLiteral("Friday 7/3"));
    EXPECT_EQ(ledgerDueLabel(QStringLiteral("soon"), true), QStringLiteral("soon"));
    EXPECT_EQ(ledgerDueLabel(std::nullopt, true), QString());

    // The separators as the ledger writes them: "today" and "yesterday" in lower case.
    struct DayCase {
        int offset;
        const char* en;
        const char16_t* ar;
    };
    // Weekday names reach back six days; from the seventh the full date with its year is used. A
    // coming day gets the date as well, where ledgerDayPhrase would name the weekday.
    const DayCase days[] = {
        {0, "today", u"اليوم"},         {-1, "yesterday", u"أمس"},     {-2, "Saturday", u"السبت"},
        {-6, "Tuesday", u"الثلاثاء"},   {-7, "3/3/2025", u"3/3/2025"}, {1, "11/3/2025", u"11/3/2025"},
    };
    for (const DayCase& d : days) {
        EXPECT_EQ(ledgerDayLabel(today.addDays(d.offset), true, today), QString::fromLatin1(d.en)) << d.offset;
        EXPECT_EQ(ledgerDayLabel(today.addDays(d.offset), false, today), u(d.ar)) << d.offset;
    }
}

TEST(LedgerFormat, DayCountsAcrossADaylightSavingChangeAreCalendarDays) {
    // 30 March 2025 had 23 hours in Berlin: counted in 24-hour periods between local
    // midnights, a time on that day would read "today" on the 31st.
    const QByteArray oldTz = qgetenv("TZ");
    // The zone is set for the whole process, and tzset makes the C library read it again; without
    // that call the old zone could stay in use.
    qputenv("TZ", "Europe/Berlin");
    tzset();
    const QDate today(2025, 3, 31);
    const QDateTime shortDay(QDate(2025, 3, 30), QTime(10, 0));
    // Proves that the zone change took effect. On a machine without that zone's data the day would
    // have its usual 24 hours, and the checks below would pass without testing anything.
    ASSERT_LT(QDateTime(QDate(2025, 3, 30), QTime(0, 0)).secsTo(QDateTime(today, QTime(0, 0))), 24 * 3600);
    EXPECT_EQ(ledgerDayPhrase(shortDay, true, today), QStringLiteral("yesterday"));
    EXPECT_EQ(ledgerDayLabel(QDate(2025, 3, 30), true, today), QStringLiteral("yesterday"));
    // A null value means that TZ was not set at all, which differs from set but empty, so it is
    // removed again rather than written back.
    if (oldTz.isNull()) qunsetenv("TZ"); else qputenv("TZ", oldTz);
    tzset();
}

TEST(LedgerFormat, TextShowsAmountAndNumberPieces) {
    struct Case {
        const char16_t* text;
        const char* minor;
        bool shows;
    };
    // The amount must stand as a number of its own: 50000 is 500, which the digits inside "1500"
    // or "5000" do not show. Thousands commas, Arabic digits and Arabic number words are
    // understood, the last case being five thousand, or 500000. A zero amount is satisfied by text
    // without a number.
    const Case cases[] = {
        {u"500 for the cable", "50000", true}, {u"cable", "50000", false},    {u"٥٠٠", "50000", true},
        {u"500.5", "50000", true},             {u"1500", "50000", false},     {u"1,500", "150000", true},
        {u"500.00", "50000", true},            {u".500", "50000", false},     {u"5000", "50000", false},
        {u"12.50 tip", "1250", true},          {u"nothing", "0", true},       {u"عليك خمسه الاف", "500000", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(u(c.text).toStdString());
        EXPECT_EQ(ledgerTextShowsAmount(u(c.text), QString::fromLatin1(c.minor)), c.shows);
    }
    // The text falls into words, number, words, number, words. The Arabic thousands separator
    // stays inside its number, and each number piece keeps the digits as they were written.
    const std::vector<LedgerTextPiece> pieces = ledgerTextWithNumbers(u(u"دفعت ١٬٥٠٠ و 20.5 اليوم"));
    ASSERT_EQ(pieces.size(), 5u);
    EXPECT_TRUE(pieces[1].number);
    EXPECT_EQ(pieces[1].text, u(u"١٬٥٠٠"));
    EXPECT_EQ(pieces[3].text, QStringLiteral("20.5"));
    EXPECT_FALSE(pieces[4].number);
}

TEST(LedgerFormat, TagsInBothLanguages) {
    ChatLedgerLineDto l;
    l.status = QStringLiteral("APPROVED");
    l.struck = true;
    EXPECT_EQ(ledgerLineStatusTag(l, true).label, QStringLiteral("Struck out"));
    l.struck = false;
    l.status = QStringLiteral("DRAFT");
    EXPECT_EQ(ledgerLineStatusTag(l, false).label, u(u"مسوّدة — لك وحدك"));
    l.source = QStringLiteral("ASSISTANT");
    EXPECT_EQ(ledgerLineSourceTag(l, true).label, QStringLiteral("Added by the assistant"));
    // An unknown source is labelled as a manual entry, in the same way as an unknown status falls
    // back to draft.
    l.source = QStringLiteral("OTHER");
    EXPECT_EQ(ledgerLineSourceTag(l, true).label, QStringLiteral("Manual"));
    EXPECT_EQ(ledgerPageBadgeTag(LedgerPageBadge::onlyYou, false).label, u(u"خاصّة بك"));
}

}  // namespace
