#include "app/features/trades/presentation/controllers/deal_page_content.h"

#include <QRegularExpression>
#include <QUrl>

#include <algorithm>

#include "app/core/l10n/runtime_localizations.h"
#include "app/core/money/display_formats.h"
#include "app/core/router/app_routes.h"

namespace deal_page {

namespace {

QString dpT(const char* ar, const char* en) { return tr2(QString::fromUtf8(ar), QString::fromUtf8(en)); }

bool dpIn(TradeStatus s, std::initializer_list<TradeStatus> set) {
    for (TradeStatus x : set)
        if (x == s) return true;
    return false;
}

Control dpControl(const char* key, const char* ar, const char* en, Control::Style style, Tone tone, Handler handler,
                  bool enabled) {
    Control c;
    c.key = QString::fromLatin1(key);
    c.label = dpT(ar, en);
    c.style = style;
    c.tone = tone;
    c.handler = handler;
    c.enabled = enabled;
    return c;
}

Control dpChatButton() {
    return dpControl("tradeDetailOpenChatButton", "فتح شات الصفقة", "Open deal chat", Control::Style::outlined, Tone::neutral,
                     Handler::openDealChat, true);
}

const QRegularExpression& dpMoneyPattern() {
    static const QRegularExpression re(QStringLiteral("^\\d+(\\.\\d{1,2})?$"));
    return re;
}

QString dpNoComma(const QString& s) {
    QString out = s;
    out.remove(QLatin1Char(','));
    return out;
}

}  // namespace

QColor toneColor(Tone tone) {
    switch (tone) {
    case Tone::accent: return QColor::fromRgba(0xFFAF8B3A);
    case Tone::lightAccent: return QColor::fromRgba(0xFFD4B074);
    case Tone::success: return QColor::fromRgba(0xFF4DD2B5);
    case Tone::warning: return QColor::fromRgba(0xFFE59B47);
    case Tone::danger: return QColor::fromRgba(0xFFE26B6B);
    case Tone::information: return QColor::fromRgba(0xFF6FA8E0);
    case Tone::muted: return QColor::fromRgba(0xFF6B7689);
    case Tone::secondary: return QColor::fromRgba(0xFFA8B0C0);
    case Tone::neutral: break;
    }
    return QColor::fromRgba(0xFFF5F7FA);
}

QString normalizedRole(const Trade& t) { return t.myRole.value_or(QString()).trimmed().toLower(); }
bool isBuyer(const Trade& t) { return normalizedRole(t) == u"buyer"; }
bool isSeller(const Trade& t) { return normalizedRole(t) == u"seller"; }
bool isResolved(const Trade& t) { return t.rawStatus.value_or(QString()) == u"Resolved"; }

// ---- status header

QString stageLabel(int index) {
    switch (index) {
    case 0: return dpT("قبول", "Accept");
    case 1: return dpT("دفع", "Pay");
    case 2: return dpT("تسليم", "Deliver");
    case 3: return dpT("فحص", "Inspect");
    default: return dpT("اكتمال", "Complete");
    }
}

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
    default: return std::nullopt;
    }
}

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

QString statusLabelFor(const Trade& t, bool creator) {
    if (t.status == TradeStatus::pendingAcceptance && !creator)
        return dpT("مطلوب قرارك: اقبل أو عدّل أو ارفض", "Your decision is needed: accept, amend or reject");
    if (isResolved(t)) return dpT("صدر قرار النزاع", "The dispute has been decided");
    return statusLabel(t.status);
}

HeaderView header(const Trade& t) {
    HeaderView h;
    const QString title = t.title.value_or(QString()).trimmed();
    h.title = title.isEmpty() ? t.description : title;
    if (const std::optional<MinorUnits> amount = parseDecimalInteger(t.amountMinor.value_or(QString()).trimmed())) {
        const QString currency = t.currency == u"EGP" ? dpT("جنيه مصري", "Egyptian pound") : t.currency;
        h.amount = formatMinorUnits(*amount) + QLatin1Char(' ') + currency;
    }
    if (!title.isEmpty() && !t.description.trimmed().isEmpty()) h.description = t.description;
    if (!t.publicTradeNumber.value_or(QString()).isEmpty()) h.dealNumber = dpT("رقم الصفقة: ", "Deal number: ") + *t.publicTradeNumber;
    return h;
}

// ---- composition

bool showInspectionSection(const Trade& t) {
    return isBuyer(t) && dpIn(t.status, {TradeStatus::inDelivery, TradeStatus::conditionProofSubmitted});
}

bool productImagesEditable(const Trade& t) {
    return isSeller(t) && dpIn(t.status, {TradeStatus::pendingAcceptance, TradeStatus::awaitingFunding});
}

bool inspectByExpertShown(const Trade& t) {
    return dpIn(t.status, {TradeStatus::fundedAwaitingCommitment, TradeStatus::active, TradeStatus::inDelivery}) &&
           t.disputeStatus.value_or(QString()).trimmed().isEmpty();
}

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
    if (t.inspectionReturn) out.push_back(Card::inspectionReturn);
    out.push_back(Card::mercy);
    out.push_back(Card::closing);
    if (t.payout) out.push_back(Card::payout);
    if (t.status == TradeStatus::completed && buyer) out.push_back(Card::sellerRating);
    out.push_back(Card::facts);
    out.push_back(Card::productImages);
    out.push_back(Card::milestones);
    const bool inspection = showInspectionSection(t);
    if (inspection) out.push_back(Card::inspection);
    if (t.status == TradeStatus::awaitingFunding && buyer) out.push_back(Card::fundingLimit);
    if (!dpIn(t.status, {TradeStatus::completed, TradeStatus::cancelled, TradeStatus::refunded, TradeStatus::expired}))
        out.push_back(Card::visitConsent);
    out.push_back(Card::inspectionPublish);
    if (!inspection) out.push_back(Card::inspectByExpert);
    out.push_back(Card::actions);
    out.push_back(Card::timeline);
    if (!dpIn(t.status, {TradeStatus::pendingAcceptance, TradeStatus::awaitingFunding, TradeStatus::cancelled,
                         TradeStatus::expired, TradeStatus::unknown}))
        out.push_back(Card::sealEntry);
    return out;
}

QString sealLocation(const Trade& t) {
    return AppRoutes::tradeSealPath(t.tradeId) + QStringLiteral("?role=") +
           QString::fromUtf8(QUrl::toPercentEncoding(t.myRole.value_or(QString()).toLower()));
}

// ---- action section

ActionSectionView actionSection(const Trade& t, const ActionInputs& in) {
    using S = Control::Style;
    ActionSectionView v;
    const bool idle = !in.busy;
    if (t.amendmentPending) {
        v.shape = ActionSectionView::Shape::amendment;
        v.controls.push_back(dpChatButton());
        return v;
    }
    if (t.status == TradeStatus::disputed) {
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
    if ((s == TradeStatus::pendingAcceptance && in.creator) || s == TradeStatus::awaitingFunding)
        v.controls.push_back(dpControl("tradeDetailCancelUnpaidButton", "ألغِ الصفقة", "Cancel the deal", S::outlined, Tone::danger,
                                       Handler::cancelUnpaid, idle));
    if (buyer && dpIn(s, {TradeStatus::fundedAwaitingCommitment, TradeStatus::active}))
        v.controls.push_back(dpControl("tradeDetailBuyerCancelButton", "إلغاء الصفقة قبل التسليم", "Cancel the deal before delivery",
                                       S::outlined, Tone::danger, Handler::buyerCancel, idle));
    if (s == TradeStatus::inDelivery && buyer && t.deliveryType == TradeDeliveryType::physical)
        v.controls.push_back(dpControl("tradeDetailBuyerReturnButton", "لم تعجبني: أُرجعها للبائع", "Not for me: return it to the seller",
                                       S::outlined, Tone::warning, Handler::buyerReturn, idle));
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
        Control accept = dpControl("tradeDetailConfirmProductButton", "قبول المنتج وتحويل المستحق للبائع",
                                   "Accept product and release the seller’s payment", S::filled, Tone::success, Handler::confirm,
                                   in.inspectionStarted && idle);
        if (!in.inspectionStarted)
            accept.note = dpT("اضغط «ابدأ الفحص» أولًا لتوثيق الاستلام، ثم يتفعّل قبول المنتج.",
                              "Tap «Start inspection» first to document receipt, then accepting the product becomes available.");
        else accept.spinner = in.busy;
        v.controls.push_back(accept);
        v.controls.push_back(dpControl("tradeDetailOpenDisputeButton", "فتح نزاع", "Open a dispute", S::outlined, Tone::danger,
                                       Handler::openDispute, idle));
    }
    v.controls.push_back(dpChatButton());
    return v;
}

// ---- amendments

QStringList amendmentSummary(const Trade& t) {
    QStringList out;
    const QString unit = displayCurrency(t.currency);
    if (const std::optional<MinorUnits> amount = parseDecimalInteger(t.amendmentProposedAmount.value_or(QString()).trimmed()))
        out << dpT("المبلغ الجديد: ", "New amount: ") + formatMinorUnits(*amount) + QLatin1Char(' ') + unit;
    if (!t.amendmentProposedChanges) return out;
    const json::Object& c = *t.amendmentProposedChanges;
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
    if (present("delivery_deadline_at")) out << dpT("موعد التسليم مُحدَّث", "Delivery date updated");
    if (present("payment_methods")) out << dpT("طرق الدفع مُحدَّثة", "Payment methods updated");
    if (auto v = present("cancellation_fee_minor")) {
        if (const std::optional<MinorUnits> fee = parseDecimalInteger(v->trimmed())) {
            if (*fee == 0) out << dpT("إزالة الشرط الجزائي", "Remove the penalty clause");
            else out << dpT("الشرط الجزائي الجديد: ", "New penalty clause: ") + formatMinorUnits(*fee) + QLatin1Char(' ') + unit;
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
    v.answerable = !requestedByMe;
    return v;
}

AmendStart AmendStart::of(const Trade& t) {
    AmendStart s;
    if (auto a = parseDecimalInteger(t.amountMinor.value_or(QString()).trimmed())) s.amount = dpNoComma(formatMinorUnits(*a));
    s.description = t.description;
    s.condition = t.conditionDescription.value_or(QString());
    if (auto f = parseDecimalInteger(t.cancellationFeeMinor.value_or(QString()).trimmed()); f && *f != 0)
        s.cancellationFee = dpNoComma(formatMinorUnits(*f));
    s.deliveryType = t.deliveryType;
    return s;
}

std::variant<json::Object, QString> submitAmendment(const Trade& t, const AmendStart& start, const AmendDraft& d) {
    json::Object changes;
    std::optional<MinorUnits> proposedAmount;
    const QString a = normalizeAmountInput(d.amount);
    if (!a.isEmpty() && a != start.amount) {
        if (!dpMoneyPattern().match(a).hasMatch()) return dpT("أدخل مبلغًا صحيحًا", "Enter a valid amount");
        changes.insert(QStringLiteral("proposed_amount"), json::Value(a));
        proposedAmount = parseMajorToMinorUnits(a);
    }
    const QString desc = d.description.trimmed();
    if (!desc.isEmpty() && desc != t.description) {
        if (desc.size() < 5) return dpT("الوصف قصير جدًّا", "The description is too short");
        changes.insert(QStringLiteral("proposed_description"), json::Value(desc));
    }
    if (t.tradeType == TradeType::conditional) {
        const QString c = d.condition.trimmed();
        if (!c.isEmpty() && c != t.conditionDescription.value_or(QString()) && c.size() >= 10)
            changes.insert(QStringLiteral("proposed_condition"), json::Value(c));
    }
    if (d.deliveryType != t.deliveryType)
        changes.insert(QStringLiteral("proposed_delivery_type"), json::Value(trade_wire::deliveryTypeToWire(d.deliveryType)));
    QString fee = normalizeAmountInput(d.cancellationFee);
    if (fee != start.cancellationFee) {
        if (fee.isEmpty()) fee = QStringLiteral("0");
        if (!dpMoneyPattern().match(fee).hasMatch())
            return dpT("أدخل شرطًا جزائيًّا صحيحًا أو اترك الخانة فارغة", "Enter a valid penalty clause or leave the field empty");
        const MinorUnits feeMinor = parseMajorToMinorUnits(fee).value_or(0);
        const MinorUnits against =
            proposedAmount ? *proposedAmount : parseDecimalInteger(t.amountMinor.value_or(QString()).trimmed()).value_or(0);
        if (feeMinor > 0 && against > 0 && feeMinor >= against)
            return dpT("الشرط الجزائي يجب أن يكون أقل من مبلغ الصفقة", "The penalty clause must be less than the deal amount");
        changes.insert(QStringLiteral("proposed_cancellation_fee"), json::Value(fee));
    }
    if (changes.isEmpty()) return dpT("لم تُغيّر أي خانة", "You haven't changed any field");
    const QString reason = d.reason.trimmed();
    if (reason.size() < 10)
        return dpT("اكتب سبب التعديل (١٠ أحرف على الأقل)", "Write the reason for the amendment (at least 10 characters)");
    changes.insert(QStringLiteral("reason"), json::Value(reason));
    return changes;
}

// ---- deadlines

std::optional<DealDeadline> DealDeadline::of(const Trade& t, const QDateTime& now) {
    const bool running = dpIn(t.status, {TradeStatus::active, TradeStatus::fundedAwaitingCommitment});
    if (running && t.deliveryDeadlineAt && *t.deliveryDeadlineAt < now && t.refundUnlocksAt && *t.refundUnlocksAt > now)
        return DealDeadline{DealDeadlineKind::grace, dpT("مهلة السماح", "Grace period"), *t.refundUnlocksAt};
    if (dpIn(t.status, {TradeStatus::pendingAcceptance, TradeStatus::awaitingFunding})) {
        if (!t.expiresAt) return std::nullopt;
        return DealDeadline{DealDeadlineKind::acceptPay, dpT("مهلة القبول والدفع", "Acceptance and payment deadline"), *t.expiresAt};
    }
    if (running) {
        if (!t.deliveryDeadlineAt) return std::nullopt;
        return DealDeadline{DealDeadlineKind::delivery, dpT("موعد التسليم", "Delivery deadline"), *t.deliveryDeadlineAt};
    }
    if (dpIn(t.status, {TradeStatus::inDelivery, TradeStatus::conditionProofSubmitted})) {
        if (!t.deliveredAt) return std::nullopt;
        return DealDeadline{DealDeadlineKind::inspection, dpT("مهلة الفحص", "Inspection period"), t.deliveredAt->addSecs(259200)};
    }
    return std::nullopt;
}

QString formatDealRemaining(qint64 seconds) {
    if (seconds <= 0) return dpT("انقضت المهلة", "Deadline passed");
    const auto two = [](qint64 n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); };
    const QString time = two((seconds / 3600) % 24) + QLatin1Char(':') + two((seconds / 60) % 60) + QLatin1Char(':') + two(seconds % 60);
    const qint64 days = seconds / 86400;
    if (days == 0) return time;
    if (RuntimeLocalizations::isEnglish())
        return QString::number(days) + (days == 1 ? QStringLiteral(" day · ") : QStringLiteral(" days · ")) + time;
    const QString word = days == 1 ? QStringLiteral(" يوم · ") : days == 2 ? QStringLiteral(" يومان · ") : QStringLiteral(" أيام · ");
    return QString::number(days) + word + time;
}

QString explainDeadline(DealDeadlineKind kind) {
    switch (kind) {
    case DealDeadlineKind::acceptPay: return dpT("تنتهي صلاحية الصفقة إن لم تكتمل هذه الخطوة", "The deal expires if this step is not completed");
    case DealDeadlineKind::delivery: return dpT("الموعد المتّفق عليه للتسليم", "The agreed delivery date");
    case DealDeadlineKind::grace: return dpT("بعدها يستطيع المشتري استرداد مبلغه كاملًا", "Afterwards the buyer can recover the full amount");
    case DealDeadlineKind::inspection: break;
    }
    return dpT("التأكيد التلقائي وتحويل المبلغ للبائع إن لم تعترض",
               "The product is confirmed automatically and the seller is paid if you do not object");
}

Tone chipTone(qint64 remainingSeconds) {
    if (remainingSeconds <= 0) return Tone::danger;
    if (remainingSeconds / 60 < 60) return Tone::warning;
    return Tone::secondary;
}

std::optional<MercyView> mercy(const Trade& t, bool buyer, const QDateTime& now) {
    if (!buyer || !dpIn(t.status, {TradeStatus::fundedAwaitingCommitment, TradeStatus::active})) return std::nullopt;
    if (!t.deliveryDeadlineAt || *t.deliveryDeadlineAt > now) return std::nullopt;
    MercyView v;
    v.graceOver = !t.refundUnlocksAt || !(*t.refundUnlocksAt > now);
    if (v.graceOver) {
        v.body = dpT("لم يسلّم البائع في الموعد ولا في مهلة السماح. أمهله وقتًا إضافيًّا أو استرد مبلغك كاملًا.",
                     "The seller didn't deliver by the date or within the grace period. Give them more time or take a full refund.");
        v.refundLabel = dpT("استرد فلوسي", "Refund my money");
    } else {
        QString grace;
        const qint64 left = now.secsTo(*t.refundUnlocksAt);
        if (left >= 0) {
            const qint64 hours = left / 3600;
            grace = hours < 1 ? dpT("يتاح الاسترداد بعد ", "Refund available in ") + QString::number(left / 60) + dpT(" دقيقة", " min")
                              : dpT("يتاح الاسترداد بعد ", "Refund available in ") + QString::number(hours) + dpT(" ساعة", " h");
        }
        v.body = dpT("لم يسلّم البائع في الموعد. يمكنك إمهاله الآن — ", "The seller didn't deliver on time. You can give them more time now — ") +
                 grace + QLatin1Char('.');
        v.refundLabel = dpT("الاسترداد بعد مهلة السماح", "Refund after the grace period");
    }
    return v;
}

// ---- closing and shipment proof

std::optional<ClosingOutcome> closingOutcome(const Trade& t) {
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
    case TradeStatus::cancelled:
        return ClosingOutcome{dpT("أُلغيت الصفقة", "The deal was cancelled"),
                              dpT("إن كنت قد دفعت فقد رُدّ مبلغك إلى محفظتك (بعد خصم أي شرط جزائي متفق عليه في الشروط).",
                                  "If you had paid, your money was refunded to your wallet (after deducting any penalty clause agreed in the terms)."),
                              Tone::muted};
    case TradeStatus::completed: {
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
    default: return std::nullopt;
    }
}

std::vector<std::pair<QString, QString>> closingMoneyRows(const Trade& t) {
    std::vector<std::pair<QString, QString>> rows;
    const std::optional<MinorUnits> amount = minorOrNull(t.amountMinor);
    if (!amount) return rows;
    const std::optional<MinorUnits> platformFee = minorOrNull(t.platformFeeMinor);
    const QString value = dpT("قيمة الصفقة", "Deal value");
    const auto money = [&](const MinorUnits& m) { return minorLabel(QString::fromStdString(m.str()), t.currency); };
    if (isResolved(t)) {
        rows.emplace_back(value, money(*amount));
        return rows;
    }
    if (t.status == TradeStatus::completed) {
        if (!t.settlement) return rows;
        const TradeSettlement& st = *t.settlement;
        rows.emplace_back(value, minorLabel(st.amountMinor, t.currency));
        rows.emplace_back(dpT("عمولة CorvelPay", "Corvel Pay commission"), minorLabel(st.platformFeeMinor, t.currency));
        if (st.pspFeeApplied) rows.emplace_back(dpT("رسوم بوابة الدفع", "Payment gateway fees"), minorLabel(st.pspFeeMinor, t.currency));
        rows.emplace_back(dpT("صافي البائع", "Seller's net"), minorLabel(st.netToSellerMinor, t.currency));
        return rows;
    }
    if (dpIn(t.status, {TradeStatus::cancelled, TradeStatus::refunded})) {
        if (!platformFee) return rows;
        MinorUnits penalty = minorOrNull(t.cancellationFeeMinor).value_or(0);
        if (penalty < 0) penalty = 0;
        if (penalty > *amount) penalty = *amount;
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

bool sellerWalletShortcut(const Trade& t) {
    return t.status == TradeStatus::completed && !isResolved(t) && isSeller(t) && !t.payout;
}

std::optional<ShipmentProofView> shipmentProof(const Trade& t) {
    const QString proof = t.deliveryProof.value_or(QString()).trimmed();
    if (proof.isEmpty()) return std::nullopt;
    if (!dpIn(t.status, {TradeStatus::inDelivery, TradeStatus::conditionProofSubmitted, TradeStatus::buyerConfirmed,
                         TradeStatus::completed}))
        return std::nullopt;
    const bool shipping = t.deliveryMethod == TradeDeliveryMethod::shipping;
    return ShipmentProofView{shipping ? dpT("بيانات الشحن", "Shipment details") : dpT("إثبات التسليم", "Delivery proof"), proof, shipping};
}

QString shipmentProofText(const QString& carrier, const QString& tracking) {
    QStringList parts;
    if (!carrier.trimmed().isEmpty()) parts << dpT("شركة الشحن: ", "Carrier: ") + carrier.trimmed();
    if (!tracking.trimmed().isEmpty()) parts << dpT("رقم التتبّع: ", "Tracking number: ") + tracking.trimmed();
    if (parts.isEmpty()) return dpT("شُحنت الصفقة", "The deal has been shipped");
    return parts.join(QStringLiteral(" — "));
}

// ---- follow-up

bool FollowUpView::empty() const {
    return !statusLine && !remind && !remindLater && !extend && !renewLine && !linkOpens && !reorderLine && links.empty();
}

FollowUpView followUp(const Trade& t, bool busy, const std::function<bool(const QString&)>& inAppLocation) {
    using S = Control::Style;
    FollowUpView v;
    if (!t.followUp || t.followUp->isEmpty()) return v;
    const TradeFollowUp& f = *t.followUp;
    if (f.canRemind || f.remindAvailableAt || f.canExtend) {
        if (t.status == TradeStatus::awaitingFunding) v.statusLine = dpT("الصفقة تنتظر دفع المشتري", "The deal is waiting for the buyer to pay");
        else if (t.status == TradeStatus::pendingAcceptance)
            v.statusLine = dpT("الصفقة تنتظر ردّ الطرف الآخر", "The deal is waiting for the other party to answer");
    }
    if (f.canRemind) {
        v.remind = t.status == TradeStatus::awaitingFunding
                       ? dpControl("dealFollowUpRemind", "ذكّر المشتري بالدفع", "Remind the buyer to pay", S::filled, Tone::accent, Handler::none, !busy)
                       : dpControl("dealFollowUpRemind", "ذكّر الطرف الآخر", "Remind the other party", S::filled, Tone::accent, Handler::none, !busy);
    } else if (f.remindAvailableAt) {
        const QTime time = f.remindAvailableAt->toLocalTime().time();
        const int h = time.hour() % 12 == 0 ? 12 : time.hour() % 12;
        const QString mark = time.hour() < 12 ? dpT("ص", "AM") : dpT("م", "PM");
        v.remindLater = dpT("وصله تذكير — تستطيع تذكيره مرّة أخرى بعد ", "Reminder sent — you can remind again after ") +
                        QString::number(h) + QLatin1Char(':') + QStringLiteral("%1").arg(time.minute(), 2, 10, QLatin1Char('0')) +
                        QLatin1Char(' ') + mark;
    }
    if (f.canExtend) {
        Control c = dpControl("dealFollowUpExtend", "", "", S::outlined, Tone::neutral, Handler::none, !busy);
        c.label = tr2(QStringLiteral("مدّد المهلة (يبقى ") + QString::number(f.extendLeft) + QLatin1Char(')'),
                      QStringLiteral("Extend the time (") + QString::number(f.extendLeft) + QStringLiteral(" left)"));
        v.extend = c;
    }
    if (f.canRenew) {
        v.renewLine = dpT("انتهت هذه الصفقة دون دفع", "This deal ended without payment");
        v.renew = dpControl("dealFollowUpRenew", "أعد إرسال الصفقة", "Send the deal again", S::filled, Tone::accent, Handler::none, !busy);
    }
    if (f.linkOpens) {
        v.linkOpens = *f.linkOpens == 0 ? dpT("لم يفتح أحد رابط الصفقة بعد", "Nobody has opened the deal link yet")
                                        : tr2(QStringLiteral("فُتح رابط الصفقة ") + QString::number(*f.linkOpens) + QStringLiteral(" مرّة"),
                                              QStringLiteral("The deal link was opened ") + QString::number(*f.linkOpens) +
                                                  QStringLiteral(" times"));
    }
    const QString reorderLine = dpT("اكتملت الصفقة — تريد مثلها مرّة أخرى؟", "Deal completed — want the same again?");
    if (f.canReorder) {
        v.reorderLine = reorderLine;
        v.reorder = dpControl("dealReorder", "اطلبها مرّة أخرى", "Order it again", S::filled, Tone::accent, Handler::none, !busy);
    } else if (f.reorderOfferPath) {
        // A path from the server is followed only when it is one of the app's own locations.
        const QString location = QLatin1Char('/') + *f.reorderOfferPath;
        if (inAppLocation && inAppLocation(location)) {
            v.reorderLine = reorderLine;
            v.reorder = dpControl("dealReorderFromShowroom", "اطلبها مرّة أخرى من المعرض", "Order it again from the showroom", S::filled,
                                  Tone::accent, Handler::none, true);
            v.reorderLocation = location;
        }
    }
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

// ---- milestones

std::optional<std::size_t> currentMilestone(const std::vector<TradeMilestone>& milestones) {
    for (std::size_t i = 0; i < milestones.size(); ++i)
        if (milestones[i].status != u"RELEASED") return i;
    return std::nullopt;
}

QString milestoneAmount(const TradeMilestone& m, const QString& currency) {
    const std::optional<MinorUnits> gross = parseDecimalInteger(m.grossMinor.trimmed());
    if (!gross) return QStringLiteral("—");
    const MinorUnits magnitude = *gross < 0 ? MinorUnits(-*gross) : *gross;
    return (*gross < 0 ? QStringLiteral("-") : QString()) + QString::fromStdString(MinorUnits(magnitude / 100).str()) +
           QLatin1Char('.') + QStringLiteral("%1").arg(int(magnitude % 100), 2, 10, QLatin1Char('0')) + QLatin1Char(' ') +
           displayCurrency(currency);
}

QString milestoneHeading(const TradeMilestone& m) {
    QString h = dpT("المرحلة ", "Milestone ") + QString::number(m.milestoneNum) + QLatin1Char('/') + QString::number(m.totalMilestones);
    if (!m.title.value_or(QString()).isEmpty()) h += QStringLiteral(" · ") + *m.title;
    return h;
}

std::pair<QString, Tone> milestoneChip(const QString& status) {
    if (status == u"RELEASED") return {dpT("حُرِّرت", "Released"), Tone::success};
    if (status == u"DELIVERED") return {dpT("بانتظار قبولك", "Awaiting your acceptance"), Tone::warning};
    return {dpT("قيد الانتظار", "Pending"), Tone::muted};
}

QString milestoneErrorMessage(const QString& code) {
    if (code == u"INSUFFICIENT_ROLE") return dpT("هذا الإجراء ليس من صلاحيتك", "You are not allowed to perform this action");
    if (code == u"INVALID_TRANSITION") return dpT("لا يمكن تنفيذ هذا الإجراء الآن", "This action cannot be performed now");
    if (code == u"DISPUTE_OPEN") return dpT("يوجد نزاعٌ مفتوح على الصفقة", "The deal has an open dispute");
    if (code == u"ACCOUNT_FROZEN") return dpT("الحساب موقوف", "The account is frozen");
    return dpT("تعذّر تنفيذ الإجراء", "Could not perform the action");
}

// ---- payout

PayoutView payout(const TradePayout& p) {
    PayoutView v;
    const bool returned = p.status == u"RETURNED";
    if (p.status == u"DONE") {
        v.sentence = dpT("وصل ثمن صفقتك إلى حسابك.", "Your deal money reached your account.");
        v.tone = Tone::success;
    } else if (p.status == u"FAILED") {
        v.sentence = dpT("تعذّر تحويل ثمن صفقتك إلى حسابك. راجع حساب استلام أموالك، وسنعيد التحويل فور حفظه.",
                         "We could not transfer your deal money to your account. Check your payout account — we send it again as "
                         "soon as you save it.");
        v.tone = Tone::danger;
        v.fix = true;
    } else if (returned) {
        v.sentence = dpT("أُضيف ثمن صفقتك إلى محفظة صفقاتك في CorvelPay.", "Your deal money was added to your deal wallet in CorvelPay.");
        v.tone = Tone::lightAccent;
    } else if (p.status == u"HELD") {
        v.sentence = dpT("تحويل ثمن صفقتك قيد المراجعة، وسنُبلغك فور إتمامه.",
                         "The transfer of your deal money is under review. We will tell you as soon as it is done.");
        v.tone = Tone::warning;
    } else {
        v.sentence = dpT("ثمن صفقتك في الطريق إلى حسابك.", "Your deal money is on its way to your account.");
        v.tone = Tone::information;
    }
    if (!returned) {
        if (p.issuer == u"vodafone") v.destination = dpT("فودافون كاش", "Vodafone Cash");
        else if (p.issuer == u"etisalat") v.destination = dpT("اتصالات كاش", "e& cash");
        else if (p.issuer == u"orange") v.destination = dpT("أورنج كاش", "Orange Cash");
        else if (p.issuer == u"bank_wallet") v.destination = dpT("وي باي", "WE Pay");
        else if (p.destinationType == u"MOBILE_WALLET") v.destination = dpT("محفظة إلكترونية", "Mobile wallet");
        else v.destination = dpT("حساب بنكي", "Bank account");
        v.maskedRef = p.maskedRef;
    }
    return v;
}

QString payoutAccountTypeLabel(PayoutAccountType type) {
    switch (type) {
    case PayoutAccountType::corvelWallet: return dpT("محفظة CorvelPay", "Corvel Pay wallet");
    case PayoutAccountType::mobileWallet: return dpT("محفظة إلكترونية", "Mobile wallet");
    case PayoutAccountType::bankAccount: return dpT("حساب بنكي", "Bank account");
    case PayoutAccountType::instapay: break;
    }
    return dpT("إنستا باي", "InstaPay");
}

PayoutSummaryView payoutSummary(const PayoutAccount& a, const std::vector<PayoutWalletProvider>& providers,
                                const std::vector<PayoutBank>& banks) {
    PayoutSummaryView v;
    v.typeLabel = payoutAccountTypeLabel(a.type);
    const bool inApp = a.type == PayoutAccountType::corvelWallet;
    if (inApp)
        v.walletNote = dpT("يبقى ثمن مبيعاتك في «محفظة الصفقات» داخل التطبيق، وتدفع منه صفقاتك القادمة.",
                           "The price of what you sell stays in your «deals wallet» in the app, and you pay your next deals from it.");
    QString institution;
    if (a.type == PayoutAccountType::mobileWallet) {
        for (const PayoutWalletProvider& p : providers)
            if (p.code == a.provider.value_or(QString())) {
                institution = p.localizedName();
                break;
            }
    } else if (a.type == PayoutAccountType::bankAccount) {
        bool found = false;
        for (const PayoutBank& b : banks)
            if (b.code == a.bankCode.value_or(QString())) {
                institution = b.localizedName();
                found = true;
                break;
            }
        if (!found) institution = a.bankName.value_or(QString());
    }
    if (!institution.trimmed().isEmpty()) v.institution = institution;
    v.maskedRef = a.maskedReference();
    if (!a.accountName.value_or(QString()).trimmed().isEmpty()) v.holder = *a.accountName;
    v.changeLabel = inApp ? dpT("أضف حسابًا", "Add an account") : dpT("تغيير", "Change");
    return v;
}

// ---- facts and labels

std::optional<MinorUnits> minorOrNull(const std::optional<QString>& text) {
    if (!text || text->isEmpty()) return std::nullopt;
    return parseDecimalInteger(*text);
}

QString minorLabel(const QString& minor, const QString& currency) {
    const std::optional<MinorUnits> value = parseDecimalInteger(minor);
    if (!value) return QStringLiteral("—");
    const QString word = currency == u"EGP" ? dpT("جنيه", "EGP") : currency;
    return formatMinorUnits(*value) + QLatin1Char(' ') + word;
}

QString amountLabel(const Trade& t) {
    const QString raw = t.amountMinor.value_or(QString());
    if (raw.isEmpty()) return dpT("غير محدد", "Not specified");
    if (!parseDecimalInteger(raw)) return raw + QLatin1Char(' ') + t.currency;
    return minorLabel(raw, t.currency);
}

QString fundingSourceLabel(std::optional<TradeFundingSource> source) {
    if (!source) return dpT("غير محدد", "Not specified");
    switch (*source) {
    case TradeFundingSource::escrow: return dpT("محفظة الصفقة (رصيد الضمان)", "Deal wallet (escrow balance)");
    case TradeFundingSource::meeza: return dpT("محفظة CorvelPay", "Corvel Pay wallet");
    case TradeFundingSource::viban: break;
    }
    return dpT("الحساب البنكي الافتراضي", "Virtual bank account");
}

QString tradeTypeLabel(TradeType type) {
    switch (type) {
    case TradeType::directSale: return dpT("منتج فعلي", "Physical product");
    case TradeType::service: return dpT("خدمة", "Service");
    case TradeType::conditional: return dpT("صفقة مشروطة", "Conditional deal");
    case TradeType::timeBound: break;
    }
    return dpT("صفقة بمهلة", "Time-bound deal");
}

QString roleLabel(const QString& role) {
    const QString r = role.trimmed().toLower();
    if (r == u"buyer") return dpT("مشتري", "Buyer");
    if (r == u"seller") return dpT("بائع", "Seller");
    return dpT("طرف في الصفقة", "Party to the deal");
}

QString deliveryLabel(TradeDeliveryType type) {
    switch (type) {
    case TradeDeliveryType::physical: return dpT("تسليم مادي", "Physical delivery");
    case TradeDeliveryType::digital: return dpT("تسليم رقمي", "Digital delivery");
    case TradeDeliveryType::service: break;
    }
    return dpT("خدمة", "Service");
}

QString deliveryMethodLabel(TradeDeliveryMethod method) {
    switch (method) {
    case TradeDeliveryMethod::shipping: return dpT("شحن وتوصيل", "Shipping and delivery");
    case TradeDeliveryMethod::inPerson: return dpT("تسليم شخصي (باليد)", "In-person handover");
    case TradeDeliveryMethod::digital: break;
    }
    return dpT("تسليم رقمي", "Digital delivery");
}

QString paymentMethodLabel(TradePaymentMethod method) {
    switch (method) {
    case TradePaymentMethod::corvelWallet: return dpT("محفظة CorvelPay", "CorvelPay wallet");
    case TradePaymentMethod::viban: return dpT("حساب بنكي إلكتروني", "Virtual bank account");
    case TradePaymentMethod::eWallet: return dpT("محفظة إلكترونية", "Digital wallet");
    case TradePaymentMethod::visa: return dpT("فيزا / بطاقة بنكية", "Visa / bank card");
    case TradePaymentMethod::instapay: return dpT("انستا باي", "InstaPay");
    case TradePaymentMethod::bankTransfer: break;
    }
    return dpT("تحويل بنكي", "Bank transfer");
}

namespace {
std::optional<QString> dpPartyLabel(const std::optional<QString>& name, const std::optional<QString>& account) {
    const QString n = name.value_or(QString()).trimmed();
    if (!n.isEmpty()) return n;
    const QString a = account.value_or(QString()).trimmed();
    if (!a.isEmpty()) return a;
    return std::nullopt;
}
}  // namespace

std::optional<QString> buyerLabel(const Trade& t) { return dpPartyLabel(t.buyerName, t.buyerAccount); }
std::optional<QString> sellerLabel(const Trade& t) { return dpPartyLabel(t.sellerName, t.sellerAccount); }

bool identityNotice(const Trade& t) { return t.myRole.value_or(QString()) == u"seller" && t.sellerVerified == false; }

std::vector<FactRow> facts(const Trade& t) {
    std::vector<FactRow> rows;
    rows.push_back({dpT("المبلغ", "Amount"), amountLabel(t)});
    if (t.settlement) {
        rows.push_back({dpT("عمولة CorvelPay", "Corvel Pay commission"), minorLabel(t.settlement->platformFeeMinor, t.currency)});
        if (t.settlement->pspFeeApplied)
            rows.push_back({dpT("رسوم بوابة الدفع", "Payment gateway fees"), minorLabel(t.settlement->pspFeeMinor, t.currency)});
        rows.push_back({dpT("صافي البائع", "Seller's net"), minorLabel(t.settlement->netToSellerMinor, t.currency)});
    }
    if (const std::optional<MinorUnits> fee = minorOrNull(t.cancellationFeeMinor); fee && *fee > 0)
        rows.push_back({dpT("رسوم إلغاء المشتري قبل التسليم", "Buyer's pre-delivery cancellation fees"),
                        minorLabel(*t.cancellationFeeMinor, t.currency)});
    if (t.fundingSource) rows.push_back({dpT("مصدر التمويل", "Funding source"), fundingSourceLabel(t.fundingSource)});
    rows.push_back({dpT("دورك", "Your role"), roleLabel(t.myRole.value_or(QString()))});
    rows.push_back({dpT("نوع الصفقة", "Deal type"), tradeTypeLabel(t.tradeType)});
    if (t.deliveryMethod) rows.push_back({dpT("طريقة التسليم", "Delivery method"), deliveryMethodLabel(*t.deliveryMethod)});
    if (!t.conditionDescription.value_or(QString()).isEmpty()) rows.push_back({dpT("الشرط", "Condition"), *t.conditionDescription});
    if (!t.additionalTerms.value_or(QString()).trimmed().isEmpty())
        rows.push_back({dpT("شروط إضافية", "Additional terms"), t.additionalTerms->trimmed()});
    if (auto b = buyerLabel(t)) rows.push_back({dpT("المشتري", "Buyer"), *b, t.buyerVerified == true});
    if (auto s = sellerLabel(t)) rows.push_back({dpT("البائع", "Seller"), *s, t.sellerVerified == true});
    const QString sep = dpT("، ", ", ");
    const auto join = [&](const std::vector<TradePaymentMethod>& list) {
        QStringList parts;
        for (TradePaymentMethod m : list) parts << paymentMethodLabel(m);
        return parts.join(sep);
    };
    if (!t.sellerReceiveMethods.empty()) rows.push_back({dpT("البائع يستقبل عبر", "Seller receives via"), join(t.sellerReceiveMethods)});
    if (!t.buyerPayMethods.empty()) rows.push_back({dpT("المشتري يدفع عبر", "Buyer pays via"), join(t.buyerPayMethods)});
    return rows;
}

// ---- funding

std::vector<FundOption> fundOptions(std::optional<TradeFundingSource> source, const std::vector<TradePaymentMethod>& receive) {
    const auto allows = [&](TradePaymentMethod m) {
        return receive.empty() || std::find(receive.begin(), receive.end(), m) != receive.end();
    };
    std::vector<FundOption> out;
    if (allows(TradePaymentMethod::corvelWallet)) {
        out.push_back({FundChoice::meeza, dpT("محفظة CorvelPay", "Corvel Pay wallet"),
                       dpT("خصم مباشر من رصيد محفظتك", "Charged directly from your wallet balance"),
                       !source || *source == TradeFundingSource::meeza});
        out.push_back({FundChoice::escrow, dpT("محفظة الصفقة (رصيد الضمان)", "Deal wallet (escrow balance)"),
                       dpT("استخدم رصيدك المتاح من صفقات سابقة", "Use your available balance from previous deals"),
                       source == TradeFundingSource::escrow});
    }
    if (allows(TradePaymentMethod::viban))
        out.push_back({FundChoice::viban, dpT("الحساب البنكي الافتراضي", "Virtual bank account"),
                       dpT("خصم من الرصيد المستقر في حسابك الافتراضي", "Charged from the settled balance in your virtual account"),
                       source == TradeFundingSource::viban});
    if (allows(TradePaymentMethod::visa))
        out.push_back({FundChoice::card, dpT("بطاقة بنكية", "Bank card"),
                       dpT("ادفع مباشرة بالبطاقة ويُحجز المبلغ للصفقة في الضمان", "Pay directly by card and hold the deal amount in escrow"),
                       false});
    return out;
}

QString noFundingMethodText() {
    return dpT("لا توجد طريقة دفع متاحة: البائع لم يفعّل طريقة تستطيع الدفع بها. راسله ليضيف طريقة.",
               "No way to pay is available: the seller has not turned on a method you can use. Message them to add one.");
}

QString cardAmountText(const MinorUnits& minor) {
    return QString::fromStdString(MinorUnits(minor / 100).str()) + QLatin1Char('.') +
           QStringLiteral("%1").arg(int(minor % 100), 2, 10, QLatin1Char('0'));
}

QString walletAuthMessage(const QString& code, const std::optional<QString>& serverMessage) {
    if (code == u"INVALID_PIN" || code == u"WALLET_PIN_INVALID") return dpT("رمز المحفظة غير صحيح", "Wrong wallet PIN");
    if (code == u"WALLET_LOCKED" || code == u"WALLET_LOCKED_RETRY")
        return dpT("رمز المحفظة موقوف مؤقتًا بعد محاولات خاطئة", "Your wallet PIN is temporarily locked after failed attempts");
    if (code == u"validation") return dpT("رمز المحفظة غير صالح", "Invalid wallet PIN");
    if (code == u"session_expired") return dpT("انتهت الجلسة — سجّل الدخول من جديد", "Your session has ended — please sign in again");
    if (code == u"network_error") return dpT("تعذّر الاتصال — تحقّق من الشبكة", "Connection failed — check your network");
    if (serverMessage && !serverMessage->isEmpty()) return *serverMessage;
    return dpT("تعذّر تأكيد رمز المحفظة", "Could not confirm your wallet PIN");
}

QString depositErrorMessage(const QString& code, const std::optional<QString>& serverMessage) {
    struct Row {
        const char* code;
        const char* en;
        const char* ar;
    };
    static const Row rows[] = {
        {"card_unavailable", "Bank card payment is unavailable right now", "الدفع بالبطاقة البنكية غير متاح حاليًا"},
        {"not_buyer", "Only the buyer can fund the deal", "المشتري فقط يمكنه تمويل الصفقة"},
        {"trade_not_fundable", "This deal cannot be funded at its current stage", "لا يمكن تمويل هذه الصفقة في حالتها الحالية"},
        {"amount_mismatch", "Could not verify the deal amount, please try again", "تعذّر التحقق من مبلغ الصفقة، أعد المحاولة"},
        {"currency_mismatch", "The deal's currency is not supported for bank card payment", "عملة الصفقة غير مدعومة للدفع بالبطاقة البنكية"},
        {"trade_not_found", "The deal was not found", "الصفقة غير موجودة"},
        {"seller_not_ready",
         "The deal cannot be funded because the seller's account is not ready to receive the funds. Ask the seller to review their "
         "account and complete the receiving requirements, then try again.",
         "لا يمكن تمويل الصفقة الآن لأن حساب البائع غير جاهز لاستلام المبلغ. اطلب من البائع مراجعة حسابه وإكمال متطلبات الاستلام ثم أعد المحاولة."},
        {"unverified_buyer_limit_exceeded",
         "The payment could not be completed because the unverified account reached one of its allowed limits. You can verify the "
         "account to increase the limits, or try again later within the available limit.",
         "تعذر إتمام الدفع لأن الحساب غير المفعّل بلغ أحد الحدود المسموح بها. يمكنك تفعيل الحساب لزيادة الحدود، أو المحاولة لاحقًا ضمن الحد المتاح."},
        {"buyer_account_frozen",
         "Payment is unavailable because your account is currently frozen. Contact support to have the account reviewed.",
         "تعذر الدفع لأن حسابك موقوف حاليًا. تواصل مع الدعم لمراجعة الحساب."},
        {"external_payment_pending",
         "A bank card payment is pending or under review for this deal. Wait for payment or refund confirmation before trying again.",
         "يوجد دفع بالبطاقة جارٍ أو قيد المراجعة لهذه الصفقة. انتظر نتيجة الدفع أو رد المبلغ قبل بدء محاولة جديدة."},
        {"kyc_required", "You must link your SIM before using this payment method", "يلزم ربط شريحتك قبل استخدام وسيلة الدفع هذه"},
        {"session_expired", "Your session has ended, please sign in again", "انتهت الجلسة، سجّل الدخول من جديد"},
        {"rate_limited", "Too many attempts, wait a moment and try again", "محاولات كثيرة، انتظر قليلًا ثم أعد"},
        {"network_error", "Connection failed, check your internet", "تعذّر الاتصال، تحقّق من الإنترنت"},
        {"server_error", "Temporary server error, please try again", "خطأ مؤقت في الخادم، أعد المحاولة"},
    };
    for (const Row& r : rows)
        if (code == QLatin1String(r.code)) return dpT(r.ar, r.en);
    if (serverMessage && !serverMessage->isEmpty()) return *serverMessage;
    return dpT("تعذر بدء الدفع بالبطاقة البنكية", "Could not start the bank card payment");
}

}  // namespace deal_page
