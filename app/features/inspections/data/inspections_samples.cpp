#include "app/features/inspections/data/inspections_samples.h"

#include "app/core/samples/sample_money_exit.h"
#include "app/core/samples/sample_world.h"
#include "app/features/trades/domain/trade_enums.h"
#include "app/features/trades/data/trade_repository.h"

#include <QDateTime>

#include "app/core/l10n/runtime_localizations.h"
#include "app/core/samples/sample_words.h"
#include "app/features/inspections/domain/insp_read.h"

namespace insp {

namespace {

// The samples' names, places and texts are written in English; an Arabic page reads them in Arabic.
const std::pair<const char16_t*, const char16_t*> inspSampleArabic[] = {
    {u"Ahmed Mahmoud", u"أحمد محمود"},
    {u"A light scratch on the back glass, lower left", u"خدش خفيف على الزجاج الخلفي، أسفل اليسار"},
    {u"Battery health 86%", u"حالة البطارية 86%"},
    {u"Body, screen, cameras, battery health and the IMEI against the box.", u"الهيكل والشاشة والكاميرات وحالة البطارية ومطابقة IMEI للعلبة."},
    {u"Bosta Express", u"بوسطة إكسبريس"},
    {u"Cairo", u"القاهرة"},
    {u"Dokki", u"الدقي"},
    {u"Fair for the price; ask for the original charger.", u"مناسب لسعره؛ اطلب الشاحن الأصلي."},
    {u"Giza", u"الجيزة"},
    {u"Hany Fathy", u"هاني فتحي"},
    {u"Heliopolis", u"مصر الجديدة"},
    {u"Karim Nabil", u"كريم نبيل"},
    {u"Leather sofa, three seats", u"كنبة جلد بثلاثة مقاعد"},
    {u"Lenovo ThinkPad X1, 16 GB", u"لابتوب لينوفو X1، رام 16 جيجا"},
    {u"Maadi", u"المعادي"},
    {u"Mona Adel", u"منى عادل"},
    {u"Nasr City", u"مدينة نصر"},
    {u"Omar Reda", u"عمر رضا"},
    {u"Phones and laptops for ten years.", u"هواتف ولابتوبات منذ عشر سنوات."},
    {u"Phones and tablets for twelve years; board-level repairs.", u"هواتف وأجهزة لوحية منذ اثنتي عشرة سنة؛ إصلاح اللوحات."},
    {u"Salma Ashraf", u"سلمى أشرف"},
    {u"Samsung S22 Ultra", u"سامسونج S22 ألترا"},
    {u"This report describes the item as seen at the time of the inspection; it is not a warranty.", u"يصف هذا التقرير السلعة كما رُئيت وقت الفحص؛ وليس ضمانًا."},
    {u"Weekdays after 5 PM", u"أيام الأسبوع بعد 5 م"},
    {u"iPad Air, 64 GB", u"آيباد إير، 64 جيجا"},
    {u"iPhone 13, 128 GB", u"آيفون 13، 128 جيجا"}};

QByteArray inspSampleInLanguage(const char* text) {
    QString json = QString::fromUtf8(text);
    if (RuntimeLocalizations::isEnglish()) return json.toUtf8();
    for (const auto& [en, ar] : inspSampleArabic)
        json.replace(QLatin1Char('"') + QString::fromUtf16(en) + QLatin1Char('"'), QLatin1Char('"') + QString::fromUtf16(ar) + QLatin1Char('"'));
    return json.toUtf8();
}

json::Object inspSampleObject(const char* text) { return json::parse(inspSampleInLanguage(text)).value.toObject(); }

template <class T>
T inspSampleOf(const char* text) {
    return T::fromJson(inspSampleObject(text));
}

// The table's words with both forms remembered, whichever language a record was read in.
SampleWords& inspSampleWords() {
    static SampleWords words = [] {
        SampleWords w;
        for (const auto& [en, ar] : inspSampleArabic) w(QString::fromUtf16(ar), QString::fromUtf16(en));
        return w;
    }();
    return words;
}

// Each read gives the samples' words in the language shown now (the records were read in the
// language of the start), so a switch reaches the pages at once; words a person typed stay.
void inspFollow(QString& text) { inspSampleWords().follow(text); }
void inspFollow(std::optional<QString>& text) { inspSampleWords().follow(text); }
InspectionRequest inspFollowed(InspectionRequest r) {
    inspFollow(r.itemTitle);
    inspFollow(r.expertName);
    return r;
}
InspectionDetail inspFollowed(InspectionDetail d) {
    d.request = inspFollowed(std::move(d.request));
    inspFollow(d.shipmentCarrierName);
    return d;
}
ExpertOffer inspFollowed(ExpertOffer o) {
    inspFollow(o.displayName);
    inspFollow(o.city);
    return o;
}
ExpertSearchResult inspFollowed(ExpertSearchResult e) {
    inspFollow(e.displayName);
    inspFollow(e.city);
    inspFollow(e.experience);
    return e;
}
OpenInspectionRequest inspFollowed(OpenInspectionRequest r) {
    inspFollow(r.itemTitle);
    inspFollow(r.sellerCity);
    return r;
}
ExpertProfile inspFollowed(ExpertProfile p) {
    inspFollow(p.displayName);
    inspFollow(p.city);
    inspFollow(p.region);
    inspFollow(p.freeExperienceText);
    inspFollow(p.availability);
    return p;
}
ShipmentOffer inspFollowed(ShipmentOffer o) {
    inspFollow(o.companyName);
    return o;
}
TrackedShipment inspFollowed(TrackedShipment s) {
    inspFollow(s.item);
    inspFollow(s.carrierName);
    if (s.from) inspFollow(s.from->name);
    if (s.to) inspFollow(s.to->name);
    return s;
}
template <class T>
std::vector<T> inspFollowed(std::vector<T> rows) {
    for (T& r : rows) r = inspFollowed(std::move(r));
    return rows;
}

// Books a paid fee in the run's sample world, named after whom it pays, so the wallet, the
// home's card and the activity show it; without a world (unit tests) nothing is booked. A fee
// held in escrow (an expert's, until the report) names what it is held for in `heldFor`.
void inspSampleBookFee(SampleWorld* world, qint64 amountMinor, const QString& payee, const QString& heldFor = {}) {
    if (!world || amountMinor <= 0) return;
    const auto [ar, en] = inspSampleWords().forms(payee);
    try {
        world->book(heldFor.isEmpty() ? SampleMove::fee : SampleMove::feeHold, amountMinor, ar, en, heldFor);
    } catch (const SampleWorldRefusal& refusal) {
        throw ExpertException(refusal.code, MoneyOutcome::refused);
    }
}

QCoro::Task<void> inspSampleDone() { co_return; }

// What the world holds an inspection's fee under.
QString inspSampleFeeHold(const QString& requestId) { return QStringLiteral("inspection-fee-") + requestId; }

ExpertException inspSampleMissing() { return ExpertException(QStringLiteral("not_found")); }
// The fee, delivery and custody steps ask as the shared client asks before their HTTP call;
// a cancelled prompt refuses as the server would, and nothing moves.
template <class Refusal>
QCoro::Task<void> inspSampleAsk(QString action, QString id) {
    auto asked = sampleMoneyExitAuthorized(std::move(action), std::move(id));
    if (!co_await std::move(asked)) throw Refusal(QString::fromLatin1(kSampleMoneyExitCancelled), MoneyOutcome::refused);
}

// The deal samples the inspections stand around: the one in delivery and the one to accept.
bool isInspSampleTrade(const QString& id) { return id == QLatin1String(kSampleTradeId) || id == u"trade-demo-ready"; }

}  // namespace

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
    requests_.back().request.decisionDueAt = QDateTime::currentDateTime().addSecs(15 * 60);
    requests_.push_back(inspSampleOf<InspectionDetail>(
        R"({"id":"insp-done-1","status":"BUYER_ACCEPTED_DEAL_DONE","inspection_type":"EXPERT_TRAVELS","fee_minor":50000,
            "currency":"EGP","expert_user_id":"exp-3","expert_name":"Omar Reda","item_title":"Leather sofa, three seats",
            "counterparty_consent":"GRANTED","filming_allowed":true,
            "requester_role":"BUYER","report_delivered_at":"2026-12-01T09:00:00Z"})"));

    offers_.insert(QStringLiteral("insp-open-1"),
                   {inspSampleOf<ExpertOffer>(R"({"id":"eo-1","displayName":"Hany Fathy","priceMinor":30000,"city":"Nasr City",
                                              "expectedMinutes":45,"ratingQuality":4.8,"inspectionSpeed":{"avgMinutes":42,"inspections":31}})"),
                    inspSampleOf<ExpertOffer>(R"({"id":"eo-2","displayName":"Salma Ashraf","priceMinor":"125000","city":"Heliopolis",
                                              "ratingQuality":4.5})")});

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

InspectionDetail* SampleExpertRepository::job(const QString& id) {
    for (InspectionDetail& d : jobs_)
        if (d.request.id == id) return &d;
    return nullptr;
}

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

QCoro::Task<InspectionDetail> SampleExpertRepository::fetchRequest(QString id) { co_return inspFollowed(InspectionDetail(find(id))); }

QCoro::Task<void> SampleExpertRepository::nameTheDeal(InspectionRequest& r, std::optional<QString> tradeId) const {
    r.tradeId = tradeId;
    if (!tradeId) co_return;
    // The deal's item as the other samples of that deal name it, else as the deal itself does.
    for (const InspectionDetail& d : requests_)
        if (d.request.tradeId == tradeId && d.request.itemTitle) r.itemTitle = d.request.itemTitle;
    if (r.itemTitle || !trades_) co_return;
    try {
        const Trade deal = co_await trades_->fetchTrade(*tradeId);
        const QString item = deal.title.value_or(deal.description).trimmed();
        if (!item.isEmpty()) r.itemTitle = item;
        else if (deal.publicTradeNumber) r.itemTitle = deal.publicTradeNumber;
    } catch (...) {
        // An unknown deal keeps its id.
    }
}

QCoro::Task<InspectionRequested> SampleExpertRepository::requestInspection(QString expertUserId, QString type,
                                                                           std::optional<QString> tradeId) {
    InspectionDetail d;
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
            d.request.feeMinor = e.priceMinor.value_or(QStringLiteral("0"));
            d.request.expertName = e.displayName;
        }
    co_await nameTheDeal(d.request, tradeId);
    requests_.insert(requests_.begin(), d);
    co_return InspectionRequested{false, d.request.id};
}

QCoro::Task<void> SampleExpertRepository::submitInspection(QString id) {
    (void)find(id);
    co_return;
}

QCoro::Task<std::vector<ExpertSearchResult>> SampleExpertRepository::searchExperts(QString, std::optional<QString>) {
    co_return inspFollowed(experts_);
}

QCoro::Task<QString> SampleExpertRepository::publishOpenInspection(QString type, std::optional<QString> tradeId) {
    InspectionDetail d;
    d.request.id = QStringLiteral("insp-new-%1").arg(next_++);
    d.request.inspectionType = type;
    d.request.decisionMinutes = 15;
    co_await nameTheDeal(d.request, tradeId);
    requests_.insert(requests_.begin(), d);
    offers_.insert(d.request.id, offers_.value(QStringLiteral("insp-open-1")));
    co_return QString(d.request.id);
}

QCoro::Task<std::vector<OpenInspectionRequest>> SampleExpertRepository::fetchBoard() {
    co_return inspFollowed(board_);
}

QCoro::Task<void> SampleExpertRepository::offerOnRequest(QString id) {
    for (OpenInspectionRequest& r : board_)
        if (r.id == id) r.alreadyOffered = true;
    co_return;
}

QCoro::Task<std::vector<ExpertOffer>> SampleExpertRepository::fetchOffersFor(QString id) { co_return inspFollowed(offers_.value(id)); }

QCoro::Task<void> SampleExpertRepository::chooseExpertOffer(QString offerId) {
    for (auto it = offers_.begin(); it != offers_.end(); ++it)
        for (const ExpertOffer& o : it.value())
            if (o.id == offerId) {
                InspectionDetail& d = find(it.key());
                d.request.status = QStringLiteral("AWAITING_FEE_PAYMENT");
                d.request.expertUserId = QStringLiteral("exp-of-") + offerId;
                d.request.feeMinor = o.priceMinor;
                d.request.expertName = o.displayName;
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
        d->request.status = d->request.inspectionType == u"REMOTE" ? QStringLiteral("RECEIVED") : QStringLiteral("AWAITING_ITEM");
        co_return;
    }
    find(id).request.status = QStringLiteral("AWAITING_FEE_PAYMENT");
    co_return;
}

QCoro::Task<void> SampleExpertRepository::startInspecting(QString id) {
    find(id).request.status = QStringLiteral("INSPECTING");
    co_return;
}

QCoro::Task<void> SampleExpertRepository::markItemReceived(QString id, QString) {
    find(id);
    co_await inspSampleAsk<ExpertException>(QStringLiteral("CUSTODY_RECEIVED"), id);
    find(id).request.status = QStringLiteral("RECEIVED");
    co_return;
}

QCoro::Task<void> SampleExpertRepository::payFee(QString id, QString) {
    find(id);
    co_await inspSampleAsk<ExpertException>(QStringLiteral("EXPERT_FEE_PAY"), id);
    InspectionDetail& d = find(id);
    if (d.request.status != u"AWAITING_FEE_PAYMENT") throw ExpertException(QStringLiteral("INVALID_STATE"), MoneyOutcome::refused);
    // held in escrow, as the payment's sheet says, until the buyer has the report
    inspSampleBookFee(world_.get(), d.request.feeMinor.toLongLong(),
                      d.request.expertName.value_or(inspSampleWords()(QStringLiteral("الخبير"), QStringLiteral("The expert"))),
                      inspSampleFeeHold(id));
    // The sample expert inspects at once: the report waits for the decision.
    d.request.status = QStringLiteral("AWAITING_BUYER_DECISION");
    d.request.decisionDueAt = QDateTime::currentDateTime().addSecs(60 * d.request.decisionMinutes.value_or(15));
    d.reportDeliveredAt = QDateTime::currentDateTimeUtc().toString(Qt::ISODate);
    co_return;
}

QCoro::Task<void> SampleExpertRepository::decide(QString id, QString decision) {
    // the report is in the buyer's hands: the held fee goes to the expert
    if (world_)
        if (const std::optional<qint64> held = world_->heldFor(inspSampleFeeHold(id))) {
            const InspectionDetail& d = find(id);
            const auto [ar, en] = inspSampleWords().forms(
                d.request.expertName.value_or(inspSampleWords()(QStringLiteral("الخبير"), QStringLiteral("The expert"))));
            world_->book(SampleMove::feeRelease, *held, ar, en, inspSampleFeeHold(id));
        }
    find(id).request.status = decision == u"accept" ? QStringLiteral("BUYER_ACCEPTED_DEAL_DONE")
                              : decision == u"reject" ? QStringLiteral("BUYER_REJECTED_RETURNED")
                                                      : QStringLiteral("OBJECTION");
    co_return;
}

QCoro::Task<void> SampleExpertRepository::setDecisionMinutes(QString id, qint64 minutes) {
    find(id).request.decisionMinutes = minutes;
    co_return;
}

QCoro::Task<std::vector<VisitConsentRequest>> SampleExpertRepository::fetchVisitsAwaitingMyConsent(QString) {
    co_return std::vector<VisitConsentRequest>();
}

QCoro::Task<void> SampleExpertRepository::answerVisitConsent(QString, bool, bool) { return inspSampleDone(); }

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
    co_return inspSampleOf<InspectionReport>(
        R"({"overall_result":"ACCEPTABLE","what_inspected":"Body, screen, cameras, battery health and the IMEI against the box.",
            "defects":["A light scratch on the back glass, lower left","Battery health 86%"],
            "recommendation":"Fair for the price; ask for the original charger.","chat_conversation_id":"conv-2",
            "disclaimer_text":"This report describes the item as seen at the time of the inspection; it is not a warranty."})");
}

QCoro::Task<void> SampleExpertRepository::submitReport(QString id, ExpertReportDraft) {
    if (InspectionDetail* d = job(id)) d->request.status = QStringLiteral("REPORT_READY");
    co_return;
}

QCoro::Task<void> SampleExpertRepository::deliverReport(QString id, QString) {
    if (!job(id)) co_return;
    co_await inspSampleAsk<ExpertException>(QStringLiteral("EXPERT_REPORT_DELIVER"), id);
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
    if (!isInspSampleTrade(tradeId)) co_return out;
    for (const InspectionDetail& d : requests_) {
        if (d.request.tradeId != tradeId || !d.reportDeliveredAt) continue;
        ExpertPublishState s;
        s.requestId = d.request.id;
        s.myRole = d.requesterRole.value_or(QStringLiteral("BUYER"));
        s.buyerAllows = d.request.buyerAllowsPublish;
        s.buyerAllowsSent = d.request.buyerAllowsPublishSent;
        if (d.request.status == u"BUYER_ACCEPTED_DEAL_DONE") s.decidingRole = QStringLiteral("BUYER");
        else if (d.request.status == u"BUYER_REJECTED_RETURNED") s.decidingRole = QStringLiteral("SELLER");
        for (const ExpertPublishState& kept : publish_)
            if (kept.requestId == s.requestId) s.published = kept.published;
        out.push_back(std::move(s));
    }
    co_return out;
}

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

QCoro::Task<void> SampleExpertRepository::saveProfile(ExpertProfileInput in) {
    ExpertProfile p = profile_.value_or(ExpertProfile());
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

QCoro::Task<std::vector<ExpertSpecialization>> SampleExpertRepository::fetchSpecializationCatalogue() {
    const bool en = RuntimeLocalizations::isEnglish();
    std::vector<ExpertSpecialization> out;
    const char* const rows[][3] = {{"PHONES", "هواتف", "Phones"}, {"LAPTOPS", "حواسب محمولة", "Laptops"},
                                   {"CARS", "سيارات", "Cars"},     {"FURNITURE", "أثاث", "Furniture"},
                                   {"WATCHES", "ساعات", "Watches"}};
    for (const auto& row : rows) out.push_back(ExpertSpecialization{QString::fromLatin1(row[0]), QString::fromUtf8(en ? row[2] : row[1])});
    co_return out;
}

QCoro::Task<QStringList> SampleExpertRepository::fetchMySpecializations() { co_return QStringList(mySpecializations_); }

QCoro::Task<void> SampleExpertRepository::saveMySpecializations(QStringList codes) {
    mySpecializations_ = codes;
    co_return;
}

QCoro::Task<std::vector<ExpertInspectionType>> SampleExpertRepository::fetchMyInspectionTypes() {
    co_return std::vector<ExpertInspectionType>(types_);
}

QCoro::Task<void> SampleExpertRepository::saveInspectionType(QString type, qint64 priceMinor, std::optional<qint64> expectedMinutes) {
    ExpertInspectionType t;
    t.type = type;
    t.priceMinor = QString::number(priceMinor);
    t.expectedMinutes = expectedMinutes;
    for (ExpertInspectionType& stored : types_)
        if (stored.type == type) {
            stored = t;
            co_return;
        }
    types_.push_back(t);
    co_return;
}

// Shipping.

std::vector<ShipmentRequest> SampleShippingRepository::sampleBoard(int count) {
    static const char* const kinds[] = {
        R"({"id":"sb-%1","leg":"SELLER_TO_EXPERT","distanceKm":6.5,"waitingMinutes":45,"declaredValueMinor":1850000})",
        R"({"id":"sb-%1","leg":"SELLER_TO_BUYER","distanceKm":3,"declaredValueMinor":"420000","alreadyOffered":true})",
        R"({"id":"sb-%1","leg":"BUYER_RETURN"})",
    };
    std::vector<ShipmentRequest> out;
    for (int i = 0; i < count; ++i) {
        const QByteArray text = QString::fromLatin1(kinds[i % 3]).arg(i + 1).toUtf8();
        out.push_back(ShipmentRequest::fromJson(json::parse(text).value.toObject()));
    }
    return out;
}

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
    trade_ = {inspSampleOf<TrackedShipment>(
        R"({"id":"st-1","code":"ZX-4471","leg":"SELLER_TO_BUYER","status":"ASSIGNED","carrier":{"name":"Bosta Express"},
            "canConfirmReceipt":true,"canRefuse":true,"custody":{"pickedUpAt":"2026-12-16T07:30:00Z","handedOverAt":"2026-12-16T09:40:00Z"},
            "photos":{"pickup":true}})")};
    quotes_.insert(QStringLiteral("shp-req-1"),
                   {inspSampleOf<ShipmentOffer>(R"({"id":"sq-1","companyName":"Bosta Express","priceMinor":6000,"totalMinor":7500,
                                               "rejectPathBuyerMinor":13500,"acceptPathBuyerMinor":7500,"acceptPathSellerMinor":6000})"),
                    inspSampleOf<ShipmentOffer>(R"({"id":"sq-2","priceMinor":5000})")});
}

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

std::vector<TrackedShipment>& SampleShippingRepository::shipmentsOf(const QString& tradeId, TradeStatus stage) {
    auto found = dealShipments_.find(tradeId);
    if (found == dealShipments_.end()) {
        std::vector<TrackedShipment> made = trade_;
        // the delivered sample deal's parcel is its own, handed over just before it was marked delivered
        if (tradeId == u"trade-demo-ready")
            for (TrackedShipment& s : made) {
                s.id = QStringLiteral("st-2");
                s.code = QStringLiteral("KM-3306");
                s.pickedUpAt = world_->at(-130).toUTC().toString(Qt::ISODate);
                s.handedOverAt = world_->at(-90).toUTC().toString(Qt::ISODate);
            }
        found = dealShipments_.insert(tradeId, std::move(made));
    }
    const bool delivered = stage != TradeStatus::active;
    for (TrackedShipment& s : *found) {
        if (s.status != u"ASSIGNED") continue;  // received or refused stays as the person left it
        if (!delivered) {
            // under way, not yet delivered: the carrier is chosen and has not been to the seller
            s.pickedUpAt.reset();
            s.handedOverAt.reset();
            s.hasPickupPhoto = false;
        } else if (!s.handedOverAt) {
            const QString now = world_->now().toUTC().toString(Qt::ISODate);
            s.pickedUpAt = now;
            s.handedOverAt = now;
        }
        s.canConfirmReceipt = s.canRefuse = delivered;
    }
    return *found;
}

QCoro::Task<std::vector<ShipmentRequest>> SampleShippingRepository::fetchBoard() { co_return std::vector<ShipmentRequest>(board_); }
QCoro::Task<std::vector<ShipmentOffer>> SampleShippingRepository::fetchMyOffers() { co_return std::vector<ShipmentOffer>(myOffers_); }
QCoro::Task<std::vector<TrackedShipment>> SampleShippingRepository::fetchMyShipments() {
    co_return inspFollowed(carried_);
}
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
        case TradeStatus::unknown: break;
        default: co_return inspFollowed(shipmentsOf(tradeId, trade_wire::statusFromWire(*stage)));
        }
    }
    co_return inspFollowed(trade_);
}
QCoro::Task<std::vector<ShipmentOffer>> SampleShippingRepository::fetchOffersFor(QString shipmentId) {
    co_return inspFollowed(quotes_.value(shipmentId));
}
QCoro::Task<ShipmentPhotos> SampleShippingRepository::fetchPhotos(QString) { co_return ShipmentPhotos(); }

QCoro::Task<void> SampleShippingRepository::submitOffer(QString shipmentId, qint64 priceMinor, qint64 waitingPriceMinor,
                                                        std::optional<qint64>, std::optional<qint64>) {
    for (ShipmentRequest& r : board_)
        if (r.id == shipmentId) r.alreadyOffered = true;
    ShipmentOffer o;
    o.id = QStringLiteral("mo-") + shipmentId;
    o.priceMinor = QString::number(priceMinor);
    o.waitingPriceMinor = QString::number(waitingPriceMinor);
    myOffers_.insert(myOffers_.begin(), o);
    co_return;
}

QCoro::Task<void> SampleShippingRepository::chooseOffer(QString offerId, QString) {
    co_await inspSampleAsk<ShippingException>(QStringLiteral("SHIPPING_FEE_PAY"), offerId);
    // the buyer pays what the offer's row shows, once: a chosen request takes no other offer
    for (auto it = quotes_.begin(); it != quotes_.end(); ++it)
        for (const ShipmentOffer& o : it.value()) {
            if (o.id != offerId) continue;
            const qint64 amount = (o.totalMinor ? *o.totalMinor : o.priceMinor).toLongLong();
            try {
                inspSampleBookFee(world_.get(), amount, o.companyName.value_or(inspSampleWords()(QStringLiteral("ناقل"), QStringLiteral("Carrier"))));
            } catch (const ExpertException& e) {
                throw ShippingException(e.code(), MoneyOutcome::refused);
            }
            quotes_.erase(it);
            co_return;
        }
}
QCoro::Task<void> SampleShippingRepository::cancelShipment(QString, QString) { return inspSampleDone(); }
QCoro::Task<void> SampleShippingRepository::attachByTradeNumber(QString, bool) { return inspSampleDone(); }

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
    carried(shipmentId);
    co_await inspSampleAsk<ShippingException>(QStringLiteral("CUSTODY_RECEIVED"), shipmentId);
    TrackedShipment& s = carried(shipmentId);
    s.status = QStringLiteral("DELIVERED");
    s.canConfirmReceipt = s.canRefuse = s.canRedirectToMe = false;
    co_return;
}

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

QCoro::Task<QString> SampleShippingRepository::uploadProofPhoto(QString shipmentId, QByteArray, QString) {
    co_return QStringLiteral("sample-photo-") + shipmentId;
}

}  // namespace insp
