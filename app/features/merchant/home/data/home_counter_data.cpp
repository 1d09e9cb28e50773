/*
 * Provides counter collecting and visit consents over HTTP and as local samples, and picks the
 * sample when the environment is dev, the HTTP form otherwise. Collecting goes through the store
 * operations repository, while the consent calls build their own requests and send them through
 * homeCounterSend, which turns an HttpFailure into a VisitConsentError. The merchant's own
 * showroom is also resolved here, in two stages: the stats have to arrive first, because they hold
 * the slug that the showroom is fetched by.
 */
#include "app/features/merchant/home/data/home_counter_data.h"

#include <algorithm>

#include "app/core/contracts/contract_read.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/network/path_segment.h"
#include "app/features/merchant/data/merchant_store_repository.h"
#include "app/features/merchant/domain/merchant_read.h"
#include "app/features/merchant/ops/data/merchant_store_ops_repository.h"

namespace merchant_home {

namespace {

// One exchange; a failure becomes E with the code `codeOf` reads.
template <class E>
QCoro::Task<HttpResponse> homeCounterSend(std::shared_ptr<HttpClient> client, HttpRequest request, QString (*codeOf)(const HttpFailure&)) {
    // Not a coroutine itself: it hands back the task from sendMapped. The lambda holds codeOf by
    // value because it can run after this call has returned.
    return sendMapped(std::move(client), std::move(request), [codeOf](const HttpFailure& f) { return E(codeOf(f)); });
}

}  // namespace

QString collectWayWire(CollectWay way) { return way == CollectWay::invoice ? QStringLiteral("invoice") : QStringLiteral("dynamic_qr"); }

QCoro::Task<CollectOutcome> HttpCounterCollect::collectForProduct(QString productId, CollectWay way) {
    // The store operations' own call, so its codes and link rule are the ones the pay codes use.
    ApiMerchantStoreOpsRepository ops(client_);
    // ops is a local of this coroutine, so it stays alive in the frame across the co_await below.
    auto asking = ops.collectForProduct(std::move(productId), way == CollectWay::invoice ? CollectMethod::invoice : CollectMethod::dynamicQr);
    const CollectResult result = co_await std::move(asking);
    co_return CollectOutcome{way, result.payUrl};
}

QCoro::Task<CollectOutcome> SampleCounterCollect::collectForProduct(QString productId, CollectWay way) {
    CollectOutcome out;
    out.way = way;
    // Only the pay code way gets a link; an invoice leaves payUrl empty, so callers have to handle
    // an outcome without one. Product "p1" gives a link ending in "dev-p1".
    if (way == CollectWay::dynamicQr) out.payUrl = QStringLiteral("https://pay.corvelpay.com/q/dev-") + productId;
    co_return out;
}

json::Object HttpVisitConsents::answerBody(bool allowFilming, bool granted) {
    json::Object body{{QStringLiteral("decision"), granted ? QStringLiteral("GRANTED") : QStringLiteral("REFUSED")}};
    // A refusal drops allowFilming even when the caller passed true: (true, false) gives just
    // decision REFUSED.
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
    // A reply whose data is missing or is not a list counts as no asks rather than as a failure,
    // and the loop skips entries that are not objects.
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
    // Checked before the request is built, because the id becomes part of the path. A rejected id
    // sends nothing and surfaces as "unavailable" when the task is awaited.
    if (!isAllowedPathSegment(requestId)) throw VisitConsentError(QStringLiteral("unavailable"));
    HttpRequest r;
    r.method = "POST";
    r.path = QStringLiteral("/api/v1/expert/requests/") + pathSegment(requestId) + QStringLiteral("/consent");
    r.body = json::Value(answerBody(allowFilming, granted));
    auto sending = homeCounterSend<VisitConsentError>(client_, std::move(r), &HttpMerchantStoreRepository::codeOf);
    // The reply's content is not read: finishing without an exception is the success signal.
    co_await std::move(sending);
}

QCoro::Task<std::vector<VisitConsentAsk>> SampleVisitConsents::awaitingMyConsent(QString tradeId) {
    std::vector<VisitConsentAsk> out;
    // The sample deal whose item has reached the signed-in buyer and is being inspected: the
    // holder of the item is the one asked.
    if (tradeId != u"trade-demo-ready") co_return out;
    // One ask, from the expert who inspects it: an item under inspection has its expert chosen.
    const VisitConsentAsk ask{QStringLiteral("vc-1"), tr2(QStringLiteral("م. سامي فؤاد"), QStringLiteral("Eng. Samy Fouad"))};
    // An answered ask is left out of later reads. The memory lives in this object, so a new
    // instance asks again.
    if (std::find(answered_.begin(), answered_.end(), ask.id) == answered_.end()) out.push_back(ask);
    co_return out;
}

QCoro::Task<void> SampleVisitConsents::answer(QString requestId, bool, bool) {
    // Consent and refusal are recorded alike, since either one ends the wait. Recording an id
    // twice does no harm, as the list is only searched.
    answered_.push_back(requestId);
    co_return;
}

}  // namespace merchant_home

#include "app/features/merchant/home/data/home_providers.h"
#include "app/core/network/mapped_send.h"

namespace merchant_home {

di::AsyncValue<PublicShowroom> ownShowroomFor(di::Ref& ref) {
    std::optional<PublicShowroom> previous;
    // Keeps the last loaded showroom, so that the loading and stats error states below can carry
    // it along instead of dropping to nothing.
    if (const auto* p = ref.previous<di::AsyncValue<PublicShowroom>>(); p && p->hasData()) previous = *p->data();
    const di::AsyncValue<MerchantStats> stats = ref.watch(merchantStatsProvider);
    // An error counts only once the stats have settled; a retry in progress that still carries the
    // old error falls through to loading.
    if (stats.hasError() && !stats.isLoading()) return di::AsyncValue<PublicShowroom>::error(stats.error(), QStringLiteral("stats"), previous);
    // Stats that are reloading are waited for even if they hold data, so the fetch below does not
    // start from a slug that may be about to change.
    if (!stats.hasData() || stats.isLoading()) return di::AsyncValue<PublicShowroom>::loading(previous);
    const std::optional<QString>& slug = stats.data()->businessSlug;
    // From here the stats are settled. Without a slug the earlier showroom is not carried along,
    // since there is no address it could belong to.
    if (!slug || slug->isEmpty())
        return di::AsyncValue<PublicShowroom>::error(std::make_exception_ptr(MerchantDataException(QStringLiteral("not_found"))), QStringLiteral("not_found"));
    return di::startAsync<PublicShowroom>(ref, ref.watch(merchantStoreRepositoryProvider)->fetchPublicShowroom(*slug));
}

}  // namespace merchant_home

namespace merchant_home {

const di::Provider<std::shared_ptr<CounterCollect>> merchantCounterCollectProvider{
    "merchantCounterCollectProvider", [](di::Ref& ref) -> std::shared_ptr<CounterCollect> {
        if (ref.watch(appConfigProvider).env() == AppEnv::dev) return std::make_shared<SampleCounterCollect>();
        return std::make_shared<HttpCounterCollect>(ref.watch(dioProvider));
    }};

const di::Provider<std::shared_ptr<VisitConsents>> merchantVisitConsentsProvider{
    "merchantVisitConsentsProvider", [](di::Ref& ref) -> std::shared_ptr<VisitConsents> {
        // The sample keeps its answers in the instance created here, so they last as long as this
        // provider's value does.
        if (ref.watch(appConfigProvider).env() == AppEnv::dev) return std::make_shared<SampleVisitConsents>();
        return std::make_shared<HttpVisitConsents>(ref.watch(dioProvider));
    }};

// One list per trade id. Answering does not change a list already read: the answered ask stays in
// it until the provider runs again.
const di::FutureProviderFamily<std::vector<VisitConsentAsk>, QString> visitConsentAsksProvider{
    "visitConsentAsksProvider",
    [](di::Ref& ref, const QString& tradeId) { return ref.watch(merchantVisitConsentsProvider)->awaitingMyConsent(tradeId); }, true};

}  // namespace merchant_home
