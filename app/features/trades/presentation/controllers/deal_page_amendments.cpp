// The amendment banner and summary, and what an amendment sends.

#include "app/core/money/display_formats.h"
#include "app/features/trades/presentation/controllers/deal_page_content.h"
#include "app/features/trades/presentation/controllers/deal_page_content_support.h"

namespace deal_page {

// ---- amendments

QStringList amendmentSummary(const Trade& t) {
    // Lists only what can be read: an amount that is not a whole number of minor units is skipped
    // without a message, and the other changes still follow.
    QStringList out;
    if (const std::optional<MinorUnits> amount = parseDecimalInteger(t.amendmentProposedAmount.value_or(QString()).trimmed()))
        out << dpT("المبلغ الجديد: ", "New amount: ") + moneyInText(*amount, t.currency);
    if (!t.amendmentProposedChanges) return out;
    const json::Object& c = *t.amendmentProposedChanges;
    // Text is returned without JSON quotes and any other value is serialised, so a fee sent as
    // 2500 or as "2500" reads the same below. Null counts as not present.
    const auto textOf = [](const json::Value& v) -> std::optional<QString> {
        if (v.isNull()) return std::nullopt;
        if (v.isString()) return v.toString();
        return QString::fromUtf8(json::serialize(v));
    };
    const auto present = [&](const char* key) -> std::optional<QString> {
        const json::Value* v = c.find(QString::fromLatin1(key));
        return v ? textOf(*v) : std::nullopt;
    };
    if (auto v = present("title")) out << dpT("العنوان: ", "Title: ") + *v;
    if (auto v = present("description")) out << dpT("الوصف: ", "Description: ") + *v;
    if (auto v = present("condition_description")) out << dpT("الشرط: ", "Condition: ") + *v;
    if (auto v = present("delivery_type"))
        out << dpT("نوع التسليم: ", "Delivery type: ") + deliveryLabel(trade_wire::deliveryTypeFromWire(*v));
    // For the deadline and the payment methods only the fact of a change is told; their values are
    // not shown.
    if (present("delivery_deadline_at")) out << dpT("موعد التسليم مُحدَّث", "Delivery date updated");
    if (present("payment_methods")) out << dpT("طرق الدفع مُحدَّثة", "Payment methods updated");
    if (auto v = present("cancellation_fee_minor")) {
        if (const std::optional<MinorUnits> fee = parseDecimalInteger(v->trimmed())) {
            // A proposed fee of 0 means that the clause is to be removed, which is also what
            // submitAmendment() sends for a cleared field.
            if (*fee == 0) out << dpT("إزالة الشرط الجزائي", "Remove the penalty clause");
            else out << dpT("الشرط الجزائي الجديد: ", "New penalty clause: ") + moneyInText(*fee, t.currency);
        }
    }
    return out;
}

AmendmentBannerView amendmentBanner(const Trade& t, bool requestedByMe) {
    AmendmentBannerView v;
    v.title = requestedByMe ? dpT("أرسلت تعديلًا — بانتظار موافقة الطرف الآخر", "You sent an amendment — waiting for the other party to approve")
                            : dpT("عدّل الطرف الآخر شروط الصفقة", "The other party amended the deal terms");
    for (const QString& line : amendmentSummary(t)) v.lines << QStringLiteral("• ") + line;
    if (!t.amendmentReason.value_or(QString()).isEmpty()) v.lines << dpT("السبب: ", "Reason: ") + *t.amendmentReason;
    // Only the party who received the amendment can answer it; the sender just waits.
    v.answerable = !requestedByMe;
    return v;
}

// Records the values the form starts with, so that submitAmendment() can tell which fields were
// edited. Amounts lose their commas because they are later compared as text with the typed input.
AmendStart AmendStart::of(const Trade& t) {
    AmendStart s;
    if (auto a = parseDecimalInteger(t.amountMinor.value_or(QString()).trimmed())) s.amount = dpNoComma(formatMinorUnits(*a));
    s.description = t.description;
    s.condition = t.conditionDescription.value_or(QString());
    // A fee of 0 is left unset, like no fee at all, so the field does not start with a zero that
    // would look like a clause.
    if (auto f = parseDecimalInteger(t.cancellationFeeMinor.value_or(QString()).trimmed()); f && *f != 0)
        s.cancellationFee = dpNoComma(formatMinorUnits(*f));
    s.deliveryType = t.deliveryType;
    return s;
}

// Gives either the changes to send or a message for the user. The checks run in order and the
// first failure returns, so only one message is shown at a time. Only fields that differ from the
// deal are included.
std::variant<json::Object, QString> submitAmendment(const Trade& t, const AmendStart& start, const AmendDraft& d) {
    json::Object changes;
    std::optional<MinorUnits> proposedAmount;
    const QString a = normalizeAmountInput(d.amount);
    // An emptied amount counts as unchanged, since a deal cannot be left without one; the fee
    // below treats an empty field differently.
    if (!a.isEmpty() && a != start.amount) {
        if (!dpMoneyPattern().match(a).hasMatch()) return dpT("أدخل مبلغًا صحيحًا", "Enter a valid amount");
        changes.insert(QStringLiteral("proposed_amount"), json::Value(a));
        // Kept in minor units for the penalty check, while the body carries the amount as typed
        // text.
        proposedAmount = parseMajorToMinorUnits(a);
    }
    const QString desc = d.description.trimmed();
    if (!desc.isEmpty() && desc != t.description) {
        if (desc.size() < 5) return dpT("الوصف قصير جدًّا", "The description is too short");
        changes.insert(QStringLiteral("proposed_description"), json::Value(desc));
    }
    // Other trade types have no condition to amend, so whatever the draft holds there is ignored.
    if (t.tradeType == TradeType::conditional) {
        const QString c = d.condition.trimmed();
        if (!c.isEmpty() && c != t.conditionDescription.value_or(QString()) && c.size() >= 10)
            changes.insert(QStringLiteral("proposed_condition"), json::Value(c));
    }
    if (d.deliveryType != t.deliveryType)
        changes.insert(QStringLiteral("proposed_delivery_type"), json::Value(trade_wire::deliveryTypeToWire(d.deliveryType)));
    QString fee = normalizeAmountInput(d.cancellationFee);
    if (fee != start.cancellationFee) {
        // Clearing a fee that was set means removing it, so "0" is sent. When it was empty from
        // the start, the comparison above has already skipped this block.
        if (fee.isEmpty()) fee = QStringLiteral("0");
        if (!dpMoneyPattern().match(fee).hasMatch())
            return dpT("أدخل شرطًا جزائيًّا صحيحًا أو اترك الخانة فارغة", "Enter a valid penalty clause or leave the field empty");
        const MinorUnits feeMinor = parseMajorToMinorUnits(fee).value_or(0);
        // The fee is measured against the new amount when one is proposed: lowering a deal from
        // 100 to 50 with a new fee of 50 is refused, although 50 would pass against the old 100.
        const MinorUnits against =
            proposedAmount ? *proposedAmount : parseDecimalInteger(t.amountMinor.value_or(QString()).trimmed()).value_or(0);
        if (feeMinor > 0 && against > 0 && feeMinor >= against)
            return dpT("الشرط الجزائي يجب أن يكون أقل من مبلغ الصفقة", "The penalty clause must be less than the deal amount");
        changes.insert(QStringLiteral("proposed_cancellation_fee"), json::Value(fee));
    }
    // Tested before the reason is added, since otherwise a reason alone would pass for a change.
    if (changes.isEmpty()) return dpT("لم تُغيّر أي خانة", "You haven't changed any field");
    const QString reason = d.reason.trimmed();
    if (reason.size() < 10)
        return dpT("اكتب سبب التعديل (١٠ أحرف على الأقل)", "Write the reason for the amendment (at least 10 characters)");
    changes.insert(QStringLiteral("reason"), json::Value(reason));
    return changes;
}

}  // namespace deal_page
