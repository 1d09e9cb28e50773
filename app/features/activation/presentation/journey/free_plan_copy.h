/*
 * Supplies the wording of the activation screens through static functions, with no object to
 * create and no text cached. A macro generates one getter per fixed sentence, and each getter
 * hands both languages to tr2 at the moment of the call. The functions declared at the end build
 * on this: two choose among the getters by decision or error key, and three build a sentence
 * around a number. The macro is undefined after the class, so its name does not leak into files
 * that include this header.
 */
#pragma once

// Every text of the free-line journey in English and Arabic, read anew on each call so it
// follows the runtime language; with the error messages and the two fee formats.

#include <QString>

#include <optional>

#include "app/core/l10n/runtime_localizations.h"
#include "app/features/activation/domain/free_plan_decision.h"

// One getter per text: the English text when the runtime language is English, else Arabic.
#define FREE_PLAN_TEXT(name, en, ar) \
    static QString name() { return tr2(QStringLiteral(ar), QStringLiteral(en)); }

// Used like a namespace: every member is static. A QString already returned does not change with
// the language, so a widget holding one must call the getter again after a switch. The getters
// take no arguments and share one signature, which lets messageForLineError keep their addresses
// in its table; giving one of those a parameter breaks that table. A new error text needs two
// edits, the getter here and a row with its key in that table, otherwise the key still shows the
// temporary-error message.
class FreePlanCopy {
public:
    // Each use expands to a whole function definition, so no semicolon follows: this one becomes
    // static QString methodChoiceTitle(), returning tr2 of the two texts. The order here is name,
    // English, Arabic, while tr2 takes Arabic first; the macro does the swap. Exchanging the two
    // texts still compiles but shows each language to the wrong readers. Commas inside the quotes
    // do not split the arguments. Some texts serve two places, so an edit shows in both:
    // kycRequiredBody also answers the key free_plan_kyc_required, and unknownSafeMessage is both
    // the manualReview text and the fallback of forDecision.
    FREE_PLAN_TEXT(methodChoiceTitle, "How would you like to activate your account?",
                   "كيف تريد تفعيل حسابك؟")
    FREE_PLAN_TEXT(methodChoiceBody, "Choose an account activation method to continue.",
                   "اختر طريقة تفعيل حسابك للمتابعة.")
    FREE_PLAN_TEXT(methodFreeLineTitle, "Get your free line",
                   "احصل على خطك المجاني")
    FREE_PLAN_TEXT(methodFreeLineDesc, "Continue the usual steps to get your free line.",
                   "تابع خطوات الحصول على خطك المجاني كالمعتاد.")
    FREE_PLAN_TEXT(methodCurrentLineTitle, "Activate with your current line",
                   "فعّل بخطك الحالي")
    FREE_PLAN_TEXT(methodCurrentLineDesc, "Activate your account using your current number.",
                   "فعّل حسابك باستخدام رقمك الحالي.")
    FREE_PLAN_TEXT(currentLinePreparingTitle, "Current-line activation is being prepared",
                   "التفعيل بالخط الحالي قيد التجهيز")
    FREE_PLAN_TEXT(currentLinePreparingBody, "We are preparing activation with your current number. This step is not ready yet and will be available soon. You can go back and choose the free-line option to continue now.",
                   "نعمل على تجهيز التفعيل باستخدام رقمك الحالي. لم تكتمل هذه الخطوة بعد، وسنتيحها لك قريبًا. يمكنك العودة واختيار الحصول على خطك المجاني للمتابعة الآن.")
    FREE_PLAN_TEXT(currentLineComingSoonCta, "Coming soon",
                   "قريبًا")
    FREE_PLAN_TEXT(backCta, "Back",
                   "رجوع")
    FREE_PLAN_TEXT(continueCta, "Continue",
                   "متابعة")
    FREE_PLAN_TEXT(confirmCta, "Yes, continue",
                   "نعم، تابع")
    FREE_PLAN_TEXT(finishCta, "Done",
                   "تم")
    FREE_PLAN_TEXT(preparing, "Preparing activation steps...",
                   "جارٍ تجهيز خطوات التفعيل...")
    FREE_PLAN_TEXT(supportedEsimMessage, "Great, your modern phone supports choosing an eSIM number.",
                   "ممتاز، تمتلك هاتفًا حديثًا، يمكنك اختيار رقم شريحتك الإلكترونية.")
    FREE_PLAN_TEXT(offlineLocationMessage, "Enable location or enter the address where you want to receive the line.",
                   "فعّل موقعك أو أدخل العنوان الذي تريد الحصول على الخط فيه.")
    FREE_PLAN_TEXT(unknownSafeMessage, "We could not confirm eSIM support. Enter your location or address to choose how to receive your free line.",
                   "لم نتمكن من التأكد من دعم الشريحة الإلكترونية. يمكنك إدخال موقعك أو عنوانك لاختيار طريقة الحصول على الخط المجاني.")
    FREE_PLAN_TEXT(locationTitle, "Line delivery location",
                   "موقع الحصول على الخط")
    FREE_PLAN_TEXT(useLocationCta, "Use location (GPS)",
                   "تفعيل الموقع (GPS)")
    FREE_PLAN_TEXT(enableLocationCta, "Enable location services",
                   "تفعيل خدمة الموقع")
    FREE_PLAN_TEXT(openAppSettingsCta, "Open app settings",
                   "فتح إعدادات التطبيق")
    FREE_PLAN_TEXT(settingsOpenFailedMessage, "Could not open settings. Try again, or enter your address manually to continue.",
                   "تعذّر فتح الإعدادات. حاول مرة أخرى، أو أدخل عنوانك يدويًا للمتابعة.")
    FREE_PLAN_TEXT(enterAddressLabel, "Or enter the address manually",
                   "أو أدخل العنوان يدويًا")
    FREE_PLAN_TEXT(addressFieldLabel, "Address",
                   "العنوان")
    FREE_PLAN_TEXT(addressContinueCta, "Continue with this address",
                   "متابعة بهذا العنوان")
    FREE_PLAN_TEXT(locationConfirmQuestion, "Would you like to receive the line at this location?",
                   "هل تريد الحصول على الخط في هذا الموقع؟")
    FREE_PLAN_TEXT(locationConfirmGps, "Your current location (GPS)",
                   "موقعك الحالي (GPS)")
    FREE_PLAN_TEXT(fulfillmentTitle, "How would you like to receive your line?",
                   "كيف تريد الحصول على خطك؟")
    FREE_PLAN_TEXT(fulfillmentBody, "Choose how to receive the free line at your location.",
                   "اختر طريقة استلام الخط المجاني في موقعك.")
    FREE_PLAN_TEXT(agentOption, "Nearest agent",
                   "أقرب وكيل")
    FREE_PLAN_TEXT(agentOptionDesc, "Collect your line from the nearest approved agent.",
                   "استلم خطك من أقرب وكيل معتمد لك.")
    FREE_PLAN_TEXT(representativeOption, "Home delivery",
                   "مندوب للمنزل")
    FREE_PLAN_TEXT(representativeOptionDesc, "A representative will deliver the line to your address.",
                   "يصلك مندوب إلى عنوانك لتسليم الخط.")
    FREE_PLAN_TEXT(agentHolderTitle, "Choose an agent",
                   "اختر الوكيل")
    FREE_PLAN_TEXT(agentHolderBody, "Choose the nearest approved agent to collect your line.",
                   "اختر أقرب وكيل معتمد لاستلام خطك.")
    FREE_PLAN_TEXT(representativeHolderTitle, "Choose a representative",
                   "اختر المندوب")
    FREE_PLAN_TEXT(representativeHolderBody, "Choose the representative who will deliver your line to your address.",
                   "اختر المندوب الذي سيوصّل خطك إلى عنوانك.")
    FREE_PLAN_TEXT(holderDirectionsCta, "Directions to the pickup location",
                   "الاتجاهات إلى موقع الاستلام")
    FREE_PLAN_TEXT(mapOpenFailedMessage, "Could not open the map. Try again later.",
                   "تعذّر فتح الخريطة. حاول مرة أخرى لاحقًا.")
    FREE_PLAN_TEXT(esimNumbersTitle, "Choose your eSIM number",
                   "اختر رقم شريحتك الإلكترونية")
    FREE_PLAN_TEXT(esimNumbersBody, "Choose the free number you want for your eSIM.",
                   "اختر الرقم المجاني الذي تريده لشريحتك الإلكترونية.")
    FREE_PLAN_TEXT(agentNumbersTitle, "Available agent numbers",
                   "أرقام الوكيل المتاحة")
    FREE_PLAN_TEXT(representativeNumbersTitle, "Numbers available for delivery",
                   "الأرقام المتاحة للتوصيل")
    FREE_PLAN_TEXT(scopedNumbersBody, "Choose your free number from the list.",
                   "اختر رقمك المجاني من القائمة.")
    FREE_PLAN_TEXT(numberSelectedTitle, "Your number is selected",
                   "تم اختيار رقمك")
    FREE_PLAN_TEXT(numberSelectedBody, "Continue to reserve this number and complete the steps for your free line.",
                   "تابع لنحجز هذا الرقم لك ونكمل خطوات الحصول على خطك المجاني.")
    FREE_PLAN_TEXT(reserveCta, "Continue and reserve number",
                   "متابعة وحجز الرقم")
    FREE_PLAN_TEXT(reservedTitle, "Your number is reserved",
                   "تم حجز رقمك")
    FREE_PLAN_TEXT(reservedBody, "We reserved the number you selected. We will complete the remaining free-line steps soon.",
                   "حجزنا الرقم الذي اخترته. سنكمل باقي خطوات الحصول على خطك المجاني قريبًا.")
    FREE_PLAN_TEXT(handoffAgentBody, "Your number is reserved. Contact the agent to collect your line, then confirm receipt to complete your request.",
                   "حجزنا رقمك. تواصل مع الوكيل لاستلام خطك، ثم أكّد استلامك للخط لإكمال طلبك.")
    FREE_PLAN_TEXT(handoffRepresentativeBody, "Your number is reserved. Contact the representative to receive your line, then confirm receipt to complete your request.",
                   "حجزنا رقمك. تواصل مع المندوب لاستلام خطك، ثم أكّد استلامك للخط لإكمال طلبك.")
    FREE_PLAN_TEXT(handoffReservedNumberLabel, "Your reserved number",
                   "رقمك المحجوز")
    FREE_PLAN_TEXT(handoffAgentLabel, "Agent",
                   "الوكيل")
    FREE_PLAN_TEXT(handoffRepresentativeLabel, "Representative",
                   "المندوب")
    FREE_PLAN_TEXT(handoffAgentContactCta, "Contact the agent to collect the line",
                   "تواصل مع الوكيل لاستلام الخط")
    FREE_PLAN_TEXT(handoffRepresentativeContactCta, "Contact the representative to receive the line",
                   "تواصل مع المندوب لاستلام الخط")
    FREE_PLAN_TEXT(handoffContactUnavailableMessage, "Direct contact is not available now. Please follow the receipt instructions.",
                   "التواصل المباشر غير متاح الآن، يرجى متابعة تعليمات الاستلام.")
    FREE_PLAN_TEXT(handoffReceivedCta, "I received the line",
                   "استلمت الخط")
    FREE_PLAN_TEXT(handoffWaitingAgentReceiptHint, "Waiting for the agent to confirm delivery",
                   "بانتظار تأكيد التسليم من الوكيل")
    FREE_PLAN_TEXT(handoffWaitingRepresentativeReceiptHint, "Waiting for the representative to confirm delivery",
                   "بانتظار تأكيد التسليم من المندوب")
    FREE_PLAN_TEXT(handoffRefreshCta, "Refresh delivery status",
                   "تحديث حالة التسليم")
    FREE_PLAN_TEXT(lineReadyTitle, "Your number is ready for the next step",
                   "رقمك جاهز للخطوة التالية")
    FREE_PLAN_TEXT(lineReadyBody, "The previous steps are complete, and your number is ready for the next step in getting your free line.",
                   "اكتملت الخطوات السابقة، ورقمك جاهز للانتقال إلى الخطوة التالية من الحصول على خطك المجاني.")
    FREE_PLAN_TEXT(refreshStatusCta, "Refresh status",
                   "تحديث الحالة")
    FREE_PLAN_TEXT(walletProvisioningPendingTitle, "Request received; wallet setup is pending",
                   "تم استلام طلبك، وتجهيز محفظتك قيد الانتظار")
    FREE_PLAN_TEXT(walletProvisioningPendingBody, "Your request was recorded successfully. Wallet setup is pending, and we will move you to the next step as soon as it is ready.",
                   "سجّلنا طلبك بنجاح. تجهيز محفظتك قيد الانتظار، وسننقلك إلى الخطوة التالية فور جاهزيتها.")
    FREE_PLAN_TEXT(kycRequiredTitle, "Identity verification required",
                   "مطلوب استكمال التحقق من الهوية")
    FREE_PLAN_TEXT(kycRequiredBody, "To complete your free-line request, you must verify your identity first.",
                   "لإكمال الحصول على خطك المجاني، يلزم استكمال التحقق من هويتك أولًا.")
    FREE_PLAN_TEXT(notEligibleMessage, "This feature is not currently available to you.",
                   "هذه الميزة غير متاحة لك حاليًا.")
    FREE_PLAN_TEXT(reservationUnavailableMessage, "The number reservation expired or is no longer available. Start again to choose another number.",
                   "انتهت صلاحية حجز الرقم أو لم يعد متاحًا. ابدأ من جديد لاختيار رقم آخر.")
    FREE_PLAN_TEXT(noNumbersAvailable, "No numbers are currently available. Try again later.",
                   "لا توجد أرقام متاحة حاليًا. حاول مرة أخرى لاحقًا.")
    FREE_PLAN_TEXT(noHoldersAvailable, "No delivery options are currently available at your location. Try again later.",
                   "لا توجد جهات متاحة حاليًا في موقعك. حاول مرة أخرى لاحقًا.")
    FREE_PLAN_TEXT(locationRequiredMessage, "Select a location or enter an address first.",
                   "يلزم تحديد الموقع أو إدخال العنوان أولًا.")
    FREE_PLAN_TEXT(gpsUnavailableMessage, "Could not determine your current location. Try again, or enter your address manually to continue.",
                   "تعذّر تحديد موقعك الحالي. حاول مرة أخرى، أو أدخل عنوانك يدويًا للمتابعة.")
    FREE_PLAN_TEXT(gpsPermissionDeniedMessage, "We could not access your location. Allow location access and try again, or enter your address manually.",
                   "لم نتمكن من الوصول إلى موقعك. اسمح بالوصول إلى الموقع وحاول مرة أخرى، أو أدخل عنوانك يدويًا.")
    FREE_PLAN_TEXT(gpsPermissionDeniedForeverMessage, "Location access is denied. Enable it in app settings and try again, or enter your address manually to continue.",
                   "إذن الوصول إلى الموقع مرفوض. فعّله من إعدادات التطبيق ثم حاول مرة أخرى، أو أدخل عنوانك يدويًا للمتابعة.")
    FREE_PLAN_TEXT(gpsServiceDisabledMessage, "Location services are disabled on your device. Enable them and try again, or enter your address manually.",
                   "خدمة الموقع غير مفعّلة على جهازك. فعّل خدمة الموقع وحاول مرة أخرى، أو أدخل عنوانك يدويًا.")
    FREE_PLAN_TEXT(notDeliveredYetMessage, "Line delivery has not been confirmed yet. Try again after receiving it.",
                   "لم يتم تأكيد تسليم الخط بعد. حاول مرة أخرى بعد استلامه.")
    FREE_PLAN_TEXT(networkErrorMessage, "Could not connect to the server. Check your internet connection and try again.",
                   "تعذّر الاتصال بالخادم. تحقّق من اتصالك بالإنترنت وحاول مرة أخرى.")
    FREE_PLAN_TEXT(sessionExpiredMessage, "Your session has expired. Please sign in again to continue.",
                   "انتهت صلاحية الجلسة. فضلًا سجّل الدخول مرة أخرى للمتابعة.")
    FREE_PLAN_TEXT(tempErrorMessage, "A temporary error occurred. Try again.",
                   "حدث خطأ مؤقت. حاول مرة أخرى.")

    // The default message of a decision.
    static QString forDecision(FreePlanDecision decision);
    // The user message for an error key; the temporary-error text for any key not listed.
    static QString messageForLineError(const QString& key);
    // A courier fee in whole pounds.
    static QString representativeFee(qint64 fee);
    // The label comes first and the number last, so one wording fits every count without plural
    // forms, which differ between English and Arabic: 1 gives "Available numbers: 1". The count is
    // not checked, and 0 is printed like any other value, so a caller that wants to hide an empty
    // count must decide that itself.
    static QString holderAvailableCount(qint64 count);
    // A holder's fee in minor units (100 to the pound) with an optional currency code.
    static QString holderDeliveryFee(qint64 amountMinor, const std::optional<QString>& currency);
};

#undef FREE_PLAN_TEXT
