/*
 * Turns inspection and shipment records into the labels, amounts and card states a screen shows,
 * and reads typed prices back into numbers. Label functions match a wire value and hand an Arabic
 * and an English wording to tr2. typedPoundsMinor reads typed amounts into minor units and
 * inspMoney writes minor units out as text, neither using floating point. buyerCardView and
 * atExpertView each derive a whole view from one record, so the rules about which state wins sit
 * here. No mutable state is kept between calls.
 */
#include "app/features/inspections/domain/insp_rules.h"

#include "app/core/l10n/bidi_text.h"
#include "app/core/l10n/runtime_localizations.h"

#include <QLocale>

#include <algorithm>

#include "app/core/l10n/runtime_localizations.h"
#include "app/core/money/display_formats.h"
#include "app/core/l10n/shown_numbers.h"

namespace insp {

// An unknown type comes back unchanged, so a value added on the server shows as its raw code
// instead of a blank. QUICK matters even for incomplete records, since it is the default of
// InspectionRequest::inspectionType.
QString expertTypeLabel(const QString& type) {
    if (type == u"ITEM_SHIPPED") return tr2(QStringLiteral("السلعة تُشحَن إلى الخبير"), QStringLiteral("The item is shipped to the expert"));
    if (type == u"EXPERT_TRAVELS") return tr2(QStringLiteral("الخبير ينتقل إلى السلعة"), QStringLiteral("The expert travels to the item"));
    if (type == u"REMOTE") return tr2(QStringLiteral("فحصٌ عن بُعد"), QStringLiteral("Remote inspection"));
    if (type == u"QUICK") return tr2(QStringLiteral("فحص سريع"), QStringLiteral("Quick check"));
    if (type == u"ONSITE") return tr2(QStringLiteral("فحص في الموقع"), QStringLiteral("On-site check"));
    return type;
}

// Formats minor units by moving characters, never converting to a number, so a long amount cannot
// overflow or lose digits. "1250" gives 12.50, "-5" gives -0.05, and an absent amount gives 0.00,
// each followed by the display currency.
QString inspMoney(const std::optional<QString>& minor, const QString& currency) {
    QString digits = minor.value_or(QStringLiteral("0"));
    bool negative = false;
    // The sign is taken off first so that the digit check and the zero padding below see digits
    // alone.
    if (digits.startsWith(QLatin1Char('-')) || digits.startsWith(QLatin1Char('+'))) {
        negative = digits.startsWith(QLatin1Char('-'));
        digits = digits.mid(1);
    }
    // all_of is true for an empty range, so the emptiness test is what rejects "" and a lone "-".
    // Only ASCII digits pass.
    const bool whole = !digits.isEmpty() && std::all_of(digits.begin(), digits.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
    if (!whole) digits = QStringLiteral("0"), negative = false;
    while (digits.size() > 1 && digits.startsWith(QLatin1Char('0'))) digits.remove(0, 1);
    // Runs after the leading zeros are stripped, so "-000" is seen as zero too and never prints as
    // -0.00.
    if (digits == u"0") negative = false;
    while (digits.size() < 3) digits.prepend(QLatin1Char('0'));
    // The padding above guarantees at least three digits, which leaves at least one before the
    // point: "5" became "005", hence 0.05.
    const QString amount = (negative ? QStringLiteral("-") : QString()) + digits.left(digits.size() - 2) + QLatin1Char('.') + digits.right(2);
    return amount + QLatin1Char(' ') + displayCurrency(currency);
}

// Splits minutes into hours and a remainder, leaving out a part that is zero: 59 gives "59 min",
// 120 gives "2 h", 135 gives "2 h 15 min".
QString expertSpeedDuration(qint64 minutes) {
    if (minutes < 60) return tr2(QStringLiteral("%1 دقيقة"), QStringLiteral("%1 min")).arg(minutes);
    const qint64 hours = minutes / 60;
    const qint64 rest = minutes % 60;
    if (rest == 0) return tr2(QStringLiteral("%1 ساعة"), QStringLiteral("%1 h")).arg(hours);
    return tr2(QStringLiteral("%1 ساعة و%2 دقيقة"), QStringLiteral("%1 h %2 min")).arg(hours).arg(rest);
}

// Without a speed there is no line at all, rather than a zero average. ownWording selects the
// sentence addressed to the expert, which also says that buyers see the figure; the other
// describes the expert to someone else.
std::optional<QString> expertSpeedText(const std::optional<ExpertSpeed>& speed, bool ownWording) {
    if (!speed) return std::nullopt;
    const QString d = expertSpeedDuration(speed->avgMinutes);
    const QString n = QString::number(speed->inspections);
    if (ownWording)
        return tr2(QStringLiteral("متوسّط مدة فحصك: %1 (من %2 فحص) — يراه المشترون عند اختيار الخبير"),
                   QStringLiteral("Your average inspection time: %1 (over %2 inspections) — buyers see it when choosing an expert"))
            .arg(d, n);
    // Both values go in through one arg call, which replaces the two markers in a single pass, so
    // text inside the duration is never taken for a marker.
    return tr2(QStringLiteral("متوسّط فحصه الفعلي: %1 (من %2 فحص)"), QStringLiteral("Actual average inspection: %1 (over %2 inspections)")).arg(d, n);
}

// Offers the fixed steps up to the maximum, plus the maximum itself. A maximum of 20 gives 1, 5,
// 15, 20; 90 gives all five steps and 90; no maximum counts as 60.
std::vector<qint64> decisionMinuteChoices(std::optional<qint64> max) {
    const qint64 m = max.value_or(60);
    std::vector<qint64> out;
    for (qint64 c : {1, 5, 15, 30, 60})
        if (c <= m) out.push_back(c);
    // The maximum may already be one of the steps, as with 30, and must not be listed twice.
    if (std::find(out.begin(), out.end(), m) == out.end()) out.push_back(m);
    std::sort(out.begin(), out.end());
    return out;
}

// Converts to the device's local time zone before dropping the date, so the hour matches the
// user's clock.
QString timeOfDay(const QDateTime& t) {
    const shown::Locale locale(RuntimeLocalizations::isEnglish() ? QLocale(QLocale::English, QLocale::UnitedStates) : QLocale(QLocale::Arabic, QLocale::Egypt));
    return locale.toString(t.toLocalTime().time(), RuntimeLocalizations::isEnglish() ? QStringLiteral("h:mm AP") : QStringLiteral("h:mm AP"));
}

// Works out the separate flags first, then picks one main state from them. The flags are
// independent of that choice: a NEW request without an expert keeps openRequest true while consent
// is pending, although its main part is then not the offers.
BuyerCardView buyerCardView(const InspectionRequest& r) {
    BuyerCardView v;
    const bool closed = r.isClosed();
    const bool feeDue = r.status == u"AWAITING_FEE_PAYMENT";
    const bool decisionDue = r.status == u"AWAITING_BUYER_DECISION";
    v.openRequest = !r.expertUserId && r.status == u"NEW";
    const bool awaiting = r.awaitsConsent() && !closed;
    const bool refused = r.consentRefused() && !closed;
    // Offers wait for consent: a pending or refused answer holds them back, and with them the
    // highlight they would cause.
    const bool offers = v.openRequest && !awaiting && !refused;
    v.withdrawable = r.status == u"NEW" || r.status == u"AWAITING_ACCEPT";
    v.highlighted = feeDue || decisionDue || offers;
    v.publishSwitchShown = r.status != u"CANCELLED" && r.expertUserId.has_value();
    // Reads what the server sent, not buyerAllowsPublish, because that field is also true when the
    // server said nothing.
    v.publishSwitchOn = r.buyerAllowsPublishSent == std::optional<bool>(true);
    static const char* const running[] = {"NEW", "AWAITING_ACCEPT", "AWAITING_FEE_PAYMENT", "AWAITING_ITEM",
                                          "RECEIVED", "INSPECTING", "REPORT_READY", "AWAITING_BUYER_DECISION"};
    // A list of accepted statuses, so one that is not named here, including any new one, hides the
    // decision time until it is added.
    const bool isRunning = std::any_of(std::begin(running), std::end(running), [&](const char* s) { return r.status == QLatin1String(s); });
    v.decisionTimeShown = r.decisionMinutes.has_value() && !closed && isRunning;
    // The first match wins, so order is the rule. A due fee or decision comes before the consent
    // states: AWAITING_FEE_PAYMENT with consent still PENDING shows the payment. withExpert takes
    // whatever is left. Only the decision branch can turn on the due line, and only when a due
    // time exists.
    if (offers) v.main = BuyerCardView::Main::offers;
    else if (feeDue) v.main = BuyerCardView::Main::pay;
    else if (decisionDue) v.main = BuyerCardView::Main::report, v.dueLineShown = r.decisionDueAt.has_value();
    else if (closed) v.main = BuyerCardView::Main::finished;
    else if (awaiting) v.main = BuyerCardView::Main::awaitingConsent;
    else if (refused) v.main = BuyerCardView::Main::consentRefused;
    else v.main = BuyerCardView::Main::withExpert;
    return v;
}

// Reads a typed amount into minor units, or nothing when it is not a plain unsigned decimal. ".5"
// gives 50 and "12." gives 1200, while "", "." and "-3" give nothing.
std::optional<qint64> typedPoundsMinor(const QString& typed) {
    QString t = typed.trimmed();
    // U+066B is the Arabic decimal separator; turning it into a point lets one split serve both
    // keyboards.
    t.replace(QChar(0x066B), QLatin1Char('.'));
    const qsizetype dot = t.indexOf(QLatin1Char('.'));
    const QString whole = dot < 0 ? t : t.left(dot);
    const QString frac = dot < 0 ? QString() : t.mid(dot + 1);
    const auto digitsOnly = [](const QString& s) { return std::all_of(s.begin(), s.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }); };
    // A second point stays in the fraction and fails the digit check. Fifteen whole digits times
    // 100 stay below 10^17, well inside qint64; a higher limit must keep that product in range.
    if ((whole.isEmpty() && frac.isEmpty()) || !digitsOnly(whole) || !digitsOnly(frac) || whole.size() > 15) return std::nullopt;
    // Exact decimal: the first two fraction digits are minor units, the third decides the half.
    qint64 minor = whole.isEmpty() ? 0 : whole.toLongLong() * 100;
    // Padding makes a single digit count as tenths: "5" becomes "50", not 5 minor units.
    const QString f = (frac + QStringLiteral("00")).left(2);
    minor += f.toLongLong();
    const QString rest = frac.mid(2);
    // Rounds half up on the third digit alone, and adding to the total lets it carry: 12.995 is
    // 1299 + 1 = 1300.
    if (!rest.isEmpty() && rest.at(0) >= u'5') minor += 1;
    return minor;
}

// Returns either an error text or the amounts, never both. Only the main price is required; an
// unreadable waiting price counts as zero, and unreadable back or onward prices stay absent.
QuoteReading readQuote(const QString& price, const QString& waiting, const QString& back, const QString& onward, bool toExpert) {
    QuoteReading r;
    const auto p = typedPoundsMinor(price);
    // Tested after rounding, so "0.004" is refused as zero while "0.005" passes as one minor unit.
    if (!p || *p <= 0) {
        r.error = tr2(QStringLiteral("اكتب سعرًا أكبر من صفر."), QStringLiteral("Enter a price above zero."));
        return r;
    }
    QuoteAmounts a;
    a.price = *p;
    a.waiting = typedPoundsMinor(waiting).value_or(0);
    // The two further prices are read only for a shipment to the expert; otherwise text left in
    // those inputs is ignored.
    if (toExpert) {
        a.back = typedPoundsMinor(back);
        a.onward = typedPoundsMinor(onward);
    }
    r.amounts = a;
    return r;
}

// As with the types, an unknown leg is shown as its raw code.
QString shipmentLegLabel(const QString& leg) {
    if (leg == u"SELLER_TO_EXPERT") return tr2(QStringLiteral("من البائع إلى الخبير"), QStringLiteral("Seller to expert"));
    if (leg == u"EXPERT_TO_BUYER") return tr2(QStringLiteral("من الخبير إلى المشتري"), QStringLiteral("Expert to buyer"));
    if (leg == u"EXPERT_TO_SELLER") return tr2(QStringLiteral("من الخبير عائدةً إلى البائع"), QStringLiteral("Expert back to seller"));
    if (leg == u"SELLER_TO_BUYER") return tr2(QStringLiteral("من البائع إلى المشتري مباشرة"), QStringLiteral("Seller straight to buyer"));
    if (leg == u"BUYER_RETURN") return tr2(QStringLiteral("إرجاع من المشتري إلى البائع"), QStringLiteral("Return from buyer to seller"));
    return leg;
}

QString shipmentRoleLabel(const QString& role) {
    if (role == u"SELLER") return tr2(QStringLiteral("البائع"), QStringLiteral("Seller"));
    if (role == u"BUYER") return tr2(QStringLiteral("المشتري"), QStringLiteral("Buyer"));
    if (role == u"EXPERT") return tr2(QStringLiteral("الخبير"), QStringLiteral("Expert"));
    return role;
}

// Gives "name (account)" when both exist and differ, the name once when they are equal, and
// whichever one is present otherwise. No party, or two blank fields, gives an empty string.
QString shipmentPartyName(const std::optional<ShipmentParty>& party) {
    if (!party) return QString();
    const QString name = party->name.value_or(QString()).trimmed();
    const QString account = party->account.value_or(QString()).trimmed();
    if (!name.isEmpty() && !account.isEmpty() && name != account) return name + QStringLiteral(" (") + account + QLatin1Char(')');
    return name.isEmpty() ? account : name;
}

// Nothing is returned for the none stage, so a caller must handle a shipment that has no stage
// line.
std::optional<QString> shipmentStageLabel(ShipmentStage stage) {
    switch (stage) {
    case ShipmentStage::none: return std::nullopt;
    case ShipmentStage::pickupPending: return tr2(QStringLiteral("بانتظار أن يستلمها المندوب"), QStringLiteral("Waiting for the courier to pick it up"));
    case ShipmentStage::onTheRoad: return tr2(QStringLiteral("مع المندوب في الطريق"), QStringLiteral("With the courier, on the road"));
    case ShipmentStage::awaitingRecipient:
        return tr2(QStringLiteral("سلّمها المندوب — بانتظار إقرار المستلم"), QStringLiteral("Handed over — waiting for the recipient to confirm"));
    case ShipmentStage::received:
        return tr2(QStringLiteral("أقرّ المستلم بالاستلام — برئت ذمّة المندوب"), QStringLiteral("The recipient confirmed — the courier is released"));
    case ShipmentStage::refused:
        return tr2(QStringLiteral("رفض المشتري الاستلام — المندوب مسؤول عنها حتى يُقرّ بعودتها معه"),
                   QStringLiteral("The buyer refused it — the courier is answerable until they confirm it is back with them"));
    case ShipmentStage::backWithCarrier:
        return tr2(QStringLiteral("عادت مع المندوب — في طريقها إلى البائع"), QStringLiteral("Back with the courier — on its way to the seller"));
    }
    // Catches a value outside the listed cases; without it control would run off the end of a
    // function that must return a value.
    return std::nullopt;
}

// Unlike the other wire labels, an unknown destination gives an empty string, not its code. The
// wordings are fragments meant to be placed inside the lines atExpertView builds.
QString shipmentDestinationLabel(const QString& destination) {
    if (destination == u"BUYER") return tr2(QStringLiteral("إلى المشتري"), QStringLiteral("to the buyer"));
    if (destination == u"SELLER") return tr2(QStringLiteral("رجوع إلى البائع"), QStringLiteral("back to the seller"));
    return QString();
}

QString shipmentStatusLabel(const QString& status) {
    if (status == u"OPEN") return tr2(QStringLiteral("مفتوحة لعروض الناقلين"), QStringLiteral("Open to carrier quotes"));
    if (status == u"ASSIGNED") return tr2(QStringLiteral("اختير الناقل"), QStringLiteral("Carrier chosen"));
    if (status == u"DELIVERED") return tr2(QStringLiteral("وصلت"), QStringLiteral("Delivered"));
    if (status == u"CANCELLED") return tr2(QStringLiteral("أُلغيت"), QStringLiteral("Cancelled"));
    if (status == u"EXPIRED") return tr2(QStringLiteral("انتهت دون شركة شحن"), QStringLiteral("Expired with no carrier"));
    if (status == u"REFUSED") return tr2(QStringLiteral("رفضها المستلم"), QStringLiteral("Refused by receiver"));
    return status;
}

// Builds the headline from the progress at the expert, then adds a destination line on its own
// terms. Nothing is returned for a cancelled shipment or one without expert data.
std::optional<AtExpertView> atExpertView(const TrackedShipment& s) {
    if (!s.atExpert || s.status == u"CANCELLED") return std::nullopt;
    const ShipmentAtExpert& a = *s.atExpert;
    AtExpertView v;
    if (!a.reportIssued) {
        // Before the report, only a DELIVERED shipment is known to have reached the expert. Once
        // the report is issued, this status is no longer consulted.
        if (s.status != u"DELIVERED") return std::nullopt;
        v.headline = tr2(QStringLiteral("السلعة عند الخبير. انتظر صدور التقرير."), QStringLiteral("The item is with the expert. Wait for the report."));
    } else if (!a.collectedAt) {
        v.headline = tr2(QStringLiteral("يمكنك استلام الشحنة الآن"), QStringLiteral("You can collect the parcel now"));
        v.tone = AtExpertView::Tone::gold;
    } else {
        v.headline = tr2(QStringLiteral("استلمتَ الشحنة من الخبير"), QStringLiteral("You collected the parcel from the expert"));
        v.tone = AtExpertView::Tone::teal;
    }
    if (a.destination) {
        const QString d = shipmentDestinationLabel(*a.destination);
        // A final destination wins over any decision time. Otherwise the line is provisional, and
        // names the latest moment only when decisionDueAt is known, for example "or at 3:30 PM at
        // the latest".
        if (a.isFinal) v.destinationLine = tr2(QStringLiteral("الوجهة النهائية: "), QStringLiteral("Final destination: ")) + d;
        else if (!a.decisionDueAt)
            v.destinationLine = tr2(QStringLiteral("الوجهة المبدئية: %1. تُعتمد حين يقرّر المشتري."),
                                    QStringLiteral("Provisional destination: %1. Confirmed when the buyer decides."))
                                    .arg(d);
        else
            v.destinationLine = tr2(QStringLiteral("الوجهة المبدئية: %1. تُعتمد حين يقرّر المشتري، أو عند %2 على الأكثر."),
                                    QStringLiteral("Provisional destination: %1. Confirmed when the buyer decides, or at %2 at the latest."))
                                    .arg(d, timeOfDay(*a.decisionDueAt));
    }
    return v;
}

QString inspActionFailedText() { return tr2(QStringLiteral("تعذّر تنفيذ الإجراء."), QStringLiteral("Could not complete the action.")); }

QString inspLoadFailedText() { return tr2(QStringLiteral("تعذّر تحميل الطلبات."), QStringLiteral("Could not load the requests.")); }

QString inspLanguageCode() { return RuntimeLocalizations::isEnglish() ? QStringLiteral("en") : QStringLiteral("ar"); }


// Names the deal by item title, falling back to the trade id. Trimming comes before the choice, so
// a title of spaces falls back too. With neither, the result is empty and carries no "Deal:"
// prefix.
QString buyerCardDealLine(const InspectionRequest& r) {
    const QString item = r.itemTitle.value_or(QString()).trimmed();
    const QString deal = item.isEmpty() ? r.tradeId.value_or(QString()).trimmed() : item;
    if (deal.isEmpty()) return QString();
    return tr2(QStringLiteral("الصفقة: "), QStringLiteral("Deal: ")) + bidi::isolate(deal);
}

// Never empty, unlike the deal line: a missing or blank name gives the "No expert chosen yet"
// wording.
QString buyerCardExpertLine(const InspectionRequest& r) {
    const QString name = r.expertName.value_or(QString()).trimmed();
    if (name.isEmpty()) return tr2(QStringLiteral("لم يُختر الخبير بعد"), QStringLiteral("No expert chosen yet"));
    return tr2(QStringLiteral("الخبير: "), QStringLiteral("Expert: ")) + bidi::isolate(name);
}

}  // namespace insp
