/*
 * Holds the checks and texts for deal settings, payout accounts and contract seals. validatePayout
 * runs a form through PayoutAccountRules and fills a map from field key to message, taking the
 * words from payoutFieldMessage, so both must use the same keys. Seal codes and statuses are
 * turned into text in the current language, with a fallback for values not listed here.
 */
#include "app/features/trades/domain/deal_account_rules.h"

#include "app/core/l10n/runtime_localizations.h"
#include "app/core/network/server_refusals.h"

namespace deal_account {

namespace {
// The literals are UTF-8, so both are decoded as such before tr2 picks one.
QString accountTr(const char* ar, const char* en) { return tr2(QString::fromUtf8(ar), QString::fromUtf8(en)); }
}  // namespace

// 2.0 gives "2" and 2.5 gives "2.50".
QString percentText(double percent) {
    if (percent == double(qint64(percent))) return QString::number(qint64(percent));
    return QString::number(percent, 'f', 2);
}

// Has three outcomes: blank text gives neither hours nor an error, meaning no timeout was set; a
// valid number gives the hours with an empty error; anything else gives an error without hours.
// The caller has to look at the error to tell blank from wrong.
HoursCheck checkHours(const QString& text, qint64 maximum) {
    const QString t = text.trimmed();
    if (t.isEmpty()) return {};
    bool ok = false;
    const qint64 h = t.toLongLong(&ok);
    // "0", "-3" and "1.5" end here. So does a number too large for qint64, which therefore gets
    // this message and not the one about the maximum.
    if (!ok || h < 1)
        return {std::nullopt, accountTr("أدخل مهلة صحيحة بالساعات، أو اترك الخانة فارغة", "Enter a valid timeout in hours, or leave it blank")};
    // The maximum itself is allowed: with 72, "72" passes and "73" is refused.
    if (h > maximum)
        return {std::nullopt, tr2(QStringLiteral("أقصى مهلة ") + QString::number(maximum) + QStringLiteral(" ساعة"),
                                  QStringLiteral("Maximum timeout is ") + QString::number(maximum) + QStringLiteral(" hours"))};
    return {h, QString()};
}

// The keys are matched exactly, and an unlisted one gets the general "could not save" text, so a
// misspelt key shows up as that message.
QString payoutFieldMessage(const QString& field) {
    if (field == QStringLiteral("mobile_number"))
        return accountTr("رقم المحفظة غير صحيح. أدخل رقمًا مصريًّا من ١١ رقمًا يبدأ بـ 010 أو 011 أو 012 أو 015.",
                         "Invalid wallet number. Enter an 11-digit Egyptian number starting with 010, 011, 012 or 015.");
    if (field == QStringLiteral("iban"))
        return accountTr("رقم الآيبان غير صحيح. طابِقه مع كشف حسابك البنكي.", "Invalid IBAN. Check it against your bank statement.");
    if (field == QStringLiteral("instapay_address"))
        return accountTr("أدخل عنوان إنستا باي مثل name@instapay أو رقم موبايل مصريًّا.",
                         "Enter an InstaPay address like name@instapay or an Egyptian mobile number.");
    if (field == QStringLiteral("account_name")) return accountTr("اكتب اسم صاحب الحساب كاملًا.", "Enter the account holder's full name.");
    if (field == QStringLiteral("bank_name")) return accountTr("اكتب اسم البنك.", "Enter the bank name.");
    if (field == QStringLiteral("bank_code")) return accountTr("اختر البنك.", "Choose the bank.");
    if (field == QStringLiteral("provider")) return accountTr("اختر المحفظة.", "Choose the wallet.");
    return accountTr("تعذّر حفظ الحساب. حاول مرة أخرى.", "Couldn't save the account. Try again.");
}

// Collects the errors of all the fields it checks instead of stopping at the first, so the form
// can mark them together. The result holds either an account or at least one error.
PayoutValidation validatePayout(const PayoutForm& f) {
    PayoutValidation v;
    PayoutAccount a;
    a.type = f.type;
    // This type needs no holder name or number, so it returns before those checks; moved below
    // them, it would fail on an empty name.
    if (f.type == PayoutAccountType::corvelWallet) {
        v.account = a;
        return v;
    }
    const std::optional<QString> name = PayoutAccountRules::name(f.name);
    if (!name) v.errors.insert(QStringLiteral("account_name"), payoutFieldMessage(QStringLiteral("account_name")));
    a.accountName = name;
    if (f.type == PayoutAccountType::mobileWallet) {
        if (!f.provider || f.provider->isEmpty()) v.errors.insert(QStringLiteral("provider"), payoutFieldMessage(QStringLiteral("provider")));
        // What the rule returns is stored, not the typed text, and the same goes for the name and
        // the IBAN. A missing result is what marks the field as wrong.
        const std::optional<QString> mobile = PayoutAccountRules::egMobile(f.mobile);
        if (!mobile) v.errors.insert(QStringLiteral("mobile_number"), payoutFieldMessage(QStringLiteral("mobile_number")));
        a.provider = f.provider;
        a.mobileNumber = mobile;
    } else if (f.type == PayoutAccountType::bankAccount) {
        if (!f.bankCode || f.bankCode->isEmpty()) v.errors.insert(QStringLiteral("bank_code"), payoutFieldMessage(QStringLiteral("bank_code")));
        const std::optional<QString> iban = PayoutAccountRules::egIban(f.iban);
        if (!iban) v.errors.insert(QStringLiteral("iban"), payoutFieldMessage(QStringLiteral("iban")));
        a.bankCode = f.bankCode;
        a.iban = iban;
    }
    // The account is set only when no field failed, so a half-filled one does not reach the
    // caller.
    if (v.errors.isEmpty()) v.account = a;
    return v;
}

QString sealErrorText(const QString& code) {
    if (code == QStringLiteral("FUNDS_NOT_LOCKED"))
        return accountTr("لا يُختم العقد إلّا بعد أن يدفع المشتري ويُحجز المال.", "A contract is sealed only after the buyer paid and the money is held.");
    if (code == QStringLiteral("KYC_INSUFFICIENT"))
        return accountTr("يجب أن يوثّق الطرفان هويّتهما قبل الختم.", "Both parties must verify their identity before sealing.");
    if (code == QStringLiteral("INSUFFICIENT_FUNDS")) return accountTr("رصيد محفظتك لا يكفي لرسم الختم.", "Your wallet balance does not cover the seal fee.");
    if (code == QStringLiteral("VAULT_FROZEN")) return accountTr("محفظتك مجمّدة، فلا يمكن الختم الآن.", "Your wallet is frozen; sealing is not possible now.");
    if (code == QStringLiteral("SEAL_ALREADY_EXISTS")) return accountTr("هذه الصفقة مختومة بالفعل.", "This deal is already sealed.");
    if (code == QStringLiteral("ACTION_AUTHORIZATION_CANCELLED")) return accountTr("أُلغي الختم ولم يُخصم شيء.", "Sealing cancelled; nothing was taken.");
    // Asked after the codes above, so their own wording wins over a text ServerRefusals has for
    // the same code. The general message is left for codes neither knows.
    if (std::optional<QString> learned = ServerRefusals::text(code, RuntimeLocalizations::localeCode())) return *learned;
    return accountTr("تعذّر التنفيذ. حاول مرة أخرى.", "Could not complete it. Try again.");
}

QString sealStatusLabel(const QString& s) {
    if (s == QStringLiteral("ACTIVE")) return accountTr("المال محجوز في CorvelPay", "Money held by Corvel");
    if (s == QStringLiteral("RELEASED")) return accountTr("أُفرج عن المال والصفقة مكتملة", "Money released, deal complete");
    if (s == QStringLiteral("UNDER_DISPUTE")) return accountTr("تحت نزاع", "Under dispute");
    if (s == QStringLiteral("CANCELLED")) return accountTr("أُلغيت الصفقة", "Deal cancelled");
    if (s == QStringLiteral("EXPIRED")) return accountTr("انتهت الصفقة", "Deal expired");
    // A status without a label is shown as it came, not hidden.
    return s;
}

}  // namespace deal_account
