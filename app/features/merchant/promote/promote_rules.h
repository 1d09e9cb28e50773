#pragma once

// The promotion pages' pure rules: what a sale nets with a marketer's commission, how typed
// commissions and budgets become whole minor units, and the texts that follow a count or a
// code. No widget and no network here, so each rule is tested as a table.

#include <QString>

#include <optional>

#include "app/features/trades/domain/deal_v2_records.h"

namespace promote {

// A typed positive decimal ("12.5", ".5", "5.") times 100, rounded halves away from zero
// (0.004 gives 0); none for text that is not such a number, for a value not above zero, and
// for a value whose hundredths do not fit 64 bits. `arabicSeparator` also reads "٫" as the point.
std::optional<qint64> hundredthsOf(const QString& typed, bool arabicSeparator = false);
// Whether the typed text is a decimal above zero at all (0.004 is, 0 and "." are not).
bool isAboveZero(const QString& typed, bool arabicSeparator = false);

struct SaleSplit {
    qint64 commissionMinor = 0;
    qint64 remainingMinor = 0;
    std::optional<qint64> dealFeeMinor;
    std::optional<qint64> netMinor;
    std::optional<qint64> cardFeeMinor;
    // The figure the panel is judged by: the net when known, else what is left of the price.
    qint64 reference() const { return netMinor.value_or(remainingMinor); }
    bool operator==(const SaleSplit&) const = default;
};

// One sale with the typed commission: none when the text is not a number above zero or the
// arithmetic would leave 64 bits. The card fee is told apart, never subtracted.
std::optional<SaleSplit> saleSplitFor(const std::optional<TradeFeesPreview>& fees, bool percentage, qint64 priceMinor,
                                      const QString& text);

// A price in major units with exactly two decimals (905 gives "9.05").
QString majorAmountText(qint64 minor);
// Minor units as pounds with two decimals, no grouping and no currency (125000 gives "1250.00").
QString plainMoney(qint64 minor);

// The campaign cancellation's question (what would come back) and its snack (what came back).
QString campaignCancelQuestion(qint64 refundableMinor, bool english);
QString campaignCancelledText(qint64 refundedMinor, bool english);

// "2.50%", "5%", a fixed amount formatted, or "—".
QString commissionText(const QString& mode, std::optional<qint64> pctBps, std::optional<qint64> fixedMinor);

// "no views", "1 view", "5 views" / "لا مشاهدات", "مشاهدة واحدة", "مشاهدتان", "5 مشاهدات", "11 مشاهدة".
QString viewsText(qint64 count, bool english);

// The snack for a refused campaign start, by the store's code.
QString campaignStartRefusal(const QString& code, bool english);

// The advert's review status: label and whether it is live, held or waiting.
enum class AdvertTone { live, refused, waiting };
struct AdvertStatus {
    QString label;
    AdvertTone tone;
};
AdvertStatus advertStatus(const QString& moderationStatus, bool english);

// The largest advert a merchant may upload (exactly this much is accepted).
inline constexpr qint64 kAdvertMaxBytes = 104857600;

}  // namespace promote
