#pragma once

#include <QDateTime>
#include <QString>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>
#include <vector>

#include "app/core/json/json_value.h"

class HttpClient;

struct ContractProofFileDto {
    QString id;
    QString proofNumber;
    std::optional<QDateTime> createdAt;
    QString priceMinor;
    QString currency;
    QString documentHash;
    QString verifyUrl;
    static ContractProofFileDto fromJson(const json::Object& json);
    bool operator==(const ContractProofFileDto&) const = default;
};

struct ContractProofFilesDto {
    bool enabled = false;
    QString priceMinor;  // as received; "" when absent
    QString currency;
    std::vector<ContractProofFileDto> files;
    static ContractProofFilesDto fromJson(const json::Object& json);
    bool operator==(const ContractProofFilesDto&) const = default;
};

struct ContractProofFileIssued {
    QString id;
    QString proofNumber;
};

// The proof files of one contract. HTTP failures reach the caller as they are, so the
// card reads the refusal's code and text from the reply.
class ContractProofFileRepository {
public:
    virtual ~ContractProofFileRepository() = default;
    // Nothing when the reply's "data" is not an object.
    virtual QCoro::Task<std::optional<ContractProofFilesDto>> fetchList(QString contractId) = 0;
    // Nothing when the reply named no new file.
    virtual QCoro::Task<std::optional<ContractProofFileIssued>> request(QString contractId, QString requestKey, QString expectedPriceMinor) = 0;
    virtual QCoro::Task<QString> download(QString contractId, QString fileId) = 0;
};

class HttpContractProofFileRepository : public ContractProofFileRepository {
public:
    explicit HttpContractProofFileRepository(std::shared_ptr<HttpClient> client) : client_(std::move(client)) {}
    QCoro::Task<std::optional<ContractProofFilesDto>> fetchList(QString contractId) override;
    QCoro::Task<std::optional<ContractProofFileIssued>> request(QString contractId, QString requestKey, QString expectedPriceMinor) override;
    QCoro::Task<QString> download(QString contractId, QString fileId) override;
    static QString basePath(const QString& contractId);

private:
    std::shared_ptr<HttpClient> client_;
};

// "dev" only: a price, and each purchase issues one more file.
class MockContractProofFileRepository : public ContractProofFileRepository {
public:
    QCoro::Task<std::optional<ContractProofFilesDto>> fetchList(QString contractId) override;
    QCoro::Task<std::optional<ContractProofFileIssued>> request(QString contractId, QString requestKey, QString expectedPriceMinor) override;
    QCoro::Task<QString> download(QString contractId, QString fileId) override;

private:
    std::vector<ContractProofFileDto> files_;
};
