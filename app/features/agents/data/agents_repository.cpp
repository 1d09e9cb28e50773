/*
 * Serves nearby places, reviews and review writing through three interchangeable repositories, one
 * of which the provider at the end picks by environment. On the HTTP path a method builds its
 * request and passes it to agentsCall, which sends it, turns a transport failure into an
 * AgentsException code and unwraps the envelope; the method then parses the data into records. The
 * mock keeps submitted reviews in memory and works them into its later replies. All repository
 * methods are coroutines, so whatever they throw, even before sending, reaches the caller at
 * co_await and not at the call.
 */
#include "app/features/agents/data/agents_repository.h"

#include <charconv>
#include <cmath>

#include "app/core/config/app_config.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/network/http_client.h"
#include "app/core/network/network_providers.h"
#include "app/core/network/path_segment.h"
#include "app/core/network/reply_envelope.h"
#include "app/core/network/mapped_send.h"

namespace {

using Op = HttpAgentsRepository::Operation;

// The place's reviews; an id that cannot be one path segment is refused before anything is sent.
HttpRequest agentsReviewsRequest(const char* method, const QString& placeId, Op op) {
    HttpRequest r;
    r.method = method;
    try {
        r.path = QStringLiteral("/api/v1/me/agents/") + pathSegment(placeId) + QStringLiteral("/reviews");
    } catch (const HttpFailure& e) {
        // A refused id is reported through the same code table as a failed request, so callers
        // handle a single exception type for both.
        throw AgentsException(HttpAgentsRepository::codeFor(op, e));
    }
    return r;
}

// The reply's `data` object, or malformed_response unless the reply is the success envelope.
json::Value agentsDataOf(const HttpResponse& reply) {
    if (!envelope::isSuccessful(reply.body)) throw AgentsException(QStringLiteral("malformed_response"));
    return envelope::dataOf(reply.body);
}

// The client, request and operation are taken by value because they must live in the coroutine's
// frame across the wait; the mapping lambda refers to op there.
QCoro::Task<json::Value> agentsCall(std::shared_ptr<HttpClient> client, HttpRequest request, Op op) {
    auto sending = sendMapped(client, std::move(request), [&](const HttpFailure& e) {
        return AgentsException(HttpAgentsRepository::codeFor(op, e));
    });
    HttpResponse reply = co_await std::move(sending);
    co_return agentsDataOf(reply);
}

}  // namespace

// The kind is checked before the status, since a timeout or lost connection has no useful status.
// After that the same status can mean different things by operation: 403 is
// "agents_review_not_allowed" for submit but "agents_not_authorized" otherwise, and 404 is
// "agents_not_authorized" for nearby but "agents_not_found" otherwise. A 409 outside submit falls
// through to the temporary error, like any other status not listed.
QString HttpAgentsRepository::codeFor(Operation op, const HttpFailure& failure) {
    using K = HttpFailure::Kind;
    switch (failure.kind()) {
    case K::ConnectTimeout:
    case K::SendTimeout:
    case K::ReceiveTimeout:
    case K::ConnectionError: return QStringLiteral("agents_network_error");
    default: break;
    }
    const int status = failure.status();
    // Status 0 counts as a network error, together with server errors from 500 up.
    if (status == 0 || status >= 500) return QStringLiteral("agents_network_error");
    if (status == 401) return QStringLiteral("session_required");
    if (status == 403) return op == Op::submit ? QStringLiteral("agents_review_not_allowed") : QStringLiteral("agents_not_authorized");
    if (status == 404) return op == Op::nearby ? QStringLiteral("agents_not_authorized") : QStringLiteral("agents_not_found");
    if (status == 409 && op == Op::submit) return QStringLiteral("agents_review_duplicate");
    return QStringLiteral("agents_temporary_error");
}

// std::to_chars ignores the locale, so the separator is a point in every language. The fixed
// format keeps exponents out: 0.00001 stays "0.00001". A whole number comes out without a point
// and gets one added, so 30 gives "30.0" while 30.0444 is left alone.
QString HttpAgentsRepository::coordinateText(double value) {
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
    // The buffer has no terminating zero, so the length comes from the end pointer.
    QString t = QString::fromLatin1(buf, r.ptr - buf);
    if (!t.contains(QLatin1Char('.'))) t += QStringLiteral(".0");
    return t;
}

QCoro::Task<NearbyAgentsBundle> HttpAgentsRepository::fetchNearby(double latitude, double longitude) {
    // A position off the globe is no question to ask the server.
    if (!std::isfinite(latitude) || !std::isfinite(longitude) || std::fabs(latitude) > 90 || std::fabs(longitude) > 180)
        throw AgentsException(QStringLiteral("agents_temporary_error"));
    HttpRequest r;
    r.path = QStringLiteral("/api/v1/me/agents/nearby");
    r.query = {{QStringLiteral("lat"), coordinateText(latitude)}, {QStringLiteral("lng"), coordinateText(longitude)}};
    auto call = agentsCall(client_, std::move(r), Op::nearby);
    const json::Value data = co_await std::move(call);
    // Reading can throw AgentsFormatError for text that is not a number; it is not mapped to a
    // code here and passes on to the caller.
    co_return NearbyAgentsBundle::fromJson(data);
}

QCoro::Task<AgentReviewsBundle> HttpAgentsRepository::fetchReviews(QString placeId) {
    HttpRequest r = agentsReviewsRequest("GET", placeId, Op::reviews);
    auto call = agentsCall(client_, std::move(r), Op::reviews);
    const json::Value data = co_await std::move(call);
    co_return AgentReviewsBundle::fromJson(data);
}

QCoro::Task<AgentReview> HttpAgentsRepository::submitReview(QString placeId, NewAgentReview review) {
    HttpRequest r = agentsReviewsRequest("POST", placeId, Op::submit);
    r.body = review.toJson();
    auto call = agentsCall(client_, std::move(r), Op::submit);
    const json::Value data = co_await std::move(call);
    const json::Value* stored = data.toObject().find("review");
    // The stored review may sit under "review" or be the data object itself; an absent or null
    // "review" selects the latter. A reply from which no review can be read is an error, although
    // the server may already have stored the review.
    auto read = AgentReview::tryFromJson(stored && !stored->isNull() ? *stored : data);
    if (!read) throw AgentsException(QStringLiteral("malformed_response"));
    co_return *read;
}

// The places are listed nearest first, 0.6 km before 2.9 km, because the mock returns them without
// the sort that the HTTP reply goes through.
std::vector<AgentPlace> mockAgentPlaces() {
    AgentPlace one;
    one.placeId = QStringLiteral("mock-place-1");
    one.placeName = tr2(QStringLiteral("وكيل وسط البلد"), QStringLiteral("Downtown agent"));
    one.address = tr2(QStringLiteral("12 شارع طلعت حرب، القاهرة"), QStringLiteral("12 Talaat Harb St, Cairo"));
    one.distanceKm = 0.6;
    one.hours = tr2(QStringLiteral("9ص - 11م"), QStringLiteral("9 AM - 11 PM"));
    one.ratingAvg = 4.6;
    one.ratingCount = 23;
    one.services = {QStringLiteral("LINE_SALES"), QStringLiteral("PARCEL_PICKUP"), QStringLiteral("SUPPORT")};
    AgentPlace two;
    two.placeId = QStringLiteral("mock-place-2");
    two.placeName = tr2(QStringLiteral("وكيل مدينة نصر"), QStringLiteral("Nasr City agent"));
    two.address = tr2(QStringLiteral("4 شارع عباس العقاد، مدينة نصر"), QStringLiteral("4 Abbas El Akkad St, Nasr City"));
    two.distanceKm = 2.9;
    two.hours = tr2(QStringLiteral("10ص - 10م"), QStringLiteral("10 AM - 10 PM"));
    two.ratingAvg = 4.1;
    two.ratingCount = 8;
    two.services = {QStringLiteral("LINE_SALES"), QStringLiteral("PRODUCT_SALES")};
    return {one, two};
}

// The position is ignored. Ratings are recomputed from the fixed sample on each call, so a sent
// review is counted once however often the list is fetched.
QCoro::Task<NearbyAgentsBundle> MockAgentsRepository::fetchNearby(double, double) {
    NearbyAgentsBundle b;
    b.agents = mockAgentPlaces();
    // The reviews sent in this run count in each place's rating, as on the server.
    for (AgentPlace& p : b.agents)
        for (const AgentReview& r : sent_.value(p.placeId)) p = p.withReview(int(r.rating));
    co_return b;
}

QCoro::Task<AgentReviewsBundle> MockAgentsRepository::fetchReviews(QString placeId) {
    AgentReviewsBundle b;
    if (placeId == QStringLiteral("mock-place-1"))
        b.reviews = {{5, tr2(QStringLiteral("خدمة سريعة وممتازة."), QStringLiteral("Fast and excellent service."))},
                     {4, tr2(QStringLiteral("تعامل جيد."), QStringLiteral("Good service."))}};
    const std::vector<AgentReview> sent = sent_.value(placeId);
    // Reverse iterators put the newest first: after sending 3 and then 5, the list starts 5, 3,
    // followed by the fixed sample.
    b.reviews.insert(b.reviews.begin(), sent.rbegin(), sent.rend());
    co_return b;
}

// The second sample place refuses every review before anything is stored, so its rating never
// changes. Elsewhere the review is kept as given, and repeated reviews of one place are all
// accepted.
QCoro::Task<AgentReview> MockAgentsRepository::submitReview(QString placeId, NewAgentReview review) {
    if (placeId == QStringLiteral("mock-place-2")) throw AgentsException(QStringLiteral("agents_review_not_allowed"));
    const AgentReview stored{review.rating, review.comment};
    sent_[placeId].push_back(stored);
    co_return stored;
}

QCoro::Task<NearbyAgentsBundle> UnavailableAgentsRepository::fetchNearby(double, double) {
    throw AgentsException(QStringLiteral("agents_not_authorized"));
    // Never reached, but it makes the function a coroutine: the exception is then held in the task
    // and raised at co_await, as in the other repositories. Without it the throw would happen at
    // the call itself.
    co_return {};
}

QCoro::Task<AgentReviewsBundle> UnavailableAgentsRepository::fetchReviews(QString) {
    throw AgentsException(QStringLiteral("agents_not_authorized"));
    co_return {};
}

QCoro::Task<AgentReview> UnavailableAgentsRepository::submitReview(QString, NewAgentReview) {
    throw AgentsException(QStringLiteral("agents_not_authorized"));
    co_return {};
}

const di::Provider<std::shared_ptr<AgentsRepository>> agentsRepositoryProvider{
    "agentsRepositoryProvider", [](di::Ref& ref) -> std::shared_ptr<AgentsRepository> {
        switch (ref.watch(appConfigProvider).env()) {
        case AppEnv::prod: return std::make_shared<UnavailableAgentsRepository>();
        case AppEnv::staging: return std::make_shared<HttpAgentsRepository>(ref.watch(dioProvider));
        case AppEnv::dev: break;
        }
        // Reached for dev, and for any value outside the cases above.
        return std::make_shared<MockAgentsRepository>();
    }};
