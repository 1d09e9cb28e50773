#pragma once

#include <QString>

#include <stdexcept>

#include "app/core/money/money_write.h"
#include "app/core/network/server_refusals.h"

// Every failure of the contract API: the server's code, or one of "contract_rejected",
// "contract_unavailable", "contract_invalid_transition", "contract_network_error",
// "contract_failed", "contract_no_templates", "contract_malformed", and
// "contract_invalid_id" for an id that cannot be one path segment.
class ContractException : public std::runtime_error, public CodedError, public MoneyOutcomeHint {
public:
    // `outcome`: the class of the HTTP failure behind it, for money writes.
    explicit ContractException(QString code, std::optional<MoneyOutcome> outcome = std::nullopt)
        : std::runtime_error(("ContractException(" + code + ")").toStdString()), code_(std::move(code)), outcome_(outcome) {}
    QString code() const override { return code_; }
    std::optional<MoneyOutcome> moneyOutcome() const override { return outcome_; }
    QString toString() const { return QStringLiteral("ContractException(") + code_ + QLatin1Char(')'); }

private:
    QString code_;
    std::optional<MoneyOutcome> outcome_;
};
