#pragma once

#include <QGradientStops>
#include <QLinearGradient>
#include <QPointF>
#include <QRectF>
#include <Qt>

// A linear gradient in alignment terms: begin and end in (-1..1, -1..1) over the painted
// box, x counted from the start edge when `directional` (so it mirrors right-to-left).
struct AppLinearGradient {
    QPointF begin{0, -1};
    QPointF end{0, 1};
    bool directional = false;
    QGradientStops stops;

    QLinearGradient over(const QRectF& box, Qt::LayoutDirection direction) const;
    bool operator==(const AppLinearGradient&) const = default;
};

// Gradients spread evenly over `colors`.
QGradientStops evenStops(std::initializer_list<QRgb> colors);

// The money screens' gradients (dark-look values), built on each read.
class AppGradients {
public:
    static AppLinearGradient activationHero();
    static AppLinearGradient walletAmountHero();
    static AppLinearGradient walletBalanceHero();
    static AppLinearGradient walletVibanCard();
};
