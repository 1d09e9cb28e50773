#include <gtest/gtest.h>

#include "app/core/theme/app_palette.h"

namespace {
using Role = QRgb AppPalette::*;

struct ContrastCase {
    const char* what;
    Role foreground;
    std::vector<Role> grounds;
    qreal minimum;
};

// Where each role stands in both looks: text (muted hints too) at 4.5, icons, controls and status marks at 3.
const std::vector<ContrastCase> kPaletteContrast = {
    {"primary text", &AppPalette::textPrimary,
     {&AppPalette::background, &AppPalette::surface, &AppPalette::surfaceElevated, &AppPalette::surfaceMuted}, 4.5},
    {"secondary text", &AppPalette::textSecondary,
     {&AppPalette::background, &AppPalette::surface, &AppPalette::surfaceElevated, &AppPalette::surfaceMuted}, 4.5},
    {"gold links", &AppPalette::accentSoft, {&AppPalette::background}, 4.5},
    {"muted text and hints", &AppPalette::textMuted,
     {&AppPalette::background, &AppPalette::surface, &AppPalette::surfaceElevated, &AppPalette::surfaceMuted}, 4.5},
    {"gold controls", &AppPalette::accentSoft,
     {&AppPalette::background, &AppPalette::surface, &AppPalette::surfaceElevated, &AppPalette::surfaceMuted}, 3.0},
    {"status marks", &AppPalette::negative, {&AppPalette::background, &AppPalette::surface}, 3.0},
    {"gold and status text", &AppPalette::accentSoft,
     {&AppPalette::background, &AppPalette::surface, &AppPalette::surfaceElevated, &AppPalette::surfaceMuted}, 4.5},
    {"gold and status text", &AppPalette::positive,
     {&AppPalette::background, &AppPalette::surface, &AppPalette::surfaceElevated, &AppPalette::surfaceMuted}, 4.5},
    {"gold and status text", &AppPalette::warning,
     {&AppPalette::background, &AppPalette::surface, &AppPalette::surfaceElevated, &AppPalette::surfaceMuted}, 4.5},
    {"gold and status text", &AppPalette::negative,
     {&AppPalette::background, &AppPalette::surface, &AppPalette::surfaceElevated, &AppPalette::surfaceMuted}, 4.5},
    {"gold and status text", &AppPalette::info,
     {&AppPalette::background, &AppPalette::surface, &AppPalette::surfaceElevated, &AppPalette::surfaceMuted}, 4.5},
    {"status marks", &AppPalette::positive, {&AppPalette::background, &AppPalette::surface}, 3.0},
    {"status marks", &AppPalette::warning, {&AppPalette::background, &AppPalette::surface}, 3.0},
    {"status marks", &AppPalette::info, {&AppPalette::background, &AppPalette::surface}, 3.0},
    {"status marks", &AppPalette::violet, {&AppPalette::background, &AppPalette::surface}, 3.0},
};
}  // namespace

TEST(PaletteContrastTest, EveryLookMeetsTheTextAndControlMinimums) {
    for (AppThemeMode mode : {AppThemeMode(AppThemeMode::dark), AppThemeMode(AppThemeMode::light)}) {
        const AppPalette& p = AppPalette::forMode(mode);
        for (const ContrastCase& c : kPaletteContrast) {
            for (Role ground : c.grounds) {
                const qreal ratio = contrastRatio(QColor::fromRgba(p.*c.foreground), QColor::fromRgba(p.*ground));
                EXPECT_GE(ratio, c.minimum) << mode.name().toStdString() << ": " << c.what << " on "
                                            << QColor::fromRgba(p.*ground).name().toStdString();
            }
        }
    }
}

// The colours of one look read on the other look's page are what made chips and the back
// arrow vanish on the white chat background: the table above only holds within one look.
TEST(PaletteContrastTest, TheDarkLooksTextIsUnreadableOnTheLightPage) {
    EXPECT_LT(contrastRatio(QColor::fromRgba(AppPalette::dark().textSecondary), QColor::fromRgba(AppPalette::light().background)), 3.0);
    EXPECT_NEAR(contrastRatio(Qt::black, Qt::white), 21.0, 1e-9);
    EXPECT_NEAR(contrastRatio(Qt::white, Qt::white), 1.0, 1e-9);
}
