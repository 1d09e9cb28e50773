#pragma once

// The client side of the domains API: the catalogue, the user's eligibility, the user's
// memberships, and joining by claim (self-service) or by request (field operations). Every
// failure is one DomainsException code, decided by the transport kind and the status only.

#include <QDateTime>
#include <QHash>
#include <QMap>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

#include "app/core/config/app_config.h"
#include "app/core/di/provider.h"
#include "app/core/network/network_providers.h"
#include "app/core/network/server_refusals.h"
#include "app/features/workspaces/domain/domain_values.h"

class HttpClient;
class HttpFailure;

namespace domains_code {
inline const QString network = QStringLiteral("domains_network_error");
inline const QString session = QStringLiteral("session_required");
inline const QString notAuthorized = QStringLiteral("domains_not_authorized");
inline const QString temporary = QStringLiteral("domains_temporary_error");
inline const QString malformed = QStringLiteral("malformed_response");
}  // namespace domains_code

class DomainsException : public std::runtime_error, public CodedError {
public:
    explicit DomainsException(QString code)
        : std::runtime_error(("DomainsException(" + code + ")").toStdString()), code_(std::move(code)) {}
    QString code() const override { return code_; }

private:
    QString code_;
};

struct DomainCatalogEntry {
    QString domainType;
    DomainClass domainClass = DomainClass::unknown;
    DomainActivationMode activationMode = DomainActivationMode::unknown;
    bool requiresKyc = false;
    std::optional<QString> displayName;
    std::optional<QString> description;
    std::optional<QString> extraRequirements;
    bool operator==(const DomainCatalogEntry&) const = default;
    // None unless a visible, active entry with a usable type.
    static std::optional<DomainCatalogEntry> tryFromJson(const json::Value& value);
};

struct DomainCatalogBundle {
    std::vector<DomainCatalogEntry> entries;
    bool isEmpty() const { return entries.empty(); }
};

struct DomainEligibilityBundle {
    QMap<QString, DomainEligibility> byType;
    // Upper-cased, not trimmed.
    const DomainEligibility* forType(const QString& type) const;
};

struct UserDomain {
    QString id;
    QString domainType;
    DomainClass domainClass = DomainClass::unknown;
    DomainStatus status = DomainStatus::unknown;
    std::optional<QString> billing;
    std::optional<QString> activatedAt;
    std::optional<QString> rejectReason;
    bool operator==(const UserDomain&) const = default;
    static std::optional<UserDomain> tryFromJson(const json::Value& value);
};

struct UserDomainsBundle {
    std::vector<UserDomain> domains;
    bool isEmpty() const { return domains.empty(); }
    bool hasActiveFieldOps() const;
};

struct DomainClaimResult {
    DomainEligibilityOutcome outcome = DomainEligibilityOutcome::unknown;
    bool claimed = false;
    std::optional<DomainStatus> resultingStatus;
    QStringList reasons;
    std::optional<UserDomain> domain;
    static std::optional<DomainClaimResult> tryFromJson(const json::Value& object);
};

// The lists under "domains", else "items"; anything but an array gives the empty bundle.
DomainCatalogBundle readDomainCatalog(const json::Value& data);
DomainEligibilityBundle readDomainEligibility(const json::Value& data);
UserDomainsBundle readUserDomains(const json::Value& data);

class DomainsRepository {
public:
    virtual ~DomainsRepository() = default;
    virtual QCoro::Task<DomainCatalogBundle> fetchCatalog() = 0;
    virtual QCoro::Task<DomainEligibilityBundle> fetchRequestable() = 0;
    virtual QCoro::Task<UserDomainsBundle> fetchMyDomains() = 0;
    virtual QCoro::Task<DomainClaimResult> claimDomain(QString domainType) = 0;
    virtual QCoro::Task<DomainRequestResult> requestDomain(QString domainType) = 0;
};

class HttpDomainsRepository : public DomainsRepository {
public:
    explicit HttpDomainsRepository(std::shared_ptr<HttpClient> client) : client_(std::move(client)) {}
    QCoro::Task<DomainCatalogBundle> fetchCatalog() override;
    QCoro::Task<DomainEligibilityBundle> fetchRequestable() override;
    QCoro::Task<UserDomainsBundle> fetchMyDomains() override;
    QCoro::Task<DomainClaimResult> claimDomain(QString domainType) override;
    QCoro::Task<DomainRequestResult> requestDomain(QString domainType) override;

    // The code of a failed request: time-outs and lost connections, then by status.
    static QString mapError(const HttpFailure& failure);

private:
    static QCoro::Task<json::Value> getData(std::shared_ptr<HttpClient> client, QString path);
    static QCoro::Task<json::Value> postData(std::shared_ptr<HttpClient> client, QString path, QString domainType);
    std::shared_ptr<HttpClient> client_;
};

// Production: every call is refused at once, nothing sent.
class UnavailableDomainsRepository : public DomainsRepository {
public:
    QCoro::Task<DomainCatalogBundle> fetchCatalog() override;
    QCoro::Task<DomainEligibilityBundle> fetchRequestable() override;
    QCoro::Task<UserDomainsBundle> fetchMyDomains() override;
    QCoro::Task<DomainClaimResult> claimDomain(QString domainType) override;
    QCoro::Task<DomainRequestResult> requestDomain(QString domainType) override;
};

// Fixed data in the runtime language; keeps no state.
class MockDomainsRepository : public DomainsRepository {
public:
    QCoro::Task<DomainCatalogBundle> fetchCatalog() override;
    QCoro::Task<DomainEligibilityBundle> fetchRequestable() override;
    QCoro::Task<UserDomainsBundle> fetchMyDomains() override;
    QCoro::Task<DomainClaimResult> claimDomain(QString domainType) override;
    QCoro::Task<DomainRequestResult> requestDomain(QString domainType) override;

    static DomainCatalogBundle catalogSample();
    static DomainEligibilityBundle eligibilitySample();
    static UserDomainsBundle myDomainsSample();
    static DomainClaimResult claimSample(const QString& domainType);
    static DomainRequestResult requestSample(const QString& domainType);

    // A membership waiting for its payment is active from the payment on, for the run.
    void markPaid(const QString& domainType) {
        const QString type = domainType.toUpper();
        if (!paid_.contains(type)) paid_.insert(type, QDateTime::currentDateTimeUtc().toString(Qt::ISODate));
    }

private:
    QHash<QString, QString> paid_;  // type -> when it was paid
};

extern const di::Provider<std::shared_ptr<DomainsRepository>> domainsRepositoryProvider;
