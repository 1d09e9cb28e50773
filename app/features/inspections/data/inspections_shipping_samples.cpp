/*
 * Answers shipping calls from lists held in memory and built from JSON literals. The constructor
 * fills the board, the user's offers, the carried parcels, a template for deal shipments and the
 * quotes. Fetches return copies, while steps change the stored records, so a later fetch shows
 * what a step did. A deal's shipments are copied from the template on first request and then
 * adjusted to the deal's stage, which the sample world tells. Choosing an offer and confirming
 * receipt first await inspSampleAsk and change state only afterwards.
 */
#include "app/features/inspections/data/inspections_samples.h"

#include <QDateTime>

#include "app/core/samples/sample_world.h"
#include "app/features/inspections/data/inspections_sample_support.h"
#include "app/features/inspections/domain/insp_read.h"
#include "app/features/trades/data/trade_repository.h"
#include "app/features/trades/domain/trade_enums.h"

// The carriers' samples: the board of shipments to quote, the user's quotes and what they carry.

namespace insp {

using namespace samples;

// Repeats the three kinds in turn and numbers the ids from 1: i = 3 takes kinds[0] again and
// becomes "sb-4". A count of zero or less gives an empty board.
std::vector<ShipmentRequest> SampleShippingRepository::sampleBoard(int count) {
    // The rows differ in form on purpose of coverage: the declared value comes as a number, as
    // text and not at all, and the last row has nothing but its id and leg.
    static const char* const kinds[] = {
        R"({"id":"sb-%1","leg":"SELLER_TO_EXPERT","distanceKm":6.5,"waitingMinutes":45,"declaredValueMinor":1850000})",
        R"({"id":"sb-%1","leg":"SELLER_TO_BUYER","distanceKm":3,"declaredValueMinor":"420000","alreadyOffered":true})",
        R"({"id":"sb-%1","leg":"BUYER_RETURN"})",
    };
    std::vector<ShipmentRequest> out;
    for (int i = 0; i < count; ++i) {
        // The number goes into the text before parsing, so a literal added here must hold no other
        // %1 to %99 mark, or arg would replace the lowest of them.
        const QByteArray text = QString::fromLatin1(kinds[i % 3]).arg(i + 1).toUtf8();
        out.push_back(ShipmentRequest::fromJson(json::parse(text).value.toObject()));
    }
    return out;
}

// Two parcels at different points of the journey: sc-1 waits for pickup with empty custody, sc-2
// has been collected from the expert and can be handed over.
std::vector<TrackedShipment> SampleShippingRepository::sampleCarried() {
    return {inspSampleOf<TrackedShipment>(
                R"({"id":"sc-1","code":"ZX-4471","leg":"SELLER_TO_EXPERT","status":"ASSIGNED","payerRole":"BUYER",
                    "item":"iPhone 13, 128 GB","publicTradeNumber":"KX-20260702-5203",
                    "from":{"role":"SELLER","name":"Mona Adel","account":"KX-7Q4M2B"},
                    "to":{"role":"EXPERT","name":"Hany Fathy","account":"KX-HNY4F7"},"agreedPriceMinor":6000,"feeState":"HELD",
                    "canPickUp":true,"custody":{}})"),
            inspSampleOf<TrackedShipment>(
                R"({"id":"sc-2","code":"QP-1020","leg":"EXPERT_TO_BUYER","status":"ASSIGNED","payerRole":"SELLER",
                    "item":"Samsung S22 Ultra","publicTradeNumber":"KX-20261201-A7","canMarkDelivered":true,"canHandOver":true,
                    "from":{"role":"EXPERT","name":"Salma Ashraf"},"to":{"role":"BUYER","name":"Karim Nabil","account":"KX-4K9N3B"},
                    "agreedPriceMinor":"4500","feeState":"AWAITING_SELLER",
                    "custody":{"pickedUpAt":"2026-12-16T08:10:00Z"},"photos":{"pickup":true,"collect":true},
                    "atExpert":{"reportIssued":true,"destination":"BUYER","final":true,"collectedAt":"2026-12-16T09:00:00Z"}})")};
}

SampleShippingRepository::SampleShippingRepository() : board_(sampleBoard()), carried_(sampleCarried()) {
    myOffers_ = {inspSampleOf<ShipmentOffer>(R"({"id":"mo-1","priceMinor":6000,"waitingPriceMinor":1500,"status":"CHOSEN","shipmentStatus":"ASSIGNED"})"),
                 inspSampleOf<ShipmentOffer>(R"({"id":"mo-2","priceMinor":"4000","status":"OFFERED"})"),
                 inspSampleOf<ShipmentOffer>(R"({"id":"mo-3","priceMinor":5200,"waitingPriceMinor":"0","status":"DECLINED"})")};
    // This list is the template that shipmentsOf copies for a deal, and fetchTradeShipments falls
    // back to it when the deal's stage is not known.
    trade_ = {inspSampleOf<TrackedShipment>(
        R"({"id":"st-1","code":"ZX-4471","leg":"SELLER_TO_BUYER","status":"ASSIGNED","carrier":{"name":"Bosta Express"},
            "canConfirmReceipt":true,"canRefuse":true,"custody":{"pickedUpAt":"2026-12-16T07:30:00Z","handedOverAt":"2026-12-16T09:40:00Z"},
            "photos":{"pickup":true}})")};
    // Quotes are keyed by shipment request id. The first carries a total and a company name, the
    // second just a price, so both branches of the amount and the name in chooseOffer have a
    // sample.
    quotes_.insert(QStringLiteral("shp-req-1"),
                   {inspSampleOf<ShipmentOffer>(R"({"id":"sq-1","companyName":"Bosta Express","priceMinor":6000,"totalMinor":7500,
                                               "rejectPathBuyerMinor":13500,"acceptPathBuyerMinor":7500,"acceptPathSellerMinor":6000})"),
                    inspSampleOf<ShipmentOffer>(R"({"id":"sq-2","priceMinor":5000})")});
}

// Finds a parcel by id and returns a reference into the stored list, so the caller's changes
// persist. Deal copies are searched before the template, so a step on a deal's parcel changes that
// deal's copy and leaves the template as it was. An unknown id throws; inside the coroutines here
// that reaches the caller when the task is awaited.
TrackedShipment& SampleShippingRepository::carried(const QString& id) {
    for (TrackedShipment& s : carried_)
        if (s.id == id) return s;
    for (std::vector<TrackedShipment>& list : dealShipments_)
        for (TrackedShipment& s : list)
            if (s.id == id) return s;
    for (TrackedShipment& s : trade_)
        if (s.id == id) return s;
    throw ShippingException(QStringLiteral("not_found"));
}

// Gives the deal's own shipments, made on the first call and kept, and brings those still ASSIGNED
// into line with the stage on later calls too. The returned reference points into dealShipments_,
// so copy from it before that container changes.
std::vector<TrackedShipment>& SampleShippingRepository::shipmentsOf(const QString& tradeId, TradeStatus stage) {
    auto found = dealShipments_.find(tradeId);
    if (found == dealShipments_.end()) {
        std::vector<TrackedShipment> made = trade_;
        // the delivered sample deal's parcel is its own, handed over just before it was marked delivered
        if (tradeId == u"trade-demo-ready")
            for (TrackedShipment& s : made) {
                s.id = QStringLiteral("st-2");
                s.code = QStringLiteral("KM-3306");
                // The pickup offset (-130) lies before the handover offset (-90), which keeps the
                // custody times in order.
                s.pickedUpAt = world_->at(-130).toUTC().toString(Qt::ISODate);
                s.handedOverAt = world_->at(-90).toUTC().toString(Qt::ISODate);
            }
        found = dealShipments_.insert(tradeId, std::move(made));
    }
    // Any stage but active counts as delivered here; fetchTradeShipments has already filtered out
    // the stages in which nothing ships.
    const bool delivered = stage != TradeStatus::active;
    for (TrackedShipment& s : *found) {
        if (s.status != u"ASSIGNED") continue;  // received or refused stays as the person left it
        if (!delivered) {
            // under way, not yet delivered: the carrier is chosen and has not been to the seller
            s.pickedUpAt.reset();
            s.handedOverAt.reset();
            s.hasPickupPhoto = false;
        } else if (!s.handedOverAt) {
            // A deal first read while active had its times cleared above. When it is read again at
            // a later stage, both times are set to the same moment; the next read finds
            // handedOverAt set and leaves them alone.
            const QString now = world_->now().toUTC().toString(Qt::ISODate);
            s.pickedUpAt = now;
            s.handedOverAt = now;
        }
        // Receipt can be confirmed or refused only once delivered. The flags are worked out afresh
        // on each call, but not for DELIVERED or REFUSED parcels, which the loop skips.
        s.canConfirmReceipt = s.canRefuse = delivered;
    }
    return *found;
}

QCoro::Task<std::vector<ShipmentRequest>> SampleShippingRepository::fetchBoard() { co_return std::vector<ShipmentRequest>(board_); }
QCoro::Task<std::vector<ShipmentOffer>> SampleShippingRepository::fetchMyOffers() { co_return std::vector<ShipmentOffer>(myOffers_); }
QCoro::Task<std::vector<TrackedShipment>> SampleShippingRepository::fetchMyShipments() {
    co_return inspFollowed(carried_);
}
// A trade that is no sample gives an empty list. With no world, no status for the deal or a status
// that reads as unknown, the unadjusted template is returned.
QCoro::Task<std::vector<TrackedShipment>> SampleShippingRepository::fetchTradeShipments(QString tradeId) {
    if (!isInspSampleTrade(tradeId)) co_return std::vector<TrackedShipment>();
    // nothing ships before the deal is paid and the seller committed, nor after it ended unpaid
    if (const std::optional<QString> stage = world_ ? world_->dealStatus(tradeId) : std::nullopt) {
        switch (trade_wire::statusFromWire(*stage)) {
        case TradeStatus::pendingAcceptance:
        case TradeStatus::awaitingFunding:
        case TradeStatus::fundedAwaitingCommitment:
        case TradeStatus::cancelled:
        case TradeStatus::expired: co_return std::vector<TrackedShipment>();
        // Leaves the switch and reaches the template at the end, rather than passing an unknown
        // stage to shipmentsOf, which would treat it as delivered.
        case TradeStatus::unknown: break;
        default: co_return inspFollowed(shipmentsOf(tradeId, trade_wire::statusFromWire(*stage)));
        }
    }
    co_return inspFollowed(trade_);
}
// A request without quotes gives an empty list, and so does one whose offer was chosen, since
// chooseOffer removes its entry.
QCoro::Task<std::vector<ShipmentOffer>> SampleShippingRepository::fetchOffersFor(QString shipmentId) {
    co_return inspFollowed(quotes_.value(shipmentId));
}
QCoro::Task<ShipmentPhotos> SampleShippingRepository::fetchPhotos(QString) { co_return ShipmentPhotos(); }

// Marks the request as offered on the board and puts the new offer at the front of the user's
// list. An offer on "sb-1" gets the id "mo-sb-1". The return and onward prices are not kept.
QCoro::Task<void> SampleShippingRepository::submitOffer(QString shipmentId, qint64 priceMinor, qint64 waitingPriceMinor,
                                                        std::optional<qint64>, std::optional<qint64>) {
    for (ShipmentRequest& r : board_)
        if (r.id == shipmentId) r.alreadyOffered = true;
    ShipmentOffer o;
    o.id = QStringLiteral("mo-") + shipmentId;
    // Offers hold amounts as decimal text, so the whole numbers are converted here.
    o.priceMinor = QString::number(priceMinor);
    o.waitingPriceMinor = QString::number(waitingPriceMinor);
    myOffers_.insert(myOffers_.begin(), o);
    co_return;
}

QCoro::Task<void> SampleShippingRepository::chooseOffer(QString offerId, QString) {
    // Asked before the search, so no iterator into quotes_ is held while the coroutine is
    // suspended.
    co_await inspSampleAsk<ShippingException>(QStringLiteral("SHIPPING_FEE_PAY"), offerId);
    // the buyer pays what the offer's row shows, once: a chosen request takes no other offer
    for (auto it = quotes_.begin(); it != quotes_.end(); ++it)
        for (const ShipmentOffer& o : it.value()) {
            if (o.id != offerId) continue;
            // The total wins over the bare price: sq-1 books 7500, not 6000, while sq-2 has no
            // total and books 5000.
            const qint64 amount = (o.totalMinor ? *o.totalMinor : o.priceMinor).toLongLong();
            try {
                inspSampleBookFee(world_.get(), amount, o.companyName.value_or(inspSampleWords()(QStringLiteral("ناقل"), QStringLiteral("Carrier"))));
            } catch (const ExpertException& e) {
                // The refusal is rethrown as this repository's exception with the outcome set to
                // refused. The erase below is not reached, so the quotes stay open to another
                // choice.
                throw ShippingException(e.code(), MoneyOutcome::refused);
            }
            // Removes all quotes of the request, not just the chosen one. The erase ends the life
            // of o and it, so the function must leave at once.
            quotes_.erase(it);
            co_return;
        }
}
QCoro::Task<void> SampleShippingRepository::cancelShipment(QString, QString) { return inspSampleDone(); }
QCoro::Task<void> SampleShippingRepository::attachByTradeNumber(QString, bool) { return inspSampleDone(); }

// Moves the parcel from waiting for pickup to ready for handover: canPickUp goes off as
// canHandOver comes on.
QCoro::Task<void> SampleShippingRepository::pickedUp(QString shipmentId, std::optional<QString>) {
    TrackedShipment& s = carried(shipmentId);
    s.canPickUp = false;
    s.canHandOver = true;
    s.pickedUpAt = QDateTime::currentDateTimeUtc().toString(Qt::ISODate);
    s.hasPickupPhoto = true;
    co_return;
}

QCoro::Task<void> SampleShippingRepository::collectFromExpert(QString shipmentId, std::optional<QString>) {
    TrackedShipment& s = carried(shipmentId);
    s.canCollectFromExpert = false;
    s.hasCollectPhoto = true;
    co_return;
}

// Ends the carrier's part but leaves the status ASSIGNED, because receipt is the recipient's step.
QCoro::Task<void> SampleShippingRepository::markDelivered(QString shipmentId) {
    TrackedShipment& s = carried(shipmentId);
    s.canHandOver = false;
    s.canMarkDelivered = false;
    s.handedOverAt = QDateTime::currentDateTimeUtc().toString(Qt::ISODate);
    co_return;
}

QCoro::Task<void> SampleShippingRepository::backWithMe(QString shipmentId) {
    TrackedShipment& s = carried(shipmentId);
    s.canConfirmBack = false;
    s.backWithCarrierAt = QDateTime::currentDateTimeUtc().toString(Qt::ISODate);
    co_return;
}

QCoro::Task<void> SampleShippingRepository::confirmReceived(QString shipmentId, QString) {
    // Looked up just to fail with not_found before the user is asked anything.
    carried(shipmentId);
    co_await inspSampleAsk<ShippingException>(QStringLiteral("CUSTODY_RECEIVED"), shipmentId);
    // Looked up again, since a reference taken before the await could have gone stale while the
    // coroutine was suspended.
    TrackedShipment& s = carried(shipmentId);
    // The new status also stops shipmentsOf from switching the receipt flags on again at the next
    // fetch.
    s.status = QStringLiteral("DELIVERED");
    s.canConfirmReceipt = s.canRefuse = s.canRedirectToMe = false;
    co_return;
}

// Like a receipt, a refusal is final for the sample: REFUSED keeps shipmentsOf from restoring the
// flags.
QCoro::Task<void> SampleShippingRepository::refuseDelivery(QString shipmentId) {
    TrackedShipment& s = carried(shipmentId);
    s.status = QStringLiteral("REFUSED");
    s.canConfirmReceipt = s.canRefuse = s.canRedirectToMe = false;
    co_return;
}

QCoro::Task<void> SampleShippingRepository::redirectToSeller(QString shipmentId) {
    TrackedShipment& s = carried(shipmentId);
    s.canRedirectToMe = false;
    co_return;
}

// Stores no bytes; the key is built from the id, such as "sample-photo-sc-1".
QCoro::Task<QString> SampleShippingRepository::uploadProofPhoto(QString shipmentId, QByteArray, QString) {
    co_return QStringLiteral("sample-photo-") + shipmentId;
}

}  // namespace insp
