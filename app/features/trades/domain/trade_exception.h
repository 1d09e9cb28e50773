#pragma once

#include <QString>

#include <stdexcept>

#include "app/core/money/money_write.h"
#include "app/core/network/server_refusals.h"

// A failure of the deal API carrying one code: the server's own, or one of
// "trade_rejected", "trade_unavailable", "trade_invalid_transition", "trade_network_error",
// "trade_failed", "trade_malformed", "dispute_malformed", "trade_not_found".
class TradeException : public std::runtime_error, public CodedError, public MoneyOutcomeHint {
public:
    // `outcome`: the class of the HTTP failure behind it, for money writes.
    explicit TradeException(QString code, std::optional<MoneyOutcome> outcome = std::nullopt)
        : std::runtime_error(("TradeException(" + code + ")").toStdString()), code_(std::move(code)), outcome_(outcome) {}
    QString code() const override { return code_; }
    std::optional<MoneyOutcome> moneyOutcome() const override { return outcome_; }
    bool isUnavailable() const { return code_ == QStringLiteral("trade_unavailable"); }
    QString toString() const { return QStringLiteral("TradeException(") + code_ + QLatin1Char(')'); }

private:
    QString code_;
    std::optional<MoneyOutcome> outcome_;
};

// The inspection routes' failure; codes start with "inspection_".
class TradeInspectionException : public std::runtime_error, public CodedError {
public:
    explicit TradeInspectionException(QString code)
        : std::runtime_error(("TradeInspectionException(" + code + ")").toStdString()), code_(std::move(code)) {}
    QString code() const override { return code_; }
    QString toString() const { return QStringLiteral("TradeInspectionException(") + code_ + QLatin1Char(')'); }

private:
    QString code_;
};

// A failure of the second deal API (timeline, media, milestones, links, proofs).
class DealV2Exception : public std::runtime_error, public CodedError, public MoneyOutcomeHint {
public:
    explicit DealV2Exception(QString code, std::optional<MoneyOutcome> outcome = std::nullopt)
        : std::runtime_error(("DealV2Exception(" + code + ")").toStdString()), code_(std::move(code)), outcome_(outcome) {}
    QString code() const override { return code_; }
    std::optional<MoneyOutcome> moneyOutcome() const override { return outcome_; }

private:
    QString code_;
    std::optional<MoneyOutcome> outcome_;
};

// A failure of the deal settings; `field` names the refused input when the server says.
class DealSettingsException : public std::runtime_error, public CodedError {
public:
    explicit DealSettingsException(QString code, std::optional<QString> field = std::nullopt)
        : std::runtime_error(("DealSettingsException(" + code + ")").toStdString()),
          code_(std::move(code)),
          field_(std::move(field)) {}
    QString code() const override { return code_; }
    const std::optional<QString>& field() const { return field_; }

private:
    QString code_;
    std::optional<QString> field_;
};

// A failure of the deal seal API: the server's code, "not_found" or "unavailable".
class DealSealException : public std::runtime_error, public CodedError, public MoneyOutcomeHint {
public:
    explicit DealSealException(QString code, std::optional<MoneyOutcome> outcome = std::nullopt)
        : std::runtime_error(("DealSealException(" + code + ")").toStdString()), code_(std::move(code)), outcome_(outcome) {}
    QString code() const override { return code_; }
    std::optional<MoneyOutcome> moneyOutcome() const override { return outcome_; }

private:
    QString code_;
    std::optional<MoneyOutcome> outcome_;
};
