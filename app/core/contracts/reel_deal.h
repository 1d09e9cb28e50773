#pragma once

// The product a reel offers (the "Start a deal" card): the showroom's deal record, read by
// the merchant's store and shown by the reels.

#include <QString>

#include <optional>

#include "app/core/json/json_value.h"

struct ReelDeal {
    QString id;
    QString title;
    QString priceMinor = QStringLiteral("0");  // the received value's text
    std::optional<QString> coverImageUrl;
    std::optional<QString> sellerName;
    std::optional<QString> sellerSlug;
    bool soldOut = false;

    static ReelDeal fromJson(const json::Object& map);
};
