#pragma once

// What the creator market's backend replies, as immutable records. Every value passes one of
// the tolerant readers below, so a missing or mistyped value gives the field's default and a
// reader never fails. Money stays the decimal text of minor units; nothing here parses it.

#include <QString>
#include <QStringList>

#include <optional>
#include <stdexcept>
#include <vector>

#include "app/core/json/json_value.h"
#include "app/core/money/money_write.h"
#include "app/core/network/server_refusals.h"

struct ClipProduct {
    QString id;
    std::optional<QString> nameAr;
    std::optional<QString> nameEn;
    std::optional<QString> model;
    qint64 videoCount = 0;

    static ClipProduct fromJson(const json::Object& o);
    QString label(bool arabic) const;
};

struct ClipCreator {
    std::optional<QString> publicId;
    QString name;
    std::optional<QString> avatarUrl;

    static ClipCreator fromJson(const json::Object& o);
};

struct ClipCard {
    QString id;
    QString section = QStringLiteral("READY_CLIP");
    QString status = QStringLiteral("LISTED");
    ClipCreator creator;
    std::optional<QString> topic;
    std::optional<QString> title;
    std::optional<QString> previewUrl;
    std::optional<QString> thumbnailUrl;
    std::optional<QString> orientation;
    std::optional<qint64> durationSeconds;
    std::optional<QString> copyPriceMinor;
    std::optional<QString> exclusivePriceMinor;
    QString currency = QStringLiteral("EGP");
    bool priceFinal = false;
    qint64 copiesSold = 0;
    bool expertBadge = false;
    std::optional<QString> rejectionReason;
    qint64 demandCount = 0;
    std::optional<ClipProduct> product;

    static ClipCard fromJson(const json::Object& o);
    QString displayTitle(bool arabic) const;
};

struct ClipHistoryItem {
    QString event;
    std::optional<QString> priceMinor;
    std::optional<QString> at;
};

struct ClipMyPurchase {
    QString id;
    QString kind;
    QString status;
    std::optional<QString> holdUntil;
};

struct ClipMyOffer {
    QString id;
    QString amountMinor = QStringLiteral("0");
    QString status;
    std::optional<QString> counterAmountMinor;
    std::optional<QString> counterMessage;
};

struct ClipDetail {
    ClipCard card;
    bool isOwner = false;
    bool isCreator = false;
    double ratingAverage = 0;
    qint64 ratingCount = 0;
    std::vector<ClipHistoryItem> history;
    std::optional<ClipMyPurchase> myPurchase;
    std::optional<ClipMyOffer> myOffer;

    static ClipDetail fromJson(const json::Object& o);
};

struct ClipPurchase {
    QString kind = QStringLiteral("COPY");
    QString status = QStringLiteral("HELD");
    QString priceMinor = QStringLiteral("0");
    ClipCard clip;

    static ClipPurchase fromJson(const json::Object& o);
};

struct ClipOffer {
    QString id;
    QString listingId;
    QString kind = QStringLiteral("COPY");
    QString amountMinor = QStringLiteral("0");
    QString status = QStringLiteral("OPEN");
    std::optional<QString> message;
    std::optional<QString> counterAmountMinor;
    bool fromCorvel = false;
    std::optional<QString> buyerName;
    std::optional<QString> listPriceMinor;
    std::optional<QString> title;

    static ClipOffer fromJson(const json::Object& o);
};

struct ClipApplication {
    QString id;
    QString priceMinor = QStringLiteral("0");
    QString status = QStringLiteral("PENDING");
    ClipCreator creator;
    std::optional<QString> message;
    double rating = 0;
    qint64 ratingCount = 0;
    qint64 soldCount = 0;
    QStringList samples;

    static ClipApplication fromJson(const json::Object& o);
};

struct ClipRequest {
    QString id;
    QString productName;
    QString description;
    QString productAccess = QStringLiteral("CREATOR_HAS");
    QString status = QStringLiteral("OPEN");
    std::optional<QString> deadline;
    std::optional<QString> budgetMinor;
    bool allowMarketSale = false;
    bool direct = false;
    qint64 applicants = 0;
    bool applied = false;
    std::optional<QString> tradeId;
    bool isMerchant = false;
    std::vector<ClipApplication> applications;
    std::vector<ClipCard> readyVideos;

    static ClipRequest fromJson(const json::Object& o);
};

struct ClipChallenge {
    bool active = false;
    bool entered = false;
    qint64 maxWinners = 0;

    static ClipChallenge fromJson(const json::Object& o);
};

struct ClipBuyResult {
    bool purchased = false;
};

struct CreatorEarnings {
    QString pendingMinor = QStringLiteral("0");
    QString releasedMinor = QStringLiteral("0");
    QString thisMonthMinor = QStringLiteral("0");
    QString owedMinor = QStringLiteral("0");
    qint64 salesCount = 0;

    static CreatorEarnings fromJson(const json::Object& o);
};

struct CreatorSale {
    QString listingId;
    QString kind = QStringLiteral("COPY");
    QString priceMinor = QStringLiteral("0");
    QString commissionMinor = QStringLiteral("0");
    QString netMinor = QStringLiteral("0");
    QString status = QStringLiteral("HELD");
    bool boughtByCorvel = false;
    std::optional<QString> title;
    std::optional<QString> at;

    static CreatorSale fromJson(const json::Object& o);
};

struct CreatorPage {
    QString publicId;
    QString name;
    std::optional<QString> avatarUrl;
    bool isExpert = false;
    qint64 soldCount = 0;
    double ratingAverage = 0;
    qint64 ratingCount = 0;
    QString shareUrl;
    std::vector<ClipCard> items;

    // `askedId` stands in for a missing public id.
    static CreatorPage fromJson(const json::Object& o, const QString& askedId);
};

// The brand's public web address (no path): the default share link of a creator page and the
// host of listing links.
QString creatorMarketWebOrigin();
// "https://<host>/v/<id>", the id encoded as one segment.
QString clipShareLink(const QString& listingId);

// A clip of the user's own reels that may be listed.
struct CreatorOwnClip {
    QString id;
    QString title;
    std::optional<QString> thumbnailUrl;
    qint64 durationSeconds = 0;
    QString status = QStringLiteral("PENDING");

    static CreatorOwnClip fromJson(const json::Object& o);
};

// The market's one failure: the server's code (or "unavailable") and its details.
class CreatorException : public std::runtime_error, public CodedError, public MoneyOutcomeHint {
public:
    CreatorException(QString code, json::Object details = {}, std::optional<MoneyOutcome> outcome = std::nullopt);
    QString code() const override { return code_; }
    const json::Object& details() const { return details_; }
    std::optional<MoneyOutcome> moneyOutcome() const override { return outcome_; }

private:
    QString code_;
    json::Object details_;
    std::optional<MoneyOutcome> outcome_;
};

// A 2xx reply whose body is a list or a bare value: not the market's envelope.
class CreatorReplyShapeError : public std::runtime_error {
public:
    CreatorReplyShapeError() : std::runtime_error("creator reply is not an object") {}
};

// The code of a failure when it is the market's, else empty.
QString creatorErrorCode(std::exception_ptr error);
