/*
 * Carries the pay-code operations to the backend and turns the replies into records. Each
 * operation builds its request with qrRequest, sends it through call(), which yields the reply's
 * `data` or throws the mapped failure, and then parses what it needs. A path with an id in it is
 * built first, so a refused id ends the operation before anything is sent. The two list providers
 * go through the repository provider, so the implementation standing there serves them too.
 */
#include "app/core/contracts/contract_read.h"
#include "app/features/merchant/ops/data/merchant_qr_repository.h"

#include "app/core/network/path_segment.h"
#include "app/features/merchant/ops/data/ops_http.h"

namespace {

const QString kQrBase = QStringLiteral("/api/v1/merchant/qr");

using ops_http::record;

HttpRequest qrRequest(const char* method, QString path, std::optional<json::Value> body = std::nullopt) {
    return ops_http::request(method, std::move(path), std::move(body));
}

QString qrPath(const QString& group, const QString& id, const QString& tail = QString()) {
    return ops_http::idPath(kQrBase + group, id, tail, &ops_http::plainCode);
}

}  // namespace

// Order matters: the sent values go in first and the reply's keys are laid over them. With 5000
// sent and a reply of {"status": "PAID"}, the code has amount "5000" and status "PAID"; with an
// empty object it has "5000" and "ACTIVE". A reply that is no object throws "malformed" instead of
// falling back on the sent values.
MerchantDynamicCode dynamicCodeFromReply(qint64 sentAmountMinor, const std::optional<QString>& sentDescription,
                                         const json::Value& data) {
    json::Object merged{{QStringLiteral("amountMinor"), QString::number(sentAmountMinor)}, {QStringLiteral("status"), QStringLiteral("ACTIVE")}};
    if (sentDescription) merged.insert(QStringLiteral("description"), *sentDescription);
    const json::Object& reply = record(data);
    for (const QString& key : reply.keys()) merged.insert(key, reply.value(key));
    return MerchantDynamicCode::fromJson(merged);
}

QCoro::Task<json::Value> HttpMerchantQrRepository::call(HttpRequest request) {
    auto t = ops_http::data(client_, std::move(request), &ops_http::plainCode);
    co_return co_await std::move(t);
}

QCoro::Task<std::vector<MerchantStaticCode>> HttpMerchantQrRepository::fetchStatic() {
    auto t = call(qrRequest("GET", kQrBase + QStringLiteral("/static")));
    const json::Value data = co_await std::move(t);
    std::vector<MerchantStaticCode> out;
    for (const json::Object& o : ContractRead::rowsOf(data, {"codes"})) out.push_back(MerchantStaticCode::fromJson(o));
    co_return out;
}

// A "malformed" failure here means only that the answer held no record; the exchange itself had
// already succeeded.
QCoro::Task<MerchantStaticCode> HttpMerchantQrRepository::createStatic(FeePayerSide side, QString shopName) {
    json::Object body{{QStringLiteral("shopName"), shopName},
                      {QStringLiteral("feePreference"), json::Object{{QStringLiteral("payerSide"), feePayerSideWire(side)}}}};
    auto t = call(qrRequest("POST", kQrBase + QStringLiteral("/static"), json::Value(std::move(body))));
    const json::Value data = co_await std::move(t);
    co_return MerchantStaticCode::fromJson(record(data));
}

QCoro::Task<QString> HttpMerchantQrRepository::regenerateStatic(QString codeId) {
    // For the id "c7" the path is "/api/v1/merchant/qr/static/c7/regenerate". A refused id throws
    // inside the coroutine, so the caller meets the failure when awaiting the task.
    auto t = call(qrRequest("POST", qrPath(QStringLiteral("/static/"), codeId, QStringLiteral("/regenerate"))));
    const json::Value data = co_await std::move(t);
    co_return ContractRead::anyTextOf(record(data).value(u"payload"), QString());
}

QCoro::Task<void> HttpMerchantQrRepository::setStaticActive(QString codeId, bool active) {
    auto t = call(qrRequest("PATCH", qrPath(QStringLiteral("/static/"), codeId), json::Value(json::Object{{QStringLiteral("active"), active}})));
    // The reply's content is dropped; awaiting still matters, since a failed exchange is thrown
    // from here.
    co_await std::move(t);
}

QCoro::Task<std::vector<MerchantDynamicCode>> HttpMerchantQrRepository::fetchDynamic() {
    HttpRequest r = qrRequest("GET", kQrBase + QStringLiteral("/dynamic"));
    // Asks for at most 50 codes; no further page is requested.
    r.query = {{QStringLiteral("limit"), QString::number(kDynamicLimit)}};
    auto t = call(std::move(r));
    const json::Value data = co_await std::move(t);
    std::vector<MerchantDynamicCode> out;
    for (const json::Object& o : ContractRead::rowsOf(data, {"requests"})) out.push_back(MerchantDynamicCode::fromJson(o));
    co_return out;
}

// The parameters are taken by value because they are used again after the wait, when a reference
// to the caller's data might no longer hold.
QCoro::Task<MerchantDynamicCode> HttpMerchantQrRepository::createDynamic(qint64 amountMinor, std::optional<QString> description) {
    json::Object body{{QStringLiteral("amountMinor"), amountMinor}, {QStringLiteral("currency"), QStringLiteral("EGP")}};
    // Without a description the key is left out altogether, not sent as null.
    if (description) body.insert(QStringLiteral("description"), *description);
    // 900 seconds, so a new code is asked for with a life of 15 minutes.
    body.insert(QStringLiteral("ttlSeconds"), kDynamicTtlSeconds);
    auto t = call(qrRequest("POST", kQrBase + QStringLiteral("/dynamic"), json::Value(std::move(body))));
    const json::Value data = co_await std::move(t);
    co_return dynamicCodeFromReply(amountMinor, description, data);
}

QCoro::Task<void> HttpMerchantQrRepository::cancelDynamic(QString requestId) {
    auto t = call(qrRequest("POST", qrPath(QStringLiteral("/dynamic/"), requestId, QStringLiteral("/cancel"))));
    co_await std::move(t);
}

const di::Provider<std::shared_ptr<MerchantQrRepository>> merchantQrRepositoryProvider{
    "merchantQrRepositoryProvider",
    [](di::Ref& ref) -> std::shared_ptr<MerchantQrRepository> { return std::make_shared<HttpMerchantQrRepository>(ref.watch(dioProvider)); }};

const di::FutureProvider<std::vector<MerchantStaticCode>> merchantStaticCodesProvider{
    "merchantStaticCodesProvider", [](di::Ref& ref) { return ref.watch(merchantQrRepositoryProvider)->fetchStatic(); }, true};

const di::FutureProvider<std::vector<MerchantDynamicCode>> merchantDynamicCodesProvider{
    "merchantDynamicCodesProvider", [](di::Ref& ref) { return ref.watch(merchantQrRepositoryProvider)->fetchDynamic(); }, true};
