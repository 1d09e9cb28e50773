#pragma once

// The company's KYB file (profile and papers), its supplier deals and the treasury's card
// top-up, on the corporate service. Paper photos go to the storage address the backend hands
// out through a plain client of the repository's own (no session headers) and only when the
// address passes the transfer check.

#include <QByteArray>
#include <QString>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

#include "app/core/network/transfer_address.h"
#include "app/features/company/domain/company_records.h"

class HttpClient;
struct HttpRequest;

struct CompanyDealDraft {
    qint64 amountMinor = 0;
    QString deliveryType;
    QString description;
    std::optional<QString> sellerAccount;
    std::optional<QString> sellerPhone;
    QString title;
};

class CompanySetupRepository {
public:
    virtual ~CompanySetupRepository() = default;
    virtual QCoro::Task<CompanySetup> fetchSetup() = 0;
    virtual QCoro::Task<CompanySetup> saveProfile(CompanyProfile profile) = 0;
    virtual QCoro::Task<> submit() = 0;
    virtual QCoro::Task<> uploadPaper(QString paperType, QByteArray photo, QString contentType) = 0;
    virtual QCoro::Task<> removePaper(QString paperId) = 0;
    virtual QCoro::Task<CompanyDeals> fetchDeals(QString companyId) = 0;
    virtual QCoro::Task<QString> createDeal(QString companyId, CompanyDealDraft draft) = 0;
    // `key` travels as "Idempotency-Key": one per confirmed action, kept across its retries.
    virtual QCoro::Task<> confirmDeal(QString companyId, QString dealId, QString key) = 0;
    virtual QCoro::Task<QString> fundDeal(QString companyId, QString dealId, QString key) = 0;
    virtual QCoro::Task<CompanyTopup> createTopup(QString companyId, qint64 amountMinor, QString key) = 0;
    virtual QCoro::Task<bool> topupCredited(QString companyId, QString orderId) = 0;
};

class ApiCompanySetupRepository : public CompanySetupRepository {
public:
    ApiCompanySetupRepository(std::shared_ptr<HttpClient> client, std::shared_ptr<HttpClient> uploadClient,
                              TransferAddressCheck uploads = httpsTransfersOnly());

    QCoro::Task<CompanySetup> fetchSetup() override;
    QCoro::Task<CompanySetup> saveProfile(CompanyProfile profile) override;
    QCoro::Task<> submit() override;
    QCoro::Task<> uploadPaper(QString paperType, QByteArray photo, QString contentType) override;
    QCoro::Task<> removePaper(QString paperId) override;
    QCoro::Task<CompanyDeals> fetchDeals(QString companyId) override;
    QCoro::Task<QString> createDeal(QString companyId, CompanyDealDraft draft) override;
    QCoro::Task<> confirmDeal(QString companyId, QString dealId, QString key) override;
    QCoro::Task<QString> fundDeal(QString companyId, QString dealId, QString key) override;
    QCoro::Task<CompanyTopup> createTopup(QString companyId, qint64 amountMinor, QString key) override;
    QCoro::Task<bool> topupCredited(QString companyId, QString orderId) override;

private:
    // One request; the payload when it is an object, else an empty object.
    QCoro::Task<json::Object> data(HttpRequest request);
    std::shared_ptr<HttpClient> client_;
    std::shared_ptr<HttpClient> uploadClient_;
    TransferAddressCheck uploads_;
};
