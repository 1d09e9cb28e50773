#include "app/features/merchant/home/data/home_counter_data.h"

#include <algorithm>

#include "app/core/contracts/contract_read.h"
#include "app/core/network/path_segment.h"
#include "app/features/merchant/data/merchant_store_repository.h"
#include "app/features/merchant/domain/merchant_read.h"

namespace merchant_home {

namespace {

// The store operations' code: a mute refusal's reason first, then the store's own rule.
QString counterCodeOf(const HttpFailure& f) {
    if (const auto& reply = f.response()) {
        const json::Value& error = reply->body.toObject().value(u"error");
        if (error.isObject() && error.toObject().value(u"reason").isString() &&
            error.toObject().value(u"reason").toString() == u"critical_not_muteable")
            return QStringLiteral("critical_not_muteable");
    }
    return HttpMerchantStoreRepository::codeOf(f);
}

// One exchange; a failure becomes E with the code `codeOf` reads.
template <class E>
QCoro::Task<HttpResponse> homeCounterSend(std::shared_ptr<HttpClient> client, HttpRequest request, QString (*codeOf)(const HttpFailure&)) {
    try {
        auto t = client->send(std::move(request));
        co_return co_await std::move(t);
    } catch (const HttpFailure& f) {
        throw E(codeOf(f));
    }
}

}  // namespace

QString collectWayWire(CollectWay way) { return way == CollectWay::invoice ? QStringLiteral("invoice") : QStringLiteral("dynamic_qr"); }

QCoro::Task<CollectOutcome> HttpCounterCollect::collectForProduct(QString productId, CollectWay way) {
    if (!isAllowedPathSegment(productId)) throw MerchantDataException(QStringLiteral("unavailable"));
    HttpRequest r;
    r.method = "POST";
    r.path = QStringLiteral("/api/v1/merchant/products/") + pathSegment(productId) + QStringLiteral("/collect");
    r.body = json::Value(json::Object{{QStringLiteral("method"), collectWayWire(way)}});
    auto sending = homeCounterSend<MerchantDataException>(client_, std::move(r), &counterCodeOf);
    const HttpResponse reply = co_await std::move(sending);
    const json::Value& data = reply.body.toObject().value(u"data");
    if (!data.isObject()) throw MerchantDataException(QStringLiteral("malformed"));
    CollectOutcome out;
    out.way = way;
    for (const char16_t* key : {u"qrUrl", u"payload", u"url", u"payUrl"}) {
        const json::Value& v = data.toObject().value(key);
        if (v.isNull()) continue;
        if (!v.isString()) throw MerchantReadError(QStringLiteral("collect link"));
        out.payUrl = v.toString();
        break;
    }
    co_return out;
}

QCoro::Task<CollectOutcome> SampleCounterCollect::collectForProduct(QString productId, CollectWay way) {
    CollectOutcome out;
    out.way = way;
    if (way == CollectWay::dynamicQr) out.payUrl = QStringLiteral("https://pay.corvelpay.com/q/dev-") + productId;
    co_return out;
}

json::Object HttpVisitConsents::answerBody(bool allowFilming, bool granted) {
    json::Object body{{QStringLiteral("decision"), granted ? QStringLiteral("GRANTED") : QStringLiteral("REFUSED")}};
    if (granted) body.insert(QStringLiteral("allowFilming"), allowFilming);
    return body;
}

QCoro::Task<std::vector<VisitConsentAsk>> HttpVisitConsents::awaitingMyConsent(QString tradeId) {
    HttpRequest r;
    r.path = QStringLiteral("/api/v1/expert/requests/awaiting-my-consent");
    r.query = {{QStringLiteral("tradeId"), tradeId}};
    auto sending = homeCounterSend<VisitConsentError>(client_, std::move(r), &HttpMerchantStoreRepository::codeOf);
    const HttpResponse reply = co_await std::move(sending);
    std::vector<VisitConsentAsk> out;
    const json::Value& data = reply.body.toObject().value(u"data");
    if (!data.isArray()) co_return out;
    for (const json::Value& v : data.toArray()) {
        if (!v.isObject()) continue;
        const json::Object& o = v.toObject();
        VisitConsentAsk ask;
        ask.id = ContractRead::str(o, u"id");
        ask.expertName = ContractRead::strOrNull(o, u"expertName");
        out.push_back(std::move(ask));
    }
    co_return out;
}

QCoro::Task<void> HttpVisitConsents::answer(QString requestId, bool allowFilming, bool granted) {
    if (!isAllowedPathSegment(requestId)) throw VisitConsentError(QStringLiteral("unavailable"));
    HttpRequest r;
    r.method = "POST";
    r.path = QStringLiteral("/api/v1/expert/requests/") + pathSegment(requestId) + QStringLiteral("/consent");
    r.body = json::Value(answerBody(allowFilming, granted));
    auto sending = homeCounterSend<VisitConsentError>(client_, std::move(r), &HttpMerchantStoreRepository::codeOf);
    co_await std::move(sending);
}

QCoro::Task<std::vector<VisitConsentAsk>> SampleVisitConsents::awaitingMyConsent(QString tradeId) {
    std::vector<VisitConsentAsk> out;
    if (tradeId != u"trade-demo-1") co_return out;
    for (VisitConsentAsk ask : {VisitConsentAsk{QStringLiteral("vc-1"), QStringLiteral("م. سامي فؤاد")}, VisitConsentAsk{QStringLiteral("vc-2"), std::nullopt}})
        if (std::find(answered_.begin(), answered_.end(), ask.id) == answered_.end()) out.push_back(ask);
    co_return out;
}

QCoro::Task<void> SampleVisitConsents::answer(QString requestId, bool, bool) {
    answered_.push_back(requestId);
    co_return;
}

}  // namespace merchant_home

#include "app/features/merchant/home/data/home_providers.h"

namespace merchant_home {

di::AsyncValue<PublicShowroom> ownShowroomFor(di::Ref& ref) {
    std::optional<PublicShowroom> previous;
    if (const auto* p = ref.previous<di::AsyncValue<PublicShowroom>>(); p && p->hasData()) previous = *p->data();
    const di::AsyncValue<MerchantStats> stats = ref.watch(merchantStatsProvider);
    if (stats.hasError() && !stats.isLoading()) return di::AsyncValue<PublicShowroom>::error(stats.error(), QStringLiteral("stats"), previous);
    if (!stats.hasData() || stats.isLoading()) return di::AsyncValue<PublicShowroom>::loading(previous);
    const std::optional<QString>& slug = stats.data()->businessSlug;
    if (!slug || slug->isEmpty())
        return di::AsyncValue<PublicShowroom>::error(std::make_exception_ptr(MerchantDataException(QStringLiteral("not_found"))), QStringLiteral("not_found"));
    return di::startAsync<PublicShowroom>(ref, ref.watch(merchantStoreRepositoryProvider)->fetchPublicShowroom(*slug));
}

}  // namespace merchant_home
