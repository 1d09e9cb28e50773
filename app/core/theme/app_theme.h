#pragma once

#include <QColor>
#include <QPalette>
#include <QString>
#include <optional>

#include "app/core/theme/app_palette.h"
#include "app/core/theme/app_text_style.h"

class QWidget;

// The look built from one palette: colour scheme, page colours, text roles, the top bar
// and, for the light look only, the surfaces of menus, sheets and dialogs.
struct AppTheme {
    struct ColorScheme {
        bool dark = true;
        QColor surface, primary, onPrimary, secondary, onSecondary, onSurface, error;
    };
    struct TextTheme {
        AppTextStyle displayLarge, headlineMedium, titleLarge, titleMedium, bodyLarge, bodyMedium, labelMedium;
    };
    struct AppBar {
        QColor background, foreground;
        qreal elevation = 0;
        bool centerTitle = false;
        AppTextStyle title;
    };

    AppThemeMode mode;
    AppPalette palette;
    ColorScheme scheme;
    QColor scaffoldBackground, dividerColor, iconColor;
    TextTheme text;
    AppBar appBar;
    // Set in the light look only; the dark look leaves these to the toolkit.
    std::optional<QColor> canvasColor, tabBarDivider, popupMenuBackground, bottomSheetBackground, dialogBackground;
    std::optional<AppTextStyle> popupMenuText;

    static AppTheme forMode(AppThemeMode mode);
    // The whole application's theme: always the dark one.
    static AppTheme current();
    // The theme in force for `widget`: the nearest one applied with applyAppTheme above it,
    // else current().
    static AppTheme of(const QWidget* widget);
    static AppThemeMode modeOf(const QWidget* widget);

    QPalette toQPalette() const;
    QString styleSheet() const;
};

// Gives `scope` and everything inside it the look of `mode`: palette, default font and the
// small style sheet. Calling it again switches the look at run time and repaints the subtree.
void applyAppTheme(QWidget* scope, AppThemeMode mode);
// The look of `mode` for a subtree standing on a surface of that look inside a page of another
// (a dark gradient card on a light page): its text colours and what AppTheme::of reads, while its
// own sheet, font and background stay as they are.
void applyAppInk(QWidget* scope, AppThemeMode mode);
// The application's own palette (what pop-up windows read) and font, and style sheets that
// name a colour change only that colour of the palette. The root calls it once, before the
// first page.
void applyApplicationPalette(AppThemeMode mode);

// A field's text and hint colours, set on its palette: a colour named in the field's own sheet
// would also make the hint that colour at half strength (Qt's rule), too faint on a light field.
void setFieldInk(QWidget* field, const QColor& text, const QColor& hint);
