#pragma once

// What the expert's own screens decide and say, apart from widgets: the one move a request
// calls for, the status pills, the order of the list, the publish refusals, the fee text, the
// price rows' reading and the report's draft and media lines.

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

#include "app/features/chat/presentation/thread/thread_media_hooks.h"
#include "app/features/inspections/domain/expert_records.h"

namespace experts {

// Requests.

// True when the expert has something to do on the request.
bool expertCanAct(const insp::InspectionRequest& r);

enum class ExpertMove { none, accept, itemReceived, startInspecting, writeReport, deliverReport };
ExpertMove expertNextMove(const insp::InspectionRequest& r);
// The move's button label and its Material icon name; empty for none.
QString expertMoveLabel(ExpertMove move);
QString expertMoveIcon(ExpertMove move);
// The grey line of a card without a move.
QString expertIdleLine(const insp::InspectionRequest& r);
bool expertRequestFinished(const QString& status);

enum class ExpertTone { blue, amber, gold, green, grey, red, violet };
struct ExpertPill {
    QString text;
    ExpertTone tone = ExpertTone::grey;
};
ExpertPill expertStatusPill(const QString& status);

// Actionable rows first, each group in the server's order.
std::vector<insp::InspectionRequest> expertRequestsInOrder(std::vector<insp::InspectionRequest> rows);

// Minor units as text: "10,000.00 EGP" / "10,000.00 جنيه"; unreadable text counts as 0.
QString expertMoney(const QString& minor, const QString& currency);
// Whether the shipping part of the fee row shows.
bool expertShowsShipping(const QString& shippingMinor);

// The message of a publish refusal by its reason; `serverText` is what the server's learned
// refusals say for it, if anything.
QString expertPublishRefusalText(const QString& reason, const std::optional<QString>& serverText);

// Profile.

// The price typed in a row, in minor units: exact decimal, "٫" or "." as the separator,
// halves away from zero; nothing when not a number above zero.
std::optional<qint64> expertTypedPriceMinor(const QString& typed);
struct ExpertMinutesReading {
    bool ok = true;                 // false: out of 5..480
    std::optional<qint64> minutes;  // none: nothing sent
};
ExpertMinutesReading expertTypedMinutes(const QString& typed);
// The price field's seed: "150.00" for 15000; empty for 0, negatives and non-integers.
QString expertStoredPriceText(const QString& priceMinor);
// "Location saved (30.0444 · 31.2357)." once stored on the server; "set, press Save" while
// only on the screen; the not-set line without coordinates.
QString expertLocationLine(std::optional<double> lat, std::optional<double> lng, bool saved);

// Report.

QString expertReportDisclaimer();
QString expertReportResultLabel(const QString& wire);
ExpertTone expertReportResultTone(const QString& wire);
QStringList expertReportResults();
insp::ExpertReportDraft expertReportDraft(const insp::InspectionRequest& request, const QString& result, const QString& what,
                                          const QString& defects, const QString& advice);
// "Video · 3.3 MB", "Voice recording · 12s", "Photo · 0.5 MB".
QString expertMediaLine(const PickedAttachment& a);
QString expertMediaIcon(const PickedAttachment& a);
// The error line for a failed preparation, by the failure's code (none: no code).
QString expertPrepareErrorText(const std::optional<QString>& code);
QString expertPreparingLine(double percent);
QString expertUploadLine(int index, int count, double fraction);

}  // namespace experts
