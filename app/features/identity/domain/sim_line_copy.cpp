/*
 * Supplies the wording for the lines page and the additional line purchase in Arabic or English.
 * Fixed texts are small functions generated by one macro, while the functions after it build
 * sentences around a count or an amount. Both kinds hand their pair to tr2, Arabic first.
 * messageForError ties a refusal code to one of the fixed texts.
 */
#include "app/features/identity/domain/sim_line_copy.h"

#include "app/core/l10n/runtime_localizations.h"
#include "app/core/l10n/bidi_text.h"
#include "app/core/money/display_formats.h"

namespace SimLineCopy {

// A function and not a constant, so the language is chosen at each call. Both texts must be string
// literals because QStringLiteral builds them at compile time; a sentence with a variable part
// needs a function of its own.
#define SIM_COPY(name, ar, en) \
    QString name() { return tr2(QStringLiteral(ar), QStringLiteral(en)); }

// Every entry needs a matching declaration in the header. A declaration left without its entry
// shows up only at link time, once something calls it.
SIM_COPY(entryTitle, u"أرقامي والخطوط", "My numbers and lines")
SIM_COPY(entryHint, u"إدارة خطوطك وشراء خط eSIM إضافي", "Manage your lines and buy an additional eSIM line")
SIM_COPY(intro, u"هنا تدير خطوطك وتشتري خطًا إضافيًا على شريحة eSIM.", "Manage your lines here and buy an additional eSIM line.")
SIM_COPY(esimOnlyNote, u"الشراء الإضافي متاح حاليًا لشريحة eSIM فقط.", "Additional purchases are currently available for eSIM only.")
SIM_COPY(priceLabel, u"سعر الخط الإضافي", "Additional line price")
SIM_COPY(priceWarningFallback, u"سيتم خصم السعر من محفظتك عند تأكيد شراء خط eSIM إضافي.",
         "The amount will be deducted from your wallet when you confirm the additional eSIM purchase.")
SIM_COPY(buyCta, u"شراء خط إضافي eSIM", "Buy an additional eSIM line")
SIM_COPY(confirmTitle, u"تأكيد شراء خط إضافي", "Confirm additional line purchase")
SIM_COPY(confirmCta, u"تأكيد الشراء", "Confirm purchase")
SIM_COPY(cancel, u"إلغاء", "Cancel")
SIM_COPY(quoteError, u"تعذر تحميل بيانات الخط. حاول مرة أخرى.", "The line information could not be loaded. Try again.")
SIM_COPY(cannotBuyMaxReached, u"وصلت إلى الحد الأقصى لعدد الخطوط المتاحة حاليًا.", "You have reached the current maximum number of lines.")
SIM_COPY(cannotBuyNoFirstLine, u"فعّل خطك المجاني الأول قبل شراء خط إضافي.", "Activate your first free line before buying an additional line.")
SIM_COPY(errInsufficientBalance, u"رصيدك غير كافٍ لشراء خط إضافي. اشحن محفظتك ثم حاول مرة أخرى.",
         "Your balance is insufficient for an additional line. Top up your wallet, then try again.")
SIM_COPY(errPriceNotConfigured, u"شراء الخطوط الإضافية غير متاح حاليًا. حاول مرة أخرى لاحقًا.",
         "Additional line purchases are currently unavailable. Try again later.")
SIM_COPY(errPhysicalNotAvailable, u"الخطوط الإضافية متاحة حاليًا عبر eSIM فقط.", "Additional lines are currently available through eSIM only.")
SIM_COPY(errGeneric, u"تعذر إتمام طلب الخط الإضافي. حاول مرة أخرى.", "The additional line request could not be completed. Try again.")
SIM_COPY(mockMessageAr, u"سيتم خصم 75.00 جنيه مصري عند تأكيد شراء خط eSIM إضافي.",
         "75.00 EGP will be deducted when you confirm the additional eSIM purchase.")
SIM_COPY(successAmountUnknown, u"تم شراء خط eSIM إضافي بنجاح.", "Additional eSIM line purchased successfully.")

#undef SIM_COPY

QString linesCount(qint64 n) {
    // QString::number writes ASCII digits without grouping in both languages, so 12 lines end the
    // sentence as "12".
    return tr2(QStringLiteral(u"عدد خطوطك الحالية: "), QStringLiteral("Your current lines: ")) + QString::number(n);
}
// The amount as the quote writes it (formatMinorUnits), one left-to-right run in the sentence.
QString confirmBody(const MinorUnits& amount) {
    // The amount stands inside the Arabic sentence but opens the English one, so each language
    // assembles its own sentence around the same money text.
    const QString money = bidi::ltr(formatMinorUnits(amount));
    return tr2(QStringLiteral(u"سيتم خصم ") + money + QStringLiteral(u" جنيه مصري من محفظتك عند التأكيد."),
               money + QStringLiteral(" EGP will be deducted from your wallet when you confirm."));
}
// For a purchase whose charge is known. Its first sentence repeats successAmountUnknown in both
// languages, so a change of wording belongs in both places.
QString success(const MinorUnits& amount) {
    const QString money = bidi::ltr(formatMinorUnits(amount));
    return tr2(QStringLiteral(u"تم شراء خط eSIM إضافي بنجاح. تم خصم ") + money + QStringLiteral(u" جنيه مصري."),
               QStringLiteral("Additional eSIM line purchased successfully. ") + money + QStringLiteral(" EGP was deducted."));
}
// Adds no direction marks of its own, unlike the sentences above: the result is the formatted
// amount followed by the currency.
QString amountEgp(const MinorUnits& amount) { return tr2(formatMinorUnits(amount) + QStringLiteral(u" جنيه مصري"), formatMinorUnits(amount) + QStringLiteral(" EGP")); }

// Codes are compared exactly, including case. Any other code, an empty one included, gets the
// generic text, so the raw code is not shown. A new code needs its own line here and a text above.
QString messageForError(const QString& code) {
    if (code == QLatin1String("sim_insufficient_balance")) return errInsufficientBalance();
    if (code == QLatin1String("sim_price_not_configured")) return errPriceNotConfigured();
    if (code == QLatin1String("sim_physical_not_available")) return errPhysicalNotAvailable();
    return errGeneric();
}

}  // namespace SimLineCopy
