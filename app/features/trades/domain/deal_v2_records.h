#pragma once

#include <QDateTime>
#include <QString>

#include <optional>
#include <stdexcept>

#include "app/core/json/json_value.h"

// A reply record whose key holds a value of the wrong JSON type (not a failure the
// screens handle; it is a broken reply).
class DealRecordTypeError : public std::runtime_error {
public:
    explicit DealRecordTypeError(const QString& key)
        : std::runtime_error(("wrong type for " + key).toStdString()) {}
};

struct TradeTimelineEvent {
    QString eventType;
    std::optional<QDateTime> at;
    static TradeTimelineEvent fromJson(const json::Object& json);
};

struct TradeProductImage {
    QString mediaId;
    qint64 position = 0;
    QString imageUrl;
    static TradeProductImage fromJson(const json::Object& json);
};

struct TradeMilestone {
    qint64 milestoneNum = 0;
    qint64 totalMilestones = 0;
    QString grossMinor = QStringLiteral("0");
    QString status = QStringLiteral("PENDING");
    std::optional<QString> title;
    static TradeMilestone fromJson(const json::Object& json);
};

struct TradeFundingLimit {
    QString usedTodayMinor = QStringLiteral("0");
    qint64 usedPct = 0;
    bool fits = false;
    std::optional<QString> singleTxLimitMinor;
    std::optional<QString> dailyLimitMinor;
    std::optional<QString> remainingTodayMinor;
    static TradeFundingLimit fromJson(const json::Object& json);
};

// The fees of an amount, in minor units.
struct TradeFeesPreview {
    QString platformFeeMinor = QStringLiteral("0");
    QString netToSellerMinor = QStringLiteral("0");
    bool pspFeeApplies = false;
    // None when the reply leaves them out: a missing net is not a net of 0.
    std::optional<QString> pspFeeMinor;
    std::optional<QString> netAfterPspMinor;
    static TradeFeesPreview fromJson(const json::Object& json);
};
