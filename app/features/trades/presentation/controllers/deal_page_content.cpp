// What the deal page shows for a deal: whose turn it is, the status header, which cards
// stand and the action section with its controls.
#include "app/features/trades/presentation/controllers/deal_page_content.h"

#include <QUrl>

#include "app/core/money/display_formats.h"
#include "app/core/router/app_routes.h"
#include "app/features/trades/presentation/controllers/deal_page_content_support.h"

namespace deal_page {

// The values read 0xAARRGGBB, so the leading FF makes each colour fully opaque. Tone::neutral
// leaves the switch and takes the final return, as would a value outside the enum. With no default
// label, a compiler's switch warnings can point out a tone added later without a colour.
QColor toneColor(Tone tone) {
    switch (tone) {
    case Tone::accent: return QColor::fromRgba(0xFFAF8B3A);
    case Tone::lightAccent: return QColor::fromRgba(0xFFD4B074);
    case Tone::success: return QColor::fromRgba(0xFF4DD2B5);
    case Tone::warning: return QColor::fromRgba(0xFFE59B47);
    case Tone::danger: return QColor::fromRgba(0xFFE26B6B);
    case Tone::information: return QColor::fromRgba(0xFF6FA8E0);
    case Tone::muted: return QColor::fromRgba(0xFF8C95A7);
    case Tone::secondary: return QColor::fromRgba(0xFFA8B0C0);
    case Tone::neutral: break;
    }
    return QColor::fromRgba(0xFFF5F7FA);
}

// An absent role becomes an empty string, so isBuyer and isSeller are then both false. Callers
// must allow for a viewer on neither side: code that tests just one of the two gives such a viewer
// the other branch.
QString normalizedRole(const Trade& t) { return t.myRole.value_or(QString()).trimmed().toLower(); }
bool isBuyer(const Trade& t) { return normalizedRole(t) == u"buyer"; }
bool isSeller(const Trade& t) { return normalizedRole(t) == u"seller"; }
// Reads the raw status text, not the enum, and compares it exactly: "resolved" in lower case does
// not count. This lets a deal whose enum status is disputed be told apart as already decided,
// which statusLabelFor and actionSection rely on.
bool isResolved(const Trade& t) { return t.rawStatus.value_or(QString()) == u"Resolved"; }

// ---- status header

QString stageLabel(int index) {
    // The indexes are those currentStage returns, 0 to 4, and their number must stay equal to
    // kStageCount. Index 4 has no case of its own: it takes the default, and so does an index out
    // of range.
    switch (index) {
    case 0: return dpT("قبول", "Accept");
    case 1: return dpT("دفع", "Pay");
    case 2: return dpT("تسليم", "Deliver");
    case 3: return dpT("فحص", "Inspect");
    default: return dpT("اكتمال", "Complete");
    }
}

// Several statuses share a step, so moving from inDelivery to conditionProofSubmitted leaves the
// bar at 3. Disputed, cancelled, refunded, expired and unknown deals have no step, although
// cards() still lists the stage bar for them; it drops that card for completed deals only.
std::optional<int> currentStage(TradeStatus s) {
    switch (s) {
    case TradeStatus::pendingAcceptance: return 0;
    case TradeStatus::awaitingFunding: return 1;
    case TradeStatus::fundedAwaitingCommitment:
    case TradeStatus::active: return 2;
    case TradeStatus::inDelivery:
    case TradeStatus::conditionProofSubmitted: return 3;
    case TradeStatus::buyerConfirmed:
    case TradeStatus::completed: return 4;
    default: return std::nullopt;
    }
}

// Words the same status from the viewer's side. Pending acceptance goes by creator, because the
// answer is owed by the party that did not create the deal; the later statuses go by role. A
// viewer with neither role gets the text of the side that is waiting.
std::optional<QString> turnLine(const Trade& t, bool creator, bool inspectionStarted) {
    const bool buyer = isBuyer(t);
    const bool seller = isSeller(t);
    switch (t.status) {
    case TradeStatus::pendingAcceptance:
        return creator ? dpT("الدور على الطرف الآخر: يقبل الصفقة أو يعدّلها أو يرفضها",
                             "The other party’s turn: accept, amend, or reject the deal")
                       : dpT("الدور عليك: راجع الشروط ثم اقبل أو عدّل أو ارفض",
                             "Your turn: review the terms, then accept, amend, or reject");
    case TradeStatus::awaitingFunding:
        return buyer ? dpT("الدور عليك: ادفع، ويبقى المبلغ محفوظًا عندنا حتى تستلم",
                           "Your turn: pay; the amount stays safe with us until you receive")
                     : dpT("الدور على المشتري: يدفع لحجز المبلغ في الضمان", "The buyer’s turn: pay to hold the amount in escrow");
    case TradeStatus::fundedAwaitingCommitment:
        return seller ? dpT("الدور عليك: أكّد التزامك بتنفيذ الصفقة", "Your turn: confirm your commitment to fulfil the deal")
                      : dpT("الدور على البائع: يؤكد التزامه بالتنفيذ — وإلا يُردّ مبلغك تلقائيًّا",
                            "The seller’s turn: confirm their commitment — otherwise your money is refunded automatically");
    case TradeStatus::active: {
        // The seller has a text for each way of delivering, each naming the button to press, with
        // the last one covering methods other than shipping and in person. The waiting side is
        // told only whether the deal is being shipped.
        const bool shipping = t.deliveryMethod == TradeDeliveryMethod::shipping;
        if (seller) {
            if (shipping) return dpT("الدور عليك: اشحن الصفقة ثم اضغط «تم الشحن»", "Your turn: ship the order, then press “Shipped”");
            if (t.deliveryMethod == TradeDeliveryMethod::inPerson)
                return dpT("الدور عليك: سلّم باليد ثم اضغط «تم التسليم باليد»", "Your turn: hand it over, then press “Delivered by hand”");
            return dpT("الدور عليك: نفّذ وسلّم ثم اضغط «تم التسليم»", "Your turn: fulfil and deliver, then press “Delivered”");
        }
        return shipping ? dpT("الدور على البائع: يشحن الصفقة إليك", "The seller’s turn: ship the order to you")
                        : dpT("الدور على البائع: ينفّذ ويسلّم", "The seller’s turn: fulfil and deliver");
    }
    case TradeStatus::inDelivery:
    case TradeStatus::conditionProofSubmitted:
        // Both statuses wait for the buyer, so everyone else is answered first. For the buyer,
        // inspectionStarted picks the text, in step with actionSection, where the accept button
        // stays disabled until inspection has started.
        if (!buyer)
            return dpT("الدور على المشتري: يفحص المنتج ويؤكد — يُحوَّل لك المبلغ فور تأكيده",
                       "The buyer’s turn: inspect and confirm the product — the amount is transferred to you as soon as they confirm");
        return inspectionStarted ? dpT("الدور عليك: اقبل المنتج أو افتح نزاعًا", "Your turn: accept the product or open a dispute")
                                 : dpT("الدور عليك: ابدأ الفحص لتوثيق الاستلام ثم قرّر",
                                       "Your turn: start inspection to document receipt, then decide");
    case TradeStatus::buyerConfirmed:
        return seller ? dpT("لا يلزمك شيء: المبلغ في طريقه إلى محفظتك",
                            "Nothing is required from you: the amount is on its way to your wallet")
                      : dpT("لا يلزمك شيء: تم تسجيل تأكيدك والصفقة تُغلق تلقائيًّا",
                            "Nothing is required from you: your confirmation was recorded and the deal will close automatically");
    // Disputed, completed, cancelled, refunded, expired and unknown deals wait on neither party
    // here, so there is no line at all rather than an empty one.
    default: return std::nullopt;
    }
}

// The wording is the same for both sides; statusLabelFor puts the viewer-dependent cases in front
// of it. An unknown status gets the general text at the end instead of a guess at its state.
QString statusLabel(TradeStatus s) {
    switch (s) {
    case TradeStatus::pendingAcceptance: return dpT("بانتظار قبول الطرف الآخر", "Waiting for the other party to accept");
    case TradeStatus::awaitingFunding: return dpT("بانتظار الدفع", "Awaiting payment");
    case TradeStatus::fundedAwaitingCommitment:
        return dpT("المبلغ محجوز بانتظار التزام البائع", "Funds held — waiting for the seller to commit");
    case TradeStatus::active: return dpT("نشطة", "Active");
    case TradeStatus::inDelivery: return dpT("تم التسليم وجاري الفحص", "Delivered — inspection under way");
    case TradeStatus::conditionProofSubmitted: return dpT("تم رفع إثبات الشرط", "Proof of the condition has been uploaded");
    case TradeStatus::buyerConfirmed:
        return dpT("تم تأكيد المشتري — يُحرَّر المبلغ للبائع", "Buyer confirmed — funds are being released to the seller");
    case TradeStatus::disputed: return dpT("في نزاع — المبلغ مجمّد حتى القرار", "In dispute — funds are frozen until a decision");
    case TradeStatus::completed: return dpT("مكتملة", "Completed");
    case TradeStatus::cancelled: return dpT("ملغاة", "Cancelled");
    case TradeStatus::refunded: return dpT("مستردة", "Refunded");
    case TradeStatus::expired: return dpT("منتهية", "Expired");
    case TradeStatus::unknown: break;
    }
    return dpT("قيد المتابعة", "Being followed up");
}

// Warning marks the statuses where a party still has to accept, pay or inspect, and muted the ones
// that ended without completion. Unknown falls through to secondary, so it looks neither good nor
// bad.
Tone statusTone(TradeStatus s) {
    switch (s) {
    case TradeStatus::pendingAcceptance:
    case TradeStatus::awaitingFunding:
    case TradeStatus::inDelivery:
    case TradeStatus::conditionProofSubmitted: return Tone::warning;
    case TradeStatus::fundedAwaitingCommitment:
    case TradeStatus::buyerConfirmed: return Tone::lightAccent;
    case TradeStatus::active: return Tone::information;
    case TradeStatus::disputed: return Tone::danger;
    case TradeStatus::completed: return Tone::success;
    case TradeStatus::cancelled:
    case TradeStatus::refunded:
    case TradeStatus::expired: return Tone::muted;
    case TradeStatus::unknown: break;
    }
    return Tone::secondary;
}

// The order matters: the request for a decision comes first, then the raw "Resolved" text, which
// overrides the enum's label. A disputed deal with that raw text reads as decided, not as frozen
// until a decision.
QString statusLabelFor(const Trade& t, bool creator) {
    if (t.status == TradeStatus::pendingAcceptance && !creator)
        return dpT("مطلوب قرارك: اقبل أو عدّل أو ارفض", "Your decision is needed: accept, amend or reject");
    if (isResolved(t)) return dpT("صدر قرار النزاع", "The dispute has been decided");
    return statusLabel(t.status);
}

HeaderView header(const Trade& t) {
    HeaderView h;
    const QString title = t.title.value_or(QString()).trimmed();
    // Without a usable title the description becomes the heading. A title of spaces counts as
    // missing, because it is trimmed before the test.
    h.title = title.isEmpty() ? t.description : title;
    // An amount that cannot be parsed leaves h.amount unset, so the header shows no figure instead
    // of a false zero. The text is in minor units: 150000 stands for 1,500.00.
    if (const std::optional<MinorUnits> amount = parseDecimalInteger(t.amountMinor.value_or(QString()).trimmed())) {
        h.amount = formatMinorUnits(*amount) + QLatin1Char(' ') + currencyFullName(t.currency);
    }
    // The description gets its own line only when a real title took the heading; otherwise the
    // same text would appear twice.
    if (!title.isEmpty() && !t.description.trimmed().isEmpty()) h.description = t.description;
    if (!t.publicTradeNumber.value_or(QString()).isEmpty()) h.dealNumber = dpT("رقم الصفقة: ", "Deal number: ") + *t.publicTradeNumber;
    return h;
}

// ---- composition

bool showInspectionSection(const Trade& t) {
    return isBuyer(t) && dpIn(t.status, {TradeStatus::inDelivery, TradeStatus::conditionProofSubmitted});
}

// The seller can edit the images only until the deal is funded; from fundedAwaitingCommitment on
// they are fixed.
bool productImagesEditable(const Trade& t) {
    return isSeller(t) && dpIn(t.status, {TradeStatus::pendingAcceptance, TradeStatus::awaitingFunding});
}

// Any non-blank dispute status hides the invitation, whatever it says, even while the deal status
// itself is still one of the three. The role is not tested, so both sides qualify.
bool inspectByExpertShown(const Trade& t) {
    return dpIn(t.status, {TradeStatus::fundedAwaitingCommitment, TradeStatus::active, TradeStatus::inDelivery}) &&
           t.disputeStatus.value_or(QString()).trimmed().isEmpty();
}

// The order of the push_back calls is the order on the page, so moving one moves its card.
// Conditions here cover only role, status and the presence of a record; a card listed without a
// condition may still turn out to have nothing to show.
std::vector<Card> cards(const Trade& t) {
    std::vector<Card> out;
    const bool buyer = isBuyer(t);
    const bool seller = isSeller(t);
    if (buyer) out.push_back(Card::trustPreview);
    if (t.status != TradeStatus::completed) out.push_back(Card::stageBar);
    out.push_back(Card::header);
    out.push_back(Card::countdown);
    out.push_back(Card::followUp);
    out.push_back(Card::shipmentProof);
    if (seller && dpIn(t.status, {TradeStatus::active, TradeStatus::fundedAwaitingCommitment})) out.push_back(Card::expertDispatch);
    out.push_back(Card::shipments);
    // Return and payout cards need their record on the deal, whatever the status, so they can also
    // appear after the deal has closed.
    if (t.inspectionReturn) out.push_back(Card::inspectionReturn);
    out.push_back(Card::mercy);
    out.push_back(Card::closing);
    if (t.payout) out.push_back(Card::payout);
    if (t.status == TradeStatus::completed && buyer) out.push_back(Card::sellerRating);
    out.push_back(Card::facts);
    out.push_back(Card::productImages);
    out.push_back(Card::milestones);
    // Kept in a variable because it is used twice: the inspection card is placed when it is true
    // and the expert invitation further down when it is false, so a page holds exactly one of
    // them.
    const bool inspection = showInspectionSection(t);
    if (inspection) out.push_back(Card::inspection);
    if (t.status == TradeStatus::awaitingFunding && buyer) out.push_back(Card::fundingLimit);
    // Lists the statuses that rule the card out, so disputed and unknown deals keep it. A status
    // added to the enum would show the card until it is named here.
    if (!dpIn(t.status, {TradeStatus::completed, TradeStatus::cancelled, TradeStatus::refunded, TradeStatus::expired}))
        out.push_back(Card::visitConsent);
    out.push_back(Card::inspectionPublish);
    if (!inspection) out.push_back(Card::inspectByExpert);
    out.push_back(Card::actions);
    out.push_back(Card::timeline);
    // The seal entry appears once the deal has been funded and stays for disputed, completed and
    // refunded deals. Unlike the visit consent above, it is withheld for an unknown status.
    if (!dpIn(t.status, {TradeStatus::pendingAcceptance, TradeStatus::awaitingFunding, TradeStatus::cancelled,
                         TradeStatus::expired, TradeStatus::unknown}))
        out.push_back(Card::sealEntry);
    return out;
}

QString sealLocation(const Trade& t) {
    // The role is percent-encoded so that a character such as "&" or a space cannot break the
    // query. An absent role still gives a path, ending in "?role=".
    return AppRoutes::tradeSealPath(t.tradeId) + QStringLiteral("?role=") +
           QString::fromUtf8(QUrl::toPercentEncoding(t.myRole.value_or(QString()).toLower()));
}

// ---- action section

ActionSectionView actionSection(const Trade& t, const ActionInputs& in) {
    using S = Control::Style;
    // The shape starts as status. The amendment and dispute branches replace it and return early,
    // so the code after them deals with ordinary statuses only.
    ActionSectionView v;
    // While an action runs, the buttons that change the deal stay in place but are disabled, so
    // the layout does not jump and a second press does nothing. Chat and the dispute file stay
    // enabled.
    const bool idle = !in.busy;
    // Tested before the dispute and the status, so a pending amendment replaces all the usual
    // controls with the chat button, and the deal cannot be paid out or cancelled from here under
    // terms still being negotiated.
    if (t.amendmentPending) {
        v.shape = ActionSectionView::Shape::amendment;
        v.controls.push_back(dpChatButton());
        return v;
    }
    if (t.status == TradeStatus::disputed) {
        // An open dispute returns an empty control list, without even the chat button. Only after
        // a decision do the dispute file and the chat appear.
        if (!isResolved(t)) {
            v.shape = ActionSectionView::Shape::disputeOpen;
            return v;
        }
        v.shape = ActionSectionView::Shape::disputeDecided;
        v.controls.push_back(dpControl("tradeDetailDisputeFileButton", "ملف النزاع — القرار وقسمة المبلغ",
                                       "Dispute file — the decision and the split", S::filled, Tone::accent,
                                       Handler::openDisputeFile, true));
        v.controls.push_back(dpChatButton());
        return v;
    }
    const bool buyer = isBuyer(t);
    const bool seller = isSeller(t);
    const TradeStatus s = t.status;
    if (s == TradeStatus::pendingAcceptance && !in.creator) {
        v.controls.push_back(dpControl("tradeDetailAmendButton", "تعديل الصفقة", "Amend the deal", S::outlined, Tone::accent,
                                       Handler::amend, idle));
        v.controls.push_back(dpControl("tradeDetailRejectButton", "رفض الصفقة", "Reject the deal", S::outlined, Tone::danger,
                                       Handler::reject, idle));
    }
    if (s == TradeStatus::pendingAcceptance && in.creator) {
        v.controls.push_back(dpControl("tradeDetailShareInviteButton", "مشاركة رابط الدعوة", "Share the invitation link", S::filled,
                                       Tone::accent, Handler::shareInvite, idle));
        v.controls.push_back(dpControl("tradeDetailInviteButton", "دعوة برقم الهاتف أو رقم الحساب",
                                       "Invite by phone or account number", S::outlined, Tone::neutral, Handler::invite, idle));
    }
    // Before payment, the creator can cancel while acceptance is pending, and either side can
    // cancel while funding is awaited. Once the money is held, this gives way to the buyer's own
    // cancel button below.
    if ((s == TradeStatus::pendingAcceptance && in.creator) || s == TradeStatus::awaitingFunding)
        v.controls.push_back(dpControl("tradeDetailCancelUnpaidButton", "ألغِ الصفقة", "Cancel the deal", S::outlined, Tone::danger,
                                       Handler::cancelUnpaid, idle));
    if (buyer && dpIn(s, {TradeStatus::fundedAwaitingCommitment, TradeStatus::active}))
        v.controls.push_back(dpControl("tradeDetailBuyerCancelButton", "إلغاء الصفقة قبل التسليم", "Cancel the deal before delivery",
                                       S::outlined, Tone::danger, Handler::buyerCancel, idle));
    // Sending back applies to physical goods only, and only while the status is inDelivery; once
    // proof of the condition has been submitted the button is gone.
    if (s == TradeStatus::inDelivery && buyer && t.deliveryType == TradeDeliveryType::physical)
        v.controls.push_back(dpControl("tradeDetailBuyerReturnButton", "لم تعجبني: أُرجعها للبائع", "Not for me: return it to the seller",
                                       S::outlined, Tone::warning, Handler::buyerReturn, idle));
    // The seller sees this pair only after the buyer has asked for a return. The note is set
    // before push_back because the vector stores a copy, so later changes to the local would be
    // lost.
    if (s == TradeStatus::inDelivery && seller && t.returnRequested) {
        Control received = dpControl("tradeDetailReturnReceivedButton", "استلمت الإرجاع", "The return arrived", S::filled,
                                     Tone::accent, Handler::returnReceived, idle);
        received.note = dpT("المشتري أبلغ أنّ الشحنة عائدة إليك.", "The buyer says the shipment is on its way back to you.");
        v.controls.push_back(received);
        v.controls.push_back(dpControl("tradeDetailReturnRefuseButton", "لم يصلني المرتجع كما يجب",
                                       "The return did not arrive as it should", S::outlined, Tone::danger, Handler::returnRefuse,
                                       idle));
    }
    if (buyer && dpIn(s, {TradeStatus::inDelivery, TradeStatus::conditionProofSubmitted})) {
        // Needs both a started inspection and no running action. Not started: disabled with a note
        // explaining why. Started and busy: disabled with a spinner. Started and idle: enabled,
        // with neither.
        Control accept = dpControl("tradeDetailConfirmProductButton", "قبول المنتج وتحويل المستحق للبائع",
                                   "Accept product and release the seller’s payment", S::filled, Tone::accent, Handler::confirm,
                                   in.inspectionStarted && idle);
        if (!in.inspectionStarted)
            accept.note = dpT("اضغط «ابدأ الفحص» أولًا لتوثيق الاستلام، ثم يتفعّل قبول المنتج.",
                              "Tap «Start inspection» first to document receipt, then accepting the product becomes available.");
        else accept.spinner = in.busy;
        v.controls.push_back(accept);
        v.controls.push_back(dpControl("tradeDetailOpenDisputeButton", "فتح نزاع", "Open a dispute", S::outlined, Tone::danger,
                                       Handler::openDispute, idle));
    }
    // Pushed after everything else to keep the promise in the header that chat comes last. A
    // status that matched nothing above, such as completed, ends up with this one button.
    v.controls.push_back(dpChatButton());
    return v;
}

}  // namespace deal_page
