#pragma once

#include <QColor>
#include <QLabel>
#include <QString>

#include "app/core/widgets/app_symbols.h"

// A rich-text line in one colour, size and weight whose signs (★ ☆ ▲ ▼ →) are drawn from
// the icon set.
inline QLabel* signLabel(const QString& text, qreal px, int weight, const QColor& color, Qt::LayoutDirection direction) {
    auto* l = new QLabel;
    l->setTextFormat(Qt::RichText);
    l->setText(QStringLiteral("<span style=\"color:%1; font-size:%2px; font-weight:%3\">%4</span>")
                   .arg(color.name())
                   .arg(px)
                   .arg(weight)
                   .arg(symbols::signsAsIcons(text, direction)));
    return l;
}
