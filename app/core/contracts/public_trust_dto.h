#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

#include "app/core/json/json_value.h"

// Parts of the public trust page reply; the reputation feature owns the whole record.
// Keys the client does not use ("total_ratings", "would_deal_again_pct", the showroom
// item fields) are left unread.

struct PublicTrustRatingsDto {
    std::optional<double> averageScore;

    static PublicTrustRatingsDto fromJson(const json::Object& json);
    bool operator==(const PublicTrustRatingsDto&) const = default;
};

struct PublicTrustReviewDto {
    qint64 score = 0;
    QString text;
    std::optional<QDateTime> createdAt;

    static PublicTrustReviewDto fromJson(const json::Object& json);
    bool operator==(const PublicTrustReviewDto&) const = default;
};

// One element of "showroom"."items"; nothing of it is kept, only its presence counts.
struct PublicTrustShowroomItemDto {
    static PublicTrustShowroomItemDto fromJson(const json::Object&) { return {}; }
    bool operator==(const PublicTrustShowroomItemDto&) const = default;
};
