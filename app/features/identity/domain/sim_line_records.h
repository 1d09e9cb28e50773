#pragma once

// One more eSIM line, paid from the wallet: the quote, the purchase result and their codes.

#include <QString>

#include <optional>
#include <stdexcept>

#include "app/core/json/json_value.h"
#include "app/core/money/money_amount.h"
#include "app/core/money/money_write.h"

struct AdditionalLineQuote {
    std::optional<MinorUnits> priceMinor;
    bool canBuy = false;
    bool firstLineFreeUsed = false;
    qint64 lineCount = 0;
    std::optional<QString> messageAr;  // read only while the language is Arabic
    std::optional<QString> kind, lineType, currency;

    std::optional<QString> priceFormatted() const;
    // From the quote reply's `data` object, in the language active now.
    static AdditionalLineQuote fromJson(const json::Value& data);
    bool operator==(const AdditionalLineQuote&) const = default;
};

struct SimLinePurchaseResult {
    // Absent only when a 2xx reply carried no readable charge: bought, amount unknown.
    std::optional<MinorUnits> chargedMinor;
    std::optional<QString> lineType, currency;
    std::optional<QString> chargedFormatted() const;
    static SimLinePurchaseResult fromJson(const json::Value& data);
    bool operator==(const SimLinePurchaseResult&) const = default;
};

class SimLineException : public std::runtime_error, public MoneyOutcomeHint {
public:
    explicit SimLineException(QString code, std::optional<MoneyOutcome> outcome = std::nullopt)
        : std::runtime_error(("SimLineException(" + code + ")").toStdString()), code_(std::move(code)), outcome_(outcome) {}
    const QString& code() const { return code_; }
    std::optional<MoneyOutcome> moneyOutcome() const override { return outcome_; }

private:
    QString code_;
    std::optional<MoneyOutcome> outcome_;
};

// The body code of a refused reply: `error.code`, else `error` as a text, else `code`, each
// trimmed and not blank.
std::optional<QString> simBodyErrorCode(const json::Value& body);
