/*
 * Gets the price of a domain type, pays for it, asks the server to promote pending types and
 * creates a store, over HTTP or against in-memory samples. Quote and recheck turn an HttpFailure
 * into an empty answer, while pay and createStore turn it into a typed exception picked from the
 * server's error code. The sample payment runs in a fixed order: authorization, membership check,
 * wallet booking, then marking the membership paid. The provider at the end picks the
 * implementation from the app environment.
 */
#include "app/features/workspaces/data/domain_billing_repository.h"

#include <QDateTime>

#include "app/core/json/json_value.h"
#include "app/core/network/http_client.h"
#include "app/core/network/http_types.h"
#include "app/core/network/path_segment.h"
#include "app/core/network/reply_envelope.h"
#include "app/core/samples/sample_money_exit.h"
#include "app/core/samples/sample_world.h"
#include "app/features/workspaces/data/domains_repository.h"

namespace {

// Gives an empty string both when no response arrived and when the body holds no error code; the
// two mapping functions below turn that into their unknown failure.
QString billingServerCode(const HttpFailure& f) {
    if (!f.response()) return {};
    return envelope::errorCode(f.response()->body).value_or(QString());
}

bool billingTextOrAbsent(const json::Value& v) { return v.isNull() || v.isString(); }

}  // namespace

// The sign is set aside first so that rounding works on the magnitude: 12350 gives 123 with 50
// left over and becomes 124, and -150 becomes -2.
QString DomainQuote::priceMajor() const {
    const bool negative = priceMinor < 0;
    const MinorUnits a = negative ? MinorUnits(-priceMinor) : priceMinor;
    MinorUnits whole = a / 100;
    if (a % 100 >= 50) whole += 1;
    const QString digits = QString::fromStdString(whole.str());
    // The minus is dropped when the rounded value is zero, so -49 reads 0 and not -0.
    return negative && whole != 0 ? QLatin1Char('-') + digits : digits;
}

// Exact where priceMajor rounds: 50000 reads 500, 12305 reads 123.05 and -5 reads -0.05.
QString DomainQuote::priceText() const {
    if (priceMinor % 100 == 0) return priceMajor();
    const bool negative = priceMinor < 0;
    const MinorUnits a = negative ? MinorUnits(-priceMinor) : priceMinor;
    // Padding to two digits keeps 5 left over as 05; without it 12305 would read 123.5.
    const QString cents = QString::fromStdString(MinorUnits(a % 100).str()).rightJustified(2, QLatin1Char('0'));
    return (negative ? QStringLiteral("-") : QString()) + QString::fromStdString(MinorUnits(a / 100).str()) + QLatin1Char('.') + cents;
}

// Gives no quote unless the whole shape is readable, so a caller never sees a half-read price.
std::optional<DomainQuote> DomainQuote::fromReply(const json::Value& body) {
    const json::Value& q = body["data"]["quote"];
    if (!q.isObject()) return std::nullopt;
    // These three texts are checked but not kept. A number or object in one of them rejects the
    // quote even when the price itself is readable.
    if (!billingTextOrAbsent(q["domainType"]) || !billingTextOrAbsent(q["currency"]) || !billingTextOrAbsent(q["billingPeriod"]))
        return std::nullopt;
    // A price that cannot be read is no quote: never a free activation by accident.
    std::optional<MinorUnits> price = tryParseMinorUnits(q["priceMinor"]);
    // Zero passes as a real price; a negative one is refused.
    if (!price || *price < 0) return std::nullopt;
    DomainQuote out;
    out.priceMinor = *price;
    return out;
}

// The what() text names just the failure. The outcome travels separately through moneyOutcome(),
// for callers that must know what became of the money.
DomainBillingException::DomainBillingException(DomainBillingFailure failure, std::optional<MoneyOutcome> outcome)
    : std::runtime_error(("DomainBillingException(" + debugName(failure) + ")").toStdString()), failure_(failure), outcome_(outcome) {}

StoreSetupException::StoreSetupException(StoreSetupFailure failure)
    : std::runtime_error(("StoreSetupException(" + debugName(failure) + ")").toStdString()), failure_(failure) {}

// The switch has no default, so a compiler that warns about unhandled enumerators can point at a
// newly added one. Unknown leaves the switch and shares the final return.
QString debugName(DomainBillingFailure f) {
    switch (f) {
    case DomainBillingFailure::insufficientBalance: return QStringLiteral("DomainBillingFailure.insufficientBalance");
    case DomainBillingFailure::alreadyActive: return QStringLiteral("DomainBillingFailure.alreadyActive");
    case DomainBillingFailure::unavailable: return QStringLiteral("DomainBillingFailure.unavailable");
    case DomainBillingFailure::unknown: break;
    }
    return QStringLiteral("DomainBillingFailure.unknown");
}

QString debugName(StoreSetupFailure f) {
    switch (f) {
    case StoreSetupFailure::nameTaken: return QStringLiteral("StoreSetupFailure.nameTaken");
    case StoreSetupFailure::notAllowed: return QStringLiteral("StoreSetupFailure.notAllowed");
    case StoreSetupFailure::unknown: break;
    }
    return QStringLiteral("StoreSetupFailure.unknown");
}

QString HttpDomainBillingRepository::pricePath(const QString& domainType) {
    return QStringLiteral("/api/v1/user-domains/price/") + pathSegment(domainType);
}

// Matches codes exactly, case included. Five server codes share one unavailable failure, and an
// unlisted or empty code ends as unknown.
DomainBillingFailure HttpDomainBillingRepository::billingFailure(const QString& code) {
    if (code == QStringLiteral("INSUFFICIENT_BALANCE")) return DomainBillingFailure::insufficientBalance;
    if (code == QStringLiteral("DOMAIN_ALREADY_ACTIVE")) return DomainBillingFailure::alreadyActive;
    static const QStringList unavailable{QStringLiteral("DOMAIN_PLAN_UNAVAILABLE"), QStringLiteral("DOMAIN_PLAN_UNPRICED"),
                                         QStringLiteral("DOMAIN_PLAN_CURRENCY_UNSUPPORTED"),
                                         QStringLiteral("DOMAIN_NOT_PENDING_PAYMENT"), QStringLiteral("DOMAIN_NOT_HELD")};
    if (unavailable.contains(code)) return DomainBillingFailure::unavailable;
    return DomainBillingFailure::unknown;
}

StoreSetupFailure HttpDomainBillingRepository::storeFailure(const QString& code) {
    if (code == QStringLiteral("BUSINESS_SLUG_TAKEN")) return StoreSetupFailure::nameTaken;
    if (code == QStringLiteral("WRONG_ACCOUNT_TYPE")) return StoreSetupFailure::notAllowed;
    return StoreSetupFailure::unknown;
}

QCoro::Task<std::optional<DomainQuote>> HttpDomainBillingRepository::quote(QString domainType) {
    // The local copy lives in the coroutine frame and keeps the client alive while the request is
    // pending, even if the repository is destroyed meanwhile.
    std::shared_ptr<HttpClient> client = client_;
    try {
        const QString path = pricePath(domainType);
        auto t = client->get(path);
        const HttpResponse reply = co_await std::move(t);
        co_return DomainQuote::fromReply(reply.body);
    } catch (const HttpFailure&) {
        co_return std::nullopt;
    }
}

// The reply body is not read: finishing without an exception is the sign of success. The key is
// sent as a header, apart from the body that names the domain type.
QCoro::Task<> HttpDomainBillingRepository::pay(QString domainType, QString idempotencyKey) {
    std::shared_ptr<HttpClient> client = client_;
    HttpRequest r;
    r.method = "POST";
    r.path = QStringLiteral("/api/v1/user-domains/pay");
    r.body = json::Value(json::Object{{QStringLiteral("domainType"), json::Value(domainType)}});
    r.headers.set("Idempotency-Key", moneyKeyOr(idempotencyKey).toUtf8());
    try {
        auto t = client->send(std::move(r));
        co_await std::move(t);
    } catch (const HttpFailure& f) {
        // With no response the failure is unknown, so the outcome worked out from the same
        // HttpFailure is what still tells the caller about the money.
        throw DomainBillingException(billingFailure(billingServerCode(f)), moneyOutcomeOf(f));
    }
}

QCoro::Task<QStringList> HttpDomainBillingRepository::recheckPending() {
    std::shared_ptr<HttpClient> client = client_;
    QStringList out;
    try {
        const QString path = QStringLiteral("/api/v1/user-domains/recheck");
        HttpRequest r;
        r.method = "POST";
        r.path = path;
        auto t = client->send(std::move(r));
        const HttpResponse reply = co_await std::move(t);
        const json::Value& promoted = reply.body["data"]["promoted"];
        // A reply without a promoted array counts as nothing promoted.
        if (!promoted.isArray()) co_return out;
        for (const json::Value& v : promoted.toArray()) {
            if (v.isNull()) continue;
            // Numbers and booleans are turned into text, nulls are skipped, and nested arrays or
            // objects match no branch and are left out.
            if (v.isString()) out.append(v.toString());
            else if (v.isNumber()) out.append(QString::fromLatin1(v.numberText()));
            else if (v.isBool()) out.append(v.toBool() ? QStringLiteral("true") : QStringLiteral("false"));
        }
    } catch (const HttpFailure&) {
    }
    // The list is filled after the reply has arrived, so a failed request ends here with an empty
    // list.
    co_return out;
}

QCoro::Task<> HttpDomainBillingRepository::createStore(QString name) {
    std::shared_ptr<HttpClient> client = client_;
    try {
        const QString path = QStringLiteral("/api/v1/onboarding/profile/business");
        json::Value body(json::Object{{QStringLiteral("businessName"), json::Value(name)}});
        auto t = client->post(path, body);
        co_await std::move(t);
    } catch (const HttpFailure& f) {
        throw StoreSetupException(storeFailure(billingServerCode(f)));
    }
}

QCoro::Task<std::optional<DomainQuote>> MockDomainBillingRepository::quote(QString) {
    DomainQuote q;
    // Minor units: 50000 is 500.00, which priceText shows as 500.
    q.priceMinor = 50000;
    co_return q;
}
QCoro::Task<> MockDomainBillingRepository::pay(QString domainType, QString) {
    // Authorization comes before any check or booking, so a refusal here leaves both the wallet
    // and the membership unchanged.
    auto asked = sampleMoneyExitAuthorized(QStringLiteral("DOMAIN_PAY"), QStringLiteral("self"));
    if (!co_await std::move(asked)) throw DomainBillingException(DomainBillingFailure::unknown, MoneyOutcome::refused);
    // The sample memberships are keyed in upper case, so the comparison below needs the type in
    // that form.
    const QString type = domainType.toUpper();
    if (domains_) {
        // As the server: only a membership waiting for its payment is paid, and only once.
        std::optional<DomainStatus> status;
        for (const UserDomain& d : domains_->mine().domains)
            if (d.domainType == type) status = d.status;
        // In the samples COMPANY is already active and is refused here, while SUPERVISOR waits for
        // payment and passes once; its second payment meets this line.
        if (status == DomainStatus::active) throw DomainBillingException(DomainBillingFailure::alreadyActive, MoneyOutcome::refused);
        // A type with no membership leaves status empty, which also differs from pendingPayment
        // and is refused as unavailable.
        if (status != DomainStatus::pendingPayment) throw DomainBillingException(DomainBillingFailure::unavailable, MoneyOutcome::refused);
    }
    // Stays in use when there is no sample world, or when no activity carries the booked
    // reference.
    QDateTime paidAt = QDateTime::currentDateTimeUtc();
    if (world_) {
        auto priced = quote(domainType);
        const std::optional<DomainQuote> q = co_await std::move(priced);
        try {
            // Booking comes before markPaid, so when the wallet refuses, the exception leaves the
            // membership unpaid.
            const QString reference = world_->book(SampleMove::fee, q ? q->priceMinor.convert_to<qint64>() : 0,
                                                   QStringLiteral("اشتراك المجال"), QStringLiteral("Domain subscription"));
            // Active from the moment the wallet's activity shows the payment.
            for (const SampleActivity& a : world_->activity())
                if (a.reference == reference) paidAt = a.at;
        } catch (const SampleWorldRefusal& refusal) {
            throw DomainBillingException(refusal.code == u"insufficient_funds" ? DomainBillingFailure::insufficientBalance
                                                                                : DomainBillingFailure::unknown,
                                         MoneyOutcome::refused);
        }
    }
    if (domains_) domains_->markPaid(type, paidAt);
}
QCoro::Task<QStringList> MockDomainBillingRepository::recheckPending() { co_return QStringList{}; }
QCoro::Task<> MockDomainBillingRepository::createStore(QString) { co_return; }

// Staging and production talk to the server. Otherwise the mock gets the sample domains
// repository, so a payment recorded there shows in that object's own membership list. The cast
// gives null for another implementation, and pay then skips its membership steps.
const di::Provider<std::shared_ptr<DomainBillingRepository>> domainBillingRepositoryProvider{
    "domainBillingRepositoryProvider", [](di::Ref& ref) -> std::shared_ptr<DomainBillingRepository> {
        const AppEnv env = ref.watch(appConfigProvider).env();
        if (env == AppEnv::staging || env == AppEnv::prod)
            return std::make_shared<HttpDomainBillingRepository>(ref.watch(dioProvider));
        return std::make_shared<MockDomainBillingRepository>(ref.watch(sampleWorldProvider),
                                                             std::dynamic_pointer_cast<MockDomainsRepository>(ref.watch(domainsRepositoryProvider)));
    }};
