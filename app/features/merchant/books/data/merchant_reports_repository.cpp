/*
 * Three reads over the shared HTTP client, each returned as a task. The trust level and the
 * campaign results go through merchantBooksGet and hand the reply's `data` object to a domain
 * parser, while the CSV export builds its own request because its reply is text, not JSON. The
 * providers at the end build the repository from dioProvider and expose the two JSON reads.
 */
#include "app/features/merchant/domain/merchant_records.h"

#include "app/core/contracts/contract_read.h"
#include "app/features/merchant/domain/merchant_read.h"
#include "app/features/merchant/books/data/merchant_reports_repository.h"

#include "app/core/network/http_types.h"
#include "app/core/network/path_segment.h"
#include "app/features/merchant/books/data/merchant_repository.h"

QCoro::Task<TrustLevel> ApiMerchantReportsRepository::fetchTrustLevel() {
    auto t = merchantBooksGet(client_, QStringLiteral("/api/v1/merchant/trust-level"));
    const json::Value body = co_await std::move(t);
    co_return TrustLevel::fromJson(MerchantReply::requiredObjectOf(body[u"data"], u"data"));
}

QCoro::Task<CampaignResults> ApiMerchantReportsRepository::fetchCampaignResults(QString campaignId) {
    QString path;
    try {
        // One segment: an id can never reach another route; a refused one sends nothing.
        path = QStringLiteral("/api/v1/merchant/campaigns/") + pathSegment(campaignId) + QStringLiteral("/results");
    } catch (const HttpFailure& e) {
        // This body is a coroutine, so the refusal reaches the caller when the task is awaited,
        // not at the call.
        throw merchantDataExceptionOf(e);
    }
    auto t = merchantBooksGet(client_, path);
    const json::Value body = co_await std::move(t);
    co_return CampaignResults::fromJson(MerchantReply::requiredObjectOf(body[u"data"], u"data"));
}

QCoro::Task<QString> ApiMerchantReportsRepository::exportTradesCsv() {
    // The local copy keeps the client alive while the task is suspended, and nothing after the
    // await touches `this`.
    std::shared_ptr<HttpClient> client = client_;
    HttpRequest request;
    request.method = "GET";
    request.path = QStringLiteral("/api/v1/merchant/reports/trades.csv");
    request.headers.set("Accept", "text/csv");
    HttpResponse reply;
    try {
        auto t = client->send(std::move(request));
        reply = co_await std::move(t);
    } catch (const HttpFailure& e) {
        // Read as text, a refusal never yields the server's code.
        throw MerchantDataException(e.status() == 404 ? QStringLiteral("not_found") : QStringLiteral("unavailable"));
    }
    co_return QString::fromUtf8(reply.rawBody);
}

const di::Provider<std::shared_ptr<MerchantReportsRepository>> merchantReportsRepositoryProvider{
    "merchantReportsRepositoryProvider", [](di::Ref& ref) -> std::shared_ptr<MerchantReportsRepository> {
        return std::make_shared<ApiMerchantReportsRepository>(ref.watch(dioProvider));
    }};

const di::FutureProvider<TrustLevel> merchantTrustLevelProvider{
    "merchantTrustLevelProvider", [](di::Ref& ref) { return ref.watch(merchantReportsRepositoryProvider)->fetchTrustLevel(); },
    true};

// The id arrives by reference, but fetchCampaignResults takes it by value, so the task owns its
// copy.
const di::FutureProviderFamily<CampaignResults, QString> campaignResultsProvider{
    "campaignResultsProvider",
    [](di::Ref& ref, const QString& id) { return ref.watch(merchantReportsRepositoryProvider)->fetchCampaignResults(id); }, true};
