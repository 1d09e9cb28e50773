// After delivery: how the deal closed, its money rows, the shipment proof and the follow-up.

#include <QUrl>

#include "app/core/router/app_routes.h"
#include "app/core/money/display_formats.h"
#include "app/features/trades/presentation/controllers/deal_page_content.h"
#include "app/features/trades/presentation/controllers/deal_page_content_support.h"

namespace deal_page {

// ---- closing and shipment proof

std::optional<ClosingOutcome> closingOutcome(const Trade& t) {
    // Tested before the status, so a decided dispute keeps its own message even when the deal's
    // status is also one of those below.
    if (isResolved(t))
        return ClosingOutcome{dpT("صدر قرار النزاع", "The dispute has been decided"),
                              dpT("نُفِّذ القرار ماليًّا. نصيب كلّ طرف وأين ذهب (المحفظة أو البطاقة) وتفاصيل القرار والاستئناف في «ملف النزاع» أسفل الصفحة.",
                                  "The decision was carried out financially. Each side's share and where it went (wallet or card), the "
                                  "decision details and the appeal are in the «dispute file» at the bottom of the page."),
                              Tone::lightAccent};
    switch (t.status) {
    case TradeStatus::refunded:
        return ClosingOutcome{dpT("رُدّ المبلغ", "The amount was refunded"),
                              dpT("أُعيد المبلغ إلى محفظة المشتري وأُغلقت الصفقة.", "The amount was returned to the buyer's wallet and the deal closed."),
                              Tone::muted};
    case TradeStatus::expired:
        return ClosingOutcome{dpT("انتهت مهلة الصفقة", "The deal's time expired"),
                              dpT("انقضت المهلة قبل إتمام الخطوة المطلوبة فأُغلقت الصفقة دون أي حركة مال.",
                                  "The time ran out before the required step was completed, so the deal closed with no money movement."),
                              Tone::muted};
    // Both parties get this text whether or not money was paid, which is why it is worded as a
    // condition.
    case TradeStatus::cancelled:
        return ClosingOutcome{dpT("أُلغيت الصفقة", "The deal was cancelled"),
                              dpT("إن كنت قد دفعت فقد رُدّ مبلغك إلى محفظتك (بعد خصم أي شرط جزائي متفق عليه في الشروط).",
                                  "If you had paid, your money was refunded to your wallet (after deducting any penalty clause agreed in the terms)."),
                              Tone::muted};
    case TradeStatus::completed: {
        // Three readers are told apart: anyone who is not the seller, a seller without a payout,
        // whose money is in the deals wallet, and a seller with a payout, whose money goes to the
        // chosen account. sellerWalletShortcut() uses the same payout test and must stay in step
        // with this text.
        QString body;
        if (!isSeller(t))
            body = dpT("حُوِّل المستحق للبائع وأُغلقت الصفقة. الشات والسجل يبقيان متاحين للرجوع.",
                       "The amount due was transferred to the seller and the deal closed. The chat and the log stay available for reference.");
        else if (!t.payout)
            body = dpT("وصل مالك إلى «محفظة الصفقات» في محفظتك بCorvelPay، وأُغلقت الصفقة. تدفع منه في صفقاتك القادمة، والشات والسجل يبقيان للرجوع.",
                       "Your money reached the «deals wallet» in your Corvel Pay wallet and the deal is closed. Pay your next deals "
                       "from it; the chat and history stay available.");
        else
            body = dpT("يُحوَّل مالك إلى الحساب الذي اخترته لاستلام أموالك، وأُغلقت الصفقة. تتبّعه في «ثمن صفقتك».",
                       "Your money is being sent to the account you chose for receiving it, and the deal is closed. Follow it in "
                       "«Your deal's price».");
        return ClosingOutcome{dpT("اكتملت الصفقة", "The deal is complete"), body, Tone::success};
    }
    // Any other status means the deal has not closed, so there is no outcome to show.
    default: return std::nullopt;
    }
}

std::vector<std::pair<QString, QString>> closingMoneyRows(const Trade& t) {
    std::vector<std::pair<QString, QString>> rows;
    const std::optional<MinorUnits> amount = minorOrNull(t.amountMinor);
    // Without a readable deal amount no rows are given, not even for a completed deal that has a
    // settlement.
    if (!amount) return rows;
    const std::optional<MinorUnits> platformFee = minorOrNull(t.platformFeeMinor);
    const QString value = dpT("قيمة الصفقة", "Deal value");
    const auto money = [&](const MinorUnits& m) { return minorLabel(QString::fromStdString(m.str()), t.currency); };
    // After a decided dispute only the value is listed. The split between the parties belongs to
    // the dispute file that closingOutcome() points to, and the settlement or penalty rows below
    // could contradict it.
    if (isResolved(t)) {
        rows.emplace_back(value, money(*amount));
        return rows;
    }
    if (t.status == TradeStatus::completed) {
        // The fees are not worked out here: until the settlement is present, a completed deal has
        // no rows at all.
        if (!t.settlement) return rows;
        const TradeSettlement& st = *t.settlement;
        // The value is taken from the settlement, not from the deal, so that it comes from the
        // same record as the fees and the net below it.
        rows.emplace_back(value, minorLabel(st.amountMinor, t.currency));
        rows.emplace_back(dpT("عمولة CorvelPay", "Corvel Pay commission"), minorLabel(st.platformFeeMinor, t.currency));
        // This row appears only when the settlement says the gateway fee was applied, so its
        // absence means no such charge, not an unknown one.
        if (st.pspFeeApplied) rows.emplace_back(dpT("رسوم بوابة الدفع", "Payment gateway fees"), minorLabel(st.pspFeeMinor, t.currency));
        rows.emplace_back(dpT("صافي البائع", "Seller's net"), minorLabel(st.netToSellerMinor, t.currency));
        return rows;
    }
    if (dpIn(t.status, {TradeStatus::cancelled, TradeStatus::refunded})) {
        // The platform fee only has to be readable for the rows to appear; its value is not shown
        // for these statuses.
        if (!platformFee) return rows;
        // A missing or unreadable penalty counts as 0. The two limits keep it between 0 and the
        // deal amount, so the refund below cannot turn negative: a penalty of 12000 on a deal of
        // 10000 becomes 10000 and refunds 0.
        MinorUnits penalty = minorOrNull(t.cancellationFeeMinor).value_or(0);
        if (penalty < 0) penalty = 0;
        if (penalty > *amount) penalty = *amount;
        // The penalty is shown as deducted only for this reason code; with another reason, or a
        // penalty of 0, the value stands alone. For a deal of 10000 with a penalty of 1500 the
        // rows read 10000, 1500 and 8500, in minor units.
        if (t.cancellationFeeReason.value_or(QString()) == u"BUYER_PRE_DELIVERY_CANCEL" && penalty > 0) {
            rows.emplace_back(value, money(*amount));
            rows.emplace_back(dpT("الشرط الجزائي المخصوم للبائع", "Penalty clause deducted for the seller"), money(penalty));
            rows.emplace_back(dpT("المسترد للمشتري", "Refunded to the buyer"), money(*amount - penalty));
        } else {
            rows.emplace_back(value, money(*amount));
        }
    }
    return rows;
}

// True in just the case where closingOutcome() tells the seller that the money reached the deals
// wallet. A resolved dispute is excluded, because its message says that a share may have gone to
// the card.
bool sellerWalletShortcut(const Trade& t) {
    return t.status == TradeStatus::completed && !isResolved(t) && isSeller(t) && !t.payout;
}

std::optional<ShipmentProofView> shipmentProof(const Trade& t) {
    const QString proof = t.deliveryProof.value_or(QString()).trimmed();
    if (proof.isEmpty()) return std::nullopt;
    // The proof is shown from delivery up to completion. In any other status, such as disputed or
    // refunded, it stays hidden even though the deal still holds the text.
    if (!dpIn(t.status, {TradeStatus::inDelivery, TradeStatus::conditionProofSubmitted, TradeStatus::buyerConfirmed,
                         TradeStatus::completed}))
        return std::nullopt;
    // The delivery method decides only the title and the flag; the proof text is the same in both
    // cases. A deal with no method set counts as not shipped.
    const bool shipping = t.deliveryMethod == TradeDeliveryMethod::shipping;
    return ShipmentProofView{shipping ? dpT("بيانات الشحن", "Shipment details") : dpT("إثبات التسليم", "Delivery proof"), proof, shipping};
}

QString shipmentProofText(const QString& carrier, const QString& tracking) {
    // Blank parts are dropped before joining, so a tracking number alone has no stray dash. With
    // both parts blank a general sentence is returned, so the result is never empty.
    QStringList parts;
    if (!carrier.trimmed().isEmpty()) parts << dpT("شركة الشحن: ", "Carrier: ") + carrier.trimmed();
    if (!tracking.trimmed().isEmpty()) parts << dpT("رقم التتبّع: ", "Tracking number: ") + tracking.trimmed();
    if (parts.isEmpty()) return dpT("شُحنت الصفقة", "The deal has been shipped");
    return parts.join(QStringLiteral(" — "));
}

// ---- follow-up

bool FollowUpView::empty() const {
    // renew, reorder and reorderLocation are not tested, because followUp() sets them only
    // together with renewLine or reorderLine. A new part that can appear by itself has to be added
    // to this test.
    return !statusLine && !remind && !remindLater && !extend && !renewLine && !linkOpens && !reorderLine && links.empty();
}

// Each part is filled independently from the server's follow-up data, so several can show at once.
// The buttons that depend on busy receive !busy as their last argument. Every control carries
// Handler::none, so the caller has to tell them apart by their keys.
FollowUpView followUp(const Trade& t, bool busy, const std::function<bool(const QString&)>& inAppLocation) {
    using S = Control::Style;
    FollowUpView v;
    if (!t.followUp || t.followUp->isEmpty()) return v;
    const TradeFollowUp& f = *t.followUp;
    // The waiting line accompanies a reminder or an extension; without one of them it is left out,
    // and a status other than these two adds no line.
    if (f.canRemind || f.remindAvailableAt || f.canExtend) {
        if (t.status == TradeStatus::awaitingFunding) v.statusLine = dpT("الصفقة تنتظر دفع المشتري", "The deal is waiting for the buyer to pay");
        else if (t.status == TradeStatus::pendingAcceptance)
            v.statusLine = dpT("الصفقة تنتظر ردّ الطرف الآخر", "The deal is waiting for the other party to answer");
    }
    // A reminder that can be sent now wins over the time of the next one, so the button and the
    // "again after" line never appear together.
    if (f.canRemind) {
        v.remind = t.status == TradeStatus::awaitingFunding
                       ? dpControl("dealFollowUpRemind", "ذكّر المشتري بالدفع", "Remind the buyer to pay", S::filled, Tone::accent, Handler::none, !busy)
                       : dpControl("dealFollowUpRemind", "ذكّر الطرف الآخر", "Remind the other party", S::filled, Tone::accent, Handler::none, !busy);
    } else if (f.remindAvailableAt) {
        // The time is converted to the device's zone before it is split into hours and minutes.
        const QTime time = f.remindAvailableAt->toLocalTime().time();
        // Hours 0 and 12 both give remainder 0 and are shown as 12: 00:05 becomes "12:05 AM",
        // 12:30 becomes "12:30 PM" and 15:07 becomes "3:07 PM".
        const int h = time.hour() % 12 == 0 ? 12 : time.hour() % 12;
        const QString mark = time.hour() < 12 ? dpT("ص", "AM") : dpT("م", "PM");
        v.remindLater = dpT("وصله تذكير — تستطيع تذكيره مرّة أخرى بعد ", "Reminder sent — you can remind again after ") +
                        QString::number(h) + QLatin1Char(':') + QStringLiteral("%1").arg(time.minute(), 2, 10, QLatin1Char('0')) +
                        QLatin1Char(' ') + mark;
    }
    if (f.canExtend) {
        // Created with empty labels because the text holds a number; the next statement fills it
        // in, so 2 left gives "Extend the time (2 left)".
        Control c = dpControl("dealFollowUpExtend", "", "", S::outlined, Tone::neutral, Handler::none, !busy);
        c.label = tr2(QStringLiteral("مدّد المهلة (يبقى ") + QString::number(f.extendLeft) + QLatin1Char(')'),
                      QStringLiteral("Extend the time (") + QString::number(f.extendLeft) + QStringLiteral(" left)"));
        v.extend = c;
    }
    if (f.canRenew) {
        v.renewLine = dpT("انتهت هذه الصفقة دون دفع", "This deal ended without payment");
        v.renew = dpControl("dealFollowUpRenew", "أعد إرسال الصفقة", "Send the deal again", S::filled, Tone::accent, Handler::none, !busy);
    }
    // Three cases: no count gives no line, 0 has its own sentence, and any other number is put
    // into the text.
    if (f.linkOpens) {
        v.linkOpens = *f.linkOpens == 0 ? dpT("لم يفتح أحد رابط الصفقة بعد", "Nobody has opened the deal link yet")
                                        : tr2(QStringLiteral("فُتح رابط الصفقة ") + QString::number(*f.linkOpens) + QStringLiteral(" مرّة"),
                                              QStringLiteral("The deal link was opened ") + QString::number(*f.linkOpens) +
                                                  QStringLiteral(" times"));
    }
    const QString reorderLine = dpT("اكتملت الصفقة — تريد مثلها مرّة أخرى؟", "Deal completed — want the same again?");
    // Ordering directly from this deal comes first; the showroom path is looked at only when that
    // is not possible.
    if (f.canReorder) {
        v.reorderLine = reorderLine;
        v.reorder = dpControl("dealReorder", "اطلبها مرّة أخرى", "Order it again", S::filled, Tone::accent, Handler::none, !busy);
    } else if (f.reorderOfferPath) {
        // A path from the server is followed only when it is one of the app's own locations.
        const QString location = QLatin1Char('/') + *f.reorderOfferPath;
        // The same string is checked and stored, with its leading slash already added, so what is
        // opened later is exactly what was accepted. Without a checking function, or when it
        // refuses, no part of the offer is set.
        if (inAppLocation && inAppLocation(location)) {
            v.reorderLine = reorderLine;
            // Passes true in place of !busy, so this button does not change while another action
            // runs.
            v.reorder = dpControl("dealReorderFromShowroom", "اطلبها مرّة أخرى من المعرض", "Order it again from the showroom", S::filled,
                                  Tone::accent, Handler::none, true);
            v.reorderLocation = location;
        }
    }
    // The links are independent of each other: a deal that was itself a resend and was later sent
    // again lists both the new deal and the old one, in this fixed order.
    if (f.reorderedFrom)
        v.links.push_back({QStringLiteral("dealReorderedFrom"),
                           dpT("هذه صفقة طُلبت مرّة أخرى — افتح الصفقة السابقة", "This deal was ordered again — open the earlier deal"),
                           *f.reorderedFrom});
    if (f.renewedTo)
        v.links.push_back({QStringLiteral("dealFollowUpRenewedTo"),
                           dpT("أُعيد إرسال هذه الصفقة — افتح الصفقة الجديدة", "This deal was sent again — open the new deal"), *f.renewedTo});
    if (f.renewedFrom)
        v.links.push_back({QStringLiteral("dealFollowUpRenewedFrom"),
                           dpT("هذه إعادة لصفقة انتهت — افتح الصفقة القديمة", "This resends a deal that ended — open the old deal"),
                           *f.renewedFrom});
    return v;
}

}  // namespace deal_page
