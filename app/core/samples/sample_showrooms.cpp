/*
 * Holds the sample showrooms with their products and draws a picture for each product. The list is
 * built once, on first use, and the lookups hand out pointers into it, so it must never change
 * afterwards. Pictures are painted in memory and put into the image cache under the address
 * derived from the product id, so code asking the cache for that address finds them there. The
 * order of the list matters too, as it picks each picture's colours.
 */
#include "app/core/samples/sample_showrooms.h"

#include <QImage>
#include <QLinearGradient>
#include <QPainter>

#include <iterator>

#include "app/core/network/image_cache.h"
#include "app/core/widgets/app_symbols.h"

namespace {
// Arabic text comes in as UTF-16 and English as UTF-8, while id and icon are read as Latin-1 and
// so must stay plain ASCII. Fields not set here keep the struct's defaults until the caller
// changes them.
SampleShowroomProduct product(const char* id, const char16_t* ar, const char* en, qint64 priceMinor, const char* icon) {
    SampleShowroomProduct p;
    p.icon = QString::fromLatin1(icon);
    p.id = QString::fromLatin1(id);
    p.titleAr = QString::fromUtf16(ar);
    p.titleEn = QString::fromUtf8(en);
    p.priceMinor = priceMinor;
    return p;
}

// The seller id follows from the slug, "nile-store" giving "seller-nile-store", so renaming a slug
// renames its seller as well. The account number is left unset, and a showroom that keeps it empty
// is not added to the sample accounts.
SampleShowroom store(const char* slug, const char16_t* ar, const char* en) {
    SampleShowroom s;
    s.slug = QString::fromLatin1(slug);
    s.nameAr = QString::fromUtf16(ar);
    s.nameEn = QString::fromUtf8(en);
    s.sellerId = QStringLiteral("seller-") + s.slug;
    return s;
}

std::vector<SampleShowroom> build() {
    std::vector<SampleShowroom> out;

    // The person's own store: their verification (not yet verified) and the record of their own
    // deal list (one completed sale of four), as every page that reads the store shows them.
    SampleShowroom demo = store(kSampleOwnStoreSlug, u"متجر التجربة", "Test Store");
    demo.verified = false;
    demo.merchantLevel = QStringLiteral("GOLD");
    demo.completedTrades = 1;
    demo.totalTrades = 4;
    demo.reviewCount = 1;
    demo.avgRating = 4.6;
    demo.disputeRate = 4.2;
    SampleShowroomProduct earbuds = product("p1", u"سماعة لاسلكية بعلبة شحن", "Wireless earbuds with charging case", 125000, "headphones");
    earbuds.pinned = true;
    earbuds.saleCount = 4;
    earbuds.categoryAr = QStringLiteral(u"إلكترونيات");
    earbuds.categoryEn = QStringLiteral("Electronics");
    SampleShowroomProduct phoneCase = product("p2", u"حافظة جلد للهاتف", "Leather phone case", 78000, "smartphone");
    phoneCase.saleCount = 1;
    // The products are copied into the list here, so changes to earbuds or phoneCase have to come
    // before this line.
    demo.products = {earbuds, phoneCase};
    out.push_back(std::move(demo));

    SampleShowroom nile = store("nile-store", u"متجر النيل", "Nile Store");
    // This number also makes the store a sample account, found there by its number or by either of
    // its names.
    nile.accountNumber = QStringLiteral("KX-9ZP4HB");
    nile.completedTrades = 6;
    nile.totalTrades = 7;
    nile.reviewCount = 3;
    nile.avgRating = 4.3;
    nile.products = {product("nile-1", u"سماعة لاسلكية", "Wireless earbuds", 120000, "headphones")};
    out.push_back(std::move(nile));

    SampleShowroom threads = store("zamalek-threads", u"خيوط الزمالك", "Zamalek Threads");
    threads.verified = true;
    threads.merchantLevel = QStringLiteral("SILVER");
    threads.completedTrades = 14;
    threads.totalTrades = 15;
    threads.reviewCount = 9;
    threads.avgRating = 4.8;
    threads.disputeRate = 1.5;
    // The id is a shared constant rather than a literal, so other code can name this product
    // without repeating its text.
    threads.products = {product(kSampleHandbagId, u"حقيبة يد من جلد طبيعي", "Genuine leather handbag", 150000, "shopping_bag")};
    out.push_back(std::move(threads));

    SampleShowroom delta = store("delta-home", u"أدوات دلتا المنزلية", "Delta Home Goods");
    delta.completedTrades = 8;
    delta.totalTrades = 9;
    delta.reviewCount = 4;
    delta.avgRating = 4.1;
    SampleShowroomProduct lamp = product(kSampleBrassLampId, u"مصباح نحاسي مخرّم", "Pierced brass lamp", 42050, "emoji_objects");
    // Set on the local product before it is copied into the showroom; the other products keep the
    // default quantity.
    lamp.availableQty = 0;
    delta.products = {lamp};
    out.push_back(std::move(delta));

    // The reels' other businesses: verified, with the deals behind their badge and the one
    // service each offers.
    struct Business {
        const char* slug;
        const char16_t* ar;
        const char* en;
        int completed, total, reviews;
        double rating;
        const char* productId;
        const char16_t* productAr;
        const char* productEn;
        qint64 priceMinor;
        const char* icon;
    };
    // Each row fills the fields in the order they are declared, so a field added to Business has
    // to be added at the same place in all the rows. Merchant level and dispute rate are not part
    // of a row and stay at their defaults.
    for (const Business& b : {Business{"nile-escrow", u"مكتب النيل للضمان", "Nile Escrow Desk", 31, 33, 18, 4.7, "nile-escrow-1",
                                       u"مرافقة صفقة بيع سيارة حتى التسليم", "Escrow support for a car sale, to the handover", 50000, "directions_car"},
                              Business{"cairo-contracts", u"شركة القاهرة للعقود", "Cairo Contracts Co.", 12, 13, 7, 4.5, "cairo-contracts-1",
                                       u"صياغة عقد توريد", "A supply contract drafted", 120000, "description"},
                              Business{"giza-transfers", u"تحويلات الجيزة", "Giza Transfers", 19, 20, 11, 4.4, "giza-transfers-1",
                                       u"استشارة لتحويل آمن", "A safe-transfer consultation", 15000, "support_agent"}}) {
        SampleShowroom s = store(b.slug, b.ar, b.en);
        s.verified = true;
        s.completedTrades = b.completed;
        s.totalTrades = b.total;
        s.reviewCount = b.reviews;
        s.avgRating = b.rating;
        s.products = {product(b.productId, b.productAr, b.productEn, b.priceMinor, b.icon)};
        out.push_back(std::move(s));
    }
    return out;
}
}  // namespace

const std::vector<SampleShowroom>& sampleShowrooms() {
    static const std::vector<SampleShowroom> all = build();
    return all;
}

// Null for an unknown slug. Otherwise the pointer leads into the shared list and stays valid,
// since that list is never resized.
const SampleShowroom* sampleShowroom(const QString& slug) {
    for (const SampleShowroom& s : sampleShowrooms())
        if (s.slug == slug) return &s;
    return nullptr;
}

// Product ids have to be unique across all showrooms, not just within one: the first match wins,
// so a repeated id would always lead to the earlier store.
const SampleShowroom* sampleShowroomOf(const QString& productId) {
    for (const SampleShowroom& s : sampleShowrooms())
        for (const SampleShowroomProduct& p : s.products)
            if (p.id == productId) return &s;
    return nullptr;
}

// Searches in the same order as sampleShowroomOf, so for one id both answer with the same product
// and its own store.
const SampleShowroomProduct* sampleShowroomProduct(const QString& productId) {
    for (const SampleShowroom& s : sampleShowrooms())
        for (const SampleShowroomProduct& p : s.products)
            if (p.id == productId) return &p;
    return nullptr;
}

// Storing and looking up a picture must both go through here, since the cache knows it by this
// exact text; product "p1" ends in "p1.png".
QString sampleShowroomPictureUrl(const QString& productId) {
    return QStringLiteral("https://corvelpay.com/dev-samples/showroom/%1.png").arg(productId);
}

void seedSampleProductPicture(ImageCache& cache, const QString& productId, const QString& icon, int n) {
    // A ground of its own for each product, and the thing it is drawn on it.
    static const QRgb grounds[][2] = {{0xFF2B5876, 0xFF4E4376}, {0xFF8E5A34, 0xFF3B2A20}, {0xFF1F4037, 0xFF2D6A4F},
                                      {0xFF614385, 0xFF516395}, {0xFF5C3D2E, 0xFFB08968}, {0xFF283C86, 0xFF45A247}};
    const QString url = sampleShowroomPictureUrl(productId);
    // A picture already in the cache is kept, so seeding again costs only the lookup.
    if (cache.cached(url)) return;
    // The remainder wraps around the six colour pairs: n = 5 takes the last and n = 6 the first
    // again.
    const QRgb* ground = grounds[std::size_t(n) % std::size(grounds)];
    // A new QImage of this kind starts with undefined pixels; the gradient below fills the whole
    // square, so none of them remain.
    QImage image(240, 240, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient fill(0, 0, 240, 240);
    fill.setColorAt(0, QColor::fromRgba(ground[0]));
    fill.setColorAt(1, QColor::fromRgba(ground[1]));
    painter.fillRect(image.rect(), fill);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 255, 255, 40));
    painter.drawEllipse(QPointF(120, 120), 78, 78);
    // The 112-wide box starting at 64 has its centre at 120, the same as the circle's. Without an
    // icon the picture is just the circle on its ground.
    if (!icon.isEmpty()) symbols::paint(painter, icon, QRectF(64, 64, 112, 112), QColor(255, 255, 255, 230));
    // Painting ends before the image is handed on, so the cache does not receive one that a
    // painter still has open.
    painter.end();
    cache.insert(url, image);
}

// The counter runs on across showrooms and also advances for pictures already cached, so a
// product's colours depend only on its place in the list. With eight products, the last two reuse
// the first two colour pairs.
void seedSampleShowroomPictures(ImageCache& cache) {
    int n = 0;
    for (const SampleShowroom& s : sampleShowrooms())
        for (const SampleShowroomProduct& p : s.products) seedSampleProductPicture(cache, p.id, p.icon, n++);
}
