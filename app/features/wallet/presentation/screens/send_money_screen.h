#pragma once

#include <QWidget>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

#include "app/core/di/async_value.h"
#include "app/core/di/provider_scope.h"
#include "app/features/wallet/domain/wallet_records.h"
#include "app/features/wallet/presentation/screens/send_money_flow.h"

class GoldCtaButton;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStackedLayout;
class AppText;

// What the amount field keeps of typed text: digits (ASCII, Arabic-Indic, Extended
// Arabic-Indic), ".", "," and the Arabic decimal separator.
QString filterAmountTyping(const QString& text);

namespace wallet_ui {
struct DialogContent;
}
// The confirmation and the receipt of a transfer.
wallet_ui::DialogContent sendMoneyConfirmContent(const QString& phone, const QString& amountText, const std::optional<QString>& savedName);
wallet_ui::DialogContent sendMoneyReceiptContent(const WalletSendResult& result);

// Sends money from the wallet to another account by its phone number.
class SendMoneyScreen : public QWidget {
    Q_OBJECT
public:
    SendMoneyScreen(di::ProviderContainer& container, std::optional<QString> initialPhone, QWidget* parent = nullptr);
    ~SendMoneyScreen() override;

    QLineEdit* recipientField() const { return recipient_; }
    QLineEdit* amountField() const { return amount_; }
    QPlainTextEdit* noteField() const { return note_; }
    GoldCtaButton* submitButton() const { return submit_; }
    TxRail rail() const { return rail_; }
    void selectRail(TxRail rail);
    bool sending() const { return flow_->sending(); }
    QCoro::Task<> submit();

    // Replaces the waits between attempts (tests).
    void setSleepForTests(SendMoneySleep sleep);

private:
    void applyWallet(const di::AsyncValue<WalletSnapshot>& v);
    void refreshSending();
    QCoro::Task<> pickContact();
    QWidget* buildForm();

    di::ProviderContainer& container_;
    std::shared_ptr<SendMoneyFlow> flow_;
    QStackedLayout* stack_ = nullptr;
    QWidget* form_ = nullptr;
    QWidget* activation_ = nullptr;
    QLineEdit* recipient_ = nullptr;
    QLineEdit* amount_ = nullptr;
    QPlainTextEdit* note_ = nullptr;
    GoldCtaButton* submit_ = nullptr;
    QPushButton* back_ = nullptr;
    AppText* available_ = nullptr;
    QList<QPushButton*> railPills_;
    TxRail rail_ = TxRail::internal;
    std::shared_ptr<SendMoneySleep> sleep_;
    di::Bindings bindings_{this};
};
