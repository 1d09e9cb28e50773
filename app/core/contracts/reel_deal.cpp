#include "app/core/contracts/reel_deal.h"

namespace {
std::optional<QString> textOf(const json::Value& v) {
    if (!v.isString()) return std::nullopt;
    return v.toString();
}
}  // namespace

ReelDeal ReelDeal::fromJson(const json::Object& map) {
    ReelDeal d;
    d.id = map[u"id"].toString();
    d.title = map[u"title"].toString();
    const json::Value& price = map[u"priceMinor"];
    if (price.isString()) d.priceMinor = price.toString();
    else if (price.isNumber()) d.priceMinor = QString::fromLatin1(price.numberText());
    d.coverImageUrl = textOf(map[u"coverImageUrl"]);
    d.sellerName = textOf(map[u"sellerName"]);
    d.sellerSlug = textOf(map[u"sellerSlug"]);
    d.soldOut = map[u"soldOut"].isBool() && map[u"soldOut"].toBool();
    return d;
}
