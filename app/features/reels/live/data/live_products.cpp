/*
 * Loads the merchant products and single deals a live shows, over HTTP or from in-memory samples,
 * and formats their prices. The HTTP side skips products without a text id and fills other
 * unusable fields with defaults. A product's price becomes a number of minor units while it is
 * read, but a deal keeps its price as text until liveDealPrice converts it; both then end in
 * liveProductPrice.
 */
#include "app/features/reels/live/data/live_products.h"

#include "app/core/l10n/runtime_localizations.h"
#include "app/core/network/http_client.h"
#include "app/core/network/path_segment.h"
#include "app/features/reels/live/data/promotion_repository.h"

QCoro::Task<std::vector<LiveProduct>> HttpLiveProductCatalog::myProducts() {
    auto task = client_->get(QStringLiteral("/api/v1/business/templates"));
    const HttpResponse reply = co_await std::move(task);
    const json::Value& data = reply.body["data"];
    // The list may be `data` itself or sit under `templates` or `products`, tried in that order;
    // if none is a list the result is empty, not an error.
    const json::Value& list = data.isArray() ? data : data["templates"].isArray() ? data["templates"] : data["products"];
    std::vector<LiveProduct> out;
    if (!list.isArray()) co_return out;
    for (const auto& v : list.toArray()) {
        if (!v.isObject() || !v["id"].isString()) continue;
        LiveProduct p;
        p.id = v["id"].toString();
        p.title = v["title"].isString() ? v["title"].toString() : QString();
        p.priceMinor = promo_read::wholeNumber(v["priceMinor"]);
        // Only an explicit false makes a product inactive; a missing or non-boolean flag counts as
        // active. Inactive products stay in the result, so the caller has to filter.
        p.isActive = !(v["isActive"].isBool() && !v["isActive"].toBool());
        if (v["coverImageUrl"].isString()) p.coverImageUrl = v["coverImageUrl"].toString();
        out.push_back(p);
    }
    co_return out;
}

QCoro::Task<std::optional<LiveDeal>> HttpLiveProductCatalog::deal(QString productId) {
    const QString path = QStringLiteral("/api/v1/showroom/deal/") + pathSegment(productId);
    HttpResponse reply;
    try {
        auto task = client_->get(path);
        reply = co_await std::move(task);
    } catch (const HttpFailure& f) {
        // Only a 404 means there is no such deal; other failures go on to the caller, who can then
        // tell an absent deal from a failed request.
        if (f.status() == 404) co_return std::nullopt;
        throw;
    }
    const json::Value& d = reply.body["data"];
    if (!d.isObject()) co_return std::nullopt;
    LiveDeal deal;
    deal.id = productId;
    deal.title = d["title"].isString() ? d["title"].toString() : QString();
    deal.priceMinor = promo_read::textOf(d["priceMinor"]);
    if (d["coverImageUrl"].isString()) deal.coverImageUrl = d["coverImageUrl"].toString();
    // The reverse of isActive above: only an explicit true counts as sold out.
    deal.soldOut = d["soldOut"].isBool() && d["soldOut"].toBool();
    co_return deal;
}

MockLiveProductCatalog::MockLiveProductCatalog() {
    products = {{QStringLiteral("tpl-phone-1"), QStringLiteral("iPhone 13 Pro 256 GB"), 1850000, true, std::nullopt},
                {QStringLiteral("tpl-watch-2"), QStringLiteral("Casio watch, steel"), 125000, true, std::nullopt},
                {QStringLiteral("tpl-old-3"), QStringLiteral("Old case"), 5000, false, std::nullopt}};
    // Deals are copies made once, so later changes to `products` do not reach them.
    for (const auto& p : products) deals.push_back({p.id, p.title, QString::number(p.priceMinor), std::nullopt, false});
}

QCoro::Task<std::vector<LiveProduct>> MockLiveProductCatalog::myProducts() {
    if (fail) throw std::runtime_error("unavailable");
    co_return std::vector<LiveProduct>(products);
}

QCoro::Task<std::optional<LiveDeal>> MockLiveProductCatalog::deal(QString productId) {
    for (const auto& d : deals)
        if (d.id == productId) co_return d;
    co_return std::nullopt;
}

QString liveProductPrice(qint64 minor) {
    const bool negative = minor < 0;
    // Negated as unsigned, because the lowest qint64 has no positive counterpart and negating it
    // as signed would overflow. The sign is put back as text: -5 gives m = 5 and "-0.05", while
    // 1850000 gives "18500.00".
    const quint64 m = negative ? quint64(0) - quint64(minor) : quint64(minor);
    const QString amount = (negative ? QStringLiteral("-") : QString()) + QString::number(m / 100) + QLatin1Char('.') +
                           QStringLiteral("%1").arg(m % 100, 2, 10, QLatin1Char('0'));
    return amount + QLatin1Char(' ') + tr2(QStringLiteral("جنيه"), QStringLiteral("EGP"));
}

QString liveDealPrice(const LiveDeal& deal) { return liveProductPrice(promo_read::textForm(json::Value(deal.priceMinor))); }
