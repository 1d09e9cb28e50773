/*
 * Holds the treasury's form checks and text derivations as free functions without state: their
 * results depend on the arguments alone, and the caller supplies the clock. A settlement goes
 * through its check first, and the amount and trimmed reference that come out are what the key is
 * minted from.
 */
#include "app/features/company/domain/treasury_rules.h"



#include "app/core/money/money_amount.h"

namespace treasury {

QString isoDay(const QDateTime& time, bool endOfDay) {
    // The day is taken in local time and then labelled as UTC, not converted. At UTC+3, 01:30 on
    // the 2nd is 22:30 UTC on the 1st, yet the result is the 2nd at 00:00:00Z.
    const QDate day = time.toLocalTime().date();
    const QDateTime utc(day, endOfDay ? QTime(23, 59, 59) : QTime(0, 0, 0), Qt::UTC);
    return utc.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")) + QLatin1Char('Z');
}

quint32 settleReferenceHash(const QString& reference) {
    quint32 h = 2166136261u;
    for (const QChar c : reference) {
        h ^= c.unicode();
        // The unsigned product wraps modulo 2^32, which the hash relies on. An empty reference
        // returns the starting value.
        h *= 16777619u;
    }
    return h;
}

QString mintSettleKey(qint64 amountMinor, const QString& trimmedReference, qint64 epochMs) {
    return QStringLiteral("corp-settle-%1-%2-%3").arg(amountMinor).arg(settleReferenceHash(trimmedReference)).arg(epochMs);
}

SettleRequestCheck checkSettleRequest(const QString& amountText, const QString& referenceText) {
    SettleRequestCheck c;
    const std::optional<qint64> minor = poundsToMinor(amountText);
    // The amount is judged first, so when both inputs are bad the amount is reported and the
    // reference is left unread.
    if (!minor || *minor < 1) {
        c.problem = SettleProblem::amount;
        return c;
    }
    c.amountMinor = *minor;
    c.reference = referenceText.trimmed();
    // A bad reference still leaves the parsed amount and trimmed text in the result, so callers
    // must look at the problem before using them.
    if (c.reference.size() < 5 || c.reference.size() > 100) c.problem = SettleProblem::reference;
    return c;
}

ApiKeyFormProblem checkApiKeyForm(const QString& name, const ApiKeyScopes& scopes) {
    if (name.trimmed().size() < 2) return ApiKeyFormProblem::name;
    if (scopes.list().isEmpty()) return ApiKeyFormProblem::scopes;
    return ApiKeyFormProblem::none;
}

std::optional<QString> rejectReasonOf(const QString& typed) {
    const QString reason = typed.trimmed();
    if (reason.size() < kRejectReasonMin) return std::nullopt;
    return reason;
}

QString isoDate(const QString& iso) {
    const qsizetype t = iso.indexOf(QLatin1Char('T'));
    return t < 0 ? iso : iso.left(t);
}

}  // namespace treasury
