/*
 * Turns error codes into sentences and amounts in minor units into labels. Each message function
 * owns a table and hands it to one shared lookup, which falls back to a general sentence when the
 * code has no row. The amount functions parse their text first and then put sign, digits and
 * currency together. Nothing is kept between calls except the constant tables.
 */
#include "app/features/trades/presentation/controllers/trade_detail_texts.h"

#include "app/core/l10n/runtime_localizations.h"
#include "app/core/money/money_amount.h"

namespace trade_detail_texts {

namespace {

// Plain pointers to string literals, which live as long as the program, so the tables can be
// static and need no cleanup.
struct Row {
    const char* code;
    const char* en;
    const char* ar;
};

// N comes from the array itself, so a row can be added without keeping a count. The match is exact
// and case-sensitive and the first hit wins: "DISPUTE_OPEN" finds its row, "dispute_open" gets the
// fallback.
template <std::size_t N>
QString lookup(const Row (&rows)[N], const QString& code, const char* en, const char* ar) {
    for (const Row& r : rows)
        if (code == QLatin1String(r.code)) return tr2(QString::fromUtf8(r.ar), QString::fromUtf8(r.en));
    // tr2 takes the Arabic text first, the reverse of the order in a row and in these parameters.
    return tr2(QString::fromUtf8(ar), QString::fromUtf8(en));
}

// The fallback of the deal and inspection tables; the invitation table passes its own.
constexpr const char* kFailedEn = "The action could not be completed";
constexpr const char* kFailedAr = "تعذر تنفيذ الإجراء";

}  // namespace

QString tradeErrorMessage(const QString& code) {
    // Because codes are compared as they stand, two spellings of one refusal, such as
    // INVALID_TRANSITION and trade_invalid_transition, each need a row.
    static const Row rows[] = {
        {"ACTION_AUTHORIZATION_CANCELLED", "Not confirmed, so no money left.", "لم يُؤكَّد، فلم يخرج أيّ مال."},
        {"ACTION_AUTHORIZATION_REQUIRED", "Couldn't confirm. Please try again.", "تعذّر التأكيد. حاول مرة أخرى."},
        {"DEAL_SETTINGS_REQUIRED", "Set up «My deal settings» first", "اضبط «إعدادات صفقاتي» أولًا"},
        {"USER_NOT_FOUND", "The other party was not found", "الطرف الآخر غير موجود"},
        {"COUNTERPARTY_ACCOUNT_FROZEN", "The other party's account is suspended", "حساب الطرف الآخر موقوف"},
        {"INSUFFICIENT_ROLE", "This action is not available to you", "هذا الإجراء غير متاح لك"},
        {"INVALID_TRANSITION", "This action is not available at the deal's current stage", "هذا الإجراء غير متاح في حالة الصفقة الحالية"},
        {"trade_invalid_transition", "This action is not available at the deal's current stage", "هذا الإجراء غير متاح في حالة الصفقة الحالية"},
        {"CONDITION_PROOF_REQUIRED", "You must upload proof that the condition was met first", "يجب رفع إثبات الشرط أولا"},
        {"CONFIRM_NOT_REQUIRED", "This deal does not need manual confirmation", "هذه الصفقة لا تحتاج تأكيدا يدويا"},
        {"DISPUTE_OPEN", "Funds cannot be transferred while a dispute is open", "لا يمكن تحويل المستحق أثناء وجود نزاع مفتوح"},
        {"FEES_NOT_ARCHIVED", "The transfer cannot run before the fees are finalised", "لا يمكن التحويل قبل تثبيت الرسوم"},
        {"VIBAN_NOT_SETTLED", "The funding has not settled yet", "التمويل لم يستقر بعد"},
        {"ICCID_REQUIRED", "Activate your SIM first to finish funding the deal", "يجب تفعيل الشريحة أولًا لإكمال تمويل الصفقة"},
        {"INSUFFICIENT_BALANCE", "The balance is not enough to fund the deal from this source", "الرصيد غير كافٍ لتمويل الصفقة من هذا المصدر"},
        {"INSUFFICIENT_FUNDS", "The balance is not enough to fund the deal from this source", "الرصيد غير كافٍ لتمويل الصفقة من هذا المصدر"},
        {"trade_network_error", "Could not reach the server", "تعذر الاتصال بالخادم"},
    };
    return lookup(rows, code, kFailedEn, kFailedAr);
}

QString inspectionErrorMessage(const QString& code) {
    static const Row rows[] = {
        {"inspection_invalid_transition", "This action is not available at the deal's current stage", "هذا الإجراء غير متاح في حالة الصفقة الحالية"},
        {"inspection_forbidden", "Only the recipient can do this", "هذا الإجراء متاح للمستلم فقط"},
        {"inspection_trade_not_found", "The deal is unavailable", "الصفقة غير متاحة"},
        {"inspection_capture_failed", "Could not open the camera or save the capture", "تعذر فتح الكاميرا أو حفظ الالتقاط"},
        {"inspection_media_unsupported", "This file type is not supported", "نوع الملف غير مدعوم"},
        {"inspection_upload_unavailable", "Uploading inspection media is unavailable right now", "رفع وسائط الفحص غير متاح الآن"},
        {"inspection_upload_denied", "Could not upload the inspection file", "تعذر رفع ملف الفحص"},
        {"inspection_upload_failed", "Could not upload the inspection file", "تعذر رفع ملف الفحص"},
        {"inspection_upload_network_error", "Could not upload the inspection file", "تعذر رفع ملف الفحص"},
    };
    return lookup(rows, code, kFailedEn, kFailedAr);
}

QString dealInviteErrorMessage(const QString& code) {
    // Some codes also stand in the deal table with other wording: USER_NOT_FOUND speaks of the
    // number here and of the other party there. The caller must pick the function that fits the
    // action that failed.
    static const Row rows[] = {
        {"USER_NOT_FOUND", "No Corvel Pay account is registered with this number", "لا يوجد حساب CorvelPay بهذا الرقم"},
        {"ACCOUNT_FROZEN", "The other party's account is currently frozen", "حساب الطرف الآخر مجمّد حاليًّا"},
        {"INSUFFICIENT_ROLE", "Only the deal's creator can invite the other party", "منشئ الصفقة وحده يدعو الطرف الآخر"},
        {"INVALID_TRANSITION", "An invitation cannot be sent while the deal is in its current state", "لا يمكن الدعوة في حالة الصفقة الحالية"},
    };
    return lookup(rows, code, "The invitation could not be sent", "تعذّرت الدعوة");
}

QString money(const QString& minor, const QString& currency) {
    // Text that does not parse counts as 0, so the label still shows an amount.
    const MinorUnits value = parseDecimalInteger(minor).value_or(0);
    const QString word = currency == u"EGP" ? tr2(QStringLiteral("جنيه"), QStringLiteral("EGP")) : currency;
    return formatMinorUnits(value) + QLatin1Char(' ') + word;
}

QString previewAmount(const QString& minor, const QString& currency) {
    const MinorUnits value = parseDecimalInteger(minor).value_or(0);
    // The sign is split off before dividing. For "-50" the whole part is 0 and cannot carry a
    // minus, so the sign is written separately and the result is "-0.50".
    const MinorUnits magnitude = value < 0 ? MinorUnits(-value) : value;
    const MinorUnits pounds = magnitude / 100;
    // The remainder lies between 0 and 99 and is padded to two digits: "15005" gives 150 and 5,
    // shown as "150.05".
    const int piastres = int(magnitude % 100);
    return (value < 0 ? QStringLiteral("-") : QString()) + QString::fromStdString(pounds.str()) + QLatin1Char('.') +
           QStringLiteral("%1").arg(piastres, 2, 10, QLatin1Char('0')) + QLatin1Char(' ') + currency;
}

}  // namespace trade_detail_texts
