/*
 * Turns marketer records and raw state strings into the text that the screens show. The functions
 * keep no state, and the labels are looked up through tr2 on each call. A state or channel string
 * with no label of its own comes back unchanged, so a new wire value shows as raw text rather than
 * as a blank. Commission badges format money with formatMinorUnits, while the performance totals
 * go through plainMinor, and percentages start from either basis points or a fraction.
 */
#include "app/features/marketer/domain/marketer_texts.h"

#include <cmath>

#include "app/core/l10n/bidi_text.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/money/money_amount.h"
#include "app/core/router/app_routes.h"
#include "app/core/router/web_hosts.h"

namespace marketer {

QString marketerShareUrl(const QString& token) { return AppRoutes::publicWebUrl(QStringLiteral("/m/"), token); }

// ACTIVE has no label here and would come back as the raw word. boardPillOf tests for it before
// calling, and a new caller has to do the same.
QString marketerLinkStatusLabel(const QString& status) {
    if (status == u"STOPPED") return tr2(QStringLiteral("موقوف"), QStringLiteral("Stopped"));
    if (status == u"QTY_EXHAUSTED") return tr2(QStringLiteral("نفد"), QStringLiteral("Exhausted"));
    if (status == u"AWAITING_APPROVAL") return tr2(QStringLiteral("بانتظار موافقة التاجر"), QStringLiteral("Awaiting the merchant's approval"));
    if (status == u"EXPIRED") return tr2(QStringLiteral("انتهت صلاحيته"), QStringLiteral("Expired"));
    return status;
}

QString channelLabel(const QString& wire) {
    if (wire == u"YOUTUBE") return tr2(QStringLiteral("يوتيوب"), QStringLiteral("YouTube"));
    if (wire == u"TIKTOK") return tr2(QStringLiteral("تيك توك"), QStringLiteral("TikTok"));
    if (wire == u"FACEBOOK") return tr2(QStringLiteral("فيسبوك"), QStringLiteral("Facebook"));
    if (wire == u"GROUP") return tr2(QStringLiteral("مجموعة"), QStringLiteral("A group"));
    if (wire == u"PAID") return tr2(QStringLiteral("إعلان مدفوع"), QStringLiteral("Paid ad"));
    if (wire == u"CUSTOM") return tr2(QStringLiteral("مكان آخر"), QStringLiteral("Somewhere else"));
    return wire;
}

// The separator depends on the label being present, not on its text: a label that is present but
// empty still leaves " · " after the name.
QString channelRowText(const LinkChannel& c) {
    const QString name = channelLabel(c.channel);
    return c.label ? name + QStringLiteral(" · ") + *c.label : name;
}

// The remainder test runs on the integer, so no rounding can make a whole percent look fractional:
// 1000 gives "10", 1050 gives "10.50". No percent sign is added, since callers append their own.
QString bpsPercent(qint64 bps) {
    if (bps % 100 == 0) return QString::number(bps / 100);
    return QString::number(double(bps) / 100.0, 'f', 2);
}

// A mode whose amounts are absent leaves the switch and ends at the dash. The mixed mode needs
// both parts, so a fixed amount without its percentage also shows the dash, not half a commission.
QString commissionBadge(const Commission& c) {
    switch (c.mode) {
    case CommissionMode::pct:
        if (c.pctBps) return bpsPercent(*c.pctBps) + QLatin1Char('%');
        break;
    case CommissionMode::fixed:
        if (c.fixedMinor) return formatMinorUnits(MinorUnits(*c.fixedMinor));
        break;
    case CommissionMode::fixedPct:
        // A whole percent here, halves away from zero (250 shows as 3%).
        if (c.fixedMinor && c.pctBps)
            return formatMinorUnits(MinorUnits(*c.fixedMinor)) + QStringLiteral(" + ") + QString::number(qint64(std::llround(double(*c.pctBps) / 100.0))) +
                   QLatin1Char('%');
        break;
    case CommissionMode::tieredQty: return tr2(QStringLiteral("بالشرائح"), QStringLiteral("Tiered"));
    case CommissionMode::unknown: break;
    }
    return QStringLiteral("—");
}

// Expects a ratio, not a percentage: 0.125 gives "12.5%", while 12.5 would give "1250.0%".
QString fractionPercent(double fraction) { return QString::number(fraction * 100.0, 'f', 1) + QLatin1Char('%'); }

// Works on the parsed integer, so no floating point rounding touches the amount. Text that does
// not parse counts as zero and shows "0.00".
QString plainMinor(const QString& minorText) {
    const std::optional<MinorUnits> n = parseDecimalInteger(minorText);
    const MinorUnits v = n.value_or(MinorUnits(0));
    const MinorUnits whole = v / 100;
    MinorUnits cents = v % 100;
    if (cents < 0) cents = -cents;
    // Division drops the sign when the whole part is zero: "-50" splits into 0 and 50, so the
    // minus is put back here to give "-0.50". For "-1250" the whole part is already -12, and a
    // second sign would be wrong.
    QString sign = v < 0 && whole == 0 ? QStringLiteral("-") : QString();
    return sign + QString::fromStdString(whole.str()) + QLatin1Char('.') + QString::fromStdString(cents.str()).rightJustified(2, QLatin1Char('0'));
}

QString earningStatusLabel(const QString& status) {
    if (status == u"PAID") return tr2(QStringLiteral("مدفوعة"), QStringLiteral("Paid"));
    if (status == u"CONFIRMED") return tr2(QStringLiteral("مؤكّدة"), QStringLiteral("Confirmed"));
    if (status == u"PENDING") return tr2(QStringLiteral("قيد الانتظار"), QStringLiteral("Pending"));
    if (status == u"CANCELLED") return tr2(QStringLiteral("ملغاة"), QStringLiteral("Cancelled"));
    if (status == u"WITHHELD") return tr2(QStringLiteral("محجوزة"), QStringLiteral("Withheld"));
    return status;
}

// Grey covers cancelled and withheld earnings as well as any state this function does not know.
EarningTone earningTone(const QString& status) {
    if (status == u"PAID") return EarningTone::teal;
    if (status == u"CONFIRMED") return EarningTone::gold;
    if (status == u"PENDING") return EarningTone::amber;
    return EarningTone::grey;
}

// An invalid time gives an empty text.
QString earningDate(const QDateTime& at) { return at.date().toString(QStringLiteral("yyyy-MM-dd")); }

std::vector<CommissionTotalRow> commissionTotalRows(const MarketerPerformance& p) {
    // An amount that does not parse fails this test, so its optional row is left out. The three
    // fixed rows are shown regardless, with "0.00" for such an amount.
    const auto above = [](const QString& minor, qint64 floor) {
        const std::optional<MinorUnits> n = parseDecimalInteger(minor);
        return n && *n >= MinorUnits(floor);
    };
    std::vector<CommissionTotalRow> rows{
        {tr2(QStringLiteral("قيد الانتظار"), QStringLiteral("Pending")), plainMinor(p.pendingMinor)},
        {tr2(QStringLiteral("مؤكّدة"), QStringLiteral("Confirmed")), plainMinor(p.confirmedMinor)},
        {tr2(QStringLiteral("صافي المدفوع لك"), QStringLiteral("Net paid to you")), plainMinor(p.paidNetMinor), true},
    };
    if (above(p.cancelledMinor, 1)) rows.push_back({tr2(QStringLiteral("ملغاة"), QStringLiteral("Cancelled")), plainMinor(p.cancelledMinor)});
    if (above(p.withheldMinor, 1)) rows.push_back({tr2(QStringLiteral("محجوزة"), QStringLiteral("Withheld")), plainMinor(p.withheldMinor)});
    return rows;
}

// The first two lines are present even when their counts are 0; only the quality line is
// conditional.
std::vector<RatingLine> ratingLines(const MarketerRating& r) {
    std::vector<RatingLine> out{
        {tr2(QStringLiteral("زيارات نُسبت إليّ"), QStringLiteral("Visits credited to me")), QString::number(r.totalAttributions)},
        {tr2(QStringLiteral("صارت بيعًا"), QStringLiteral("Became sales")), QString::number(r.completedSales), true},
    };
    // Both conditions matter: with nothing paid or withheld the ratio has no commissions behind
    // it. With 3 paid, 1 withheld and a ratio of 0.75, the line reads "75.0%".
    if (r.qualityRatio && r.paidCommissions + r.withheldCommissions > 0)
        out.push_back({tr2(QStringLiteral("جودة التسويق"), QStringLiteral("Marketing quality")), fractionPercent(*r.qualityRatio)});
    return out;
}

// The cut carries no percent sign because each language adds its own, the Arabic sentence using
// the Arabic one. 250 basis points appear as 2.50 in both.
QString cutNoteText(qint64 bps) {
    // The number keeps its order inside the Arabic sentence.
    const QString cut = bidi::ltr(bpsPercent(bps));
    return tr2(QStringLiteral("حصّة CorvelPay من العمولة ") + cut + QStringLiteral("٪ — والصافي أعلاه بعد خصمها."),
               QStringLiteral("CorvelPay's share of the commission is ") + cut + QStringLiteral("% — the net above is after it."));
}

QString attributionLabel(const MarketerAttribution& a) {
    return a.isConverted() ? tr2(QStringLiteral("أتمّ صفقة"), QStringLiteral("Completed a deal"))
                           : tr2(QStringLiteral("زار ولم يُتمّ بعد"), QStringLiteral("Visited, not completed yet"));
}

// Cuts the text without parsing it, so the day stays as written, with no time zone conversion. A
// text without a "T" is returned whole.
std::optional<QString> attributionDate(const MarketerAttribution& a) {
    if (!a.attributedAt) return std::nullopt;
    return a.attributedAt->section(QLatin1Char('T'), 0, 0);
}

QString loadFailedText() { return tr2(QStringLiteral("تعذّر تحميل بيانات التسويق."), QStringLiteral("Could not load marketing data.")); }
QString linkCopiedText() { return tr2(QStringLiteral("نُسخ الرابط."), QStringLiteral("Link copied.")); }
QString copyLinkText() { return tr2(QStringLiteral("انسخ الرابط"), QStringLiteral("Copy link")); }

}  // namespace marketer
