#include "app/features/company/data/company_repository.h"

#include "app/core/network/http_client.h"
#include "app/core/network/path_segment.h"

namespace {

HttpRequest corporate(QByteArray method, const QString& path, std::optional<json::Object> body = std::nullopt) {
    return companyCorporateRequest(std::move(method), path, std::move(body));
}

// Ids go into the path as one segment each; a refused id sends nothing.
QString companyPath(const QString& companyId, const QString& rest = {}) { return pathSegment(companyId) + rest; }

QString memberPath(const QString& companyId, const QString& memberId, const QString& rest = {}) {
    return pathSegment(companyId) + QStringLiteral("/members/") + pathSegment(memberId) + rest;
}

// The status reply's limits; any failure of it gives an empty object.
QCoro::Task<json::Object> companyLimitsOf(QCoro::Task<json::Value> status) {
    try {
        const json::Value payload = co_await std::move(status);
        if (!payload.isObject()) co_return json::Object();
        json::Object limits;
        limits.insert(QStringLiteral("daily_limit_minor"), payload["daily_limit_minor"]);
        limits.insert(QStringLiteral("today_spent_minor"), payload["today_spent_minor"]);
        co_return limits;
    } catch (...) {
        co_return json::Object();
    }
}

}  // namespace

HttpRequest companyCorporateRequest(QByteArray method, const QString& path, std::optional<json::Object> body) {
    HttpRequest r;
    r.method = std::move(method);
    r.path = QStringLiteral("/api/v1/corporate/") + path;
    if (body) r.body = json::Value(std::move(*body));
    return r;
}

QString companyErrorCode(const HttpFailure& failure) {
    if (const auto& reply = failure.response()) {
        const json::Value& error = reply->body["error"];
        if (error.isObject()) {
            const json::Value& code = error["code"];
            if (code.isString() && !code.toString().isEmpty()) return code.toString();
        }
        if (reply->status == 404) return QStringLiteral("not_found");
    }
    return QStringLiteral("unavailable");
}

CompanyException toCompanyException(const HttpFailure& failure) {
    return CompanyException(companyErrorCode(failure), moneyOutcomeOf(std::make_exception_ptr(failure)));
}

QCoro::Task<json::Value> ApiCompanyRepository::send(HttpRequest request) {
    std::shared_ptr<HttpClient> client = client_;
    try {
        auto task = client->send(std::move(request));
        HttpResponse reply = co_await std::move(task);
        co_return reply.body.isObject() ? reply.body["data"] : json::Value();
    } catch (const HttpFailure& f) {
        throw toCompanyException(f);
    }
}

// Each operation builds its request inside the try of `send`'s caller: pathSegment refuses
// a bad id with an HttpFailure, which becomes the repository's own failure too.
#define COMPANY_REQUEST(expr)                         \
    HttpRequest companyRequest;                       \
    try {                                             \
        companyRequest = (expr);                      \
    } catch (const HttpFailure& f) {                  \
        throw toCompanyException(f);                  \
    }

QCoro::Task<std::vector<CompanyMembership>> ApiCompanyRepository::fetchMine() {
    auto task = send(corporate("GET", QStringLiteral("mine")));
    const json::Value payload = co_await std::move(task);
    std::vector<CompanyMembership> out;
    for (const json::Object& o : ContractRead::objectsOf(ContractRead::innermostOf(payload, {"items", "rows"}))) out.push_back(CompanyMembership::fromJson(o));
    co_return out;
}

QCoro::Task<CompanyBalances> ApiCompanyRepository::fetchBalances(QString companyId) {
    COMPANY_REQUEST(corporate("GET", companyPath(companyId, QStringLiteral("/balances"))));
    // The status request goes first and is not waited for until the balances are in.
    auto limitsTask = companyLimitsOf(send(corporate("GET", companyPath(companyId, QStringLiteral("/status")))));
    auto balancesTask = send(std::move(companyRequest));
    json::Value balances;
    std::exception_ptr failure;
    try {
        balances = co_await std::move(balancesTask);
    } catch (...) {
        failure = std::current_exception();
    }
    // The status request ends before any outcome leaves.
    json::Object limits = co_await std::move(limitsTask);
    if (failure) std::rethrow_exception(failure);
    if (!balances.isObject()) throw CompanyException(QStringLiteral("malformed"));
    for (const auto& [key, value] : balances.toObject()) limits.insert(key, value);
    co_return CompanyBalances::fromJson(limits);
}

QCoro::Task<std::vector<CompanyMember>> ApiCompanyRepository::fetchMembers(QString companyId) {
    COMPANY_REQUEST(corporate("GET", companyPath(companyId, QStringLiteral("/members"))));
    auto task = send(std::move(companyRequest));
    const json::Value payload = co_await std::move(task);
    std::vector<CompanyMember> out;
    for (const json::Object& o : ContractRead::objectsOf(ContractRead::innermostOf(payload, {"members", "items", "rows"}))) out.push_back(CompanyMember::fromJson(o));
    co_return out;
}

QCoro::Task<> ApiCompanyRepository::removeMember(QString companyId, QString memberId) {
    COMPANY_REQUEST(corporate("DELETE", memberPath(companyId, memberId)));
    auto task = send(std::move(companyRequest));
    co_await std::move(task);
}

QCoro::Task<> ApiCompanyRepository::reactivateMember(QString companyId, QString memberId) {
    COMPANY_REQUEST(corporate("POST", memberPath(companyId, memberId, QStringLiteral("/reactivate"))));
    auto task = send(std::move(companyRequest));
    co_await std::move(task);
}

QCoro::Task<> ApiCompanyRepository::changeRole(QString companyId, QString memberId, CompanyRole role) {
    COMPANY_REQUEST(corporate("PATCH", memberPath(companyId, memberId, QStringLiteral("/role")),
                              json::Object{{QStringLiteral("role"), companyRoleWire(role)}}));
    auto task = send(std::move(companyRequest));
    co_await std::move(task);
}

QCoro::Task<CompanyInvite> ApiCompanyRepository::invite(QString companyId, QString phone, CompanyRole role) {
    COMPANY_REQUEST(corporate("POST", companyPath(companyId, QStringLiteral("/invite")),
                              json::Object{{QStringLiteral("roleName"), companyRoleWire(role)},
                                           {QStringLiteral("phone"), phone}}));
    auto task = send(std::move(companyRequest));
    const json::Value payload = co_await std::move(task);
    co_return CompanyInvite::fromJson(payload.isObject() ? payload.toObject() : json::Object());
}
