#include <QBuffer>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>

#include "app/core/router/web_hosts.h"
#include "app/features/merchant/data/merchant_store_repository.h"
#include "app/core/l10n/runtime_localizations.h"

std::vector<MerchantProduct> MockMerchantStoreRepository::sampleProducts() {
    MerchantProduct p1;
    p1.id = QStringLiteral("p1");
    p1.title = tr2(QStringLiteral("سماعة لاسلكية بعلبة شحن"), QStringLiteral("Wireless earbuds with charging case"));
    p1.priceMinor = 125000;
    p1.isPinned = true;
    p1.saleCount = 4;
    p1.category = tr2(QStringLiteral("إلكترونيات"), QStringLiteral("Electronics"));
    MerchantProduct p2;
    p2.id = QStringLiteral("p2");
    p2.title = tr2(QStringLiteral("حافظة جلد للهاتف"), QStringLiteral("Leather phone case"));
    p2.priceMinor = 78000;
    p2.saleCount = 1;
    return {p1, p2};
}

QCoro::Task<std::vector<MerchantProduct>> MockMerchantStoreRepository::fetchProducts() {
    std::vector<MerchantProduct> all = added_;
    for (MerchantProduct& p : sampleProducts()) all.push_back(std::move(p));
    co_return all;
}

QCoro::Task<void> MockMerchantStoreRepository::createProduct(MerchantProductDraft draft) {
    MerchantProduct p;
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
    added_.insert(added_.begin(), std::move(p));
    co_return;
}

QCoro::Task<MerchantUploadIntent> MockMerchantStoreRepository::createProductImageIntent(QString, QString, qint64) {
    co_return MerchantUploadIntent{QStringLiteral("https://uploads.invalid/merchant/product-photo"),
                                   QStringLiteral("https://cdn.invalid/merchant/product-photo.jpg")};
}

QCoro::Task<std::optional<StoreProfile>> MockMerchantStoreRepository::fetchStoreProfile() {
    StoreProfile p;
    p.businessName = tr2(QStringLiteral("متجر التجربة"), QStringLiteral("Test Store"));
    p.businessSlug = QStringLiteral("demo-store");
    p.category = tr2(QStringLiteral("إلكترونيات"), QStringLiteral("Electronics"));
    p.city = tr2(QStringLiteral("القاهرة"), QStringLiteral("Cairo"));
    p.acceptReturns = true;
    p.returnWindowDays = 7;
    co_return p;
}

QCoro::Task<PublicShowroom> MockMerchantStoreRepository::fetchPublicShowroom(QString) {
    PublicShowroom s;
    s.businessName = tr2(QStringLiteral("متجر التجربة"), QStringLiteral("Test Store"));
    s.businessSlug = QStringLiteral("demo-store");
    s.sellerId = QStringLiteral("seller-demo-store");
    s.isVerified = true;
    s.merchantLevel = QStringLiteral("GOLD");
    s.completedTrades = 21;
    s.totalTrades = 24;
    s.reviewCount = 12;
    s.avgRating = 4.6;
    s.disputeRate = 4.2;
    // In "dev" the showroom also lists the two product samples, so a shopper can buy.
    s.templates = sampleProducts();
    co_return s;
}

QCoro::Task<std::optional<ReelDeal>> MockMerchantStoreRepository::fetchReelDeal(QString) {
    ReelDeal d;
    d.id = QStringLiteral("p1");
    d.title = tr2(QStringLiteral("سماعة لاسلكية بعلبة شحن"), QStringLiteral("Wireless earbuds with charging case"));
    d.priceMinor = QStringLiteral("250000");
    d.sellerName = tr2(QStringLiteral("متجر التجربة"), QStringLiteral("Test Store"));
    d.sellerSlug = QStringLiteral("demo-store");
    co_return d;
}

QCoro::Task<QString> MockMerchantStoreRepository::startDealFromCart(std::vector<CartItem>) {
    co_return QStringLiteral("00000000-0000-0000-0000-000000000003");
}

QCoro::Task<QString> MockMerchantStoreRepository::startDealFromTemplate(QString, std::optional<qint64>, std::optional<QString>,
                                                                        std::optional<QString>, qint64) {
    co_return QStringLiteral("00000000-0000-0000-0000-000000000001");
}

QCoro::Task<ReadyDealInvite> MockMerchantStoreRepository::createInviteDeal(QString) {
    co_return ReadyDealInvite{QStringLiteral("00000000-0000-0000-0000-000000000002"),
                              QStringLiteral("https://") + web_hosts::publicWeb + QStringLiteral("/deal/demo-ready-deal"),
                              QStringLiteral("KX-20260702-7032")};
}

QCoro::Task<std::vector<MerchantCampaign>> MockMerchantStoreRepository::fetchCampaigns() {
    if (!campaigns_) {
        MerchantCampaign c;
        c.id = QStringLiteral("c1");
        c.budgetMinor = 50000;
        c.spentMinor = 12500;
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

QCoro::Task<void> MockMerchantStoreRepository::startCampaign(qint64 budgetMinor, QString productId) {
    return startCampaignKeyed(budgetMinor, std::move(productId), QString());
}

QCoro::Task<void> MockMerchantStoreRepository::startCampaignKeyed(qint64 budgetMinor, QString productId, QString) {
    auto current = fetchCampaigns();
    co_await std::move(current);
    MerchantCampaign c;
    c.id = QStringLiteral("c") + QString::number(campaigns_->size() + 1);
    c.budgetMinor = c.refundableMinor = budgetMinor;
    for (const MerchantProduct& p : sampleProducts())
        if (p.id == productId) c.templateTitle = p.title;
    campaigns_->insert(campaigns_->begin(), c);
}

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
        fill.setColorAt(0, QColor::fromRgb(s.top).lighter(100 + int(variant % 4) * 15));
        fill.setColorAt(1, QColor::fromRgb(s.bottom));
        painter.fillRect(image.rect(), fill);
        painter.setBrush(QColor(255, 255, 255, 200));
        painter.setPen(Qt::NoPen);
        painter.drawRoundedRect(QRectF(22, 60, 60, 60), 10, 10);
        painter.end();
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        p.previews.push_back({QString::fromLatin1(s.style), variant, QString::fromUtf8(s.ar), QString::fromLatin1(s.en), bytes});
    }
    co_return p;
}
