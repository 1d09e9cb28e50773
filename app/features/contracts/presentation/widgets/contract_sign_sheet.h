#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

#include "app/features/contracts/domain/contract.h"

class QLabel;
class ContractCenterController;
class GoldCtaButton;
class ModalOverlay;
class QLineEdit;
class QPushButton;

// Signing with a one-time code: ask for the code, then sign with it. All server work goes
// through the contract centre, so the list follows the signature.
class ContractSignSheet : public QWidget {
    Q_OBJECT
public:
    ContractSignSheet(std::shared_ptr<ContractCenterController> center, QString contractId, QString contractNumber,
                      ModalOverlay* overlay);  // null outside a sheet

    QCoro::Task<void> requestCode();
    QCoro::Task<void> sign();

    bool codeSent() const { return codeSent_; }
    bool requesting() const { return requesting_; }
    bool signing() const { return signing_; }
    QString errorText() const { return error_; }
    QLineEdit* codeField() const { return code_; }

private:
    void rebuild();

    std::shared_ptr<ContractCenterController> center_;
    QString contractId_;
    QPointer<ModalOverlay> overlay_;
    bool requesting_ = false;
    bool signing_ = false;
    bool codeSent_ = false;
    bool done_ = false;
    QString error_;
    GoldCtaButton* sendButton_ = nullptr;
    QWidget* codeStage_ = nullptr;
    QLineEdit* code_ = nullptr;
    QPushButton* resend_ = nullptr;
    GoldCtaButton* signButton_ = nullptr;
    QLabel* errorLabel_ = nullptr;
};

// The outcome once the signature is recorded; nothing when the sheet was dismissed.
QCoro::Task<std::optional<ContractSignOutcome>> showContractSignSheet(QWidget* context, std::shared_ptr<ContractCenterController> center,
                                                                      QString contractId, QString contractNumber);
