/*
 * Checks the rules that turn typed amounts, clock times and server JSON into cash point records,
 * and the sample backend that stands in for a server. The first tests feed tables of inputs to
 * plain functions and record readers, without a window or network. The later ones drive a
 * CcashSampleBackend through its tasks and compare one answer with another, such as alerts with
 * the debts and wallets they are drawn from. Money is held in minor units, 100 to the pound, often
 * as digit text so that long or fractional values survive. Texts depend on the current language,
 * so tests that compare wording set it first.
 */
#include <gtest/gtest.h>

#include <QTimeZone>

#include <algorithm>
#include <functional>

#include "app/core/samples/sample_world.h"
#include "app/features/cashpoint/domain/ccash_point_rules.h"
#include "app/features/cashpoint/domain/ccash_read.h"
#include "app/features/cashpoint/domain/ccash_records.h"
#include "app/features/cashpoint/presentation/ccash_list_screens.h"
#include "cashpoint_test_support.h"
#include "support/run_task.h"

using namespace ccash;
using cashpoint_test::cashpointObject;
using cashpoint_test::cashpointValue;

// Commas are dropped wherever they stand, so "12,5" is 125 pounds and gives 12500, while "12.5"
// gives 1250. Outer spaces are trimmed but inner ones refuse the text. A sign, an exponent, a bare
// point, a third decimal or a non-ASCII digit gives no value instead of a partial one. The largest
// accepted text is exactly the qint64 maximum in minor units; one more in the last decimal would
// overflow and gives nullopt.
TEST(CcashRulesTest, TypedAmountsReadOnlyAsciiDigitsWithAtMostTwoDecimals) {
    struct Case {
        const char* typed;
        std::optional<qint64> minor;
    } cases[] = {
        {"1,000", 100000},       {"12.5", 1250},         {"12.05", 1205},   {"12", 1200},     {" 40 ", 4000},
        {"1,250.5", 125050},     {"12,5", 12500},         {"0", 0},          {"0.00", 0},      {"", std::nullopt},
        {"   ", std::nullopt},   {"-3", std::nullopt},   {"+3", std::nullopt}, {"1.234", std::nullopt}, {"5.", std::nullopt},
        {".5", std::nullopt},    {"1 000", std::nullopt}, {"\u0661\u0662", std::nullopt}, {"1e3", std::nullopt},
        {"92233720368547758.07", std::numeric_limits<qint64>::max()}, {"92233720368547758.08", std::nullopt},
        {"99999999999999999999", std::nullopt},
    };
    // The cases are read as UTF-8 because one of them holds Arabic-Indic digits, which must be
    // refused as digits and not as broken text.
    for (const Case& k : cases) EXPECT_EQ(toMinor(QString::fromUtf8(k.typed)), k.minor) << k.typed;
    // The way back pads to two decimals: 12345 splits into 123 and 45, and 5 into 0 and 05.
    EXPECT_EQ(poundsText(12345), QStringLiteral("123.45"));
    EXPECT_EQ(poundsText(5), QStringLiteral("0.05"));
}

// The window runs from one local midnight to the next, both written in UTC with milliseconds. At
// 00:05 on 15 January in Cairo it is still 22:05 UTC on the 14th, so taking the UTC date would
// pick the wrong day. The 24 April row spans only 23 hours, from 22:00 to 21:00 UTC, so adding a
// fixed 24 hours to the start would fail there.
TEST(CcashRulesTest, TodaysWindowIsTheLocalCalendarDayInUtc) {
    const QTimeZone cairo("Africa/Cairo");
    // Without time zone data for Cairo each row would fail for the same reason, so the test stops
    // here instead.
    ASSERT_TRUE(cairo.isValid());
    struct Case {
        QDate day;
        QTime time;
        const char* from;
        const char* to;
    } cases[] = {
        // Winter: UTC+2.
        {{2026, 1, 15}, {0, 5}, "2026-01-14T22:00:00.000Z", "2026-01-15T22:00:00.000Z"},
        // The month and year ends carry over.
        {{2026, 1, 31}, {23, 59}, "2026-01-30T22:00:00.000Z", "2026-01-31T22:00:00.000Z"},
        {{2025, 12, 31}, {12, 0}, "2025-12-30T22:00:00.000Z", "2025-12-31T22:00:00.000Z"},
        // Summer time starts at midnight on the last Friday of April 2026 (24 April): that day's
        // midnight does not exist, so it starts at 01:00 (still 22:00 UTC); the next day at +3.
        {{2026, 4, 24}, {10, 0}, "2026-04-23T22:00:00.000Z", "2026-04-24T21:00:00.000Z"},
        {{2026, 4, 23}, {23, 30}, "2026-04-22T22:00:00.000Z", "2026-04-23T22:00:00.000Z"},
        {{2026, 5, 1}, {0, 10}, "2026-04-30T21:00:00.000Z", "2026-05-01T21:00:00.000Z"},
    };
    // The moment is built in Cairo's zone, so the expected texts do not depend on the zone of the
    // machine running the test.
    for (const Case& k : cases) {
        const auto [from, to] = todayWindow(QDateTime(k.day, k.time, cairo));
        EXPECT_EQ(from, QString::fromLatin1(k.from)) << k.day.toString(Qt::ISODate).toStdString();
        EXPECT_EQ(to, QString::fromLatin1(k.to)) << k.day.toString(Qt::ISODate).toStdString();
    }
}

// A debt is late only from the day after its due date: with today at 2 March, 1 March is late and
// 2 March is not, whatever time the text carries. A due text that is no date, or no due date,
// counts as not late.
TEST(CcashRulesTest, OverdueLooksOnlyAtTheLocalDueDate) {
    const QDate today(2026, 3, 2);
    struct Case {
        std::optional<QString> due;
        bool overdue;
    } cases[] = {
        {QStringLiteral("2026-03-01"), true},
        {QStringLiteral("2026-03-02"), false},
        {QStringLiteral("2026-03-02T23:30:00+05:00"), false},
        {QStringLiteral("2026-03-01T23:30:00Z"), true},
        {QStringLiteral("soon"), false},
        {std::nullopt, false},
    };
    // Every row has the status PAID, and the rows due on 1 March still come out overdue. So
    // isOverdue looks at the date alone, and a caller that cares whether the debt is paid must
    // check that itself.
    for (const Case& k : cases) {
        CcashDebt d;
        d.dueDate = k.due;
        d.status = QStringLiteral("PAID");
        EXPECT_EQ(d.isOverdue(today), k.overdue) << k.due.value_or(QStringLiteral("none")).toStdString();
    }
}

// The difference is judged as text, because 23 digits do not fit in a qint64 and would fail or
// wrap if converted. Zeros of any count, with or without a minus, balance; a whole number with
// another digit does not. Text that is not a whole number, such as "x" or "1.5", counts as
// balanced too.
TEST(CcashRulesTest, TheCloseVerdictReadsTheCashDifferenceAsAWholeNumberOfAnyLength) {
    struct Case {
        const char* diff;
        bool balanced;
    } cases[] = {{"0", true},  {"-0", true}, {"000", true},     {"-150", false}, {"1", false},
                 {"12345678901234567890123", false}, {"0000000000000000000000000", true}, {"x", true}, {"1.5", true}};
    for (const Case& k : cases) {
        ShiftCloseResult r;
        r.cashDiffMinor = QString::fromLatin1(k.diff);
        EXPECT_EQ(r.cashBalanced(), k.balanced) << k.diff;
    }
    // With no cash difference in the reply the drawer counts as balanced, and the digital
    // difference of -500 plays no part in the verdict.
    EXPECT_TRUE(ShiftCloseResult::read(cashpointObject(R"({"digitalDiffMinor":-500})")).cashBalanced());
}

// Servers wrap lists differently, so listOf accepts a bare array, an array under the given key or
// under "items", and one more level inside the key. The last argument says whether "rows" is
// accepted as a list name; with it false, {"rows":[...]} yields nothing for "debts". A null under
// the key is passed over and "items" is tried next. Elements that are not objects are dropped,
// which is why the first payload counts 2 and not 3.
TEST(CcashRulesTest, ListReaderDescendsStepByStep) {
    struct Case {
        const char* payload;
        std::optional<QString> key;
        bool rows;
        int count;
    } cases[] = {
        {R"([{"a":1},2,{"a":2}])", QStringLiteral("entries"), true, 2},
        {R"({"entries":[{"a":1}]})", QStringLiteral("entries"), true, 1},
        {R"({"items":[{"a":1},{"a":2}]})", QStringLiteral("entries"), true, 2},
        {R"({"entries":{"items":[{"a":1}]}})", QStringLiteral("entries"), true, 1},
        {R"({"entries":{"rows":[{"a":1}]}})", QStringLiteral("entries"), true, 1},
        {R"({"rows":[{"a":1}]})", QStringLiteral("debts"), false, 0},
        {R"({"debts":{"items":[{"a":1}]}})", QStringLiteral("debts"), false, 1},
        {R"({"entries":null,"items":[{"a":1}]})", QStringLiteral("entries"), true, 1},
        {R"("text")", std::nullopt, true, 0},
        {"null", std::nullopt, true, 0},
    };
    // A payload that holds no list at all, such as a text or null, gives an empty list and does
    // not throw.
    for (const Case& k : cases) EXPECT_EQ(int(listOf(cashpointValue(k.payload), k.key, k.rows).size()), k.count) << k.payload;
}

TEST(CcashRulesTest, RecordsTakeTheFirstPresentKeyAndKeepTheServersDigits) {
    // Checklist flags turn on only for a JSON true: the 1 and the text "true" both read as false.
    // A reply without a state reads as INCOMPLETE, which is neither active nor paused.
    const CcashState s = CcashState::read(cashpointObject(R"({"checklist":{"hasProfile":true,"hasViban":1,"qrEffective":"true"}})"));
    EXPECT_EQ(s.state, QStringLiteral("INCOMPLETE"));
    EXPECT_FALSE(s.isActive() || s.isPaused());
    EXPECT_TRUE(s.hasProfile);
    EXPECT_FALSE(s.hasViban || s.qrEffective || s.hasWalletGroup || s.hasActiveWallet);
    // A checklist of the wrong shape, here an array, leaves the flags off even though the state is
    // ACTIVE.
    EXPECT_FALSE(CcashState::read(cashpointObject(R"({"state":"ACTIVE","checklist":[true]})")).hasProfile);

    // Numbers become text for ids and amounts, the status is matched without regard to case, and
    // the snake_case key fills the opening cash. A float of 0 is a real value and stays apart from
    // an absent one.
    const CcashShift open = CcashShift::read(cashpointObject(R"({"id":7,"status":"open","opening_float_minor":0})"));
    EXPECT_EQ(open.id, QStringLiteral("7"));
    EXPECT_TRUE(open.isOpen());
    EXPECT_EQ(open.openingCashMinor, QStringLiteral("0"));
    // shiftId wins over id when both are present. A shift without a status counts as open, and its
    // missing opening cash stays empty instead of becoming zero.
    const CcashShift bare = CcashShift::read(cashpointObject(R"({"shiftId":"s1","id":"x"})"));
    EXPECT_EQ(bare.id, QStringLiteral("s1"));
    EXPECT_TRUE(bare.isOpen());
    EXPECT_FALSE(bare.openingCashMinor.has_value());

    // The rounded figure is preferred, so 150 is kept and 149.6 is ignored. A missing net stays
    // empty, while a missing commission reads as "0", as the empty record shows.
    const CommissionPreview p = CommissionPreview::read(cashpointObject(R"({"roundedMinor":150,"commissionMinor":149.6})"));
    EXPECT_EQ(p.commissionMinor, QStringLiteral("150"));
    EXPECT_FALSE(p.netMinor.has_value());
    EXPECT_EQ(CommissionPreview::read({}).commissionMinor, QStringLiteral("0"));
    EXPECT_TRUE(ShiftSettings::read(cashpointObject(R"({"auto_open_shifts":true})")).autoOpenShifts);
    // A switch needs a JSON true; the text "true" leaves it off.
    EXPECT_FALSE(ShiftSettings::read(cashpointObject(R"({"autoOpenShifts":"true"})")).autoOpenShifts);
    // Counts are whole numbers cut toward zero, so 3.0 gives 3 and 2.9 gives 2, while the fee
    // stays as digit text.
    const ShiftBookSummary sum = ShiftBookSummary::read(cashpointObject(R"({"feesMinor":30,"cashOps":3.0,"digitalOps":2.9})"));
    EXPECT_EQ(sum.feesMinor, QStringLiteral("30"));
    EXPECT_EQ(sum.cashOps, 3);
    EXPECT_EQ(sum.digitalOps, 2);

    // Amounts keep the digits sent: 1500.5 stays "1500.5" and 1500 gains no decimals. The
    // remaining amount defaults to "0" and is not worked out from original less paid. The
    // lower-case status "partial" does not count as partial, although lower-case "open" did count
    // for a shift.
    const CcashDebt d = CcashDebt::read(cashpointObject(R"({"debtId":"d1","id":"x","originalMinor":1500.5,"paidMinor":1500,"status":"partial"})"));
    EXPECT_EQ(d.id, QStringLiteral("d1"));
    EXPECT_EQ(d.originalMinor, QStringLiteral("1500.5"));
    EXPECT_EQ(d.paidMinor, QStringLiteral("1500"));
    EXPECT_EQ(d.remainingMinor, QStringLiteral("0"));
    EXPECT_FALSE(d.isPartial());
    EXPECT_EQ(CcashDebt::read({}).id, QString());
    // Ids and amounts accept numbers, but a name must be text. A number there throws
    // CcashTypeError instead of being turned into a name.
    EXPECT_THROW(CcashDebt::read(cashpointObject(R"({"customerName":12})")), CcashTypeError);

    // Each total is looked up on its own: the outstanding 10 at the top beats the customer's 99,
    // while the paid amount is missing at the top and so comes from the customer's collected 5.
    const CustomerStatement top =
        CustomerStatement::read(cashpointObject(R"({"outstandingMinor":10,"customer":{"totalOutstandingMinor":99,"totalCollectedMinor":5}})"));
    EXPECT_EQ(top.outstandingMinor, QStringLiteral("10"));
    EXPECT_EQ(top.paidMinor, QStringLiteral("5"));
    // The first list key present settles the lookup. "rows" holds an object without a list, so the
    // lines stay empty and the filled "entries" is not tried.
    const CustomerStatement none = CustomerStatement::read(cashpointObject(R"({"rows":{"a":1},"entries":[{"amountMinor":1}]})"));
    EXPECT_TRUE(none.lines.empty());
    // These are optionals, so the check means that absent totals stay absent and are not shown as
    // zero.
    EXPECT_FALSE(none.outstandingMinor || none.paidMinor);
    // "transactions" is a third accepted name for the lines. The stray 3 is dropped, which leaves
    // one line, and "note" and "created_at" fill its description and time.
    const CustomerStatement tx = CustomerStatement::read(cashpointObject(R"({"transactions":[{"amountMinor":5,"note":"tea","created_at":"2026-03-01T10:00:00Z"},3]})"));
    ASSERT_EQ(tx.lines.size(), 1u);
    EXPECT_EQ(tx.lines[0].description, QStringLiteral("tea"));
    EXPECT_EQ(tx.lines[0].at, QStringLiteral("2026-03-01T10:00:00Z"));
}

// These records look up the snake_case key before the camelCase one, so show_phone false wins over
// showPhone true. A null does not count as present: point_open is null, so the false under
// pointOpen is used.
TEST(CcashRulesTest, PointRecordsReadSnakeFirstTrueUnlessFalseAndLines) {
    const MapSettings m = MapSettings::read(cashpointObject(R"({"show_phone":false,"showPhone":true,"point_open":null,"pointOpen":false})"));
    EXPECT_FALSE(m.showPhone);
    EXPECT_FALSE(m.pointOpen);
    EXPECT_FALSE(m.tempHidden);
    // The phone and the open flag are on unless a JSON false says otherwise, so an empty reply
    // shows both. The 0 checked below is not a JSON false and leaves the phone shown.
    const MapSettings empty = MapSettings::read({});
    EXPECT_TRUE(empty.showPhone && empty.pointOpen);
    EXPECT_TRUE(MapSettings::read(cashpointObject(R"({"show_phone":0})")).showPhone);

    // List elements are joined by line breaks, and a null element leaves no blank line behind.
    EXPECT_EQ(linesOf(cashpointValue(R"(["Scan",null,"Pay"])")), QStringLiteral("Scan\nPay"));
    EXPECT_EQ(linesOf(cashpointValue("[]")), std::nullopt);
    // An empty text is a present but empty value, unlike an empty list or a null, which both give
    // no value.
    EXPECT_EQ(linesOf(cashpointValue(R"("")")), QString());
    EXPECT_EQ(linesOf(cashpointValue("null")), std::nullopt);
    EXPECT_EQ(linesOf(cashpointValue("12")), QStringLiteral("12"));

    // These counters also accept digits sent as text: "12" gives 12, 3.9 is cut to 3, and text
    // that is no number falls back to 0.
    const QrAnalytics a = QrAnalytics::read(cashpointObject(R"({"scans":"12","successes":3.9,"failed":"x"})"));
    EXPECT_EQ(a.scans, 12);
    EXPECT_EQ(a.successes, 3);
    EXPECT_EQ(a.failed, 0);
    // An alert's count is stricter than the poster's counters: the text "4" gives no count, while
    // the number 4.0 gives 4.
    EXPECT_FALSE(CcashAlert::read(cashpointObject(R"({"count":"4"})")).count.has_value());
    EXPECT_EQ(CcashAlert::read(cashpointObject(R"({"count":4.0})")).count, 4);
    // A level sent as text, or a link sent as a number, throws CcashTypeError, so a caller must be
    // ready for the whole read to fail.
    EXPECT_THROW(VerificationLevel::read(cashpointObject(R"({"kycLevel":"2"})")), CcashTypeError);
    EXPECT_THROW(QrPoster::read(cashpointObject(R"({"qrUrl":5})")), CcashTypeError);
    // "no" is a text and not a JSON false, so the point still reads as open.
    const NearbyPoint n = NearbyPoint::read(cashpointObject(R"({"shopId":9,"open":"no"})"));
    EXPECT_EQ(n.shopId, QStringLiteral("9"));
    EXPECT_TRUE(n.open);
}

// The arguments are the wallets, the position to move and the step. Position 2 with step -1 swaps
// ids 3 and 2, giving 1, 3, 2, 4, and the full list is returned because the order is sent whole. A
// move past either end gives nullopt, so there is no order to send.
TEST(CcashRulesTest, MovingAWalletUpSendsEveryIdInTheNewOrder) {
    std::vector<CcashWallet> w(4);
    for (int i = 0; i < 4; ++i) w[std::size_t(i)].vaultId = QString::number(i + 1);
    EXPECT_EQ(reorderedIds(w, 2, -1), (std::vector<QString>{"1", "3", "2", "4"}));
    EXPECT_EQ(reorderedIds(w, 0, -1), std::nullopt);
    EXPECT_EQ(reorderedIds(w, 3, 1), std::nullopt);
    // This sets English for the texts compared below. U+2066 and U+2069 around each amount isolate
    // it as left-to-right, so its digits keep their order inside an Arabic sentence.
    cashpoint_test::CashpointLanguage en("en");
    CcashWallet capped;
    capped.isDefaultFirst = true;
    capped.fillCapMinor = QStringLiteral("250000");
    capped.fillCapacityMinor = QStringLiteral("30000");
    EXPECT_EQ(walletInfoLine(capped), QStringLiteral("First in order · Cap \u20662,500.00\u2069 EGP · Room for \u2066300.00\u2069 EGP"));
    EXPECT_EQ(walletInfoLine(CcashWallet()), QStringLiteral("No cap"));
    // Only the part without a wallet is set: 1500 minor units appear as 15.00 in the warning.
    RoutingPlan plan;
    plan.unroutedMinor = QStringLiteral("1500");
    EXPECT_EQ(planSummary(plan), QStringLiteral("\u206615.00\u2069 EGP of it has nowhere to land — it would be refused"));
}

// The preview splits 500000 between one step of 366000 and an unrouted rest of 134000. The two
// parts must add up to the amount asked for, so a change to the sample wallets' caps or balances
// has to change both figures together.
TEST(CcashRulesTest, TheSamplePointRoutesIntoTheRoomItsWalletsHave) {
    CcashSampleBackend sample(CcashSampleBackend::Start::live);
    const RoutingPlan plan = test_support::runTask(sample.routingPreview(500000));
    ASSERT_EQ(plan.steps.size(), 1u);
    EXPECT_EQ(plan.steps[0].routedMinor, QStringLiteral("366000"));
    EXPECT_EQ(plan.unroutedMinor, QStringLiteral("134000"));
}

// The point page's alerts tell what the wallets and the credit book hold, not figures of their own.
// The poster and its counts agree with the point's state: a point not ready has no live code.
TEST(CcashRulesTest, TheSamplePostersStateFollowsWhetherThePointIsReady) {
    // An owner who has not set up the point gets a paused poster without a link, name or code, and
    // both scan counts at zero.
    CcashSampleBackend fresh(CcashSampleBackend::Start::newOwner);
    const QrPoster off = runTask(fresh.fetchPoster());
    EXPECT_TRUE(off.paused);
    EXPECT_FALSE(off.qrUrl.has_value());
    EXPECT_FALSE(off.pointName.has_value());
    EXPECT_FALSE(off.pointCode.has_value());
    EXPECT_EQ(runTask(fresh.fetchQrAnalytics()).scans, 0);
    EXPECT_EQ(runTask(fresh.fetchQrAnalytics()).successes, 0);

    CcashSampleBackend live(CcashSampleBackend::Start::live);
    const QrPoster on = runTask(live.fetchPoster());
    EXPECT_FALSE(on.paused);
    EXPECT_TRUE(on.qrUrl.has_value());
    EXPECT_GT(runTask(live.fetchQrAnalytics()).scans, 0);
}

// One rule for what a point's state lets its poster show, read by the home and the sample poster.
TEST(CcashRulesTest, ThePosterShowsOnlyWhatThePointsStateAllows) {
    // The first three flags are the input, the last two what the poster may show. A name needs the
    // point's details; a live code needs the details and an effective code, so the second row,
    // with the effective flag alone, shows nothing.
    struct Row {
        const char* name;
        bool profile, qrEffective, turnedOff;
        bool named, live;
    };
    const Row rows[] = {
        {"not opened", false, false, false, false, false},
        {"a live flag without the point's details", false, true, false, false, false},
        {"opened, code not live yet", true, false, false, true, false},
        {"live", true, true, false, true, true},
        {"live, turned off by the owner", true, true, true, true, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CcashState s;
        s.hasProfile = row.profile;
        s.qrEffective = row.qrEffective;
        const PosterReadiness r = posterReadiness(s);
        EXPECT_EQ(r.named, row.named);
        EXPECT_EQ(r.live, row.live);
        // The poster starts with every field filled, so whatever is missing afterwards was held
        // back by posterAsReady.
        QrPoster full;
        full.paused = row.turnedOff;
        full.verified = true;
        full.pointName = QStringLiteral("Noor");
        full.pointCode = QStringLiteral("CP-1");
        full.qrUrl = QStringLiteral("https://pay.corvel.app/p/CP-1");
        const QrPoster shown = posterAsReady(full, s);
        EXPECT_EQ(shown.pointName.has_value(), row.named);
        EXPECT_EQ(shown.pointCode.has_value(), row.named);
        EXPECT_EQ(shown.qrUrl.has_value(), row.live);
        // An opened point whose code is not live is shown as paused though the owner did not turn
        // it off. A live point turned off by its owner is paused too, but keeps its link and
        // verified mark.
        EXPECT_EQ(shown.paused, row.turnedOff || !row.live) << "a code that is not live stands off";
        EXPECT_EQ(shown.verified, row.live);
    }
}

TEST(CcashRulesTest, TheSamplePointsAlertsFollowItsWalletsAndItsCreditBook) {
    CcashSampleBackend sample(CcashSampleBackend::Start::live);
    // The alerts are fetched anew on each call, so the same helper sees the effect of a settled
    // debt or a removed cap.
    const auto alertOf = [&](const QString& kind) -> std::optional<CcashAlert> {
        for (const CcashAlert& a : test_support::runTask(sample.fetchAlerts()))
            if (a.kind == kind) return a;
        return std::nullopt;
    };
    // ISO dates sort as text in date order, which lets the due dates below be compared as plain
    // strings.
    const QString today = QDate::currentDate().toString(Qt::ISODate);
    qint64 overdue = 0, overdueMinor = 0;
    for (const CcashDebt& d : test_support::runTask(sample.fetchDebts()))
        if (d.dueDate && *d.dueDate < today) ++overdue, overdueMinor += d.remainingMinor.toLongLong();
    // The sample must hold at least one late debt, or the comparison with the alert would prove
    // nothing.
    ASSERT_GT(overdue, 0);
    const std::optional<CcashAlert> late = alertOf(QStringLiteral("overdue_debts"));
    ASSERT_TRUE(late);
    EXPECT_EQ(late->count, overdue);
    EXPECT_EQ(late->totalMinor, QString::number(overdueMinor));

    // Settling the late debt ends its alert.
    for (const CcashDebt& d : test_support::runTask(sample.fetchDebts()))
        if (d.dueDate && *d.dueDate < today) test_support::runTask(sample.settleDebt(d.id, d.remainingMinor.toLongLong()));
    EXPECT_FALSE(alertOf(QStringLiteral("overdue_debts")));

    // The near-cap alert is the kiosk wallet's as My wallets shows it; without a cap there is none.
    const auto wallets = test_support::runTask(sample.fetchWallets());
    // The checks below need a first wallet that is near its cap to begin with; otherwise removing
    // the cap would change nothing.
    ASSERT_TRUE(wallets.front().nearCap);
    EXPECT_EQ(alertOf(QStringLiteral("wallet_near_cap")).value_or(CcashAlert{}).label, wallets.front().label);
    test_support::runTask(sample.setFillCap(wallets.front().vaultId, std::nullopt));
    EXPECT_FALSE(alertOf(QStringLiteral("wallet_near_cap")));
}

// The sample point is seeded in the language of the start; a switch must reach every page that
// reads it afterwards, while what the owner typed stays as typed.
TEST(CcashRulesTest, TheSamplePointsTextsFollowTheLanguageShownAndTypedWordsStay) {
    using test_support::runTask;
    // The language must be set before the backend is made, because the seeded texts are checked in
    // Arabic first.
    cashpoint_test::CashpointLanguage ar("ar");
    CcashSampleBackend sample(CcashSampleBackend::Start::shiftOpen);
    // The typed words are Arabic on purpose: under English they are the only Arabic that may
    // remain, which tells them apart from seeded texts that failed to switch.
    const QString typedWorker = QStringLiteral("هاني"), typedCustomer = QStringLiteral("عم صابر"), typedNote = QStringLiteral("كيس سكر");
    runTask(sample.addWorker(typedWorker, {WorkerPerm::recordOps}, std::nullopt));
    runTask(sample.recordTransaction(CashTxType::collection, 3000, PayChannel::cash, typedCustomer, typedNote, QStringLiteral("k-1")));
    const QStringList typed{typedWorker, typedCustomer, typedNote};

    const auto add = [](QStringList& out, const std::optional<QString>& text) {
        if (text) out << *text;
    };
    // A named way to collect every text one page reads. The closure asks the backend again on each
    // call, so the same list serves for Arabic, English and Arabic once more.
    struct Fetch {
        const char* name;
        std::function<QStringList()> texts;
    };
    // The order matters: the checks after the switch pick the workers by index 0 and the shift
    // transactions by index 5. A new entry belongs at the end, or those indexes must change too.
    const std::vector<Fetch> fetches = {
        {"workers", [&] { QStringList o; for (const auto& w : runTask(sample.fetchWorkers())) o << w.displayName; return o; }},
        {"worker actions", [&] { QStringList o; for (const auto& a : runTask(sample.fetchWorkerActions())) add(o, a.workerName); return o; }},
        {"customers", [&] { QStringList o; for (const auto& c : runTask(sample.fetchCustomers())) add(o, c.name); return o; }},
        {"debts", [&] { QStringList o; for (const auto& d : runTask(sample.fetchDebts())) add(o, d.customerName); return o; }},
        {"statement", [&] {
             QStringList o;
             for (const auto& l : runTask(sample.fetchCustomerStatement(QStringLiteral("cust-1"))).lines) add(o, l.kindLabel), add(o, l.description);
             return o;
         }},
        {"shift transactions", [&] {
             QStringList o;
             for (const char* shift : {"shift-1", "shift-2", "shift-3"})
                 for (const auto& t : runTask(sample.fetchShiftTransactions(QString::fromLatin1(shift)))) add(o, t.customerName), add(o, t.description);
             return o;
         }},
        {"book", [&] { QStringList o; for (const auto& e : runTask(sample.fetchBook())) add(o, e.notes); return o; }},
        {"book export", [&] {
             // The header row and the first four columns are skipped, then the quotes around each
             // cell are cut off. A cell of two characters is just its quotes and is left out.
             // Splitting on bare commas and line breaks relies on the sample texts holding
             // neither.
             QStringList o;
             for (const QString& line : runTask(sample.exportBookCsv()).split(QLatin1Char('\n'), Qt::SkipEmptyParts).mid(1))
                 for (const QString& cell : line.split(QLatin1Char(',')).mid(4))
                     if (cell.size() > 2) o << cell.mid(1, cell.size() - 2);
             return o;
         }},
        {"wallets", [&] { QStringList o; for (const auto& w : runTask(sample.fetchWallets())) add(o, w.label); return o; }},
        {"alerts", [&] { QStringList o; for (const auto& a : runTask(sample.fetchAlerts())) add(o, a.label); return o; }},
        {"routing", [&] { QStringList o; for (const auto& s : runTask(sample.routingPreview(500000)).steps) o << s.reason, add(o, s.label); return o; }},
        {"poster", [&] {
             const QrPoster p = runTask(sample.fetchPoster());
             QStringList o;
             add(o, p.pointName), add(o, p.instructions), add(o, p.safetyPhrase);
             return o;
         }},
        {"nearby", [&] {
             QStringList o;
             for (const auto& n : runTask(sample.fetchNearby())) add(o, n.pointName), add(o, n.city), add(o, n.governorate);
             return o;
         }},
    };
    const auto hasArabic = [](const QString& s) { return std::any_of(s.begin(), s.end(), [](QChar c) { return c.unicode() >= 0x600 && c.unicode() <= 0x6FF; }); };
    // Only ASCII letters count as Latin, so digits and punctuation may appear in texts of either
    // language.
    const auto hasLatin = [](const QString& s) { return std::any_of(s.begin(), s.end(), [](QChar c) { return c.isLetter() && c.unicode() < 0x80; }); };

    std::vector<QStringList> arabic;
    for (const Fetch& f : fetches) {
        arabic.push_back(f.texts());
        // An empty list would pass the letter check below without testing anything, so each page
        // must yield some text.
        EXPECT_FALSE(arabic.back().isEmpty()) << f.name;
        for (const QString& t : arabic.back()) EXPECT_FALSE(hasLatin(t)) << f.name << ": " << t.toStdString();
    }
    // The backend is kept as it is; only the language changes, so its texts have to follow at the
    // time they are read.
    RuntimeLocalizations::use(QStringLiteral("en"));
    for (std::size_t i = 0; i < fetches.size(); ++i) {
        const QStringList english = fetches[i].texts();
        // Equal lengths make position k mean the same text in both languages, which the comparison
        // of typed words relies on.
        EXPECT_EQ(english.size(), arabic[i].size()) << fetches[i].name;
        for (const QString& t : english)
            EXPECT_TRUE(typed.contains(t) || !hasArabic(t)) << fetches[i].name << ": " << t.toStdString();
        // What the owner typed comes back exactly where it stood.
        for (qsizetype k = 0; k < std::min(english.size(), arabic[i].size()); ++k)
            if (typed.contains(arabic[i][k])) { EXPECT_EQ(english[k], arabic[i][k]) << fetches[i].name; }
    }
    EXPECT_EQ(fetches[0].texts(), (QStringList{QStringLiteral("Sameh Fouad"), typedWorker}));
    EXPECT_TRUE(fetches[5].texts().contains(typedCustomer) && fetches[5].texts().contains(typedNote));
    RuntimeLocalizations::use(QStringLiteral("ar"));
    // Switching back must restore each list exactly, so reading in English may not have altered
    // what the sample stores.
    for (std::size_t i = 0; i < fetches.size(); ++i) EXPECT_EQ(fetches[i].texts(), arabic[i]) << fetches[i].name;

    // A transfer to the bank lands in the wallet's activity with both names, whatever the language then.
    auto world = std::make_shared<SampleWorld>();
    // The shared world receives the transfer as wallet activity. The language is Arabic at this
    // point, yet the English title must be stored beside the Arabic one.
    sample.useWorld(world);
    runTask(sample.transferToBank(10000, QStringLiteral("vault-1"), QStringLiteral("k-2")));
    ASSERT_FALSE(world->activity().empty());
    EXPECT_EQ(world->activity().front().titleAr, QStringLiteral("الحساب البنكي"));
    EXPECT_EQ(world->activity().front().titleEn, QStringLiteral("Bank account"));
}
