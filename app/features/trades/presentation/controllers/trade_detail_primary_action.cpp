// Which one step the deal page offers as its main button, for the deal and the user's side.
#include "app/features/trades/presentation/controllers/trade_detail_flow_support.h"
#include "app/features/trades/presentation/controllers/trade_detail_state_actions.h"

namespace tdf = trade_detail_flow;
using namespace trade_detail_texts;

namespace {

// Completes at once. It lets runPrimaryAction, which is not a coroutine, return a valid task when
// there is nothing to run.
QCoro::Task<void> tdPrimaryNothingToDo() { co_return; }

}  // namespace

// Checks run from general to specific: no deal, then a pending amendment or a running write, then
// the seller's condition proof, then the status. The first match decides, and an empty result
// means no main button.
std::optional<TradePrimaryActionView> TradeDetailScreenState::primaryAction() const {
    using Icon = TradePrimaryActionView::Icon;
    if (!trade_) return std::nullopt;
    const Trade& t = *trade_;
    if (t.amendmentPending || busy_) return std::nullopt;
    const QString r = tdf::role(t);
    // Has to precede the switch, which offers a seller nothing in inDelivery. An overdue delivery
    // is recognised by its raw status, whatever the enum says. Once a proof reference is present
    // this branch no longer applies.
    if (r == u"seller" && t.tradeType == TradeType::conditional && t.conditionProofRef.value_or(QString()).isEmpty() &&
        (t.status == TradeStatus::inDelivery || t.rawStatus.value_or(QString()).trimmed() == u"DeliveryOverdue"))
        return TradePrimaryActionView{TradePrimaryAction::conditionProof,
                                      tr2(QStringLiteral("رفع إثبات الشرط"), QStringLiteral("Upload condition proof")),
                                      Icon::checklist};
    switch (t.status) {
    case TradeStatus::pendingAcceptance:
        // The side that created the deal cannot accept it; it waits for the other one.
        if (isCreator()) return std::nullopt;
        return TradePrimaryActionView{TradePrimaryAction::accept, tr2(QStringLiteral("قبول الصفقة"), QStringLiteral("Accept deal")),
                                      Icon::check};
    case TradeStatus::awaitingFunding:
        if (r != u"buyer") return std::nullopt;
        return TradePrimaryActionView{TradePrimaryAction::fund,
                                      tr2(QStringLiteral("دفع وحجز المبلغ في الضمان"), QStringLiteral("Pay and hold the amount in escrow")),
                                      Icon::lock};
    case TradeStatus::fundedAwaitingCommitment:
        if (r != u"seller") return std::nullopt;
        return TradePrimaryActionView{TradePrimaryAction::commit,
                                      tr2(QStringLiteral("أؤكد الالتزام بتنفيذ الصفقة"),
                                          QStringLiteral("Confirm my commitment to fulfil the deal")),
                                      Icon::assignmentDone};
    // The action is markDelivered throughout; delivery method and trade type change only the words
    // and the icon. Shipping reads the same for goods and services, so the service flag matters
    // just for the in-person and the remaining methods.
    case TradeStatus::active: {
        if (r != u"seller") return std::nullopt;
        const bool service = t.tradeType == TradeType::service;
        if (t.deliveryMethod == TradeDeliveryMethod::shipping)
            return TradePrimaryActionView{TradePrimaryAction::markDelivered, tr2(QStringLiteral("تم الشحن"), QStringLiteral("Shipped")),
                                          Icon::truck};
        if (t.deliveryMethod == TradeDeliveryMethod::inPerson)
            return TradePrimaryActionView{TradePrimaryAction::markDelivered,
                                          service ? tr2(QStringLiteral("تم التنفيذ حضوريًّا"), QStringLiteral("Completed in person"))
                                                  : tr2(QStringLiteral("تم التسليم باليد"), QStringLiteral("Delivered by hand")),
                                          Icon::handshake};
        return TradePrimaryActionView{TradePrimaryAction::markDelivered,
                                      service ? tr2(QStringLiteral("تم تنفيذ الخدمة"), QStringLiteral("Service completed"))
                                              : tr2(QStringLiteral("تم التسليم"), QStringLiteral("Delivered")),
                                      Icon::checkCircle};
    }
    // Both statuses lead the buyer to the same two steps. A seller who reaches this point has no
    // proof to upload and gets no button.
    case TradeStatus::inDelivery:
    case TradeStatus::conditionProofSubmitted:
        if (r != u"buyer") return std::nullopt;
        // Accepting releases the money, so it is offered only once the inspection counts as
        // started. Until then the button starts it, and after a successful start the next call can
        // offer acceptance.
        if (inspectionStarted())
            return TradePrimaryActionView{TradePrimaryAction::confirmProduct,
                                          tr2(QStringLiteral("قبول المنتج وتحويل المستحق للبائع"),
                                              QStringLiteral("Accept product and release the seller’s payment")),
                                          Icon::verified};
        return TradePrimaryActionView{TradePrimaryAction::startInspection,
                                      tr2(QStringLiteral("ابدأ الفحص"), QStringLiteral("Start inspection")), Icon::play};
    // Statuses without a case offer no main step, so a status added later shows no button until it
    // gets one here.
    default: return std::nullopt;
    }
}

// Asks primaryAction() again instead of trusting what was drawn. If the deal changed or a write
// began since the button appeared, the tap runs the step valid now, or nothing.
QCoro::Task<void> TradeDetailScreenState::runPrimaryAction() {
    const std::optional<TradePrimaryActionView> a = primaryAction();
    if (!a) return tdPrimaryNothingToDo();
    switch (a->action) {
    case TradePrimaryAction::conditionProof: return conditionProofFlow();
    case TradePrimaryAction::accept: return accept();
    case TradePrimaryAction::fund: return fund();
    case TradePrimaryAction::commit: return acknowledgeSellerCommitment();
    case TradePrimaryAction::markDelivered: return markDelivered();
    case TradePrimaryAction::confirmProduct: return confirmProduct();
    case TradePrimaryAction::startInspection: return startInspection();
    }
    // Reached only if the action matches no case. An action added to primaryAction() needs its
    // case above, or its button would do nothing.
    return tdPrimaryNothingToDo();
}
