#pragma once

// eSIM numbers in stock, a reservation of one, and the codes of the choice.

#include <QDateTime>
#include <QString>

#include <optional>
#include <stdexcept>

#include "app/core/json/json_value.h"
#include "app/core/money/money_amount.h"
#include "app/core/money/money_write.h"

// The free-line journey's display form of a number.
QString esimNumberDisplay(const QString& msisdn);

struct AvailableEsimNumber {
    QString id;  // inventory id
    QString msisdn;
    QString numberType = QStringLiteral("ESIM");
    std::optional<QString> provider, region, tier;
    std::optional<MinorUnits> priceMinor;
    QString displayMsisdn() const { return esimNumberDisplay(msisdn); }
    // Nothing for an entry that is not an object or lacks `id` or `msisdn`.
    static std::optional<AvailableEsimNumber> tryFromJson(const json::Value& v);
    bool operator==(const AvailableEsimNumber&) const = default;
};

struct EsimNumberReservation {
    QString id;
    QString inventoryId;
    QString msisdn;
    std::optional<QString> path, status, deliveryType;
    std::optional<QDateTime> expiresAt, confirmedAt, createdAt;
    QString displayMsisdn() const { return esimNumberDisplay(msisdn); }
    // Whole minutes from the confirmation (else the creation) to the expiry; only when above 0.
    std::optional<qint64> holdMinutes() const;
    // Throws EsimNumberException("malformed_response") without `id`, `inventory_id` or `msisdn`.
    static EsimNumberReservation fromJson(const json::Value& v);
    bool operator==(const EsimNumberReservation&) const = default;
};

// A reservation failure keeps the class of its HTTP failure: a refusal frees the number's key,
// a lost answer keeps it for the retry.
class EsimNumberException : public std::runtime_error, public MoneyOutcomeHint {
public:
    explicit EsimNumberException(QString code, std::optional<MoneyOutcome> outcome = std::nullopt)
        : std::runtime_error(("EsimNumberException(" + code + ")").toStdString()), code_(std::move(code)), outcome_(outcome) {}
    const QString& code() const { return code_; }
    std::optional<MoneyOutcome> moneyOutcome() const override { return outcome_; }

private:
    QString code_;
    std::optional<MoneyOutcome> outcome_;
};
