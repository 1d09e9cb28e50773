/*
 * Turns typed amounts into whole hundredths, works out how a sale is split, and words amounts,
 * counts, refusals and statuses in English or Arabic. The functions keep no state. Typed text is
 * split into digits by promoteDecimal(), converted by hundredthsOf() and used by saleSplitFor(),
 * all in integers, so no binary rounding creeps in. Input that is not a number, or a result beyond
 * qint64, gives none instead of a wrong amount.
 */
#include "app/features/merchant/promote/promote_rules.h"

#include "app/core/l10n/bidi_text.h"
#include "app/core/money/display_formats.h"
#include "app/core/money/money_amount.h"
#include "app/core/network/server_refusals.h"

#include <limits>

namespace promote {

namespace {

// The digits on each side of the point, kept as text so that no decimals are lost. Either side may
// be empty, but not both: “.5” gives an empty whole and “5” as the fraction.
struct PromoteDecimal {
    QString whole, fraction;
};

// Digits, at most one point, at least one digit; nothing else (no sign, no exponent).
std::optional<PromoteDecimal> promoteDecimal(const QString& typed, bool arabicSeparator) {
    QString t = typed.trimmed();
    // U+066B is the Arabic decimal separator. It becomes a point before the split, so “1٫5” is
    // read like “1.5”.
    if (arabicSeparator) t.replace(QChar(0x066B), QLatin1Char('.'));
    const qsizetype point = t.indexOf(QLatin1Char('.'));
    PromoteDecimal d{point < 0 ? t : t.left(point), point < 0 ? QString() : t.mid(point + 1)};
    if (d.whole.isEmpty() && d.fraction.isEmpty()) return std::nullopt;
    // Only the digits 0 to 9 pass. A second point is caught here too: “1.2.3” leaves “2.3” as the
    // fraction, and its point is refused.
    for (const QString* part : {&d.whole, &d.fraction})
        for (QChar c : *part)
            if (c < QLatin1Char('0') || c > QLatin1Char('9')) return std::nullopt;
    return d;
}

// Reads the fees, which arrive as text. Empty text, “12.5” and numbers beyond qint64 all give
// none; a leading minus is accepted.
std::optional<qint64> promoteInteger(const QString& text) {
    bool ok = false;
    const qint64 n = text.trimmed().toLongLong(&ok, 10);
    return ok ? std::optional<qint64>(n) : std::nullopt;
}

}  // namespace

// Looks for a digit other than 0 without converting, so the length of the number does not matter.
// “0.001” counts as above zero, although hundredthsOf() turns it into 0.
bool isAboveZero(const QString& typed, bool arabicSeparator) {
    const auto d = promoteDecimal(typed, arabicSeparator);
    if (!d) return false;
    for (const QString* part : {&d->whole, &d->fraction})
        for (QChar c : *part)
            if (c != QLatin1Char('0')) return true;
    return false;
}

// “12.345” runs as follows: the whole part gives 12, the first two decimals make it 1234, and the
// third decimal, 5, rounds it up to 1235. Text that is not a number above zero, or that overflows
// at any step, gives none.
std::optional<qint64> hundredthsOf(const QString& typed, bool arabicSeparator) {
    if (!isAboveZero(typed, arabicSeparator)) return std::nullopt;
    const PromoteDecimal d = *promoteDecimal(typed, arabicSeparator);
    qint64 units = 0;
    for (QChar c : d.whole)
        if (__builtin_mul_overflow(units, qint64(10), &units) || __builtin_add_overflow(units, qint64(c.digitValue()), &units))
            return std::nullopt;
    // Padding with zeros before the cut makes “.5” read as 50 hundredths, not 5.
    const QString cents = (d.fraction + QStringLiteral("00")).left(2);
    if (__builtin_mul_overflow(units, qint64(100), &units) || __builtin_add_overflow(units, qint64(cents.toInt()), &units))
        return std::nullopt;
    // Halves away from zero: the value is positive, so the third decimal decides.
    if (d.fraction.size() > 2 && d.fraction.at(2) >= QLatin1Char('5') && __builtin_add_overflow(units, qint64(1), &units))
        return std::nullopt;
    return units;
}

// For a percentage the typed hundredths are basis points; for a fixed commission they are minor
// units already. The commission and the remainder are filled first, and the fee fields only when
// the fees are present and readable.
std::optional<SaleSplit> saleSplitFor(const std::optional<TradeFeesPreview>& fees, bool percentage, qint64 priceMinor,
                                      const QString& text) {
    const auto units = hundredthsOf(text);
    if (!units) return std::nullopt;
    SaleSplit s;
    const qint64 u = *units;
    if (percentage) {
        // 12.5% is 1250, so a price of 9999 gives 12498750 / 10000 = 1249. The product is taken in
        // 128 bits because it can pass qint64 even when the result fits.
        const __int128 c = __int128(priceMinor) * u / 10000;  // the fraction dropped
        if (c > std::numeric_limits<qint64>::max() || c < std::numeric_limits<qint64>::min()) return std::nullopt;
        s.commissionMinor = qint64(c);
    } else {
        s.commissionMinor = u;
    }
    // Only overflow gives none here. A fixed commission above the price leaves a negative
    // remainder, such as 1000 - 1500 = -500, for the caller to judge.
    if (__builtin_sub_overflow(priceMinor, s.commissionMinor, &s.remainingMinor)) return std::nullopt;
    if (!fees) return s;
    const auto platform = promoteInteger(fees->platformFeeMinor);
    const auto net = promoteInteger(fees->netToSellerMinor);
    if (!platform || !net) return s;
    qint64 netAfter = 0;
    // The net in the preview is before the commission, so the commission comes off it here: 9500 -
    // 1249 leaves 8251.
    if (__builtin_sub_overflow(*net, s.commissionMinor, &netAfter)) return std::nullopt;
    s.dealFeeMinor = platform;
    s.netMinor = netAfter;
    // The card fee is set only when it applies and is at least one minor unit, so a zero fee stays
    // unset.
    if (fees->pspFeeApplies && fees->pspFeeMinor)
        if (const auto card = promoteInteger(*fees->pspFeeMinor); card && *card >= 1) s.cardFeeMinor = card;
    return s;
}

// Callers here add their own unit after the number, “EGP” or “%”.
QString majorAmountText(qint64 minor) { return plainMoneyText(MinorUnits(minor)); }

QString plainMoney(qint64 minor) { return majorAmountText(minor); }

QString campaignCancelQuestion(qint64 refundableMinor, bool english) {
    const QString amount = moneyRun(plainMoney(refundableMinor));
    return english ? amount + QStringLiteral(" EGP goes back to your wallet - the part of the budget that was never spent.")
                   : QStringLiteral("سيُعاد إلى محفظتك ") + amount + QStringLiteral(" جنيه — ما لم يُنفَق من الميزانية.");
}

QString campaignCancelledText(qint64 refundedMinor, bool english) {
    const QString amount = moneyRun(plainMoney(refundedMinor));
    return english ? QStringLiteral("Campaign cancelled; ") + amount + QStringLiteral(" EGP returned.")
                   : QStringLiteral("أُلغيت الحملة وأُعيد ") + amount + QStringLiteral(" جنيه.");
}

QString commissionText(const QString& mode, std::optional<qint64> pctBps, std::optional<qint64> fixedMinor) {
    if (mode == u"PCT" && pctBps) {
        const qint64 b = *pctBps;
        // Whole percentages are written without decimals: 500 gives “5%”. Others, such as 1250, go
        // through the money text, since basis points are hundredths of a percent just as minor
        // units are hundredths. “PCT” without a rate falls through to the fixed amount, then to a
        // dash.
        if (b % 100 == 0) return QString::number(b / 100) + QLatin1Char('%');
        return majorAmountText(b) + QLatin1Char('%');
    }
    if (fixedMinor) return formatMinorUnits(MinorUnits(*fixedMinor));
    return QStringLiteral("—");
}

QString viewsText(qint64 count, bool english) {
    if (english) {
        if (count == 0) return QStringLiteral("no views");
        if (count == 1) return QStringLiteral("1 view");
        return QString::number(count) + QStringLiteral(" views");
    }
    if (count == 0) return QStringLiteral("لا مشاهدات");
    if (count == 1) return QStringLiteral("مشاهدة واحدة");
    if (count == 2) return QStringLiteral("مشاهدتان");
    // The same last-two-digits rule as in clipNudgeTitle(): 103 takes the plural, while 11 and 100
    // take the last form.
    const qint64 lastTwo = count % 100;
    if (lastTwo >= 3 && lastTwo <= 10) return QString::number(count) + QStringLiteral(" مشاهدات");
    return QString::number(count) + QStringLiteral(" مشاهدة");
}

QString campaignStartRefusal(const QString& code, bool english) {
    if (code == u"INSUFFICIENT_BALANCE")
        return english ? QStringLiteral("Your wallet balance is short of that budget.") : QStringLiteral("رصيد محفظتك لا يكفي لهذه الميزانية.");
    if (code == u"CAMPAIGN_REVIEW_REQUIRED")
        return english ? QStringLiteral("Your account needs admin review before running campaigns.")
                       : QStringLiteral("حسابك يحتاج مراجعة الإدارة قبل إطلاق الحملات.");
    if (code == u"BUDGET_BELOW_MINIMUM")
        return english ? QStringLiteral("That budget is below the minimum.") : QStringLiteral("الميزانية أقل من الحدّ الأدنى.");
    // The codes above keep their own wording because they are tested first. Other codes use the
    // shared refusal texts, and one unknown there gets the general message.
    if (const auto known = ServerRefusals::text(code, english ? QStringLiteral("en") : QStringLiteral("ar"))) return *known;
    return english ? QStringLiteral("Could not complete that. Try again.") : QStringLiteral("تعذّر إتمام العملية. حاول مرة أخرى.");
}

AdvertStatus advertStatus(const QString& s, bool english) {
    if (s == u"APPROVED") return {english ? QStringLiteral("Live") : QStringLiteral("منشور"), AdvertTone::live};
    if (s == u"REJECTED") return {english ? QStringLiteral("Rejected") : QStringLiteral("مرفوض"), AdvertTone::refused};
    if (s == u"FLAGGED") return {english ? QStringLiteral("On hold") : QStringLiteral("موقوف"), AdvertTone::refused};
    // Any other status, even an empty one, reads as under review, so an unknown value is never
    // shown as live. The comparison is exact, so “approved” in small letters ends up here as well.
    return {english ? QStringLiteral("Under review") : QStringLiteral("قيد المراجعة"), AdvertTone::waiting};
}

}  // namespace promote
