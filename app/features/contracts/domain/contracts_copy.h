/*
 * Supplies the user-visible wording of contracts as static functions that return a fresh QString
 * built through tr2. Fixed texts come from one macro, while wording that takes a number, name,
 * title or amount is written out as a function and joined by plain concatenation. Nothing is
 * stored, so no call order matters, but a label that keeps a returned string holds the old
 * language until it asks again. Several texts are fragments of one sentence: their leading or
 * trailing spaces are the separators, so callers can join them directly, and trimming one would
 * run words together.
 */
#pragma once

#include <QString>

#include "app/core/l10n/runtime_localizations.h"

// The contracts feature's texts. Each read picks the runtime language, so a switch of
// language shows on the next read, also where no screen is at hand.
class ContractCopy {
public:
// Turns one table line into a static function. The table lists English before Arabic, whereas tr2
// takes Arabic first, so the swap happens here and nowhere else in the table. Both languages are
// required: a line with a missing argument does not compile. The arguments must be string literals
// because QStringLiteral builds them at compile time; adjacent literals, as in mockBody, count as
// one argument. Where wording depends on the user's side there are two entries, such as
// stepEscrowPaidByMe and stepEscrowPaidByOther, and the caller chooses. The #undef after the table
// keeps the macro out of including files.
#define CONTRACT_COPY_TEXT(name, en, ar) \
    static QString name() { return tr2(QStringLiteral(ar), QStringLiteral(en)); }

    // The amount is printed exactly as given, with no parsing, grouping or conversion from minor
    // units, so it must already be in pounds: "1500" gives "1500 EGP". The currency follows the
    // number in both languages, and its leading space is part of the text. An empty amount leaves
    // just the currency.
    static QString amountEgp(const QString& amount) { return amount + tr2(QStringLiteral(" جنيه مصري"), QStringLiteral(" EGP")); }
    // Takes whatever text identifies the other party, a name as well as a phone number, and puts
    // the prefix before it unchanged. An empty label leaves a bare "With: ", so callers with
    // nothing to show should skip the line.
    static QString otherPartyPhone(const QString& label) { return tr2(QStringLiteral("مع: "), QStringLiteral("With: ")) + label; }
    // The number is text, as in Contract::contractNumber, so leading zeros and letters survive.
    static QString signContractNumber(const QString& number) { return tr2(QStringLiteral("العقد "), QStringLiteral("Contract ")) + number; }
    // Gives "Signatures 1/2" for one signature of two. The counts are neither compared nor
    // clamped, so 3 of 2 would print as "3/2". The underscore in the parameter name is needed
    // because "signed" is a C++ keyword.
    static QString signaturesProgress(int signed_, int required) {
        // QString::number ignores the locale, so the digits are 0 to 9 in Arabic too.
        return tr2(QStringLiteral("التوقيعات "), QStringLiteral("Signatures ")) + QString::number(signed_) + QLatin1Char('/') +
               QString::number(required);
    }
    // Made to follow signaturesProgress on the same line: its text opens with a spaced bullet,
    // giving "Signatures 1/2 • Witnesses 0/1". Used alone it would start with that bullet. A
    // requirement of 0, the default in Contract, still yields "0/0", so leaving the part out for
    // contracts without witnesses is the caller's decision.
    static QString witnessesProgress(int witnessed, int required) {
        return tr2(QStringLiteral(" • الشهود "), QStringLiteral(" • Witnesses ")) + QString::number(witnessed) + QLatin1Char('/') +
               QString::number(required);
    }
    // First piece of the share message. It ends in a spaced dash so that shareTitle can follow
    // directly, and shareInstructions closes the sentence.
    static QString shareHeading(const QString& number) {
        return tr2(QStringLiteral("عقد CorvelPay رقم "), QStringLiteral("CorvelPay contract no. ")) + number + QStringLiteral(" — ");
    }
    // Second piece of the share message. For the title "Rent" it quotes the title, ends that
    // sentence and starts the next one, which breaks off after «Contracts» with a space;
    // shareInstructions then continues with "to review the terms and sign."
    static QString shareTitle(const QString& title) {
        // The opening quotation mark stands outside tr2 because it is the same in both languages;
        // the closing one sits inside, joined to the translated sentence. Removing either leaves
        // the title half quoted.
        return QStringLiteral("«") + title +
               tr2(QStringLiteral("». افتح تطبيق CorvelPay ثم «العقود» "), QStringLiteral("». Open the CorvelPay app, then «Contracts» "));
    }

    // Errors.
    CONTRACT_COPY_TEXT(errorDefault, "The operation could not be completed. Try again.", "تعذر إتمام العملية. حاول مرة أخرى.")

    // The wizard's done page: next steps.
    CONTRACT_COPY_TEXT(nextStepsTitle, "Next steps", "الخطوات القادمة")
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
    CONTRACT_COPY_TEXT(stepExecutionBodyPerformer, "You fulfill the contract, and the funds are released when the other party confirms",
                       "تلتزم أنت وتنفّذ، وبتأكيد الطرف الآخر يتحرر المال")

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
    CONTRACT_COPY_TEXT(mockBody,
                       "The two parties agree that the first party delivers the agreed work to the second party by the end date, and the "
                       "second party pays the contract value through the wallet once the delivery is accepted.",
                       "اتفق الطرفان على أن يسلّم الطرف الأول العمل المتفق عليه إلى الطرف الثاني قبل تاريخ النهاية، وأن يدفع الطرف الثاني "
                       "قيمة العقد عبر المحفظة بعد قبول التسليم.")
    CONTRACT_COPY_TEXT(mockAccreditedWitness, "Corvel accredited witness", "شاهد CorvelPay المعتمد")

#undef CONTRACT_COPY_TEXT
};
