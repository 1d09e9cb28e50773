#pragma once

#include <QWidget>

#include <memory>

#include "app/core/di/async_value.h"
#include "app/core/di/provider_scope.h"
#include "app/features/wallet/data/deal_wallet_send_repository.h"
#include "app/features/wallet/domain/wallet_records.h"

class GoldCtaButton;
class QLabel;
class QLineEdit;
class QVBoxLayout;
class DealWalletSendState;
class AppText;

// Which part of the send-to-account section shows for a quote (nothing while loading).
enum class DealWalletSendSection { nothing, verifyIdentity, inFlight, sendButton, addAccount };
DealWalletSendSection dealWalletSendSection(const std::optional<DealWalletSendQuote>& quote);

// The sheet that sends deal-wallet money to the payout account.
class DealWalletSendSheet : public QWidget {
    Q_OBJECT
public:
    DealWalletSendSheet(di::ProviderContainer& container, DealWalletSendQuote quote, class ModalOverlay* overlay,
                        QWidget* parent = nullptr);
    ~DealWalletSendSheet() override;
    QLineEdit* amountField() const { return amount_; }
    GoldCtaButton* confirmButton() const { return confirm_; }
    const std::shared_ptr<DealWalletSendState>& state() const { return state_; }
    void refresh();

private:
    std::shared_ptr<DealWalletSendState> state_;
    QLineEdit* amount_;
    AppText* hint_;
    AppText* error_;
    QLabel* to_;
    QLabel* fee_;
    QLabel* net_;
    GoldCtaButton* confirm_;
};

// The money deals paid the user, its rules, the send to the payout account and its movements.
class DealWalletScreen : public QWidget {
    Q_OBJECT
public:
    explicit DealWalletScreen(di::ProviderContainer& container, QWidget* parent = nullptr);

private:
    void rebuild();
    QWidget* buildSendSection();
    di::ProviderContainer& container_;
    QVBoxLayout* root_;
    QWidget* body_ = nullptr;
    di::AsyncValue<WalletSnapshot> wallet_ = di::AsyncValue<WalletSnapshot>::loading();
    di::AsyncValue<DealWalletSendQuote> quote_ = di::AsyncValue<DealWalletSendQuote>::loading();
    di::Bindings bindings_{this};
};
