#pragma once

#include <QMap>
#include <QString>

#include <optional>

#include "app/features/trades/domain/payout_account.h"

// The deal settings, payout account and seal screens' checks and texts.
namespace deal_account {

// A whole percent without decimals, any other with two: 2, 2.50, 1.75.
QString percentText(double percent);

// The acceptance-hours field: nothing for blank; an error text, or the hours.
struct HoursCheck {
    std::optional<qint64> hours;
    QString error;  // empty when acceptable
};
HoursCheck checkHours(const QString& text, qint64 maximum);

// What the payout form holds when Save is pressed.
struct PayoutForm {
    PayoutAccountType type = PayoutAccountType::corvelWallet;
    std::optional<QString> provider;
    std::optional<QString> bankCode;
    QString mobile;
    QString iban;
    QString name;
};
struct PayoutValidation {
    std::optional<PayoutAccount> account;
    QMap<QString, QString> errors;  // by field key
};
PayoutValidation validatePayout(const PayoutForm& form);
// The text of a field the server refused.
QString payoutFieldMessage(const QString& field);

QString sealErrorText(const QString& code);
QString sealStatusLabel(const QString& status);

}  // namespace deal_account
