/*
 * Takes a contract signature in two stages inside an overlay: requestCode() asks the centre for a
 * one-time code, and sign() sends the six digits back. Both are coroutines with the same path: set
 * a busy flag, call rebuild() to show it, await the centre, then check that the widget still
 * exists before touching its members. rebuild() turns the flags and the error text into what is
 * visible and clickable, so it must follow a change to them. showContractSignSheet() opens the
 * sheet and turns the value it closes with into an outcome for the caller.
 */
#include "app/features/contracts/presentation/widgets/contract_sign_sheet.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "app/core/theme/app_palette.h"
#include "app/core/widgets/app_card.h"
#include "app/core/widgets/app_sheets.h"
#include "app/core/widgets/app_text.h"
#include "app/core/widgets/gold_cta_button.h"
#include "app/core/widgets/modal_overlay.h"
#include "app/features/contracts/domain/contracts_copy.h"
#include "app/features/contracts/presentation/contract_ui_common.h"
#include "app/features/contracts/presentation/controllers/contract_center_controller.h"
#include "app/features/contracts/presentation/widgets/contract_ui_parts.h"
#include "app/core/widgets/app_symbols.h"

// Both stages are built once here and rebuild() only shows or hides them, so a typed code survives
// each refresh. The buttons start with empty actions, which the rebuild() at the end fills in.
ContractSignSheet::ContractSignSheet(std::shared_ptr<ContractCenterController> center, QString contractId, QString contractNumber,
                                     ModalOverlay* overlay)
    : QWidget(overlay), center_(std::move(center)), contractId_(std::move(contractId)), overlay_(overlay) {
    setObjectName(QStringLiteral("contractSignSheet"));
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(20, 16, 20, 20);
    col->setSpacing(12);
    QLabel* signTitle = contract_ui::text(QString(), 18, 800, this);
    symbols::setWithIcon(signTitle, u"draw", ContractCopy::digitalSignatureTitle());
    col->addWidget(signTitle);
    col->addWidget(contract_ui::mutedText(ContractCopy::signContractNumber(contractNumber), 13, this));
    auto* info = contract_ui::text(ContractCopy::signInfoFirst() + ContractCopy::signInfoSecond() + ContractCopy::signInfoThird(), 13);
    AppCardOptions infoOptions;
    infoOptions.padding = QMargins(14, 12, 14, 12);
    infoOptions.radius = 14;
    col->addWidget(new AppCard(info, infoOptions, this));

    sendButton_ = new GoldCtaButton(ContractCopy::sendCode(), {}, false, this);
    sendButton_->setObjectName(QStringLiteral("contractSignSendCode"));
    col->addWidget(sendButton_);

    codeStage_ = new QWidget(this);
    auto* stage = new QVBoxLayout(codeStage_);
    stage->setContentsMargins(0, 0, 0, 0);
    stage->setSpacing(10);
    code_ = new QLineEdit(codeStage_);
    code_->setObjectName(QStringLiteral("contractSignOtpField"));
    code_->setPlaceholderText(QStringLiteral("• • • • • •"));
    code_->setAlignment(Qt::AlignCenter);
    code_->setLayoutDirection(Qt::LeftToRight);
    code_->setMaxLength(6);
    code_->setInputMethodHints(Qt::ImhDigitsOnly);
    // Zero to six digits count as acceptable, not just six. QLineEdit emits returnPressed only for
    // acceptable text, so with a strict six-digit pattern Enter on a short code would do nothing,
    // while now it reaches sign() and shows the message.
    code_->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,6}")), code_));
    code_->setStyleSheet(QStringLiteral("QLineEdit { font-size: 24px; letter-spacing: 8px; padding: 10px; border-radius: 12px; }"));
    stage->addWidget(code_);
    resend_ = contract_ui::textButton(ContractCopy::resendCode(), [this] { requestCode(); }, codeStage_);
    resend_->setObjectName(QStringLiteral("contractSignResend"));
    stage->addWidget(resend_, 0, Qt::AlignHCenter);
    signButton_ = new GoldCtaButton(ContractCopy::signContractNow(), {}, false, codeStage_);
    signButton_->setObjectName(QStringLiteral("contractSignSubmit"));
    stage->addWidget(signButton_);
    col->addWidget(codeStage_);
    connect(code_, &QLineEdit::returnPressed, this, [this] { sign(); });

    errorLabel_ = contract_ui::colouredText(QString(), 13, QColor::fromRgba(0xFFE26B6B), 500, this, 4);
    errorLabel_->setObjectName(QStringLiteral("contractSignError"));
    errorLabel_->setAlignment(Qt::AlignCenter);
    col->addWidget(errorLabel_);
    rebuild();
}

void ContractSignSheet::rebuild() {
    sendButton_->setVisible(!codeSent_);
    sendButton_->setLoading(requesting_);
    // The empty action makes a second tap do nothing while a request runs. The task that
    // requestCode() returns is dropped: a QCoro task starts at once and runs on without its
    // handle.
    sendButton_->setAction(requesting_ ? std::function<void()>() : std::function<void()>([this] { requestCode(); }));
    codeStage_->setVisible(codeSent_);
    resend_->setEnabled(!requesting_);
    signButton_->setLoading(signing_);
    signButton_->setAction(signing_ ? std::function<void()>() : std::function<void()>([this] { sign(); }));
    errorLabel_->setText(error_);
    errorLabel_->setVisible(!error_.isEmpty());
}

// Serves both the first request and a resend. A failed first request stays on the send button; a
// failed resend keeps the code field open, because codeSent_ is never set back to false.
QCoro::Task<void> ContractSignSheet::requestCode() {
    if (requesting_ || done_) co_return;
    // The sheet can be dismissed and deleted during the await while this coroutine lives on. Until
    // `self` is checked, only locals may be written, which is why the catch blocks fill `failure`
    // and not error_.
    QPointer<ContractSignSheet> self = this;
    requesting_ = true;
    error_.clear();
    rebuild();
    // This copy keeps the centre alive through the call even if the sheet, and with it center_, is
    // gone.
    std::shared_ptr<ContractCenterController> center = center_;
    std::optional<QString> failure;
    std::optional<QString> devCode;
    try {
        auto task = center->requestSignOtp(contractId_);
        devCode = co_await std::move(task);
    } catch (const ContractException& e) {
        failure = e.code();
    } catch (...) {
        failure = QStringLiteral("contract_failed");
    }
    if (!self) co_return;
    requesting_ = false;
    if (failure) {
        error_ = contractErrorMessageAr(*failure);
    } else {
        codeSent_ = true;
        // When the centre hands back a code, it is put in the field, ready for sign(); otherwise
        // the field keeps what it held.
        if (devCode) code_->setText(*devCode);
    }
    rebuild();
}

// Reached from the button and from Enter. Enter bypasses the button's emptied action, so the check
// on signing_ here is what stops a second submission.
QCoro::Task<void> ContractSignSheet::sign() {
    if (signing_ || done_) co_return;
    const QString code = code_->text().trimmed();
    // A short code is answered locally: "12345" has size 5, so the message appears and the centre
    // is not called.
    if (code.size() != 6) {
        error_ = ContractCopy::signCodeValidation();
        rebuild();
        co_return;
    }
    QPointer<ContractSignSheet> self = this;
    signing_ = true;
    error_.clear();
    rebuild();
    std::shared_ptr<ContractCenterController> center = center_;
    std::optional<QString> failure;
    ContractSignOutcome outcome;
    try {
        auto task = center->signContract(contractId_, code);
        outcome = co_await std::move(task);
    } catch (const ContractException& e) {
        failure = e.code();
    } catch (...) {
        failure = QStringLiteral("contract_failed");
    }
    if (!self) co_return;
    signing_ = false;
    if (failure) {
        error_ = contractErrorMessageAr(*failure);
        rebuild();
        co_return;
    }
    // Set before the sheet closes and never cleared, so a late tap or Enter cannot sign again or
    // ask for another code.
    done_ = true;
    rebuild();
    // The overlay may be null, or already finished if the user dismissed it during the await; then
    // there is nothing left to close.
    if (overlay_ && !overlay_->isFinished()) overlay_->close(QVariant(outcome.contractNowActive));
}

QCoro::Task<std::optional<ContractSignOutcome>> showContractSignSheet(QWidget* context, std::shared_ptr<ContractCenterController> center,
                                                                      QString contractId, QString contractNumber) {
    ModalOverlay* overlay = openAppBottomSheet(
        context,
        [center, contractId, contractNumber](ModalOverlay* sheet) { return new ContractSignSheet(center, contractId, contractNumber, sheet); },
        std::nullopt, std::nullopt);
    const std::optional<QVariant> result = co_await ModalOverlay::result(overlay);
    // No result means dismissed. A result of false is still a recorded signature, on a contract
    // that is not active yet, so callers must test the optional and the flag separately.
    if (!result) co_return std::nullopt;
    co_return ContractSignOutcome{result->toBool()};
}
