/*
 * Builds the label that counts the rows a capped list left out: 250 rows with a cap of 100 give
 * "and 150 more".
 */
#include "app/core/widgets/drawn_rows.h"

#include <QLabel>

#include "app/core/l10n/runtime_localizations.h"

QLabel* moreRowsLabel(std::size_t total, std::size_t cap, QWidget* parent) {
    // Must precede the unsigned subtraction below, which would wrap when total is smaller.
    if (total <= cap) return nullptr;
    const QString n = QString::number(total - cap);
    auto* label = new QLabel(tr2(QStringLiteral(u"و%1 أخرى").arg(n), QStringLiteral("and %1 more").arg(n)), parent);
    label->setObjectName(QStringLiteral("drawnRowsMore"));
    label->setContentsMargins(12, 6, 12, 6);
    return label;
}
