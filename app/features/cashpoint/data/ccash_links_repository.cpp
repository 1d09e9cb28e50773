/*
 * Fetches and changes pay links over the shared HTTP client, and defines the providers through
 * which the app reaches them. A method builds a request with ccashRequest, sends it through
 * ccashPayload (or ccashSend when the reply is not needed) and reads the JSON into a domain type.
 * Link ids pass ccashSegment before they enter a path, so a refused id throws before a request is
 * sent. After the await the methods use only locals, so a repository released mid-request is not
 * touched again.
 */
#include "app/features/cashpoint/data/ccash_links_repository.h"

#include "app/core/network/http_client.h"
#include "app/core/network/http_types.h"
#include "app/features/cashpoint/data/ccash_repositories.h"
#include "app/features/cashpoint/domain/ccash_read.h"

namespace ccash {

namespace {

// Root of the v2 endpoints; the lifetime stats sit outside it and spell out their own path.
const QString kLinksRoot = QStringLiteral("/api/v1/ccash/links/v2");

// Turns the rows found under key into R values, in the order received. R needs a static read that
// takes a json::Object.
template <class R>
std::vector<R> linksListOf(const json::Value& payload, const QString& key) {
    std::vector<R> out;
    for (const json::Object& o : listOf(payload, key, false)) out.push_back(R::read(o));
    return out;
}

}  // namespace

QCoro::Task<CcashLifetimeStats> ApiCcashLinksRepository::fetchLifetimeStats() {
    auto t = ccashPayload(client_, ccashRequest("GET", QStringLiteral("/api/v1/ccash/links/stats")));
    const json::Value p = co_await std::move(t);
    co_return CcashLifetimeStats::read(objectOf(p));
}

QCoro::Task<LinksSummary> ApiCcashLinksRepository::fetchSummary() {
    auto t = ccashPayload(client_, ccashRequest("GET", kLinksRoot + QStringLiteral("/summary")));
    const json::Value p = co_await std::move(t);
    co_return LinksSummary::read(objectOf(p));
}

QCoro::Task<std::vector<CcashLink>> ApiCcashLinksRepository::fetchLinks(LinkTab tab) {
    HttpRequest r = ccashRequest("GET", kLinksRoot);
    // Query values are text, so the limit is "100" and not a number. No further page is requested,
    // so links beyond the limit are not asked for.
    r.query = {{QStringLiteral("tab"), wireOf(tab)}, {QStringLiteral("includeArchived"), QStringLiteral("false")}, {QStringLiteral("limit"), QStringLiteral("100")}};
    auto t = ccashPayload(client_, std::move(r));
    const json::Value p = co_await std::move(t);
    co_return linksListOf<CcashLink>(p, QStringLiteral("links"));
}

// Completes with no value once the server has accepted; a failure is thrown at the caller's await.
// The id is taken by value because a coroutine keeps its parameters in its own frame.
QCoro::Task<void> ApiCcashLinksRepository::archiveLink(QString linkId) {
    auto t = ccashSend(client_, ccashRequest("POST", kLinksRoot + QLatin1Char('/') + ccashSegment(linkId) + QStringLiteral("/archive")));
    co_await std::move(t);
}

QCoro::Task<LinkShare> ApiCcashLinksRepository::fetchShare(QString linkId) {
    auto t = ccashPayload(client_, ccashRequest("GET", kLinksRoot + QLatin1Char('/') + ccashSegment(linkId) + QStringLiteral("/share")));
    const json::Value p = co_await std::move(t);
    co_return LinkShare::read(objectOf(p));
}

QCoro::Task<std::vector<LinkPayment>> ApiCcashLinksRepository::fetchPayments(QString linkId) {
    auto t = ccashPayload(client_, ccashRequest("GET", kLinksRoot + QLatin1Char('/') + ccashSegment(linkId) + QStringLiteral("/payments")));
    const json::Value p = co_await std::move(t);
    co_return linksListOf<LinkPayment>(p, QStringLiteral("payments"));
}

// Posts to the same root that fetchLinks reads, and returns the link as the server describes it,
// not the draft that was sent.
QCoro::Task<CcashLink> ApiCcashLinksRepository::createLink(NewLink link) {
    auto t = ccashPayload(client_, ccashRequest("POST", kLinksRoot, json::Value(link.body())));
    const json::Value p = co_await std::move(t);
    co_return CcashLink::read(objectOf(p));
}

}  // namespace ccash

namespace ccash {

// The declared return type turns the concrete pointer into the interface, so watchers depend only
// on CcashLinksRepository.
const di::Provider<std::shared_ptr<CcashLinksRepository>> ccashLinksRepositoryProvider{
    "ccashLinksRepositoryProvider",
    [](di::Ref& ref) -> std::shared_ptr<CcashLinksRepository> { return std::make_shared<ApiCcashLinksRepository>(ref.watch(dioProvider)); }};

const di::StateNotifierProvider<CcashLinkTabController> linkTabProvider{
    "linkTabProvider", [](di::Ref&) { return std::make_shared<CcashLinkTabController>(); }};

const di::FutureProvider<CcashLifetimeStats> lifetimeStatsProvider{
    "lifetimeStatsProvider", [](di::Ref& ref) { return ref.watch(ccashLinksRepositoryProvider)->fetchLifetimeStats(); }, true};

const di::FutureProvider<LinksSummary> linksSummaryProvider{
    "linksSummaryProvider", [](di::Ref& ref) { return ref.watch(ccashLinksRepositoryProvider)->fetchSummary(); }, true};

const di::FutureProvider<std::vector<CcashLink>> ccashLinksV2Provider{
    "ccashLinksV2Provider",
    [](di::Ref& ref) {
        // Watching the tab ties the list to it: choosing another tab runs this again with the new
        // value, while select ignores a repeat of the current one.
        const LinkTab tab = ref.watch(linkTabProvider);
        return ref.watch(ccashLinksRepositoryProvider)->fetchLinks(tab);
    },
    true};

const di::FutureProviderFamily<std::vector<LinkPayment>, QString> linkPaymentsProvider{
    "linkPaymentsProvider", [](di::Ref& ref, const QString& id) { return ref.watch(ccashLinksRepositoryProvider)->fetchPayments(id); }, true};

}  // namespace ccash
