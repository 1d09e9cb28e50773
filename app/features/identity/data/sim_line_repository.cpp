/*
 * Fetches the quote for an additional eSIM line and buys it, over HTTP or from fixed samples.
 * Failures leave the HTTP version as `SimLineException` with a short code, and a purchase failure
 * also carries a money outcome telling the caller whether money may have moved. A purchase reply
 * is therefore tested in order: transport or status failure first, then an explicit refusal, then
 * success.
 */
#include "app/features/identity/data/sim_line_repository.h"

#include "app/core/network/http_client.h"
#include "app/core/network/reply_envelope.h"
#include "app/features/identity/domain/sim_line_copy.h"

namespace {

// Returns a reference into `body`, so the body must outlive its use; the callers below keep the
// reply in the coroutine for that long.
const json::Value& simRequireData(const json::Value& body, const QString& fallback, std::optional<MoneyOutcome> outcome) {
    if (!envelope::isSuccessful(body)) throw SimLineException(fallback, outcome);
    return envelope::dataOf(body);
}

}  // namespace

bool simTransportFailure(const HttpFailure& f) {
    switch (f.kind()) {
        case HttpFailure::Kind::ConnectTimeout:
        case HttpFailure::Kind::SendTimeout:
        case HttpFailure::Kind::ReceiveTimeout:
        case HttpFailure::Kind::ConnectionError: return true;
        default: return false;
    }
}

json::Value additionalEsimLineRequestBody() {
    return json::Value(json::Object{{QStringLiteral("lineType"), QStringLiteral("ESIM")},
                                    {QStringLiteral("deliveryType"), QStringLiteral("ESIM")}});
}

// Transport failures are sorted out first, then the status decides: 403 gives `session_expired`,
// 404 gives `sim_unavailable`, and 503 or a status of 0 counts as a network error.
QString HttpSimLineRepository::mapQuoteError(const HttpFailure& f) {
    if (simTransportFailure(f)) return QStringLiteral("sim_network_error");
    const int status = f.status();
    if (status == 401 || status == 403) return QStringLiteral("session_expired");
    if (status > 0 && status < 500) return QStringLiteral("sim_unavailable");
    return QStringLiteral("sim_network_error");
}

QString HttpSimLineRepository::mapPurchaseError(const HttpFailure& f) {
    // The code in the body is tested before the status, because a known refusal would otherwise be
    // flattened into `sim_failed` or `session_expired`. With no response there is no code, and an
    // empty optional matches none of the names.
    const std::optional<QString> code = f.response() ? simBodyErrorCode(f.response()->body) : std::nullopt;
    if (code == QStringLiteral("INSUFFICIENT_BALANCE")) return QStringLiteral("sim_insufficient_balance");
    if (code == QStringLiteral("LINE_PRICE_NOT_CONFIGURED")) return QStringLiteral("sim_price_not_configured");
    if (code == QStringLiteral("ADDITIONAL_PHYSICAL_SIM_NOT_AVAILABLE")) return QStringLiteral("sim_physical_not_available");
    if (simTransportFailure(f)) return QStringLiteral("sim_network_error");
    const int status = f.status();
    if (status == 401 || status == 403) return QStringLiteral("session_expired");
    if (status > 0 && status < 500) return QStringLiteral("sim_failed");
    return QStringLiteral("sim_network_error");
}

QCoro::Task<AdditionalLineQuote> HttpSimLineRepository::getAdditionalLineQuote() {
    // A local copy keeps the client alive across the suspension even if the repository is
    // destroyed while the reply is pending.
    std::shared_ptr<HttpClient> client = client_;
    HttpResponse reply;
    try {
        const QString path = QStringLiteral("/api/v1/sim/lines/quote");
        auto task = client->get(path);
        reply = co_await std::move(task);
    } catch (const HttpFailure& f) {
        throw SimLineException(mapQuoteError(f));
    }
    // No money outcome is attached, since asking for a quote charges nothing.
    co_return AdditionalLineQuote::fromJson(simRequireData(reply.body, QStringLiteral("sim_unavailable"), std::nullopt));
}

QCoro::Task<SimLinePurchaseResult> HttpSimLineRepository::purchaseAdditionalEsimLine(QString idempotencyKey) {
    std::shared_ptr<HttpClient> client = client_;
    HttpResponse reply;
    try {
        HttpRequest r;
        r.method = "POST";
        r.path = QStringLiteral("/api/v1/sim/lines");
        r.body = additionalEsimLineRequestBody();
        // The caller's key goes out unchanged. Generating one here would make a retry look like a
        // new purchase.
        r.headers.set("Idempotency-Key", idempotencyKey.toUtf8());
        auto task = client->send(std::move(r));
        reply = co_await std::move(task);
    } catch (const HttpFailure& f) {
        // The outcome is derived from the same failure as the code, so the caller can tell a
        // refusal from an answer that was lost.
        throw SimLineException(mapPurchaseError(f), moneyOutcomeOf(f));
    }
    // An explicit refusal inside a 2xx moved nothing.
    if (envelope::refusalCode(reply.body)) {
        // Wrapping the reply as a failure lets a refusal inside a 2xx use the same code mapping as
        // one sent with an error status. `BadResponse` is not a transport kind, so it cannot end
        // up as a time-out.
        HttpFailure refused(HttpFailure::Kind::BadResponse, reply.request, reply, QStringLiteral("refused"));
        throw SimLineException(mapPurchaseError(refused), MoneyOutcome::refused);
    }
    // Any other 2xx is a purchase made, even when its reply cannot be read.
    if (!envelope::isSuccessful(reply.body)) co_return SimLinePurchaseResult{};
    co_return SimLinePurchaseResult::fromJson(envelope::dataOf(reply.body));
}

QCoro::Task<AdditionalLineQuote> MockSimLineRepository::getAdditionalLineQuote() {
    AdditionalLineQuote q;
    // The same 7500 minor units as the sample purchase charges below; change both together or the
    // quote and the charge disagree.
    q.priceMinor = MinorUnits(7500);
    q.canBuy = true;
    q.firstLineFreeUsed = true;
    q.lineCount = 1;
    q.messageAr = SimLineCopy::mockMessageAr();
    co_return q;
}

// The key is ignored, so a repeated call simply gives the same result.
QCoro::Task<SimLinePurchaseResult> MockSimLineRepository::purchaseAdditionalEsimLine(QString) {
    SimLinePurchaseResult r;
    r.chargedMinor = MinorUnits(7500);
    co_return r;
}
