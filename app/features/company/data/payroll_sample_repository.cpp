/*
 * Serves the payroll calls from vectors held in memory, which the constructor fills with
 * employees, batches, receipts, one salary hold and one invitation. On the company side a batch
 * goes from PENDING_DUAL_APPROVAL through approve() to VALIDATING, and process() takes it, or a
 * DRAFT, to COMPLETED and books the payment in books_. On the employee side accept() turns an
 * invitation into a hold, and claim() turns a hold into a receipt. The sides are separate: paying
 * a batch adds nothing to the user's inbox. Both money exits wait for authorization before they
 * change anything.
 */
#include "app/features/company/data/payroll_sample_repository.h"

#include "app/core/samples/sample_money_exit.h"
#include "app/core/samples/sample_world.h"
#include "app/features/company/data/company_sample_books.h"

#include <QDateTime>
#include <QTimeZone>

#include "app/core/di/future_chain.h"
#include "app/core/l10n/runtime_localizations.h"

namespace {

// A salary hold's reference as a server writes one: the batch and the line, never the
// sample's own keys ("batch-1-hold-1"), since the receipt shows it.
QString payrollSampleHoldId(const QString& batchId, int line) {
    const QString batch = batchId.section(QLatin1Char('-'), -1);
    return QStringLiteral("SH-%1-%2").arg(batch.rightJustified(4, QLatin1Char('0')), QString::number(line).rightJustified(2, QLatin1Char('0')));
}

PayrollEmployee payrollSampleEmployee(const char* link, const char* user, const char* status, QString name, QString account,
                                      QString title) {
    return PayrollEmployee{QString::fromLatin1(link), QString::fromLatin1(user), QString::fromLatin1(status),
                           std::move(name), std::move(account), std::move(title)};
}

// Copies name and account out of the employee, so later changes to that record do not reach the
// line. The hold id stays unset, because a line gets one only when it is claimed or paid.
PayrollLine payrollSampleLine(QString id, qint64 minor, const char* status, const PayrollEmployee& e) {
    PayrollLine l;
    l.id = std::move(id);
    l.amountMinor = QString::number(minor);
    l.status = QString::fromLatin1(status);
    l.displayName = e.displayName;
    l.publicAccountId = e.publicAccountId;
    return l;
}

// Text that is not a whole number counts as 0, so such a line adds nothing to the sums.
qint64 payrollMinorOf(const QString& text) { return text.toLongLong(); }

}  // namespace

// Without shared books the repository makes its own, so books_ is never null and the other methods
// use it unchecked. The employees must be filled in before the batches, whose lines copy from
// them.
SamplePayrollRepository::SamplePayrollRepository(std::shared_ptr<SampleCompanyBooks> books)
    : books_(books ? std::move(books) : std::make_shared<SampleCompanyBooks>()) {
    employees_ = {
        payrollSampleEmployee("link-1", "user-11", "ACTIVE", words_(QStringLiteral("أحمد سامي"), QStringLiteral("Ahmed Samy")), QStringLiteral("CP-100200"),
                              words_(QStringLiteral("محاسب"), QStringLiteral("Accountant"))),
        payrollSampleEmployee("link-2", "user-12", "ACTIVE", words_(QStringLiteral(u"نور خالد"), QStringLiteral("Nour Khaled")), QStringLiteral("CP-100201"),
                              words_(QStringLiteral(u"قائد المبيعات"), QStringLiteral("Sales lead"))),
        payrollSampleEmployee("link-3", "user-13", "PAUSED", words_(QStringLiteral("ياسمين فؤاد"), QStringLiteral("Yasmin Fouad")), QStringLiteral("CP-100202"), {}),
        payrollSampleEmployee("link-4", "user-14", "PENDING_CONSENT", {}, QStringLiteral("CP-100203"), {}),
    };
    // Amounts are matched to employees by position, so a list must not be longer than employees_.
    // Only CLAIMED lines get a hold id and a receipt, which keeps claimedCount, the lines and
    // receipts_ in step.
    const auto add = [this](const char* id, QString reference, const char* status, const char* lineStatus, std::vector<qint64> amounts) {
        Batch b;
        b.batch.id = QString::fromLatin1(id);
        b.batch.reference = std::move(reference);
        b.batch.status = QString::fromLatin1(status);
        b.batch.uploadedBy = QStringLiteral("member-2");  // the finance officer
        qint64 total = 0;
        for (std::size_t i = 0; i < amounts.size(); ++i) {
            PayrollLine l = payrollSampleLine(b.batch.id + QStringLiteral("-line-") + QString::number(i + 1), amounts[i], lineStatus,
                                              employees_[i]);
            if (l.status == QLatin1String("CLAIMED")) {
                l.holdId = payrollSampleHoldId(b.batch.id, int(i) + 1);
                ++b.batch.claimedCount;
                // the sample company's own batch: its receipts name that company, not the user's employer
                receipts_.push_back(PayrollReceipt{*l.holdId, l.amountMinor, QString::fromLatin1(kPayrollClaimMethod),
                                                   QDateTime(QDate(2026, 9, 30), QTime(11, 5), QTimeZone::utc()), b.batch.reference,
                                                   words_(QStringLiteral("شركة النيل للتجارة"), QStringLiteral("Nile Trading Company"))});
            }
            b.lines.push_back(std::move(l));
            total += amounts[i];
        }
        // The total is the sum of the lines: the September batch gives 1200000 + 950000 = 2150000
        // with two employees.
        b.batch.totalAmountMinor = QString::number(total);
        b.batch.employeeCount = qint64(amounts.size());
        batches_.push_back(std::move(b));
    };
    add("batch-1", words_(QStringLiteral("راتب سبتمبر"), QStringLiteral("September salary")), "COMPLETED", "CLAIMED", {1200000, 950000});
    add("batch-2", words_(QStringLiteral(u"راتب أكتوبر"), QStringLiteral("October salary")), "PENDING_DUAL_APPROVAL", "HELD", {1200000, 950000});
    add("batch-3", words_(QStringLiteral("مكافأة الربع"), QStringLiteral("Quarterly bonus")), "DRAFT", "HELD", {300000});
    // This hold is the user's own and comes from another company, so none of the batches above
    // contains it.
    inbox_ = {{QStringLiteral("SH-0201-01"), QStringLiteral("850000"), words_(QStringLiteral("شركة الدلتا للبرمجيات"), QStringLiteral("Delta Software Company")), words_(QStringLiteral("راتب أكتوبر"), QStringLiteral("October salary"))}};
    invitations_ = {{QStringLiteral("invite-token-1"), words_(QStringLiteral(u"القاهرة للأغذية"), QStringLiteral("Cairo Foods"))}};
}

// The reference points into batches_, so it must not be kept across a createBatch() call, whose
// push_back can move the elements.
SamplePayrollRepository::Batch& SamplePayrollRepository::batch(const QString& id) {
    for (Batch& b : batches_)
        if (b.batch.id == id) return b;
    throw CompanyException(QStringLiteral("not_found"));
}

// Accepts either id, since createBatch() looks people up by user id and setEmployeeState() by link
// id. Returns null when neither matches; the pointer is good only until invite() grows the vector.
PayrollEmployee* SamplePayrollRepository::employee(const QString& employeeId) {
    for (PayrollEmployee& e : employees_)
        if (e.employeeId == employeeId || e.linkId == employeeId) return &e;
    return nullptr;
}

// Lists go out through a copy: GCC 12 moves from a member named in `co_return`.
QCoro::Task<std::vector<PayrollBatch>> SamplePayrollRepository::batches(QString) {
    std::vector<PayrollBatch> out;
    // New batches are appended, so walking backwards lists the latest first. The stored reference
    // is passed to follow() before the copy is taken, so the copy carries any change.
    for (auto it = batches_.rbegin(); it != batches_.rend(); ++it) {
        words_.follow(it->batch.reference);
        out.push_back(it->batch);
    }
    return di::readyTask(std::move(out));
}

QCoro::Task<std::vector<PayrollEmployee>> SamplePayrollRepository::employees(QString) {
    for (PayrollEmployee& e : employees_) {
        words_.follow(e.displayName);
        words_.follow(e.jobTitle);
    }
    return di::readyTask(employees_);
}

// Paid money includes lines still waiting for their claim; the pending figures are a part of it,
// not an addition. At the start this gives 2150000 paid and nothing pending. Processing the 300000
// bonus batch makes it 2450000 paid, 300000 pending and one pending claim. HELD lines count
// nowhere.
QCoro::Task<PayrollSummary> SamplePayrollRepository::summary(QString) {
    PayrollSummary s;
    qint64 paid = 0, pending = 0;
    for (const Batch& b : batches_)
        for (const PayrollLine& l : b.lines) {
            if (l.status == QLatin1String("CLAIMED") || l.status == QLatin1String("PENDING_CLAIM")) paid += payrollMinorOf(l.amountMinor);
            if (l.status == QLatin1String("PENDING_CLAIM")) {
                pending += payrollMinorOf(l.amountMinor);
                ++s.pendingClaimsCount;
            }
            if (l.status == QLatin1String("CLAIMED")) ++s.claimedCount;
        }
    s.totalDisbursedMinor = QString::number(paid);
    s.pendingClaimsMinor = QString::number(pending);
    // A fixed figure; no claim times are measured.
    s.avgClaimHours = 5.5;
    return di::readyTask(std::move(s));
}

QCoro::Task<PayrollBatchDetail> SamplePayrollRepository::batchDetail(QString batchId) {
    Batch& b = batch(batchId);
    words_.follow(b.batch.reference);
    for (PayrollLine& l : b.lines) words_.follow(l.displayName);
    PayrollBatchDetail detail{b.batch, b.lines};
    co_return detail;
}

QCoro::Task<PayrollReceipt> SamplePayrollRepository::receipt(QString holdId) {
    for (const PayrollReceipt& r : receipts_) {
        if (r.holdId != holdId) continue;
        // The stored receipt is const here, so the texts are followed on a copy.
        PayrollReceipt copy = r;
        words_.follow(copy.reference);
        words_.follow(copy.companyName);
        co_return copy;
    }
    throw CompanyException(QStringLiteral("not_found"));
}

QCoro::Task<> SamplePayrollRepository::approve(QString batchId) {
    Batch& b = batch(batchId);
    // Only a batch waiting for its second approval can be approved, so a repeated approval fails
    // with INVALID_STATE.
    if (b.batch.status != QLatin1String("PENDING_DUAL_APPROVAL")) throw CompanyException(QStringLiteral("INVALID_STATE"));
    b.batch.status = QStringLiteral("VALIDATING");
    co_return;
}

QCoro::Task<> SamplePayrollRepository::process(QString batchId, QString) {
    auto askPin = sampleMoneyExitAuthorized(QStringLiteral("PAYROLL_PAY"), batchId);
    const bool authorized = co_await std::move(askPin);
    if (!authorized) throw CompanyException(QString::fromLatin1(kSampleMoneyExitCancelled), MoneyOutcome::refused);
    // The batch is looked up after the await, because batches_ may have grown while the PIN was
    // being asked and an earlier reference could then dangle.
    Batch& b = batch(batchId);
    if (b.batch.status != QLatin1String("DRAFT") && b.batch.status != QLatin1String("VALIDATING"))
        throw CompanyException(QStringLiteral("INVALID_STATE"));
    // The state check above stops a COMPLETED batch from being booked again. Booking comes before
    // the status change, so an exception from it would leave the batch as it was.
    books_->payroll(b.batch.totalAmountMinor.toLongLong(), words_.forms(b.batch.reference));
    b.batch.status = QStringLiteral("COMPLETED");
    int n = 0;
    for (PayrollLine& l : b.lines) {
        l.status = QStringLiteral("PENDING_CLAIM");
        // Pre-increment makes numbering start at 1, matching the hold ids built in the
        // constructor.
        l.holdId = payrollSampleHoldId(b.batch.id, ++n);
    }
    co_return;
}

QCoro::Task<PayrollBatchCreated> SamplePayrollRepository::createBatch(QString, PayrollAmounts amounts, QString idempotencyKey,
                                                                      QString reference) {
    // A key seen before answers with the id of the batch it made, and no second batch is added.
    for (const auto& [key, id] : createdByKey_)
        if (key == idempotencyKey) return di::readyTask(PayrollBatchCreated{id, false, 0});
    Batch b;
    b.batch.id = QStringLiteral("batch-new-") + QString::number(++made_);
    b.batch.reference = reference;
    b.batch.status = QStringLiteral("DRAFT");
    b.batch.uploadedBy = QStringLiteral("mock-user-1");  // the signed-in user
    qint64 total = 0, rejected = 0;
    for (const auto& [employeeId, minor] : amounts) {
        const PayrollEmployee* e = employee(employeeId);
        // Unknown or inactive employees and amounts of zero or less are counted and skipped; they
        // do not fail the batch. With 500000 for user-11, 300000 for the paused user-13 and 0 for
        // user-12, the batch has one line, a total of 500000 and two rejected. Line ids use the
        // number of accepted lines, so they have no gaps.
        if (!e || e->status != QLatin1String("ACTIVE") || minor <= 0) {
            ++rejected;
            continue;
        }
        b.lines.push_back(payrollSampleLine(b.batch.id + QStringLiteral("-line-") + QString::number(b.lines.size() + 1), minor, "HELD", *e));
        total += minor;
    }
    b.batch.totalAmountMinor = QString::number(total);
    b.batch.employeeCount = qint64(b.lines.size());
    // The id is copied first because the batch is moved into the list on the next step.
    const QString id = b.batch.id;
    batches_.push_back(std::move(b));
    createdByKey_.emplace_back(idempotencyKey, id);
    return di::readyTask(PayrollBatchCreated{id, false, rejected});
}

QCoro::Task<> SamplePayrollRepository::invite(QString, std::optional<QString> employeeAccount, QString jobTitle,
                                              std::optional<QString> employeePhone) {
    // With the four starting employees the next invitation gives "link-5" and "user-new-5".
    // Employees are never removed, so the size only grows and a number is not reused.
    const QString n = QString::number(employees_.size() + 1);
    // The phone stands in as the account when no account is given. The new link is not ACTIVE, so
    // createBatch() rejects it until its status changes.
    PayrollEmployee e{QStringLiteral("link-") + n, QStringLiteral("user-new-") + n, QStringLiteral("PENDING_CONSENT"),
                      std::nullopt, employeeAccount ? employeeAccount : employeePhone, std::nullopt};
    if (!jobTitle.isEmpty()) e.jobTitle = jobTitle;
    employees_.push_back(std::move(e));
    co_return;
}

QCoro::Task<> SamplePayrollRepository::setEmployeeState(QString, QString linkId, PayrollLinkAction action, bool, QString) {
    PayrollEmployee* e = employee(linkId);
    if (!e) throw CompanyException(QStringLiteral("not_found"));
    switch (action) {
    case PayrollLinkAction::pause: e->status = QStringLiteral("PAUSED"); break;
    case PayrollLinkAction::resume: e->status = QStringLiteral("ACTIVE"); break;
    // Termination only marks the record. It stays in the list, and createBatch() then rejects the
    // employee.
    case PayrollLinkAction::terminate: e->status = QStringLiteral("TERMINATED"); break;
    }
    co_return;
}

QCoro::Task<> SamplePayrollRepository::claim(QString holdId) {
    auto askPin = sampleMoneyExitAuthorized(QStringLiteral("PAYROLL_CLAIM"), holdId);
    const bool authorized = co_await std::move(askPin);
    if (!authorized) throw CompanyException(QString::fromLatin1(kSampleMoneyExitCancelled), MoneyOutcome::refused);
    for (auto it = inbox_.begin(); it != inbox_.end(); ++it) {
        if (it->holdId != holdId) continue;
        // The booking comes first, so a refusal from the sample world leaves the hold in the inbox
        // and writes no receipt. Books without a world skip the booking, and the claim still goes
        // through.
        if (const std::shared_ptr<SampleWorld>& world = books_->world()) {
            const auto [companyAr, companyEn] = words_.forms(it->companyName.value_or(QString()));
            try {
                world->book(SampleMove::salaryReceipt, it->amountMinor.toLongLong(), companyAr, companyEn);
            } catch (const SampleWorldRefusal& r) {
                throw CompanyException(r.code, MoneyOutcome::refused);
            }
        }
        // The receipt is written before the erase, which invalidates the iterator. It is also what
        // lets a later claim of the same hold end quietly without a second booking.
        receipts_.push_back(PayrollReceipt{it->holdId, it->amountMinor, QString::fromLatin1(kPayrollClaimMethod),
                                           QDateTime::currentDateTimeUtc(), it->reference, it->companyName});
        inbox_.erase(it);
        co_return;
    }
    // A repeated claim of a claimed hold is the same claim.
    for (const PayrollReceipt& r : receipts_)
        if (r.holdId == holdId) co_return;
    throw CompanyException(QStringLiteral("not_found"));
}

QCoro::Task<> SamplePayrollRepository::accept(QString invitationToken) {
    for (auto it = invitations_.begin(); it != invitations_.end(); ++it) {
        if (it->invitationToken != invitationToken) continue;
        // With one hold in the inbox the number is 301, giving "SH-0301-01". The company name is
        // read before the invitation is erased, and from then on the same token fails with
        // not_found.
        inbox_.push_back({payrollSampleHoldId(QString::number(300 + int(inbox_.size())), 1), QStringLiteral("640000"),
                          it->companyName, words_(QStringLiteral("راتب الترحيب"), QStringLiteral("Welcome salary"))});
        invitations_.erase(it);
        co_return;
    }
    throw CompanyException(QStringLiteral("not_found"));
}

// The stored holds are followed in place and then copied out, so the caller's list is independent
// of later claims.
QCoro::Task<std::vector<SalaryHold>> SamplePayrollRepository::inbox() {
    for (SalaryHold& h : inbox_) {
        words_.follow(h.companyName);
        words_.follow(h.reference);
    }
    return di::readyTask(inbox_);
}

QCoro::Task<std::vector<PayrollInvitation>> SamplePayrollRepository::myInvitations() {
    for (PayrollInvitation& i : invitations_) words_.follow(i.companyName);
    return di::readyTask(invitations_);
}
