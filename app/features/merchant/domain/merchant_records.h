/*
 * Plain value types that carry store data between JSON and the screens. Where a reply has to be
 * read, a static fromJson or tryParse builds the record, and toJson or openingHoursJson goes the
 * other way. Optional fields keep "absent" distinct from zero or empty text, while the other
 * fields start from the defaults written here. The inline rules, such as soldOut, isAway and
 * isLive, are worked out from the fields at each call, so they cannot drift from the data.
 */
#pragma once

// The records of the merchant store and the public showroom, read from the store API's
// replies. camelCase keys for products, profile, showroom and campaigns; snake_case for the
// questions and visits records (tolerant `ContractRead`), as each endpoint writes them.

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <array>
#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "app/core/contracts/reel_deal.h"
#include "app/core/json/json_value.h"
#include "app/core/network/server_refusals.h"

// The one failure the store repository raises itself: the server's code, "not_found",
// "unavailable", "malformed", "upload_failed" or "UNEXPECTED".
class MerchantDataException : public std::exception, public CodedError {
public:
    explicit MerchantDataException(QString code);
    QString code() const override { return code_; }
    QString toString() const { return QStringLiteral("MerchantDataException(") + code_ + QLatin1Char(')'); }
    const char* what() const noexcept override { return what_.c_str(); }

private:
    QString code_;
    // Owns the bytes that what() points into. what() returns a raw pointer, so the text has to
    // live as long as the exception; a conversion made inside what() would dangle.
    std::string what_;
};

struct MerchantProduct {
    qint64 restockWaiting = 0;
    QString id;
    QString title;
    // Whole minor units, 100 to one displayed unit: 12550 is 125.50. Kept as an integer so that no
    // rounding enters the amount.
    qint64 priceMinor = 0;
    bool isActive = true;
    bool isPinned = false;
    qint64 saleCount = 0;
    std::optional<QString> description;
    std::optional<QString> category;
    std::optional<QString> deliveryType;
    std::optional<QString> coverImageUrl;
    // Absent means that no count is given, which is not the same as zero. With nullopt, soldOut()
    // is false and quantityLimit() is 99; with 0 they give true and 0; with 5, false and 5.
    std::optional<qint64> availableQty;
    QStringList galleryUrls;
    std::optional<qint64> inspectionDays;
    std::optional<qint64> autoReleaseDays;
    std::optional<bool> requiresDeliveryProof;
    std::optional<QString> returnPolicy;
    std::optional<QString> termsAr;
    std::optional<QString> deliveryMethod;
    std::optional<qint64> deliveryDays;

    static MerchantProduct fromJson(const json::Object& o);
    // Cover first when non-empty, then the non-empty gallery entries.
    QStringList allImages() const;
    bool soldOut() const { return availableQty && *availableQty <= 0; }
    // The most one basket line or deal may hold.
    qint64 quantityLimit() const { return availableQty ? *availableQty : 99; }
    // Compares member by member, so a newly added field takes part at once and its type must
    // itself be comparable.
    bool operator==(const MerchantProduct&) const = default;
};

struct MerchantProductDraft {
    QString title;
    qint64 priceMinor = 0;
    std::optional<QString> description;
    std::optional<QString> category;
    std::optional<QString> coverImageUrl;
    QStringList galleryUrls;
    // Not optional, unlike MerchantProduct::availableQty: a draft always states a count, and an
    // untouched one states 0.
    qint64 availableQty = 0;
    QString deliveryMethod;
    std::optional<qint64> deliveryDays;
    std::optional<QString> termsAr;

    json::Object toJson(bool forUpdate = false) const;
};

struct MerchantUploadIntent {
    QString uploadUrl;
    QString handle;
};

// One day of the week: opening and closing "HH:mm", or closed.
struct DayHours {
    QString open;
    QString close;
    bool operator==(const DayHours&) const = default;
};
using OpeningHours = std::array<std::optional<DayHours>, 7>;  // Sunday first
// Not a list of exactly 7: nothing (hours not set).
std::optional<OpeningHours> parseOpeningHours(const json::Value& v);
json::Array openingHoursJson(const OpeningHours& hours);

struct StoreProfile {
    QString businessName;
    // Two levels of absence: nullopt here means no hours are set at all, while a nullopt slot
    // inside the array is one closed day. Slot 0 is Sunday, so slot 5 is Friday.
    std::optional<OpeningHours> openingHours;
    std::optional<QString> businessSlug, category, subCategory, description, logoUrl, coverUrl, governorate, city, address;
    bool hasPhysicalStore = false;
    std::optional<QString> googleMapsUrl;
    bool acceptReturns = false;
    std::optional<qint64> returnWindowDays;
    bool isFindable = true;
    bool isVerified = false;
    std::optional<QString> merchantLevel;
    std::optional<QDateTime> awayUntil;
    std::optional<QString> awayNote;

    static StoreProfile fromJson(const json::Object& o);
};

struct SellerLocation {
    // Each coordinate is optional on its own, so check both before using them as a point.
    std::optional<double> geoLat, geoLng;
    std::optional<QString> city;
    static SellerLocation fromJson(const json::Object& o);
};

struct ShowroomNextOpen {
    qint64 day = 0;
    QString at;
};

struct BuyerPhoto {
    qint64 score = 0;
    QString url;
};

struct PublicShowroom {
    QString businessName;
    std::optional<QDateTime> awayUntil;
    std::optional<QString> awayNote;
    // Three states: open, closed, or not stated. Test for a value first, or "not stated" will read
    // as closed.
    std::optional<bool> openNow;
    std::optional<ShowroomNextOpen> nextOpen;
    std::optional<QString> responseBucket;
    std::vector<BuyerPhoto> buyerPhotos;
    std::optional<QString> sellerId;
    qint64 completedTrades = 0;
    qint64 totalTrades = 0;
    qint64 reviewCount = 0;
    bool isVerified = false;
    QString merchantLevel = QStringLiteral("NEW");
    std::vector<MerchantProduct> templates;  // the pinned one first
    std::optional<QString> businessSlug;
    std::optional<double> avgRating;
    std::optional<double> disputeRate;

    static PublicShowroom fromJson(const json::Object& root);
    // The comparison is strict, so at the exact moment of awayUntil the merchant is back; without
    // a value the answer is false. The caller passes the clock, which lets one reading of the time
    // serve a whole screen.
    bool isAway(const QDateTime& now) const { return awayUntil && *awayUntil > now; }
};

struct CartItem {
    QString templateId;
    qint64 quantity = 1;
};

struct ReadyDealInvite {
    QString tradeId;
    QString shareLink;
    QString publicTradeNumber;
};

struct BizQuestionDto {
    QString id, title, question;
};
struct BizQuestionsDto {
    std::vector<BizQuestionDto> pending;
    qint64 answered = 0;
    static BizQuestionsDto fromJson(const json::Object& o);
};
struct ShowroomQuestionDto {
    QString question, answer;
};

struct MerchantCampaign {
    QString id;
    QString status = QStringLiteral("ACTIVE");
    qint64 budgetMinor = 0, spentMinor = 0, refundableMinor = 0;
    qint64 impressions = 0, clicks = 0;
    std::optional<QString> templateTitle, createdAt;
    static MerchantCampaign fromJson(const json::Object& o);
    // A paused campaign still counts as live. The match is exact and case-sensitive, so any other
    // status text gives false, and a record left at its default status gives true.
    bool isLive() const { return status == u"ACTIVE" || status == u"PAUSED"; }
};

struct MerchantAdvert {
    QString id;
    QString moderationStatus = QStringLiteral("PENDING");
    bool isActive = true;
    qint64 viewCount = 0;
    bool isPromoted = false;
    std::optional<QString> title, description, thumbnailUrl, moderationNote;
    static MerchantAdvert fromJson(const json::Object& o);
};

struct BizVisitProductDto {
    QString title;
    qint64 views = 0, buyClicks = 0;
};
struct BizVisitByProductDto {
    QString id;
    qint64 views = 0, buyClicks = 0;
};
struct BizVisitsDto {
    qint64 views = 0, buyClicks = 0, previousViews = 0, showroomViews = 0, productViews = 0, trustViews = 0;
    std::vector<BizVisitProductDto> topProducts;
    std::vector<qint64> daily;
    // These rows carry the product id, so they can be matched to products, as visitsByProduct
    // does; the topProducts rows have only a title.
    std::vector<BizVisitByProductDto> byProduct;
    static BizVisitsDto fromJson(const json::Object& o);
};

struct ProductClipCandidate {
    QString id, title;
    std::optional<QString> photoUrl;  // https only
    // Takes any Value and returns an optional, so a single entry can be turned down without giving
    // up the rest of its list.
    static std::optional<ProductClipCandidate> tryParse(const json::Value& v);
};

struct ClipStylePreview {
    QString style;
    qint64 variant = 0;
    QString nameAr, nameEn;
    QByteArray image;
    static std::optional<ClipStylePreview> tryParse(const json::Value& v);
};
struct ClipStylePreviews {
    std::vector<ClipStylePreview> previews;  // the recommended style first
    QString recommended;
    static ClipStylePreviews fromJson(const json::Object& o);
};
