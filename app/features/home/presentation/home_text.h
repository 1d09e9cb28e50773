#pragma once

#include <QColor>
#include <QString>

#include <optional>

#include "app/core/widgets/app_text.h"

// A text of the home's pages at a size and weight, cut after `lines` lines.
inline AppText* homeText(const QString& text, qreal size, int weight, int lines, QWidget* parent,
                         std::optional<QColor> color = std::nullopt) {
    AppTextStyle s;
    s.size = size;
    s.weight = weight;
    s.color = color;
    auto* t = new AppText(text, s, parent);
    t->setMaxLines(lines);
    return t;
}
