#pragma once

#include <QPointer>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

#include "app/core/money/money_write.h"
#include "app/features/contracts/data/contract_proof_files.h"

class QVBoxLayout;
namespace di {
class ProviderContainer;
}

// "150.00 EGP" for a price in minor units; nothing when the price does not read, so the
// purchase is not offered at a made-up "0.00".
std::optional<QString> contractProofPriceLabel(const QString& priceMinor);
// The refusal code of a failed purchase: the reply's "error"."code", or a coded error's code.
std::optional<QString> contractProofRefusalCode(std::exception_ptr failure);

// The contract's sealed proof files: list, purchase (a money exit of the shared client) and
// hand-off of one file.
class ContractProofFileCard : public QWidget {
    Q_OBJECT
public:
    ContractProofFileCard(di::ProviderContainer& container, QString contractId, bool identityVerified, QWidget* parent = nullptr);

    QCoro::Task<void> load();
    QCoro::Task<void> request();
    QCoro::Task<void> open(QString fileId, QString proofNumber);

    const std::optional<ContractProofFilesDto>& list() const { return list_; }
    bool requesting() const { return requesting_; }
    const std::optional<QString>& openingId() const { return openingId_; }

private:
    void rebuild();
    std::shared_ptr<ContractProofFileRepository> repository() const;

    di::ProviderContainer& container_;
    QString contractId_;
    bool identityVerified_;
    std::optional<ContractProofFilesDto> list_;
    bool requesting_ = false;
    std::optional<QString> openingId_;
    MoneyWrite proofPay_;
    QVBoxLayout* layout_;
};
