#pragma once

// The marketer screens' shared texts and formats: share addresses, state and channel labels,
// the commission badge and the percentages.

#include <QString>

#include <optional>
#include <vector>

#include "app/features/marketer/data/marketer_records.h"

namespace marketer {

// The public https address of a link or a sub-link: the public web host, "/m/" and the token
// as one encoded path segment.
QString marketerShareUrl(const QString& token);

// The label of a link state in the active language; any other state unchanged.
QString marketerLinkStatusLabel(const QString& status);
// The label of a channel's wire value; any other value unchanged.
QString channelLabel(const QString& wire);
// A channel row's text: its label, then " · " and the server's own label when it has one.
QString channelRowText(const LinkChannel& c);

// The board's commission badge ("2.50%", "5.00 + 3%", "Tiered", "—").
QString commissionBadge(const Commission& c);
// Basis points as a percent number: two decimals unless whole ("2.50", "10").
QString bpsPercent(qint64 bps);
// A fraction as a percent with one decimal ("12.5%").
QString fractionPercent(double fraction);
// A performance amount: its integer text divided by 100 with two decimals, no grouping ("12.50").
QString plainMinor(const QString& minorText);
// An earning's state label; any other state unchanged.
QString earningStatusLabel(const QString& status);
enum class EarningTone { teal, gold, amber, grey };
EarningTone earningTone(const QString& status);
// An earning's date as year-month-day, in the zone of the read value.
QString earningDate(const QDateTime& at);

// One line of the performance screen's commissions panel.
struct CommissionTotalRow {
    QString label, amount;
    bool emphasised = false;  // the net paid, in gold and larger
};
// Pending, confirmed and the net paid, then cancelled above 0 and withheld from 1.
std::vector<CommissionTotalRow> commissionTotalRows(const MarketerPerformance& p);
// The rating panel's lines; "Marketing quality" only once a commission was paid or withheld.
struct RatingLine {
    QString label, value;
    bool teal = false;
};
std::vector<RatingLine> ratingLines(const MarketerRating& r);
// The note under the commissions, given the platform's cut in basis points.
QString cutNoteText(qint64 bps);
// An attribution's label, and the date part of its time (before the first "T").
QString attributionLabel(const MarketerAttribution& a);
std::optional<QString> attributionDate(const MarketerAttribution& a);
// How many attributions the performance screen lists.
inline constexpr int kShownAttributions = 30;

QString loadFailedText();
QString linkCopiedText();
QString copyLinkText();

}  // namespace marketer
