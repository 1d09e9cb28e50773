#pragma once

#include <QString>

// The deal page's code-to-text tables and amount labels, in the runtime language.
namespace trade_detail_texts {

QString tradeErrorMessage(const QString& code);
QString inspectionErrorMessage(const QString& code);
QString dealInviteErrorMessage(const QString& code);

// Signed minor units: "9,876.54 EGP" / "9,876.54 جنيه"; other currency codes unchanged.
QString money(const QString& minor, const QString& currency);
// Inside the return and cancel previews: the whole number over 100 with two decimals and
// the code as it is ("150.00 EGP"), no grouping.
QString previewAmount(const QString& minor, const QString& currency);

}  // namespace trade_detail_texts
