/*
 * Carries out the freelancer and deal operations as HTTP requests and turns the answers into
 * domain records. A method builds its path and body, passes them to freelancerData or
 * freelanceDealData, and reads what it needs from the returned `data`. The two helpers differ only
 * in the exception type a failed request becomes, so a method must use the one for its own
 * repository. The providers at the end share the repositories and expose the reads as futures.
 */
#include "app/features/freelance/data/freelance_repository.h"

#include "app/core/contracts/contract_read.h"
#include "app/core/network/http_client.h"
#include "app/core/network/http_types.h"
#include "app/core/network/network_providers.h"
#include "app/core/network/path_segment.h"
#include "app/core/network/mapped_send.h"

namespace freelance {

// Entries that are not objects are dropped without an error, so a caller can hand each row
// straight to a fromJson.
std::vector<json::Object> rowsOf(const json::Value& data, const char* key) {
    return ContractRead::objectsOf(ContractRead::innermostOf(data, {key, "items"}));
}

// The id must be text: "q7" is returned, while a number such as 7 or an empty string gives none,
// which the create methods report as "malformed".
std::optional<QString> createdIdOf(const json::Value& data) {
    const json::Value& id = data["id"];
    if (id.isString() && !id.toString().isEmpty()) return id.toString();
    return std::nullopt;
}

}  // namespace freelance

namespace {

const QString kFreelancerBase = QStringLiteral("/api/v1/freelancer");

// Body and query are left out by default. An absent body is not the same as an empty object, which
// some calls below pass explicitly.
HttpRequest freelanceRequest(const char* method, QString path, std::optional<json::Value> body = std::nullopt,
                             std::vector<std::pair<QString, QString>> query = {}) {
    HttpRequest r;
    r.method = method;
    r.path = std::move(path);
    r.body = std::move(body);
    r.query = std::move(query);
    return r;
}

// Sends and gives the envelope's `data`; the client's failure becomes the freelancer's code.
QCoro::Task<json::Value> freelancerData(std::shared_ptr<HttpClient> client, HttpRequest request) {
    // The client is a by-value parameter, so the coroutine's frame keeps it alive until the reply
    // is in.
    auto sending = sendMapped(client, std::move(request), [&](const HttpFailure& e) { return freelancerExceptionFrom(e); });
    HttpResponse reply = co_await std::move(sending);
    // The reply ends with this coroutine, so the data leaves as a value of its own and not as a
    // reference into it.
    co_return json::Value(reply.body["data"]);
}

// The deal counterpart of freelancerData: the same envelope, but failures surface as
// FreelanceDealException, the type that the deal methods also throw themselves.
QCoro::Task<json::Value> freelanceDealData(std::shared_ptr<HttpClient> client, HttpRequest request) {
    auto sending = sendMapped(client, std::move(request), [&](const HttpFailure& e) { return freelanceDealExceptionFrom(e); });
    HttpResponse reply = co_await std::move(sending);
    co_return json::Value(reply.body["data"]);
}

// An id as one path segment; one that cannot be fails as a lost request would, unsent.
template <class E>
QString freelanceSegment(const QString& id, const char* lostCode) {
    // The check comes before any request is built. The methods calling this are coroutines, so the
    // exception is stored in their task and reaches the caller at co_await, just as a failed
    // request does. The template argument and the code must fit the repository: "unavailable" for
    // FreelancerException, "network" for FreelanceDealException.
    if (!isAllowedPathSegment(id)) throw E(QString::fromLatin1(lostCode));
    return pathSegment(id);
}

// The tail is appended as it stands, so it must bring its own slash and must not hold outside
// input. For the id "q7" and the tail "/send" the path is /api/v1/freelancer/quotes/q7/send.
QString quotePath(const QString& id, const char* tail = "") {
    return kFreelancerBase + QStringLiteral("/quotes/") + freelanceSegment<FreelancerException>(id, "unavailable") + QString::fromLatin1(tail);
}

// Shared by both quote lists, which differ only in the role they ask for. A payload without rows
// gives an empty list, and the order of the rows is kept.
std::vector<FreelancerQuote> freelanceQuotesOf(const json::Value& data) {
    std::vector<FreelancerQuote> out;
    for (const json::Object& o : freelance::rowsOf(data, "quotes")) out.push_back(FreelancerQuote::fromJson(o));
    return out;
}

}  // namespace

// The role in the query picks the side: "freelancer" here, "client" in fetchQuotesForMe, on the
// same path. As in the other methods, client_ is read only before the first co_await, so nothing
// after the wait touches the repository object.
QCoro::Task<std::vector<FreelancerQuote>> ApiFreelancerRepository::fetchQuotes() {
    auto t = freelancerData(client_, freelanceRequest("GET", kFreelancerBase + QStringLiteral("/quotes"), std::nullopt,
                                                      {{QStringLiteral("role"), QStringLiteral("freelancer")}}));
    const json::Value data = co_await std::move(t);
    co_return freelanceQuotesOf(data);
}

QCoro::Task<QString> ApiFreelancerRepository::createQuote(QuoteDraft draft) {
    auto t = freelancerData(client_, freelanceRequest("POST", kFreelancerBase + QStringLiteral("/quotes"), json::Value(quoteDraftBody(draft))));
    const json::Value data = co_await std::move(t);
    const std::optional<QString> id = freelance::createdIdOf(data);
    // The request has already been answered when this throws, so the failure does not mean that no
    // quote was created; a blind retry may create a second one.
    if (!id) throw FreelancerException(QStringLiteral("malformed"));
    co_return *id;
}

QCoro::Task<> ApiFreelancerRepository::sendQuote(QString quoteId) {
    auto t = freelancerData(client_, freelanceRequest("POST", quotePath(quoteId, "/send")));
    // The answer's data is dropped, but the wait is needed: it is how a failed request reaches the
    // caller.
    co_await std::move(t);
}

QCoro::Task<std::vector<FreelancerQuote>> ApiFreelancerRepository::fetchQuotesForMe() {
    auto t = freelancerData(client_, freelanceRequest("GET", kFreelancerBase + QStringLiteral("/quotes"), std::nullopt,
                                                      {{QStringLiteral("role"), QStringLiteral("client")}}));
    const json::Value data = co_await std::move(t);
    co_return freelanceQuotesOf(data);
}

QCoro::Task<QuoteDetail> ApiFreelancerRepository::fetchQuote(QString quoteId) {
    auto t = freelancerData(client_, freelanceRequest("GET", quotePath(quoteId)));
    const json::Value data = co_await std::move(t);
    // A quote that was asked for by id must come back as an object. Null, a list or text is a
    // failure here and not an empty detail.
    if (!data.isObject()) throw FreelancerException(QStringLiteral("malformed"));
    co_return QuoteDetail::fromJson(data.toObject());
}

QCoro::Task<QuoteEligibility> ApiFreelancerRepository::fetchEligibility(QString quoteId) {
    auto t = freelancerData(client_, freelanceRequest("GET", quotePath(quoteId, "/eligibility")));
    const json::Value data = co_await std::move(t);
    // Same rule as fetchQuote: without an object there is no eligibility to report, so the caller
    // gets an exception and never a made-up answer.
    if (!data.isObject()) throw FreelancerException(QStringLiteral("malformed"));
    co_return QuoteEligibility::fromJson(data.toObject());
}

QCoro::Task<std::optional<QString>> ApiFreelancerRepository::acceptQuote(QString quoteId) {
    auto t = freelancerData(client_, freelanceRequest("POST", quotePath(quoteId, "/accept")));
    const json::Value data = co_await std::move(t);
    // Only a non-empty text `tradeId` counts. Anything else gives none, since the accept itself
    // went through and a caller must not take a missing id for a failed accept. openDeal reads the
    // same field but treats its absence as a failure.
    const json::Value& id = data["tradeId"];
    if (id.isString() && !id.toString().isEmpty()) co_return id.toString();
    co_return std::nullopt;
}

QCoro::Task<> ApiFreelancerRepository::rejectQuote(QString quoteId) {
    // Sends an empty JSON object as the body, whereas sendQuote and acceptQuote send no body at
    // all.
    auto t = freelancerData(client_, freelanceRequest("POST", quotePath(quoteId, "/reject"), json::Value(json::Object{})));
    co_await std::move(t);
}

QCoro::Task<std::vector<FreelancerService>> ApiFreelancerRepository::fetchServices() {
    auto t = freelancerData(client_, freelanceRequest("GET", kFreelancerBase + QStringLiteral("/services")));
    // `data` must be a named local that outlives the loop's use of it; the rows are then converted
    // one by one in the order received.
    const json::Value data = co_await std::move(t);
    std::vector<FreelancerService> out;
    for (const json::Object& o : freelance::rowsOf(data, "services")) out.push_back(FreelancerService::fromJson(o));
    co_return out;
}

QCoro::Task<QString> ApiFreelancerRepository::createService(ServiceDraft draft) {
    auto t = freelancerData(client_, freelanceRequest("POST", kFreelancerBase + QStringLiteral("/services"), json::Value(serviceDraftBody(draft))));
    const json::Value data = co_await std::move(t);
    const std::optional<QString> id = freelance::createdIdOf(data);
    // As with createQuote, the service may already exist when this is thrown.
    if (!id) throw FreelancerException(QStringLiteral("malformed"));
    co_return *id;
}

QCoro::Task<> ApiFreelancerRepository::updateService(QString serviceId, ServiceEdit edit) {
    // The id is checked while the path is built, so a bad one ends the call before the edit is
    // turned into a body.
    const QString path = kFreelancerBase + QStringLiteral("/services/") + freelanceSegment<FreelancerException>(serviceId, "unavailable");
    auto t = freelancerData(client_, freelanceRequest("PUT", path, json::Value(serviceEditBody(edit))));
    co_await std::move(t);
}

QCoro::Task<std::optional<FreelancerPortfolio>> ApiFreelancerRepository::fetchPortfolio() {
    auto t = freelancerData(client_, freelanceRequest("GET", kFreelancerBase + QStringLiteral("/portfolio")));
    const json::Value data = co_await std::move(t);
    // Unlike fetchQuote, an answer that is not an object is a normal result here. A failed request
    // still throws, so none never stands for a network error.
    if (!data.isObject()) co_return std::nullopt;
    co_return FreelancerPortfolio::fromJson(data.toObject());
}

// Sent with PUT to the one portfolio path, without an id; the same call serves a first save and a
// later one.
QCoro::Task<> ApiFreelancerRepository::savePortfolio(FreelancerPortfolio portfolio) {
    auto t = freelancerData(client_, freelanceRequest("PUT", kFreelancerBase + QStringLiteral("/portfolio"), json::Value(portfolioBody(portfolio))));
    co_await std::move(t);
}

// The optionals are tested for presence, not content: an empty note or a milestone number of 0 is
// still sent. With only a ref given, the body holds just `kind` and `ref`.
json::Object deliverableBody(const QString& kind, const std::optional<qint64>& milestoneNum, const std::optional<QString>& note,
                             const std::optional<QString>& ref) {
    json::Object b;
    b.insert(QStringLiteral("kind"), kind);
    if (ref) b.insert(QStringLiteral("ref"), *ref);
    if (note) b.insert(QStringLiteral("note"), *note);
    if (milestoneNum) b.insert(QStringLiteral("milestoneNum"), json::Value(*milestoneNum));
    return b;
}

QCoro::Task<std::vector<Deliverable>> ApiFreelanceDealRepository::list(QString dealId) {
    // The ids of this repository fail with "network", the deal side's code for a lost request.
    const QString path = kFreelancerBase + QStringLiteral("/deals/") + freelanceSegment<FreelanceDealException>(dealId, "network") +
                         QStringLiteral("/deliverables");
    auto t = freelanceDealData(client_, freelanceRequest("GET", path));
    const json::Value data = co_await std::move(t);
    std::vector<Deliverable> out;
    // Only a bare list; an object (even one with `items`) gives none.
    for (const json::Object& o : ContractRead::objectsOf(data)) out.push_back(Deliverable::fromJson(o));
    co_return out;
}

QCoro::Task<> ApiFreelanceDealRepository::submit(QString dealId, QString kind, std::optional<qint64> milestoneNum,
                                                 std::optional<QString> note, std::optional<QString> ref) {
    const QString path = kFreelancerBase + QStringLiteral("/deals/") + freelanceSegment<FreelanceDealException>(dealId, "network") +
                         QStringLiteral("/deliverables");
    // The optionals are passed on unchanged, so a caller that wants a field left out must pass
    // none and not an empty string.
    auto t = freelanceDealData(client_, freelanceRequest("POST", path, json::Value(deliverableBody(kind, milestoneNum, note, ref))));
    co_await std::move(t);
}

QCoro::Task<> ApiFreelanceDealRepository::requestRevision(QString deliverableId, QString reason) {
    // The path starts from the deliverable's own id; the deal's id is not part of it.
    const QString path = kFreelancerBase + QStringLiteral("/deliverables/") +
                         freelanceSegment<FreelanceDealException>(deliverableId, "network") + QStringLiteral("/revisions");
    // The reason is sent as given, even when it is empty.
    auto t = freelanceDealData(client_, freelanceRequest("POST", path, json::Value(json::Object{{QStringLiteral("reason"), reason}})));
    co_await std::move(t);
}

// Converts a quote into a deal. The path lies under quotes, yet failures are
// FreelanceDealException, so it goes through the deal helpers and not through quotePath.
QCoro::Task<QString> ApiFreelanceDealRepository::openDeal(QString quoteId) {
    const QString path = kFreelancerBase + QStringLiteral("/quotes/") + freelanceSegment<FreelanceDealException>(quoteId, "network") +
                         QStringLiteral("/convert");
    auto t = freelanceDealData(client_, freelanceRequest("POST", path, json::Value(json::Object{})));
    const json::Value data = co_await std::move(t);
    const json::Value& id = data["tradeId"];
    // The caller needs the id to go on, so its absence is an error here. The conversion may still
    // have taken place on the server.
    if (!id.isString() || id.toString().isEmpty()) throw FreelanceDealException(QStringLiteral("malformed"));
    co_return id.toString();
}

// The lambda names the interface as its return type, so an override can supply another
// implementation without a change to the providers that watch this one.
const di::Provider<std::shared_ptr<FreelancerRepository>> freelancerRepositoryProvider{
    "freelancerRepositoryProvider",
    [](di::Ref& ref) -> std::shared_ptr<FreelancerRepository> { return std::make_shared<ApiFreelancerRepository>(ref.watch(dioProvider)); }};

// The fetch goes through the watched repository, so an override of that provider also feeds this
// list.
const di::FutureProvider<std::vector<FreelancerQuote>> freelancerQuotesProvider{
    "freelancerQuotesProvider", [](di::Ref& ref) { return ref.watch(freelancerRepositoryProvider)->fetchQuotes(); }, true};

const di::FutureProvider<std::vector<FreelancerQuote>> quotesForMeProvider{
    "quotesForMeProvider", [](di::Ref& ref) { return ref.watch(freelancerRepositoryProvider)->fetchQuotesForMe(); }, true};

// A family: the quote id is the key, so each id has its own future and one quote's failure leaves
// the others alone.
const di::FutureProviderFamily<QuoteDetail, QString> quoteDetailProvider{
    "quoteDetailProvider", [](di::Ref& ref, const QString& id) { return ref.watch(freelancerRepositoryProvider)->fetchQuote(id); }, true};

const di::FutureProviderFamily<QuoteEligibility, QString> quoteEligibilityProvider{
    "quoteEligibilityProvider", [](di::Ref& ref, const QString& id) { return ref.watch(freelancerRepositoryProvider)->fetchEligibility(id); },
    true};

const di::FutureProvider<std::vector<FreelancerService>> freelancerServicesProvider{
    "freelancerServicesProvider", [](di::Ref& ref) { return ref.watch(freelancerRepositoryProvider)->fetchServices(); }, true};

// A value of none means that there is no portfolio, which a screen must tell apart from a failed
// future.
const di::FutureProvider<std::optional<FreelancerPortfolio>> freelancerPortfolioProvider{
    "freelancerPortfolioProvider", [](di::Ref& ref) { return ref.watch(freelancerRepositoryProvider)->fetchPortfolio(); }, true};

const di::Provider<std::shared_ptr<FreelanceDealRepository>> freelanceDealRepositoryProvider{
    "freelanceDealRepositoryProvider",
    [](di::Ref& ref) -> std::shared_ptr<FreelanceDealRepository> { return std::make_shared<ApiFreelanceDealRepository>(ref.watch(dioProvider)); }};

// Keyed by the deal's id, not by a deliverable's or a quote's.
const di::FutureProviderFamily<std::vector<Deliverable>, QString> dealDeliverablesProvider{
    "dealDeliverablesProvider", [](di::Ref& ref, const QString& id) { return ref.watch(freelanceDealRepositoryProvider)->list(id); }, true};
