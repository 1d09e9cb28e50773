/*
 * Answers the merchant store calls from the built-in sample showrooms and from two lists held in
 * memory. Products made by createProduct go into added_ and are listed ahead of the samples.
 * Campaigns live in campaigns_, which fetchCampaigns fills on first use, so each call that changes
 * a campaign awaits it before touching the list. The hooks ownVerified_, ownDeals_ and
 * startShowroomDeal_ may be unset: each use tests its hook first and falls back to sample data or
 * a fixed deal id.
 */
#include <algorithm>

#include <QBuffer>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>

#include "app/core/router/web_hosts.h"
#include "app/features/merchant/data/merchant_store_repository.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/samples/sample_showrooms.h"
#include "app/features/trades/data/trade_repository_provider.h"

namespace {
MerchantProduct merchantSample(const SampleShowroomProduct& p) {
    MerchantProduct m;
    m.id = p.id;
    m.title = tr2(p.titleAr, p.titleEn);
    m.priceMinor = p.priceMinor;
    m.isPinned = p.pinned;
    m.saleCount = p.saleCount;
    m.availableQty = p.availableQty;
    // The Arabic text alone decides whether there is a category; without it the field keeps its
    // default.
    if (!p.categoryAr.isEmpty()) m.category = tr2(p.categoryAr, p.categoryEn);
    m.coverImageUrl = sampleShowroomPictureUrl(p.id);
    return m;
}

// sampleShowroom gives null for a slug it doesn't know, and the result is dereferenced here at
// once, so kSampleOwnStoreSlug must name one of the sample showrooms.
const SampleShowroom& ownStore() { return *sampleShowroom(QString::fromLatin1(kSampleOwnStoreSlug)); }
}  // namespace

// Rebuilt on every call, so callers may move products out of the returned list, and titles go
// through tr2 afresh.
std::vector<MerchantProduct> MockMerchantStoreRepository::sampleProducts() {
    std::vector<MerchantProduct> out;
    for (const SampleShowroomProduct& p : ownStore().products) out.push_back(merchantSample(p));
    return out;
}

QCoro::Task<std::vector<MerchantProduct>> MockMerchantStoreRepository::fetchProducts() {
    // Works on a copy, so the samples appended below never end up in added_, whose size
    // createProduct counts on.
    std::vector<MerchantProduct> all = added_;
    for (MerchantProduct& p : sampleProducts()) all.push_back(std::move(p));
    co_return all;
}

QCoro::Task<void> MockMerchantStoreRepository::createProduct(MerchantProductDraft draft) {
    MerchantProduct p;
    // The number is taken before the insertion: with added_ empty the id is p-new-1, and the next
    // product gets p-new-2. Ids stay distinct only as long as nothing is removed from added_.
    p.id = QStringLiteral("p-new-%1").arg(added_.size() + 1);
    p.title = draft.title;
    p.priceMinor = draft.priceMinor;
    p.description = draft.description;
    p.category = draft.category;
    p.coverImageUrl = draft.coverImageUrl;
    p.galleryUrls = draft.galleryUrls;
    p.availableQty = draft.availableQty;
    p.deliveryMethod = draft.deliveryMethod;
    p.deliveryDays = draft.deliveryDays;
    p.termsAr = draft.termsAr;
    // Inserted at the front, so fetchProducts lists the newest product first.
    added_.insert(added_.begin(), std::move(p));
    co_return;
}

// The arguments are ignored. The .invalid domain is reserved and never resolves, so an upload to
// the returned address can't reach a real host.
QCoro::Task<MerchantUploadIntent> MockMerchantStoreRepository::createProductImageIntent(QString, QString, qint64) {
    co_return MerchantUploadIntent{QStringLiteral("https://uploads.invalid/merchant/product-photo"),
                                   QStringLiteral("https://cdn.invalid/merchant/product-photo.jpg")};
}

QCoro::Task<std::optional<StoreProfile>> MockMerchantStoreRepository::fetchStoreProfile() {
    StoreProfile p;
    // Name and slug come from the same sample that fetchPublicShowroom reads, so the merchant's
    // own view and the public one agree.
    p.businessName = tr2(ownStore().nameAr, ownStore().nameEn);
    p.businessSlug = ownStore().slug;
    p.category = tr2(QStringLiteral("إلكترونيات"), QStringLiteral("Electronics"));
    p.city = tr2(QStringLiteral("القاهرة"), QStringLiteral("Cairo"));
    p.acceptReturns = true;
    p.returnWindowDays = 7;
    co_return p;
}

QCoro::Task<PublicShowroom> MockMerchantStoreRepository::fetchPublicShowroom(QString slug) {
    // Each sample showroom is its own store; an address that names none is refused as the
    // server refuses it.
    const SampleShowroom* sample = sampleShowroom(slug);
    // Thrown inside a coroutine, so the caller meets the exception when it awaits the task, not at
    // the call itself.
    if (!sample) throw MerchantDataException(QStringLiteral("not_found"));
    PublicShowroom s;
    s.businessName = tr2(sample->nameAr, sample->nameEn);
    s.businessSlug = sample->slug;
    s.sellerId = sample->sellerId;
    // The && binds tighter than the ?:, so ownVerified_ is asked only for the person's own store
    // and only when set; other showrooms use the sample's flag.
    s.isVerified = sample->slug == QLatin1String(kSampleOwnStoreSlug) && ownVerified_ ? ownVerified_() : sample->verified;
    if (!sample->merchantLevel.isEmpty()) s.merchantLevel = sample->merchantLevel;
    s.completedTrades = sample->completedTrades;
    s.totalTrades = sample->totalTrades;
    // The real deal counts must replace the sample's before the review count is capped below,
    // since the cap uses completedTrades.
    if (ownDeals_ && sample->slug == QLatin1String(kSampleOwnStoreSlug)) {
        // the person's own deal list, which the store's home and their trust card count too
        const MockTradeRepository::Record record = co_await MockTradeRepository::recordOfList(ownDeals_);
        s.totalTrades = record.total;
        s.completedTrades = record.completed;
    }
    // a review follows a completed deal: never more of them than deals completed
    s.reviewCount = std::min<qint64>(sample->reviewCount, s.completedTrades);
    // Without reviews the rating stays unset instead of showing a figure nobody gave. A sample
    // with 12 reviews whose deal list has 3 completed deals shows 3 reviews and a rating; with
    // none completed it shows neither.
    if (s.reviewCount > 0) s.avgRating = sample->avgRating;
    // Both the test and the rate come from the sample, so counts taken from ownDeals_ have no
    // effect here.
    if (sample->totalTrades > 0) s.disputeRate = sample->disputeRate;
    for (const SampleShowroomProduct& p : sample->products) s.templates.push_back(merchantSample(p));
    co_return s;
}

QCoro::Task<std::optional<ReelDeal>> MockMerchantStoreRepository::fetchReelDeal(QString productId) {
    const SampleShowroomProduct* p = sampleShowroomProduct(productId);
    const SampleShowroom* store = sampleShowroomOf(productId);
    if (!p || !store) co_return std::nullopt;  // a gone product is an answer
    ReelDeal d;
    d.id = p->id;
    d.title = tr2(p->titleAr, p->titleEn);
    d.priceMinor = QString::number(p->priceMinor);
    d.sellerName = tr2(store->nameAr, store->nameEn);
    d.sellerSlug = store->slug;
    // An unset quantity means no stock limit is known and never counts as sold out; a quantity of
    // 0 does.
    d.soldOut = p->availableQty && *p->availableQty <= 0;
    d.coverImageUrl = sampleShowroomPictureUrl(p->id);
    co_return d;
}

QCoro::Task<QString> MockMerchantStoreRepository::startDealFromCart(std::vector<CartItem> items) {
    // A basket is one store's: the deal names that store and what was in it.
    const SampleShowroom* store = items.empty() ? nullptr : sampleShowroomOf(items.front().templateId);
    // A fixed id is returned, and no deal is started, for an empty basket, a first item that
    // belongs to no sample showroom, the person's own store, or when no hook is set. Past this
    // point store and startShowroomDeal_ are both usable.
    if (!store || store->slug == QLatin1String(kSampleOwnStoreSlug) || !startShowroomDeal_)
        co_return QStringLiteral("00000000-0000-0000-0000-000000000003");
    qint64 total = 0;
    qint64 count = 0;
    // Items with an unknown product are left out of both the sum and the count, so the two always
    // describe the same goods. Two pieces at 15000 and one at 5000 give a total of 35000 and a
    // count of 3.
    for (const CartItem& item : items)
        if (const SampleShowroomProduct* p = sampleShowroomProduct(item.templateId)) {
            total += p->priceMinor * item.quantity;
            count += item.quantity;
        }
    // Arabic has its own wording for one and for two, with no digit; 3 to 10 take the plural noun,
    // and from 11 on the noun is singular again.
    const QString pieces = count == 1   ? QStringLiteral(u"قطعة واحدة")
                           : count == 2 ? QStringLiteral(u"قطعتان")
                           : count <= 10 ? QStringLiteral(u"%1 قطع").arg(count)
                                         : QStringLiteral(u"%1 قطعة").arg(count);
    // The two-argument form of arg fills both places in one pass, so a percent sign with a digit
    // inside the store name is not taken for a place marker.
    const QString ar = QStringLiteral(u"سلّة من %1: %2").arg(store->nameAr, pieces);
    const QString en = count == 1 ? QStringLiteral("A basket from %1: 1 item").arg(store->nameEn)
                                  : QStringLiteral("A basket from %1: %2 items").arg(store->nameEn).arg(count);
    // Both languages are handed over, unlike the tr2 texts elsewhere, so the hook gets the title
    // in each.
    co_return startShowroomDeal_(store->nameAr, ar, en, total);
}

QCoro::Task<QString> MockMerchantStoreRepository::startDealFromTemplate(QString templateId, std::optional<qint64> customMinor,
                                                                        std::optional<QString>, std::optional<QString>,
                                                                        qint64 quantity) {
    const SampleShowroom* store = sampleShowroomOf(templateId);
    const SampleShowroomProduct* p = sampleShowroomProduct(templateId);
    // The same fallback rule as startDealFromCart, with a different fixed id.
    if (!store || !p || store->slug == QLatin1String(kSampleOwnStoreSlug) || !startShowroomDeal_)
        co_return QStringLiteral("00000000-0000-0000-0000-000000000001");
    // A custom amount is the whole price and is not multiplied. Otherwise the quantity counts as
    // at least 1: a price of 20000 gives 20000 for quantity 0 and 60000 for quantity 3.
    const qint64 amount = customMinor.value_or(p->priceMinor * std::max<qint64>(1, quantity));
    co_return startShowroomDeal_(store->nameAr, p->titleAr, p->titleEn, amount);
}

// Every call returns the same invite, whatever the argument.
QCoro::Task<ReadyDealInvite> MockMerchantStoreRepository::createInviteDeal(QString) {
    co_return ReadyDealInvite{QStringLiteral("00000000-0000-0000-0000-000000000002"),
                              QStringLiteral("https://") + web_hosts::publicWeb + QStringLiteral("/deal/demo-ready-deal"),
                              QStringLiteral("KX-20260702-7032")};
}

QCoro::Task<std::vector<MerchantCampaign>> MockMerchantStoreRepository::fetchCampaigns() {
    // Seeded only once, so later starts, status changes and cancellations survive the next fetch.
    // The title is put through tr2 at that moment and then stored as it is.
    if (!campaigns_) {
        MerchantCampaign c;
        c.id = QStringLiteral("c1");
        c.budgetMinor = 50000;
        c.spentMinor = 12500;
        // Budget less spending: 50000 - 12500 = 37500.
        c.refundableMinor = 37500;
        c.impressions = 8400;
        c.clicks = 220;
        c.templateTitle = tr2(QStringLiteral("سماعة لاسلكية بعلبة شحن"), QStringLiteral("Wireless earbuds with charging case"));
        campaigns_ = std::vector<MerchantCampaign>{c};
    }
    // A copy in a local: GCC 12 moves a member named by `co_return`, which would empty the list.
    std::vector<MerchantCampaign> out = *campaigns_;
    co_return out;
}

// Not a coroutine itself: it passes on the task of the keyed form, with an empty key.
QCoro::Task<void> MockMerchantStoreRepository::startCampaign(qint64 budgetMinor, QString productId) {
    return startCampaignKeyed(budgetMinor, std::move(productId), QString());
}

QCoro::Task<void> MockMerchantStoreRepository::startCampaignKeyed(qint64 budgetMinor, QString productId, QString) {
    // Awaited only for its side effect of filling campaigns_; the returned copy is dropped.
    // Without it the dereference below would be invalid when no list had been fetched yet.
    auto current = fetchCampaigns();
    co_await std::move(current);
    MerchantCampaign c;
    // Numbered from the current size: beside the seeded c1, the first campaign started becomes c2.
    c.id = QStringLiteral("c") + QString::number(campaigns_->size() + 1);
    // Nothing is spent yet, so the whole budget can still be refunded.
    c.budgetMinor = c.refundableMinor = budgetMinor;
    // Only the sample products are searched; any other id leaves templateTitle unset.
    for (const MerchantProduct& p : sampleProducts())
        if (p.id == productId) c.templateTitle = p.title;
    campaigns_->insert(campaigns_->begin(), c);
}

// The status is stored as given, without a check against known values, and an unknown id changes
// nothing.
QCoro::Task<void> MockMerchantStoreRepository::setCampaignStatus(QString campaignId, QString status) {
    auto current = fetchCampaigns();
    co_await std::move(current);
    for (MerchantCampaign& c : *campaigns_)
        if (c.id == campaignId) c.status = status;
}

QCoro::Task<qint64> MockMerchantStoreRepository::cancelCampaign(QString campaignId) {
    return cancelCampaignKeyed(std::move(campaignId), QString());
}

QCoro::Task<qint64> MockMerchantStoreRepository::cancelCampaignKeyed(QString campaignId, QString) {
    auto current = fetchCampaigns();
    co_await std::move(current);
    for (MerchantCampaign& c : *campaigns_)
        if (c.id == campaignId) {
            c.status = QStringLiteral("CANCELLED");
            // Read before it is zeroed, so the amount is paid back once: cancelling the seeded c1
            // returns 37500, and cancelling it again returns 0.
            const qint64 back = c.refundableMinor;
            c.refundableMinor = 0;
            co_return back;
        }
    co_return qint64(0);
}

QCoro::Task<std::vector<MerchantAdvert>> MockMerchantStoreRepository::fetchAdverts() {
    MerchantAdvert a1;
    a1.id = QStringLiteral("a1");
    a1.moderationStatus = QStringLiteral("APPROVED");
    a1.viewCount = 312;
    a1.isPromoted = true;
    a1.title = tr2(QStringLiteral("عرض السماعة"), QStringLiteral("Earbuds offer"));
    // Only id and title are set, so this advert shows the record's defaults for moderation status,
    // views and promotion.
    MerchantAdvert a2;
    a2.id = QStringLiteral("a2");
    a2.title = tr2(QStringLiteral("وصل حديثًا"), QStringLiteral("New arrivals"));
    co_return std::vector<MerchantAdvert>{a1, a2};
}

QCoro::Task<MerchantUploadIntent> MockMerchantStoreRepository::createAdvertUploadIntent(QString, QString, qint64) {
    co_return MerchantUploadIntent{QStringLiteral("https://uploads.invalid/merchant/advert"), QStringLiteral("k")};
}

QCoro::Task<ClipStylePreviews> MockMerchantStoreRepository::clipStylePreviews(QString, qint64 variant) {
    ClipStylePreviews p;
    // Must match one of the style codes in the table below.
    p.recommended = QStringLiteral("reveal");
    // Drawn stills, one colour set per variant, so "another version" shows a change.
    const struct {
        const char* style;
        const char* ar;
        const char* en;
        QRgb top, bottom;
    } styles[] = {{"reveal", "كشف", "Reveal", 0xFF3A2F5B, 0xFFD9B45A},
                  {"slide", "انزلاق", "Slide", 0xFF1F4E5F, 0xFF8FD3C7},
                  {"spotlight", "إضاءة", "Spotlight", 0xFF5B2A2A, 0xFFF0A02A}};
    for (const auto& s : styles) {
        QImage image(104, 185, QImage::Format_RGB32);
        QPainter painter(&image);
        QLinearGradient fill(0, 0, 0, 185);
        // The variant lightens only the top colour, by 100, 115, 130 or 145 percent, where 100
        // leaves it unchanged. Variant 5 gives 5 % 4 = 1 and so 115; variants four apart look
        // alike.
        fill.setColorAt(0, QColor::fromRgb(s.top).lighter(100 + int(variant % 4) * 15));
        fill.setColorAt(1, QColor::fromRgb(s.bottom));
        painter.fillRect(image.rect(), fill);
        painter.setBrush(QColor(255, 255, 255, 200));
        painter.setPen(Qt::NoPen);
        painter.drawRoundedRect(QRectF(22, 60, 60, 60), 10, 10);
        // Painting has to be finished before the image is saved.
        painter.end();
        QByteArray bytes;
        // The buffer writes straight into bytes, which holds the PNG once save returns.
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        // The Arabic name is multi-byte UTF-8 and would be garbled if read as Latin-1; the other
        // two are plain ASCII.
        p.previews.push_back({QString::fromLatin1(s.style), variant, QString::fromUtf8(s.ar), QString::fromLatin1(s.en), bytes});
    }
    co_return p;
}
