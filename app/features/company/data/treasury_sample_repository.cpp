/*
 * Plays the treasury service in memory, with seeded approvals, audit entries and keys that later
 * calls change. Balances come from the company books, so a settlement or an executed approval
 * shows in the next balances fetch. Approving, executing and settling first ask for authorization
 * and change nothing when it is refused. Both ways of moving money out also add an entry to the
 * audit log. Refusals are thrown as CompanyException with the "refused" outcome, since no money
 * has moved.
 */
#include "app/features/company/data/treasury_sample_repository.h"


#include "app/core/l10n/runtime_localizations.h"
#include "app/core/samples/sample_money_exit.h"
#include "app/features/company/data/company_sample_books.h"

#include <QRandomGenerator>

#include "app/core/di/future_chain.h"
#include "app/features/company/domain/company_records.h"

namespace {

// The user every action here is done as. approve compares it with the requester and the approvers,
// and new requests carry it.
const QString kTreasuryDevUser = QStringLiteral("mock-user-1");

DualApprovalRequest treasurySampleRequest(const char* id, const char* op, const char* status, const char* amount, const char* by,
                                          std::optional<QString> reason, QStringList approvers, const char* expires = "2099-01-01T00:00:00Z") {
    // Dates and states are fixed text, so the seeded list is the same on each run. The far default
    // expiry suits requests meant to stay open; approval-5 passes its own.
    DualApprovalRequest r;
    r.id = QString::fromLatin1(id);
    r.operationType = QString::fromLatin1(op);
    r.status = QString::fromLatin1(status);
    if (*amount) r.amountMinor = QString::fromLatin1(amount);  // operations that move no money carry none
    r.requestedBy = QString::fromLatin1(by);
    r.reason = std::move(reason);
    r.requestedAt = QStringLiteral("2026-12-14T09:30:00Z");
    r.expiresAt = QString::fromLatin1(expires);
    r.approvers = std::move(approvers);
    // Counts the approvers already stored in the record, because the parameter was moved from on
    // the line above.
    r.approvals = r.approvers.size();
    return r;
}

// Text that is not a whole number, or does not fit 64 bits, gives 0. Amounts made by
// createDualApproval come from QString::number and so read back exactly.
qint64 treasuryMinor(const QString& text) { return text.toLongLong(); }

}  // namespace

// Books passed in are shared, so settlements here and changes made by their other holders meet in
// the same balances. Without them the repository makes its own.
SampleCompanyTreasuryRepository::SampleCompanyTreasuryRepository(std::shared_ptr<SampleCompanyBooks> books)
    : books_(books ? std::move(books) : std::make_shared<SampleCompanyBooks>()) {
    // Each request shows a different state: approval-1 has no approvers, approval-2 lacks one,
    // approval-3 is ready to execute, approval-4 belongs to the acting user and so cannot be
    // approved by them, approval-5 has no amount, and approval-6 is rejected.
    requests_ = {
        treasurySampleRequest("approval-1", "TRADE_CREATE", "PENDING", "4500000", "member-2", words_(QStringLiteral(u"لابتوبات لفريق المبيعات"), QStringLiteral("Laptops for the sales team")), {}),
        treasurySampleRequest("approval-2", "BULK_PAYOUT", "PENDING", "1200000", "member-4", std::nullopt, {QStringLiteral("member-3")}),
        treasurySampleRequest("approval-3", "EXTERNAL_SETTLEMENT", "APPROVED", "7500000", "member-3", words_(QStringLiteral(u"إيجار ربع سنوي للمالك"), QStringLiteral("Quarterly rent to the landlord")),
                              {QStringLiteral("member-2"), QStringLiteral("member-4")}),
        treasurySampleRequest("approval-4", "EXTERNAL_SETTLEMENT", "PENDING", "6000000", "mock-user-1", std::nullopt, {}),
        treasurySampleRequest("approval-5", "API_KEY_CREATE", "PENDING", "", "member-2", std::nullopt, {}, "2026-01-01T00:00:00Z"),
        treasurySampleRequest("approval-6", "MEMBER_REMOVE", "REJECTED", "", "member-4", std::nullopt, {}),
    };
    // The Arabic text is read only when there is an English one, so an entry without a summary
    // passes a single nullptr. Summaries are decoded as UTF-8 because Latin-1 would garble the
    // Arabic.
    const auto entry = [this](const char* type, const char* at, const char* summary, const char* summaryAr = nullptr) {
        return CompanyAuditEntry{QString::fromLatin1(type), QString::fromLatin1(at),
                                 summary ? std::optional<QString>(words_(QString::fromUtf8(summaryAr), QString::fromUtf8(summary))) : std::nullopt};
    };
    // Newest first, the order logEvent keeps by inserting at the front.
    audit_ = {
        entry("CORPORATE_DEPOSIT", "2026-12-15T10:12:00Z", "Card top-up 5,000.00 EGP", "شحن بالبطاقة 5,000.00 جنيه"),
        entry("CORPORATE_SETTLEMENT_REQUESTED", "2026-12-14T16:40:00Z", "Withdrawal of 12,000.00 EGP to a bank account", "سحب 12,000.00 جنيه إلى حساب بنكي"),
        entry("CORPORATE_MEMBER_ROLE_CHANGED", "2026-12-12T08:05:00Z", "Karim Adel is now the finance officer", "كريم عادل أصبح المسؤول المالي"),
        entry("CORPORATE_KYB_APPROVED", "2026-12-01T12:00:00Z", nullptr),
        entry("CORPORATE_LIMITS_REVIEWED", "2026-11-28T09:00:00Z", "Quarterly review", "مراجعة ربع سنوية"),
    };
    // One active key and one inactive, so both looks can be seen. The short key texts have 12
    // characters, the same length createApiKey keeps.
    keys_ = {
        ApiKeyInfo{QStringLiteral("key-1"), words_(QStringLiteral(u"نظام المحاسبة"), QStringLiteral("Accounting system")), QStringLiteral("ck_live_4Q7M"), {QStringLiteral("read")}, true,
                   QStringLiteral("2026-12-15T07:20:00Z")},
        ApiKeyInfo{QStringLiteral("key-2"), words_(QStringLiteral(u"المتجر القديم"), QStringLiteral("Old shop")), QStringLiteral("ck_live_9XK3"), {QStringLiteral("read"), QStringLiteral("write")},
                   false, std::nullopt},
    };
}

// The reference points into requests_ and is good only until createDualApproval inserts into that
// vector. Callers therefore look the request up after the authorization wait, not before it.
DualApprovalRequest& SampleCompanyTreasuryRepository::request(const QString& id) {
    for (DualApprovalRequest& r : requests_)
        if (r.id == id) return r;
    throw CompanyException(QStringLiteral("APPROVAL_REQUEST_NOT_FOUND"), MoneyOutcome::refused);
}

void SampleCompanyTreasuryRepository::logEvent(const char* type, const QString& summary) {
    audit_.insert(audit_.begin(), CompanyAuditEntry{QString::fromLatin1(type), QDateTime::currentDateTimeUtc().toString(Qt::ISODate), summary});
}

// Lists go out through a copy: GCC 12 moves from a member named in `co_return`.
QCoro::Task<std::vector<DualApprovalRequest>> SampleCompanyTreasuryRepository::fetchApprovals(QString) {
    // Runs on the stored records before the copy is made, so the copy handed out carries the
    // updated wording.
    for (DualApprovalRequest& r : requests_) words_.follow(r.reason);
    return di::readyTask(requests_);
}

QCoro::Task<> SampleCompanyTreasuryRepository::approve(QString requestId) {
    // Asked before the request is looked up, so even an unknown id prompts first and is refused
    // afterwards.
    auto askPin = sampleMoneyExitAuthorized(QStringLiteral("CORPORATE_APPROVE"), requestId);
    const bool authorized = co_await std::move(askPin);
    if (!authorized) throw CompanyException(QString::fromLatin1(kSampleMoneyExitCancelled), MoneyOutcome::refused);
    DualApprovalRequest& r = request(requestId);
    // The requester may not approve their own request: approval-4 stops here with its list of
    // approvers unchanged.
    if (r.requestedBy == kTreasuryDevUser) throw CompanyException(QStringLiteral("SELF_APPROVAL_FORBIDDEN"), MoneyOutcome::refused);
    if (r.approvers.contains(kTreasuryDevUser)) throw CompanyException(QStringLiteral("ALREADY_APPROVED_BY_THIS_USER"), MoneyOutcome::refused);
    r.approvers << kTreasuryDevUser;
    r.approvals = r.approvers.size();
    // Two different approvers are needed. approval-2 starts with member-3, so this user makes two
    // and it becomes APPROVED; approval-1 goes from none to one and stays PENDING. The duplicate
    // check above keeps one user from counting twice.
    if (r.approvers.size() >= 2) r.status = QStringLiteral("APPROVED");
    co_return;
}

// Needs no authorization, as no money moves. An unknown id still throws, and the reason is not
// kept.
QCoro::Task<> SampleCompanyTreasuryRepository::reject(QString requestId, QString) {
    request(requestId).status = QStringLiteral("REJECTED");
    co_return;
}

QCoro::Task<> SampleCompanyTreasuryRepository::execute(QString requestId, QString) {
    auto askPin = sampleMoneyExitAuthorized(QStringLiteral("CORPORATE_APPROVE"), requestId);
    const bool authorized = co_await std::move(askPin);
    if (!authorized) throw CompanyException(QString::fromLatin1(kSampleMoneyExitCancelled), MoneyOutcome::refused);
    DualApprovalRequest& r = request(requestId);
    // Only an APPROVED request goes on. As the status becomes EXECUTED below, a second call for
    // the same request is refused here and the amount is not settled twice. With approval-3, the
    // first call settles 7500000.
    if (r.status != QStringLiteral("APPROVED")) throw CompanyException(QStringLiteral("DUAL_APPROVAL_NOT_EXECUTABLE"), MoneyOutcome::refused);
    // the approved amount leaves the operating balance, on its way until it is confirmed
    if (r.amountMinor) books_->settle(treasuryMinor(*r.amountMinor));
    // Set after the books have moved, so if settle throws, the request stays APPROVED and no audit
    // entry is written.
    r.status = QStringLiteral("EXECUTED");
    logEvent("CORPORATE_SETTLEMENT_REQUESTED", r.reason.value_or(QString()));
    co_return;
}

QCoro::Task<> SampleCompanyTreasuryRepository::createDualApproval(QString, qint64 amountMinor, QString operationType, json::Object, QString) {
    DualApprovalRequest r;
    // The counter is shared with createApiKey, so numbers are unique across both but may skip:
    // approval-new-1 can be followed by key-new-2.
    r.id = QStringLiteral("approval-new-%1").arg(++created_);
    r.operationType = operationType;
    r.status = QStringLiteral("PENDING");
    r.amountMinor = QString::number(amountMinor);
    r.requestedBy = kTreasuryDevUser;
    r.requestedAt = QDateTime::currentDateTimeUtc().toString(Qt::ISODate);
    // New requests expire two days after they are made.
    r.expiresAt = QDateTime::currentDateTimeUtc().addDays(2).toString(Qt::ISODate);
    r.approvals = 0;
    // Goes to the front so the newest request is listed first. This moves the other elements,
    // which ends any reference obtained from request().
    requests_.insert(requests_.begin(), r);
    co_return;
}

QCoro::Task<std::vector<CompanyAuditEntry>> SampleCompanyTreasuryRepository::fetchAudit(QString) {
    for (CompanyAuditEntry& e : audit_) words_.follow(e.summary);
    return di::readyTask(audit_);
}

// Figures are read from the books at each call and nothing is cached. Each segment reuses the text
// of its matching total, so the two views cannot disagree: OPERATIONAL is the available amount and
// SETTLEMENT_HOLDING the pending one.
QCoro::Task<DetailedBalances> SampleCompanyTreasuryRepository::fetchDetailedBalances(QString) {
    const SampleCompanyBooks& b = *books_;
    DetailedBalances d;
    d.available = QString::number(b.operationalMinor());
    d.held = QString::number(b.escrowMinor());
    d.pending = QString::number(b.settlingMinor());
    d.fees = QString::number(b.feesMinor());
    d.totalMinor = QString::number(b.totalMinor());
    d.segments = {
        VaultSegment{QStringLiteral("OPERATIONAL"), d.available, b.operationalLastReason()},
        VaultSegment{QStringLiteral("ESCROW_ALLOCATION"), d.held, QStringLiteral("CORPORATE_INTERNAL_TRANSFER")},
        VaultSegment{QStringLiteral("FEE_ACCOUNT"), d.fees, std::nullopt},
        VaultSegment{QStringLiteral("SETTLEMENT_HOLDING"), d.pending, b.settlingLastReason()},
    };
    co_return d;
}

QCoro::Task<std::vector<ApiKeyInfo>> SampleCompanyTreasuryRepository::listApiKeys(QString) {
    for (ApiKeyInfo& k : keys_) words_.follow(k.name);
    return di::readyTask(keys_);
}

QCoro::Task<ApiKeyCreated> SampleCompanyTreasuryRepository::createApiKey(QString, QString name, QStringList scopes) {
    // A fresh random secret each time, so no sample key is ever a fixed text.
    QString raw = QStringLiteral("ck_demo_");
    static const char alphabet[] = "ABCDEFGHJKLMNPQRSTUVWXYZ23456789";
    // The array's size includes its closing NUL, hence the minus one: 32 characters give indexes 0
    // to 31. The alphabet leaves out I, O, 0 and 1, which are easily confused.
    for (int i = 0; i < 24; ++i) raw += QLatin1Char(alphabet[QRandomGenerator::global()->bounded(int(sizeof(alphabet) - 1))]);
    // Only the first 12 characters are stored, the 8 fixed ones and 4 random ones. The full text
    // leaves through the return value alone and cannot be fetched again.
    keys_.push_back(ApiKeyInfo{QStringLiteral("key-new-%1").arg(++created_), name, raw.left(12), scopes, true, std::nullopt});
    co_return ApiKeyCreated{raw, QDateTime::currentDateTimeUtc().addDays(365).toString(Qt::ISODate)};
}

QCoro::Task<> SampleCompanyTreasuryRepository::revokeApiKey(QString, QString keyId) {
    // The key stays in the list, marked inactive. Revoking it again, or naming an unknown id,
    // changes nothing and raises no error.
    for (ApiKeyInfo& k : keys_)
        if (k.id == keyId) k.active = false;
    co_return;
}

QCoro::Task<CompanyReport> SampleCompanyTreasuryRepository::generateReport(QString, QString, QString, QString reportType) {
    // The figures depend on the report type alone, whatever the period. An unknown type returns
    // the record as constructed, and DAILY_BALANCE and DISPUTES set just the row count.
    CompanyReport r;
    if (reportType == u"DAILY_BALANCE") r.rowCount = 30;
    else if (reportType == u"TRANSACTIONS") r = CompanyReport{42, QStringLiteral("3185000")};
    else if (reportType == u"DISPUTES") r.rowCount = 0;
    else if (reportType == u"FEES") r = CompanyReport{2, QStringLiteral("35000")};
    else if (reportType == u"SETTLEMENTS") r = CompanyReport{1, QStringLiteral("1200000")};
    co_return r;
}

QCoro::Task<SettlementRequested> SampleCompanyTreasuryRepository::requestSettlement(QString companyId, qint64 amountMinor, QString destinationRef,
                                                                                  QString, QString) {
    auto askPin = sampleMoneyExitAuthorized(QStringLiteral("CORPORATE_SETTLE"), companyId);
    const bool authorized = co_await std::move(askPin);
    if (!authorized) throw CompanyException(QString::fromLatin1(kSampleMoneyExitCancelled), MoneyOutcome::refused);
    // An amount equal to the limit still passes with one signature. Anything above it has to go
    // through createDualApproval, approval and execute, and is refused here before the books
    // change.
    if (amountMinor > kSingleSignatureLimitMinor) throw CompanyException(QStringLiteral("REQUIRES_DUAL_APPROVAL"), MoneyOutcome::refused);
    books_->settle(amountMinor);
    // The log keeps only the first four characters of the destination, followed by an ellipsis, so
    // the full reference never reaches the audit list unless it is that short.
    logEvent("CORPORATE_SETTLEMENT_REQUESTED", words_(QStringLiteral("إلى ") + destinationRef.left(4) + QStringLiteral("…"),
                                                   QStringLiteral("To ") + destinationRef.left(4) + QStringLiteral("…")));
    // The date returned is two days ahead; the books were already changed above.
    co_return SettlementRequested{QDateTime::currentDateTimeUtc().addDays(2).toString(Qt::ISODate)};
}
