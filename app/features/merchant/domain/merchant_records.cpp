/*
 * Turns merchant replies into records, and product drafts and opening hours back into JSON. Most
 * fields are read through MerchantStrict, so one value of the wrong kind throws and the whole
 * record is lost, while amounts and most flags go through the tolerant ContractRead forms. The
 * tryParse functions instead return nothing when an entry lacks a required part, so that a list
 * can drop it and keep the rest. Larger records are built from smaller ones: a showroom reads its
 * products with MerchantProduct::fromJson.
 */
#include "app/features/merchant/domain/merchant_records.h"

#include <algorithm>

#include "app/core/contracts/contract_read.h"
#include "app/features/merchant/domain/merchant_read.h"


namespace {
// An ISO instant in local time; blanks around it are allowed.
std::optional<QDateTime> merchantLocalDateTime(const json::Value& v) {
    const std::optional<QString> t = ContractRead::trimmedOf(v);
    // The trimmed text is wrapped again because localDateTimeOf takes a JSON value. Missing or
    // blank text gives no date.
    return t ? ContractRead::localDateTimeOf(json::Value(*t)) : std::nullopt;
}
}  // namespace

// toString runs while the object is still being built. Members are initialised in the order the
// class declares them, so code_ has to stand before what_ there for toString to use it.
MerchantDataException::MerchantDataException(QString code) : code_(std::move(code)), what_(toString().toStdString()) {}

MerchantProduct MerchantProduct::fromJson(const json::Object& o) {
    MerchantProduct p;
    p.restockWaiting = MerchantStrict::whole(o, u"restockWaiting").value_or(0);
    p.id = MerchantStrict::text(o, u"id").value_or(QString());
    p.title = MerchantStrict::text(o, u"title").value_or(QString());
    p.priceMinor = ContractRead::integerOf(o.value(u"priceMinor"));
    // The two flags default in opposite ways: a product counts as active unless the reply says
    // false, but as pinned only if it says true.
    p.isActive = ContractRead::isNotFalseOf(o.value(u"isActive"));
    p.isPinned = ContractRead::isTrueOf(o.value(u"isPinned"));
    p.saleCount = MerchantStrict::whole(o, u"saleCount").value_or(0);
    p.description = MerchantStrict::text(o, u"description");
    p.category = MerchantStrict::text(o, u"category");
    p.deliveryType = MerchantStrict::text(o, u"deliveryType");
    p.coverImageUrl = MerchantStrict::text(o, u"coverImageUrl");
    // Kept optional, because an unset quantity differs from 0: fetchReelDeal calls only the latter
    // sold out.
    p.availableQty = MerchantStrict::whole(o, u"availableQty");
    p.galleryUrls = MerchantStrict::filledTexts(o, u"galleryUrls");
    p.inspectionDays = MerchantStrict::whole(o, u"inspectionDays");
    p.autoReleaseDays = MerchantStrict::whole(o, u"autoReleaseDays");
    p.requiresDeliveryProof = MerchantStrict::flag(o, u"requiresDeliveryProof");
    p.returnPolicy = MerchantStrict::text(o, u"returnPolicy");
    p.termsAr = MerchantStrict::text(o, u"termsAr");
    p.deliveryMethod = MerchantStrict::text(o, u"deliveryMethod");
    p.deliveryDays = MerchantStrict::whole(o, u"deliveryDays");
    return p;
}

// The cover comes first and the gallery follows in its own order. Empty addresses are skipped, but
// a picture that is both cover and gallery entry appears twice.
QStringList MerchantProduct::allImages() const {
    QStringList out;
    if (coverImageUrl && !coverImageUrl->isEmpty()) out.append(*coverImageUrl);
    for (const QString& g : galleryUrls)
        if (!g.isEmpty()) out.append(g);
    return out;
}

// Builds the request body for creating or updating a product. When creating, blank texts are left
// out; when updating, they are sent explicitly, so that a field the merchant has emptied is named
// in the request. A description of two spaces is therefore absent from a create and an empty
// string in an update.
json::Object MerchantProductDraft::toJson(bool forUpdate) const {
    json::Object o{{QStringLiteral("title"), title}, {QStringLiteral("priceMinor"), priceMinor}};
    auto optional = [&](const char* key, const std::optional<QString>& value) {
        if (const auto t = merchantTrimmedOrNone(value))
            o.insert(QString::fromLatin1(key), *t);
        else if (forUpdate)
            o.insert(QString::fromLatin1(key), QString());
    };
    optional("description", description);
    optional("category", category);
    // A cleared cover is sent as null, not as the empty string used for the other texts.
    if (const auto cover = merchantTrimmedOrNone(coverImageUrl))
        o.insert(QStringLiteral("coverImageUrl"), *cover);
    else if (forUpdate)
        o.insert(QStringLiteral("coverImageUrl"), nullptr);
    json::Array gallery;
    // Trimming serves only to find blank entries; the addresses kept are sent exactly as they are.
    for (const QString& g : galleryUrls)
        if (!g.trimmed().isEmpty()) gallery.push_back(g);
    // Sent even when empty, for creation as well as update.
    o.insert(QStringLiteral("galleryUrls"), std::move(gallery));
    o.insert(QStringLiteral("availableQty"), availableQty);
    o.insert(QStringLiteral("deliveryMethod"), deliveryMethod);
    // Unset days are sent as null in both modes, never left out.
    o.insert(QStringLiteral("deliveryDays"), deliveryDays ? json::Value(*deliveryDays) : json::Value(nullptr));
    optional("termsAr", termsAr);
    return o;
}

// Reads a week by position, so anything but an array of exactly seven entries gives no hours at
// all. Within a proper week a faulty day only leaves that day unset: null at index 4 leaves
// hours[4] empty and the other six stand, whereas a list of six entries is refused as a whole.
std::optional<OpeningHours> parseOpeningHours(const json::Value& v) {
    if (!v.isArray() || v.toArray().size() != 7) return std::nullopt;
    OpeningHours hours;
    for (std::size_t i = 0; i < 7; ++i) {
        const json::Value& e = v.toArray()[i];
        if (!e.isObject()) continue;
        const json::Value& open = e.toObject().value(u"open");
        const json::Value& close = e.toObject().value(u"close");
        // Both times must be text, or the day stays unset. Their form is not checked here.
        if (open.isString() && close.isString()) hours[i] = DayHours{open.toString(), close.toString()};
    }
    return hours;
}

// The reverse of parseOpeningHours. A day without hours is written as null and not skipped, since
// the position tells which day it is and the reader insists on seven entries.
json::Array openingHoursJson(const OpeningHours& hours) {
    json::Array out;
    for (const auto& day : hours)
        out.push_back(day ? json::Value(json::Object{{QStringLiteral("open"), day->open}, {QStringLiteral("close"), day->close}})
                          : json::Value(nullptr));
    return out;
}

StoreProfile StoreProfile::fromJson(const json::Object& o) {
    StoreProfile p;
    p.businessName = MerchantStrict::text(o, u"businessName").value_or(QString());
    // Malformed hours leave the field unset and don't fail the profile, unlike a wrong kind in the
    // strict fields around it.
    p.openingHours = parseOpeningHours(o.value(u"openingHours"));
    p.businessSlug = MerchantStrict::text(o, u"businessSlug");
    p.category = MerchantStrict::text(o, u"category");
    p.subCategory = MerchantStrict::text(o, u"subCategory");
    p.description = MerchantStrict::text(o, u"description");
    p.logoUrl = MerchantStrict::text(o, u"logoUrl");
    p.coverUrl = MerchantStrict::text(o, u"coverUrl");
    p.governorate = MerchantStrict::text(o, u"governorate");
    p.city = MerchantStrict::text(o, u"city");
    p.address = MerchantStrict::text(o, u"address");
    p.hasPhysicalStore = ContractRead::isTrueOf(o.value(u"hasPhysicalStore"));
    p.googleMapsUrl = MerchantStrict::text(o, u"googleMapsUrl");
    p.acceptReturns = ContractRead::isTrueOf(o.value(u"acceptReturns"));
    p.returnWindowDays = MerchantStrict::whole(o, u"returnWindowDays");
    // A store is findable unless the reply says false, while verification, returns and a physical
    // store each need an explicit true.
    p.isFindable = ContractRead::isNotFalseOf(o.value(u"isFindable"));
    p.isVerified = ContractRead::isTrueOf(o.value(u"isVerified"));
    p.merchantLevel = MerchantStrict::text(o, u"merchantLevel");
    p.awayUntil = merchantLocalDateTime(o.value(u"awayUntil"));
    p.awayNote = MerchantStrict::text(o, u"awayNote");
    return p;
}

// Each part may be missing on its own, so a caller needs to test both coordinates before using
// them as a point.
SellerLocation SellerLocation::fromJson(const json::Object& o) {
    return SellerLocation{MerchantStrict::real(o, u"geoLat"), MerchantStrict::real(o, u"geoLng"), MerchantStrict::text(o, u"city")};
}

PublicShowroom PublicShowroom::fromJson(const json::Object& root) {
    PublicShowroom s;
    // A missing section is read as an empty object, so its fields take their defaults and no
    // section has to be tested again below.
    const json::Object& seller = ContractRead::objectOrEmptyOf(root.value(u"seller"));
    const json::Object& trust = ContractRead::objectOrEmptyOf(root.value(u"trustBar"));
    const json::Object& away = ContractRead::objectOrEmptyOf(root.value(u"away"));
    s.businessName = MerchantStrict::text(seller, u"businessName").value_or(QString());
    MerchantStrict::text(away, u"until");  // strict about its kind, lenient about its form
    s.awayUntil = merchantLocalDateTime(away.value(u"until"));
    s.awayNote = MerchantStrict::text(away, u"note");
    // Left unset when the reply has no boolean here, which keeps "not known" apart from "closed".
    if (const json::Value& open = root.value(u"openNow"); open.isBool()) s.openNow = open.toBool();
    if (const json::Value& next = root.value(u"nextOpen"); next.isObject()) {
        const json::Value& day = next.toObject().value(u"day");
        const json::Value& at = next.toObject().value(u"at");
        // Day and time are useful only together; if either is missing or of another kind, nextOpen
        // stays unset.
        if (day.isNumber() && at.isString()) s.nextOpen = ShowroomNextOpen{ContractRead::integerOf(day), at.toString()};
    }
    if (const json::Value& response = root.value(u"response"); response.isObject()) {
        const json::Value& bucket = response.toObject().value(u"bucket");
        if (bucket.isString()) s.responseBucket = bucket.toString();
    }
    for (const json::Object& p : ContractRead::objectsOf(root.value(u"buyerPhotos"))) {
        const json::Value& url = p.value(u"url");
        // A photo without an address is dropped, while one without a numeric score is kept with
        // score 0.
        if (!url.isString()) continue;
        const json::Value& score = p.value(u"score");
        s.buyerPhotos.push_back(BuyerPhoto{score.isNumber() ? ContractRead::integerOf(score) : 0, url.toString()});
    }
    s.sellerId = MerchantStrict::text(seller, u"sellerId");
    s.completedTrades = MerchantStrict::whole(seller, u"completedTrades").value_or(0);
    s.totalTrades = MerchantStrict::whole(seller, u"totalTrades").value_or(0);
    s.reviewCount = MerchantStrict::whole(seller, u"reviewCount").value_or(0);
    s.isVerified = ContractRead::isTrueOf(seller.value(u"isVerified"));
    // Reads as NEW when missing, so a public showroom from a reply has a level.
    s.merchantLevel = MerchantStrict::text(seller, u"merchantLevel").value_or(QStringLiteral("NEW"));
    // Added before the other products, so the pinned one leads the list.
    if (const json::Value& pinned = root.value(u"pinned"); pinned.isObject()) s.templates.push_back(MerchantProduct::fromJson(pinned.toObject()));
    // Products are read strictly: one with a value of the wrong kind fails the whole showroom and
    // is not merely left out.
    for (const json::Object& t : ContractRead::objectsOf(root.value(u"templates"))) s.templates.push_back(MerchantProduct::fromJson(t));
    s.businessSlug = MerchantStrict::text(seller, u"businessSlug");
    s.avgRating = MerchantStrict::real(seller, u"avgRating");
    s.disputeRate = MerchantStrict::real(trust, u"disputeRate");
    return s;
}

BizQuestionsDto BizQuestionsDto::fromJson(const json::Object& o) {
    BizQuestionsDto d;
    // These counts and texts are read with the ContractRead forms, not MerchantStrict, so
    // MerchantReadError plays no part in this record.
    d.pending = ContractRead::list(o, u"pending", [](const json::Object& q) {
        return BizQuestionDto{ContractRead::str(q, u"id"), ContractRead::str(q, u"title"), ContractRead::str(q, u"question")};
    });
    d.answered = ContractRead::integer(o, u"answered");
    return d;
}

MerchantCampaign MerchantCampaign::fromJson(const json::Object& o) {
    MerchantCampaign c;
    c.id = MerchantStrict::text(o, u"id").value_or(QString());
    // A campaign without a status is taken to be running.
    c.status = MerchantStrict::text(o, u"status").value_or(QStringLiteral("ACTIVE"));
    c.budgetMinor = ContractRead::integerOf(o.value(u"budgetMinor"));
    c.spentMinor = ContractRead::integerOf(o.value(u"spentMinor"));
    c.refundableMinor = ContractRead::integerOf(o.value(u"refundableMinor"));
    c.impressions = MerchantStrict::whole(o, u"impressions").value_or(0);
    c.clicks = MerchantStrict::whole(o, u"clicks").value_or(0);
    c.templateTitle = MerchantStrict::text(o, u"templateTitle");
    // Kept as the text of the reply; no date is parsed here.
    c.createdAt = MerchantStrict::text(o, u"createdAt");
    return c;
}

MerchantAdvert MerchantAdvert::fromJson(const json::Object& o) {
    MerchantAdvert a;
    a.id = MerchantStrict::text(o, u"id").value_or(QString());
    // A missing status reads as PENDING, so an advert never passes for approved unless the reply
    // says so.
    a.moderationStatus = MerchantStrict::text(o, u"moderationStatus").value_or(QStringLiteral("PENDING"));
    a.isActive = ContractRead::isNotFalseOf(o.value(u"isActive"));
    a.viewCount = MerchantStrict::whole(o, u"viewCount").value_or(0);
    a.isPromoted = ContractRead::isTrueOf(o.value(u"isPromoted"));
    a.title = MerchantStrict::text(o, u"title");
    a.description = MerchantStrict::text(o, u"description");
    a.thumbnailUrl = MerchantStrict::text(o, u"thumbnailUrl");
    a.moderationNote = MerchantStrict::text(o, u"moderationNote");
    return a;
}

// The keys of this reply are written with underscores, unlike those of the other records here, and
// have to be spelled that way to be found.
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
    // Only the count is kept for each day, so a day is known by its place in the list and the
    // order of the reply matters.
    v.daily = R::list(o, u"daily", [](const json::Object& d) { return R::integer(d, u"views"); });
    // These entries carry the product id and no title, while top_products carry the title and no
    // id, so the two lists can't be matched by a shared field.
    v.byProduct = R::list(o, u"by_product", [](const json::Object& p) {
        return BizVisitByProductDto{R::str(p, u"id"), R::integer(p, u"views"), R::integer(p, u"buy_clicks")};
    });
    return v;
}

std::optional<ProductClipCandidate> ProductClipCandidate::tryParse(const json::Value& v) {
    if (!v.isObject()) return std::nullopt;
    const json::Object& o = v.toObject();
    const json::Value& id = o.value(u"id");
    // The id is the one required part; a missing or empty one drops the candidate.
    if (!id.isString() || id.toString().isEmpty()) return std::nullopt;
    ProductClipCandidate c;
    c.id = id.toString();
    if (const json::Value& t = o.value(u"title"); t.isString()) c.title = t.toString();
    // Only https addresses are taken. With any other the candidate stays, without a photo.
    if (const json::Value& p = o.value(u"photoUrl"); p.isString() && p.toString().startsWith(u"https://")) c.photoUrl = p.toString();
    return c;
}

// Returns nothing when style or image is missing or the image can't be decoded. A variant or name
// of the wrong kind still throws through MerchantStrict and so fails the whole list.
std::optional<ClipStylePreview> ClipStylePreview::tryParse(const json::Value& v) {
    if (!v.isObject()) return std::nullopt;
    const json::Object& o = v.toObject();
    const json::Value& style = o.value(u"style");
    const json::Value& image = o.value(u"image");
    if (!style.isString() || !image.isString()) return std::nullopt;
    ClipStylePreview p;
    p.style = style.toString();
    p.variant = MerchantStrict::whole(o, u"variant").value_or(0);
    // The style code serves as the name in either language when the reply gives none.
    p.nameAr = MerchantStrict::text(o, u"nameAr").value_or(p.style);
    p.nameEn = MerchantStrict::text(o, u"nameEn").value_or(p.style);
    // By default Qt skips invalid Base64 characters and returns whatever is left, which would pass
    // for a picture. With this option such text is reported as an error, and the preview is
    // dropped.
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
    // Has to be read before the reordering below, which compares against it.
    if (const json::Value& r = o.value(u"recommended"); r.isString()) out.recommended = r.toString();
    // Moves the recommended style to the front and keeps the order otherwise: slide, spotlight,
    // reveal with reveal recommended becomes reveal, slide, spotlight. If no preview matches,
    // nothing moves.
    std::stable_partition(out.previews.begin(), out.previews.end(),
                          [&](const ClipStylePreview& p) { return p.style == out.recommended; });
    return out;
}

// Declared with the strict reading forms; the exception it throws is one of the records.
void refuseMalformedMerchantReply(QStringView) { throw MerchantDataException(QStringLiteral("malformed")); }
