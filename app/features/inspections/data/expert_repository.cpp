/*
 * Turns each repository call into a request under "/api/v1/expert/" and its JSON reply into typed
 * records. The helpers in the unnamed namespace build the request, send or sendOrAbsent carries
 * it, and the calling method unpacks the reply's "data". send maps a failed request to
 * ExpertException; sendOrAbsent does too, except that a 404 becomes an empty optional.
 * publishInspection goes to the client itself because it needs more of the failure than its code.
 * requestInspection can send two requests, a create and then a submit, so it may fail halfway.
 */
#include "app/features/inspections/data/expert_repository.h"

#include "app/core/network/http_client.h"
#include "app/core/network/path_segment.h"
#include "app/features/inspections/data/insp_http.h"
#include "app/core/network/mapped_send.h"

namespace insp {

namespace {

// Ids that become part of a path go through here; ids sent in a query or a JSON body do not.
// Inside a coroutine the exception for a refused id reaches the caller at its co_await.
QString expertSeg(const QString& id) { return inspSegment(id, &toExpertException); }

// The base already ends in a slash and path is appended as it is, so path must not begin with one:
// "board" gives "/api/v1/expert/board".
HttpRequest expertRequest(QByteArray method, const QString& path, std::optional<json::Object> body = std::nullopt) {
    return inspRequest(std::move(method), QStringLiteral("/api/v1/expert/"), path, std::move(body));
}

// Unlike path above, tail brings its own leading slash. With the segment "42", the tail "/submit"
// gives "requests/42/submit" and an empty tail gives "requests/42", the request itself.
HttpRequest expertRequestPath(QByteArray method, const QString& id, const QString& tail,
                              std::optional<json::Object> body = std::nullopt) {
    return expertRequest(std::move(method), QStringLiteral("requests/") + expertSeg(id) + tail, std::move(body));
}

// Takes the request by value, adds the header and hands it back, so it can wrap a builder call in
// one expression. The key is empty when the caller relied on the default argument; moneyKeyOr then
// settles what is sent.
HttpRequest expertKeyed(HttpRequest r, const QString& key) {
    r.headers.set("Idempotency-Key", moneyKeyOr(key).toUtf8());
    return r;
}

}  // namespace

// The base class is initialised before the members, so the what() text is built from code while it
// still holds its value; only then is it moved into code_.
ExpertException::ExpertException(QString code, std::optional<MoneyOutcome> outcome)
    : std::runtime_error(("ExpertException(" + code + ")").toStdString()), code_(std::move(code)), outcome_(outcome) {}

QString ExpertException::text() const { return QStringLiteral("ExpertException(") + code_ + QLatin1Char(')'); }

// Passes on to the rule shared through insp_http.h, which is defined at the end of this file.
QString expertErrorCode(const HttpFailure& failure) { return inspErrorCode(failure); }

// The money outcome has to be taken here, while the HttpFailure is at hand: the exception keeps
// only the code and this hint, not the failure.
ExpertException toExpertException(const HttpFailure& failure) {
    return ExpertException(expertErrorCode(failure), moneyOutcomeOf(failure));
}

// Gives the whole reply body, not its "data", so each caller decides whether a missing "data" is
// an error or an empty result. Methods without a result drop the body: for them, finishing without
// an exception is the success.
QCoro::Task<json::Value> ApiExpertRepository::send(HttpRequest request) {
    auto sending = sendMapped(client_, std::move(request), &toExpertException);
    HttpResponse reply = co_await std::move(sending);
    co_return std::move(reply.body);
}

// Calls the client directly instead of using sendMapped, because the status must be seen before
// the failure is turned into an ExpertException.
QCoro::Task<std::optional<json::Value>> ApiExpertRepository::sendOrAbsent(HttpRequest request) {
    // This copy lives in the coroutine frame and keeps the client alive while the request is
    // pending, even if the repository is destroyed meanwhile.
    std::shared_ptr<HttpClient> client = client_;
    try {
        auto task = client->send(std::move(request));
        HttpResponse reply = co_await std::move(task);
        co_return reply.body;
    } catch (const HttpFailure& f) {
        // Only the status counts: a 404 is read as absence even when its body carries an error
        // code. Other failures are thrown in mapped form.
        if (f.status() == 404) co_return std::nullopt;
        throw toExpertException(f);
    }
}

// Shares its endpoint with fetchMyRequests; the role in the query alone picks the buyer's or the
// expert's side. An empty result can also come from a reply whose "data" is not a list, as in the
// other list calls.
QCoro::Task<std::vector<InspectionRequest>> ApiExpertRepository::fetchMyBuyerRequests() {
    HttpRequest r = expertRequest("GET", QStringLiteral("requests"));
    r.query = {{QStringLiteral("role"), QStringLiteral("buyer")}};
    auto task = send(std::move(r));
    co_return inspListOf<InspectionRequest>(co_await std::move(task));
}

QCoro::Task<std::vector<InspectionRequest>> ApiExpertRepository::fetchMyRequests() {
    HttpRequest r = expertRequest("GET", QStringLiteral("requests"));
    r.query = {{QStringLiteral("role"), QStringLiteral("expert")}};
    auto task = send(std::move(r));
    co_return inspListOf<InspectionRequest>(co_await std::move(task));
}

QCoro::Task<InspectionDetail> ApiExpertRepository::fetchRequest(QString id) {
    auto task = send(expertRequestPath("GET", id, QString()));
    const json::Value body = co_await std::move(task);
    const json::Value& data = body["data"];
    // One record was asked for, so there is no sensible empty value: a reply without an object
    // fails as "malformed", with no money outcome, although the HTTP request itself succeeded.
    if (!data.isObject()) throw ExpertException(QStringLiteral("malformed"));
    co_return InspectionDetail::fromJson(data.toObject());
}

// Creates the request, then submits it unless the other party must consent first. A reply with id
// "r1" and counterparty_consent "PENDING" returns "r1" with awaitingConsent true and sends no
// submit. With another consent value, or none, the submit follows and the result comes only once
// it has succeeded.
QCoro::Task<InspectionRequested> ApiExpertRepository::requestInspection(QString expertUserId, QString type,
                                                                        std::optional<QString> tradeId) {
    json::Object body{{QStringLiteral("expertUserId"), expertUserId}, {QStringLiteral("inspectionType"), type}};
    if (tradeId) body.insert(QStringLiteral("tradeId"), *tradeId);
    auto create = send(expertRequest("POST", QStringLiteral("requests"), std::move(body)));
    const json::Value reply = co_await std::move(create);
    const json::Value& data = reply["data"];
    // The id must be a string, because the submit path, the result and createdRequestId are all
    // filled from it.
    if (!data["id"].isString()) throw ExpertException(QStringLiteral("malformed"));
    InspectionRequested out{false, data["id"].toString()};
    if (data["counterparty_consent"].isString() && data["counterparty_consent"].toString() == u"PENDING") {
        out.awaitingConsent = true;
        co_return out;
    }
    // Only the submit is inside the try. A failed create therefore leaves createdRequestId unset,
    // which tells the caller that there is no known request to submit.
    try {
        auto submit = submitInspection(out.id);
        co_await std::move(submit);
    } catch (ExpertException& e) {
        // The request exists: say so, so that a retry sends only the submit.
        e.createdRequestId = out.id;
        // Rethrows the very object that was caught by reference, so the id just written to it
        // travels on to the caller.
        throw;
    }
    co_return out;
}

// Used as the second step of requestInspection and also on its own, with the id from
// createdRequestId, to finish a request without creating it again.
QCoro::Task<void> ApiExpertRepository::submitInspection(QString id) {
    auto task = send(expertRequestPath("POST", id, QStringLiteral("/submit")));
    co_await std::move(task);
}

// Without a trade the tradeId parameter is left out of the query, not sent empty.
QCoro::Task<std::vector<ExpertSearchResult>> ApiExpertRepository::searchExperts(QString type, std::optional<QString> tradeId) {
    HttpRequest r = expertRequest("GET", QStringLiteral("search"));
    r.query = {{QStringLiteral("type"), type}};
    if (tradeId) r.query.emplace_back(QStringLiteral("tradeId"), *tradeId);
    auto task = send(std::move(r));
    co_return inspListOf<ExpertSearchResult>(co_await std::move(task));
}

// Posts to the same "requests" path as requestInspection, but the body names no expert. No submit
// follows; the new request's id is the result.
QCoro::Task<QString> ApiExpertRepository::publishOpenInspection(QString type, std::optional<QString> tradeId) {
    json::Object body{{QStringLiteral("inspectionType"), type}};
    if (tradeId) body.insert(QStringLiteral("tradeId"), *tradeId);
    auto task = send(expertRequest("POST", QStringLiteral("requests"), std::move(body)));
    const json::Value reply = co_await std::move(task);
    const auto id = ContractRead::anyTextOrNullOf(reply["data"]["id"]);
    // Reading the id gave nothing, so the caller would have no handle on the new request; this is
    // reported as an error, not as an empty string.
    if (!id) throw ExpertException(QStringLiteral("malformed"));
    co_return *id;
}

QCoro::Task<std::vector<OpenInspectionRequest>> ApiExpertRepository::fetchBoard() {
    auto task = send(expertRequest("GET", QStringLiteral("board")));
    co_return inspListOf<OpenInspectionRequest>(co_await std::move(task));
}

// Built with expertSeg instead of expertRequestPath because the path lies under "board/", not
// "requests/".
QCoro::Task<void> ApiExpertRepository::offerOnRequest(QString id) {
    auto task = send(expertRequest("POST", QStringLiteral("board/") + expertSeg(id) + QStringLiteral("/offer")));
    co_await std::move(task);
}

QCoro::Task<std::vector<ExpertOffer>> ApiExpertRepository::fetchOffersFor(QString id) {
    auto task = send(expertRequestPath("GET", id, QStringLiteral("/offers")));
    co_return inspListOf<ExpertOffer>(co_await std::move(task));
}

// The offer id alone identifies the choice; the inspection request it belongs to is not sent.
QCoro::Task<void> ApiExpertRepository::chooseExpertOffer(QString offerId) {
    auto task = send(expertRequest("POST", QStringLiteral("offers/") + expertSeg(offerId) + QStringLiteral("/choose")));
    co_await std::move(task);
}

QCoro::Task<void> ApiExpertRepository::cancelRequest(QString id) {
    auto task = send(expertRequestPath("POST", id, QStringLiteral("/cancel")));
    co_await std::move(task);
}

QCoro::Task<void> ApiExpertRepository::acceptRequest(QString id) {
    auto task = send(expertRequestPath("POST", id, QStringLiteral("/accept")));
    co_await std::move(task);
}

QCoro::Task<void> ApiExpertRepository::startInspecting(QString id) {
    auto task = send(expertRequestPath("POST", id, QStringLiteral("/inspect")));
    co_await std::move(task);
}

// One of the three calls that carry an idempotency key, with payFee and deliverReport.
QCoro::Task<void> ApiExpertRepository::markItemReceived(QString id, QString idempotencyKey) {
    auto task = send(expertKeyed(expertRequestPath("POST", id, QStringLiteral("/received")), idempotencyKey));
    co_await std::move(task);
}

// A retry of the same payment should pass the key of the first try, since a server can recognise a
// repeat only by an unchanged key.
QCoro::Task<void> ApiExpertRepository::payFee(QString id, QString idempotencyKey) {
    auto task = send(expertKeyed(expertRequestPath("POST", id, QStringLiteral("/pay-fee")), idempotencyKey));
    co_await std::move(task);
}

// The decision text goes out exactly as given; its allowed values are not checked here.
QCoro::Task<void> ApiExpertRepository::decide(QString id, QString decision) {
    auto task = send(expertRequestPath("POST", id, QStringLiteral("/decide"), json::Object{{QStringLiteral("decision"), decision}}));
    co_await std::move(task);
}

QCoro::Task<void> ApiExpertRepository::setDecisionMinutes(QString id, qint64 minutes) {
    auto task = send(expertRequestPath("POST", id, QStringLiteral("/decision-minutes"),
                                       json::Object{{QStringLiteral("minutes"), json::Value(minutes)}}));
    co_await std::move(task);
}

QCoro::Task<std::vector<VisitConsentRequest>> ApiExpertRepository::fetchVisitsAwaitingMyConsent(QString tradeId) {
    HttpRequest r = expertRequest("GET", QStringLiteral("requests/awaiting-my-consent"));
    r.query = {{QStringLiteral("tradeId"), tradeId}};
    auto task = send(std::move(r));
    co_return inspListOf<VisitConsentRequest>(co_await std::move(task));
}

// allowFilming matters only together with a grant. A refusal sends just {"decision":"REFUSED"},
// even if allowFilming is true; a grant without filming sends "GRANTED" and allowFilming false.
QCoro::Task<void> ApiExpertRepository::answerVisitConsent(QString id, bool allowFilming, bool grant) {
    json::Object body{{QStringLiteral("decision"), grant ? QStringLiteral("GRANTED") : QStringLiteral("REFUSED")}};
    if (grant) body.insert(QStringLiteral("allowFilming"), allowFilming);
    auto task = send(expertRequestPath("POST", id, QStringLiteral("/consent"), std::move(body)));
    co_await std::move(task);
}

// Two cases give an empty optional: a 404, and a reply whose "data" is not an object. fetchRequest
// treats the second as an error.
QCoro::Task<std::optional<InspectionReport>> ApiExpertRepository::fetchReport(QString id) {
    auto task = sendOrAbsent(expertRequestPath("GET", id, QStringLiteral("/report")));
    const auto body = co_await std::move(task);
    if (!body) co_return std::nullopt;
    const json::Value& data = (*body)["data"];
    if (!data.isObject()) co_return std::nullopt;
    co_return InspectionReport::fromJson(data.toObject());
}

QCoro::Task<void> ApiExpertRepository::submitReport(QString id, ExpertReportDraft draft) {
    auto task = send(expertRequestPath("POST", id, QStringLiteral("/report"), draft.toJson()));
    co_await std::move(task);
}

// Separate from submitReport: that call sends the report's content, this one has no body and only
// the key.
QCoro::Task<void> ApiExpertRepository::deliverReport(QString id, QString idempotencyKey) {
    auto task = send(expertKeyed(expertRequestPath("POST", id, QStringLiteral("/deliver")), idempotencyKey));
    co_await std::move(task);
}

// send would reduce the failure to its code, so the client is called directly and the failure is
// examined here.
QCoro::Task<void> ApiExpertRepository::publishInspection(QString id) {
    HttpRequest r = expertRequestPath("POST", id, QStringLiteral("/publish"));
    std::shared_ptr<HttpClient> client = client_;
    try {
        auto task = client->send(std::move(r));
        co_await std::move(task);
    } catch (const HttpFailure& f) {
        // The server names the missing permission; prefer it to the code.
        if (const auto& reply = f.response()) {
            // With error.code "forbidden" and error.meta.reason "seller_refused", the thrown code
            // is "seller_refused". A missing, empty or non-text reason falls through to the usual
            // mapping.
            const json::Value& reason = reply->body["error"]["meta"]["reason"];
            if (reason.isString() && !reason.toString().isEmpty()) throw ExpertException(reason.toString(), moneyOutcomeOf(f));
        }
        throw toExpertException(f);
    }
}

QCoro::Task<std::vector<ExpertPublishState>> ApiExpertRepository::fetchTradePublishStates(QString tradeId) {
    HttpRequest r = expertRequest("GET", QStringLiteral("publish-permissions"));
    r.query = {{QStringLiteral("tradeId"), tradeId}};
    auto task = send(std::move(r));
    co_return inspListOf<ExpertPublishState>(co_await std::move(task));
}

QCoro::Task<void> ApiExpertRepository::setPublishPermission(QString id, bool allow) {
    auto task = send(expertRequestPath("POST", id, QStringLiteral("/publish-permission"), json::Object{{QStringLiteral("allow"), allow}}));
    co_await std::move(task);
}

QCoro::Task<std::optional<ExpertProfile>> ApiExpertRepository::fetchProfile() {
    auto task = sendOrAbsent(expertRequest("GET", QStringLiteral("profile")));
    const auto body = co_await std::move(task);
    if (!body) co_return std::nullopt;
    const json::Value& data = (*body)["data"];
    if (!data.isObject()) co_return std::nullopt;
    co_return ExpertProfile::fromJson(data.toObject());
}

// Sends the profile in one PUT. Unset coordinates and blank optional texts are left out of the
// body, while displayName, both flags and status are sent in every case.
QCoro::Task<void> ApiExpertRepository::saveProfile(ExpertProfileInput p) {
    json::Object body;
    if (p.latitude) body.insert(QStringLiteral("geoLat"), *p.latitude);
    if (p.longitude) body.insert(QStringLiteral("geoLng"), *p.longitude);
    body.insert(QStringLiteral("displayName"), p.displayName);
    // The pointers refer to fields of p, which belongs to this coroutine's frame, so they stay
    // valid throughout the loop.
    const std::pair<const char*, QString*> trimmed[] = {
        {"city", &p.city}, {"region", &p.region}, {"freeExperienceText", &p.freeExperienceText}, {"availability", &p.availability}};
    // A city of "  Lyon " is sent as "Lyon"; one of only spaces adds no "city" key at all.
    for (const auto& [key, value] : trimmed)
        if (const QString t = value->trimmed(); !t.isEmpty()) body.insert(QString::fromLatin1(key), t);
    body.insert(QStringLiteral("acceptsShipping"), p.acceptsShipping);
    body.insert(QStringLiteral("goesOnsite"), p.goesOnsite);
    body.insert(QStringLiteral("status"), p.status);
    auto task = send(expertRequest("PUT", QStringLiteral("profile"), std::move(body)));
    co_await std::move(task);
}

QCoro::Task<std::vector<ExpertSpecialization>> ApiExpertRepository::fetchSpecializationCatalogue() {
    auto task = send(expertRequest("GET", QStringLiteral("specializations")));
    co_return inspListOf<ExpertSpecialization>(co_await std::move(task));
}

// A 404 counts as no specializations, so a user without a profile entry gets an empty list instead
// of an error.
QCoro::Task<QStringList> ApiExpertRepository::fetchMySpecializations() {
    auto task = sendOrAbsent(expertRequest("GET", QStringLiteral("profile/specializations")));
    const auto body = co_await std::move(task);
    if (!body) co_return QStringList();
    co_return specializationCodesOf((*body)["data"]);
}

// The whole selection goes out in one list, not as single additions or removals; an empty
// selection sends an empty array.
QCoro::Task<void> ApiExpertRepository::saveMySpecializations(QStringList codes) {
    json::Array list;
    for (const QString& c : codes) list.push_back(c);
    auto task = send(expertRequest("PUT", QStringLiteral("profile/specializations"),
                                   json::Object{{QStringLiteral("codes"), json::Value(std::move(list))}}));
    co_await std::move(task);
}

QCoro::Task<std::vector<ExpertInspectionType>> ApiExpertRepository::fetchMyInspectionTypes() {
    auto task = sendOrAbsent(expertRequest("GET", QStringLiteral("inspection-types")));
    const auto body = co_await std::move(task);
    if (!body) co_return std::vector<ExpertInspectionType>();
    // inspListOf looks up "data" itself, so it gets the whole body; specializationCodesOf above
    // gets the inner value instead.
    co_return inspListOf<ExpertInspectionType>(*body);
}

// Saves one type per call. "enabled" is fixed to true, so this call cannot switch a type off.
QCoro::Task<void> ApiExpertRepository::saveInspectionType(QString type, qint64 priceMinor, std::optional<qint64> expectedMinutes) {
    json::Object body{{QStringLiteral("type"), type}, {QStringLiteral("priceMinor"), json::Value(priceMinor)}, {QStringLiteral("enabled"), true}};
    if (expectedMinutes) body.insert(QStringLiteral("expectedMinutes"), json::Value(*expectedMinutes));
    auto task = send(expertRequest("PUT", QStringLiteral("inspection-types"), std::move(body)));
    co_await std::move(task);
}

}  // namespace insp

namespace insp {

// The server's own code wins over the status: a 404 whose body says "trade_closed" gives
// "trade_closed", not "not_found".
QString inspErrorCode(const HttpFailure& failure) {
    if (const auto& reply = failure.response()) {
        const json::Value& code = reply->body["error"]["code"];
        if (code.isString() && !code.toString().isEmpty()) return code.toString();
        if (reply->status == 404) return QStringLiteral("not_found");
    }
    // Reached when there was no response at all, and also for a response such as a 500 that
    // carries no usable code.
    return QStringLiteral("unavailable");
}

}  // namespace insp
