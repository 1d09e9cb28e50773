/*
 * Picks the words the arbitrator screens show for codes, failures, statuses, dates and roles, each
 * as an Arabic and English pair given to tr2. A caught exception goes through
 * arbitratorFailureText, which takes out its code and hands it to arbitratorErrorText; that tries
 * the fixed table, then the learned refusals, then the generic text. The functions keep no
 * changing state of their own.
 */
#include "app/features/arbitration/presentation/arbitration_texts.h"

#include "app/core/l10n/runtime_localizations.h"
#include "app/core/network/server_refusals.h"
#include "app/features/arbitration/data/arbitrator_repository.h"

namespace arbitration {

QString arbGenericText() {
    return tr2(QStringLiteral("تعذّر التنفيذ. حاول مرة أخرى."), QStringLiteral("Couldn't complete it. Please try again."));
}

QString arbitratorErrorText(const QString& code) {
    struct Row {
        const char* code;
        const char* ar;
        const char* en;
    };
    static const Row rows[] = {
        {"ARBITRATOR_NOT_ACTIVE", "مجال المحكّم غير مفعّل لك بعد.", "Your arbitrator domain isn't active yet."},
        {"ARBITRATOR_FORBIDDEN", "هذه القضية ليست مسندة إليك.", "This case isn't assigned to you."},
        {"ARBITRATOR_ASSIGNMENT_INVALID_STATE", "الحالة تغيّرت — حدّث الصفحة.", "Something changed — refresh the page."},
        {"ARBITRATOR_RECOMMENDATION_INVALID_STATE", "الحالة تغيّرت — حدّث الصفحة.", "Something changed — refresh the page."},
        {"ARBITRATOR_RECOMMENDATION_CONFLICT", "الحالة تغيّرت — حدّث الصفحة.", "Something changed — refresh the page."},
        {"ARBITRATOR_RECOMMENDATION_INVALID", "اكتب الخلاصة ورأيك وأسبابه.", "Write the outcome and your opinion with its reasons."},
        {"ARBITRATOR_CONSENT_REQUIRED", "يلزم الالتزامان للانضمام.", "Both commitments are required to join."},
        {"RATING_ALREADY_SUBMITTED", "قيّمت هذا المحكّم من قبل.", "You already rated this arbitrator."},
    };
    // The match is exact and case-sensitive, and a row here wins over a learned text for the same
    // code. The texts are decoded as UTF-8, since Latin-1 would garble the Arabic.
    for (const Row& r : rows)
        if (code == QLatin1String(r.code)) return tr2(QString::fromUtf8(r.ar), QString::fromUtf8(r.en));
    // A learned text that is empty is passed over, so the user still gets the generic sentence and
    // not a blank message.
    if (const auto learned = ServerRefusals::text(code, RuntimeLocalizations::localeCode()); learned && !learned->isEmpty()) return *learned;
    return arbGenericText();
}

QString arbitratorFailureText(std::exception_ptr error) {
    try {
        // Rethrowing is how the type behind an exception_ptr is found. A null pointer must not be
        // rethrown, so it skips the throw and ends at the generic text, as does an
        // ArbitrationReadError through the catch-all.
        if (error) std::rethrow_exception(error);
    } catch (const ArbitratorException& e) {
        return arbitratorErrorText(e.code());
    } catch (...) {
    }
    return arbGenericText();
}

QString recStatusText(const std::optional<QString>& status) {
    // No status becomes an empty string, which equals none of the three words and so falls to the
    // last line.
    const QString s = status.value_or(QString());
    if (s == u"DRAFT") return tr2(QStringLiteral("مسودّة"), QStringLiteral("Draft"));
    if (s == u"SENT") return tr2(QStringLiteral("مُرسلة"), QStringLiteral("Sent"));
    if (s == u"APPROVED") return tr2(QStringLiteral("معتمدة"), QStringLiteral("Approved"));
    return tr2(QStringLiteral("لم تُكتب بعد"), QStringLiteral("Not written yet"));
}

QString arbDateText(const std::optional<QDateTime>& at) {
    if (!at || !at->isValid()) return QStringLiteral("—");
    // The date part as the value carries it: no conversion to this machine's zone.
    const QDate d = at->date();
    // Month and day are padded to two digits in base ten: 7 March 2024 reads 2024-03-07. A value
    // of 01:30 on 8 March at +03:00 reads 2024-03-08, though it is still 7 March in UTC.
    return QStringLiteral("%1-%2-%3").arg(d.year()).arg(d.month(), 2, 10, QLatin1Char('0')).arg(d.day(), 2, 10, QLatin1Char('0'));
}

QString arbRoleText(DisputePartyRole role) {
    switch (role) {
    case DisputePartyRole::buyer: return tr2(QStringLiteral("المشتري"), QStringLiteral("Buyer"));
    case DisputePartyRole::seller: return tr2(QStringLiteral("البائع"), QStringLiteral("Seller"));
    default: return tr2(QStringLiteral("CorvelPay"), QStringLiteral("Corvel"));
    }
}

QString arbRefundLine(qint64 percent) {
    // QString::number ignores the locale, so both languages show the same digits; the value is
    // printed as given, with no range check.
    const QString n = QString::number(percent);
    return tr2(QStringLiteral("يُردّ للمشتري ") + n + QStringLiteral("٪ من المبلغ"), QStringLiteral("Refund the buyer ") + n + QStringLiteral("% of the amount"));
}

}  // namespace arbitration
