#pragma once

// How the market writes amounts, digits, durations and its keyed labels, and how it reads
// amounts the user types. Pure and table-tested; the language is the runtime one.

#include <QString>

#include <optional>

#include "app/core/money/money_amount.h"

// "1,500 EGP", "2,500.75 EGP"; a text that is not a whole number counts as 0.
QString clipMoney(const std::optional<QString>& minor, const QString& currency = QStringLiteral("EGP"));
// A price as shown: "—" for a text that is not whole minor units, never a free price.
QString clipPrice(const QString& minor, const QString& currency = QStringLiteral("EGP"));
// True for the decimal text of a whole, non-negative 64-bit amount.
bool isWholeMinor(const QString& minor);
// The text with its digits, "." and "," in Arabic forms when the language is Arabic.
QString clipDigits(const QString& value);
// "2:05"; empty for none or a value of 0 or less.
QString clipDuration(std::optional<qint64> seconds);

QString clipStatusLabel(const QString& status);
QString clipShapeLabel(const std::optional<QString>& orientation);
QString creatorTopicLabel(const std::optional<QString>& topic);
QString offerStatusLabel(const QString& status);
QString clipPurchaseStatusLabel(const QString& status);
QString clipHistoryEventLabel(const QString& event);
QString clipProductAccessLabel(const QString& access);
// "4.5 ★ (12)", or "No ratings yet" for a count of 0.
QString clipRatingLine(double average, qint64 count);
// The first 10 characters of a time text, or empty when it is shorter.
QString clipDatePart(const std::optional<QString>& at);

// What a user typed in an amount field: Arabic-Indic digits and separators folded first.
std::optional<qint64> typedPoundsToMinor(const QString& text);
// Said when a typed amount cannot be read.
QString unreadableAmountText();
// Minor units as the pounds a user would type: "25.75", "1500" (no grouping); empty when
// the text is not whole minor units.
QString minorToPoundsField(const std::optional<QString>& minor);
// The shortfall of a refused purchase as pounds with two decimals ("12.50").
QString minorToPoundsWithCents(qint64 minor);

// The fixed topics and shapes, in chip order.
const QStringList& creatorTopics();
const QStringList& clipShapes();
