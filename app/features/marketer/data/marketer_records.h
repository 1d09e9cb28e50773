#pragma once

// The records of the marketing feature, read from the API's replies. Two reading styles
// live side by side on purpose: the marketer's board and links read strictly (a value of
// the wrong kind fails the whole read with MarketerReadError), the merchant's offers and the
// marketer's links read counts leniently. Amounts are minor units, percentages basis points.

#include <QDateTime>
#include <QString>

#include <exception>
#include <optional>
#include <stdexcept>
#include <string>

#include "app/core/json/json_value.h"
#include "app/core/network/server_refusals.h"

// The one failure of the marketing API, with the server's code, "not_found", "unavailable"
// or "malformed".
class MarketerException : public std::exception, public CodedError {
public:
    explicit MarketerException(QString code)
        : code_(std::move(code)), what_("MarketerException(" + code_.toStdString() + ")") {}
    QString code() const override { return code_; }
    const char* what() const noexcept override { return what_.c_str(); }

private:
    QString code_;
    std::string what_;
};

// A reply value of the wrong kind for a record; it reaches the screens unchanged.
class MarketerReadError : public std::runtime_error {
public:
    explicit MarketerReadError(const char* key) : std::runtime_error(std::string("wrong kind of value at ") + key) {}
};

enum class CommissionMode { fixed, pct, fixedPct, tieredQty, unknown };
CommissionMode commissionModeFromWire(const QString& wire);

enum class PromoChannel { youtube, tiktok, facebook, group, paid, custom };
inline constexpr PromoChannel kPromoChannels[] = {PromoChannel::youtube, PromoChannel::tiktok, PromoChannel::facebook,
                                                  PromoChannel::group,   PromoChannel::paid,   PromoChannel::custom};
QString promoChannelWire(PromoChannel c);
std::optional<PromoChannel> promoChannelFromWire(const QString& text);

// The terms a merchant offers per sale, as the marketer's board reads them.
struct Commission {
    CommissionMode mode = CommissionMode::unknown;
    std::optional<qint64> fixedMinor, pctBps;
    static Commission fromJson(const json::Object& o);
};

struct Opportunity {
    QString promotableId;
    Commission commission;
    QString promotionMode = QStringLiteral("OPEN");
    bool isExhausted = false;
    std::optional<QString> title, merchantName, imageUrl;
    std::optional<qint64> priceMinor;
    std::optional<QString> myLinkToken, myLinkStatus, myRequestStatus;
    bool hasLink() const { return myLinkToken && !myLinkToken->isEmpty(); }
    bool isPending() const { return myRequestStatus == QStringLiteral("PENDING"); }
    static Opportunity fromJson(const json::Object& o);
};

struct MarketerLink {
    QString id, token;
    QString status = QStringLiteral("ACTIVE");
    qint64 openCount = 0;
    std::optional<QString> itemTitle, merchantName;
    bool isActive() const { return status == u"ACTIVE"; }
    static MarketerLink fromJson(const json::Object& o);
};

struct LinkChannel {
    QString id, channel, subToken;
    std::optional<QString> label;
    static LinkChannel fromJson(const json::Object& o);
};

struct MarketerCommissionRow {
    QString status = QStringLiteral("PENDING");
    qint64 commissionMinor = 0;
    std::optional<qint64> netMinor;
    std::optional<QDateTime> createdAt;  // with the offset it was sent in
    static MarketerCommissionRow fromJson(const json::Object& o);
};

struct MarketerAttribution {
    QString status = QStringLiteral("VISIT");
    std::optional<QString> attributedAt;
    bool isConverted() const { return status == u"BOUND_TO_TRADE"; }
    static MarketerAttribution fromJson(const json::Object& o);
};

struct MarketerPerformance {
    qint64 visits = 0, completedSales = 0;
    double conversion = 0;
    QString pendingMinor = QStringLiteral("0"), confirmedMinor = QStringLiteral("0"), paidNetMinor = QStringLiteral("0"),
            cancelledMinor = QStringLiteral("0"), withheldMinor = QStringLiteral("0");
    static MarketerPerformance fromJson(const json::Object& o);
};

struct MarketerRating {
    qint64 totalAttributions = 0, completedSales = 0;
    std::optional<double> qualityRatio;
    qint64 paidCommissions = 0, withheldCommissions = 0;
    static MarketerRating fromJson(const json::Object& o);
};

struct MarketerVisit {
    QString itemType, itemId;
    std::optional<QString> templateId;
    bool isReel() const { return itemType == u"REEL"; }
    static MarketerVisit fromJson(const json::Object& o);
};

// The merchant's side, read leniently.
struct PromoteCommission {
    QString mode = QStringLiteral("unknown");  // FIXED, PCT, FIXED_PCT, TIERED_QTY or unknown
    std::optional<qint64> fixedMinor, pctBps;
    static PromoteCommission fromJson(const json::Object& o);
};

struct Promotable {
    QString id, itemId;
    QString itemType = QStringLiteral("DEAL_TEMPLATE");
    QString promotionMode = QStringLiteral("OPEN");
    PromoteCommission commission;
    bool isActive = true;
    std::optional<qint64> remainingQty;
    std::optional<QString> itemTitle;  // filled from the products, never read
    static Promotable fromJson(const json::Object& o);
};

struct Promoter {
    QString id;
    QString status = QStringLiteral("ACTIVE");
    qint64 openCount = 0;
    std::optional<QString> marketerName, itemTitle;
    bool isActive() const { return status == u"ACTIVE"; }
    static Promoter fromJson(const json::Object& o);
};

struct PromotionRequest {
    QString id;
    QString status = QStringLiteral("PENDING");
    std::optional<QString> marketerName, itemTitle;
    bool isPending() const { return status == u"PENDING"; }
    // Strict: a present key holding anything but a text fails the whole list ("malformed").
    static PromotionRequest fromJson(const json::Object& o);
};

// A count read leniently: null gives none, a number its whole part, anything else its text
// parsed as an integer.
std::optional<qint64> marketerLenientInteger(const json::Value* v);
