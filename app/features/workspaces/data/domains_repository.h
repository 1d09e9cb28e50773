#pragma once

// The client side of the domains API: the catalogue, the user's eligibility, the user's
// memberships, and joining by claim (self-service) or by request (field operations). Every
// failure is one DomainsException code, decided by the transport kind and the status only.

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QMap>
#include <QSet>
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

// Fixed data in the runtime language. The person holds a membership of every type the catalogue
// lists, so the catalogue reads those as held; what the run changes (a paid domain, an
// application) stays for the run and every screen reads it through this one repository.
class MockDomainsRepository : public DomainsRepository {
public:
    // `shiftDays` moves the samples' fixed dates onto the run's clock (see `samplesWritten`).
    explicit MockDomainsRepository(qint64 shiftDays = 0) : shiftDays_(shiftDays) {}

    QCoro::Task<DomainCatalogBundle> fetchCatalog() override;
    QCoro::Task<DomainEligibilityBundle> fetchRequestable() override;
    QCoro::Task<UserDomainsBundle> fetchMyDomains() override;
    QCoro::Task<DomainClaimResult> claimDomain(QString domainType) override;
    QCoro::Task<DomainRequestResult> requestDomain(QString domainType) override;

    // The day the fixed activation dates were written against.
    static QDate samplesWritten() { return QDate(2026, 7, 2); }
    static DomainCatalogBundle catalogSample();
    // What the catalogue offers someone who holds none of its domains.
    static DomainEligibilityBundle offeredSample();
    // The catalogue's eligibility for the holder of `mine`: a type held in any state but refused
    // or ended is held; a refused field application may be filed again; the rest as offered.
    static DomainEligibilityBundle eligibilityFor(const UserDomainsBundle& mine);
    static UserDomainsBundle myDomainsSample(qint64 shiftDays = 0);
    // The answers to someone who holds none of the catalogue's domains.
    static DomainClaimResult claimSample(const QString& domainType);
    static DomainRequestResult requestSample(const QString& domainType);

    // The memberships as the run holds them now.
    UserDomainsBundle mine() const;
    // A membership waiting for its payment is active from `at` on, for the run; paid once.
    void markPaid(const QString& domainType, const QDateTime& at);

private:
    qint64 shiftDays_ = 0;
    QHash<QString, QString> paid_;  // type -> when it was paid
    QSet<QString> applied_;         // types applied for in this run, under review
};

extern const di::Provider<std::shared_ptr<DomainsRepository>> domainsRepositoryProvider;
