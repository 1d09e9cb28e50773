/*
 * Turns shipments and shipment quotes into painted cards and wires each card's buttons to what
 * they do. Data enters through setShipments or setOffers: every row becomes a PaintedCard, and a
 * handler is stored under the same string key as the button or title it serves, so drawing and
 * behaviour meet only through those keys. For a shipment, the list of allowed actions is worked
 * out first and then feeds both the card and its handlers. The custody actions end in small
 * coroutines that call the shipping repository, and they share one callback that invalidates the
 * shipments provider.
 */
#include "app/features/inspections/presentation/carrier_lists.h"

#include <QPointer>

#include "app/core/l10n/runtime_localizations.h"
#include "app/core/router/app_router.h"
#include "app/core/router/router_provider.h"
#include "app/features/inspections/data/inspections_providers.h"
#include "app/features/inspections/domain/insp_rules.h"
#include "app/features/inspections/presentation/insp_ui.h"
#include "app/core/money/display_formats.h"

namespace insp {

namespace {

QColor carrierTone(Tone t) { return deal_page::toneColor(t); }

// Base style for the lines of both cards: 14 px, and neutral colour when no tone is passed.
// Callers overwrite single fields afterwards where a line differs, as the title and the status
// pill do.
CardLine carrierLine(const QString& text, std::optional<Tone> tone = std::nullopt, bool bold = false) {
    CardLine l;
    l.text = text;
    l.color = carrierTone(tone.value_or(Tone::neutral));
    l.pixelSize = 14;
    l.weight = bold ? 700 : 400;
    return l;
}

// The repository and the strings are taken by value because a coroutine keeps its parameters in
// its own frame: they stay alive while the call is suspended, even if the card that started it is
// gone. The same holds for the three coroutines below.
QCoro::Task<void> shippingPickedUp(std::shared_ptr<ShippingRepository> r, QString id, std::optional<QString> key) {
    auto t = r->pickedUp(id, key);
    co_await std::move(t);
}
QCoro::Task<void> shippingCollected(std::shared_ptr<ShippingRepository> r, QString id, std::optional<QString> key) {
    auto t = r->collectFromExpert(id, key);
    co_await std::move(t);
}
// Unlike the two above, this call and the next take no key, which is why their actions carry no
// keyed variant.
QCoro::Task<void> shippingDelivered(std::shared_ptr<ShippingRepository> r, QString id) {
    auto t = r->markDelivered(id);
    co_await std::move(t);
}
QCoro::Task<void> shippingBack(std::shared_ptr<ShippingRepository> r, QString id) {
    auto t = r->backWithMe(id);
    co_await std::move(t);
}

// Dereferences the account without a check, so a caller must first make sure it is set. Both the
// card and setShipments build the key here, which keeps button and handler in step: account u7 on
// shipment s3 gives chatWith_u7_s3.
QString carrierChatKey(const TrackedShipment& s, const ShipmentParty& p) { return QStringLiteral("chatWith_") + *p.account + QLatin1Char('_') + s.id; }

}  // namespace

// Matches the state text exactly, including case. A state not listed here gives nullopt, and the
// card then leaves the fee line out.
std::optional<QString> shipmentFeeLine(const QString& feeState) {
    if (feeState == u"HELD")
        return tr2(QStringLiteral("أجرك محجوز، ويُصرف لك حين يُقرّ المستلم بالاستلام."),
                   QStringLiteral("Your fee is held, and paid when the recipient confirms receiving it."));
    if (feeState == u"PAID") return tr2(QStringLiteral("صُرف أجرك عن هذه المرحلة."), QStringLiteral("Your fee for this leg has been paid."));
    if (feeState == u"AWAITING_SELLER")
        return tr2(QStringLiteral("أجر هذه المرحلة على البائع، ويُحوَّل لك حين يصله ثمن الصفقة."),
                   QStringLiteral("This leg is the seller\u2019s to pay; it reaches you once the deal\u2019s money reaches them."));
    return std::nullopt;
}

// Each flag on the shipment is tested on its own, so the result can hold none, one or several
// actions, in the order of the tests. The lambdas copy the id instead of referring to the
// shipment, since the actions are stored in handlers that outlive the row passed in.
std::vector<ShipmentAction> carriedShipmentActions(di::ProviderContainer& c, const TrackedShipment& s) {
    std::vector<ShipmentAction> out;
    di::ProviderContainer* cp = &c;
    // Shared by all the actions below. It captures the container and not a widget, so it does not
    // depend on the list or card still existing; the container itself must outlive the actions.
    const auto done = [cp] { cp->invalidate(myShipmentsProvider); };
    const QString id = s.id;
    // Pick-up offers two ways to run: one without a key, which passes nullopt, and one that
    // forwards the key it is given. Both end in the same coroutine, so a change to the call
    // belongs there.
    if (s.canPickUp)
        out.push_back({QStringLiteral("shipmentPickedUp_") + id, tr2(QStringLiteral("استلمت الشحنة كاملة كما هي"), QStringLiteral("I picked it up, complete and as described")),
                       tr2(QStringLiteral("تأكّد أنّ الشحنة كاملة وسليمة قبل الضغط: من هذه اللحظة أنت مسؤول عنها حتى يُقرّ مستلمها."),
                           QStringLiteral("Check the parcel is complete and intact first: from now on you are answerable for it until its recipient confirms.")),
                       [id](std::shared_ptr<ShippingRepository> r) { return shippingPickedUp(r, id, std::nullopt); }, id,
                       [id](std::shared_ptr<ShippingRepository> r, std::optional<QString> key) { return shippingPickedUp(r, id, key); }, done, false,
                       QStringLiteral("inventory_2")});
    // Built like the pick-up, with a plain and a keyed variant, but it calls collectFromExpert and
    // so records a different handover.
    if (s.canCollectFromExpert)
        out.push_back({QStringLiteral("shipmentCollect_") + id, tr2(QStringLiteral("استلمت الشحنة من الخبير"), QStringLiteral("Collected from the expert")),
                       tr2(QStringLiteral("صوّر السلعة الآن، وتأكّد أنها السلعة نفسها التي استلمتها من البائع. من هذه اللحظة أنت مسؤول عنها حتى تسلّمها."),
                           QStringLiteral("Photograph the item now and make sure it is the same item you took from the seller. From this moment you are answerable for it until you hand it over.")),
                       [id](std::shared_ptr<ShippingRepository> r) { return shippingCollected(r, id, std::nullopt); }, id,
                       [id](std::shared_ptr<ShippingRepository> r, std::optional<QString> key) { return shippingCollected(r, id, key); }, done, false,
                       QStringLiteral("photo_camera")});
    // The nullopt and the empty function fill the places where the first two actions put the
    // shipment id and the keyed variant.
    if (s.canHandOver)
        out.push_back({QStringLiteral("shippingDelivered_") + id, tr2(QStringLiteral("سلّمتها للمستلم"), QStringLiteral("I handed it to the recipient")),
                       tr2(QStringLiteral("اضغط فقط بعد أن تُسلّم الشحنة فعلًا لمستلمها."), QStringLiteral("Press only once the parcel has actually been handed to its recipient.")),
                       [id](std::shared_ptr<ShippingRepository> r) { return shippingDelivered(r, id); }, std::nullopt, {}, done, false, QStringLiteral("check")});
    if (s.canConfirmBack)
        out.push_back({QStringLiteral("shipmentBackWithMe_") + id, tr2(QStringLiteral("رجعت الشحنة معي"), QStringLiteral("It is back with me")),
                       tr2(QStringLiteral("بعد الضغط تُفتح شحنة العودة إلى البائع، وتبقى مسؤولًا عنها حتى يُقرّ البائع باستلامها."),
                           QStringLiteral("This opens the return to the seller, and you stay answerable for it until the seller confirms receiving it.")),
                       [id](std::shared_ptr<ShippingRepository> r) { return shippingBack(r, id); }, std::nullopt, {}, done, false, QStringLiteral("undo")});
    return out;
}

// Only builds data: nothing is connected here. The actions should come from carriedShipmentActions
// for the same shipment, because their keys contain its id and setShipments registers handlers
// under those keys.
PaintedCard carriedShipmentCardOf(const TrackedShipment& s, const std::vector<ShipmentAction>& actions) {
    PaintedCard card;
    card.key = QStringLiteral("carriedShipment_") + s.id;
    // The accent border marks a shipment whose canMarkDelivered flag is set; others are muted.
    // Alpha 128 of 255 makes either colour about half transparent.
    QColor border = carrierTone(s.canMarkDelivered ? Tone::accent : Tone::muted);
    border.setAlpha(128);
    card.border = border;
    card.title = carrierLine(shipmentCodeText(s.code), std::nullopt, true);
    card.title.color = QColor(0xD4, 0xB0, 0x74);
    card.title.letterSpacing = 1;
    // The title has a key of its own because it can be pressed: setShipments stores the copy
    // handler under this key, and activating the card by keyboard goes through it too.
    card.titleKey = QStringLiteral("shipmentCode_") + s.code;
    card.trailing = carrierLine(shipmentStatusLabel(s.status), std::nullopt, true);
    card.trailing->color = shipmentStatusColor(s.status);
    card.trailing->pixelSize = 11;
    card.trailingPill = true;
    std::vector<CardLine>& l = card.lines;
    l.push_back(carrierLine(shipmentLegLabel(s.leg), std::nullopt, true));
    // An item name made only of spaces counts as missing, so no bare label is drawn.
    if (s.item && !s.item->trimmed().isEmpty()) l.push_back(carrierLine(tr2(QStringLiteral("السلعة: "), QStringLiteral("Item: ")) + s.item->trimmed()));
    if (s.publicTradeNumber) l.push_back(carrierLine(tr2(QStringLiteral("رقم الصفقة: "), QStringLiteral("Deal number: ")) + *s.publicTradeNumber));
    if (s.from)
        l.push_back(carrierLine(tr2(QStringLiteral("تستلمها من %1: %2"), QStringLiteral("Pick up from the %1: %2")).arg(shipmentRoleLabel(s.from->role), shipmentPartyName(s.from))));
    if (s.to)
        l.push_back(carrierLine(tr2(QStringLiteral("تسلّمها إلى %1: %2"), QStringLiteral("Deliver to the %1: %2")).arg(shipmentRoleLabel(s.to->role), shipmentPartyName(s.to))));
    // With no payer role the line is left out. SELLER selects the seller's wording and any other
    // value the buyer's.
    if (s.payerRole)
        l.push_back(carrierLine(*s.payerRole == u"SELLER" ? tr2(QStringLiteral("أجر هذه المرحلة على البائع"), QStringLiteral("The seller pays for this leg"))
                                                          : tr2(QStringLiteral("أجر هذه المرحلة على المشتري"), QStringLiteral("The buyer pays for this leg")),
                                Tone::muted));
    if (s.agreedPriceMinor)
        l.push_back(carrierLine(tr2(QStringLiteral("السعر المتّفق عليه لهذه المرحلة: "), QStringLiteral("Agreed price for this leg: ")) + moneyRun(inspMoney(s.agreedPriceMinor, s.currency)),
                                Tone::accent));
    // This line gets a key containing the shipment id, which tells it apart from the fee lines of
    // other cards.
    if (const auto fee = shipmentFeeLine(s.feeState)) {
        CardLine line = carrierLine(*fee, Tone::muted);
        line.key = QStringLiteral("shipmentFee_") + s.id;
        l.push_back(line);
    }
    // The stage decides both whether a line appears and its colour: received is success, refused
    // is warning, and the remaining labelled stages are muted.
    const ShipmentStage stage = s.stage();
    if (const auto label = shipmentStageLabel(stage))
        l.push_back(carrierLine(*label, stage == ShipmentStage::received ? Tone::success : stage == ShipmentStage::refused ? Tone::warning : Tone::muted));
    // Present only when atExpertView returns something for this shipment. Its own tones are mapped
    // to the card's: gold becomes accent, teal becomes success, and the rest muted.
    if (const auto v = atExpertView(s)) {
        const Tone tone = v->tone == AtExpertView::Tone::gold ? Tone::accent : v->tone == AtExpertView::Tone::teal ? Tone::success : Tone::muted;
        l.push_back(carrierLine(v->headline, tone, true));
        if (v->destinationLine) l.push_back(carrierLine(*v->destinationLine));
    }
    // One photo of either kind is enough for the button; the pickup and collect photos share it.
    if (s.hasPickupPhoto || s.hasCollectPhoto)
        card.buttons.push_back({QStringLiteral("shipmentPhotos_") + s.id, tr2(QStringLiteral("صور السلعة"), QStringLiteral("Item photos")), QStringLiteral("photo_library"),
                                CardButton::Look::flat, carrierTone(Tone::lightAccent)});
    // The sender comes first, then the recipient. A party without an account gets no chat button,
    // and this test also protects the dereference in carrierChatKey. setShipments repeats the same
    // condition, so change both together.
    for (const std::optional<ShipmentParty>& p : {s.from, s.to})
        if (p && p->account && !p->account->isEmpty())
            card.buttons.push_back({carrierChatKey(s, *p), tr2(QStringLiteral("حادث "), QStringLiteral("Message the ")) + shipmentRoleLabel(p->role),
                                    QStringLiteral("chat_bubble_outline"), CardButton::Look::flat, carrierTone(Tone::lightAccent)});
    // Custody actions come last and filled, after the flat photo and chat buttons. Reusing the
    // action's key is what links the button to its handler.
    for (const ShipmentAction& a : actions) card.buttons.push_back({a.key, a.label, a.icon, CardButton::Look::filled, QColor(0xD4, 0xB0, 0x74)});
    return card;
}

// Reads the status as one of three cases: CHOSEN, DECLINED, and everything else, which is shown as
// still awaiting a choice.
PaintedCard myShipmentOfferCardOf(const ShipmentOffer& o) {
    PaintedCard card;
    card.key = QStringLiteral("myShipmentOffer_") + o.id;
    QColor border = carrierTone(Tone::muted);
    border.setAlpha(128);
    card.border = border;
    card.title = carrierLine(inspMoney(o.priceMinor, o.currency), Tone::accent, true);
    card.title.leftToRight = false;
    const bool chosen = o.status == u"CHOSEN";
    const bool declined = o.status == u"DECLINED";
    card.trailing = carrierLine(chosen ? tr2(QStringLiteral("اختير"), QStringLiteral("Chosen"))
                                       : declined ? tr2(QStringLiteral("لم يُختَر"), QStringLiteral("Not chosen"))
                                                  : tr2(QStringLiteral("بانتظار الاختيار"), QStringLiteral("Awaiting choice")),
                                chosen ? Tone::success : declined ? Tone::muted : Tone::information, true);
    bool ok = false;
    // The waiting price arrives as text in minor units. Empty or non-numeric text leaves ok false,
    // and zero or less fails the second test; in each case the quote shows its main price alone.
    const qint64 waiting = o.waitingPriceMinor.toLongLong(&ok);
    // The wording wraps the amount differently per language: Arabic puts everything before it, so
    // its suffix is empty, while English reads "plus", the amount, then "waiting".
    if (ok && waiting > 0)
        card.lines.push_back(carrierLine(tr2(QStringLiteral("وانتظار "), QStringLiteral("plus ")) + moneyRun(inspMoney(o.waitingPriceMinor, o.currency)) +
                                             tr2(QString(), QStringLiteral(" waiting")),
                                         Tone::muted));
    // Being chosen is not enough: the hint and the button also need the shipment to be ASSIGNED. A
    // chosen quote in another shipment state keeps its pill but has no button.
    if (chosen && o.shipmentStatus == QStringLiteral("ASSIGNED")) {
        card.lines.push_back(carrierLine(tr2(QStringLiteral("يُحجَز أجرك عند اختيارك، ويُصرَف حين يُقرّ المستلم باستلام الشحنة. تابعها في «شحناتي»."),
                                             QStringLiteral("Your fee is held when you are chosen, and paid when the recipient confirms receiving the parcel. Follow it in «My shipments».")),
                                         Tone::muted));
        card.buttons.push_back({QStringLiteral("openMyShipments_") + o.id, tr2(QStringLiteral("شحناتي"), QStringLiteral("My shipments")), QStringLiteral("inventory_2"),
                                CardButton::Look::outlined, carrierTone(Tone::lightAccent)});
    }
    return card;
}

CarriedShipmentsList::CarriedShipmentsList(di::ProviderContainer& c, QWidget* parent) : PaintedCardList(parent), container_(&c) {
    setObjectName(QStringLiteral("carriedShipmentsList"));
    setAccessibleName(tr2(QStringLiteral("شحناتي"), QStringLiteral("My shipments")));
    // Enter on a card copies its code, the one thing every card offers.
    connect(this, &PaintedCardList::cardActivated, this, [this](const QString& key) {
        // The row is looked up when the key arrives, since the cards may have been replaced by
        // then; a negative result means no such card and is ignored.
        const int row = rowOf(key);
        if (row >= 0) press(cards()[size_t(row)].titleKey);
    });
}

// Replaces the whole content on each call. Handlers may run, or report back, after the list has
// been destroyed, so they hold it through a QPointer and test it before use, while the container
// is a plain pointer that must outlive them.
void CarriedShipmentsList::setShipments(const std::vector<TrackedShipment>& rows) {
    di::ProviderContainer* c = container_;
    QPointer<CarriedShipmentsList> self(this);
    std::vector<PaintedCard> cards;
    Handlers handlers;
    // Makes a busy callback for one button key. The work it reports on can finish after the list
    // is gone, hence the test inside the inner lambda as well.
    const auto busyOf = [self](const QString& key) {
        return [self, key](bool busy) {
            if (self) self->setBusy(key, busy);
        };
    };
    for (const TrackedShipment& s : rows) {
        // Computed once per shipment and used for both the card and the handlers, so a button
        // cannot appear without its handler because of a second, different evaluation.
        std::vector<ShipmentAction> actions = carriedShipmentActions(*c, s);
        cards.push_back(carriedShipmentCardOf(s, actions));
        const QString code = s.code, id = s.id;
        // Must follow the push_back above, because the key is read from the card just added.
        handlers.insert(cards.back().titleKey, [self, code] {
            if (self) copyShipmentCode(self, code);
        });
        handlers.insert(QStringLiteral("shipmentPhotos_") + id, [self, c, id] {
            if (self) openShipmentPhotos(self, c, id);
        });
        for (const std::optional<ShipmentParty>& p : {s.from, s.to})
            if (p && p->account && !p->account->isEmpty()) {
                // The account is copied out here so that the handler does not refer to the row,
                // which belongs to the caller.
                const QString key = carrierChatKey(s, *p), account = *p->account;
                handlers.insert(key, [self, c, account, key, busyOf] {
                    if (self) openChatWithAccount(c, account, QPointer<QWidget>(self.data()), busyOf(key));
                });
            }
        for (ShipmentAction& a : actions) {
            // The key is copied before the action is moved into the handler. Moving is possible
            // here because the card has already taken what it needs from the actions.
            const QString key = a.key;
            handlers.insert(key, [self, c, a = std::move(a), busyOf, key] {
                if (self) runShipmentAction(c, a, QPointer<QWidget>(self.data()), busyOf(key));
            });
        }
    }
    // Cards and handlers are handed over together, so the keys of the new cards and the stored
    // handlers always come from the same rows.
    setCards(std::move(cards), std::move(handlers));
}

MyShipmentOffersList::MyShipmentOffersList(di::ProviderContainer& c, QWidget* parent) : PaintedCardList(parent), container_(&c) {
    setObjectName(QStringLiteral("myShipmentOffersList"));
    setAccessibleName(tr2(QStringLiteral("عروضي"), QStringLiteral("My offers")));
    // Enter on a chosen quote follows it to the shipments, as its button does.
    connect(this, &PaintedCardList::cardActivated, this, [this](const QString& key) {
        // Only a chosen quote on an ASSIGNED shipment has a button, so for other cards the
        // activation does nothing.
        const int row = rowOf(key);
        if (row >= 0 && !cards()[size_t(row)].buttons.empty()) press(cards()[size_t(row)].buttons.front().key);
    });
}

void MyShipmentOffersList::setOffers(const std::vector<ShipmentOffer>& rows) {
    di::ProviderContainer* c = container_;
    std::vector<PaintedCard> cards;
    Handlers handlers;
    for (const ShipmentOffer& o : rows) {
        cards.push_back(myShipmentOfferCardOf(o));
        // The quote card has at most one button, and whatever button it has leads to the carrier's
        // shipments page. The handler uses just the container, so it needs no guard for the list.
        for (const CardButton& b : cards.back().buttons)
            handlers.insert(b.key, [c] { c->read(goRouterProvider)->push(QStringLiteral("/workspaces/shipping/mine")); });
    }
    setCards(std::move(cards), std::move(handlers));
}

}  // namespace insp
