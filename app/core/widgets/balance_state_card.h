#pragma once

#include <QColor>
#include <QIcon>

#include "app/core/widgets/app_card.h"

class AppText;
class MoneyText;

// A bordered tile: an icon chip and a label, the amount, and a caption. A label too long to
// stand beside the chip goes under it, shrunk to one line.
class BalanceStateCard : public AppCard {
    Q_OBJECT
public:
    BalanceStateCard(const QString& label, const QString& amountText, const QIcon& icon, const QColor& accent,
                     const QColor& chipColor, const QString& caption, QWidget* parent = nullptr);

    bool labelBesideChip() const;
    AppText* labelText() const;
    MoneyText* amountText() const;
    AppText* captionText() const;
    QWidget* chip() const;
};
