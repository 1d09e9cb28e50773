/*
 * Lists the eSIM numbers on offer, reserves one and confirms the reservation, either over HTTP or
 * from fixed samples. Each HTTP call takes the same path: build the request, await the client,
 * turn an HttpFailure into an EsimNumberException through that call's map function, then unwrap
 * the reply's envelope and parse it. Callers therefore see short error codes rather than HTTP
 * details. A confirmation needs the id of an earlier reservation, and the repository itself
 * remembers nothing between the two calls.
 */
#include "app/features/identity/data/esim_number_repository.h"

#include "app/core/money/idempotency_key.h"
#include "app/core/network/http_client.h"
#include "app/core/network/path_segment.h"
#include "app/core/network/reply_envelope.h"
#include "app/features/identity/data/sim_line_repository.h"

namespace {

// The result is a reference obtained from the body, so the caller has to keep the reply alive
// while reading it. A reply that arrived but reports no success throws with the caller's own code.
const json::Value& esimRequireData(const json::Value& body, const QString& fallback) {
    if (!envelope::isSuccessful(body)) throw EsimNumberException(fallback);
    return envelope::dataOf(body);
}

// Shared by reserve and confirm, so an unsuccessful envelope and a missing or non-object
// "reservation" both end as "malformed_response" in either call.
EsimNumberReservation esimParseReservation(const json::Value& body) {
    const json::Value& data = esimRequireData(body, QStringLiteral("malformed_response"));
    const json::Value& r = data["reservation"];
    if (!r.isObject()) throw EsimNumberException(QStringLiteral("malformed_response"));
    return EsimNumberReservation::fromJson(r);
}

// The order of the tests decides the code: transport failures first, then the session, then other
// statuses below 500. With `other` set to "esim_reserve_failed", a 404 gives that code, while a
// 503 or a status of 0 gives "esim_number_network_error". A 403 counts as an expired session only
// when `forbiddenIsSession` is set; otherwise it gives `other`.
QString esimByStatus(const HttpFailure& f, bool forbiddenIsSession, const char* other) {
    if (simTransportFailure(f)) return QStringLiteral("esim_number_network_error");
    const int status = f.status();
    if (status == 401 || (forbiddenIsSession && status == 403)) return QStringLiteral("session_expired");
    if (status > 0 && status < 500) return QString::fromLatin1(other);
    return QStringLiteral("esim_number_network_error");
}

// Nothing when no reply came back. An empty optional equals none of the codes it is compared with,
// so the callers fall through to esimByStatus.
std::optional<QString> esimBodyCode(const HttpFailure& f) {
    return f.response() ? simBodyErrorCode(f.response()->body) : std::nullopt;
}

}  // namespace

// Takes the inventory id first, the reverse of reserveEsimNumber. Both are QString, so swapped
// arguments would still compile.
json::Value reserveEsimNumberRequestBody(const QString& inventoryId, const QString& idempotencyKey) {
    return json::Value(json::Object{{QStringLiteral("inventory_id"), inventoryId},
                                    {QStringLiteral("path"), QStringLiteral("ESIM")},
                                    {QStringLiteral("idempotency_key"), idempotencyKey}});
}

QString HttpEsimNumberRepository::mapReadError(const HttpFailure& f) { return esimByStatus(f, true, "esim_numbers_unavailable"); }

// The body's code is looked at before the status because it says more: a 409 with NUMBER_NOT_FOUND
// gives "esim_number_not_available", while a 409 without a known code gives only
// "esim_reserve_failed".
QString HttpEsimNumberRepository::mapReserveError(const HttpFailure& f) {
    const auto code = esimBodyCode(f);
    if (code == QStringLiteral("NUMBER_NOT_AVAILABLE") || code == QStringLiteral("NUMBER_NOT_FOUND") ||
        code == QStringLiteral("INVENTORY_HOLDER_MISMATCH"))
        return QStringLiteral("esim_number_not_available");
    if (code == QStringLiteral("RESERVATION_ALREADY_ACTIVE")) return QStringLiteral("esim_reservation_active");
    return esimByStatus(f, true, "esim_reserve_failed");
}

// A 403 is not read as an expired session here. With KYC_REQUIRED in the body it gives
// "esim_kyc_required", and without a known code "esim_confirm_failed"; a 401 without a known code
// still gives "session_expired".
QString HttpEsimNumberRepository::mapConfirmError(const HttpFailure& f) {
    const auto code = esimBodyCode(f);
    if (code == QStringLiteral("KYC_REQUIRED")) return QStringLiteral("esim_kyc_required");
    if (code == QStringLiteral("RESERVATION_EXPIRED")) return QStringLiteral("esim_reservation_expired");
    if (code == QStringLiteral("RESERVATION_NOT_FOUND")) return QStringLiteral("esim_reservation_not_found");
    return esimByStatus(f, false, "esim_confirm_failed");
}

QCoro::Task<std::vector<AvailableEsimNumber>> HttpEsimNumberRepository::listAvailableEsimNumbers() {
    // This copy keeps the client alive while the coroutine is suspended, even if the repository is
    // destroyed meanwhile. After the await only locals and static functions are used.
    std::shared_ptr<HttpClient> client = client_;
    HttpResponse reply;
    try {
        HttpRequest r;
        r.path = QStringLiteral("/api/v1/activation/numbers");
        r.query = {{QStringLiteral("type"), QStringLiteral("ESIM")}};
        auto task = client->send(std::move(r));
        reply = co_await std::move(task);
    } catch (const HttpFailure& f) {
        throw EsimNumberException(mapReadError(f));
    }
    const json::Value& numbers = esimRequireData(reply.body, QStringLiteral("esim_numbers_unavailable"))["numbers"];
    if (!numbers.isArray()) throw EsimNumberException(QStringLiteral("esim_numbers_unavailable"));
    std::vector<AvailableEsimNumber> out;
    // An entry that tryFromJson turns down is left out instead of failing the whole list, so the
    // result can be shorter than the array, or empty.
    for (const json::Value& v : numbers.toArray())
        if (auto n = AvailableEsimNumber::tryFromJson(v)) out.push_back(std::move(*n));
    co_return out;
}

// The caller supplies the idempotency key and it is sent unchanged, so a retry of the same
// reservation can carry the same key.
QCoro::Task<EsimNumberReservation> HttpEsimNumberRepository::reserveEsimNumber(QString idempotencyKey, QString inventoryId) {
    std::shared_ptr<HttpClient> client = client_;
    HttpResponse reply;
    try {
        const QString path = QStringLiteral("/api/v1/activation/reservations");
        auto task = client->post(path, reserveEsimNumberRequestBody(inventoryId, idempotencyKey));
        reply = co_await std::move(task);
    } catch (const HttpFailure& f) {
        // The exception also carries the money outcome derived from the failure, which the list
        // and confirm calls do not pass on.
        throw EsimNumberException(mapReserveError(f), moneyOutcomeOf(f));
    }
    co_return esimParseReservation(reply.body);
}

QCoro::Task<EsimNumberReservation> HttpEsimNumberRepository::confirmReservation(QString reservationId) {
    std::shared_ptr<HttpClient> client = client_;
    // The id becomes part of the URL path, so an id that is not allowed there is refused before
    // any request is sent, with the same code as a confirmation the server turned down.
    if (!isAllowedPathSegment(reservationId)) throw EsimNumberException(QStringLiteral("esim_confirm_failed"));
    HttpResponse reply;
    try {
        const QString path = QStringLiteral("/api/v1/activation/reservations/") + pathSegment(reservationId) + QStringLiteral("/confirm");
        HttpRequest r;
        r.method = "POST";
        r.path = path;
        auto task = client->send(std::move(r));
        reply = co_await std::move(task);
    } catch (const HttpFailure& f) {
        throw EsimNumberException(mapConfirmError(f));
    }
    co_return esimParseReservation(reply.body);
}

// Must stay non-empty, since both mock calls below take its front element.
std::vector<AvailableEsimNumber> MockEsimNumberRepository::samples() {
    const auto make = [](const char* id, const char* msisdn, const char* region, const char* tier) {
        AvailableEsimNumber n;
        n.id = QString::fromLatin1(id);
        n.msisdn = QString::fromLatin1(msisdn);
        n.provider = QStringLiteral("Corvel");
        n.region = QString::fromLatin1(region);
        n.tier = QString::fromLatin1(tier);
        return n;
    };
    return {make("mock-inv-1", "201001234567", "Cairo", "STANDARD"), make("mock-inv-2", "201112345678", "Giza", "STANDARD"),
            make("mock-inv-3", "201277777777", "Cairo", "GOLD")};
}

QCoro::Task<std::vector<AvailableEsimNumber>> MockEsimNumberRepository::listAvailableEsimNumbers() { co_return samples(); }

QCoro::Task<EsimNumberReservation> MockEsimNumberRepository::reserveEsimNumber(QString, QString inventoryId) {
    const auto all = samples();
    // An unknown inventory id falls back to the first sample rather than failing. Asking for "x"
    // gives reservation "mock-res-x" on inventory "mock-inv-1".
    AvailableEsimNumber chosen = all.front();
    for (const auto& n : all)
        if (n.id == inventoryId) chosen = n;
    const QDateTime now = clock_();
    EsimNumberReservation r;
    r.id = QStringLiteral("mock-res-") + inventoryId;
    r.inventoryId = chosen.id;
    r.msisdn = chosen.msisdn;
    r.createdAt = now;
    // Fifteen minutes: reserved at 12:00, it expires at 12:15.
    r.expiresAt = now.addSecs(900);
    co_return r;
}

// Nothing is kept from reserveEsimNumber, so any id is confirmed as given and the number reported
// is the first sample's. One clock reading serves as both creation and confirmation time, and the
// expiry lies an hour after it.
QCoro::Task<EsimNumberReservation> MockEsimNumberRepository::confirmReservation(QString reservationId) {
    const QDateTime now = clock_();
    const AvailableEsimNumber first = samples().front();
    EsimNumberReservation r;
    r.id = reservationId;
    r.inventoryId = first.id;
    r.msisdn = first.msisdn;
    r.createdAt = now;
    r.confirmedAt = now;
    r.expiresAt = now.addSecs(3600);
    co_return r;
}
