#pragma once

// The company's gateway to the corporate service ("/api/v1/corporate"): memberships,
// balances and members. Every request failure becomes a CompanyException with one code.

#include <QString>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>
#include <vector>

#include "app/features/company/domain/company_records.h"

class HttpClient;
class HttpFailure;
struct HttpRequest;
struct HttpResponse;

// A request to the corporate API; `path` follows its base.
HttpRequest companyCorporateRequest(QByteArray method, const QString& path, std::optional<json::Object> body = std::nullopt);

class CompanyRepository {
public:
    virtual ~CompanyRepository() = default;
    virtual QCoro::Task<std::vector<CompanyMembership>> fetchMine() = 0;
    virtual QCoro::Task<CompanyBalances> fetchBalances(QString companyId) = 0;
    virtual QCoro::Task<std::vector<CompanyMember>> fetchMembers(QString companyId) = 0;
    virtual QCoro::Task<> removeMember(QString companyId, QString memberId) = 0;
    virtual QCoro::Task<> reactivateMember(QString companyId, QString memberId) = 0;
    virtual QCoro::Task<> changeRole(QString companyId, QString memberId, CompanyRole role) = 0;
    virtual QCoro::Task<CompanyInvite> invite(QString companyId, QString phone, CompanyRole role) = 0;
};

// The code of a failed request: the reply's "error"."code" when it is a non-empty text, else
// "not_found" for a 404, else "unavailable".
QString companyErrorCode(const HttpFailure& failure);
CompanyException toCompanyException(const HttpFailure& failure);

class ApiCompanyRepository : public CompanyRepository {
public:
    explicit ApiCompanyRepository(std::shared_ptr<HttpClient> client) : client_(std::move(client)) {}

    QCoro::Task<std::vector<CompanyMembership>> fetchMine() override;
    QCoro::Task<CompanyBalances> fetchBalances(QString companyId) override;
    QCoro::Task<std::vector<CompanyMember>> fetchMembers(QString companyId) override;
    QCoro::Task<> removeMember(QString companyId, QString memberId) override;
    QCoro::Task<> reactivateMember(QString companyId, QString memberId) override;
    QCoro::Task<> changeRole(QString companyId, QString memberId, CompanyRole role) override;
    QCoro::Task<CompanyInvite> invite(QString companyId, QString phone, CompanyRole role) override;

private:
    // One request; the reply's payload ("data"), null when the body is empty.
    QCoro::Task<json::Value> send(HttpRequest request);
    std::shared_ptr<HttpClient> client_;
};
