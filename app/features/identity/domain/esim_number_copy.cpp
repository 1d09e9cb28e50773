/*
 * Supplies the texts for choosing and reserving an eSIM number, in Arabic or English. Most are
 * generated as small functions by one macro, while the two that need joining or a number are
 * written out, and error codes are mapped onto the same texts. The language is looked up at each
 * call, so callers should ask again after a language change instead of keeping the string.
 */
#include "app/features/identity/domain/esim_number_copy.h"

#include "app/core/l10n/runtime_localizations.h"

namespace EsimNumberCopy {

// Defines a function, not a constant, so that `tr2` runs at call time. The Arabic argument brings
// its own `u` prefix and the English one does not. Both must be plain literals, as
// `QStringLiteral` accepts nothing else.
#define ESIM_COPY(name, ar, en) \
    QString name() { return tr2(QStringLiteral(ar), QStringLiteral(en)); }

// Each name must match a declaration in the header, and the pair is always Arabic first, then
// English; swapping them would compile and show the wrong language.
ESIM_COPY(entryTitle, u"اختر رقم eSIM إضافي", "Extra eSIM number")
ESIM_COPY(entryHint, u"اعرض الأرقام المتاحة وثبّت رقمك قبل إتمام الدفع.", "View the available numbers and reserve yours before completing payment.")
ESIM_COPY(noAddressNote, u"لا يحتاج خط eSIM الإضافي إلى عنوان أو موقع.", "An additional eSIM line does not require an address or location.")
ESIM_COPY(availableNumbersLabel, u"الأرقام المتاحة", "Available numbers")
ESIM_COPY(selectCta, u"تثبيت الرقم", "Reserve number")
ESIM_COPY(numbersError, u"تعذر تحميل الأرقام المتاحة. حاول مرة أخرى.", "The available numbers could not be loaded. Try again.")
ESIM_COPY(noNumbersAvailable, u"لا توجد أرقام eSIM متاحة حاليًا. حاول مرة أخرى لاحقًا.", "No eSIM numbers are currently available. Try again later.")
ESIM_COPY(holdSuccessTitle, u"تم تثبيت الرقم مؤقتًا", "Number reserved temporarily")
ESIM_COPY(selectedNumberLabel, u"الرقم المختار", "Selected number")
ESIM_COPY(holdDurationLabel, u"مدة الاحتفاظ بالرقم", "Reservation duration")
ESIM_COPY(paymentComingSoonCta, u"إكمال الدفع (غير متاح حاليًا)", "Complete payment (currently unavailable)")
ESIM_COPY(fundingNotReady, u"سيتم إكمال الدفع بعد تفعيل شحن المحفظة عبر Vodafone Cash أو vIBAN.",
          "Payment will be completed after wallet top-up via Vodafone Cash or vIBAN is enabled.")
ESIM_COPY(expiredReselect, u"انتهت مدة تثبيت الرقم، اختر رقمًا آخر.", "The number reservation has expired. Choose another number.")
ESIM_COPY(reselectCta, u"اختر رقمًا آخر", "Choose another number")
ESIM_COPY(errNumberTaken, u"هذا الرقم لم يعد متاحًا. اختر رقمًا آخر.", "This number is no longer available. Choose another number.")
ESIM_COPY(errReservationActive, u"لديك حجز رقم نشط بالفعل. أكمله أو ألغِه قبل اختيار رقم آخر.",
          "You already have an active number reservation. Complete or cancel it before choosing another number.")
ESIM_COPY(errKycRequired, u"يلزم استكمال التحقق من الهوية (المستوى الأول) قبل تثبيت الرقم.",
          "Complete level-one identity verification before reserving a number.")
ESIM_COPY(errGeneric, u"تعذر تثبيت الرقم. حاول مرة أخرى.", "The number could not be reserved. Try again.")

#undef ESIM_COPY

QString intro() {
    // Each language is joined from two pieces, and the space that separates them sits at the end
    // of the first piece. Losing it would run two words together.
    return tr2(QStringLiteral(u"اختر رقم eSIM المناسب لك وثبّته مؤقتًا. لا حاجة لتحقق هوية جديد ولا عنوان ") + QStringLiteral(u"ولا موقع."),
               QStringLiteral("Choose the eSIM number that suits you and reserve it temporarily. No new identity verification, address, ") +
                   QStringLiteral("or location is required."));
}

// The unit brings its own leading space, so 15 becomes "15 minutes" in English. The number is
// formatted outside `tr2` and keeps the same digits in both languages.
QString holdMinutes(qint64 n) { return QString::number(n) + tr2(QStringLiteral(u" دقيقة"), QStringLiteral(" minutes")); }

// Codes are compared exactly, including case. The result is always a text to show: an empty or
// unknown code gets the general reservation error.
QString messageForError(const QString& code) {
    if (code == QLatin1String("esim_numbers_unavailable")) return numbersError();
    if (code == QLatin1String("esim_number_not_available")) return errNumberTaken();
    if (code == QLatin1String("esim_reservation_active")) return errReservationActive();
    if (code == QLatin1String("esim_kyc_required")) return errKycRequired();
    // An expired reservation and one that cannot be found lead to the same step for the user,
    // choosing another number, so they share a text.
    if (code == QLatin1String("esim_reservation_expired") || code == QLatin1String("esim_reservation_not_found")) return expiredReselect();
    return errGeneric();
}

}  // namespace EsimNumberCopy
