#pragma once

#include <QLineEdit>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <optional>

#include "app/features/wallet/domain/wallet_pin_rules.h"
#include "app/features/wallet/presentation/widgets/wallet_pin_field.h"

class AppText;
class GoldCtaButton;
class ModalOverlay;

// The content of the wallet PIN sheet. It only returns what was typed; the caller checks
// the PIN with the backend.
class WalletPinSheet : public QWidget {
    Q_OBJECT
public:
    WalletPinSheet(WalletPinMode mode, const std::optional<QString>& title, const std::optional<QString>& subtitle,
                   ModalOverlay* overlay);  // null outside a sheet (screenshots)

    WalletPinField* pinField() const { return pin_; }
    WalletPinField* confirmationField() const { return confirm_; }  // null when entering
    QString errorText() const;
    void submit();
    void forgot();

private:
    void showError(const QString& text);
    void clearFields();

    WalletPinMode mode_;
    ModalOverlay* overlay_;
    WalletPinField* pin_ = nullptr;
    WalletPinField* confirm_ = nullptr;
    AppText* error_ = nullptr;
    bool done_ = false;
};

// Opens the sheet over `context`; the overlay ends with the PIN (a QString) or nothing.
ModalOverlay* openWalletPinSheet(QWidget* context, WalletPinMode mode, std::optional<QString> title = std::nullopt,
                                 std::optional<QString> subtitle = std::nullopt);
// The typed PIN when confirmed; nothing when dismissed or left for the forgot-PIN page.
QCoro::Task<std::optional<QString>> showWalletPinSheet(QWidget* context, WalletPinMode mode,
                                                       std::optional<QString> title = std::nullopt,
                                                       std::optional<QString> subtitle = std::nullopt);
