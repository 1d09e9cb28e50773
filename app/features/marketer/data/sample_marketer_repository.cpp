/*
 * Serves the marketing screens from made-up data held in memory, without sending a request. The
 * constructor fills the board, the links, their channels and the maps that tie offers and links to
 * products; takeLink, stopLink and addChannel change these, and visit and the fetches read them
 * back, so a link just taken is listed and can be visited. Earnings, attributions, performance and
 * rating are not stored: they are rebuilt from start_ and fixed figures, which have to agree with
 * one another and with the seeded links. Pictures go into the image cache separately, under the
 * URLs the offers carry.
 */
#include "app/features/marketer/data/sample_marketer_repository.h"

#include <algorithm>

#include <QImage>
#include <QLinearGradient>
#include <QPainter>

#include "app/core/network/image_cache.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/samples/sample_showrooms.h"
#include "app/core/samples/sample_words.h"

namespace {

// Both the offers and the picture seeding build their URL here; the cache finds a picture only
// while the two match exactly.
QString sampleMarketerPictureUrl(const char* id) {
    return QStringLiteral("https://corvelpay.com/dev-samples/marketer/%1.png").arg(QString::fromLatin1(id));
}

Opportunity sampleOpportunity(const char* id, QString title, QString merchant, qint64 price, CommissionMode mode, std::optional<qint64> fixed,
                              std::optional<qint64> pct) {
    Opportunity o;
    o.promotableId = QString::fromLatin1(id);
    o.title = std::move(title);
    o.merchantName = std::move(merchant);
    o.priceMinor = price;
    o.commission.mode = mode;
    o.commission.fixedMinor = fixed;
    o.commission.pctBps = pct;
    // "pr-4" stays without a picture, so the board also has an offer with no image. The view
    // compares the characters; comparing the bare pointers would not.
    if (QByteArrayView(id) != "pr-4") o.imageUrl = sampleMarketerPictureUrl(id);
    return o;
}

// An offer on a showroom sample's product: its title, its store and its price.
Opportunity sampleShowroomOpportunity(const char* id, const char* productId, CommissionMode mode, std::optional<qint64> fixed,
                                      std::optional<qint64> pct) {
    const QString product = QString::fromLatin1(productId);
    const SampleShowroomProduct* p = sampleShowroomProduct(product);
    const SampleShowroom* store = sampleShowroomOf(product);
    // productId has to name a product of the showroom samples. The assertion checks this in debug
    // builds only, and both pointers are dereferenced right after.
    Q_ASSERT(p && store);
    Opportunity o = sampleOpportunity(id, p->titleAr, store->nameAr, p->priceMinor, mode, fixed, pct);
    // Replaces the URL sampleOpportunity has just set, so this has to come after it.
    o.imageUrl = sampleShowroomPictureUrl(product);  // the photo its showroom shows
    return o;
}

MarketerLink sampleLink(const char* id, const char* token, const char* status, qint64 opens, const char* productId) {
    MarketerLink l;
    l.id = QString::fromLatin1(id);
    l.token = QString::fromLatin1(token);
    l.status = QString::fromLatin1(status);
    l.openCount = opens;
    // With a null productId the title and merchant stay unset; takeLink relies on this and fills
    // them from the offer. A product not found likewise leaves them unset.
    if (productId) {
        const QString product = QString::fromLatin1(productId);
        if (const SampleShowroomProduct* p = sampleShowroomProduct(product)) l.itemTitle = p->titleAr;
        if (const SampleShowroom* store = sampleShowroomOf(product)) l.merchantName = store->nameAr;
    }
    return l;
}

MarketerCommissionRow sampleEarning(const char* status, qint64 commission, std::optional<qint64> net, QDateTime at) {
    MarketerCommissionRow r;
    r.status = QString::fromLatin1(status);
    r.commissionMinor = commission;
    r.netMinor = net;
    r.createdAt = std::move(at);
    return r;
}

// A day in minutes, 1440, the unit that the `before` helpers below take.
constexpr qint64 kSampleDay = 24 * 60;

}  // namespace

void seedMarketerSamplePictures(ImageCache& cache) {
    const struct {
        const char* id;
        QRgb from, to;
    } pictures[] = {{"pr-5", 0xFF614385, 0xFF516395}};
    // The offers "pr-1" to "pr-3" show showroom photos, so those have to be in the cache as well
    // as the one drawn below.
    seedSampleShowroomPictures(cache);
    for (const auto& pic : pictures) {
        QImage image(112, 112, QImage::Format_ARGB32_Premultiplied);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        QLinearGradient ground(0, 0, 112, 112);
        ground.setColorAt(0, QColor::fromRgba(pic.from));
        ground.setColorAt(1, QColor::fromRgba(pic.to));
        // A new QImage starts with undefined pixels. Filling the whole rectangle with opaque
        // colours first gives the translucent shapes a defined ground.
        p.fillRect(image.rect(), ground);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 255, 70));
        p.drawEllipse(QPointF(56, 60), 30, 30);
        p.setBrush(QColor(255, 255, 255, 150));
        p.drawRoundedRect(QRectF(38, 20, 36, 18), 6, 6);
        // Painting ends before the image is handed over, so the cache gets finished pixels and no
        // painter is still active on them.
        p.end();
        cache.insert(sampleMarketerPictureUrl(pic.id), image);
    }
}

SampleMarketerRepository::SampleMarketerRepository(QDateTime start) : start_(std::move(start)) {
    // Registers the text of the YouTube channel's label, which is set below as plain Arabic and
    // passed to words_.follow in fetchChannels. The two Arabic texts have to stay identical.
    words_(QStringLiteral(u"فيديو فتح العلبة"), QStringLiteral("Unboxing video"));
    for (const SampleShowroom& s : sampleShowrooms()) {
        words_(s.nameAr, s.nameEn);
        for (const SampleShowroomProduct& p : s.products) words_(p.titleAr, p.titleEn);
    }
    // The board offers other stores' products as their showrooms show them (title, store, price);
    // the last two stand for stores that have no showroom sample.
    board_.push_back(sampleShowroomOpportunity("pr-1", "nile-1", CommissionMode::pct, std::nullopt, 250));
    board_.push_back(sampleShowroomOpportunity("pr-2", kSampleHandbagId, CommissionMode::fixed, 1500, std::nullopt));
    // This token is also that of link "ln-1" below: the board and the link list describe one link,
    // so change both together. The back() lines always refer to the offer pushed just before them.
    board_.back().myLinkToken = QStringLiteral("mk7Qa2");
    board_.back().myLinkStatus = QStringLiteral("ACTIVE");
    board_.push_back(sampleShowroomOpportunity("pr-3", kSampleBrassLampId, CommissionMode::fixedPct, 500, 250));
    board_.back().promotionMode = QStringLiteral("NEEDS_APPROVAL");
    board_.push_back(sampleOpportunity("pr-4", words_(QStringLiteral(u"مصباح مكتب"), QStringLiteral("Desk lamp")),
                                       words_(QStringLiteral(u"هوم لايت"), QStringLiteral("Home Light")), 45000, CommissionMode::tieredQty,
                                       std::nullopt, std::nullopt));
    board_.back().promotionMode = QStringLiteral("NEEDS_APPROVAL");
    // The one offer that starts with a request waiting; "pr-3" needs approval too, but has not
    // been asked for yet.
    board_.back().myRequestStatus = QStringLiteral("PENDING");
    board_.push_back(sampleOpportunity("pr-5", words_(QStringLiteral(u"حقيبة ظهر للسفر"), QStringLiteral("A travel backpack")),
                                       words_(QStringLiteral(u"كايرو كيسز"), QStringLiteral("Cairo Cases")), 99000,
                                       CommissionMode::pct, std::nullopt, 1000));
    board_.back().isExhausted = true;

    // "pr-4" and "pr-5" have no showroom product and so no entry. A link taken on "pr-5" therefore
    // gets none in linkProducts_ either, and visit falls back to "p1" for it.
    boardProducts_ = {{QStringLiteral("pr-1"), QStringLiteral("nile-1")},
                      {QStringLiteral("pr-2"), QString::fromLatin1(kSampleHandbagId)},
                      {QStringLiteral("pr-3"), QString::fromLatin1(kSampleBrassLampId)}};
    // The open counts 128, 37 and 5 add up to 170, the figure that fetchPerformance and
    // fetchRating give as visits and attributions. Changing one of them means changing those as
    // well.
    links_.push_back(sampleLink("ln-1", "mk7Qa2", "ACTIVE", 128, kSampleHandbagId));
    links_.push_back(sampleLink("ln-2", "mk9Zt4", "STOPPED", 37, "nile-1"));
    links_.push_back(sampleLink("ln-3", "mkW3x8", "ACTIVE", 5, kSampleBrassLampId));
    linkProducts_ = {{QStringLiteral("ln-1"), QString::fromLatin1(kSampleHandbagId)},
                     {QStringLiteral("ln-2"), QStringLiteral("nile-1")},
                     {QStringLiteral("ln-3"), QString::fromLatin1(kSampleBrassLampId)}};
    LinkChannel youtube;
    youtube.id = QStringLiteral("ch-1");
    youtube.channel = QStringLiteral("YOUTUBE");
    youtube.subToken = QStringLiteral("mk7Qa2-yt");
    youtube.label = QStringLiteral(u"فيديو فتح العلبة");
    LinkChannel group;
    group.id = QStringLiteral("ch-2");
    group.channel = QStringLiteral("GROUP");
    group.subToken = QStringLiteral("mk7Qa2-gr");
    channels_[QStringLiteral("ln-1")] = {youtube, group};
}

QCoro::Task<MarketerVisit> SampleMarketerRepository::visit(QString token) {
    // A held link or one of its channels leads to its product in that product's showroom (a
    // link without one to the store's sample product "p1"); any other token is a link that no
    // longer exists.
    std::optional<QString> linkId;
    // Both loops reduce a token to a link id: "mk7Qa2" matches the link itself and "mk7Qa2-yt" one
    // of its channels, and both give "ln-1", hence the same product.
    for (const MarketerLink& l : links_)
        if (l.token == token) linkId = l.id;
    for (const auto& [link, channels] : channels_)
        for (const LinkChannel& c : channels)
            if (c.subToken == token) linkId = link;
    if (!linkId) throw MarketerException(QStringLiteral("not_found"));
    MarketerVisit v;
    v.itemType = QStringLiteral("DEAL_TEMPLATE");
    v.itemId = linkProducts_.value(*linkId, QStringLiteral("p1"));
    v.templateId = v.itemId;
    co_return v;
}

QCoro::Task<std::vector<Opportunity>> SampleMarketerRepository::fetchOpportunities() {
    // Works on a copy: the texts passed to words_.follow are the copy's, and board_ keeps those it
    // was built with. fetchLinks and fetchChannels do the same.
    std::vector<Opportunity> out = board_;
    for (Opportunity& o : out) {
        words_.follow(o.title);
        words_.follow(o.merchantName);
    }
    co_return out;
}

QCoro::Task<std::optional<QString>> SampleMarketerRepository::takeLink(QString promotableId) {
    for (Opportunity& o : board_) {
        if (o.promotableId != promotableId) continue;
        // An offer needing approval only gets its request marked as waiting. No token is made and
        // made_ does not move; asking again leaves the same state.
        if (o.promotionMode == u"NEEDS_APPROVAL") {
            o.myRequestStatus = QStringLiteral("PENDING");
            co_return std::nullopt;
        }
        // made_ is shared with addChannel, so numbers are never reused between them: a first link
        // is "mkNew1" with id "ln-new-1", and a channel added next is "ch-new-2" with "sub2".
        const QString token = QStringLiteral("mkNew%1").arg(++made_);
        o.myLinkToken = token;
        o.myLinkStatus = QStringLiteral("ACTIVE");
        // The newest link goes to the front of the list, which is why the lines below fill
        // links_.front(). `o` stays valid, as it points into board_ and not into links_.
        links_.insert(links_.begin(), sampleLink("", "", "ACTIVE", 0, nullptr));
        links_.front().id = QStringLiteral("ln-new-%1").arg(made_);
        links_.front().token = token;
        links_.front().itemTitle = o.title;
        links_.front().merchantName = o.merchantName;
        // Ties the new link to the offer's product, so that visiting its token opens that product.
        if (const auto product = boardProducts_.constFind(promotableId); product != boardProducts_.constEnd())
            linkProducts_.insert(links_.front().id, *product);
        co_return token;
    }
    throw MarketerException(QStringLiteral("not_found"));
}

QCoro::Task<std::vector<MarketerLink>> SampleMarketerRepository::fetchLinks() {
    std::vector<MarketerLink> out = links_;
    for (MarketerLink& l : out) {
        words_.follow(l.itemTitle);
        words_.follow(l.merchantName);
    }
    co_return out;
}

QCoro::Task<void> SampleMarketerRepository::stopLink(QString linkId) {
    // An unknown id matches nothing and still ends as success, where takeLink throws "not_found".
    for (MarketerLink& l : links_)
        if (l.id == linkId) l.status = QStringLiteral("STOPPED");
    co_return;
}

QCoro::Task<std::vector<LinkChannel>> SampleMarketerRepository::fetchChannels(QString linkId) {
    const auto it = channels_.find(linkId);
    // A link without channels is absent from the map; that gives an empty list, not an error.
    std::vector<LinkChannel> out = it == channels_.end() ? std::vector<LinkChannel>{} : it->second;
    for (LinkChannel& c : out) words_.follow(c.label);
    co_return out;
}

QCoro::Task<LinkChannel> SampleMarketerRepository::addChannel(QString linkId, PromoChannel channel) {
    LinkChannel c;
    c.id = QStringLiteral("ch-new-%1").arg(++made_);
    c.channel = promoChannelWire(channel);
    c.subToken = QStringLiteral("sub%1").arg(made_);
    // operator[] creates the list for a link that has none yet, so a first channel needs no
    // preparation. The id is not checked against links_.
    channels_[linkId].push_back(c);
    co_return c;
}

std::vector<MarketerCommissionRow> SampleMarketerRepository::earnings() const {
    // Counts back from start_, not from the current time, so repeated calls give the same rows.
    // `before` takes minutes: 3 * 60 is three hours, and 2 * kSampleDay + 14 * 60 is 3720 minutes,
    // or 62 hours.
    const auto before = [this](qint64 minutes) { return start_.addSecs(-minutes * 60); };
    // Commissions of the board's offers (15.00 a handbag, 2.50 % of a pair of earbuds), less CorvelPay's 10 %.
    return {sampleEarning("PAID", 1500, 1350, before(3 * 60)), sampleEarning("CONFIRMED", 3000, 2700, before(2 * kSampleDay + 14 * 60)),
            sampleEarning("PENDING", 2000, std::nullopt, before(3 * kSampleDay + 4 * 60)), sampleEarning("WITHHELD", 1500, 1350, before(8 * kSampleDay)),
            sampleEarning("CANCELLED", 6000, std::nullopt, before(16 * kSampleDay))};
}

QCoro::Task<std::vector<MarketerCommissionRow>> SampleMarketerRepository::fetchCommissions() { co_return earnings(); }

namespace {
// The sales the earnings came from that were completed: paid, confirmed or withheld after the sale
// (a pending one waits for its buyer, a cancelled one never sold).
qint64 sampleCompletedSales(const std::vector<MarketerCommissionRow>& rows) {
    // Gives 3 for the five sample rows. fetchPerformance and fetchRating both count through here,
    // so their completed sales cannot drift apart.
    return std::count_if(rows.begin(), rows.end(), [](const MarketerCommissionRow& r) {
        return r.status == u"PAID" || r.status == u"CONFIRMED" || r.status == u"WITHHELD";
    });
}
qint64 sampleEarningsIn(const std::vector<MarketerCommissionRow>& rows, QStringView status) {
    return std::count_if(rows.begin(), rows.end(), [status](const MarketerCommissionRow& r) { return r.status == status; });
}
}  // namespace

QCoro::Task<std::vector<MarketerAttribution>> SampleMarketerRepository::fetchAttributions() {
    // Each bound visit comes a little before the earning it led to.
    const auto before = [this](qint64 minutes) { return start_.addSecs(-minutes * 60).toUTC().toString(Qt::ISODate); };
    // All four start as "VISIT"; only the first and third are marked bound. The first, 5 h 20 min
    // back, precedes the paid earning of 3 hours back, and the third, 2 days 17 h back, the
    // confirmed one of 2 days 14 h. The last keeps no time, so readers meet that case too.
    std::vector<MarketerAttribution> out(4);
    out[0].status = QStringLiteral("BOUND_TO_TRADE");
    out[0].attributedAt = before(5 * 60 + 20);
    out[1].attributedAt = before(kSampleDay + 13 * 60);
    out[2].status = QStringLiteral("BOUND_TO_TRADE");
    out[2].attributedAt = before(2 * kSampleDay + 17 * 60);
    co_return out;
}

// 1000 basis points are 10 %, the cut already taken in earnings(): 1500 less 150 is 1350. A new
// value here needs new net amounts there.
QCoro::Task<std::optional<qint64>> SampleMarketerRepository::fetchCorvelCutBps() { co_return qint64(1000); }

QCoro::Task<MarketerPerformance> SampleMarketerRepository::fetchPerformance() {
    // One count everywhere: the completed sales are those of the earnings' lines.
    const qint64 completed = sampleCompletedSales(earnings());
    MarketerPerformance p;
    p.visits = 170;
    p.completedSales = completed;
    // A fraction, not a percentage: 3 / 170 is about 0.018. The divisor repeats p.visits and has
    // to change with it.
    p.conversion = double(completed) / 170.0;
    // The totals are typed in, not summed from earnings(), so a changed row has to be carried over
    // by hand. Paid is the net 1350; the others are gross, as with confirmed, 3000 and not 2700.
    p.pendingMinor = QStringLiteral("2000");
    p.confirmedMinor = QStringLiteral("3000");
    p.paidNetMinor = QStringLiteral("1350");  // the paid row of the earnings
    p.withheldMinor = QStringLiteral("1500");
    p.cancelledMinor = QStringLiteral("6000");  // the cancelled line
    co_return p;
}

QCoro::Task<std::optional<MarketerRating>> SampleMarketerRepository::fetchRating() {
    MarketerRating r;
    const std::vector<MarketerCommissionRow> rows = earnings();
    r.totalAttributions = 170;
    r.completedSales = sampleCompletedSales(rows);
    // Set by hand; unlike the counts around it, it does not follow from the rows.
    r.qualityRatio = 0.9;
    r.paidCommissions = sampleEarningsIn(rows, u"PAID");
    r.withheldCommissions = sampleEarningsIn(rows, u"WITHHELD");
    co_return r;
}

QCoro::Task<std::vector<Promotable>> SampleMarketerRepository::fetchMyPromotables() {
    // The merchant's sample products "p1" and "p2": one by percentage, one by a fixed amount and stopped.
    std::vector<Promotable> out(2);
    out[0].id = QStringLiteral("promo-1");
    out[0].itemId = QStringLiteral("p1");
    out[0].commission.mode = QStringLiteral("PCT");
    out[0].commission.pctBps = 750;
    out[0].promotionMode = QStringLiteral("NEEDS_APPROVAL");
    out[1].id = QStringLiteral("promo-2");
    out[1].itemId = QStringLiteral("p2");
    out[1].commission.mode = QStringLiteral("FIXED");
    out[1].commission.fixedMinor = 2500;
    out[1].isActive = false;
    co_return out;
}

QCoro::Task<std::vector<Promoter>> SampleMarketerRepository::fetchPromoters() {
    Promoter p;
    p.id = QStringLiteral("mk-1");
    p.openCount = 42;
    // These texts do not go through words_: tr2 is called again on every fetch, so nothing has to
    // be registered in the constructor.
    p.marketerName = tr2(QStringLiteral("سارة المسوّقة"), QStringLiteral("Sara the marketer"));
    p.itemTitle = tr2(QStringLiteral("سماعة لاسلكية بعلبة شحن"), QStringLiteral("Wireless earbuds with charging case"));
    co_return std::vector<Promoter>{p};
}

QCoro::Task<std::vector<PromotionRequest>> SampleMarketerRepository::fetchIncomingRequests() {
    std::vector<PromotionRequest> out(2);
    out[0].id = QStringLiteral("req-1");
    out[0].marketerName = tr2(QStringLiteral(u"عمر لينكس"), QStringLiteral("Omar Links"));
    out[0].itemTitle = tr2(QStringLiteral("سماعة لاسلكية بعلبة شحن"), QStringLiteral("Wireless earbuds with charging case"));
    // Carries neither marketer nor item title, so a list also has to cope with a request lacking
    // both. The first keeps the default "PENDING" and is the one still open to a decision.
    out[1].id = QStringLiteral("req-2");
    out[1].status = QStringLiteral("ACCEPTED");
    co_return out;
}
