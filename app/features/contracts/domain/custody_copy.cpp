/*
 * Turns custody states, movement types, holder types and error codes into text in the runtime
 * language, and supplies the fixed labels of the custody screens. States are found by position in
 * their table, while the other three kinds are text codes looked up through featureCopyText with a
 * fallback, so an unfamiliar code from the server still gives something readable. Fixed labels go
 * through custodyCopyText. The tables are constant and no result is cached.
 */
#include "app/features/contracts/domain/custody_copy.h"

#include "app/core/l10n/bidi_text.h"
#include "app/features/contracts/domain/feature_copy_table.h"

namespace {

// In the order of CustodyState.
const FeatureCopyRow kCustodyStateRows[] = {
    {"at_corvel", "At Corvel", "لدى CorvelPay"},
    {"with_supervisor", "With supervisor", "لدى المشرف"},
    {"with_agent", "With agent", "لدى الوكيل"},
    {"with_marketer", "With marketer", "لدى المسوّق"},
    {"with_rep", "With representative", "لدى المندوب"},
    {"reserved_for_customer", "Reserved for customer", "محجوز لعميل"},
    {"delivered_to_customer", "Delivered to customer", "سُلّم للعميل"},
    {"activated", "Activated", "مُفعّل"},
    {"damaged", "Damaged", "تالف"},
    {"lost", "Lost", "مفقود"},
    {"returned", "Returned", "مُرجَع"},
    {"", "Unspecified", "غير محدد"},
};

// Rows hold the code, then English, then Arabic. Lookup goes by code, so unlike the state rows
// these may be reordered freely.
const FeatureCopyRow kCustodyMovementRows[] = {
    {"intake", "Intake", "إدخال"},       {"transfer", "Transfer", "نقل"},   {"reserve", "Reservation", "حجز"},
    {"deliver", "Delivery", "تسليم"},    {"activate", "Activation", "تفعيل"}, {"damage", "Damage", "تلف"},
    {"loss", "Loss", "فقد"},             {"return", "Return", "إرجاع"},     {"correction", "Correction", "تصحيح"},
};

const FeatureCopyRow kCustodyHolderRows[] = {
    {"corvel", "Corvel", "CorvelPay"},      {"supervisor", "Supervisor", "المشرف"}, {"agent", "Agent", "الوكيل"},
    {"marketer", "Marketer", "المسوّق"},    {"rep", "Representative", "المندوب"}, {"customer", "Customer", "العميل"},
};

const FeatureCopyRow kCustodyErrorRows[] = {
    {"session_required", "Your session has expired. Sign in again.", "انتهت الجلسة. سجّل الدخول مرة أخرى."},
    {"custody_not_authorized", "This service is not currently available for your account.", "هذه الخدمة غير متاحة لحسابك حاليًا."},
    {"custody_not_found", "The item was not found or is not in your custody.", "العنصر غير موجود أو ليس في عهدتك."},
    {"custody_invalid", "The action could not be completed.", "تعذّر تنفيذ الإجراء."},
    {"custody_network_error", "Could not connect to the server. Check your connection and try again.",
     "تعذّر الاتصال بالخادم. تحقّق من اتصالك وحاول مرة أخرى."},
};

// Arabic comes first here, the reverse of the table rows. Both parameters have the same type, so
// swapped arguments would compile and show the wrong language. The texts arrive as plain char
// pointers, hence the decoding from UTF-8 at run time instead of QStringLiteral.
QString custodyCopyText(const char* ar, const char* en) { return tr2(QString::fromUtf8(ar), QString::fromUtf8(en)); }

}  // namespace

// Uses the enum value as the row index, so a new state needs its row at the same position, before
// the closing "Unspecified" row. Value 8, for example, reads the ninth row, "Damaged".
QString CustodyCopy::stateLabel(CustodyState state) {
    // The unsigned conversion makes a negative value very large, so the single upper-bound check
    // below covers both ends and falls back to the last row.
    const std::size_t index = std::size_t(state);
    return index < std::size(kCustodyStateRows) ? kCustodyStateRows[index].text() : kCustodyStateRows[std::size(kCustodyStateRows) - 1].text();
}

// A type without a row gets the generic word "Movement", so a history entry is not left without a
// label.
QString CustodyCopy::movementTypeLabel(const QString& type) {
    return featureCopyText(kCustodyMovementRows, type, custodyCopyText("حركة", "Movement"));
}

// No holder and a holder type without a row both show the same dash, so the two cases look alike
// on screen.
QString CustodyCopy::holderTypeLabel(const std::optional<QString>& holderType) {
    const QString dash = QStringLiteral("—");
    return holderType ? featureCopyText(kCustodyHolderRows, *holderType, dash) : dash;
}

// A missing code is looked up as an empty one, which none of the error rows carries, so it ends in
// the same temporary-error text as an unknown code.
QString CustodyCopy::messageForError(const std::optional<QString>& code) {
    return featureCopyText(kCustodyErrorRows, code.value_or(QString()),
                           custodyCopyText("حدث خطأ مؤقت. حاول مرة أخرى.", "A temporary error occurred. Try again."));
}

// Joins the label and the shortened id, not the full inventory id. The id is passed through
// bidi::ltr so that its characters keep their left-to-right order inside an Arabic line.
QString CustodyCopy::referenceLine(const QString& inventoryId) {
    return referenceLabel() + QStringLiteral(": ") + bidi::ltr(custodyShortReference(inventoryId));
}

QString CustodyCopy::inventoryTitle() { return custodyCopyText("عهدتي", "My custody"); }
QString CustodyCopy::receiveCta() { return custodyCopyText("استلام عهدة", "Receive custody"); }
QString CustodyCopy::inventorySectionTitle() { return custodyCopyText("الخطوط التي بحوزتي", "Lines in my custody"); }
QString CustodyCopy::noInventory() { return custodyCopyText("لا توجد خطوط في عهدتك حاليًا.", "There are no lines in your custody right now."); }
// Same English as receiveCta, but the Arabic differs, so the two cannot be merged.
QString CustodyCopy::receiveTitle() { return custodyCopyText("استلام العهد", "Receive custody"); }
QString CustodyCopy::noPendingHandoffs() { return custodyCopyText("لا توجد عهد بانتظار الاستلام.", "No custody items are awaiting receipt."); }
QString CustodyCopy::receiveSuccess() { return custodyCopyText("تم تأكيد الاستلام.", "Receipt confirmed."); }
QString CustodyCopy::receiveConfirmCta() { return custodyCopyText("تأكيد الاستلام", "Confirm receipt"); }
QString CustodyCopy::fromLabel() { return custodyCopyText("من", "From"); }
QString CustodyCopy::referenceLabel() { return custodyCopyText("مرجع الخط", "Line reference"); }
QString CustodyCopy::itemTitle() { return custodyCopyText("تفاصيل الخط", "Line details"); }
QString CustodyCopy::currentStateLabel() { return custodyCopyText("الحالة الحالية", "Current status"); }
QString CustodyCopy::fileReportCta() { return custodyCopyText("بلاغ تلف/فقد", "Report damage or loss"); }
QString CustodyCopy::historyTitle() { return custodyCopyText("سجل الحركة", "Movement history"); }
QString CustodyCopy::noHistory() { return custodyCopyText("لا توجد حركات مسجّلة.", "No movements are recorded."); }
QString CustodyCopy::reportSuccess() { return custodyCopyText("تم إرسال البلاغ.", "Report submitted."); }
// Shares its English with fileReportCta; the Arabic button text is the shorter form with a slash.
QString CustodyCopy::reportDialogTitle() { return custodyCopyText("بلاغ تلف أو فقد", "Report damage or loss"); }
QString CustodyCopy::reportTypeLabel() { return custodyCopyText("نوع البلاغ", "Report type"); }
QString CustodyCopy::reportDescriptionLabel() { return custodyCopyText("وصف (اختياري)", "Description (optional)"); }
QString CustodyCopy::reportDescriptionHint() { return custodyCopyText("تفاصيل الحادثة", "Incident details"); }
QString CustodyCopy::submitReportCta() { return custodyCopyText("إرسال البلاغ", "Submit report"); }
QString CustodyCopy::cancel() { return custodyCopyText("إلغاء", "Cancel"); }
