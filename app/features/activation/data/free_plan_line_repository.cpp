/*
 * Carries out the steps of getting a free line and returns typed results, or throws a text key
 * saying what went wrong. In the HTTP version a method builds a request and hands it to call(),
 * which awaits the reply, translates an HttpFailure through mapError() and unwraps the payload for
 * a JSON reader. The mapper a method passes selects a rule table, so one status can mean different
 * things for different requests. The sample version answers from fixed rows and keeps no state
 * between calls, while the refusing version throws from every method. The provider at the end
 * picks one by environment.
 */
#include "app/features/activation/data/free_plan_line_repository.h"

#include <initializer_list>

#include "app/core/l10n/runtime_localizations.h"
#include "app/core/network/path_segment.h"
#include "app/features/activation/data/activation_http.h"
#include "app/core/network/mapped_send.h"

namespace {

using Mapper = HttpFreePlanLineRepository::Mapper;

// Several server codes may share one row when the user should see the same message, such as an
// expired and a cancelled reservation.
struct FreeLineCodeRow {
    std::vector<const char*> serverCodes;
    // The text key that mapError() returns when one of the row's codes matches.
    const char* key;
};

// How one kind of request reads a failure. The codes are consulted first, then the status, and the
// fallback takes what is left.
struct FreeLineMapperRule {
    std::vector<FreeLineCodeRow> codes;
    bool forbiddenIsSignIn;  // 403 as well as 401 means the session is gone
    // Used for statuses that no earlier test claims, for example a 404 without a listed code.
    const char* fallback;
};

// The tables are function-local statics, built on the first call and kept until the program ends,
// so the returned reference stays valid for mapError() to hold. A new Mapper value needs a table
// and a case here, or it is handled with the read rule.
const FreeLineMapperRule& freeLineRule(Mapper mapper) {
    // No codes are listed because mapError() does not look at the body for this mapper. A 403
    // gives "session_expired" and a 404 gives "free_plan_no_numbers".
    static const FreeLineMapperRule read{{}, true, "free_plan_no_numbers"};
    // Shared by creating and confirming a reservation, which is why it lists both number codes and
    // codes for a reservation that has ended. A 403 does not mean sign-in here: without a listed
    // code it ends as "free_plan_temporary_error", and just a 401 gives "session_expired".
    static const FreeLineMapperRule reserve{{{{"NOT_ELIGIBLE", "FREE_PLAN_NOT_ELIGIBLE"}, "free_plan_not_eligible"},
                                             {{"NO_NUMBERS_AVAILABLE", "NUMBER_NOT_AVAILABLE", "NUMBER_NOT_FOUND"}, "free_plan_no_numbers"},
                                             {{"LOCATION_REQUIRED"}, "free_plan_location_required"},
                                             {{"KYC_REQUIRED"}, "free_plan_kyc_required"},
                                             {{"RESERVATION_ALREADY_ACTIVE"}, "free_plan_reservation_already_active"},
                                             {{"RESERVATION_EXPIRED", "RESERVATION_CANCELLED", "RESERVATION_ALREADY_CONVERTED", "RESERVATION_NOT_FOUND"},
                                              "free_plan_reservation_unavailable"}},
                                            false,
                                            "free_plan_temporary_error"};
    // The fallback reports an empty choice instead of an error, so a 404 reads as
    // "free_plan_no_holders". A 403 without a listed code is still taken as a lost session.
    static const FreeLineMapperRule holders{{{{"NOT_ELIGIBLE", "FREE_PLAN_NOT_ELIGIBLE"}, "free_plan_not_eligible"},
                                             {{"LOCATION_REQUIRED"}, "free_plan_location_required"}},
                                            true,
                                            "free_plan_no_holders"};
    // Serves both saving and confirming a location. Bad or absent address codes collapse into
    // "free_plan_location_required", so the user is asked for the location again whichever one the
    // server sent.
    static const FreeLineMapperRule location{{{{"LOCATION_REQUIRED", "INVALID_LOCATION", "INVALID_ADDRESS", "ADDRESS_REQUIRED"}, "free_plan_location_required"},
                                              {{"NOT_ELIGIBLE", "FREE_PLAN_NOT_ELIGIBLE"}, "free_plan_not_eligible"},
                                              {{"KYC_REQUIRED"}, "free_plan_kyc_required"}},
                                             true,
                                             "free_plan_temporary_error"};
    // "free_plan_not_delivered_yet" has its own row so that acknowledging too early can be told
    // apart from a reservation that no longer exists. As with reserve, a 403 without a listed code
    // falls to the fallback.
    static const FreeLineMapperRule received{{{{"NOT_DELIVERED_YET", "DELIVERY_NOT_COMPLETE"}, "free_plan_not_delivered_yet"},
                                              {{"RESERVATION_EXPIRED", "RESERVATION_CANCELLED", "RESERVATION_NOT_FOUND"}, "free_plan_reservation_unavailable"},
                                              {{"KYC_REQUIRED"}, "free_plan_kyc_required"}},
                                             false,
                                             "free_plan_temporary_error"};
    switch (mapper) {
        case Mapper::read: return read;
        case Mapper::reserve: return reserve;
        case Mapper::holders: return holders;
        case Mapper::location: return location;
        case Mapper::received: return received;
    }
    // Reached just for a value outside the enumerators, since each named case returns above.
    return read;
}

// The payload of a successful envelope, or the fallback key.
json::Object freeLineRequireData(const json::Value& body, const QString& fallbackKey) {
    // The envelope must carry a real boolean true and an object payload. A "success" of 1 or
    // "true", or a "data" that is null or an array, is refused with the caller's key even though
    // the HTTP status was a success.
    if (!body.isObject() || !(body[u"success"].isBool() && body[u"success"].toBool()) || !body[u"data"].isObject())
        throw FreePlanLineException(fallbackKey);
    return body[u"data"].toObject();
}

// For payloads that nest the reservation under its own name. A payload without that object throws
// "malformed_response", so a caller never gets a blank reservation in its place.
FreePlanReservation freeLineReservationOf(const json::Object& data) {
    const json::Value& r = data.value(u"reservation");
    if (!r.isObject()) throw FreePlanLineException(QStringLiteral("malformed_response"));
    return FreePlanReservation::fromJson(r.toObject());
}

// Sets the method and path alone. Callers add the query or body afterwards, and the two confirm
// requests are sent with neither.
HttpRequest freeLineRequest(const char* method, QString path) {
    HttpRequest r;
    r.method = method;
    r.path = std::move(path);
    return r;
}

// Awaits a payload and reads one list out of it. The parameters are taken by value because this
// coroutine can suspend after the calling method has returned, when references to that method's
// locals would dangle. The reader returns something optional-like, empty for an item it cannot
// use.
template <class T, class Read>
QCoro::Task<std::vector<T>> freeLineReadList(QCoro::Task<json::Object> call, std::vector<const char*> keys, QString fallbackKey,
                                              Read read) {
    const json::Object data = co_await std::move(call);
    // Points into data, which lives in this coroutine's frame, so it stays valid for the rest of
    // the function.
    const json::Value* list = nullptr;
    // The first key with a non-null value wins, and later keys are then ignored. With {"holders":
    // null, "fulfillment_holders": [...]} the second list is read, but a "holders" that is an
    // object ends the search and fails the array test below.
    for (const char* key : keys) {
        const json::Value* v = data.find(key);
        if (v && !v->isNull()) {
            list = v;
            break;
        }
    }
    // An absent or non-array list is a failure, while an empty array is not: it passes and yields
    // an empty vector. Callers therefore have to handle both the exception and an empty result.
    if (!list || !list->isArray()) throw FreePlanLineException(fallbackKey);
    std::vector<T> out;
    // Items the reader rejects are dropped without failing the rest, so five items with one
    // unreadable give four results in the server's order.
    for (const auto& item : list->toArray())
        if (auto parsed = read(item)) out.push_back(std::move(*parsed));
    co_return out;
}

}  // namespace

// The order of the tests decides the answer: a listed body code first, then transport failure,
// then sign-in statuses, then server errors, then the fallback. For the location mapper, a 403
// carrying "KYC_REQUIRED" gives "free_plan_kyc_required", while a 403 without a listed code gives
// "session_expired". Moving the status tests up would hide the more precise code.
QString HttpFreePlanLineRepository::mapError(Mapper mapper, const HttpFailure& failure) {
    const FreeLineMapperRule& rule = freeLineRule(mapper);
    if (mapper != Mapper::read) {
        // The comparison is exact, including case. A code that matches no row is not an error in
        // itself; control goes on to the status tests.
        if (auto code = activation_http::bodyErrorCode(failure.body()))
            for (const auto& row : rule.codes)
                for (const char* c : row.serverCodes)
                    if (*code == QLatin1String(c)) return QString::fromLatin1(row.key);
    }
    if (activation_http::isTransportFailure(failure)) return QStringLiteral("free_plan_network_error");
    const int status = failure.status();
    // A 401 means a lost session for every mapper; a 403 does so just where the rule says it does.
    if (status == 401 || (status == 403 && rule.forbiddenIsSignIn)) return QStringLiteral("session_expired");
    // Status 0 and server errors share the key of a failed connection. A 503 without a listed code
    // therefore reads as "free_plan_network_error" and not as the rule's fallback.
    if (status == 0 || status >= 500) return QStringLiteral("free_plan_network_error");
    // What remains is mostly client errors such as 400, 404 or 409 without a listed code.
    return QString::fromLatin1(rule.fallback);
}

// The common path of the HTTP methods: send, translate a failure with the given mapper, then check
// the envelope. fallbackKey is the error for a successful reply of the wrong shape, and an empty
// one means the caller wants no payload.
QCoro::Task<json::Object> HttpFreePlanLineRepository::call(HttpRequest request, Mapper mapper, QString fallbackKey) {
    // The local copy keeps the client alive while the request is pending. A QCoro task starts
    // running when it is called, so the copy exists before call() returns, and no member is read
    // after it.
    std::shared_ptr<HttpClient> client = client_;
    // The lambda captures mapper by reference. That holds because mapper is a parameter stored in
    // this coroutine's frame, which lasts until the send has been awaited.
    auto sending = sendMapped(client, std::move(request), [&](const HttpFailure& e) { return FreePlanLineException(mapError(mapper, e)); });
    HttpResponse reply = co_await std::move(sending);
    // Returns before the body is looked at, so a success status alone is enough for a caller such
    // as confirmReservation().
    if (fallbackKey.isEmpty()) co_return json::Object();
    co_return freeLineRequireData(reply.body, fallbackKey);
}

// Not a coroutine itself: it starts the request and passes the task on to freeLineReadList(),
// which owns it from then on.
QCoro::Task<std::vector<FreePlanNumberOption>> HttpFreePlanLineRepository::listNumbers(FreePlanFulfillmentPath path, std::optional<QString> holderId,
                                                                                       std::optional<QString> locationDraftId) {
    HttpRequest r = freeLineRequest("GET", QStringLiteral("/api/v1/free-plan/mobile/numbers"));
    r.query = freePlanNumbersQuery(holderId, locationDraftId, path);
    // The same key is given twice because there are two checks: call() uses it for a bad envelope,
    // and freeLineReadList() for a "numbers" entry that is absent or not an array.
    return freeLineReadList<FreePlanNumberOption>(call(std::move(r), Mapper::read, QStringLiteral("free_plan_no_numbers")), {"numbers"},
                                                  QStringLiteral("free_plan_no_numbers"), &FreePlanNumberOption::tryFromJson);
}

// idempotencyKey and inventoryId are neighbouring strings, so swapping them at a call site still
// compiles.
QCoro::Task<FreePlanReservation> HttpFreePlanLineRepository::createReservation(std::optional<QString> holderId, QString idempotencyKey,
                                                                               QString inventoryId, std::optional<QString> locationDraftId,
                                                                               FreePlanFulfillmentPath path) {
    HttpRequest r = freeLineRequest("POST", QStringLiteral("/api/v1/free-plan/mobile/reservations"));
    r.body = json::Value(freePlanReservationRequestBody(holderId, idempotencyKey, inventoryId, locationDraftId, path));
    // With this fallback a bad envelope and an absent reservation object give the same key,
    // "malformed_response".
    auto sending = call(std::move(r), Mapper::reserve, QStringLiteral("malformed_response"));
    const json::Object data = co_await std::move(sending);
    co_return freeLineReservationOf(data);
}

// The result carries no value; finishing without an exception is the confirmation.
QCoro::Task<> HttpFreePlanLineRepository::confirmReservation(QString reservationId) {
    QString path;
    try {
        // Encoding the id can itself throw HttpFailure. It is caught here because this happens
        // before call(), whose translation covers just the send.
        path = QStringLiteral("/api/v1/activation/reservations/") + pathSegment(reservationId) + QStringLiteral("/confirm");
    } catch (const HttpFailure& e) {
        // Uses the same mapper as the request, so the caller handles one exception type whether
        // the id or the server was at fault.
        throw FreePlanLineException(mapError(Mapper::reserve, e));
    }
    auto sending = call(freeLineRequest("POST", path), Mapper::reserve, QString());
    co_await std::move(sending);
}

// The whole payload is the status, so it goes to the reader without an inner object being picked
// out.
QCoro::Task<FreePlanLineStatus> HttpFreePlanLineRepository::fetchStatus() {
    auto sending = call(freeLineRequest("GET", QStringLiteral("/api/v1/free-plan/mobile/status")), Mapper::read,
                        QStringLiteral("free_plan_temporary_error"));
    const json::Object data = co_await std::move(sending);
    co_return FreePlanLineStatus::fromJson(data);
}

QCoro::Task<std::vector<FreePlanFulfillmentHolder>> HttpFreePlanLineRepository::listFulfillmentHolders(std::optional<QString> locationDraftId,
                                                                                                       FreePlanFulfillmentPath path) {
    HttpRequest r = freeLineRequest("GET", QStringLiteral("/api/v1/free-plan/mobile/fulfillment-holders"));
    r.query = {{QStringLiteral("path"), freePlanFulfillmentPathWire(path)}};
    // An empty draft id counts as absent, so the server is not sent a blank location_draft_id.
    if (locationDraftId && !locationDraftId->isEmpty()) r.query.emplace_back(QStringLiteral("location_draft_id"), *locationDraftId);
    // The list is accepted under either name, with "holders" preferred when both are present and
    // non-null.
    return freeLineReadList<FreePlanFulfillmentHolder>(call(std::move(r), Mapper::holders, QStringLiteral("free_plan_no_holders")),
                                                       {"holders", "fulfillment_holders"}, QStringLiteral("free_plan_no_holders"),
                                                       &FreePlanFulfillmentHolder::tryFromJson);
}

QCoro::Task<FreePlanLocationDraft> HttpFreePlanLineRepository::saveLocationDraft(std::optional<QString> addressText, std::optional<double> latitude,
                                                                                 std::optional<double> longitude, bool fromGps) {
    HttpRequest r = freeLineRequest("POST", QStringLiteral("/api/v1/free-plan/mobile/location"));
    // The address and coordinates are all optional at this level and are passed on as given, with
    // no check here that at least one is set.
    r.body = json::Value(freePlanLocationRequestBody(addressText, latitude, longitude, fromGps));
    auto sending = call(std::move(r), Mapper::location, QStringLiteral("malformed_response"));
    const json::Object data = co_await std::move(sending);
    co_return FreePlanLocationDraft::fromJson(data);
}

// The draft id becomes part of the path, so it goes through pathSegment() first, with a failure
// there translated as in confirmReservation() but under the location rule.
QCoro::Task<FreePlanLocationConfirmation> HttpFreePlanLineRepository::confirmLocation(QString draftId) {
    QString path;
    try {
        path = QStringLiteral("/api/v1/free-plan/mobile/location/") + pathSegment(draftId) + QStringLiteral("/confirm");
    } catch (const HttpFailure& e) {
        throw FreePlanLineException(mapError(Mapper::location, e));
    }
    auto sending = call(freeLineRequest("POST", path), Mapper::location, QStringLiteral("malformed_response"));
    const json::Object data = co_await std::move(sending);
    co_return FreePlanLocationConfirmation::fromJson(data);
}

// Replies with the updated reservation, nested as in createReservation(), so both share
// freeLineReservationOf().
QCoro::Task<FreePlanReservation> HttpFreePlanLineRepository::acknowledgeCustomerReceived(QString idempotencyKey, QString reservationId) {
    HttpRequest r = freeLineRequest("POST", QStringLiteral("/api/v1/free-plan/mobile/customer-received"));
    r.body = json::Value(freePlanCustomerReceivedRequestBody(idempotencyKey, reservationId));
    auto sending = call(std::move(r), Mapper::received, QStringLiteral("malformed_response"));
    const json::Object data = co_await std::move(sending);
    co_return freeLineReservationOf(data);
}

// --- sample data ---

QCoro::Task<std::vector<FreePlanNumberOption>> MockFreePlanLineRepository::listNumbers(FreePlanFulfillmentPath path, std::optional<QString>,
                                                                                       std::optional<QString>) {
    std::vector<const char*> numbers;
    QString tag;
    // Each path has its own tag and number prefix, which keeps ids distinct between paths when the
    // user switches from one to another.
    switch (path) {
        case FreePlanFulfillmentPath::esim:
            tag = QStringLiteral("esim");
            numbers = {"010 7777 1201", "010 7777 1202", "010 5555 8822", "010 3333 9090", "010 1234 7788", "010 9090 7777"};
            break;
        case FreePlanFulfillmentPath::nearestAgent:
            tag = QStringLiteral("agent");
            numbers = {"011 2200 3344", "011 2200 3355", "011 8800 1212", "011 4040 5050"};
            break;
        case FreePlanFulfillmentPath::representativeDelivery:
            tag = QStringLiteral("rep");
            numbers = {"012 6600 7788", "012 6600 7799", "012 3131 4242", "012 9999 0000"};
            break;
    }
    std::vector<FreePlanNumberOption> out;
    int i = 0;
    // Ids come from the tag and the position, so the first eSIM number is "mock-esim-0" and the
    // last "mock-esim-5". Reordering the lists above changes which number an id stands for.
    for (const char* n : numbers) out.push_back({QStringLiteral("mock-%1-%2").arg(tag).arg(i++), QString::fromLatin1(n)});
    co_return out;
}

QCoro::Task<FreePlanReservation> MockFreePlanLineRepository::createReservation(std::optional<QString>, QString, QString inventoryId,
                                                                               std::optional<QString>, FreePlanFulfillmentPath path) {
    FreePlanReservation r;
    // The chosen number's id is embedded, so picking "mock-esim-0" gives "mock-res-mock-esim-0".
    r.id = QStringLiteral("mock-res-") + inventoryId;
    // An eSIM needs no third person and is simply reserved, while agent and courier paths start
    // out waiting for the agent to activate the line.
    r.state = path == FreePlanFulfillmentPath::esim ? FreePlanLineState::reserved : FreePlanLineState::waitingAgentActivation;
    r.inventoryId = inventoryId;
    r.path = freePlanFulfillmentPathWire(path);
    co_return r;
}

QCoro::Task<> MockFreePlanLineRepository::confirmReservation(QString) { co_return; }

// Gives the same state on every call, whatever was reserved or acknowledged before, because the
// sample version remembers nothing.
QCoro::Task<FreePlanLineStatus> MockFreePlanLineRepository::fetchStatus() {
    co_return FreePlanLineStatus{FreePlanLineState::waitingCustomerReceived, std::nullopt};
}

QCoro::Task<std::vector<FreePlanFulfillmentHolder>> MockFreePlanLineRepository::listFulfillmentHolders(std::optional<QString>,
                                                                                                       FreePlanFulfillmentPath path) {
    switch (path) {
        case FreePlanFulfillmentPath::nearestAgent: co_return mockFreePlanAgentHolders();
        case FreePlanFulfillmentPath::representativeDelivery: co_return mockFreePlanRepresentativeHolders();
        // The eSIM path has nobody to hand the line over, so it gets an empty list instead of an
        // error.
        case FreePlanFulfillmentPath::esim: break;
    }
    co_return std::vector<FreePlanFulfillmentHolder>{};
}

QCoro::Task<FreePlanLocationDraft> MockFreePlanLineRepository::saveLocationDraft(std::optional<QString>, std::optional<double>,
                                                                                 std::optional<double>, bool) {
    co_return FreePlanLocationDraft{QStringLiteral("mock-location-draft")};
}

QCoro::Task<FreePlanLocationConfirmation> MockFreePlanLineRepository::confirmLocation(QString draftId) {
    // Echoes the id it was given, so any draft id is accepted, not just the one from
    // saveLocationDraft().
    co_return FreePlanLocationConfirmation{true, draftId};
}

// Fills in just the id and the new state; the other fields keep their defaults, unlike the
// reservation from createReservation().
QCoro::Task<FreePlanReservation> MockFreePlanLineRepository::acknowledgeCustomerReceived(QString, QString reservationId) {
    FreePlanReservation r;
    r.id = reservationId;
    r.state = FreePlanLineState::walletProvisioningPending;
    co_return r;
}

std::vector<FreePlanFulfillmentHolder> mockFreePlanAgentHolders() {
    struct Row {
        const char* id;
        QString area;
        QString distance;
        qint64 available;
        double lat, lng;
        QString address;
    };
    // A plain local on purpose of language: tr2() runs again on every call. Making the table
    // static would freeze the labels at the first call's result.
    const Row rows[] = {
        {"agent-cairo-downtown", tr2(QStringLiteral("وسط البلد"), QStringLiteral("Downtown")), tr2(QStringLiteral("1.2 كم"), QStringLiteral("1.2 km")), 6,
         30.0444, 31.2357, tr2(QStringLiteral("12 شارع طلعت حرب، وسط البلد، القاهرة"), QStringLiteral("12 Talaat Harb St, Downtown, Cairo"))},
        {"agent-cairo-nasr", tr2(QStringLiteral("مدينة نصر"), QStringLiteral("Nasr City")), tr2(QStringLiteral("4 كم"), QStringLiteral("4 km")), 3, 30.0566,
         31.33, tr2(QStringLiteral("45 شارع عباس العقاد، مدينة نصر، القاهرة"), QStringLiteral("45 Abbas El Akkad St, Nasr City, Cairo"))},
        {"agent-giza-dokki", tr2(QStringLiteral("الدقي"), QStringLiteral("Dokki")), tr2(QStringLiteral("2.5 كم"), QStringLiteral("2.5 km")), 4, 30.0383,
         31.211, tr2(QStringLiteral("8 شارع التحرير، الدقي، الجيزة"), QStringLiteral("8 Tahrir St, Dokki, Giza"))},
    };
    std::vector<FreePlanFulfillmentHolder> out;
    for (const auto& r : rows) {
        FreePlanFulfillmentHolder h;
        h.holderId = QString::fromLatin1(r.id);
        h.name = tr2(QStringLiteral("وكيل CorvelPay - "), QStringLiteral("CorvelPay agent - ")) + r.area;
        h.address = r.address;
        h.areaLabel = r.area;
        h.distanceLabel = r.distance;
        h.availableCount = r.available;
        // Agents are places to visit, so they carry an address, distance and map position but no
        // delivery fee.
        h.mapLocation = FreePlanHolderMapLocation{r.lat, r.lng};
        out.push_back(std::move(h));
    }
    return out;
}

// Couriers come to the customer, so address, distance and map position stay unset and a delivery
// fee is filled in instead.
std::vector<FreePlanFulfillmentHolder> mockFreePlanRepresentativeHolders() {
    struct Row {
        const char* id;
        QString firstName;
        QString area;
        qint64 available;
    };
    const Row rows[] = {
        {"rep-cairo-karim", tr2(QStringLiteral("كريم"), QStringLiteral("Karim")), tr2(QStringLiteral("القاهرة الكبرى"), QStringLiteral("Greater Cairo")), 5},
        {"rep-giza-mona", tr2(QStringLiteral("منى"), QStringLiteral("Mona")), tr2(QStringLiteral("الجيزة"), QStringLiteral("Giza")), 2},
    };
    std::vector<FreePlanFulfillmentHolder> out;
    for (const auto& r : rows) {
        FreePlanFulfillmentHolder h;
        h.holderId = QString::fromLatin1(r.id);
        h.name = tr2(QStringLiteral("مندوب CorvelPay - "), QStringLiteral("CorvelPay courier - ")) + r.firstName;
        h.areaLabel = r.area;
        h.availableCount = r.available;
        // In hundredths of a pound: 3000 is 30 EGP, the same amount MockDeliveryFeeService reports
        // as 30. Change the two together.
        h.deliveryFeeMinor = 3000;
        h.deliveryFeeCurrency = QStringLiteral("EGP");
        out.push_back(std::move(h));
    }
    return out;
}

// --- production: not offered yet ---

namespace {
// One place for the refusal, so every method of the production version fails with the same key.
[[noreturn]] void freeLineRefuse() { throw FreePlanLineException(QStringLiteral("free_plan_temporary_error")); }
}  // namespace

QCoro::Task<std::vector<FreePlanNumberOption>> UnavailableFreePlanLineRepository::listNumbers(FreePlanFulfillmentPath, std::optional<QString>,
                                                                                              std::optional<QString>) {
    freeLineRefuse();
    // Never reached, but a co_return is what makes this function a coroutine. The exception is
    // then stored in the task and appears when it is awaited, as with the HTTP version; without
    // this line it would escape from the call itself. The methods below follow the same pattern.
    co_return {};
}
QCoro::Task<FreePlanReservation> UnavailableFreePlanLineRepository::createReservation(std::optional<QString>, QString, QString,
                                                                                      std::optional<QString>, FreePlanFulfillmentPath) {
    freeLineRefuse();
    co_return {};
}
QCoro::Task<> UnavailableFreePlanLineRepository::confirmReservation(QString) {
    freeLineRefuse();
    co_return;
}
QCoro::Task<FreePlanLineStatus> UnavailableFreePlanLineRepository::fetchStatus() {
    freeLineRefuse();
    co_return {};
}
QCoro::Task<std::vector<FreePlanFulfillmentHolder>> UnavailableFreePlanLineRepository::listFulfillmentHolders(std::optional<QString>,
                                                                                                              FreePlanFulfillmentPath) {
    freeLineRefuse();
    co_return {};
}
QCoro::Task<FreePlanLocationDraft> UnavailableFreePlanLineRepository::saveLocationDraft(std::optional<QString>, std::optional<double>,
                                                                                        std::optional<double>, bool) {
    freeLineRefuse();
    co_return {};
}
QCoro::Task<FreePlanLocationConfirmation> UnavailableFreePlanLineRepository::confirmLocation(QString) {
    freeLineRefuse();
    co_return {};
}
QCoro::Task<FreePlanReservation> UnavailableFreePlanLineRepository::acknowledgeCustomerReceived(QString, QString) {
    freeLineRefuse();
    co_return {};
}

// The HTTP client is asked for in the staging case alone, so the other environments do not need
// one for this provider.
const di::Provider<std::shared_ptr<FreePlanLineRepository>> freePlanLineRepositoryProvider{
    "freePlanLineRepositoryProvider", [](di::Ref& ref) -> std::shared_ptr<FreePlanLineRepository> {
        switch (ref.watch(appConfigProvider).env()) {
            case AppEnv::prod: return std::make_shared<UnavailableFreePlanLineRepository>();
            case AppEnv::staging: return std::make_shared<HttpFreePlanLineRepository>(ref.watch(dioProvider));
            // Leaves the switch for the sample version below, which also catches a value outside
            // the enumerators.
            case AppEnv::dev: break;
        }
        return std::make_shared<MockFreePlanLineRepository>();
    }};
