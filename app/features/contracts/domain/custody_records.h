#pragma once

#include <QString>
#include <QStringView>

#include <optional>
#include <stdexcept>
#include <vector>

#include "app/core/json/json_value.h"
#include "app/core/network/server_refusals.h"
// The one rule for showing line and task references (`custodyShortReference`).
#include "app/features/wallet/data/earnings_repository.h"

// The place of a line in the chain. The order is the index the state labels use.
enum class CustodyState {
    atCorvel,
    withSupervisor,
    withAgent,
    withMarketer,
    withRep,
    reservedForCustomer,
    deliveredToCustomer,
    activated,
    damaged,
    lost,
    returned,
    unknown,
};

// The wire text of a state; empty for `unknown`.
QString custodyStateToWire(CustodyState state);
// Text trimmed and lower-cased, then matched exactly; anything else is `unknown`.
CustodyState custodyStateFromWire(const json::Value& value);

// The one failure of the custody feature: a transport failure mapped to a code, or
// "malformed_response" for a reply of the wrong shape.
class CustodyException : public std::runtime_error, public CodedError {
public:
    explicit CustodyException(QString code)
        : std::runtime_error(("CustodyException(" + code + ")").toStdString()), code_(std::move(code)) {}
    QString code() const override { return code_; }
    QString toString() const { return QStringLiteral("CustodyException(") + code_ + QLatin1Char(')'); }

private:
    QString code_;
};

struct CustodyLine {
    QString inventoryId;
    CustodyState currentState = CustodyState::unknown;
    std::optional<QString> updatedAt;

    QString shortReference() const { return custodyShortReference(inventoryId); }
    static std::optional<CustodyLine> tryFromJson(const json::Value& value);
    static std::vector<CustodyLine> listFromJson(const json::Value& value);
};

struct CustodyHandoff {
    QString id;
    QString inventoryId;
    CustodyState toState = CustodyState::unknown;
    std::optional<QString> leg;
    std::optional<QString> fromHolderType;
    std::optional<QString> status;
    std::optional<QString> createdAt;

    // The handed-over line's reference, not the hand-off's.
    QString shortReference() const { return custodyShortReference(inventoryId); }
    static std::optional<CustodyHandoff> tryFromJson(const json::Value& value);
    static std::vector<CustodyHandoff> listFromJson(const json::Value& value);
};

struct CustodyMovement {
    QString id;
    QString movementType = QStringLiteral("unknown");
    CustodyState toState = CustodyState::unknown;
    std::optional<QString> reason;
    std::optional<QString> createdAt;

    static std::optional<CustodyMovement> tryFromJson(const json::Value& value);
    static std::vector<CustodyMovement> listFromJson(const json::Value& value);
};

struct CustodyLineHistory {
    CustodyLine line;
    // In the reply's order; never sorted here.
    std::vector<CustodyMovement> movements;

    // Throws CustodyException("malformed_response") when "state" holds no readable line.
    static CustodyLineHistory fromJson(const json::Object& object);
};
