/*
 * Plays the expert service from memory: the constructor seeds records at different stages, and the
 * steps move them on by rewriting their status. The buyer's requests and the user's own jobs as an
 * expert live in separate lists, which find() searches together and job() does not. On the buyer's
 * road a request is made directly or published and an offer chosen, then payFee holds the fee and
 * marks the report delivered, and decide releases the fee and closes the choice. Reads hand out
 * copies with their words in the current language. Steps that wait for a prompt look their record
 * up again afterwards, because a list may have changed meanwhile.
 */
#include "app/features/inspections/data/inspections_samples.h"

#include <QDateTime>

#include "app/core/samples/sample_world.h"
#include "app/features/inspections/data/inspections_sample_support.h"
#include "app/features/inspections/domain/insp_read.h"
#include "app/features/trades/data/trade_repository.h"
#include "app/features/trades/domain/trade_enums.h"

namespace insp {

using namespace samples;

// The ids tie these lists together: offers_ is keyed by a request's id, and requests name experts
// by the ids in experts_. Changing an id in one place means changing it in the others.
SampleExpertRepository::SampleExpertRepository() {
    // An open request with two offers, a fee to pay, a report waiting for the decision and one done.
    requests_.push_back(inspSampleOf<InspectionDetail>(
        R"({"id":"insp-open-1","status":"NEW","inspection_type":"ITEM_SHIPPED","fee_minor":0,"currency":"EGP",
            "trade_id":"trade-demo-1","item_title":"iPhone 13, 128 GB","decision_minutes":15,"decision_minutes_max":60,
            "counterparty_consent":"NOT_REQUIRED","requester_role":"BUYER"})"));
    requests_.push_back(inspSampleOf<InspectionDetail>(
        R"({"id":"insp-fee-1","status":"AWAITING_FEE_PAYMENT","inspection_type":"ITEM_SHIPPED","fee_minor":35000,
            "shipping_minor":6000,"currency":"EGP","expert_user_id":"exp-1","expert_name":"Hany Fathy","trade_id":"trade-demo-1",
            "item_title":"iPhone 13, 128 GB","decision_minutes":30,
            "decision_minutes_max":45,"requester_role":"BUYER","counterparty_consent":"GRANTED","expected_minutes":40,
            "shipment_request_id":"shp-req-1","shipment_status":"OPEN","shipment_code":"ZX-4471",
            "buyer_account":"KX-Q4Z45W"})"));
    requests_.push_back(inspSampleOf<InspectionDetail>(
        R"({"id":"insp-report-1","status":"AWAITING_BUYER_DECISION","inspection_type":"REMOTE","fee_minor":20000,
            "currency":"EGP","expert_user_id":"exp-2","expert_name":"Salma Ashraf","trade_id":"trade-demo-1",
            "item_title":"iPhone 13, 128 GB","decision_minutes":15,"buyer_allows_publish":true,
            "requester_role":"BUYER","inspection_started_at":"2026-12-15T10:05:00Z","report_delivered_at":"2026-12-15T11:20:00Z"})"));
    // Must directly follow the push of "insp-report-1", since back() means the last request added.
    // The deadline is counted from now, 15 * 60 = 900 seconds to match its decision_minutes of 15,
    // so the countdown is still running when the samples open.
    requests_.back().request.decisionDueAt = QDateTime::currentDateTime().addSecs(15 * 60);
    requests_.push_back(inspSampleOf<InspectionDetail>(
        R"({"id":"insp-done-1","status":"BUYER_ACCEPTED_DEAL_DONE","inspection_type":"EXPERT_TRAVELS","fee_minor":50000,
            "currency":"EGP","expert_user_id":"exp-3","expert_name":"Omar Reda","item_title":"Leather sofa, three seats",
            "counterparty_consent":"GRANTED","filming_allowed":true,
            "requester_role":"BUYER","report_delivered_at":"2026-12-01T09:00:00Z"})"));

    // Stored under the request these offers answer. One price is a JSON number and the other is
    // text, so both shapes pass through ExpertOffer::fromJson.
    offers_.insert(QStringLiteral("insp-open-1"),
                   {inspSampleOf<ExpertOffer>(R"({"id":"eo-1","displayName":"Hany Fathy","priceMinor":30000,"city":"Nasr City",
                                              "expectedMinutes":45,"ratingQuality":4.8,"inspectionSpeed":{"avgMinutes":42,"inspections":31}})"),
                    inspSampleOf<ExpertOffer>(R"({"id":"eo-2","displayName":"Salma Ashraf","priceMinor":"125000","city":"Heliopolis",
                                              "ratingQuality":4.5})")});

    // The experts carry less and less detail; the last has no price, distance or speed, which lets
    // a page be seen with those parts absent.
    experts_ = {inspSampleOf<ExpertSearchResult>(R"({"expertUserId":"exp-1","displayName":"Hany Fathy","city":"Nasr City","distanceKm":3.4,
                   "priceMinor":35000,"priceCurrency":"EGP","expectedMinutes":40,"experience":"Phones and tablets for twelve years; board-level repairs.",
                   "inspectionSpeed":{"avgMinutes":42,"inspections":31}})"),
                inspSampleOf<ExpertSearchResult>(R"({"expertUserId":"exp-2","displayName":"Salma Ashraf","city":"Heliopolis","distanceKm":7,
                   "priceMinor":20000,"expectedMinutes":30,"inspectionSpeed":{"avgMinutes":135,"inspections":1}})"),
                inspSampleOf<ExpertSearchResult>(R"({"expertUserId":"exp-3","displayName":"Omar Reda","city":"Giza"})")};

    board_ = {inspSampleOf<OpenInspectionRequest>(R"({"id":"ob-1","inspectionType":"ITEM_SHIPPED","sellerCity":"Maadi","distanceKm":5.2,
                 "itemTitle":"Samsung S22 Ultra"})"),
              inspSampleOf<OpenInspectionRequest>(R"({"id":"ob-2","inspectionType":"EXPERT_TRAVELS","sellerCity":"Dokki","distanceKm":12,
                 "alreadyOffered":true,"itemTitle":"Leather sofa, three seats"})"),
              inspSampleOf<OpenInspectionRequest>(R"({"id":"ob-3","inspectionType":"REMOTE"})")};

    // The user's own work as an expert: Karim Nabil ("conv-4") asked for a remote check of his
    // laptop, and the rest stand at every other turn.
    for (const char* job : {
             R"({"id":"job-remote-1","status":"AWAITING_ACCEPT","inspection_type":"REMOTE","fee_minor":20000,"currency":"EGP",
                 "item_title":"Lenovo ThinkPad X1, 16 GB","counterparty_consent":"NOT_REQUIRED","parties_revealed":false})",
             R"({"id":"job-visit-1","status":"AWAITING_ACCEPT","inspection_type":"EXPERT_TRAVELS","fee_minor":50000,"currency":"EGP",
                 "item_title":"Leather sofa, three seats","counterparty_consent":"PENDING"})",
             R"({"id":"job-ship-1","status":"REPORT_READY","inspection_type":"ITEM_SHIPPED","fee_minor":35000,"shipping_minor":6000,
                 "currency":"EGP","item_title":"Samsung S22 Ultra","counterparty_consent":"NOT_REQUIRED","parties_revealed":true})",
             R"({"id":"job-done-1","status":"BUYER_ACCEPTED_DEAL_DONE","inspection_type":"ITEM_SHIPPED","fee_minor":30000,"currency":"EGP",
                 "item_title":"iPad Air, 64 GB","counterparty_consent":"NOT_REQUIRED"})",
             R"({"id":"job-held-1","status":"FEE_WITHHELD","inspection_type":"REMOTE","fee_minor":15000,"currency":"EGP"})"})
        jobs_.push_back(inspSampleOf<InspectionDetail>(job));
    profile_ = inspSampleOf<ExpertProfile>(
        R"({"displayName":"Ahmed Mahmoud","city":"Cairo","region":"Nasr City","freeExperienceText":"Phones and laptops for ten years.",
            "availability":"Weekdays after 5 PM","acceptsShipping":true,"status":"ACTIVE","inspectionSpeed":{"avgMinutes":38,"inspections":12}})");
    mySpecializations_ = {QStringLiteral("PHONES"), QStringLiteral("LAPTOPS")};
    types_ = {inspSampleOf<ExpertInspectionType>(R"({"type":"ITEM_SHIPPED","priceMinor":35000,"expectedMinutes":40})"),
              inspSampleOf<ExpertInspectionType>(R"({"type":"REMOTE","priceMinor":"20000","expectedMinutes":30})")};

    publish_ = {inspSampleOf<ExpertPublishState>(R"({"requestId":"insp-done-1","myRole":"BUYER","buyerAllows":true,"decidingRole":"BUYER"})")};
}

// Returns a pointer into jobs_, which is filled in the constructor and not resized afterwards, so
// null is the sole case a caller has to handle.
InspectionDetail* SampleExpertRepository::job(const QString& id) {
    for (InspectionDetail& d : jobs_)
        if (d.request.id == id) return &d;
    return nullptr;
}

// Looks through the expert's jobs before the buyer's requests and throws not_found when neither
// has the id. The reference points into a vector: a request inserted later invalidates it, so it
// must not be kept across a co_await.
InspectionDetail& SampleExpertRepository::find(const QString& id) {
    if (InspectionDetail* d = job(id)) return *d;
    for (InspectionDetail& d : requests_)
        if (d.request.id == id) return d;
    throw inspSampleMissing();
}

QCoro::Task<std::vector<InspectionRequest>> SampleExpertRepository::fetchMyBuyerRequests() {
    std::vector<InspectionRequest> out;
    for (const InspectionDetail& d : requests_) out.push_back(inspFollowed(d.request));
    co_return out;
}

QCoro::Task<std::vector<InspectionRequest>> SampleExpertRepository::fetchMyRequests() {
    std::vector<InspectionRequest> out;
    for (const InspectionDetail& d : jobs_) out.push_back(inspFollowed(d.request));
    co_return out;
}

// Copies the record before its words are changed. An unknown id throws inside the coroutine, so
// the caller meets the exception when it awaits the task.
QCoro::Task<InspectionDetail> SampleExpertRepository::fetchRequest(QString id) { co_return inspFollowed(InspectionDetail(find(id))); }

// Fills in the request's deal id and, where one can be found, its item title. `r` is used after a
// suspension, so it must outlive the wait; both callers pass a local of their own coroutine, not
// an element of requests_.
QCoro::Task<void> SampleExpertRepository::nameTheDeal(InspectionRequest& r, std::optional<QString> tradeId) const {
    r.tradeId = tradeId;
    if (!tradeId) co_return;
    // The deal's item as the other samples of that deal name it, else as the deal itself does.
    for (const InspectionDetail& d : requests_)
        if (d.request.tradeId == tradeId && d.request.itemTitle) r.itemTitle = d.request.itemTitle;
    // The trade repository is asked only when the samples gave no title, and it may not have been
    // set at all.
    if (r.itemTitle || !trades_) co_return;
    try {
        const Trade deal = co_await trades_->fetchTrade(*tradeId);
        // The description stands in when the deal has no title, and the public trade number when
        // the chosen text is blank after trimming.
        const QString item = deal.title.value_or(deal.description).trimmed();
        if (!item.isEmpty()) r.itemTitle = item;
        else if (deal.publicTradeNumber) r.itemTitle = deal.publicTradeNumber;
    } catch (...) {
        // An unknown deal keeps its id.
    }
}

// Creates a request already accepted by the chosen expert and puts it at the top of the buyer's
// list.
QCoro::Task<InspectionRequested> SampleExpertRepository::requestInspection(QString expertUserId, QString type,
                                                                           std::optional<QString> tradeId) {
    InspectionDetail d;
    // The counter is shared with publishOpenInspection, so ids stay distinct across both: the
    // first new request is "insp-new-1", the next "insp-new-2", whichever way it was made.
    d.request.id = QStringLiteral("insp-new-%1").arg(next_++);
    // The sample expert accepts at once, so the fee is due next.
    d.request.status = QStringLiteral("AWAITING_FEE_PAYMENT");
    d.request.inspectionType = type;
    d.request.expertUserId = expertUserId;
    d.request.decisionMinutes = 15;
    d.request.decisionMinutesMax = 60;
    d.requesterRole = QStringLiteral("BUYER");
    for (const ExpertSearchResult& e : experts_)
        if (e.expertUserId == expertUserId) {
            // Choosing "exp-2" gives a fee of "20000"; "exp-3" has no price and gives "0", for
            // which payFee books nothing.
            d.request.feeMinor = e.priceMinor.value_or(QStringLiteral("0"));
            d.request.expertName = e.displayName;
        }
    // Awaited before the insert, so the list shows the request once its deal is named, and the
    // scan for a title doesn't meet the new record itself.
    co_await nameTheDeal(d.request, tradeId);
    // Inserting at the front keeps the newest first, and it invalidates references into requests_.
    requests_.insert(requests_.begin(), d);
    co_return InspectionRequested{false, d.request.id};
}

// Changes nothing; the lookup is there so that an unknown id fails with not_found.
QCoro::Task<void> SampleExpertRepository::submitInspection(QString id) {
    (void)find(id);
    co_return;
}

// The type and the deal are ignored: the same experts come back for any search.
QCoro::Task<std::vector<ExpertSearchResult>> SampleExpertRepository::searchExperts(QString, std::optional<QString>) {
    co_return inspFollowed(experts_);
}

// Unlike requestInspection, this names no expert and no fee and leaves the status at its default;
// chooseExpertOffer fills these in later.
QCoro::Task<QString> SampleExpertRepository::publishOpenInspection(QString type, std::optional<QString> tradeId) {
    InspectionDetail d;
    d.request.id = QStringLiteral("insp-new-%1").arg(next_++);
    d.request.inspectionType = type;
    d.request.decisionMinutes = 15;
    co_await nameTheDeal(d.request, tradeId);
    requests_.insert(requests_.begin(), d);
    // The new request starts with a copy of the offers on "insp-open-1". Once one of those has
    // been chosen their entry is gone, value() gives an empty list, and the request opens without
    // offers.
    offers_.insert(d.request.id, offers_.value(QStringLiteral("insp-open-1")));
    co_return QString(d.request.id);
}

QCoro::Task<std::vector<OpenInspectionRequest>> SampleExpertRepository::fetchBoard() {
    co_return inspFollowed(board_);
}

// The row stays on the board, marked as offered on; an id that isn't there changes nothing.
QCoro::Task<void> SampleExpertRepository::offerOnRequest(QString id) {
    for (OpenInspectionRequest& r : board_)
        if (r.id == id) r.alreadyOffered = true;
    co_return;
}

// An id without offers gives an empty list, not an error.
QCoro::Task<std::vector<ExpertOffer>> SampleExpertRepository::fetchOffersFor(QString id) { co_return inspFollowed(offers_.value(id)); }

// Takes an offer's id alone, so it searches the offers of the requests to learn which request it
// belongs to. The chosen offer's price and name become the request's fee and expert, and the
// request then waits for payment.
QCoro::Task<void> SampleExpertRepository::chooseExpertOffer(QString offerId) {
    for (auto it = offers_.begin(); it != offers_.end(); ++it)
        for (const ExpertOffer& o : it.value())
            if (o.id == offerId) {
                InspectionDetail& d = find(it.key());
                d.request.status = QStringLiteral("AWAITING_FEE_PAYMENT");
                d.request.expertUserId = QStringLiteral("exp-of-") + offerId;
                d.request.feeMinor = o.priceMinor;
                d.request.expertName = o.displayName;
                // Dropping the entry closes the request to further choices. It also ends the life
                // of `it` and `o`, so it comes after their last use and the coroutine returns at
                // once instead of going on with the loop.
                offers_.remove(it.key());
                co_return;
            }
    throw inspSampleMissing();
}

QCoro::Task<void> SampleExpertRepository::cancelRequest(QString id) {
    find(id).request.status = QStringLiteral("CANCELLED");
    co_return;
}

QCoro::Task<void> SampleExpertRepository::acceptRequest(QString id) {
    // The sample buyer pays at once; a remote check needs no item to travel.
    if (InspectionDetail* d = job(id)) {
        // For "job-remote-1" acceptance leads straight to RECEIVED, ready to inspect;
        // "job-visit-1" goes to AWAITING_ITEM.
        d->request.status = d->request.inspectionType == u"REMOTE" ? QStringLiteral("RECEIVED") : QStringLiteral("AWAITING_ITEM");
        co_return;
    }
    // Reached for one of the buyer's own requests, where acceptance makes the fee due.
    find(id).request.status = QStringLiteral("AWAITING_FEE_PAYMENT");
    co_return;
}

QCoro::Task<void> SampleExpertRepository::startInspecting(QString id) {
    find(id).request.status = QStringLiteral("INSPECTING");
    co_return;
}

QCoro::Task<void> SampleExpertRepository::markItemReceived(QString id, QString) {
    // Refuses an unknown id before the user is bothered with a prompt.
    find(id);
    co_await inspSampleAsk<ExpertException>(QStringLiteral("CUSTODY_RECEIVED"), id);
    // Looked up anew, since the lists may have changed while the prompt was open. A cancelled
    // prompt throws above, so the status stays as it was.
    find(id).request.status = QStringLiteral("RECEIVED");
    co_return;
}

// Runs in a fixed order: check the id, ask, check the state, book the fee, then move the request
// on. Since booking can throw, the status changes after it, and a refused payment leaves the
// request still awaiting its fee.
QCoro::Task<void> SampleExpertRepository::payFee(QString id, QString) {
    find(id);
    co_await inspSampleAsk<ExpertException>(QStringLiteral("EXPERT_FEE_PAY"), id);
    // This reference is taken after the wait and used with no further suspension, so it stays
    // valid to the end.
    InspectionDetail& d = find(id);
    // Tested after the prompt, not before, so that a fee paid or a request cancelled while the
    // prompt was open is noticed and no second fee is booked.
    if (d.request.status != u"AWAITING_FEE_PAYMENT") throw ExpertException(QStringLiteral("INVALID_STATE"), MoneyOutcome::refused);
    // held in escrow, as the payment's sheet says, until the buyer has the report
    inspSampleBookFee(world_.get(), d.request.feeMinor.toLongLong(),
                      d.request.expertName.value_or(inspSampleWords()(QStringLiteral("الخبير"), QStringLiteral("The expert"))),
                      inspSampleFeeHold(id));
    // The sample expert inspects at once: the report waits for the decision.
    d.request.status = QStringLiteral("AWAITING_BUYER_DECISION");
    // The buyer's time to decide starts at payment: "insp-fee-1" allows 30 minutes, so it is due
    // in 60 * 30 = 1800 seconds. Without a set time, 15 minutes apply.
    d.request.decisionDueAt = QDateTime::currentDateTime().addSecs(60 * d.request.decisionMinutes.value_or(15));
    // This timestamp is what makes fetchReport return a report and fetchTradePublishStates list
    // the request.
    d.reportDeliveredAt = QDateTime::currentDateTimeUtc().toString(Qt::ISODate);
    co_return;
}

// Settles the held fee, then records the choice. With no world, or nothing held for this request,
// the money part is skipped and the status alone changes.
QCoro::Task<void> SampleExpertRepository::decide(QString id, QString decision) {
    // the report is in the buyer's hands: the held fee goes to the expert
    if (world_)
        if (const std::optional<qint64> held = world_->heldFor(inspSampleFeeHold(id))) {
            const InspectionDetail& d = find(id);
            const auto [ar, en] = inspSampleWords().forms(
                d.request.expertName.value_or(inspSampleWords()(QStringLiteral("الخبير"), QStringLiteral("The expert"))));
            // Released whichever way the buyer decides. The amount is what the world holds under
            // this key, not the fee on the record, so exactly the held sum leaves escrow.
            world_->book(SampleMove::feeRelease, *held, ar, en, inspSampleFeeHold(id));
        }
    // Any word other than "accept" or "reject" is taken as an objection.
    find(id).request.status = decision == u"accept" ? QStringLiteral("BUYER_ACCEPTED_DEAL_DONE")
                              : decision == u"reject" ? QStringLiteral("BUYER_REJECTED_RETURNED")
                                                      : QStringLiteral("OBJECTION");
    co_return;
}

// Affects a later payment, where payFee works out the deadline; a decisionDueAt that is already
// set doesn't move.
QCoro::Task<void> SampleExpertRepository::setDecisionMinutes(QString id, qint64 minutes) {
    find(id).request.decisionMinutes = minutes;
    co_return;
}

// No sample visit waits for consent, so the list is empty and answering one below has nothing to
// change.
QCoro::Task<std::vector<VisitConsentRequest>> SampleExpertRepository::fetchVisitsAwaitingMyConsent(QString) {
    co_return std::vector<VisitConsentRequest>();
}

QCoro::Task<void> SampleExpertRepository::answerVisitConsent(QString, bool, bool) { return inspSampleDone(); }

// Gives no report until the record has a delivery time. A job of the user's own gets a brief
// result linked to its conversation, and a buyer's request gets the full sample report.
QCoro::Task<std::optional<InspectionReport>> SampleExpertRepository::fetchReport(QString id) {
    if (const InspectionDetail* j = job(id)) {
        if (!j->reportDeliveredAt) co_return std::nullopt;
        InspectionReport r;
        r.overallResult = QStringLiteral("GOOD");
        r.chatConversationId = QStringLiteral("conv-4");
        co_return r;
    }
    const InspectionDetail& d = find(id);
    if (!d.reportDeliveredAt) co_return std::nullopt;
    // Parsed afresh on each call, so its words are already in the current language and need no
    // inspFollowed.
    co_return inspSampleOf<InspectionReport>(
        R"({"overall_result":"ACCEPTABLE","what_inspected":"Body, screen, cameras, battery health and the IMEI against the box.",
            "defects":["A light scratch on the back glass, lower left","Battery health 86%"],
            "recommendation":"Fair for the price; ask for the original charger.","chat_conversation_id":"conv-2",
            "disclaimer_text":"This report describes the item as seen at the time of the inspection; it is not a warranty."})");
}

// The draft's content is not kept: the job moves to REPORT_READY, and fetchReport later answers
// with its own sample. An id that is not a job is passed over silently.
QCoro::Task<void> SampleExpertRepository::submitReport(QString id, ExpertReportDraft) {
    if (InspectionDetail* d = job(id)) d->request.status = QStringLiteral("REPORT_READY");
    co_return;
}

QCoro::Task<void> SampleExpertRepository::deliverReport(QString id, QString) {
    // Leaves before the prompt when the id is not one of the user's jobs.
    if (!job(id)) co_return;
    co_await inspSampleAsk<ExpertException>(QStringLiteral("EXPERT_REPORT_DELIVER"), id);
    // Searched again after the prompt. Status, delivery time and the revealed parties change
    // together, so a reader doesn't see a delivered report with the parties still hidden.
    if (InspectionDetail* d = job(id)) {
        d->request.status = QStringLiteral("AWAITING_BUYER_DECISION");
        d->reportDeliveredAt = QDateTime::currentDateTimeUtc().toString(Qt::ISODate);
        d->request.partiesRevealed = true;
    }
    co_return;
}
QCoro::Task<void> SampleExpertRepository::publishInspection(QString) { return inspSampleDone(); }

QCoro::Task<std::vector<ExpertPublishState>> SampleExpertRepository::fetchTradePublishStates(QString tradeId) {
    // One state for each inspection of this deal with a report; its deciding side is what the
    // decision made of the item, none while it waits.
    std::vector<ExpertPublishState> out;
    // Deals outside the samples have no states here. At the start "trade-demo-1" gives one, for
    // "insp-report-1", and paying "insp-fee-1" adds a second.
    if (!isInspSampleTrade(tradeId)) co_return out;
    for (const InspectionDetail& d : requests_) {
        // The deal id is optional, and an absent one is unequal to any id, so a request that names
        // no deal is skipped.
        if (d.request.tradeId != tradeId || !d.reportDeliveredAt) continue;
        ExpertPublishState s;
        s.requestId = d.request.id;
        s.myRole = d.requesterRole.value_or(QStringLiteral("BUYER"));
        s.buyerAllows = d.request.buyerAllowsPublish;
        s.buyerAllowsSent = d.request.buyerAllowsPublishSent;
        // Acceptance puts the decision with the buyer and rejection with the seller. Any other
        // status, an objection included, leaves decidingRole unset.
        if (d.request.status == u"BUYER_ACCEPTED_DEAL_DONE") s.decidingRole = QStringLiteral("BUYER");
        else if (d.request.status == u"BUYER_REJECTED_RETURNED") s.decidingRole = QStringLiteral("SELLER");
        for (const ExpertPublishState& kept : publish_)
            if (kept.requestId == s.requestId) s.published = kept.published;
        out.push_back(std::move(s));
    }
    co_return out;
}

// The permission is kept in two places, and both are updated so that they agree. The states of a
// deal are built from the request's own fields, so the second loop is what the next read shows.
QCoro::Task<void> SampleExpertRepository::setPublishPermission(QString id, bool allow) {
    for (ExpertPublishState& s : publish_)
        if (s.requestId == id) s.buyerAllows = allow, s.buyerAllowsSent = allow;
    for (InspectionDetail& d : requests_)
        if (d.request.id == id) d.request.buyerAllowsPublish = allow, d.request.buyerAllowsPublishSent = allow;
    co_return;
}

QCoro::Task<std::optional<ExpertProfile>> SampleExpertRepository::fetchProfile() {
    if (!profile_) co_return std::nullopt;
    co_return inspFollowed(*profile_);
}

// Starts from the stored profile, so what the form doesn't carry, such as the inspection speed,
// survives a save.
QCoro::Task<void> SampleExpertRepository::saveProfile(ExpertProfileInput in) {
    ExpertProfile p = profile_.value_or(ExpertProfile());
    // Turns form text into an optional field: "  Cairo " is stored as "Cairo", and blank text as
    // absent rather than as an empty string.
    const auto optional = [](const QString& t) { return t.trimmed().isEmpty() ? std::nullopt : std::optional<QString>(t.trimmed()); };
    p.displayName = in.displayName;
    p.city = optional(in.city);
    p.region = optional(in.region);
    p.freeExperienceText = optional(in.freeExperienceText);
    p.availability = optional(in.availability);
    p.acceptsShipping = in.acceptsShipping;
    p.goesOnsite = in.goesOnsite;
    p.status = in.status;
    p.geoLat = in.latitude;
    p.geoLng = in.longitude;
    profile_ = p;
    co_return;
}

// Chooses the names by the language at the time of the call, so a switch shows on the next read
// without the shared word table.
QCoro::Task<std::vector<ExpertSpecialization>> SampleExpertRepository::fetchSpecializationCatalogue() {
    const bool en = RuntimeLocalizations::isEnglish();
    std::vector<ExpertSpecialization> out;
    const char* const rows[][3] = {{"PHONES", "هواتف", "Phones"}, {"LAPTOPS", "حواسب محمولة", "Laptops"},
                                   {"CARS", "سيارات", "Cars"},     {"FURNITURE", "أثاث", "Furniture"},
                                   {"WATCHES", "ساعات", "Watches"}};
    // Column 0 is the code that gets stored, the same in both languages; columns 1 and 2 are the
    // Arabic and English names.
    for (const auto& row : rows) out.push_back(ExpertSpecialization{QString::fromLatin1(row[0]), QString::fromUtf8(en ? row[2] : row[1])});
    co_return out;
}

QCoro::Task<QStringList> SampleExpertRepository::fetchMySpecializations() { co_return QStringList(mySpecializations_); }

// Replaces the whole list, so a code missing from `codes` is dropped.
QCoro::Task<void> SampleExpertRepository::saveMySpecializations(QStringList codes) {
    mySpecializations_ = codes;
    co_return;
}

QCoro::Task<std::vector<ExpertInspectionType>> SampleExpertRepository::fetchMyInspectionTypes() {
    co_return std::vector<ExpertInspectionType>(types_);
}

// Keeps one entry per type, replacing a stored one or adding a new one. The replacement is
// complete: saving REMOTE at 25000 without minutes turns "20000" and 30 into "25000" and no
// expected time.
QCoro::Task<void> SampleExpertRepository::saveInspectionType(QString type, qint64 priceMinor, std::optional<qint64> expectedMinutes) {
    ExpertInspectionType t;
    t.type = type;
    t.priceMinor = QString::number(priceMinor);
    t.expectedMinutes = expectedMinutes;
    for (ExpertInspectionType& stored : types_)
        if (stored.type == type) {
            stored = t;
            // Returning here keeps the append below for types that aren't stored yet.
            co_return;
        }
    types_.push_back(t);
    co_return;
}

}  // namespace insp
