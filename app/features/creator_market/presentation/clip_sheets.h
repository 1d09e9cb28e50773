#pragma once

// The clip page's sheets. Amounts typed in them fold Arabic-Indic digits and an unreadable one
// keeps the sheet open with a message.

#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

#include "app/features/creator_market/domain/creator_records.h"

class QWidget;
class QLineEdit;
class QLabel;

namespace clip_sheets {

// Reads an amount field: the minor units, or none after putting the message under it.
std::optional<qint64> readAmount(QLineEdit* field, QLabel* error);

// The purchase confirmation: true once "Pay from my wallet" is pressed.
QCoro::Task<bool> confirmBuy(QWidget* context, QString kind, QString priceText, QString explanation, QString escrow);

struct OfferInput {
    QString kind;
    qint64 amountMinor = 0;
    QString note;
};
QCoro::Task<std::optional<OfferInput>> offer(QWidget* context, ClipCard card);

struct PriceEdit {
    std::optional<qint64> copyMinor;      // none: the field was left empty
    std::optional<qint64> exclusiveMinor;
    bool priceFinal = false;
};
QCoro::Task<std::optional<PriceEdit>> editPrices(QWidget* context, ClipCard card);

struct RatingInput {
    int stars = 5;
    QString comment;
};
QCoro::Task<std::optional<RatingInput>> rate(QWidget* context);

struct CounterInput {
    qint64 amountMinor = 0;
    QString note;
};
QCoro::Task<std::optional<CounterInput>> counter(QWidget* context);

// Helpers of every sheet of the market.
QWidget* sheetBody(QWidget** content);
QLineEdit* amountField(const QString& label, const QString& key);
QLabel* errorLine();

}  // namespace clip_sheets
