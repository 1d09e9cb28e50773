#pragma once

#include <QColor>
#include <QFont>
#include <QPointF>
#include <QString>
#include <optional>

// One text style in logical pixels. A style may leave its size or colour open, so that a
// component can derive them (a money amount falls back to 16 when its style has no size).
struct AppTextStyle {
    std::optional<qreal> size;
    int weight = 400;  // 100..900
    qreal letterSpacing = 0;
    std::optional<QColor> color{};
    bool tabularFigures = false;
    std::optional<qreal> lineHeight{};  // multiple of the size
    struct Shadow {
        QColor color;
        QPointF offset;
        qreal blur = 0;
    };
    std::optional<Shadow> shadow{};

    qreal sizeOr(qreal fallback) const { return size.value_or(fallback); }
    QColor colorOr(const QColor& fallback) const { return color.value_or(fallback); }

    AppTextStyle withSize(qreal s) const { AppTextStyle t = *this; t.size = s; return t; }
    AppTextStyle withWeight(int w) const { AppTextStyle t = *this; t.weight = w; return t; }
    AppTextStyle withColor(const QColor& c) const { AppTextStyle t = *this; t.color = c; return t; }
    AppTextStyle withLetterSpacing(qreal s) const { AppTextStyle t = *this; t.letterSpacing = s; return t; }
    AppTextStyle withLineHeight(qreal h) const { AppTextStyle t = *this; t.lineHeight = h; return t; }
    AppTextStyle withTabularFigures() const { AppTextStyle t = *this; t.tabularFigures = true; return t; }

    // The font for `text` at `scale` times the size (14 when the style has none). Letter
    // spacing is left out for Arabic, whose joined letters it would pull apart.
    QFont font(const QString& text = QString(), qreal scale = 1.0) const;
};

// The families every text uses: Latin first, Arabic as the fallback for its script.
QStringList appFontFamilies();
// A font of `px` logical pixels and `weight`.
QFont appFont(qreal px, int weight = 400);
bool containsArabic(const QString& text);
