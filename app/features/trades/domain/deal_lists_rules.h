#pragma once

#include <QDateTime>
#include <QString>

#include <optional>
#include <vector>

#include "app/core/json/json_value.h"
#include "app/core/contracts/trade_detail_dto.h"
#include "app/features/trades/domain/trade.h"

// The deals home's filters and card texts, the partners list's rows and the invitation
// link's checks and texts.
namespace deal_lists {

enum class StageFilter { none, needsAction, inEscrow, completed };
enum class SideFilter { all, sold, bought };

bool isSeller(const Trade& trade);
bool matchesStage(const Trade& trade, StageFilter stage);
bool matchesSide(const Trade& trade, SideFilter side);
std::vector<Trade> filtered(const std::vector<Trade>& trades, StageFilter stage, SideFilter side);
// Tapping the selected tile clears it.
StageFilter toggledStage(StageFilter current, StageFilter tapped);

QString statusLabel(TradeStatus status);
QString cardStatusLabel(const Trade& trade);
QString roleLabel(const std::optional<QString>& role);
QString amountValue(const Trade& trade);
QString currencyLabel(const Trade& trade);
QString headline(const Trade& trade);
// The tone of a deal's status, as 0xAARRGGBB.
quint32 statusTone(TradeStatus status);

// A partner row.
QString partnerDisplayName(const TradePartnerDto& partner);
QString partnerDetails(const TradePartnerDto& partner);
QString partnerRowKey(const TradePartnerDto& partner);

// Share tokens reach a request path only when they are made of these characters.
bool isWellFormedShareToken(const QString& token);
// "875.00 EGP" for a positive whole number of minor units; nothing otherwise.
std::optional<QString> shareAmount(const QString& minor, const QString& currency);
QString joinErrorMessage(const QString& code);

// The invitation as the link resolver shows it.
struct ShareInvitation {
    QString headline;
    std::optional<QString> description;
    QString amount;
    std::optional<QString> role;
    std::optional<QString> fee;
    std::optional<QString> tradeId;
    static ShareInvitation of(const json::Object& summary);
};

}  // namespace deal_lists
