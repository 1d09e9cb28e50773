/*
 * Holds the plain value types for a deal's archive, seal and obligations, and the repository that
 * fills them over HTTP. load() gathers everything into a DealSealHome, quote() gives the fee
 * before issue() creates the seal, and confirmObligation() records one party's confirmation.
 */
#pragma once

#include <QDateTime>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>
#include <vector>

#include "app/core/network/http_client.h"
#include "app/features/trades/domain/trade_exception.h"

struct DealArchive {
    qint64 version = 0;
    QString contentHash;
    std::optional<QDateTime> archivedAt;
    // Stays true when the server sends no integrity field.
    bool intact = true;
};

struct ArchiveVersion {
    qint64 version = 0;
    std::optional<QDateTime> archivedAt;
    bool tampered = false;
};

struct DealSeal {
    QString sealNumber;
    // This and chainHash come from the seal's certificate, so they are filled by load() and left
    // empty by issue().
    std::optional<QString> legalStatement;
    std::optional<QString> chainHash;
    QString status;
    QString verificationUrl;
    std::optional<QDateTime> issuedAt;
    std::optional<QString> feeCharged;
};

struct DealObligation {
    QString id;
    QString title;
    std::optional<QDateTime> dueAt;
    bool confirmedByPayer = false;
    bool confirmedByBeneficiary = false;
};

struct DealSealHome {
    // Empty when the server reports no archive; the seal and obligations can still be present.
    std::optional<DealArchive> archive;
    std::vector<ArchiveVersion> versions;
    std::optional<DealSeal> seal;
    std::vector<DealObligation> obligations;
};

struct SealQuote {
    QString feeMinor = QStringLiteral("0");
    QString currency = QStringLiteral("EGP");
};

// A deal's archived contract, its seal and obligations. The deal id is the contract id.
class DealSealRepository {
public:
    // The client must not be null, as the requests use it without a check.
    explicit DealSealRepository(std::shared_ptr<HttpClient> client) : client_(std::move(client)) {}
    virtual ~DealSealRepository() = default;

    // The server's `error.code` (or a text `error`); else "not_found" for 404, "unavailable".
    static QString codeOf(const HttpFailure& failure);

    QCoro::Task<DealSealHome> load(QString tradeId);
    QCoro::Task<SealQuote> quote(QString tradeId);
    QCoro::Task<DealSeal> issue(QString tradeId, QString idempotencyKey);
    QCoro::Task<void> confirmObligation(QString obligationId, bool asPayer);

private:
    QCoro::Task<json::Object> send(HttpRequest request);  // throws HttpFailure
    std::shared_ptr<HttpClient> client_;
};
