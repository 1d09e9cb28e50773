/*
 * Reads payroll replies into records, merges two dashboards into one summary, and prepares what a
 * new batch needs: the typed amount in minor units and a key. Required texts fall back to a
 * default and counts to 0, while optional texts are read strictly and may throw CompanyReadError.
 * Amounts from replies stay text throughout; only a typed amount becomes a number.
 */
#include "app/features/company/domain/payroll_records.h"

#include "app/core/money/money_amount.h"

#include <QDateTime>
#include <QRandomGenerator>
#include <QRegularExpression>

#include "app/features/company/domain/company_records.h"

namespace {

// The lenient reader: a value of any kind becomes text, and the default applies only when there is
// none.
QString payrollText(const json::Object& o, const char* key, const QString& absent = {}) {
    return ContractRead::anyTextOrNullOf(ContractRead::firstOf(o, {key})).value_or(absent);
}

std::optional<QString> payrollOptional(const json::Object& o, std::initializer_list<const char*> keys) {
    return CompanyStrict::firstText(o, keys);
}

// Returns a reference, so the fallback must be a static object; a local one would dangle. The
// value passed in must also outlive the result.
const json::Object& payrollObjectOr(const json::Value& v) {
    static const json::Object empty;
    return v.isObject() ? v.toObject() : empty;
}

}  // namespace

qint64 PayrollBatch::_i(const json::Value& v) {
    // A whole number that does not fit 64 bits falls through to the text parse, which fails as
    // well and gives 0. Texts are trimmed first: " 12 " gives 12, "12.5" gives 0.
    if (v.isInteger())
        if (const auto n = v.toInt64()) return *n;
    const auto text = ContractRead::anyTextOrNullOf(v);
    if (!text) return 0;
    bool ok = false;
    const qint64 n = text->trimmed().toLongLong(&ok);
    return ok ? n : 0;
}

PayrollBatch PayrollBatch::fromJson(const json::Object& o) {
    PayrollBatch b;
    b.id = payrollText(o, "id");
    b.reference = payrollText(o, "reference");
    b.totalAmountMinor = payrollText(o, "total_amount_minor", QStringLiteral("0"));
    b.status = payrollText(o, "status");
    b.employeeCount = _i(o[u"employee_count"]);
    b.claimedCount = _i(o[u"claimed_count"]);
    b.uploadedBy = ContractRead::anyTextOrNullOf(o.value(u"uploaded_by"));
    return b;
}

PayrollEmployee PayrollEmployee::fromJson(const json::Object& o) {
    PayrollEmployee e;
    e.linkId = payrollText(o, "link_id");
    e.employeeId = payrollText(o, "employee_id");
    e.status = payrollText(o, "status");
    e.displayName = payrollOptional(o, {"display_name"});
    e.publicAccountId = payrollOptional(o, {"public_account_id"});
    e.jobTitle = payrollOptional(o, {"job_title"});
    return e;
}

// The pending figures prefer the first dashboard and fall back to the second's holds; the claimed
// and reversed counts come from the second alone. An empty second dashboard therefore yields
// zeros, not a failure.
PayrollSummary PayrollSummary::fromDashboards(const json::Object& a, const json::Object& b) {
    const json::Object& holds = payrollObjectOr(b[u"holds"]);
    const auto h = [&holds](QStringView name) -> const json::Object& { return payrollObjectOr(holds[name]); };
    // Presence means not null, so a pending amount of 0 in the first dashboard is kept and does
    // not trigger the fallback.
    const auto present = [](const json::Value& v) { return !v.isNull(); };
    PayrollSummary s;
    s.totalDisbursedMinor = payrollText(a, "total_disbursed_minor", QStringLiteral("0"));
    s.pendingClaimsMinor = present(a[u"pending_claims_minor"]) ? payrollText(a, "pending_claims_minor")
                                                              : payrollText(h(u"pending"), "total_minor", QStringLiteral("0"));
    s.pendingClaimsCount = present(a[u"pending_claims_count"]) ? PayrollBatch::_i(a[u"pending_claims_count"])
                                                              : PayrollBatch::_i(h(u"pending")[u"count"]);
    s.claimedCount = PayrollBatch::_i(h(u"claimed")[u"count"]);
    s.reversedCount = PayrollBatch::_i(h(u"reversed")[u"count"]);
    const json::Value& latency = b[u"avg_claim_latency_seconds"];
    if (latency.isNumber())
        if (const auto seconds = latency.toDouble(); seconds && *seconds > 0) s.avgClaimHours = *seconds / 3600.0;
    return s;
}

PayrollLine PayrollLine::fromJson(const json::Object& o) {
    PayrollLine l;
    l.id = payrollText(o, "id");
    l.amountMinor = payrollText(o, "amount_minor", QStringLiteral("0"));
    l.status = payrollText(o, "status");
    l.displayName = payrollOptional(o, {"display_name"});
    l.publicAccountId = payrollOptional(o, {"public_account_id"});
    l.holdId = payrollOptional(o, {"hold_id"});
    l.failureReason = payrollOptional(o, {"failure_reason", "validation_error"});
    return l;
}

PayrollReceipt PayrollReceipt::fromJson(const json::Object& o) {
    PayrollReceipt r;
    r.holdId = payrollText(o, "holdId");
    r.amountMinor = payrollText(o, "amountMinor", QStringLiteral("0"));
    r.method = payrollOptional(o, {"method"});
    // A time that parses in neither format leaves claimedAt as none; the rest of the receipt is
    // still read.
    if (const auto at = ContractRead::anyTextOrNullOf(o.value(u"claimedAt"))) {
        QDateTime t = QDateTime::fromString(*at, Qt::ISODateWithMs);
        if (!t.isValid()) t = QDateTime::fromString(*at, Qt::ISODate);
        if (t.isValid()) r.claimedAt = t;
    }
    r.reference = payrollOptional(o, {"reference"});
    r.companyName = payrollOptional(o, {"companyName"});
    return r;
}

SalaryHold SalaryHold::fromJson(const json::Object& o) {
    SalaryHold h;
    h.holdId = payrollText(o, "holdId");
    h.amountMinor = payrollText(o, "amountMinor", QStringLiteral("0"));
    h.companyName = payrollOptional(o, {"companyName"});
    h.reference = payrollOptional(o, {"reference"});
    return h;
}

PayrollInvitation PayrollInvitation::fromJson(const json::Object& o) {
    return PayrollInvitation{payrollText(o, "invitation_token"), payrollOptional(o, {"company_name"})};
}

PayrollBatchCreated PayrollBatchCreated::fromJson(const json::Object& data) {
    PayrollBatchCreated c;
    c.batchId = payrollText(data, "batchId");
    const json::Value& dual = data[u"needsDualApproval"];
    // Only a boolean true asks for dual approval; the text "true" or the number 1 does not.
    c.needsDual = dual.isBool() && dual.toBool();
    const json::Value& errors = data[u"validationErrors"];
    // This counts entries of the error list, so three errors give 3; anything but an array gives
    // 0.
    c.rejected = errors.isArray() ? qint64(errors.toArray().size()) : 0;
    return c;
}

// Normalises the digits before parsing: both Arabic digit ranges map to 0-9 by their offset, the
// Arabic decimal separator becomes a point and the Arabic thousands separator is dropped. So
// "١٬٢٥٠٫٥" becomes "1250.5", which is 125050 minor units. Other characters, a Latin comma
// included, pass through for poundsToMinor to judge.
std::optional<qint64> PayrollAmount::toMinor(const QString& text) {
    QString t;
    t.reserve(text.size());
    for (const QChar c : text.trimmed()) {
        const char16_t u = c.unicode();
        if (u >= 0x0660 && u <= 0x0669) t += QChar(u'0' + (u - 0x0660));
        else if (u >= 0x06F0 && u <= 0x06F9) t += QChar(u'0' + (u - 0x06F0));
        else if (u == 0x066B) t += QLatin1Char('.');
        else if (u == 0x066C) continue;
        else t += c;
    }
    // The one reader of typed pounds, at most 9 whole digits (999999999.99 pounds).
    return poundsToMinor(t, 9);
}

// Each call gives a new key, so a retry must reuse the stored one, as PayrollSheetKey does, rather
// than call this again. The random part separates keys made in the same millisecond.
QString payrollBatchKey() {
    return QStringLiteral("payroll-%1-%2")
        .arg(QDateTime::currentMSecsSinceEpoch())
        .arg(QRandomGenerator::global()->bounded(1 << 30));
}
