#pragma once

#include <QString>

#include "app/core/l10n/runtime_localizations.h"

// The contracts feature's texts. Each read picks the runtime language, so a switch of
// language shows on the next read, also where no screen is at hand.
class ContractCopy {
public:
#define CONTRACT_COPY_TEXT(name, en, ar) \
    static QString name() { return tr2(QStringLiteral(ar), QStringLiteral(en)); }

    static QString amountEgp(const QString& amount) { return amount + tr2(QStringLiteral(" جنيه مصري"), QStringLiteral(" EGP")); }
    static QString otherPartyPhone(const QString& label) { return tr2(QStringLiteral("مع: "), QStringLiteral("With: ")) + label; }
    static QString signContractNumber(const QString& number) { return tr2(QStringLiteral("العقد "), QStringLiteral("Contract ")) + number; }
    static QString signaturesProgress(int signed_, int required) {
        return tr2(QStringLiteral("التوقيعات "), QStringLiteral("Signatures ")) + QString::number(signed_) + QLatin1Char('/') +
               QString::number(required);
    }
    static QString witnessesProgress(int witnessed, int required) {
        return tr2(QStringLiteral(" • الشهود "), QStringLiteral(" • Witnesses ")) + QString::number(witnessed) + QLatin1Char('/') +
               QString::number(required);
    }
    static QString shareHeading(const QString& number) {
        return tr2(QStringLiteral("عقد CorvelPay رقم "), QStringLiteral("CorvelPay contract no. ")) + number + QStringLiteral(" — ");
    }
    static QString shareTitle(const QString& title) {
        return QStringLiteral("«") + title +
               tr2(QStringLiteral("». افتح تطبيق CorvelPay ثم «العقود» "), QStringLiteral("». Open the CorvelPay app, then «Contracts» "));
    }

    // Status labels.
    CONTRACT_COPY_TEXT(statusDraft, "Draft", "مسودة")
    CONTRACT_COPY_TEXT(statusPending, "To sign", "بانتظار التوقيع")
    CONTRACT_COPY_TEXT(statusActive, "Active", "سارٍ")
    CONTRACT_COPY_TEXT(statusCompleted, "Completed", "مكتمل")
    CONTRACT_COPY_TEXT(statusCancelled, "Cancelled", "ملغى")
    CONTRACT_COPY_TEXT(statusExpired, "Expired", "منتهي الصلاحية")
    CONTRACT_COPY_TEXT(statusDisputed, "Disputed", "نزاع")
    CONTRACT_COPY_TEXT(statusFrozen, "On hold for review", "موقوف للمراجعة")
    CONTRACT_COPY_TEXT(statusTerminated, "Ended by agreement", "مفسوخ بالتراضي")
    CONTRACT_COPY_TEXT(statusUnknown, "Unknown", "غير معروف")

    // Party roles.
    CONTRACT_COPY_TEXT(roleFirstParty, "First party", "الطرف الأول")
    CONTRACT_COPY_TEXT(roleSecondParty, "Second party", "الطرف الثاني")
    CONTRACT_COPY_TEXT(roleServiceProvider, "Service provider", "مزوّد الخدمة")
    CONTRACT_COPY_TEXT(roleServiceRequester, "Service requester", "طالب الخدمة")
    CONTRACT_COPY_TEXT(roleSupplier, "Supplier", "المورّد")
    CONTRACT_COPY_TEXT(roleBuyer, "Buyer", "المشتري")
    CONTRACT_COPY_TEXT(roleLessor, "Lessor", "المؤجِّر")
    CONTRACT_COPY_TEXT(roleTenant, "Tenant", "المستأجر")
    CONTRACT_COPY_TEXT(roleFreelancer, "Freelancer", "المستقل")
    CONTRACT_COPY_TEXT(roleClient, "Client", "العميل")
    CONTRACT_COPY_TEXT(roleContractor, "Contractor", "المقاول")
    CONTRACT_COPY_TEXT(roleProjectOwner, "Project owner", "صاحب العمل")

    // Template fields.
    CONTRACT_COPY_TEXT(fieldServiceDescription, "Description of the required service", "وصف الخدمة المطلوبة")
    CONTRACT_COPY_TEXT(fieldGoodsDescription, "Description of the supplied goods", "وصف البضاعة المورَّدة")
    CONTRACT_COPY_TEXT(fieldQuantity, "Quantity", "الكمية")
    CONTRACT_COPY_TEXT(fieldProjectDescription, "Project description", "وصف المشروع")
    CONTRACT_COPY_TEXT(fieldDeliverables, "Required deliverables", "المخرجات المطلوبة")
    CONTRACT_COPY_TEXT(fieldPropertyDescription, "Description of the rented property", "وصف العين المؤجَّرة")
    CONTRACT_COPY_TEXT(fieldWorkDescription, "Description of the works", "وصف الأعمال")
    CONTRACT_COPY_TEXT(fieldCustomBody, "Full contract text", "نص العقد الكامل")
    CONTRACT_COPY_TEXT(fieldCustomTerms, "Additional special terms", "شروط خاصة إضافية")
    CONTRACT_COPY_TEXT(fieldQualityTerms, "Quality requirements", "شروط الجودة")
    CONTRACT_COPY_TEXT(fieldPaymentTerms, "Payment terms", "شروط الدفع")
    CONTRACT_COPY_TEXT(fieldWarrantyPeriod, "Warranty period", "مدة الضمان")
    CONTRACT_COPY_TEXT(fieldLocation, "Location / place of execution", "الموقع / مكان التنفيذ")
    CONTRACT_COPY_TEXT(fieldPartyAName, "First party name", "اسم الطرف الأول")
    CONTRACT_COPY_TEXT(fieldPartyBName, "Second party name", "اسم الطرف الثاني")

    // Audit events.
    CONTRACT_COPY_TEXT(auditCreated, "Contract created", "أُنشئ العقد")
    CONTRACT_COPY_TEXT(auditSent, "Sent for signature", "أُرسل للتوقيع")
    CONTRACT_COPY_TEXT(auditViewed, "Viewed", "اطُّلع عليه")
    CONTRACT_COPY_TEXT(auditSigned, "New signature", "توقيع جديد")
    CONTRACT_COPY_TEXT(auditWitnessAdded, "Witness added", "أُضيف شاهد")
    CONTRACT_COPY_TEXT(auditMilestoneUpdated, "Milestone updated", "تحدّثت مرحلة")
    CONTRACT_COPY_TEXT(auditCancelled, "Contract cancelled", "أُلغي العقد")
    CONTRACT_COPY_TEXT(auditCompleted, "Contract completed", "اكتمل العقد")
    CONTRACT_COPY_TEXT(auditDisputed, "Dispute opened", "فُتح نزاع")

    // Errors.
    CONTRACT_COPY_TEXT(errorDefault, "The operation could not be completed. Try again.", "تعذر إتمام العملية. حاول مرة أخرى.")
    CONTRACT_COPY_TEXT(errorNetwork, "Could not connect to the server. Try again.", "تعذر الاتصال بالخادم. حاول مرة أخرى.")
    CONTRACT_COPY_TEXT(errorUnavailable, "The contracts service is currently unavailable.", "خدمة العقود غير متاحة الآن.")
    CONTRACT_COPY_TEXT(errorNoTemplates, "Contract templates could not be loaded from the server.", "تعذر تحميل نماذج العقود من الخادم.")
    CONTRACT_COPY_TEXT(errorValidation, "Check the entered information, then try again.", "تحقق من البيانات المدخلة ثم أعد المحاولة.")
    CONTRACT_COPY_TEXT(errorTemplateNotFound, "The contract template is currently unavailable.", "نموذج العقد غير متاح حاليًا.")
    CONTRACT_COPY_TEXT(errorNotFound, "The contract was not found.", "العقد غير موجود.")
    CONTRACT_COPY_TEXT(errorNoAccess, "You do not have permission to access this contract.", "لا تملك صلاحية الوصول لهذا العقد.")
    CONTRACT_COPY_TEXT(errorNotParty, "You are not a party to this contract.", "لست طرفًا في هذا العقد.")
    CONTRACT_COPY_TEXT(errorFrozen, "This contract is temporarily frozen.", "هذا العقد مجمَّد مؤقتًا.")
    CONTRACT_COPY_TEXT(errorWrongState, "The current contract status does not allow this action.", "حالة العقد الحالية لا تسمح بهذا الإجراء.")
    CONTRACT_COPY_TEXT(errorAlreadySigned, "You have already signed this contract.", "وقّعت هذا العقد من قبل.")
    CONTRACT_COPY_TEXT(errorOtpInvalid, "The signing code is invalid or has expired. Request a new code.",
                       "كود التوقيع غير صحيح أو انتهت صلاحيته. اطلب كودًا جديدًا.")
    CONTRACT_COPY_TEXT(errorOtpRateLimited, "You requested too many codes. Wait a moment, then try again.",
                       "طلبت أكوادًا كثيرة — انتظر قليلًا ثم أعد المحاولة.")
    CONTRACT_COPY_TEXT(errorPartyAlreadyAdded, "This number has already been added to the contract.", "هذا الرقم مُضاف في العقد بالفعل.")
    CONTRACT_COPY_TEXT(errorUserNotFound, "The other party’s number is not registered with CorvelPay.", "رقم الطرف الآخر غير مسجَّل في CorvelPay.")
    CONTRACT_COPY_TEXT(errorWitnessNotFound, "The witness’s number is not registered with CorvelPay.", "رقم الشاهد غير مسجَّل في CorvelPay.")
    CONTRACT_COPY_TEXT(errorWitnessIsParty, "The witness account is a party to this contract and cannot witness it.",
                       "حساب الشاهد طرف في هذا العقد — لا يصح شاهدًا فيه.")
    CONTRACT_COPY_TEXT(errorWitnessLimit, "The contract has reached the maximum of 5 witnesses.", "بلغ العقد الحد الأقصى للشهود (5).")
    CONTRACT_COPY_TEXT(errorWitnessAlreadyRequested, "An accredited witness has already been requested for this contract.",
                       "الشاهد المعتمد مطلوب لهذا العقد بالفعل.")
    CONTRACT_COPY_TEXT(errorWitnessServiceDisabled, "The accredited witness service is currently unavailable.",
                       "خدمة الشاهد المعتمد غير متاحة حاليًا.")

    // The wizard's done page: next steps.
    CONTRACT_COPY_TEXT(nextStepsTitle, "📌 Next steps", "📌 الخطوات القادمة")
    CONTRACT_COPY_TEXT(stepCreatedTitle, "Create the contract with an official number", "إنشاء العقد برقم رسمي")
    CONTRACT_COPY_TEXT(stepMySignatureTitle, "Sign with your verification code", "توقيعك بكود التحقق")
    CONTRACT_COPY_TEXT(stepSignatureStored, "Stored with the contract fingerprint and time", "محفوظ مع بصمة العقد والوقت")
    CONTRACT_COPY_TEXT(stepSignNowHint, "Tap «Sign now» below", "اضغط «وقّع الآن» بالأسفل")
    CONTRACT_COPY_TEXT(stepOtherSignatureTitle, "The other party’s signature", "توقيع الطرف الآخر")
    CONTRACT_COPY_TEXT(stepOtherNotified, "They received a «Contract awaiting your signature» notification", "وصله إشعار «عقد بانتظار توقيعك»")
    CONTRACT_COPY_TEXT(stepCompleted, "Completed", "اكتمل")
    CONTRACT_COPY_TEXT(stepActivationTitle, "Contract activation", "سريان العقد")
    CONTRACT_COPY_TEXT(stepActiveNow, "The contract is active now", "العقد ساري المفعول الآن")
    CONTRACT_COPY_TEXT(stepActivatesAutomatically, "It activates automatically when all signatures are complete",
                       "يسري تلقائيًا باكتمال التوقيعات")
    CONTRACT_COPY_TEXT(stepEscrowTitle, "Reserve the amount in escrow", "حجز القيمة في الضمان")
    CONTRACT_COPY_TEXT(stepEscrowOpenDetails, "Open «Contract details» — pay with your PIN", "افتح «تفاصيل العقد» — الدفع بالرقم السري")
    CONTRACT_COPY_TEXT(stepEscrowPaidByMe, "After activation, you pay it with your PIN", "بعد السريان تدفعها أنت بالرقم السري")
    CONTRACT_COPY_TEXT(stepEscrowPaidByOther, "After activation, the other party pays it with their PIN",
                       "بعد السريان يدفعها الطرف الآخر بالرقم السري")
    CONTRACT_COPY_TEXT(stepExecutionTitle, "Execution, then release the funds", "التنفيذ ثم تحرير المال")
    CONTRACT_COPY_TEXT(stepExecutionBody, "The other party fulfills the contract, and the funds are released when you confirm",
                       "يلتزم الطرف الآخر وينفّذ، وبتأكيدك يتحرر المال")

    // The wizard's done page: outcomes.
    CONTRACT_COPY_TEXT(successDraft, "The contract was created as a draft", "أُنشئ العقد كمسودة")
    CONTRACT_COPY_TEXT(successSent, "The contract was created and sent for signature", "أُنشئ العقد وأُرسل للتوقيع")
    CONTRACT_COPY_TEXT(successActive, "The contract is active 🎉", "العقد ساري المفعول 🎉")
    CONTRACT_COPY_TEXT(sendFailedHint, "The contract could not be sent to the other party — open it and send it from there.",
                       "تعذر الإرسال للطرف الآخر — افتح العقد وأرسله من هناك.")
    CONTRACT_COPY_TEXT(signNowWithCode, "Sign now with the verification code", "وقّع الآن بكود التحقق")
    CONTRACT_COPY_TEXT(details, "Contract details", "تفاصيل العقد")
    CONTRACT_COPY_TEXT(share, "Share", "مشاركة")
    CONTRACT_COPY_TEXT(backToList, "Back to contracts", "العودة لقائمة العقود")
    CONTRACT_COPY_TEXT(signedAwaitingOther, "You signed — awaiting the other party’s signature", "تم توقيعك — بانتظار توقيع الطرف الآخر")
    CONTRACT_COPY_TEXT(allSignaturesComplete, "All signatures are complete — the contract is active",
                       "اكتملت كل التوقيعات — العقد ساري المفعول")
    CONTRACT_COPY_TEXT(shareInstructions, "to review the terms and sign.", "للاطلاع على البنود والتوقيع.")

    // Wizard form.
    CONTRACT_COPY_TEXT(questionMark, "?", "؟")
    CONTRACT_COPY_TEXT(optional, "Optional", "اختياري")

    // Signing sheet.
    CONTRACT_COPY_TEXT(digitalSignatureTitle, "Digital signature", "التوقيع الرقمي")
    CONTRACT_COPY_TEXT(signInfoFirst, "Your signature is officially recorded with the contract fingerprint, date, and time — ",
                       "توقيعك يُسجَّل رسميًا مع بصمة نص العقد والتاريخ والوقت — ")
    CONTRACT_COPY_TEXT(signInfoSecond, "a verification code is sent to your registered phone, and this code is valid only for ",
                       "يُرسل كود تحقق إلى هاتفك المسجَّل، وهذا الكود صالح لهذا ")
    CONTRACT_COPY_TEXT(signInfoThird, "this contract and for 5 minutes.", "العقد وحده ولمدة 5 دقائق.")
    CONTRACT_COPY_TEXT(sendCode, "Send the signing code to my phone", "أرسل كود التوقيع إلى هاتفي")
    CONTRACT_COPY_TEXT(resendCode, "Resend code", "إعادة إرسال الكود")
    CONTRACT_COPY_TEXT(signContractNow, "Sign the contract now", "وقّع العقد الآن")
    CONTRACT_COPY_TEXT(signCodeValidation, "Enter the 6-digit signing code.", "أدخل كود التوقيع المكوَّن من 6 أرقام.")

    // Contract list.
    CONTRACT_COPY_TEXT(homeTitle, "Contracts", "العقود")
    CONTRACT_COPY_TEXT(quotesForMe, "Quotes for me", "عروض وصلتني")
    CONTRACT_COPY_TEXT(refresh, "Refresh", "تحديث")
    CONTRACT_COPY_TEXT(homeLoadError, "Contracts could not be loaded. Try again.", "تعذر تحميل العقود. حاول مرة أخرى.")
    CONTRACT_COPY_TEXT(createContract, "Create contract", "إنشاء عقد")
    CONTRACT_COPY_TEXT(homeActiveSummary, "Active", "سارية")
    CONTRACT_COPY_TEXT(filterAll, "All", "الكل")
    CONTRACT_COPY_TEXT(filterDrafts, "Drafts", "مسودات")
    CONTRACT_COPY_TEXT(filterClosed, "Closed", "منتهية")
    CONTRACT_COPY_TEXT(filterEmpty, "There are no contracts in this category", "لا توجد عقود ضمن هذا التصنيف")
    CONTRACT_COPY_TEXT(homeEmptyTitle, "No contracts yet", "لا توجد عقود بعد")
    CONTRACT_COPY_TEXT(homeEmptyBodyFirst,
                       "Create your first digital contract — both parties sign it with a verification code and it is stored ",
                       "أنشئ أول عقد رقمي — يوقّعه الطرفان بكود تحقق ويُحفظ ")
    CONTRACT_COPY_TEXT(homeEmptyBodySecond, "in a verified CorvelPay record.", "بسجل موثّق لدى CorvelPay.")

    // Sample data of the development environment.
    CONTRACT_COPY_TEXT(mockMe, "Me (sample)", "أنا (تجريبي)")
    CONTRACT_COPY_TEXT(mockOtherParty, "Other party (sample)", "الطرف الآخر (تجريبي)")
    CONTRACT_COPY_TEXT(mockBody, "Sample contract text — development environment.", "نص عقد تجريبي — بيئة التطوير.")
    CONTRACT_COPY_TEXT(mockAccreditedWitness, "Corvel accredited witness", "شاهد CorvelPay المعتمد")

#undef CONTRACT_COPY_TEXT
};
