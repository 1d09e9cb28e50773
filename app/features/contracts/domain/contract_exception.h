#pragma once

#include <QString>

#include <stdexcept>

#include "app/core/network/server_refusals.h"

// Every failure of the contract API: the server's code, or one of "contract_rejected",
// "contract_unavailable", "contract_invalid_transition", "contract_network_error",
// "contract_failed", "contract_no_templates", "contract_malformed", and
// "contract_invalid_id" for an id that cannot be one path segment.
class ContractException : public std::runtime_error, public CodedError {
public:
    explicit ContractException(QString code)
        : std::runtime_error(("ContractException(" + code + ")").toStdString()), code_(std::move(code)) {}
    QString code() const override { return code_; }
    QString toString() const { return QStringLiteral("ContractException(") + code_ + QLatin1Char(')'); }

private:
    QString code_;
};
