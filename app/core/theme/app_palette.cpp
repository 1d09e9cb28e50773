#include "app/core/theme/app_palette.h"

#include <cmath>
#include <functional>
#include <initializer_list>

AppThemeMode AppThemeMode::fromName(const QString& name) {
    return name == QStringLiteral("dark") ? AppThemeMode(dark) : AppThemeMode(light);
}

QString AppThemeMode::name() const { return v_ == dark ? QStringLiteral("dark") : QStringLiteral("light"); }

const AppPalette& AppPalette::dark() {
    static const AppPalette p{
        0xFF08090F, 0xFF15131A, 0xFF1D1A24, 0xFF25222C, 0xFF2E2B36, 0xFF45404F, 0xFF1F1C26, 0xFFF5F7FA,
        0xFFA8B0C0, 0xFF8C95A7, 0xFFD4B074, 0xFF8E6E2F, 0xFF2D2515, 0xFF4DD2B5, 0xFFE59B47, 0xFFE26B6B,
        0xFF6FA8E0, 0xFF9B7BD4, 0xFF15332C, 0xFF3A2812, 0xFF3A1F22, 0xFF152638, 0xCC000000,
    };
    return p;
}

const AppPalette& AppPalette::light() {
    static const AppPalette p{
        0xFFFFFFFF, 0xFFF4F5F7, 0xFFECEEF2, 0xFFE4E7EC, 0xFFDDE0E6, 0xFFC3C8D1, 0xFFECEEF1, 0xFF15171C,
        0xFF4E5666, 0xFF5C6575, 0xFF7F622A, 0xFF6E5422, 0xFFF5ECD7, 0xFF157560, 0xFF955A13, 0xFFC23030,
        0xFF296AA8, 0xFF7555B5, 0xFFE1F4EF, 0xFFFBEEDC, 0xFFFBE4E4, 0xFFE2EDF8, 0x24000000,
    };
    return p;
}

QColor withOpacity(QRgb c, qreal opacity) { return withOpacity(QColor::fromRgba(c), opacity); }

QColor withOpacity(const QColor& c, qreal opacity) {
    QColor out = c;
    out.setAlpha(qBound(0, qRound(opacity * 255.0), 255));
    return out;
}

namespace {
qreal paletteRelativeLuminance(const QColor& c) {
    auto channel = [](qreal v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}
}  // namespace

qreal contrastRatio(const QColor& a, const QColor& b) {
    const qreal la = paletteRelativeLuminance(a), lb = paletteRelativeLuminance(b);
    return (qMax(la, lb) + 0.05) / (qMin(la, lb) + 0.05);
}

namespace {
QColor paletteOver(const QColor& fg, const QColor& bg) {
    const qreal a = fg.alphaF();
    return QColor::fromRgbF(float(fg.redF() * a + bg.redF() * (1 - a)), float(fg.greenF() * a + bg.greenF() * (1 - a)),
                            float(fg.blueF() * a + bg.blueF() * (1 - a)));
}

// The least step toward the look's text at which `ink` reads on every ground.
QColor paletteReadable(const QColor& ink, const std::initializer_list<QColor>& grounds, const QColor& toward,
                       const std::function<QColor(const QColor&, const QColor&)>& groundOf) {
    const QColor solid = QColor::fromRgb(ink.rgb());
    for (int step = 0; step <= 20; ++step) {
        const qreal t = step / 20.0;
        const QColor c = QColor::fromRgbF(float(solid.redF() * (1 - t) + toward.redF() * t), float(solid.greenF() * (1 - t) + toward.greenF() * t),
                                          float(solid.blueF() * (1 - t) + toward.blueF() * t));
        bool reads = true;
        // A little above the line, so rounding in the painted picture does not drop it under.
        for (const QColor& g : grounds) reads = reads && contrastRatio(c, groundOf(c, g)) >= 4.6;
        if (reads) return c;
    }
    return toward;
}
}  // namespace

QColor readableOn(const QColor& ink, const QColor& ground, const AppPalette& look) {
    return paletteReadable(ink, {QColor::fromRgb(ground.rgb())}, QColor::fromRgba(look.textPrimary),
                           [](const QColor&, const QColor& g) { return g; });
}

QColor readableOnTint(const QColor& ink, qreal tintOpacity, const AppPalette& look) {
    const QColor tint = withOpacity(QColor::fromRgb(ink.rgb()), tintOpacity);
    return paletteReadable(ink,
                           {QColor::fromRgba(look.background), QColor::fromRgba(look.surface), QColor::fromRgba(look.surfaceElevated),
                            QColor::fromRgba(look.surfaceMuted)},
                           QColor::fromRgba(look.textPrimary), [tint](const QColor&, const QColor& g) { return paletteOver(tint, g); });
}

QColor fillUnder(const QColor& fill, const QColor& ink) {
    // Darker under light ink, lighter under dark ink; the fill is the one that moves here.
    const bool lightInk = contrastRatio(ink, Qt::black) > contrastRatio(ink, Qt::white);
    return paletteReadable(fill, {QColor::fromRgb(ink.rgb())}, lightInk ? QColor(Qt::black) : QColor(Qt::white),
                           [](const QColor&, const QColor& g) { return g; });
}

QColor goldInk(const AppPalette& look) { return readableOnTint(QColor::fromRgba(BrandColors::gold), 0, look); }
