#pragma once

// What the inspection and shipping screens say and decide, apart from widgets: labels, money
// text, the buyer card's matrix, the decision-minute choices, typed amounts and shipment labels.

#include <QDateTime>
#include <QString>

#include <optional>
#include <vector>

#include "app/features/inspections/domain/expert_records.h"
#include "app/features/inspections/domain/shipping_records.h"

namespace insp {

// The label of an inspection type; any other value comes back unchanged.
QString expertTypeLabel(const QString& type);
// Minor units as "<whole>.<two> <currency>", no grouping. An absent amount reads as 0, a
// text that is not a whole number counts as 0.
QString inspMoney(const std::optional<QString>& minor, const QString& currency);
// "45 min", "2 h", "2 h 15 min".
QString expertSpeedDuration(qint64 minutes);
// The speed line's text; nothing without a speed.
std::optional<QString> expertSpeedText(const std::optional<ExpertSpeed>& speed, bool ownWording);
// The decision-minute choices up to `max` (60 when absent), ascending, with the maximum itself.
std::vector<qint64> decisionMinuteChoices(std::optional<qint64> max);
// The hour and minute of a local time in the app language's time-of-day form.
QString timeOfDay(const QDateTime& t);

// What the buyer's request card shows for one request.
struct BuyerCardView {
    enum class Main { offers, pay, report, finished, awaitingConsent, consentRefused, withExpert };
    bool openRequest = false;
    bool highlighted = false;
    bool publishSwitchShown = false;
    bool publishSwitchOn = false;  // only an explicit true shows on
    bool decisionTimeShown = false;
    bool withdrawable = false;
    Main main = Main::withExpert;
    bool dueLineShown = false;
};
BuyerCardView buyerCardView(const InspectionRequest& r);
// "Deal: <item>" (the item's title, else the deal's id), or nothing without a deal.
QString buyerCardDealLine(const InspectionRequest& r);
// "Expert: <name>", or that none is chosen yet.
QString buyerCardExpertLine(const InspectionRequest& r);

// An amount typed in pounds ("٫" or "." as the separator) in minor units, halves away from
// zero on the exact decimal; nothing when it does not read as a number.
std::optional<qint64> typedPoundsMinor(const QString& typed);

// What the quote dialog's four texts send; an error text when the price is not above zero.
struct QuoteAmounts {
    qint64 price = 0;
    qint64 waiting = 0;
    std::optional<qint64> back;
    std::optional<qint64> onward;
};
struct QuoteReading {
    std::optional<QuoteAmounts> amounts;
    QString error;
};
QuoteReading readQuote(const QString& price, const QString& waiting, const QString& back, const QString& onward, bool toExpert);

// Shipment labels.
QString shipmentLegLabel(const QString& leg);
QString shipmentRoleLabel(const QString& role);
QString shipmentPartyName(const std::optional<ShipmentParty>& party);
std::optional<QString> shipmentStageLabel(ShipmentStage stage);
QString shipmentDestinationLabel(const QString& destination);
QString shipmentStatusLabel(const QString& status);

// The headline and the destination line of a shipment at an expert; nothing to show when empty.
struct AtExpertView {
    enum class Tone { grey, gold, teal };
    QString headline;
    Tone tone = Tone::grey;
    std::optional<QString> destinationLine;
};
std::optional<AtExpertView> atExpertView(const TrackedShipment& s);

// Shared texts.
QString inspActionFailedText();
QString inspLoadFailedText();
// "ar" or "en", for the server's refusal texts.
QString inspLanguageCode();

}  // namespace insp
