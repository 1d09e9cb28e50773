#pragma once

// What the promote sheet and the campaign list show, apart from widgets.

#include <QString>

#include <optional>

#include "app/features/reels/live/data/promotion_repository.h"

namespace promote_rules {

// Pounds from minor units: two fraction digits only when there are piastres ("50", "50.50").
QString promoteMoney(qint64 minor);
// promoteMoney as one left-to-right run: every use stands in a sentence or a label with words,
// which carry the currency mark ("Pay EGP 50 and start", "ادفع 50 ج.م وابدأ").
QString promoteAmount(qint64 minor);
// The typed budget in minor units: ASCII digits, at most two after "." or "٫"; no sign,
// grouping, exponent or other digits; never rounded. Nothing for zero or unreadable text.
std::optional<qint64> budgetMinor(const QString& text);
// Whole views (by view) or presses (by click); nothing without a price.
std::optional<qint64> reach(const PromoteQuote& quote, qint64 budget, bool byClick);
QString reachText(qint64 n, bool byClick);
QString startLabel(std::optional<qint64> budget);
// The refusal's text; nothing for a cancelled confirmation.
std::optional<QString> refusalText(const PromoteException& e, const std::optional<PromoteQuote>& quote);
QString genericFailure();
QString statusText(const QString& status);
QString campaignLine(const KnightCampaign& c);
// spent / budget in thousandths, 0..1000 (0 for a budget of 0).
int spentPermille(const KnightCampaign& c);

}  // namespace promote_rules
