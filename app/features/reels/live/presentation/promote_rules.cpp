#include "app/features/reels/live/presentation/promote_rules.h"

#include <QRegularExpression>

#include "app/core/l10n/bidi_text.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/money/display_formats.h"

namespace promote_rules {

QString promoteMoney(qint64 minor) {
    const bool negative = minor < 0;
    const quint64 m = negative ? quint64(0) - quint64(minor) : quint64(minor);
    QString text = QString::number(m / 100);
    if (m % 100) text += QLatin1Char('.') + QStringLiteral("%1").arg(m % 100, 2, 10, QLatin1Char('0'));
    return negative ? QLatin1Char('-') + text : text;
}

QString promoteAmount(qint64 minor) { return moneyRun(promoteMoney(minor)); }

std::optional<qint64> budgetMinor(const QString& typed) {
    QString text = typed.trimmed();
    text.replace(QChar(0x066B), QLatin1Char('.'));
    // Thirteen whole digits keep every estimate inside 64 bits.
    static const QRegularExpression shape(QStringLiteral("^([0-9]{0,13})(?:\\.([0-9]{0,2}))?$"));
    const auto m = shape.match(text);
    if (!m.hasMatch() || (m.captured(1).isEmpty() && m.captured(2).isEmpty())) return std::nullopt;
    const qint64 pounds = m.captured(1).isEmpty() ? 0 : m.captured(1).toLongLong();
    const QString fraction = m.captured(2).leftJustified(2, QLatin1Char('0'));
    const qint64 minor = pounds * 100 + fraction.toLongLong();
    if (minor <= 0) return std::nullopt;
    return minor;
}

std::optional<qint64> reach(const PromoteQuote& q, qint64 budget, bool byClick) {
    if (byClick) {
        if (q.clickPriceMinor <= 0) return std::nullopt;
        return budget / q.clickPriceMinor;
    }
    if (q.viewPricePer1000Minor <= 0) return std::nullopt;
    return budget * 1000 / q.viewPricePer1000Minor;
}

QString reachText(qint64 n, bool byClick) {
    const QString count = QString::number(n);
    return byClick ? tr2(QStringLiteral("يكفي تقريبًا %1 ضغطة"), QStringLiteral("Covers about %1 presses")).arg(count)
                   : tr2(QStringLiteral("يصل تقريبًا إلى %1 مشاهدة"), QStringLiteral("Reaches about %1 views")).arg(count);
}

QString startLabel(std::optional<qint64> budget) {
    if (!budget) return tr2(QStringLiteral("ابدأ الترويج"), QStringLiteral("Start promoting"));
    return tr2(QStringLiteral("ادفع %1 ج.م وابدأ"), QStringLiteral("Pay EGP %1 and start")).arg(promoteAmount(*budget));
}

QString genericFailure() { return tr2(QStringLiteral("تعذّر ذلك الآن، حاول مرّة أخرى."), QStringLiteral("That didn't work right now. Try again.")); }

std::optional<QString> refusalText(const PromoteException& e, const std::optional<PromoteQuote>& quote) {
    switch (e.refusal) {
        case PromoteRefusal::cancelled:
            return std::nullopt;
        case PromoteRefusal::budgetTooLow: {
            const qint64 min = e.minBudgetMinor ? *e.minBudgetMinor : quote ? quote->minBudgetMinor : 0;
            return tr2(QStringLiteral("أقلّ ميزانية %1 ج.م."), QStringLiteral("The lowest budget is EGP %1.")).arg(promoteAmount(min));
        }
        case PromoteRefusal::notEnoughBalance:
            return tr2(QStringLiteral("رصيد محفظتك لا يكفي لهذه الميزانية."), QStringLiteral("Your wallet balance does not cover this budget."));
        case PromoteRefusal::frozen:
            return tr2(QStringLiteral("محفظتك مجمّدة الآن، فلا يمكن الدفع منها."), QStringLiteral("Your wallet is frozen right now, so it can't pay."));
        case PromoteRefusal::alreadyPromoted:
            return tr2(QStringLiteral("هذا المقطع يُروَّج الآن."), QStringLiteral("This clip is already being promoted."));
        case PromoteRefusal::notApproved:
            return tr2(QStringLiteral("يمكن ترويج المقطع بعد قبوله ونشره."), QStringLiteral("A clip can be promoted once it is approved and published."));
        case PromoteRefusal::unknown:
            break;
    }
    return genericFailure();
}

QString statusText(const QString& status) {
    if (status == QLatin1String("ACTIVE")) return tr2(QStringLiteral("يعمل"), QStringLiteral("Running"));
    if (status == QLatin1String("COMPLETED")) return tr2(QStringLiteral("انتهت الميزانية"), QStringLiteral("Budget spent"));
    if (status == QLatin1String("CANCELLED")) return tr2(QStringLiteral("متوقّف"), QStringLiteral("Stopped"));
    return tr2(QStringLiteral("موقوف مؤقّتًا"), QStringLiteral("Paused"));
}

QString campaignLine(const KnightCampaign& c) {
    const QString spent = tr2(QStringLiteral("صُرف %1 من %2 ج.م"), QStringLiteral("EGP %1 of %2 spent"))
                              .arg(promoteAmount(c.spentMinor), promoteAmount(c.budgetMinor));
    const QString count = c.byClick ? tr2(QStringLiteral("%1 ضغطة"), QStringLiteral("%1 presses")).arg(c.paidClicks)
                                    : tr2(QStringLiteral("%1 مشاهدة"), QStringLiteral("%1 views")).arg(c.paidViews);
    return statusText(c.status) + QStringLiteral(" · ") + spent + QStringLiteral(" · ") + count;
}

int spentPermille(const KnightCampaign& c) {
    if (c.budgetMinor <= 0 || c.spentMinor <= 0) return 0;
    if (c.spentMinor >= c.budgetMinor) return 1000;
    // 128 bits: no budget overflows the product.
    return int((__int128(c.spentMinor) * 1000) / c.budgetMinor);
}

}  // namespace promote_rules
