#pragma once

#include <QString>

#include <optional>
#include <stdexcept>
#include <vector>

#include "app/core/money/money_amount.h"
#include "app/core/network/server_refusals.h"

enum class TxDirection { inbound, outbound };
enum class TxRail { internal, viban, qr, bank, card };
enum class TxHoldReason { tradeEscrow };
enum class TxSettlement { bankPending };
enum class TxSource { vibanTransfer, qrCollection };

// Display labels in the runtime language.
QString txRailLabel(TxRail rail);
QString txHoldReasonLabel(TxHoldReason reason);
QString txSettlementLabel(TxSettlement settlement);
QString txSourceLabel(TxSource source);

struct TxMetadata {
    std::optional<TxHoldReason> holdReason;
    std::optional<TxSettlement> settlement;
    std::optional<TxSource> source;
    bool operator==(const TxMetadata&) const = default;
};

// One activity row, ready for display.
struct TxItem {
    QString id;
    QString title;
    QString subtitle;
    QString amountText;
    TxDirection direction = TxDirection::outbound;
    TxRail rail = TxRail::internal;
    std::optional<TxMetadata> metadata;
    std::optional<QString> counterpartyPhone;
    std::optional<QString> dealName;
    std::optional<QString> tradeId;
    std::optional<QString> contactName;
    std::optional<QString> counterpartyName;
    std::optional<QString> counterpartyAccount;
    std::optional<QString> walletType;

    // The API's name, else its account text, trimmed; nothing when both are blank.
    std::optional<QString> counterpartyLabel() const;
    bool isDeal() const;
    bool isDealWallet() const { return walletType && *walletType == QStringLiteral("ESCROW"); }
    TxItem withContactName(const QString& name) const;
    bool operator==(const TxItem&) const = default;
};

// The signed-in user's wallet as display texts (formatMinorUnits, no currency).
struct WalletSnapshot {
    QString totalText;
    QString spendableText;
    std::optional<QString> dealWalletText;
    QString lockedText;
    QString pendingText;
    QString inboundTodayText;
    std::optional<QString> vibanText;
    std::vector<TxItem> transactions;
    bool frozen = false;
    bool provisioned = false;
    std::optional<MinorUnits> spendableMinor;
    std::optional<QString> walletMsisdn;

    // A user without a wallet: zero texts, nothing else.
    static WalletSnapshot notProvisioned();
    bool operator==(const WalletSnapshot&) const = default;
};

// The wallet read side's one failure: "session_expired", "network_error", "malformed_response".
class WalletException : public std::runtime_error, public CodedError {
public:
    explicit WalletException(QString code)
        : std::runtime_error(("WalletException(" + code + ")").toStdString()), code_(std::move(code)) {}
    QString code() const override { return code_; }

private:
    QString code_;
};

// The title of an activity row from its entry type (trimmed, upper-cased), in the runtime
// language.
QString walletEntryLabel(const QString& entryType);
