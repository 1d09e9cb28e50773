#pragma once

#include <QCoro/QCoroTask>
#include <QString>

#include <map>
#include <memory>
#include <vector>

#include "app/core/json/json_value.h"
#include "app/core/network/http_client.h"
#include "app/features/contracts/domain/custody_records.h"

// In this order; the wire text of `returned` is "return".
enum class IncidentReportType { damage, loss, returned };

QString incidentReportTypeToWire(IncidentReportType type);

// What the report dialog gives: the description exactly as typed.
struct NewIncidentInput {
    IncidentReportType type = IncidentReportType::damage;
    QString description;

    // {"inventoryId", "reportType", "description" only when the trimmed text is not empty}.
    json::Object toRequestBody(const QString& inventoryId) const;
};

// The custody API. Transport failures and replies of the wrong shape are CustodyException;
// anything else passes through.
class CustodyRepository {
public:
    virtual ~CustodyRepository() = default;
    virtual QCoro::Task<std::vector<CustodyLine>> fetchMyInventory() = 0;
    virtual QCoro::Task<std::vector<CustodyHandoff>> fetchPendingHandoffs() = 0;
    virtual QCoro::Task<CustodyLineHistory> fetchLineHistory(QString inventoryId) = 0;
    virtual QCoro::Task<void> receiveHandoff(QString handoffId) = 0;
    virtual QCoro::Task<void> fileIncident(QString inventoryId, NewIncidentInput input) = 0;
};

// The code for one transport failure; only the status decides, never the error body.
// `notFoundCode` is what a 404 means for the operation.
QString custodyFailureCode(const HttpFailure& failure, const QString& notFoundCode);

class HttpCustodyRepository : public CustodyRepository {
public:
    explicit HttpCustodyRepository(std::shared_ptr<HttpClient> client) : client_(std::move(client)) {}
    QCoro::Task<std::vector<CustodyLine>> fetchMyInventory() override;
    QCoro::Task<std::vector<CustodyHandoff>> fetchPendingHandoffs() override;
    QCoro::Task<CustodyLineHistory> fetchLineHistory(QString inventoryId) override;
    QCoro::Task<void> receiveHandoff(QString handoffId) override;
    QCoro::Task<void> fileIncident(QString inventoryId, NewIncidentInput input) override;

private:
    QCoro::Task<HttpResponse> call(HttpRequest request, QString notFoundCode);
    std::shared_ptr<HttpClient> client_;
};

// Custody is not offered: every operation fails at once, nothing is sent.
class UnavailableCustodyRepository : public CustodyRepository {
public:
    QCoro::Task<std::vector<CustodyLine>> fetchMyInventory() override;
    QCoro::Task<std::vector<CustodyHandoff>> fetchPendingHandoffs() override;
    QCoro::Task<CustodyLineHistory> fetchLineHistory(QString inventoryId) override;
    QCoro::Task<void> receiveHandoff(QString handoffId) override;
    QCoro::Task<void> fileIncident(QString inventoryId, NewIncidentInput input) override;
};

// Samples of the development environment, answered at once. A received hand-off leaves
// the pending list; filed reports are kept in `filedReports()`.
class MockCustodyRepository : public CustodyRepository {
public:
    MockCustodyRepository();
    QCoro::Task<std::vector<CustodyLine>> fetchMyInventory() override;
    QCoro::Task<std::vector<CustodyHandoff>> fetchPendingHandoffs() override;
    QCoro::Task<CustodyLineHistory> fetchLineHistory(QString inventoryId) override;
    QCoro::Task<void> receiveHandoff(QString handoffId) override;
    QCoro::Task<void> fileIncident(QString inventoryId, NewIncidentInput input) override;

    const std::vector<std::pair<QString, NewIncidentInput>>& filedReports() const { return filed_; }

private:
    // Pending hand-offs in insertion order; ids are unique.
    std::vector<CustodyHandoff> pending_;
    std::vector<std::pair<QString, NewIncidentInput>> filed_;
};
