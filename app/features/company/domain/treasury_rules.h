#pragma once

// The treasury's rules apart from widgets: the report period's day bounds, the settlement's
// checks and idempotency key, and the key sheet's ordered scopes.

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>

namespace treasury {

// The local calendar date of `time` as the UTC instant of that date at 00:00:00 (or 23:59:59
// for the end of the day), written "yyyy-MM-ddTHH:mm:ssZ".
QString isoDay(const QDateTime& time, bool endOfDay);

// A deterministic 32-bit hash of the reference (FNV-1a over its UTF-16 code units).
quint32 settleReferenceHash(const QString& reference);
// "corp-settle-" amount "-" hash of the trimmed reference "-" epoch milliseconds.
QString mintSettleKey(qint64 amountMinor, const QString& trimmedReference, qint64 epochMs);

enum class SettleProblem { none, amount, reference };
struct SettleRequestCheck {
    SettleProblem problem = SettleProblem::none;
    qint64 amountMinor = 0;
    QString reference;  // trimmed
};
// The amount through poundsToMinor (at least one piastre), then the trimmed reference of
// 5 to 100 characters.
SettleRequestCheck checkSettleRequest(const QString& amountText, const QString& referenceText);

// The withdrawal's key while its inputs stay the same: minted at the first confirmed attempt,
// reused by every later one, dropped by any edit.
class SettleKeyHolder {
public:
    const std::optional<QString>& held() const { return key_; }
    void edited() { key_.reset(); }
    QString keyFor(qint64 amountMinor, const QString& trimmedReference, qint64 epochMs) {
        if (!key_) key_ = mintSettleKey(amountMinor, trimmedReference, epochMs);
        return *key_;
    }

private:
    std::optional<QString> key_;
};

// The scopes in the order they were chosen.
class ApiKeyScopes {
public:
    ApiKeyScopes() : chosen_{QStringLiteral("read")} {}
    void set(const QString& scope, bool on) {
        chosen_.removeAll(scope);
        if (on) chosen_ << scope;
    }
    bool has(const QString& scope) const { return chosen_.contains(scope); }
    const QStringList& list() const { return chosen_; }

private:
    QStringList chosen_;
};

enum class ApiKeyFormProblem { none, name, scopes };
ApiKeyFormProblem checkApiKeyForm(const QString& name, const ApiKeyScopes& scopes);

// Reject reasons: trimmed, at least five characters.
inline constexpr int kRejectReasonMin = 5;
inline constexpr int kRejectReasonMax = 300;
std::optional<QString> rejectReasonOf(const QString& typed);

// An ISO text up to its first "T" (the calendar date); the text itself when it has none.
QString isoDate(const QString& iso);

}  // namespace treasury
