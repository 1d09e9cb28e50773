#pragma once

#include <QColor>
#include <QString>

// Light or dark look, used like an enumeration (AppThemeMode::dark).
class AppThemeMode {
public:
    enum Value : quint8 { dark, light };
    constexpr AppThemeMode(Value v = dark) : v_(v) {}
    constexpr operator Value() const { return v_; }

    // Only the exact text "dark" reads as dark; anything else, nothing included, is light.
    static AppThemeMode fromName(const QString& name);
    static AppThemeMode fromName(const QString* name) { return name ? fromName(*name) : AppThemeMode(light); }
    QString name() const;

private:
    Value v_;
};

// The 23 colours every look is drawn from, as 32-bit ARGB values.
struct AppPalette {
    QRgb background;
    QRgb surface;
    QRgb surfaceElevated;
    QRgb surfaceMuted;
    QRgb border;
    QRgb borderStrong;
    QRgb divider;
    QRgb textPrimary;
    QRgb textSecondary;
    QRgb textMuted;
    QRgb accentSoft;
    QRgb accentDeep;
    QRgb accentMuted;
    QRgb positive;
    QRgb warning;
    QRgb negative;
    QRgb info;
    QRgb violet;
    QRgb positiveMuted;
    QRgb warningMuted;
    QRgb negativeMuted;
    QRgb infoMuted;
    QRgb scrim;

    static const AppPalette& dark();
    static const AppPalette& light();
    static const AppPalette& forMode(AppThemeMode mode) { return mode == AppThemeMode::dark ? dark() : light(); }

    bool operator==(const AppPalette&) const = default;
};

// Colours that are the same in every look.
namespace BrandColors {
inline constexpr QRgb gold = 0xFFAF8B3A;
inline constexpr QRgb onGold = 0xFF1B1206;  // dark ink on gold
}  // namespace BrandColors

// `c` with its alpha replaced by `opacity` (0..1), like a tint "at 18%".
QColor withOpacity(QRgb c, qreal opacity);
QColor withOpacity(const QColor& c, qreal opacity);

// WCAG contrast ratio of two opaque colours, 1 (same) to 21 (black on white). Text needs
// 4.5 against what it stands on, icons and control outlines 3.
qreal contrastRatio(const QColor& a, const QColor& b);

// `ink` as text that reads (4.5:1) on `ground`: unchanged when it already does, else moved
// step by step toward the look's primary text (darker on a light look, lighter on a dark one),
// so a tone keeps its hue as far as it can.
QColor readableOn(const QColor& ink, const QColor& ground, const AppPalette& look);
// `ink` as the text of a chip filled with itself at `tintOpacity`: the chip may stand on any of
// the look's grounds (page, card, raised or muted surface), and reads on each.
QColor readableOnTint(const QColor& ink, qreal tintOpacity, const AppPalette& look);
// The gold accent as text or a small mark of the look: the gold itself where it reads on each of
// the look's grounds (the dark look), a deeper gold where it would not (the light look).
QColor goldInk(const AppPalette& look);
// A button or badge `fill` under `ink` text: unchanged when the text reads (4.5:1), else
// deepened (under light ink) or lightened (under dark ink) only as far as it takes.
QColor fillUnder(const QColor& fill, const QColor& ink);
