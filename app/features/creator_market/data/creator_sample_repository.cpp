/*
 * Answers the creator market's calls from memory: the constructor fills listings, offers, requests
 * and sales, and later calls read or change those same containers. Buying runs through one path:
 * buy, offer and acceptCounter wait for authorization, then addPurchase checks the balance and
 * books the price, and markBought updates the listing and the purchase list. With a SampleWorld
 * the balance and bookings live there, and adoptKeptPurchases brings kept purchases in before the
 * market, a listing, a creator's page or the purchases are read. Without one, a private balance is
 * reduced. Listings and requests each pair a lookup by id with a vector giving their order, and
 * the two must change together.
 */
#include "app/features/creator_market/data/creator_sample_repository.h"

#include "app/core/money/money_amount.h"
#include "app/core/samples/sample_money_exit.h"
#include "app/core/samples/sample_world.h"

#include <algorithm>
#include <utility>
#include <QDateTime>
#include <QTimeZone>

#include "app/features/reels/data/reel_dev_media.h"
#include "app/core/l10n/runtime_localizations.h"

namespace {

// The public id is what creatorPage matches on, so all clips of one creator should come from the
// same helper. tr2 yields a single text, so a stored name stays in the language chosen when it was
// built.
ClipCreator creatorSampleMona() { return {QStringLiteral("KX-7Q4M2B"), tr2(QStringLiteral(u"منى عادل"), QStringLiteral("Mona Adel")), std::nullopt}; }
ClipCreator creatorSampleKarim() { return {QStringLiteral("KX-4K9N3B"), tr2(QStringLiteral(u"كريم نبيل"), QStringLiteral("Karim Nabil")), std::nullopt}; }
// The person's own identity when there is no sample world; self() is its one user.
ClipCreator creatorSampleSelfAlone() { return {QStringLiteral("KX-Q4Z45W"), tr2(QStringLiteral(u"أحمد محمود"), QStringLiteral("Ahmed Mahmoud")), std::nullopt}; }

// Fills the fields that all sample cards share; the caller adds title, prices and the rest.
// `cover` must be a single digit, as it is joined to a fixed prefix: 3 gives "reel_eg_003".
ClipCard creatorSampleCard(const char* id, const char* section, ClipCreator creator, int cover) {
    ClipCard c;
    c.id = QString::fromLatin1(id);
    c.section = QString::fromLatin1(section);
    c.creator = std::move(creator);
    c.thumbnailUrl = reelDevCoverUrl(QStringLiteral("reel_eg_00") + QString::number(cover));
    // Built from the listing id, so each sample clip has its own preview address.
    c.previewUrl = QStringLiteral("https://media.corvelpay.invalid/dravel/") + c.id + QStringLiteral(".mp4");
    return c;
}

ClipProduct creatorSampleProduct(const char* id, const char16_t* ar, const char* en, const char* model, int videos) {
    ClipProduct p;
    p.id = QString::fromLatin1(id);
    p.nameAr = QString::fromUtf16(ar);
    p.nameEn = QString::fromLatin1(en);
    // A null `model` leaves the product's model unset, as for prod-2.
    if (model) p.model = QString::fromLatin1(model);
    p.videoCount = videos;
    return p;
}

// Built once on first use and shared by the constructor, the product search and createListing. The
// constructor picks products by position, [0] for clip-1 and [1] for clip-2, so reordering the
// list changes what those clips advertise.
const std::vector<ClipProduct>& creatorSampleProducts() {
    static const std::vector<ClipProduct> products{
        creatorSampleProduct("prod-1", u"سماعة لاسلكية", "Wireless earbuds", "X2", 4),
        creatorSampleProduct("prod-2", u"خلاط كهربائي", "Blender", nullptr, 2),
        creatorSampleProduct("prod-3", u"غلاية كهربائية", "Electric kettle", "K17", 0),
    };
    return products;
}

// A UTC time in ISO text, counted from the moment of the call. Negative hours lie in the past: -3
// is three hours ago, and 20 is 72000 seconds ahead. Relative times keep the sample's deadlines
// meaningful on any day.
QString creatorSampleTime(qint64 hoursFromNow) {
    return QDateTime::currentDateTimeUtc().addSecs(hoursFromNow * 3600).toString(Qt::ISODate);
}

CreatorException creatorSampleMissing() { return CreatorException(QStringLiteral("CLIP_NOT_FOUND")); }

// The sample clips' own titles in both languages: the market shows the language of the moment,
// the wallet's activity keeps both, so a purchase reads in whichever language is shown later. A
// ready video's page is headed by its topic, so its title is its topic's label: its tile, its
// page, its offers and the wallet all call it the same.
struct CreatorSampleTitle {
    // Must equal a listing id used in the constructor, because rows are found by that id alone.
    const char* id;
    const char16_t* ar;
    const char* en;
};
// clip-1 and clip-2 have no row: they advertise a product and take their title from it.
constexpr CreatorSampleTitle kCreatorSampleTitles[] = {
    {"clip-3", u"طبخ", "Cooking"},
    {"clip-4", u"مناظر", "Scenery"},
    {"clip-5", u"نصائح", "Tips"},
    {"clip-6", u"مضحك", "Funny"},
    {"clip-7", u"ساعة ذكية", "Smart watch"},
};

// Returns null for an id without a row, such as a listing made later by createListing, so a caller
// with an arbitrary id has to check.
const CreatorSampleTitle* creatorSampleTitleRow(const QString& id) {
    for (const CreatorSampleTitle& t : kCreatorSampleTitles)
        if (id == QLatin1String(t.id)) return &t;
    return nullptr;
}

// The id must have a row, as the result is used without a check. The constructor asks only for
// clip-3 to clip-7, which all do.
QString creatorSampleTitle(const char* id) {
    const CreatorSampleTitle* t = creatorSampleTitleRow(QString::fromLatin1(id));
    return tr2(QString::fromUtf16(t->ar), QString::fromUtf8(t->en));
}

// What the wallet's activity calls a bought clip: the title the market shows for it (a product
// ad by its product, a clip by its own title), never its listing id.
std::pair<QString, QString> creatorSampleWalletTitles(const ClipDetail& d) {
    // The order of these cases decides the name: product first, then the sample's own two-language
    // title. Both pairs are Arabic first, so displayTitle(true) is the Arabic one. A bought clip-3
    // comes from its table row and reads "Cooking" in English.
    if (d.card.product) return {d.card.displayTitle(true), d.card.displayTitle(false)};
    if (const CreatorSampleTitle* t = creatorSampleTitleRow(d.card.id)) return {QString::fromUtf16(t->ar), QString::fromUtf8(t->en)};
    // A title typed by a person exists in one language only, so it serves for both. If it is blank
    // after trimming, the general name below is used.
    const QString title = d.card.title.value_or(QString()).trimmed();
    if (!title.isEmpty()) return {title, title};
    return {QStringLiteral(u"مقطع من Dravel"), QStringLiteral("A Dravel clip")};
}

}  // namespace

// With the sample world the person's own clips carry their account number and their one name.
ClipCreator SampleCreatorRepository::self() const {
    if (!world_) return creatorSampleSelfAlone();
    return {world_->me().account, world_->displayName(), std::nullopt};
}

ClipCard SampleCreatorRepository::named(ClipCard card) const {
    // The card stored the name at construction time, while the world's display name may have
    // changed since. Reading it again here keeps the person's clips current; other creators' cards
    // pass through untouched. The match is on account number, which does not depend on language.
    if (world_ && card.creator.publicId == world_->me().account) card.creator.name = world_->displayName();
    return card;
}

// The one place that decides whose balance counts, so the check and the figure reported on refusal
// in addPurchase agree.
qint64 SampleCreatorRepository::balanceMinor() const { return world_ ? world_->availableMinor() : balanceMinor_; }

// `world_` is set in the initializer list because the body already needs it: self() reads it for
// clip-5, clip-6 and clip-7.
SampleCreatorRepository::SampleCreatorRepository(std::shared_ptr<SampleWorld> world) : world_(std::move(world)) {
    // Fills `order_` and `listings_` together. The listing methods walk `order_` and look each id
    // up with operator[], which would quietly create a blank listing for an id that had no entry.
    auto add = [this](ClipDetail d) {
        order_.push_back(d.card.id);
        listings_[d.card.id] = std::move(d);
    };
    {
        ClipDetail d;
        d.card = creatorSampleCard("clip-1", "PRODUCT_AD", creatorSampleMona(), 1);
        d.card.product = creatorSampleProducts()[0];
        d.card.orientation = QStringLiteral("VERTICAL");
        d.card.durationSeconds = 32;
        d.card.copyPriceMinor = QStringLiteral("15000");
        d.card.exclusivePriceMinor = QStringLiteral("120000");
        d.card.demandCount = 3;
        d.card.expertBadge = true;
        d.ratingAverage = 4.6;
        d.ratingCount = 12;
        d.history = {{QStringLiteral("CREATED"), std::nullopt, QStringLiteral("2026-11-02T09:00:00Z")},
                     {QStringLiteral("COPY_SOLD"), QStringLiteral("15000"), QStringLiteral("2026-11-20T18:30:00Z")}};
        // Matches the single COPY_SOLD line in the history above.
        d.card.copiesSold = 1;
        add(d);
    }
    {
        ClipDetail d;
        d.card = creatorSampleCard("clip-2", "PRODUCT_AD", creatorSampleKarim(), 2);
        d.card.product = creatorSampleProducts()[1];
        d.card.orientation = QStringLiteral("HORIZONTAL");
        d.card.durationSeconds = 45;
        d.card.copyPriceMinor = QStringLiteral("9950");
        d.card.priceFinal = true;
        d.ratingAverage = 4.2;
        d.ratingCount = 5;
        d.history = {{QStringLiteral("CREATED"), std::nullopt, QStringLiteral("2026-10-14T12:00:00Z")}};
        add(d);
    }
    {
        ClipDetail d;
        d.card = creatorSampleCard("clip-3", "READY_CLIP", creatorSampleKarim(), 3);
        d.card.topic = QStringLiteral("COOKING");
        d.card.title = creatorSampleTitle("clip-3");
        d.card.orientation = QStringLiteral("SQUARE");
        d.card.durationSeconds = 58;
        d.card.copyPriceMinor = QStringLiteral("7500");
        d.card.exclusivePriceMinor = QStringLiteral("60000");
        d.card.copiesSold = 3;
        d.ratingAverage = 4.2;
        d.ratingCount = 5;
        // The same offer also stands in `sent_` as out1, and the two must agree on id and amounts
        // (6000 offered, 7000 countered). cancelOffer and acceptCounter find it by that id in both
        // places.
        d.myOffer = ClipMyOffer{QStringLiteral("offer-sent-1"), QStringLiteral("6000"), QStringLiteral("COUNTERED"),
                                QStringLiteral("7000"), tr2(QStringLiteral(u"أقلّ سعر عندي"), QStringLiteral("My lowest price"))};
        d.history = {{QStringLiteral("CREATED"), std::nullopt, QStringLiteral("2026-09-01T08:00:00Z")},
                     {QStringLiteral("COPY_SOLD"), QStringLiteral("7500"), QStringLiteral("2026-09-12T10:00:00Z")},
                     {QStringLiteral("CORVEL_BOUGHT"), QStringLiteral("7500"), QStringLiteral("2026-10-01T10:00:00Z")}};
        add(d);
    }
    {
        ClipDetail d;
        d.card = creatorSampleCard("clip-4", "READY_CLIP", creatorSampleMona(), 4);
        d.card.topic = QStringLiteral("SCENERY");
        d.card.title = creatorSampleTitle("clip-4");
        d.card.orientation = QStringLiteral("VERTICAL");
        d.card.durationSeconds = 20;
        d.card.copyPriceMinor = QStringLiteral("5000");
        d.card.copiesSold = 1;
        d.ratingAverage = 4.6;
        d.ratingCount = 12;
        // Twenty hours are left of the hold. The purchase is listed again in `purchases_` below,
        // with the same kind, status and price of 5000.
        d.myPurchase = ClipMyPurchase{QStringLiteral("purchase-1"), QStringLiteral("COPY"), QStringLiteral("HELD"), creatorSampleTime(20)};
        add(d);
    }
    {
        ClipDetail d;
        d.card = creatorSampleCard("clip-5", "READY_CLIP", self(), 5);
        d.card.topic = QStringLiteral("TIPS");
        d.card.title = creatorSampleTitle("clip-5");
        d.card.orientation = QStringLiteral("VERTICAL");
        d.card.durationSeconds = 41;
        d.card.copyPriceMinor = QStringLiteral("4000");
        d.card.exclusivePriceMinor = QStringLiteral("30000");
        d.card.copiesSold = 2;
        // isCreator is what keeps a clip out of the person's own market view and puts it into
        // myVideos.
        d.isOwner = d.isCreator = true;
        d.history = {{QStringLiteral("CREATED"), std::nullopt, QStringLiteral("2026-11-10T09:00:00Z")}};
        add(d);
    }
    {
        ClipDetail d;
        d.card = creatorSampleCard("clip-6", "READY_CLIP", self(), 2);
        d.card.topic = QStringLiteral("FUNNY");
        d.card.title = creatorSampleTitle("clip-6");
        d.card.status = QStringLiteral("PAUSED");
        d.card.orientation = QStringLiteral("HORIZONTAL");
        d.card.durationSeconds = 15;
        d.card.copyPriceMinor = QStringLiteral("2500");
        d.isOwner = d.isCreator = true;
        add(d);
    }
    {
        ClipDetail d;
        d.card = creatorSampleCard("clip-7", "PRODUCT_AD", self(), 1);
        d.card.title = creatorSampleTitle("clip-7");
        d.card.status = QStringLiteral("REJECTED");
        // Goes with the REJECTED status, so this clip shows the refused state with its reason.
        d.card.rejectionReason = tr2(QStringLiteral(u"الصوت غير واضح."), QStringLiteral("The sound is not clear."));
        d.card.copyPriceMinor = QStringLiteral("8000");
        d.isOwner = d.isCreator = true;
        add(d);
    }

    // Has to follow the add calls above: operator[] on an id not yet added would insert an empty
    // listing. The card is copied, so later changes to the listing do not reach this purchase.
    purchases_.push_back(ClipPurchase{QStringLiteral("COPY"), QStringLiteral("HELD"), QStringLiteral("5000"), listings_["clip-4"].card});
    purchases_.push_back(ClipPurchase{QStringLiteral("EXCLUSIVE"), QStringLiteral("RELEASED"), QStringLiteral("45000"), listings_["clip-2"].card});

    ClipOffer in1;
    in1.id = QStringLiteral("offer-in-1");
    in1.listingId = QStringLiteral("clip-5");
    in1.amountMinor = QStringLiteral("3500");
    in1.buyerName = tr2(QStringLiteral(u"كريم نبيل"), QStringLiteral("Karim Nabil"));
    // Equal to clip-5's copy price, as in2's 30000 equals its exclusive price. Both are stored
    // copies, so updateListing does not alter the offers already received.
    in1.listPriceMinor = QStringLiteral("4000");
    in1.title = listings_["clip-5"].card.title;
    in1.message = tr2(QStringLiteral(u"أحتاجه لإعلان هذا الأسبوع."), QStringLiteral("I need it for an ad this week."));
    // Starts as a copy of in1, so what must not carry over has to be reset by hand: here the
    // buyer's name and the message.
    ClipOffer in2 = in1;
    in2.id = QStringLiteral("offer-in-2");
    in2.kind = QStringLiteral("EXCLUSIVE");
    in2.amountMinor = QStringLiteral("25000");
    in2.listPriceMinor = QStringLiteral("30000");
    in2.fromCorvel = true;
    in2.buyerName.reset();
    in2.message.reset();
    ClipOffer in3 = in1;
    in3.id = QStringLiteral("offer-in-3");
    in3.status = QStringLiteral("REJECTED");
    in3.amountMinor = QStringLiteral("1500");
    in3.message.reset();
    incoming_ = {in1, in2, in3};

    // The sent side of clip-3's offer: 6000 against a list price of 7500, answered with 7000.
    ClipOffer out1;
    out1.id = QStringLiteral("offer-sent-1");
    out1.listingId = QStringLiteral("clip-3");
    out1.amountMinor = QStringLiteral("6000");
    out1.status = QStringLiteral("COUNTERED");
    out1.counterAmountMinor = QStringLiteral("7000");
    out1.listPriceMinor = QStringLiteral("7500");
    out1.title = listings_["clip-3"].card.title;
    // Shown only when there is no sample world; with one, offers() puts the current display name
    // in its place.
    out1.buyerName = tr2(QStringLiteral(u"أحمد محمود"), QStringLiteral("Ahmed Mahmoud"));
    sent_ = {out1};

    // Leaves isMerchant unset, so it appears among other people's requests, not the person's own.
    ClipRequest open1;
    open1.id = QStringLiteral("request-1");
    open1.productName = tr2(QStringLiteral(u"غلاية كهربائية K17"), QStringLiteral("K17 electric kettle"));
    open1.description = tr2(QStringLiteral(u"فيديو قصير يُظهر سرعة الغليان والتصميم."), QStringLiteral("A short video showing how fast it boils and its design."));
    open1.budgetMinor = QStringLiteral("40000");
    open1.deadline = QDateTime::currentDateTimeUtc().addDays(13).date().toString(Qt::ISODate);  // open for two weeks more
    open1.applicants = 2;
    open1.direct = true;
    ClipRequest mine1;
    mine1.id = QStringLiteral("request-2");
    mine1.productName = tr2(QStringLiteral(u"حقيبة جلد يدويّة"), QStringLiteral("Handmade leather bag"));
    mine1.description = tr2(QStringLiteral(u"عرض الحقيبة في الشارع مع إضاءة النهار."), QStringLiteral("The bag shown in the street in daylight."));
    mine1.productAccess = QStringLiteral("SHOP_VISIT");
    mine1.budgetMinor = QStringLiteral("60000");
    mine1.allowMarketSale = true;
    mine1.isMerchant = true;
    // Written by hand, so it must equal the number of applications added below, a1 and a2.
    mine1.applicants = 2;
    ClipApplication a1;
    a1.id = QStringLiteral("application-1");
    a1.priceMinor = QStringLiteral("55000");
    a1.creator = creatorSampleMona();
    a1.message = tr2(QStringLiteral(u"صوّرت منتجات جلد من قبل."), QStringLiteral("I have filmed leather goods before."));
    a1.rating = 4.66;
    a1.ratingCount = 8;
    a1.soldCount = 14;
    // Ids of listings built above, both by this applicant.
    a1.samples = {QStringLiteral("clip-1"), QStringLiteral("clip-4")};
    ClipApplication a2;
    a2.id = QStringLiteral("application-2");
    a2.priceMinor = QStringLiteral("48000");
    a2.creator = creatorSampleKarim();
    a2.soldCount = 3;
    mine1.applications = {a1, a2};
    mine1.readyVideos = {listings_["clip-1"].card};
    // A request already past the choice: the status is CHOSEN and a trade id is present, while
    // request-2 still waits for one.
    ClipRequest mine2;
    mine2.id = QStringLiteral("request-3");
    mine2.productName = tr2(QStringLiteral(u"عطر رجالي"), QStringLiteral("Men's perfume"));
    mine2.description = tr2(QStringLiteral(u"فيديو تجربة العطر."), QStringLiteral("A video of trying the perfume."));
    mine2.status = QStringLiteral("CHOSEN");
    mine2.isMerchant = true;
    mine2.tradeId = QStringLiteral("trade-demo-1");
    mine2.applicants = 1;
    // As with the listings, the id goes into the order and the record into the lookup in the same
    // step.
    for (const auto& r : {open1, mine1, mine2}) {
        requestOrder_.push_back(r.id);
        requests_[r.id] = r;
    }

    CreatorSale s1;
    s1.listingId = QStringLiteral("clip-5");
    s1.priceMinor = QStringLiteral("4000");
    // Price less commission gives the net: 4000 - 800 = 3200, and for s3 2500 - 500 = 2000.
    // earningsOf adds up the nets alone, so the three figures of a sale must be kept consistent
    // here.
    s1.commissionMinor = QStringLiteral("800");
    s1.netMinor = QStringLiteral("3200");
    s1.title = listings_["clip-5"].card.title;
    // Times are counted from now, so the held sale is still within its 24 hours on any day.
    s1.at = creatorSampleTime(-3);
    // Copies s1 and changes only status and time, so it is a second sale of clip-5 at the same
    // figures, four days old.
    CreatorSale s2 = s1;
    s2.status = QStringLiteral("RELEASED");
    s2.at = creatorSampleTime(-4 * 24);
    CreatorSale s3 = s1;
    s3.listingId = QStringLiteral("clip-6");
    s3.title = listings_["clip-6"].card.title;
    s3.boughtByCorvel = true;
    s3.status = QStringLiteral("RELEASED");
    s3.priceMinor = QStringLiteral("2500");
    s3.commissionMinor = QStringLiteral("500");
    s3.netMinor = QStringLiteral("2000");
    s3.at = creatorSampleTime(-40 * 24);
    sales_ = {s1, s2, s3};
}

// The shared lookup for a listing id that comes from a caller. Unlike operator[] it does not
// insert: an unknown id throws CLIP_NOT_FOUND. The result refers to the stored listing, so a
// change through it is lasting.
ClipDetail& SampleCreatorRepository::detailOf(const QString& id) {
    auto it = listings_.find(id);
    if (it == listings_.end()) throw creatorSampleMissing();
    return it->second;
}

// Pays for a listing and records it, or throws and changes nothing. The caller has already
// obtained authorization and settled the price, which may be a countered amount and not the listed
// one.
void SampleCreatorRepository::addPurchase(const QString& listingId, const QString& kind, const QString& priceMinor) {
    ClipDetail& d = detailOf(listingId);
    const qint64 price = priceMinor.toLongLong();
    // A price equal to the balance passes: 15000 with 15000 available goes through, 15001 is
    // refused. The exception carries both figures so that the shortfall can be shown.
    if (price > balanceMinor()) {
        throw CreatorException(QStringLiteral("INSUFFICIENT_WALLET_BALANCE"),
                               json::Object{{QStringLiteral("requiredMinor"), priceMinor},
                                            {QStringLiteral("availableMinor"), QString::number(balanceMinor())}},
                               MoneyOutcome::refused);
    }
    if (world_) {
        try {
            const auto [titleAr, titleEn] = creatorSampleWalletTitles(d);
            // Booking comes before markBought, so a refusal by the world leaves the listing and
            // the purchase list as they were. The booking's reference is noted in `adopted_` so
            // that adoptKeptPurchases passes over it later.
            adopted_.push_back(world_->bookClipPurchase(listingId, kind, price, titleAr, titleEn));
        } catch (const SampleWorldRefusal& r) {
            // The world's own code is handed on, so a caller handles a single exception type
            // whichever side refused.
            throw CreatorException(r.code, {}, MoneyOutcome::refused);
        }
    } else {
        // Only without a world: with one, the booking above has already taken the money, and
        // reducing this balance too would count it twice.
        balanceMinor_ -= price;
    }
    markBought(d, kind, priceMinor);
}

// Marks listings as bought from purchases the world kept but this object has not seen, for
// instance when it was created after they were booked. Repeated calls are harmless because each
// reference is handled once.
void SampleCreatorRepository::adoptKeptPurchases() {
    if (!world_) return;
    for (const SampleKeptPurchase& k : world_->keptPurchases()) {
        if (std::find(adopted_.begin(), adopted_.end(), k.reference) != adopted_.end()) continue;
        // Noted before the checks below, so a kept purchase whose listing is not here, or is
        // already bought, is skipped once and not examined again.
        adopted_.push_back(k.reference);
        const auto found = listings_.find(k.listingId);
        if (found == listings_.end() || found->second.myPurchase) continue;
        markBought(found->second, k.kind, QString::number(k.amountMinor));
    }
}

// Records a purchase without touching any balance, which lets both a fresh payment and an adopted
// one use it.
void SampleCreatorRepository::markBought(ClipDetail& d, const QString& kind, const QString& priceMinor) {
    // `next_` is shared with new offers, listings and requests, so the numbers may skip within one
    // kind but an id is not reused.
    const QString purchaseId = QStringLiteral("purchase-new-") + QString::number(next_++);
    // A new purchase starts on hold, with the hold ending 24 hours from now.
    d.myPurchase = ClipMyPurchase{purchaseId, kind, QStringLiteral("HELD"), creatorSampleTime(24)};
    // A bought listing has no offer left to negotiate.
    d.myOffer.reset();
    d.history.push_back({kind == QStringLiteral("COPY") ? QStringLiteral("COPY_SOLD") : QStringLiteral("EXCLUSIVE_SOLD"), priceMinor,
                         creatorSampleTime(0)});
    // A copy leaves ownership alone and adds to the count, so clip-3 goes from 3 to 4 copies. Any
    // other kind makes the person the owner.
    if (kind == QStringLiteral("COPY")) ++d.card.copiesSold;
    else d.isOwner = true;
    // Inserted at the front, so the newest is listed first, and after the count has changed, so
    // the copied card already includes this sale.
    purchases_.insert(purchases_.begin(), ClipPurchase{kind, QStringLiteral("HELD"), priceMinor, d.card});
}

// Walks the listings in order and keeps those that pass every given filter. The person's own clips
// are left out, as are clips with a status other than LISTED.
QCoro::Task<std::vector<ClipCard>> SampleCreatorRepository::market(QString section, QString search, std::optional<QString> topic,
                                                                   std::optional<QString> orientation) {
    adoptKeptPurchases();
    std::vector<ClipCard> out;
    const QString q = search.trimmed();
    for (const QString& id : order_) {
        const ClipDetail& d = listings_[id];
        const ClipCard& c = d.card;
        if (d.isCreator || c.status != QStringLiteral("LISTED") || c.section != section) continue;
        // Compares optionals, so with a topic filter set a card without a topic does not match.
        // The orientation line works the same way.
        if (topic && c.topic != topic) continue;
        if (orientation && c.orientation != orientation) continue;
        // One hit is enough: the Arabic title, the English title or the topic. A search therefore
        // finds a clip whichever language is on screen.
        if (!q.isEmpty() && !c.displayTitle(true).contains(q, Qt::CaseInsensitive) &&
            !c.displayTitle(false).contains(q, Qt::CaseInsensitive) && !creatorTopicLabelMatches(c, q))
            continue;
        // Names are refreshed on the copy handed out, not in the stored listing.
        out.push_back(named(c));
    }
    co_return out;
}

// Matches the stored topic code, ignoring case: "cook" finds COOKING. A card without a topic does
// not match.
bool SampleCreatorRepository::creatorTopicLabelMatches(const ClipCard& c, const QString& q) {
    return c.topic && c.topic->contains(q, Qt::CaseInsensitive);
}

QCoro::Task<std::vector<ClipProduct>> SampleCreatorRepository::products(QString search) {
    std::vector<ClipProduct> out;
    const QString q = search.trimmed();
    // Both labels are searched, as in the market. A blank search is contained in any label, so it
    // lists all products.
    for (const auto& p : creatorSampleProducts())
        if (p.label(true).contains(q, Qt::CaseInsensitive) || p.label(false).contains(q, Qt::CaseInsensitive)) out.push_back(p);
    co_return out;
}

QCoro::Task<ClipDetail> SampleCreatorRepository::detail(QString listingId) {
    adoptKeptPurchases();
    // A copy on purpose: the name is refreshed on it and the stored listing stays as it is.
    ClipDetail d = detailOf(listingId);
    d.card = named(std::move(d.card));
    co_return d;
}

// Builds the page by gathering all listings with this public id; there is no separate record of
// creators.
QCoro::Task<CreatorPage> SampleCreatorRepository::creatorPage(QString publicId) {
    adoptKeptPurchases();
    CreatorPage p;
    p.publicId = publicId;
    p.shareUrl = creatorMarketWebOrigin() + QStringLiteral("/c/") + publicId;
    bool known = false;
    for (const QString& id : order_) {
        const ClipDetail& d = listings_[id];
        if (d.card.creator.publicId != publicId) continue;
        // Set before the status is looked at, so a creator whose clips are all paused or refused
        // still has a page, only without items.
        known = true;
        p.name = named(d.card).creator.name;
        // The last listing in order decides the rating, so a creator's listings should carry the
        // same figures, as clip-2 and clip-3 do with 4.2 from 5 ratings.
        p.ratingAverage = d.ratingAverage;
        p.ratingCount = d.ratingCount;
        // Added up over all listings, including those not shown as items: for clip-1 and clip-4, 1
        // + 1 = 2.
        p.soldCount += d.card.copiesSold;
        p.isExpert = p.isExpert || d.card.expertBadge;
        if (d.card.status == QStringLiteral("LISTED")) p.items.push_back(named(d.card));
    }
    if (!known) throw CreatorException(QStringLiteral("CREATOR_NOT_FOUND"));
    co_return p;
}

QCoro::Task<ClipChallenge> SampleCreatorRepository::challenge() { co_return ClipChallenge{true, false, 5}; }

QCoro::Task<ClipBuyResult> SampleCreatorRepository::buy(QString listingId, QString kind, QString) {
    // Authorization comes first; declining it throws before the listing or balance is touched.
    auto askPin = sampleMoneyExitAuthorized(QStringLiteral("CLIP_BUY"), listingId);
    const bool authorized = co_await std::move(askPin);
    if (!authorized) throw CreatorException(QString::fromLatin1(kSampleMoneyExitCancelled), {}, MoneyOutcome::refused);
    // Looked up after the wait, because a reference taken earlier might no longer reflect what
    // happened while this coroutine was suspended. From here to the booking there is no further
    // wait.
    ClipDetail& d = detailOf(listingId);
    // Only the exact word COPY selects the copy price; other kinds take the exclusive one. An
    // empty price means the clip is not sold that way.
    const auto& price = kind == QStringLiteral("COPY") ? d.card.copyPriceMinor : d.card.exclusivePriceMinor;
    if (!price) throw CreatorException(QStringLiteral("KIND_NOT_FOR_SALE"), {}, MoneyOutcome::refused);
    addPurchase(listingId, kind, *price);
    co_return ClipBuyResult{true};
}

QCoro::Task<ClipBuyResult> SampleCreatorRepository::offer(QString listingId, QString kind, qint64 amountMinor, QString message,
                                                          QString) {
    auto askPin = sampleMoneyExitAuthorized(QStringLiteral("CLIP_OFFER"), listingId);
    const bool authorized = co_await std::move(askPin);
    if (!authorized) throw CreatorException(QString::fromLatin1(kSampleMoneyExitCancelled), {}, MoneyOutcome::refused);
    ClipDetail& d = detailOf(listingId);
    const auto& price = kind == QStringLiteral("COPY") ? d.card.copyPriceMinor : d.card.exclusivePriceMinor;
    // An offer at the price or above buys at once.
    if (price && amountMinor >= price->toLongLong()) {
        addPurchase(listingId, kind, *price);
        co_return ClipBuyResult{true};
    }
    ClipOffer o;
    o.id = QStringLiteral("offer-sent-new-") + QString::number(next_++);
    o.listingId = listingId;
    o.kind = kind;
    o.amountMinor = QString::number(amountMinor);
    o.title = d.card.title;
    o.listPriceMinor = price;
    if (!message.trimmed().isEmpty()) o.message = message.trimmed();
    // Kept in two places, the sent list and the listing's myOffer just below, under one id. The
    // result's false tells the caller that nothing was bought yet.
    sent_.insert(sent_.begin(), o);
    d.myOffer = ClipMyOffer{o.id, o.amountMinor, QStringLiteral("OPEN"), std::nullopt, std::nullopt};
    co_return ClipBuyResult{false};
}

QCoro::Task<std::vector<ClipPurchase>> SampleCreatorRepository::purchases() {
    adoptKeptPurchases();
    // An explicit copy, so the caller's list does not change with later purchases.
    co_return std::vector<ClipPurchase>(purchases_);
}

QCoro::Task<void> SampleCreatorRepository::rate(QString, int, QString) { co_return; }

QCoro::Task<void> SampleCreatorRepository::complain(QString purchaseId, QString) {
    // Finds the purchase through the listing that holds it; an id that no listing holds changes
    // nothing and raises no error.
    for (auto& [id, d] : listings_)
        if (d.myPurchase && d.myPurchase->id == purchaseId) d.myPurchase->status = QStringLiteral("COMPLAINED");
    co_return;
}

QCoro::Task<QString> SampleCreatorRepository::downloadUrl(QString listingId) {
    // Going through detailOf makes an unknown listing fail with CLIP_NOT_FOUND instead of
    // returning an address built from any text.
    co_return QStringLiteral("https://media.corvelpay.invalid/dravel/clean/") + detailOf(listingId).card.id + QStringLiteral(".mp4");
}

QCoro::Task<void> SampleCreatorRepository::report(QString listingId, QString, QString) {
    // Called only for its check: an unknown listing throws, and a known one needs nothing more.
    detailOf(listingId);
    co_return;
}

QCoro::Task<std::vector<ClipOffer>> SampleCreatorRepository::offers(bool incoming) {
    std::vector<ClipOffer> out(incoming ? incoming_ : sent_);
    // what the person sent carries their one name
    if (!incoming && world_)
        for (ClipOffer& o : out) o.buyerName = world_->displayName();
    co_return out;
}

QCoro::Task<void> SampleCreatorRepository::cancelOffer(QString offerId) {
    // The offer has to leave both the listing and the sent list, or one screen would still show
    // it. An unknown id ends quietly.
    for (auto& [id, d] : listings_)
        if (d.myOffer && d.myOffer->id == offerId) d.myOffer.reset();
    std::erase_if(sent_, [&](const ClipOffer& o) { return o.id == offerId; });
    co_return;
}

// Buys the clip at the countered price. Of the sample's offers only offer-sent-1 carries a
// counter, so clip-3 costs 7000 here instead of its listed 7500.
QCoro::Task<void> SampleCreatorRepository::acceptCounter(QString offerId, QString) {
    auto askPin = sampleMoneyExitAuthorized(QStringLiteral("CLIP_BUY"), offerId);
    const bool authorized = co_await std::move(askPin);
    if (!authorized) throw CreatorException(QString::fromLatin1(kSampleMoneyExitCancelled), {}, MoneyOutcome::refused);
    for (auto& [id, d] : listings_) {
        // An offer without a counter amount is passed over, since there is no price to accept; it
        // ends in OFFER_NOT_FOUND below.
        if (!d.myOffer || d.myOffer->id != offerId || !d.myOffer->counterAmountMinor) continue;
        const QString kind = QStringLiteral("COPY");
        addPurchase(id, kind, *d.myOffer->counterAmountMinor);
        // Comes after the purchase, so if the payment is refused the offer stays in the sent list
        // and can be accepted again.
        std::erase_if(sent_, [&](const ClipOffer& o) { return o.id == offerId; });
        co_return;
    }
    throw CreatorException(QStringLiteral("OFFER_NOT_FOUND"), {}, MoneyOutcome::refused);
}

QCoro::Task<QString> SampleCreatorRepository::respond(QString offerId, QString action, std::optional<QString>,
                                                      std::optional<qint64> counterAmountMinor, QString) {
    for (auto& o : incoming_) {
        if (o.id != offerId) continue;
        if (action == QStringLiteral("ACCEPT")) o.status = QStringLiteral("ACCEPTED");
        else if (action == QStringLiteral("REJECT")) o.status = QStringLiteral("REJECTED");
        else {
            o.status = QStringLiteral("COUNTERED");
            if (counterAmountMinor) o.counterAmountMinor = QString::number(*counterAmountMinor);
        }
        co_return QString(o.status);
    }
    throw CreatorException(QStringLiteral("OFFER_NOT_FOUND"));
}

QCoro::Task<QString> SampleCreatorRepository::createListing(CreatorListingDraft draft) {
    ClipDetail d;
    d.card.id = QStringLiteral("clip-new-") + QString::number(next_++);
    d.card.section = draft.section;
    // A new listing waits for approval, so it appears in myVideos but not in the market or among a
    // creator page's items.
    d.card.status = QStringLiteral("PENDING_REVIEW");
    d.card.creator = self();
    d.card.topic = draft.topic;
    d.card.thumbnailUrl = reelDevCoverUrl(QStringLiteral("reel_eg_003"));
    // A product id takes precedence over a typed name. The id is looked up in the sample products,
    // and one that is not found leaves the card without a product.
    if (draft.productId) {
        for (const auto& p : creatorSampleProducts())
            if (p.id == *draft.productId) d.card.product = p;
    } else if (draft.productName) {
        d.card.title = draft.productName->trimmed();
    }
    // Drafts hold amounts as numbers and cards hold them as decimal text, so they are converted
    // here. A price that was not given stays unset, which buy reads as not for sale.
    if (draft.copyPriceMinor) d.card.copyPriceMinor = QString::number(*draft.copyPriceMinor);
    if (draft.exclusivePriceMinor) d.card.exclusivePriceMinor = QString::number(*draft.exclusivePriceMinor);
    d.card.priceFinal = draft.priceFinal;
    d.card.expertBadge = draft.expertBadge;
    d.isOwner = d.isCreator = true;
    const QString id = d.card.id;
    // Goes to the front so that the newest clip comes first in myVideos.
    order_.insert(order_.begin(), id);
    listings_[id] = d;
    co_return id;
}

QCoro::Task<void> SampleCreatorRepository::updateListing(QString listingId, CreatorListingUpdate u) {
    ClipCard& c = detailOf(listingId).card;
    if (u.copyPriceMinor) c.copyPriceMinor = QString::number(*u.copyPriceMinor);
    // Runs after the new price is set, so the clear flag wins: an amount of 5000 together with
    // clearCopy leaves no copy price. The exclusive price follows the same order.
    if (u.clearCopy) c.copyPriceMinor.reset();
    if (u.exclusivePriceMinor) c.exclusivePriceMinor = QString::number(*u.exclusivePriceMinor);
    if (u.clearExclusive) c.exclusivePriceMinor.reset();
    if (u.priceFinal) c.priceFinal = *u.priceFinal;
    if (u.visibility) c.status = *u.visibility;
    co_return;
}

QCoro::Task<std::vector<ClipCard>> SampleCreatorRepository::myVideos() {
    std::vector<ClipCard> out;
    for (const QString& id : order_)
        if (listings_[id].isCreator) out.push_back(named(listings_[id].card));
    co_return out;
}

// Works out which holds have ended by `now`, on its own copy. The stored sales keep the status
// they were made with, so no timer is needed and the answer depends only on the arguments.
std::vector<CreatorSale> SampleCreatorRepository::salesAt(std::vector<CreatorSale> sales, const QDateTime& now) {
    for (CreatorSale& s : sales) {
        const QDateTime at = QDateTime::fromString(s.at.value_or(QString()), Qt::ISODate);
        // Released from exactly 24 hours on, 86400 seconds. The sale made three hours before
        // construction is therefore held for another 21. One whose time cannot be read stays held.
        if (s.status == QLatin1String("HELD") && at.isValid() && at.secsTo(now) >= 24 * 3600) s.status = QStringLiteral("RELEASED");
    }
    return sales;
}

// The figures are the sales' own nets: what reached the wallet, what is held, what this month
// brought, so the two tabs always agree.
CreatorEarnings SampleCreatorRepository::earningsOf(const std::vector<CreatorSale>& sales, const QDateTime& now) {
    MinorUnits released = 0, pending = 0, month = 0;
    // The month is judged in local time though sales are stored in UTC, so a sale near midnight
    // falls in the month the person's own calendar shows.
    const QDate today = now.toLocalTime().date();
    for (const CreatorSale& s : salesAt(sales, now)) {
        // A net that is not a whole number counts as 0 and does not stop the sum.
        const MinorUnits net = parseDecimalInteger(s.netMinor).value_or(0);
        (s.status == QLatin1String("RELEASED") ? released : pending) += net;
        const QDate day = QDateTime::fromString(s.at.value_or(QString()), Qt::ISODate).toLocalTime().date();
        // Held and released sales both count towards the month. The year is compared too, so the
        // same month a year earlier is not included.
        if (day.year() == today.year() && day.month() == today.month()) month += net;
    }
    return CreatorEarnings{QString::fromStdString(pending.str()), QString::fromStdString(released.str()), QString::fromStdString(month.str()),
                           QStringLiteral("0"), qint64(sales.size())};
}

QCoro::Task<CreatorEarnings> SampleCreatorRepository::earnings() { co_return earningsOf(sales_, QDateTime::currentDateTimeUtc()); }

QCoro::Task<std::vector<CreatorSale>> SampleCreatorRepository::sales() { co_return salesAt(sales_, QDateTime::currentDateTimeUtc()); }

QCoro::Task<std::vector<ClipRequest>> SampleCreatorRepository::requests(bool mine) {
    std::vector<ClipRequest> out;
    // isMerchant marks the requests the person made, so it sorts them into the two lists:
    // request-1 under others, request-2 and request-3 under mine.
    for (const QString& id : requestOrder_)
        if (requests_[id].isMerchant == mine) out.push_back(requests_[id]);
    co_return out;
}

QCoro::Task<ClipRequest> SampleCreatorRepository::request(QString requestId) {
    auto it = requests_.find(requestId);
    if (it == requests_.end()) throw CreatorException(QStringLiteral("REQUEST_NOT_FOUND"));
    co_return ClipRequest(it->second);
}

QCoro::Task<CreatorCreatedRequest> SampleCreatorRepository::createRequest(CreatorRequestDraft d) {
    ClipRequest r;
    r.id = QStringLiteral("request-new-") + QString::number(next_++);
    r.productName = d.productName.trimmed();
    r.description = d.description.trimmed();
    r.productAccess = d.productAccess;
    if (d.budgetMinor) r.budgetMinor = QString::number(*d.budgetMinor);
    r.allowMarketSale = d.allowMarketSale;
    // Puts the new request into the person's own list; at the front of the order, it is the first
    // shown there.
    r.isMerchant = true;
    requestOrder_.insert(requestOrder_.begin(), r.id);
    requests_[r.id] = r;
    // The sample looks for no matching clips, so the ready list comes back empty.
    co_return CreatorCreatedRequest{r.id, {}};
}

QCoro::Task<void> SampleCreatorRepository::apply(QString requestId, qint64, QString) {
    auto it = requests_.find(requestId);
    if (it == requests_.end()) throw CreatorException(QStringLiteral("REQUEST_NOT_FOUND"));
    // Marks the request as applied to and counts the application; request-1 goes from 2 applicants
    // to 3. The price and message are not kept.
    it->second.applied = true;
    ++it->second.applicants;
    co_return;
}

QCoro::Task<void> SampleCreatorRepository::cancelRequest(QString requestId) {
    auto it = requests_.find(requestId);
    if (it == requests_.end()) throw CreatorException(QStringLiteral("REQUEST_NOT_FOUND"));
    // The request stays in the list with its new status and is not removed.
    it->second.status = QStringLiteral("CANCELLED");
    co_return;
}

QCoro::Task<QString> SampleCreatorRepository::choose(QString requestId, QString applicationId, QString) {
    auto it = requests_.find(requestId);
    // Thrown as refused because no money has moved at this point.
    if (it == requests_.end()) throw CreatorException(QStringLiteral("REQUEST_NOT_FOUND"), {}, MoneyOutcome::refused);
    // One choice settles all applications at once: picking application-1 on request-2 marks it
    // CHOSEN and application-2 CLOSED.
    for (auto& a : it->second.applications) a.status = a.id == applicationId ? QStringLiteral("CHOSEN") : QStringLiteral("CLOSED");
    it->second.status = QStringLiteral("CHOSEN");
    it->second.tradeId = QStringLiteral("trade-demo-1");
    co_return QString(*it->second.tradeId);
}

// Builds a fixed set of the person's own clips on each call, in different states, so that the
// picker can be seen with published, pending and refused entries.
QCoro::Task<std::vector<CreatorOwnClip>> SampleCreatorOwnClips::listMine() {
    std::vector<CreatorOwnClip> out;
    const auto clip = [](const char* id, const char16_t* title, const char* titleEn, int cover, qint64 seconds, const char* status) {
        CreatorOwnClip c;
        // These ids are a series of their own, separate from the listing ids above.
        c.id = QString::fromLatin1(id);
        c.title = tr2(QString::fromUtf16(title), QString::fromUtf8(titleEn));
        c.thumbnailUrl = reelDevCoverUrl(QStringLiteral("reel_eg_00") + QString::number(cover));
        c.durationSeconds = seconds;
        c.status = QString::fromLatin1(status);
        return c;
    };
    out.push_back(clip("101", u"تجربة السماعة الجديدة", "Trying the new earbuds", 1, 75, "PUBLISHED"));
    out.push_back(clip("102", u"", "", 3, 0, "PENDING"));
    out.push_back(clip("103", u"مقطع رفضته المراجعة", "A clip the review refused", 4, 12, "REJECTED"));
    out.push_back(clip("104", u"فطار على السطح", "Breakfast on the roof", 5, 600, "PUBLISHED"));
    co_return out;
}
