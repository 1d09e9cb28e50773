#pragma once

#include <QDateTime>
#include <QString>

#include <optional>
#include <vector>

#include "app/core/contracts/public_trust_dto.h"
#include "app/core/di/provider.h"
#include "app/core/json/json_value.h"

struct PublicTrustScoreDto {
    qint64 score = 0;
    qint64 completedTrades = 0;
    static PublicTrustScoreDto fromJson(const json::Object& o);
    bool operator==(const PublicTrustScoreDto&) const = default;
};

// What the platform tells anyone about an account.
struct PublicTrustRecordDto {
    QString publicAccountId;
    QString standing;
    std::optional<QString> displayName;
    bool verified = false;
    std::optional<QDateTime> memberSince;
    std::optional<PublicTrustScoreDto> trust;
    std::optional<PublicTrustRatingsDto> ratings;
    std::vector<PublicTrustReviewDto> recentReviews;
    std::optional<QString> lastCompletedTradeAt;

    // Nothing when the record cannot be read (an average that is text but not a number).
    static std::optional<PublicTrustRecordDto> fromJson(const json::Object& o);
    bool operator==(const PublicTrustRecordDto&) const = default;
};

// The record of one account, or nothing on any failure.
extern const di::FutureProviderFamily<std::optional<PublicTrustRecordDto>, QString> publicTrustRecordProvider;

// The record's public link: https://<public web host>/u/<id, encoded as one segment>.
QString trustRecordUrl(const QString& publicAccountId);
// The shared picture's file name: "corvel-trust-" and the id with all but [A-Za-z0-9-] removed.
QString trustRecordPictureName(const QString& publicAccountId);
