/*
 * Turns request statuses, money strings, typed text and attachments into the decisions and
 * bilingual lines the expert's screens show. The functions keep no state beyond constant lists, so
 * a result depends on the arguments and the language in use. Request functions share one gate: a
 * consent that is pending or refused takes away the expert's move whatever the status says.
 * expertCanAct and expertNextMove each spell out the same five working statuses and have to change
 * together. Statuses and result codes arrive as wire strings, and unknown ones get a fallback
 * rather than an error.
 */
#include "app/features/experts/domain/expert_work_rules.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

#include "app/core/l10n/runtime_localizations.h"
#include "app/core/money/money_amount.h"
#include "app/features/inspections/domain/insp_rules.h"

namespace experts {

using insp::InspectionRequest;

// Consent is checked before the status, so an INSPECTING request whose holder refused is not
// actionable. The five statuses below are exactly those for which expertNextMove returns a move;
// if the lists drift apart, a card is sorted to the top without a move, or has a move but sits
// among the idle ones.
bool expertCanAct(const InspectionRequest& r) {
    if (r.awaitsConsent() || r.consentRefused()) return false;
    static const QStringList acting{QStringLiteral("AWAITING_ACCEPT"), QStringLiteral("AWAITING_ITEM"), QStringLiteral("RECEIVED"),
                                    QStringLiteral("INSPECTING"), QStringLiteral("REPORT_READY")};
    return acting.contains(r.status);
}

// Reads the status as a step in a fixed sequence: accept, receive, inspect, write, deliver.
// Statuses outside it, including unknown ones, give none.
ExpertMove expertNextMove(const InspectionRequest& r) {
    if (r.awaitsConsent() || r.consentRefused()) return ExpertMove::none;
    if (r.status == u"AWAITING_ACCEPT") return ExpertMove::accept;
    if (r.status == u"AWAITING_ITEM") return ExpertMove::itemReceived;
    if (r.status == u"RECEIVED") return ExpertMove::startInspecting;
    if (r.status == u"INSPECTING") return ExpertMove::writeReport;
    if (r.status == u"REPORT_READY") return ExpertMove::deliverReport;
    return ExpertMove::none;
}

QString expertMoveLabel(ExpertMove move) {
    // No default branch, so a compiler that checks enum switches can point out an enumerator added
    // without a label. The none case drops to the empty string below.
    switch (move) {
    case ExpertMove::accept: return tr2(QStringLiteral("اقبل الطلب"), QStringLiteral("Accept the request"));
    case ExpertMove::itemReceived: return tr2(QStringLiteral("وصلني الغرض"), QStringLiteral("The item reached me"));
    case ExpertMove::startInspecting: return tr2(QStringLiteral("ابدأ الفحص"), QStringLiteral("Start inspecting"));
    case ExpertMove::writeReport: return tr2(QStringLiteral("اكتب التقرير"), QStringLiteral("Write the report"));
    case ExpertMove::deliverReport: return tr2(QStringLiteral("سلّم التقرير"), QStringLiteral("Deliver the report"));
    case ExpertMove::none: break;
    }
    return {};
}

QString expertMoveIcon(ExpertMove move) {
    switch (move) {
    case ExpertMove::accept: return QStringLiteral("check");
    case ExpertMove::itemReceived: return QStringLiteral("inventory_2");
    case ExpertMove::startInspecting: return QStringLiteral("search");
    case ExpertMove::writeReport: return QStringLiteral("edit_note");
    case ExpertMove::deliverReport: return QStringLiteral("assignment_turned_in");
    case ExpertMove::none: break;
    }
    return {};
}

// Closed statuses only. OBJECTION, CORVEL_REVIEW and REPORT_APPROVED are absent, so such requests
// do not read as finished in expertIdleLine.
bool expertRequestFinished(const QString& status) {
    static const QStringList finished{QStringLiteral("BUYER_ACCEPTED_DEAL_DONE"), QStringLiteral("BUYER_REJECTED_RETURNED"),
                                      QStringLiteral("FEE_PAID"), QStringLiteral("FEE_WITHHELD"), QStringLiteral("CANCELLED")};
    return finished.contains(status);
}

QString expertIdleLine(const InspectionRequest& r) {
    // Order matters: a cancelled request may still carry a refused or pending consent, and it
    // should read as finished rather than as waiting for someone.
    if (expertRequestFinished(r.status)) return tr2(QStringLiteral("انتهى هذا الطلب."), QStringLiteral("This request is finished."));
    if (r.consentRefused())
        return tr2(QStringLiteral("رفض من بيده السلعة الزيارة — لا يمكن المتابعة."),
                   QStringLiteral("The holder of the item refused the visit — it cannot go ahead."));
    if (r.awaitsConsent())
        return tr2(QStringLiteral("بانتظار إذن من بيده السلعة بزيارتك."), QStringLiteral("Waiting for the holder of the item to permit your visit."));
    if (r.isWithBuyer()) return tr2(QStringLiteral("بانتظار قرار المشتري."), QStringLiteral("Waiting on the buyer."));
    return tr2(QStringLiteral("ليس دورك الآن."), QStringLiteral("Not your turn right now."));
}

ExpertPill expertStatusPill(const QString& s) {
    using T = ExpertTone;
    // The texts come in as narrow literals and are decoded as UTF-8, so the Arabic survives only
    // if the compiler also emits these literals as UTF-8.
    const auto pill = [](const char* ar, const char* en, T tone) { return ExpertPill{tr2(QString::fromUtf8(ar), QString::fromUtf8(en)), tone}; };
    if (s == u"NEW" || s == u"AWAITING_ACCEPT") return pill("جديد", "New", T::blue);
    if (s == u"AWAITING_FEE_PAYMENT") return pill("بانتظار الأتعاب", "Awaiting fee", T::amber);
    if (s == u"AWAITING_ITEM") return pill("بانتظار الغرض", "Awaiting item", T::amber);
    if (s == u"RECEIVED") return pill("وصل", "Received", T::blue);
    if (s == u"INSPECTING") return pill("قيد الفحص", "Inspecting", T::gold);
    if (s == u"REPORT_READY") return pill("التقرير جاهز", "Report ready", T::gold);
    if (s == u"AWAITING_BUYER_DECISION") return pill("عند المشتري", "With the buyer", T::blue);
    if (s == u"BUYER_ACCEPTED_DEAL_DONE" || s == u"FEE_PAID") return pill("مكتمل", "Done", T::green);
    if (s == u"BUYER_REJECTED_RETURNED" || s == u"CANCELLED") return pill("ملغى", "Cancelled", T::grey);
    if (s == u"FEE_WITHHELD") return pill("محجوز", "Withheld", T::red);
    if (s == u"OBJECTION" || s == u"CORVEL_REVIEW") return pill("مراجعة CorvelPay", "CorvelPay review", T::violet);
    if (s == u"REPORT_APPROVED") return pill("معتمَد", "Approved", T::green);
    // A status this build does not know is shown as its raw wire text in grey, so the card still
    // has a pill.
    return ExpertPill{s, T::grey};
}

std::vector<InspectionRequest> expertRequestsInOrder(std::vector<InspectionRequest> rows) {
    // A stable partition, not a sort: FEE_PAID, INSPECTING, CANCELLED, RECEIVED becomes
    // INSPECTING, RECEIVED, FEE_PAID, CANCELLED when no consent stands in the way. `rows` is this
    // function's own copy, so the caller's list keeps its order unless it was moved in.
    std::stable_partition(rows.begin(), rows.end(), [](const InspectionRequest& r) { return expertCanAct(r); });
    return rows;
}

QString expertMoney(const QString& minor, const QString& currency) {
    const MinorUnits value = parseDecimalInteger(minor).value_or(MinorUnits(0));
    // EGP alone has a translated unit; another currency is printed as the code it came with.
    const QString unit = currency == u"EGP" ? tr2(QStringLiteral("جنيه"), QStringLiteral("EGP")) : currency;
    return formatMinorUnits(value) + QLatin1Char(' ') + unit;
}

bool expertShowsShipping(const QString& shippingMinor) {
    const std::optional<MinorUnits> v = parseDecimalInteger(shippingMinor);
    // Unreadable, zero and negative amounts all hide the shipping part.
    return v && *v > 0;
}

// A known reason wins over `serverText`, so these six keep the wording given here. The server's
// text serves for other reasons, and an empty one counts as absent and gives way to the general
// failure line.
QString expertPublishRefusalText(const QString& reason, const std::optional<QString>& serverText) {
    if (reason == u"buyer_did_not_allow")
        return tr2(QStringLiteral("المشتري لم يسمح بنشر هذا الفحص."), QStringLiteral("The buyer did not allow this inspection to be published."));
    if (reason == u"seller_did_not_allow")
        return tr2(QStringLiteral("البائع لم يسمح بنشر هذا الفحص."), QStringLiteral("The seller did not allow this inspection to be published."));
    if (reason == u"no_video")
        return tr2(QStringLiteral("لا يوجد فيديو لهذا الفحص في المحادثة مع المشتري."),
                   QStringLiteral("There is no video for this inspection in the chat with the buyer."));
    if (reason == u"decision_not_made_yet")
        return tr2(QStringLiteral("انتظر قرار المشتري أوّلًا، فهو يحدّد صاحب الإذن."),
                   QStringLiteral("Wait for the buyer's decision first — it decides whose permission counts."));
    if (reason == u"filming_not_allowed")
        return tr2(QStringLiteral("صاحب السلعة لم يسمح بالتصوير في هذا الفحص."), QStringLiteral("The holder did not allow filming for this inspection."));
    if (reason == u"report_was_contested")
        return tr2(QStringLiteral("لا يُنشر فحص ثبت الاعتراض عليه."), QStringLiteral("An inspection whose objection was upheld is not published."));
    if (serverText && !serverText->isEmpty()) return *serverText;
    return insp::inspActionFailedText();
}

std::optional<qint64> expertTypedPriceMinor(const QString& typed) {
    const std::optional<qint64> minor = insp::typedPoundsMinor(typed);
    // Zero, negative and unreadable prices all come back as nothing, so a caller can tell the user
    // only that a price above zero is needed, not which case it was.
    if (!minor || *minor <= 0) return std::nullopt;
    return minor;
}

ExpertMinutesReading expertTypedMinutes(const QString& typed) {
    const QString t = typed.trimmed();
    const std::optional<MinorUnits> n = parseDecimalInteger(t);
    // The default reading is ok with no minutes: a blank field, or text that is not a whole
    // number, passes as "no duration given" instead of as an error.
    if (t.isEmpty() || !n) return {};
    // Both ends are allowed: 5 and 480 pass, 4 and 481 do not. The test runs on the wide integer
    // before the conversion below, so a very long number is refused here and never overflows
    // qint64.
    if (*n < 5 || *n > 480) return ExpertMinutesReading{false, std::nullopt};
    return ExpertMinutesReading{true, n->convert_to<qint64>()};
}

QString expertStoredPriceText(const QString& priceMinor) {
    const std::optional<MinorUnits> v = parseDecimalInteger(priceMinor);
    if (!v || *v <= 0) return {};
    // The grouping commas are for reading, not for an editable field: 1000000 is formatted as
    // "10,000.00" and seeded as "10000.00".
    return formatMinorUnits(*v).remove(QLatin1Char(','));
}

QString expertLocationLine(std::optional<double> lat, std::optional<double> lng, bool saved) {
    // One coordinate without the other counts as no location.
    if (!lat || !lng) return tr2(QStringLiteral("لم تحدّد موقعك بعد."), QStringLiteral("You have not set your location yet."));
    // Four decimals are for display, roughly 11 metres of latitude; the coordinates themselves are
    // not rounded.
    const QString a = QString::number(*lat, 'f', 4);
    const QString b = QString::number(*lng, 'f', 4);
    if (saved) return tr2(QStringLiteral("موقعك محفوظ (%1 · %2)."), QStringLiteral("Location saved (%1 · %2).")).arg(a, b);
    return tr2(QStringLiteral("حُدّد موقعك (%1 · %2) — اضغط «حفظ» ليُحفَظ."), QStringLiteral("Location set (%1 · %2) — press Save to keep it."))
        .arg(a, b);
}

QString expertReportDisclaimer() {
    return tr2(QStringLiteral("هذا التقرير رأي مهنيّ مبنيّ على ما فُحص، وليس ضمانًا مطلقًا لحال السلعة."),
               QStringLiteral("This report is a professional opinion based on what was inspected, not an absolute guarantee of the item’s condition."));
}

// The codes a report's overall result can take. A new one needs a branch in
// expertReportResultLabel and expertReportResultTone, or it shows as its raw code in red.
QStringList expertReportResults() {
    return {QStringLiteral("GOOD"), QStringLiteral("ACCEPTABLE"), QStringLiteral("CAUTION"), QStringLiteral("UNSUITABLE")};
}

QString expertReportResultLabel(const QString& wire) {
    if (wire == u"GOOD") return tr2(QStringLiteral("جيّدة"), QStringLiteral("Good"));
    if (wire == u"ACCEPTABLE") return tr2(QStringLiteral("مقبولة"), QStringLiteral("Acceptable"));
    if (wire == u"CAUTION") return tr2(QStringLiteral("انتبه"), QStringLiteral("Caution"));
    if (wire == u"UNSUITABLE") return tr2(QStringLiteral("غير صالحة"), QStringLiteral("Unsuitable"));
    return wire;
}

ExpertTone expertReportResultTone(const QString& wire) {
    if (wire == u"GOOD") return ExpertTone::green;
    if (wire == u"ACCEPTABLE") return ExpertTone::blue;
    if (wire == u"CAUTION") return ExpertTone::amber;
    // UNSUITABLE and unknown codes share red, so an unrecognised result never looks favourable.
    return ExpertTone::red;
}

// Builds the draft from raw form text. Fields that are blank after trimming are left untouched in
// the draft, so an unfilled box differs from one with text.
insp::ExpertReportDraft expertReportDraft(const InspectionRequest& request, const QString& result, const QString& what,
                                          const QString& defects, const QString& advice) {
    insp::ExpertReportDraft d;
    d.overallResult = result;
    // Two modes from three request types: REMOTE stays REMOTE, while ITEM_SHIPPED and
    // EXPERT_TRAVELS both become ONSITE, as does anything else.
    d.mode = request.inspectionType == u"REMOTE" ? QStringLiteral("REMOTE") : QStringLiteral("ONSITE");
    d.disclaimerText = expertReportDisclaimer();
    if (!what.trimmed().isEmpty()) d.whatInspected = what.trimmed();
    // One defect per line, for any of the three line endings. "crack\r\n\r\n dent " gives "crack"
    // and "dent": the empty line is dropped and the spaces are trimmed.
    for (const QString& line : defects.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")))) {
        if (!line.trimmed().isEmpty()) d.defects.append(line.trimmed());
    }
    if (!advice.trimmed().isEmpty()) d.recommendation = advice.trimmed();
    return d;
}

QString expertMediaLine(const PickedAttachment& a) {
    const QString kind = a.kind == ChatMessageType::video   ? tr2(QStringLiteral("فيديو"), QStringLiteral("Video"))
                         : a.kind == ChatMessageType::audio ? tr2(QStringLiteral("تسجيل صوتي"), QStringLiteral("Voice recording"))
                                                            : tr2(QStringLiteral("صورة"), QStringLiteral("Photo"));
    // A known duration takes the place of the size, for videos as well. Whole seconds are cut, not
    // rounded, so 12900 ms reads "12s"; without a duration, 3460301 bytes reads "3.3 MB".
    const QString amount = a.durationMs ? QString::number(*a.durationMs / 1000) + QStringLiteral("s")
                                        : QString::number(double(a.byteSize) / (1024.0 * 1024.0), 'f', 1) + QStringLiteral(" MB");
    return kind + QStringLiteral(" · ") + amount;
}

QString expertMediaIcon(const PickedAttachment& a) {
    if (a.kind == ChatMessageType::video) return QStringLiteral("videocam");
    if (a.kind == ChatMessageType::audio) return QStringLiteral("mic");
    return QStringLiteral("photo");
}

QString expertPrepareErrorText(const std::optional<QString>& code) {
    // An empty optional compares unequal to every code, so a failure without one needs no check of
    // its own and reaches the general line.
    if (code == u"video_too_long")
        return tr2(QStringLiteral("الفيديو أطول من خمس دقائق. اختر فيديو أقصر."), QStringLiteral("The video is longer than five minutes. Choose a shorter one."));
    if (code == u"attachment_too_large")
        return tr2(QStringLiteral("الفيديو كبير جدًّا حتى بعد ضغطه. صوّر فيديو أقصر."),
                   QStringLiteral("The video is still too large after compression. Record a shorter one."));
    return tr2(QStringLiteral("تعذّر تجهيز الملفّ. حاول مرة أخرى."), QStringLiteral("The file could not be prepared. Try again."));
}

QString expertPreparingLine(double percent) {
    // Takes a percentage from 0 to 100, unlike expertUploadLine, which takes a fraction from 0 to
    // 1.
    const QString n = QString::number(std::llround(percent));
    return tr2(QStringLiteral("يجهّز الفيديو… %1٪"), QStringLiteral("Preparing the video… %1%")).arg(n);
}

QString expertUploadLine(int index, int count, double fraction) {
    const QString p = QString::number(std::llround(fraction * 100.0));
    // `index` counts from zero and is shown from one: index 0, count 3 and fraction 0.456 read
    // "Sending file 1 of 3… 46%".
    return tr2(QStringLiteral("يرسل الملفّ %1 من %2… %3٪"), QStringLiteral("Sending file %1 of %2… %3%")).arg(index + 1).arg(count).arg(p);
}

}  // namespace experts
