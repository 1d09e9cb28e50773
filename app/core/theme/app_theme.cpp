#include "app/core/theme/app_theme.h"

#include <QApplication>
#include <QWidget>

#include "app/core/theme/app_colors.h"
#include "app/core/theme/app_style.h"

namespace {
constexpr const char* kModeProperty = "appThemeMode";

QColor c(QRgb v) { return QColor::fromRgba(v); }

AppTextStyle role(qreal size, int weight, qreal spacing, QRgb color) {
    AppTextStyle s;
    s.size = size;
    s.weight = weight;
    s.letterSpacing = spacing;
    s.color = c(color);
    return s;
}

QString css(const QColor& color) { return color.name(QColor::HexArgb); }
}  // namespace

AppTheme AppTheme::forMode(AppThemeMode mode) {
    const AppPalette& p = AppPalette::forMode(mode);
    AppTheme t{mode, p, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}};
    t.scheme = {mode == AppThemeMode::dark, c(p.background), c(BrandColors::gold), c(BrandColors::onGold),
                c(p.accentSoft),           c(BrandColors::onGold), c(p.textPrimary), c(p.negative)};
    t.scaffoldBackground = c(p.background);
    t.dividerColor = c(p.divider);
    t.iconColor = c(p.textPrimary);
    t.text = {role(40, 700, -0.5, p.textPrimary), role(22, 600, -0.2, p.textPrimary), role(18, 600, 0, p.textPrimary),
              role(15, 600, 0, p.textPrimary),    role(15, 500, 0, p.textPrimary),    role(13, 500, 0, p.textSecondary),
              role(11, 600, 0.8, p.textMuted)};
    t.appBar = {c(p.background), c(p.textPrimary), 0, false, role(18, 600, 0, p.textPrimary)};
    if (mode == AppThemeMode::light) {
        t.canvasColor = c(p.background);
        t.tabBarDivider = c(p.divider);
        t.popupMenuBackground = c(p.surface);
        t.popupMenuText = role(15, 400, 0, p.textPrimary);
        t.bottomSheetBackground = c(p.surface);
        t.dialogBackground = c(p.surface);
    }
    return t;
}

AppTheme AppTheme::current() { return forMode(AppColors::mode()); }

AppThemeMode AppTheme::modeOf(const QWidget* widget) {
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        const QVariant v = w->property(kModeProperty);
        if (v.isValid()) return v.toInt() == AppThemeMode::light ? AppThemeMode(AppThemeMode::light) : AppThemeMode(AppThemeMode::dark);
    }
    return AppColors::mode();
}

AppTheme AppTheme::of(const QWidget* widget) { return forMode(modeOf(widget)); }

QPalette AppTheme::toQPalette() const {
    const AppPalette& p = palette;
    QPalette q;
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        const bool off = g == QPalette::Disabled;
        q.setColor(g, QPalette::Window, c(p.background));
        q.setColor(g, QPalette::WindowText, off ? c(p.textMuted) : c(p.textPrimary));
        q.setColor(g, QPalette::Base, c(p.surface));
        q.setColor(g, QPalette::AlternateBase, c(p.surfaceElevated));
        q.setColor(g, QPalette::Text, off ? c(p.textMuted) : c(p.textPrimary));
        // A hint in an empty field is text a person must read: secondary, not the muted tone of icons.
        q.setColor(g, QPalette::PlaceholderText, c(p.textSecondary));
        q.setColor(g, QPalette::Button, c(p.surfaceElevated));
        q.setColor(g, QPalette::ButtonText, off ? c(p.textMuted) : c(p.textPrimary));
        q.setColor(g, QPalette::BrightText, c(p.negative));
        q.setColor(g, QPalette::Highlight, scheme.primary);
        q.setColor(g, QPalette::HighlightedText, scheme.onPrimary);
        q.setColor(g, QPalette::Link, c(p.accentSoft));
        q.setColor(g, QPalette::LinkVisited, c(p.accentDeep));
        q.setColor(g, QPalette::ToolTipBase, c(p.surfaceElevated));
        q.setColor(g, QPalette::ToolTipText, c(p.textPrimary));
        q.setColor(g, QPalette::Light, c(p.borderStrong));
        q.setColor(g, QPalette::Midlight, c(p.border));
        q.setColor(g, QPalette::Mid, c(p.border));
        q.setColor(g, QPalette::Dark, c(p.divider));
        q.setColor(g, QPalette::Shadow, QColor(0, 0, 0));
    }
    return q;
}

QString AppTheme::styleSheet() const {
    QString s;
    if (popupMenuBackground) {
        // No background here: a menu with a background in a style sheet has its entries drawn
        // by the sheet, which takes every "&" for a mnemonic; the style paints it instead.
        s += QStringLiteral("QMenu { color: %1; font-size: 15px; }\n").arg(css(popupMenuText->colorOr(c(palette.textPrimary))));
    }
    if (tabBarDivider) s += QStringLiteral("QTabBar { border-bottom: 1px solid %1; }\n").arg(css(*tabBarDivider));
    if (dialogBackground) s += QStringLiteral("QDialog { background: %1; }\n").arg(css(*dialogBackground));
    return s;
}

void applyAppTheme(QWidget* scope, AppThemeMode mode) {
    if (!scope) return;
    const AppTheme theme = AppTheme::forMode(mode);
    scope->setProperty(kModeProperty, int(AppThemeMode::Value(mode)));
    scope->setPalette(theme.toQPalette());
    scope->setFont(theme.text.bodyMedium.font());
    scope->setStyleSheet(theme.styleSheet());
    scope->setAutoFillBackground(true);
    scope->update();
}

void applyAppInk(QWidget* scope, AppThemeMode mode) {
    if (!scope) return;
    const QPalette look = AppTheme::forMode(mode).toQPalette();
    scope->setProperty(kModeProperty, int(AppThemeMode::Value(mode)));
    QPalette p = scope->palette();
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        for (QPalette::ColorRole r : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText, QPalette::PlaceholderText,
                                      QPalette::Link, QPalette::LinkVisited, QPalette::BrightText})
            p.setColor(g, r, look.color(g, r));
    scope->setPalette(p);
    scope->update();
}

void applyApplicationPalette(AppThemeMode mode) {
    // A widget's own sheet (a coloured label, a styled button) then sets only the roles it
    // names and keeps inheriting the rest from its page, instead of freezing the palette it
    // had when first polished (often before it was placed on a light or dark page).
    QCoreApplication::setAttribute(Qt::AA_UseStyleSheetPropagationInWidgetStyles, true);
    // One style for the controls, whatever the desktop's style is.
    installAppStyle();
    const AppTheme theme = AppTheme::forMode(mode);
    QApplication::setPalette(theme.toQPalette());
    // The theme's body font is the application's too: a widget whose sheet sets only a size and
    // that is polished before it is placed on a page otherwise freezes the system's default
    // family (DejaVu Sans on Debian) and costs the first frame font look-ups of its own.
    QApplication::setFont(theme.text.bodyMedium.font());
}

void setFieldInk(QWidget* field, const QColor& text, const QColor& hint) {
    if (!field) return;
    QPalette p = field->palette();
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive}) p.setColor(g, QPalette::Text, text);
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) p.setColor(g, QPalette::PlaceholderText, hint);
    field->setPalette(p);
}
