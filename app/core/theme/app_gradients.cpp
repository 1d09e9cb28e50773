#include "app/core/theme/app_gradients.h"

#include "app/core/theme/mirrored_geometry.h"

QLinearGradient AppLinearGradient::over(const QRectF& box, Qt::LayoutDirection direction) const {
    const MirroredGeometry geo(directional ? direction : Qt::LeftToRight, box);
    QLinearGradient g(geo.alignment(begin.x(), begin.y()), geo.alignment(end.x(), end.y()));
    g.setStops(stops);
    return g;
}

QGradientStops evenStops(std::initializer_list<QRgb> colors) {
    QGradientStops stops;
    const int n = static_cast<int>(colors.size());
    int i = 0;
    for (QRgb c : colors) {
        stops.append({n == 1 ? 0.0 : qreal(i) / (n - 1), QColor::fromRgba(c)});
        ++i;
    }
    return stops;
}

namespace {
QGradientStops stopsAt(std::initializer_list<std::pair<qreal, QRgb>> list) {
    QGradientStops stops;
    for (const auto& [at, c] : list) stops.append({at, QColor::fromRgba(c)});
    return stops;
}
}  // namespace

AppLinearGradient AppGradients::activationHero() {
    return {QPointF(-1, -1), QPointF(1, 1), true, evenStops({0xFF231C0E, 0xFF17131B})};
}

AppLinearGradient AppGradients::walletAmountHero() {
    return {QPointF(0, -1), QPointF(0, 1), false, stopsAt({{0, 0xFF2B2336}, {0.55, 0xFF181321}, {1, 0xFF0A0810}})};
}

AppLinearGradient AppGradients::walletBalanceHero() {
    return {QPointF(0, -1), QPointF(0, 1), false,
            stopsAt({{0, 0xFF2D2438}, {0.35, 0xFF1A1424}, {0.7, 0xFF0D0A14}, {1, 0xFF050308}})};
}

AppLinearGradient AppGradients::walletVibanCard() {
    return {QPointF(0, -1), QPointF(0, 1), false, evenStops({0xFF1E1928, 0xFF14111B})};
}
