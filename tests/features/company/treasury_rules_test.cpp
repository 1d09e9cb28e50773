/*
 * Checks the treasury's plain rules and wording without a window or a network: the day bounds of
 * reports, the checks on a withdrawal, idempotency keys, the API key form, label tables and the
 * view of an approval card. Inputs, including the current moment, are passed as arguments, and
 * results are compared directly. Language and time zone are process-wide, so two small guards set
 * them for a scope and put the former value back when it ends.
 */
#include <gtest/gtest.h>

#include <ctime>

#include "app/core/l10n/runtime_localizations.h"
#include "app/features/company/domain/approvals_records.h"
#include "app/features/company/domain/treasury_records.h"
#include "app/features/company/domain/treasury_rules.h"
#include "app/features/company/presentation/treasury/approvals_card.h"
#include "app/features/company/presentation/treasury/treasury_texts.h"

namespace {

// Switches the language for one scope. Guards may be nested: they are destroyed in reverse order,
// so the outer language comes back first and the original one last.
struct TreasuryLanguage {
    // The member is initialised before the body runs, so it records the old language and not the
    // new one.
    explicit TreasuryLanguage(const char* code) : before(RuntimeLocalizations::localeCode()) { RuntimeLocalizations::use(QString::fromLatin1(code)); }
    ~TreasuryLanguage() { RuntimeLocalizations::use(before); }
    QString before;
};

// Switches the process's time zone for one scope. The tzset call after each change makes the C
// library read TZ again; without it local times could still follow the old zone.
struct TreasuryZone {
    explicit TreasuryZone(const char* tz) : before(qgetenv("TZ")) {
        qputenv("TZ", tz);
        tzset();
    }
    ~TreasuryZone() {
        // An unset variable reads as empty, so it is removed again. Putting back an empty TZ would
        // not be the same, as the C library commonly takes that for UTC.
        if (before.isEmpty()) qunsetenv("TZ");
        else qputenv("TZ", before);
        tzset();
    }
    QByteArray before;
};

}  // namespace

// The bound is the local calendar date with a fixed time and a Z appended; the time itself is not
// converted to UTC. The flag picks the end of the day or its start.
TEST(TreasuryRules, IsoDayTakesTheLocalDateToUtcBounds) {
    TreasuryZone cairo("Africa/Cairo");
    // 31 March 00:30 in Cairo is still 30 March in UTC: the local date decides.
    const QDateTime lateMarch(QDate(2025, 3, 31), QTime(0, 30), Qt::LocalTime);
    // Makes sure the zone took effect: Cairo is two hours ahead on this date, so 00:30 local is
    // 22:30 UTC on the day before.
    ASSERT_EQ(lateMarch.toUTC().date(), QDate(2025, 3, 30));
    EXPECT_EQ(treasury::isoDay(lateMarch, true), "2025-03-31T23:59:59Z");
    // Thirty days back from 31 March 00:30 is 1 March 00:30, and the start of that day is the
    // result.
    EXPECT_EQ(treasury::isoDay(lateMarch.addSecs(-30LL * 86400), false), "2025-03-01T00:00:00Z");
    // A month's end across a year.
    const QDateTime newYearsEve(QDate(2025, 12, 31), QTime(23, 59, 58), Qt::LocalTime);
    // The given time of day is discarded: 23:59:58 becomes 23:59:59 for the end and 00:00:00 for
    // the start.
    EXPECT_EQ(treasury::isoDay(newYearsEve, true), "2025-12-31T23:59:59Z");
    EXPECT_EQ(treasury::isoDay(newYearsEve, false), "2025-12-31T00:00:00Z");
    EXPECT_EQ(treasury::isoDay(QDateTime(QDate(2024, 2, 29), QTime(12, 0), Qt::LocalTime), true), "2024-02-29T23:59:59Z");
}

TEST(TreasuryRules, SettlementChecksAndKeyLifecycle) {
    using P = treasury::SettleProblem;
    // Amounts are typed in major units and come back in minor units: "1,500.5" loses its comma,
    // the 5 counts as tenths, and the result is 150050. A third decimal, as in "1.005", is refused
    // and not rounded. Zero is refused, so 0.01 is the smallest amount that passes.
    struct Case {
        const char* amount;
        const char* ref;
        P problem;
        qint64 minor;
    } cases[] = {
        {"0", "EG123", P::amount, 0},
        {"0.00", "EG123", P::amount, 0},
        {"", "EG123", P::amount, 0},
        {"1.005", "EG123", P::amount, 0},
        {"0.01", "EG123", P::none, 1},
        {"1,500.5", "EG123", P::none, 150050},
        {"100", "  EG123  ", P::none, 10000},
        {"100", "EG12", P::reference, 10000},
        {"100", "", P::reference, 10000},
    };
    for (const Case& c : cases) {
        const auto r = treasury::checkSettleRequest(QString::fromLatin1(c.amount), QString::fromLatin1(c.ref));
        EXPECT_EQ(r.problem, c.problem) << c.amount << " / " << c.ref;
        // With a bad amount there is no meaningful figure to compare. With a bad reference the
        // amount is still filled in.
        if (c.problem != P::amount) { EXPECT_EQ(r.amountMinor, c.minor) << c.amount; }
    }
    // The reference may have 5 to 100 characters, counted after trimming: the last case is 103
    // characters long as typed and still passes.
    EXPECT_EQ(treasury::checkSettleRequest("5", QString(100, 'a')).problem, P::none);
    EXPECT_EQ(treasury::checkSettleRequest("5", QString(101, 'a')).problem, P::reference);
    EXPECT_EQ(treasury::checkSettleRequest("5", "  " + QString(100, 'a') + " ").problem, P::none);

    const QString key = treasury::mintSettleKey(150050, "EG123", 1700000000123);
    // The key joins the amount, a hash of the reference and the time in milliseconds, so the
    // reference itself does not appear in it.
    EXPECT_EQ(key, QStringLiteral("corp-settle-150050-%1-1700000000123").arg(treasury::settleReferenceHash("EG123")));
    EXPECT_NE(treasury::settleReferenceHash("EG123"), treasury::settleReferenceHash("EG124"));

    // The last argument of keyFor grows from 1 to 3, so the equal key on the second call comes
    // from the holder and not from equal inputs.
    treasury::SettleKeyHolder holder;
    EXPECT_FALSE(holder.held());
    const QString first = holder.keyFor(100, "EG123", 1);
    EXPECT_EQ(holder.keyFor(100, "EG123", 2), first);  // an unchanged retry keeps it
    holder.edited();
    EXPECT_FALSE(holder.held());
    EXPECT_NE(holder.keyFor(100, "EG123", 3), first);  // even the same inputs after an edit get a new one
}

TEST(TreasuryRules, KeyFormAndRejectReason) {
    treasury::ApiKeyScopes scopes;
    EXPECT_EQ(scopes.list(), QStringList{"read"});
    scopes.set("settle", true);
    scopes.set("write", true);
    // Scopes keep the order in which they were switched on. Switching read off and on again moves
    // it from the front to the end.
    scopes.set("read", false);
    scopes.set("read", true);
    EXPECT_EQ(scopes.list(), QStringList({"settle", "write", "read"}));
    using P = treasury::ApiKeyFormProblem;
    // The name needs two characters after trimming, so " a " fails even though it is three
    // characters long.
    EXPECT_EQ(treasury::checkApiKeyForm(" ab ", scopes), P::none);
    EXPECT_EQ(treasury::checkApiKeyForm(" a ", scopes), P::name);
    EXPECT_EQ(treasury::checkApiKeyForm("   ", scopes), P::name);
    treasury::ApiKeyScopes none;
    // A new set starts with read, so it has to be switched off before the form can lack a scope.
    none.set("read", false);
    EXPECT_EQ(treasury::checkApiKeyForm("Books", none), P::scopes);

    EXPECT_EQ(treasury::rejectReasonOf("  abcde  "), QString("abcde"));
    // Nine characters as typed, but four once trimmed, which is one below the minimum; the result
    // is then empty.
    EXPECT_FALSE(treasury::rejectReasonOf(" abcd    "));
}

TEST(TreasuryTexts, ReportSummaryByPluralRules) {
    // An absent row count gives the plain "Ready", while a count of 0 says the period was empty
    // and leaves out the total, even one of 500. A total of "0" is not mentioned either. In Arabic
    // 1 and 2 have words of their own, 3 to 10 share a form, and 103 follows its last two digits
    // and so reads like 3.
    struct Case {
        std::optional<qint64> rows;
        std::optional<QString> total;
        const char* en;
        const char* ar;
    } cases[] = {
        {std::nullopt, std::nullopt, "Ready", "جاهز"},
        {0, QString("500"), "Nothing in this period", "لا شيء في هذه الفترة"},
        {1, std::nullopt, "1 row", "سطرٌ واحد"},
        {2, QString("0"), "2 rows", "سطران"},
        {3, std::nullopt, "3 rows", "3 أسطر"},
        {10, std::nullopt, "10 rows", "10 أسطر"},
        {11, std::nullopt, "11 rows", "11 سطرًا"},
        {100, std::nullopt, "100 rows", "100 سطرًا"},
        {103, std::nullopt, "103 rows", "103 أسطر"},
    };
    for (const Case& c : cases) {
        const CompanyReport r{c.rows, c.total};
        {
            // The inner scope ends the English guard before the Arabic one starts, so neither
            // records the other's language as the one to restore.
            TreasuryLanguage en("en");
            EXPECT_EQ(reportSummary(r), QString::fromUtf8(c.en));
        }
        TreasuryLanguage ar("ar");
        EXPECT_EQ(reportSummary(r), QString::fromUtf8(c.ar));
    }
    TreasuryLanguage en("en");
    // The amount 123456 in minor units is shown as 1,234.56. The mark before it is a left-to-right
    // isolate, which keeps the figure in order inside right-to-left text.
    EXPECT_TRUE(reportSummary(CompanyReport{2, QString("123456")}).startsWith("2 rows, totalling \u20661,234.56"));
}

TEST(TreasuryTexts, LabelTables) {
    TreasuryLanguage en("en");
    const QDateTime now = QDateTime::fromString("2026-06-01T12:00:00Z", Qt::ISODate);
    const auto state = [&](std::optional<QString> status, std::optional<QString> expires = std::nullopt) {
        DualApprovalRequest r;
        r.status = std::move(status);
        r.expiresAt = std::move(expires);
        return companyApprovalStateLabel(r, now);
    };
    EXPECT_EQ(state(QString("PENDING")), "Awaiting a decision");
    // A past expiry changes the label of a PENDING request even though its status has not changed.
    // An APPROVED one with the same expiry keeps its label.
    EXPECT_EQ(state(QString("PENDING"), QString("2026-05-01T00:00:00Z")), "Lapsed");
    EXPECT_EQ(state(QString("APPROVED"), QString("2026-05-01T00:00:00Z")), "Fully approved");
    EXPECT_EQ(state(QString("EXPIRED")), "Lapsed");
    // A status that is not recognised is shown as it came, and the match depends on case.
    EXPECT_EQ(state(QString("executed")), "executed");
    EXPECT_EQ(state(std::nullopt), "—");

    EXPECT_EQ(companyOperationLabel(QString("VIBAN_TRANSFER")), QString("Transfer to the bank account"));
    // The fallbacks differ by table: an unknown operation gets a general phrase and an absent one
    // gets no label, while an absent audit event gets a dash.
    EXPECT_EQ(companyOperationLabel(QString("SOMETHING")), QString("An operation awaiting approval"));
    EXPECT_FALSE(companyOperationLabel(std::nullopt));
    EXPECT_EQ(companyApprovalErrorText("APPROVAL_REQUEST_NOT_FOUND"), "This request is no longer awaiting a decision.");
    EXPECT_EQ(companyApprovalErrorText("ACTION_AUTHORIZATION_CANCELLED"), "That did not go through");
    EXPECT_EQ(companyAuditEventLabel(std::nullopt), "—");
    EXPECT_EQ(companyAuditEventLabel(QString("CORPORATE_DEPOSIT")), "A deposit into the treasury");
    EXPECT_EQ(companyAuditEventLabel(QString("corporate_deposit")), "An event on the company account");
    EXPECT_EQ(companySegmentLabel("FEE_ACCOUNT"), "Fee account");
    // An unknown segment is shown by its raw code, as is an unknown report type, so a new code
    // from the server is still visible.
    EXPECT_EQ(companySegmentLabel("NEW_ONE"), "NEW_ONE");
    EXPECT_EQ(companySegmentMovementLabel(QString("ELSE")), QString("Last movement: a ledger entry"));
    EXPECT_FALSE(companySegmentMovementLabel(std::nullopt));
    EXPECT_EQ(reportTypeLabel("SETTLEMENTS"), "Settlements");
    EXPECT_EQ(reportTypeLabel("WEEKLY"), "WEEKLY");
    EXPECT_EQ(settleRefusalText("FORBIDDEN"), "Withdrawal is for the owner and the finance officer only.");
    EXPECT_EQ(settleRefusalText("SOMETHING"), "Could not save. Try again.");
    // The form has no description: the amount error names only the amount.
    EXPECT_FALSE(settleAmountErrorText().contains("description"));
    EXPECT_EQ(apiKeyCreateErrorText("PERMISSION_DENIED"), "You do not have permission to create keys.");
    EXPECT_EQ(apiKeyCreateErrorText("X"), "Could not load the company");
}

TEST(TreasuryApprovalsCard, OfferMatrixAtTheBuildsMoment) {
    const QDateTime now = QDateTime::fromString("2026-06-01T12:00:00Z", Qt::ISODate);
    const QString past = "2026-06-01T11:59:59Z";
    const QString future = "2026-06-02T00:00:00Z";
    // The count of approvals follows the list, so a case cannot contradict itself by accident.
    const auto req = [](const char* status, const char* op, QString expires, QStringList approvers = {}) {
        DualApprovalRequest r;
        r.id = "r1";
        r.status = QString::fromLatin1(status);
        r.operationType = QString::fromLatin1(op);
        r.expiresAt = expires;
        r.requestedBy = QStringLiteral("asker");
        r.approvers = approvers;
        r.approvals = approvers.size();
        return r;
    };
    using O = ApprovalCardOffer;
    // The empty optional stands for a user whose id is not known. The table treats it like a
    // member who has not acted yet.
    const std::optional<QString> asker = QString("asker"), approver = QString("first"), other = QString("other"), nobody;
    // The person's role changes with the stage: an earlier approver has to wait while the request
    // is pending but may execute once it is approved. The requester may do neither and is told
    // that someone else has to.
    struct Case {
        DualApprovalRequest r;
        std::optional<QString> user;
        O offer;
    } cases[] = {
        // Pending and live.
        {req("PENDING", "BULK_PAYOUT", future, {"first"}), asker, O::waitsAsRequester},
        {req("PENDING", "BULK_PAYOUT", future, {"first"}), approver, O::waitsAsApprover},
        {req("PENDING", "BULK_PAYOUT", future, {"first"}), other, O::decide},
        {req("PENDING", "BULK_PAYOUT", future, {"first"}), nobody, O::decide},
        // Pending and lapsed: nobody may act.
        {req("PENDING", "BULK_PAYOUT", past), asker, O::none},
        {req("PENDING", "BULK_PAYOUT", past), other, O::none},
        {req("PENDING", "BULK_PAYOUT", past), nobody, O::none},
        // An approved settlement, live.
        {req("APPROVED", "EXTERNAL_SETTLEMENT", future, {"first", "second"}), asker, O::executeByOther},
        {req("APPROVED", "EXTERNAL_SETTLEMENT", future, {"first", "second"}), approver, O::execute},
        {req("APPROVED", "EXTERNAL_SETTLEMENT", future, {"first", "second"}), other, O::execute},
        {req("APPROVED", "EXTERNAL_SETTLEMENT", future, {"first", "second"}), nobody, O::execute},
        // An approved settlement past its expiry, another approved operation, and the final states.
        {req("APPROVED", "EXTERNAL_SETTLEMENT", past), other, O::none},
        {req("APPROVED", "BULK_PAYOUT", future), other, O::none},
        {req("REJECTED", "BULK_PAYOUT", future), other, O::none},
        {req("EXECUTED", "EXTERNAL_SETTLEMENT", future), other, O::none},
        {req("EXPIRED", "BULK_PAYOUT", future), other, O::none},
    };
    // The view builds its texts along with the offer, so the language is set before the first
    // call.
    TreasuryLanguage en("en");
    for (const Case& c : cases)
        EXPECT_EQ(approvalCardView(c.r, c.user, now).offer, c.offer) << c.r.status->toStdString() << " " << c.r.expiresAt->toStdString() << " "
                                                                    << c.user.value_or("(none)").toStdString();

    // The facts: the date up to "T", the state and, while it awaits a decision, the count.
    DualApprovalRequest r = req("PENDING", "BULK_PAYOUT", future, {"first"});
    r.requestedAt = "2026-05-30T08:00:00Z";
    r.amountMinor = "150000";
    ApprovalCardView v = approvalCardView(r, other, now);
    EXPECT_EQ(v.headline, "Bulk payout");
    EXPECT_EQ(v.facts, "2026-05-30 · Awaiting a decision · 1 of 2 approved");
    EXPECT_TRUE(v.amount.startsWith("1,500.00"));
    r.approvals = 0;
    // With no approvals yet, the count is left out.
    EXPECT_EQ(approvalCardView(r, other, now).facts, "2026-05-30 · Awaiting a decision");
    r.approvals = 3;
    // The count is shown as received and is not capped at the two that are needed.
    EXPECT_EQ(approvalCardView(r, other, now).facts, "2026-05-30 · Awaiting a decision · 3 of 2 approved");
    // The same request one second after its expiry, on the next build.
    r.expiresAt = "2026-06-01T12:00:01Z";
    EXPECT_EQ(approvalCardView(r, other, now).offer, O::decide);
    // At now the expiry is still one second ahead. One second later the moment equals the expiry,
    // and that already counts as lapsed.
    EXPECT_EQ(approvalCardView(r, other, now.addSecs(1)).offer, O::none);
    // The count disappears along with the pending state, although the request still carries three
    // approvals.
    EXPECT_EQ(approvalCardView(r, other, now.addSecs(1)).facts, "2026-05-30 · Lapsed");
    r.reason = "Rent";
    r.amountMinor.reset();
    v = approvalCardView(r, other, now);
    // A given reason takes the place of the operation's label as the headline. Without either, the
    // headline is a dash.
    EXPECT_EQ(v.headline, "Rent");
    EXPECT_EQ(v.amount, "—");
    r.reason.reset();
    r.operationType.reset();
    EXPECT_EQ(approvalCardView(r, other, now).headline, "—");
    TreasuryLanguage ar("ar");
    r.approvals = 1;
    // The count is back because the request is live again at now, and a single approval is worded
    // without a digit in Arabic.
    EXPECT_TRUE(approvalCardView(r, other, now).facts.endsWith(QStringLiteral("وافق عضوٌ واحد من اثنين")));
}
