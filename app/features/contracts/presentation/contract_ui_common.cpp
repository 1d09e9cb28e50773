/*
 * Turns contract data into what the contract screens show: refusal texts, dates, amounts and
 * status colours. Both message functions look a code up in one table, then ask ServerRefusals, and
 * end in a generic text; they differ in which English they take and where the language comes from.
 * The two amount labels share one formatter in the same way and differ only in the wording around
 * the number.
 */
#include "app/features/contracts/presentation/contract_ui_common.h"

#include "app/core/json/json_value.h"
#include "app/core/l10n/app_localizations.h"
#include "app/core/money/money_amount.h"
#include "app/core/network/server_refusals.h"
#include "app/features/contracts/domain/contracts_copy.h"

namespace {

// One refusal with its texts. contractErrorMessageOf uses en and ar; contractErrorMessageAr uses
// ar with ownEn, takes en when ownEn is empty, and leaves the row aside when ownEn is null.
struct ContractRefusalRow {
    const char* code;
    const char* en;
    const char* ar;
    // The feature's own English where it words the text differently ("" when it does not),
    // or null when the feature has no text of its own for the code.
    const char* ownEn;
};

// Top to bottom, first match wins; only the first row matches by prefix.
const ContractRefusalRow kContractRefusalRows[] = {
    {"CONTRACT_WRONG_STATE", "The contract's current status does not allow this action.", "حالة العقد الحالية لا تسمح بهذا الإجراء.",
     "The current contract status does not allow this action."},
    {"USER_NOT_FOUND", "The other party's number is not registered with Corvel Pay.", "رقم الطرف الآخر غير مسجَّل في CorvelPay.",
     "The other party’s number is not registered with CorvelPay."},
    {"WITNESS_USER_NOT_FOUND", "The witness's number is not registered with Corvel Pay.", "رقم الشاهد غير مسجَّل في CorvelPay.",
     "The witness’s number is not registered with CorvelPay."},
    {"PARTY_ALREADY_ADDED", "This number has already been added to the contract.", "هذا الرقم مُضاف في العقد بالفعل.", ""},
    {"WITNESS_LIMIT_REACHED", "The contract has reached the maximum number of witnesses (5).", "بلغ العقد الحد الأقصى للشهود (5).",
     "The contract has reached the maximum of 5 witnesses."},
    {"WITNESS_SERVICE_DISABLED", "The certified witness service is currently unavailable.", "خدمة الشاهد المعتمد غير متاحة حاليًا.",
     "The accredited witness service is currently unavailable."},
    {"WITNESS_ALREADY_REQUESTED", "A certified witness has already been requested for this contract.", "الشاهد المعتمد مطلوب لهذا العقد بالفعل.",
     "An accredited witness has already been requested for this contract."},
    {"WITNESS_IS_A_PARTY", "The witness's account is a party to this contract — they cannot also be its witness.", "حساب الشاهد طرف في هذا العقد — لا يصح شاهدًا فيه.",
     "The witness account is a party to this contract and cannot witness it."},
    {"OTP_INVALID_OR_EXPIRED", "The signature code is incorrect or has expired. Request a new one.", "كود التوقيع غير صحيح أو انتهت صلاحيته. اطلب كودًا جديدًا.",
     "The signing code is invalid or has expired. Request a new code."},
    {"OTP_RATE_LIMITED", "Too many codes requested — wait a moment and try again.", "طلبت أكوادًا كثيرة — انتظر قليلًا ثم أعد المحاولة.",
     "You requested too many codes. Wait a moment, then try again."},
    {"ALREADY_SIGNED", "You have already signed this contract.", "وقّعت هذا العقد من قبل.", ""},
    {"NOT_A_PARTY", "You are not a party to this contract.", "لست طرفًا في هذا العقد.", ""},
    {"MILESTONE_SELF_APPROVAL", "Whoever delivered cannot approve it — approval belongs to the other party.", "لا يعتمد التسليمَ من سلّمه — الاعتماد للطرف الآخر.",
     nullptr},
    {"CONTRACT_NOT_FOUND", "Contract not found.", "العقد غير موجود.", "The contract was not found."},
    {"CONTRACT_NO_ACCESS", "You do not have permission to access this contract.", "لا تملك صلاحية الوصول لهذا العقد.", ""},
    {"CONTRACT_IS_FROZEN", "This contract is temporarily frozen.", "هذا العقد مجمَّد مؤقتًا.", ""},
    {"CONTRACT_PARTY_MISSING", "Invite the other party first — signing starts once they join", "ادعُ الطرف الآخر أوّلًا، فالتوقيع بعد انضمامه",
     nullptr},
    {"CONTRACT_INVITE_NOT_FOUND", "This invitation link is not valid or was cancelled.", "رابط الدعوة غير صحيح أو أُلغي.", nullptr},
    {"CONTRACT_INVITE_TAKEN", "Someone else has already joined this contract", "انضمّ طرف آخر إلى هذا العقد قبلك", nullptr},
    {"CONTRACT_INVITE_SELF", "You cannot invite yourself — invite the other party", "لا تدعُ نفسك، ادعُ الطرف الآخر", nullptr},
    {"CONTRACT_IDENTITY_REQUIRED", "Verify your identity first to download the contract copy", "وثّق هويّتك أوّلًا لتحمّل نسخة العقد",
     nullptr},
    {"TEMPLATE_NOT_FOUND", "The contract template is currently unavailable.", "نموذج العقد غير متاح حاليًا.", ""},
    {"VALIDATION_ERROR", "Check the details you entered and try again.", "تحقق من البيانات المدخلة ثم أعد المحاولة.",
     "Check the entered information, then try again."},
    {"contract_no_templates", "Contract templates could not be loaded from the server.", "تعذر تحميل نماذج العقود من الخادم.", ""},
    {"contract_network_error", "Could not reach the server. Please try again.", "تعذر الاتصال بالخادم. حاول مرة أخرى.",
     "Could not connect to the server. Try again."},
    {"contract_unavailable", "The contracts service is unavailable right now.", "خدمة العقود غير متاحة الآن.",
     "The contracts service is currently unavailable."},
};

// Finds the row for a code, or null. The comparison is case-sensitive for prefix and exact matches
// alike. The pointer leads into the static table, so callers may hold it but do not own it.
const ContractRefusalRow* contractRefusalRowFor(const QString& code) {
    bool first = true;
    for (const ContractRefusalRow& row : kContractRefusalRows) {
        const QString rowCode = QString::fromLatin1(row.code);
        // The first row takes any code that begins with its text, so "CONTRACT_WRONG_STATE_X"
        // finds it, while "ALREADY_SIGNED_X" finds nothing. The rule goes by position: a row
        // inserted above CONTRACT_WRONG_STATE would take over the prefix match and leave that one
        // exact.
        if (first ? code.startsWith(rowCode) : code == rowCode) return &row;
        first = false;
    }
    return nullptr;
}

// Shared by both amount labels, so they agree on which amounts have no label. Blank text is turned
// away before parsing, and text the parser refuses gives nothing too, so a caller can leave the
// amount out instead of showing a zero.
std::optional<QString> contractAmountText(const std::optional<QString>& amountMinor) {
    if (!amountMinor || amountMinor->trimmed().isEmpty()) return std::nullopt;
    const std::optional<MinorUnits> minor = tryParseMinorUnits(json::Value(*amountMinor));
    if (!minor) return std::nullopt;
    return formatMinorUnits(*minor);
}

}  // namespace

QString contractErrorMessageOf(const AppLocalizations& l10n, const QString& code) {
    const bool english = l10n.isEnglish();
    // The language comes from the l10n argument, not from the runtime setting. A row with a null
    // ownEn still answers here, so MILESTONE_SELF_APPROVAL gets its table text.
    if (const ContractRefusalRow* row = contractRefusalRowFor(code))
        return english ? QString::fromUtf8(row->en) : QString::fromUtf8(row->ar);
    if (std::optional<QString> taught = ServerRefusals::text(code, l10n.localeName())) return *taught;
    return english ? QStringLiteral("The operation could not be completed. Please try again.")
                   : QStringLiteral("تعذر إتمام العملية. حاول مرة أخرى.");
}

QString contractErrorMessageAr(const QString& code) {
    // A null ownEn skips the row, so MILESTONE_SELF_APPROVAL goes on to the server's text and then
    // the default. An empty one keeps the row: ALREADY_SIGNED shows en in English, while
    // CONTRACT_NOT_FOUND shows its own wording. The null test has to come first, because the next
    // line reads the first character of ownEn.
    if (const ContractRefusalRow* row = contractRefusalRowFor(code); row && row->ownEn)
        return tr2(QString::fromUtf8(row->ar), QString::fromUtf8(*row->ownEn ? row->ownEn : row->en));
    if (std::optional<QString> taught = ServerRefusals::text(code, RuntimeLocalizations::localeCode())) return *taught;
    return ContractCopy::errorDefault();
}

QString contractDateLabel(const std::optional<QDateTime>& value) {
    if (!value || !value->isValid()) return QStringLiteral("—");
    // The local day can differ from the UTC one: 22:30 UTC on 6 March is already 7 March at UTC+2.
    // The conversion therefore has to come before date().
    const QDate d = value->toLocalTime().date();
    // Day and month are padded with zeros to two digits, so 7 and 3 give "07" and "03"; the year
    // is written as it is.
    return QStringLiteral("%1/%2/%3").arg(d.day(), 2, 10, QLatin1Char('0')).arg(d.month(), 2, 10, QLatin1Char('0')).arg(d.year());
}

// The values are 0xAARRGGBB, all fully opaque. A status without a case of its own falls to the
// grey at the end, and so will a newly added one until it gets a case here.
QColor contractStatusTone(ContractStatus status) {
    switch (status) {
    case ContractStatus::pending:
    case ContractStatus::frozen: return QColor::fromRgba(0xFFE59B47);
    case ContractStatus::active: return QColor::fromRgba(0xFFD4B074);
    case ContractStatus::completed: return QColor::fromRgba(0xFF4DD2B5);
    case ContractStatus::disputed: return QColor::fromRgba(0xFFE26B6B);
    default: break;
    }
    return QColor::fromRgba(0xFF8C95A7);
}

std::optional<QString> contractAmountLabelOf(const AppLocalizations& l10n, const std::optional<QString>& amountMinor) {
    std::optional<QString> text = contractAmountText(amountMinor);
    if (!text) return std::nullopt;
    // The suffix carries its own leading space, since the formatted number is joined to it
    // directly.
    return *text + (l10n.isEnglish() ? QStringLiteral(" EGP") : QStringLiteral(" جنيه مصري"));
}

// Takes no l10n, so the currency wording is left to ContractCopy::amountEgp.
std::optional<QString> contractAmountLabel(const std::optional<QString>& amountMinor) {
    std::optional<QString> text = contractAmountText(amountMinor);
    if (!text) return std::nullopt;
    return ContractCopy::amountEgp(*text);
}
