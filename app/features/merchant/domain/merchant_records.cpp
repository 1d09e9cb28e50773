#include "app/features/merchant/domain/merchant_records.h"

#include <algorithm>

#include "app/core/contracts/contract_read.h"
#include "app/features/merchant/domain/merchant_read.h"

using namespace merchant_read;

MerchantDataException::MerchantDataException(QString code) : code_(std::move(code)), what_(toString().toStdString()) {}

MerchantProduct MerchantProduct::fromJson(const json::Object& o) {
    MerchantProduct p;
    p.restockWaiting = integer(o, u"restockWaiting");
    p.id = text(o, u"id");
    p.title = text(o, u"title");
    p.priceMinor = minor(o, u"priceMinor");
    p.isActive = isNotFalse(o, u"isActive");
    p.isPinned = isTrue(o, u"isPinned");
    p.saleCount = integer(o, u"saleCount");
    p.description = optText(o, u"description");
    p.category = optText(o, u"category");
    p.deliveryType = optText(o, u"deliveryType");
    p.coverImageUrl = optText(o, u"coverImageUrl");
    p.availableQty = optInteger(o, u"availableQty");
    p.galleryUrls = nonEmptyTexts(o, u"galleryUrls");
    p.inspectionDays = optInteger(o, u"inspectionDays");
    p.autoReleaseDays = optInteger(o, u"autoReleaseDays");
    p.requiresDeliveryProof = optBool(o, u"requiresDeliveryProof");
    p.returnPolicy = optText(o, u"returnPolicy");
    p.termsAr = optText(o, u"termsAr");
    p.deliveryMethod = optText(o, u"deliveryMethod");
    p.deliveryDays = optInteger(o, u"deliveryDays");
    return p;
}

QStringList MerchantProduct::allImages() const {
    QStringList out;
    if (coverImageUrl && !coverImageUrl->isEmpty()) out.append(*coverImageUrl);
    for (const QString& g : galleryUrls)
        if (!g.isEmpty()) out.append(g);
    return out;
}

json::Object MerchantProductDraft::toJson(bool forUpdate) const {
    json::Object o{{QStringLiteral("title"), title}, {QStringLiteral("priceMinor"), priceMinor}};
    auto optional = [&](const char* key, const std::optional<QString>& value) {
        if (const auto t = trimmed(value))
            o.insert(QString::fromLatin1(key), *t);
        else if (forUpdate)
            o.insert(QString::fromLatin1(key), QString());
    };
    optional("description", description);
    optional("category", category);
    if (const auto cover = trimmed(coverImageUrl))
        o.insert(QStringLiteral("coverImageUrl"), *cover);
    else if (forUpdate)
        o.insert(QStringLiteral("coverImageUrl"), nullptr);
    json::Array gallery;
    for (const QString& g : galleryUrls)
        if (!g.trimmed().isEmpty()) gallery.push_back(g);
    o.insert(QStringLiteral("galleryUrls"), std::move(gallery));
    o.insert(QStringLiteral("availableQty"), availableQty);
    o.insert(QStringLiteral("deliveryMethod"), deliveryMethod);
    o.insert(QStringLiteral("deliveryDays"), deliveryDays ? json::Value(*deliveryDays) : json::Value(nullptr));
    optional("termsAr", termsAr);
    return o;
}

std::optional<OpeningHours> parseOpeningHours(const json::Value& v) {
    if (!v.isArray() || v.toArray().size() != 7) return std::nullopt;
    OpeningHours hours;
    for (std::size_t i = 0; i < 7; ++i) {
        const json::Value& e = v.toArray()[i];
        if (!e.isObject()) continue;
        const json::Value& open = e.toObject().value(u"open");
        const json::Value& close = e.toObject().value(u"close");
        if (open.isString() && close.isString()) hours[i] = DayHours{open.toString(), close.toString()};
    }
    return hours;
}

json::Array openingHoursJson(const OpeningHours& hours) {
    json::Array out;
    for (const auto& day : hours)
        out.push_back(day ? json::Value(json::Object{{QStringLiteral("open"), day->open}, {QStringLiteral("close"), day->close}})
                          : json::Value(nullptr));
    return out;
}

StoreProfile StoreProfile::fromJson(const json::Object& o) {
    StoreProfile p;
    p.businessName = text(o, u"businessName");
    p.openingHours = parseOpeningHours(o.value(u"openingHours"));
    p.businessSlug = optText(o, u"businessSlug");
    p.category = optText(o, u"category");
    p.subCategory = optText(o, u"subCategory");
    p.description = optText(o, u"description");
    p.logoUrl = optText(o, u"logoUrl");
    p.coverUrl = optText(o, u"coverUrl");
    p.governorate = optText(o, u"governorate");
    p.city = optText(o, u"city");
    p.address = optText(o, u"address");
    p.hasPhysicalStore = isTrue(o, u"hasPhysicalStore");
    p.googleMapsUrl = optText(o, u"googleMapsUrl");
    p.acceptReturns = isTrue(o, u"acceptReturns");
    p.returnWindowDays = optInteger(o, u"returnWindowDays");
    p.isFindable = isNotFalse(o, u"isFindable");
    p.isVerified = isTrue(o, u"isVerified");
    p.merchantLevel = optText(o, u"merchantLevel");
    p.awayUntil = localDateTime(o, u"awayUntil");
    p.awayNote = optText(o, u"awayNote");
    return p;
}

SellerLocation SellerLocation::fromJson(const json::Object& o) {
    return SellerLocation{optReal(o, u"geoLat"), optReal(o, u"geoLng"), optText(o, u"city")};
}

PublicShowroom PublicShowroom::fromJson(const json::Object& root) {
    PublicShowroom s;
    const json::Object& seller = objectOrEmpty(root, u"seller");
    const json::Object& trust = objectOrEmpty(root, u"trustBar");
    const json::Object& away = objectOrEmpty(root, u"away");
    s.businessName = text(seller, u"businessName");
    optText(away, u"until");  // strict about its kind, lenient about its form
    s.awayUntil = localDateTime(away, u"until");
    s.awayNote = optText(away, u"note");
    if (const json::Value& open = root.value(u"openNow"); open.isBool()) s.openNow = open.toBool();
    if (const json::Value& next = root.value(u"nextOpen"); next.isObject()) {
        const json::Value& day = next.toObject().value(u"day");
        const json::Value& at = next.toObject().value(u"at");
        if (day.isNumber() && at.isString()) s.nextOpen = ShowroomNextOpen{minor(day), at.toString()};
    }
    if (const json::Value& response = root.value(u"response"); response.isObject()) {
        const json::Value& bucket = response.toObject().value(u"bucket");
        if (bucket.isString()) s.responseBucket = bucket.toString();
    }
    for (const json::Object& p : objects(root.value(u"buyerPhotos"))) {
        const json::Value& url = p.value(u"url");
        if (!url.isString()) continue;
        const json::Value& score = p.value(u"score");
        s.buyerPhotos.push_back(BuyerPhoto{score.isNumber() ? minor(score) : 0, url.toString()});
    }
    s.sellerId = optText(seller, u"sellerId");
    s.completedTrades = integer(seller, u"completedTrades");
    s.totalTrades = integer(seller, u"totalTrades");
    s.reviewCount = integer(seller, u"reviewCount");
    s.isVerified = isTrue(seller, u"isVerified");
    s.merchantLevel = text(seller, u"merchantLevel", QStringLiteral("NEW"));
    if (const json::Value& pinned = root.value(u"pinned"); pinned.isObject()) s.templates.push_back(MerchantProduct::fromJson(pinned.toObject()));
    for (const json::Object& t : objects(root.value(u"templates"))) s.templates.push_back(MerchantProduct::fromJson(t));
    s.businessSlug = optText(seller, u"businessSlug");
    s.avgRating = optReal(seller, u"avgRating");
    s.disputeRate = optReal(trust, u"disputeRate");
    return s;
}

BizQuestionsDto BizQuestionsDto::fromJson(const json::Object& o) {
    BizQuestionsDto d;
    d.pending = ContractRead::list(o, u"pending", [](const json::Object& q) {
        return BizQuestionDto{ContractRead::str(q, u"id"), ContractRead::str(q, u"title"), ContractRead::str(q, u"question")};
    });
    d.answered = ContractRead::integer(o, u"answered");
    return d;
}

MerchantCampaign MerchantCampaign::fromJson(const json::Object& o) {
    MerchantCampaign c;
    c.id = text(o, u"id");
    c.status = text(o, u"status", QStringLiteral("ACTIVE"));
    c.budgetMinor = minor(o, u"budgetMinor");
    c.spentMinor = minor(o, u"spentMinor");
    c.refundableMinor = minor(o, u"refundableMinor");
    c.impressions = integer(o, u"impressions");
    c.clicks = integer(o, u"clicks");
    c.templateTitle = optText(o, u"templateTitle");
    c.createdAt = optText(o, u"createdAt");
    return c;
}

MerchantAdvert MerchantAdvert::fromJson(const json::Object& o) {
    MerchantAdvert a;
    a.id = text(o, u"id");
    a.moderationStatus = text(o, u"moderationStatus", QStringLiteral("PENDING"));
    a.isActive = isNotFalse(o, u"isActive");
    a.viewCount = integer(o, u"viewCount");
    a.isPromoted = isTrue(o, u"isPromoted");
    a.title = optText(o, u"title");
    a.description = optText(o, u"description");
    a.thumbnailUrl = optText(o, u"thumbnailUrl");
    a.moderationNote = optText(o, u"moderationNote");
    return a;
}

BizVisitsDto BizVisitsDto::fromJson(const json::Object& o) {
    using R = ContractRead;
    BizVisitsDto v;
    v.views = R::integer(o, u"views");
    v.buyClicks = R::integer(o, u"buy_clicks");
    v.previousViews = R::integer(o, u"previous_views");
    v.showroomViews = R::integer(o, u"showroom_views");
    v.productViews = R::integer(o, u"product_views");
    v.trustViews = R::integer(o, u"trust_views");
    v.topProducts = R::list(o, u"top_products", [](const json::Object& p) {
        return BizVisitProductDto{R::str(p, u"title"), R::integer(p, u"views"), R::integer(p, u"buy_clicks")};
    });
    v.daily = R::list(o, u"daily", [](const json::Object& d) { return R::integer(d, u"views"); });
    v.byProduct = R::list(o, u"by_product", [](const json::Object& p) {
        return BizVisitByProductDto{R::str(p, u"id"), R::integer(p, u"views"), R::integer(p, u"buy_clicks")};
    });
    return v;
}

std::optional<ProductClipCandidate> ProductClipCandidate::tryParse(const json::Value& v) {
    if (!v.isObject()) return std::nullopt;
    const json::Object& o = v.toObject();
    const json::Value& id = o.value(u"id");
    if (!id.isString() || id.toString().isEmpty()) return std::nullopt;
    ProductClipCandidate c;
    c.id = id.toString();
    if (const json::Value& t = o.value(u"title"); t.isString()) c.title = t.toString();
    if (const json::Value& p = o.value(u"photoUrl"); p.isString() && p.toString().startsWith(u"https://")) c.photoUrl = p.toString();
    return c;
}

std::optional<ClipStylePreview> ClipStylePreview::tryParse(const json::Value& v) {
    if (!v.isObject()) return std::nullopt;
    const json::Object& o = v.toObject();
    const json::Value& style = o.value(u"style");
    const json::Value& image = o.value(u"image");
    if (!style.isString() || !image.isString()) return std::nullopt;
    ClipStylePreview p;
    p.style = style.toString();
    p.variant = integer(o, u"variant");
    p.nameAr = text(o, u"nameAr", p.style);
    p.nameEn = text(o, u"nameEn", p.style);
    const auto decoded = QByteArray::fromBase64Encoding(image.toString().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded) return std::nullopt;
    p.image = *decoded;
    return p;
}

ClipStylePreviews ClipStylePreviews::fromJson(const json::Object& o) {
    ClipStylePreviews out;
    if (const json::Value& list = o.value(u"previews"); list.isArray())
        for (const json::Value& e : list.toArray())
            if (auto p = ClipStylePreview::tryParse(e)) out.previews.push_back(std::move(*p));
    if (const json::Value& r = o.value(u"recommended"); r.isString()) out.recommended = r.toString();
    std::stable_partition(out.previews.begin(), out.previews.end(),
                          [&](const ClipStylePreview& p) { return p.style == out.recommended; });
    return out;
}
