/*
 * Builds two slots for a deal page: the deal's shipments with their answer buttons, and one tile
 * per publish state. Each slot starts hidden, binds to a provider for its deal and rebuilds its
 * column from scratch on every update, so nothing kept in a row or tile survives a reload. An
 * answer button gets a callback that invalidates the shipments provider and then calls the owner's
 * reload, which brings the new state back through the same binding.
 */
#include "app/features/inspections/presentation/trade_shipments_card.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "app/core/l10n/runtime_localizations.h"
#include "app/features/inspections/data/inspections_providers.h"
#include "app/features/inspections/domain/insp_rules.h"
#include "app/features/inspections/presentation/insp_ui.h"
#include "app/features/inspections/presentation/shipment_views.h"
#include "app/core/widgets/shown_with_holder.h"

namespace insp {

namespace {

// Parameters are taken by value so the coroutine frame owns the repository, id and key. A lambda
// that were itself a coroutine would read its captures from the closure, which may be gone by the
// time the call resumes.
QCoro::Task<void> tradeConfirmReceived(std::shared_ptr<ShippingRepository> repo, QString id, QString key) {
    auto t = repo->confirmReceived(id, key);
    co_await std::move(t);
}
// Takes no key, unlike the receipt: the redirect is sent without a money intent.
QCoro::Task<void> tradeRedirect(std::shared_ptr<ShippingRepository> repo, QString id) {
    auto t = repo->redirectToSeller(id);
    co_await std::move(t);
}
QCoro::Task<void> tradeRefuse(std::shared_ptr<ShippingRepository> repo, QString id) {
    auto t = repo->refuseDelivery(id);
    co_await std::move(t);
}

}  // namespace

// The prefixes, conditions and order here repeat those of the buttons in showContent, so change
// both together. A shipment with id 7 that can be received and refused gives shipmentReceived_7,
// then shipmentRefuse_7; one with no flag set gives an empty list.
std::vector<QString> tradeShipmentAnswerKeys(const TrackedShipment& s) {
    std::vector<QString> out;
    if (s.canConfirmReceipt) out.push_back(QStringLiteral("shipmentReceived_") + s.id);
    if (s.canRedirectToMe) out.push_back(QStringLiteral("shipmentRedirect_") + s.id);
    if (s.canRefuse) out.push_back(QStringLiteral("shipmentRefuse_") + s.id);
    return out;
}

TradeShipmentsCard::TradeShipmentsCard(di::ProviderContainer& c, QString tradeId, std::function<void()> reloadDeal, QWidget* parent)
    : QWidget(parent), container_(&c), tradeId_(std::move(tradeId)), reloadDeal_(std::move(reloadDeal)) {
    setObjectName(QStringLiteral("tradeShipmentsSlot"));
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(0, 0, 0, 0);
    hide();
    // Reads the member tradeId_, because the parameter of the same value was already moved from in
    // the initializer list.
    di::bindTo<di::AsyncValue<std::vector<TrackedShipment>>>(bindings_, c, tradeShipmentsProvider(tradeId_),
                                                             [this](const di::AsyncValue<std::vector<TrackedShipment>>& v) {
                                                                 const auto* list = v.valueOrNull();
                                                                 // The error test matters even when a value is
                                                                 // present: a failed reload that still carries the
                                                                 // earlier list hides the card, while
                                                                 // InspectionPublishCard goes on showing its last
                                                                 // list.
                                                                 if (!list || v.hasError()) {
                                                                     // Loading, failed or none: nothing at all, no gap.
                                                                     inspClear(column_);
                                                                     hide();
                                                                     return;
                                                                 }
                                                                 show(*list);
                                                             });
}

// This overload hides QWidget::show() for calls made on this type, so the card becomes visible
// through setShownWithHolder instead. inspShowAdded also runs after an empty list, when the column
// has just been cleared.
void TradeShipmentsCard::show(const std::vector<TrackedShipment>& list) {
    showContent(list);
    inspShowAdded(column_);
}

void TradeShipmentsCard::showContent(const std::vector<TrackedShipment>& list) {
    inspClear(column_);
    if (list.empty()) {
        hide();
        return;
    }
    QFrame* card = inspCard(QStringLiteral("tradeShipmentsCard"), Tone::neutral, this);
    // The cast is unchecked: it relies on inspCard having installed a QVBoxLayout on the frame it
    // returns.
    auto* col = static_cast<QVBoxLayout*>(card->layout());
    col->addWidget(inspText(tr2(QStringLiteral("شحنات هذه الصفقة"), QStringLiteral("Shipments of this deal")), card, true));
    col->addWidget(inspText(tr2(QStringLiteral("أعطِ مندوب الشحن رمز الشحنة ليتأكّد أنّها الشحنة الصحيحة."),
                                QStringLiteral("Give the courier the shipment code so they know it is the right parcel.")),
                            card, false, Tone::muted));
    // Copied into locals so that the callback below captures no `this`. Reloading replaces the
    // rows, and the callback must not depend on the card that made it; the container, held by
    // pointer, has to outlive both.
    di::ProviderContainer* c = container_;
    const QString tradeId = tradeId_;
    const std::function<void()> reload = reloadDeal_;
    // After an answer: the shipments first, then the deal's own state.
    const auto done = [c, tradeId, reload] {
        c->invalidate(tradeShipmentsProvider(tradeId));
        // The owner may pass an empty function, and calling one would throw.
        if (reload) reload();
    };
    for (const TrackedShipment& s : list) {
        // A rule goes above each shipment, the first included, which also sets the rows apart from
        // the heading.
        auto* line = new QFrame(card);
        line->setFrameShape(QFrame::HLine);
        col->addWidget(line);
        auto* top = new QHBoxLayout();
        // Stretch 1 gives the code chip the spare width and leaves the status pill at the end of
        // the row.
        top->addWidget(shipmentCodeChip(s.code, card), 1);
        top->addWidget(shipmentStatusPill(s.status, card));
        col->addLayout(top);
        col->addWidget(inspText(shipmentLegLabel(s.leg), card));
        col->addWidget(inspText(s.carrierName ? tr2(QStringLiteral("شركة الشحن: "), QStringLiteral("Carrier: ")) + *s.carrierName
                                              : tr2(QStringLiteral("لم تُحدَّد شركة الشحن بعد"), QStringLiteral("No carrier yet")),
                                card, false, Tone::muted, QStringLiteral("shipmentCarrier_") + s.id));
        // Each of these three helpers may return null, in which case the shipment simply has no
        // such row.
        if (QWidget* w = shipmentStageLine(s, card)) col->addWidget(w);
        if (QWidget* w = shipmentAtExpertBlock(s, card)) col->addWidget(w);
        if (QWidget* w = shipmentPhotosButton(*c, s, card)) col->addWidget(w);
        // The button lambdas run long after this loop, when `s` may no longer exist, so they
        // capture this copy.
        const QString id = s.id;
        // The three answers are tested independently, so one shipment can show several buttons or
        // none.
        if (s.canConfirmReceipt) {
            // The plain run callback is left empty here, since this action runs through runKeyed,
            // set below. The other two answers fill that slot and have no intent.
            ShipmentAction received{QStringLiteral("shipmentReceived_") + id, tr2(QStringLiteral("استلمت الشحنة"), QStringLiteral("I received it")),
                                    tr2(QStringLiteral("تأكّد أنّك استلمت الشحنة فعلًا: بإقرارك تبرأ ذمّة مندوب الشحن منها."),
                                        QStringLiteral("Make sure you really have the parcel: your confirmation releases the courier from it.")),
                                    {}, std::nullopt, {}, done, false, QStringLiteral("check")};
            // The receipt releases custody: a retry after a lost answer carries the same key.
            received.moneyIntent = MoneyIntent{QStringLiteral("shipment-received"), id, {}, {}};
            // The key is an argument, not a capture: whoever runs the action supplies it, and it
            // is passed on to the repository unchanged.
            received.runKeyed = [id](std::shared_ptr<ShippingRepository> r, QString key) { return tradeConfirmReceived(r, id, key); };
            col->addWidget(new ShipmentActionButton(*c, received, card));
        }
        if (s.canRedirectToMe)
            col->addWidget(new ShipmentActionButton(
                *c,
                {QStringLiteral("shipmentRedirect_") + id, tr2(QStringLiteral("أرجعها إليّ لأشحنها بنفسي"), QStringLiteral("Bring it back to me, I will ship it myself")),
                 tr2(QStringLiteral("سيعيد المندوب السلعة إليك بدل توصيلها إلى المشتري، وعليك بعدها أن توصلها إليه بطريقتك. أجر العودة على المشتري."),
                     QStringLiteral("The courier brings the item back to you instead of to the buyer, and you then deliver it your own way. The way back is the buyer\u2019s to pay.")),
                 [id](std::shared_ptr<ShippingRepository> r) { return tradeRedirect(r, id); }, std::nullopt, {}, done, true, QStringLiteral("undo")},
                card));
        if (s.canRefuse)
            col->addWidget(new ShipmentActionButton(
                *c,
                {QStringLiteral("shipmentRefuse_") + id, tr2(QStringLiteral("لم أستلم"), QStringLiteral("Not received")),
                 tr2(QStringLiteral("سترجع السلعة إلى البائع مع المندوب، ولا يُخصم منك إلا رسوم الإلغاء والشحن المذكورة في الصفقة."),
                     QStringLiteral("The item goes back to the seller with the courier, and only the deal\u2019s cancellation and shipping fee is deducted from you.")),
                 [id](std::shared_ptr<ShippingRepository> r) { return tradeRefuse(r, id); }, std::nullopt, {}, done, true, QStringLiteral("block")},
                card));
    }
    column_->addWidget(card);
    // Comes last, so the slot is shown only once the finished card is in its column.
    widgets::setShownWithHolder(this, true);
}

InspectionPublishCard::InspectionPublishCard(di::ProviderContainer& c, QString tradeId, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("inspectionPublishSlot"));
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(0, 0, 0, 0);
    hide();
    // A pointer lets the lambda capture the container by value without copying the container
    // itself.
    di::ProviderContainer* cp = &c;
    di::bindTo<di::AsyncValue<std::vector<ExpertPublishState>>>(
        bindings_, c, tradePublishStatesProvider(tradeId), [this, cp, tradeId](const di::AsyncValue<std::vector<ExpertPublishState>>& v) {
            // The last loaded list; none while the first load runs or after it failed.
            const auto* list = v.valueOrNull();
            // Only states where the user is buyer or seller get a tile. Roles of BUYER, an empty
            // string and SELLER, in that order, give two tiles; if nothing is left, the slot
            // hides.
            std::vector<ExpertPublishState> kept;
            if (list)
                for (const ExpertPublishState& s : *list)
                    if (s.myRole == u"BUYER" || s.myRole == u"SELLER") kept.push_back(s);
            inspClear(column_);
            if (kept.empty()) {
                hide();
                return;
            }
            // Each tile receives its own copy of the state, because `kept` dies when this callback
            // returns.
            for (const ExpertPublishState& s : kept) column_->addWidget(new PublishTile(*cp, s, tradeId, this));
            inspShowAdded(column_);
            widgets::setShownWithHolder(this, true);
        });
}

PublishTile::PublishTile(di::ProviderContainer& c, ExpertPublishState state, QString tradeId, QWidget* parent)
    : QFrame(parent), container_(&c), state_(std::move(state)), tradeId_(std::move(tradeId)) {
    setObjectName(QStringLiteral("publishCard_") + state_.requestId);
    // The object name must be set first, as the selector is built from it: request 12 gives
    // QFrame#publishCard_12. Selecting by name keeps the border off child labels, since QLabel is
    // a QFrame too.
    setStyleSheet(QStringLiteral("QFrame#%1 { border: 1px solid #3A4150; border-radius: 14px; }").arg(objectName()));
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(14, 12, 14, 12);
    col->setSpacing(6);
    render();
}

}  // namespace insp
