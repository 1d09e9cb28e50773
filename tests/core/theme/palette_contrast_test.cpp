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

namespace {
QColor paletteTestOver(const QColor& fg, const QColor& bg) {
    const qreal a = fg.alphaF();
    return QColor::fromRgbF(float(fg.redF() * a + bg.redF() * (1 - a)), float(fg.greenF() * a + bg.greenF() * (1 - a)),
                            float(fg.blueF() * a + bg.blueF() * (1 - a)));
}
}  // namespace

// A tone given by a caller (a status pill's, a tag's) is moved only as far as it must to read,
// toward the look's text, so it keeps its side: the gold that reads on the dark page stays.
TEST(PaletteContrastTest, ReadableTextMovesOnlyWhereItMustAndThenReads) {
    struct Case {
        const char* what;
        QColor ink;
        QColor ground;
        AppThemeMode look;
        bool moves;
    };
    const Case cases[] = {
        {"gold on the white page", QColor::fromRgba(BrandColors::gold), Qt::white, AppThemeMode::light, true},
        {"gold on the dark page", QColor::fromRgba(BrandColors::gold), QColor::fromRgba(AppPalette::dark().background), AppThemeMode::dark, false},
        {"light-look secondary text on the dark page", QColor::fromRgba(AppPalette::light().textSecondary),
         QColor::fromRgba(AppPalette::dark().background), AppThemeMode::dark, true},
        {"white on black", Qt::white, Qt::black, AppThemeMode::dark, false},
    };
    for (const Case& c : cases) {
        const AppPalette& look = AppPalette::forMode(c.look);
        const QColor out = readableOn(c.ink, c.ground, look);
        EXPECT_GE(contrastRatio(out, c.ground), 4.5) << c.what;
        EXPECT_EQ(out != QColor::fromRgb(c.ink.rgb()), c.moves) << c.what << " " << out.name().toStdString();
        if (c.moves) {
            // Toward the look's text: darker on a light look, lighter on a dark one.
            const bool darker = out.lightnessF() < c.ink.lightnessF();
            EXPECT_EQ(darker, c.look == AppThemeMode::light) << c.what;
        }
    }
}

// A chip filled with its own tone stands on a page, a card or a muted surface: its label reads
// on the tint over each of them, in both looks, for every status tone.
TEST(PaletteContrastTest, ChipLabelsReadOnTheirOwnTintOverEveryGround) {
    for (AppThemeMode mode : {AppThemeMode(AppThemeMode::dark), AppThemeMode(AppThemeMode::light)}) {
        const AppPalette& p = AppPalette::forMode(mode);
        for (QRgb tone : {p.positive, p.warning, p.negative, p.info, p.violet, BrandColors::gold}) {
            for (qreal tint : {0.12, 0.18}) {
                const QColor ink = readableOnTint(QColor::fromRgba(tone), tint, p);
                for (QRgb ground : {p.background, p.surface, p.surfaceElevated, p.surfaceMuted}) {
                    const QColor fill = paletteTestOver(withOpacity(tone, tint), QColor::fromRgba(ground));
                    EXPECT_GE(contrastRatio(ink, fill), 4.5) << mode.name().toStdString() << " " << QColor::fromRgba(tone).name().toStdString()
                                                             << " at " << tint << " on " << QColor::fromRgba(ground).name().toStdString();
                }
            }
        }
        EXPECT_GE(contrastRatio(goldInk(p), QColor::fromRgba(p.surfaceMuted)), 4.5) << mode.name().toStdString();
    }
}

// A filled badge or button keeps its text colour and deepens (or lightens) its fill instead.
TEST(PaletteContrastTest, FillsUnderWhiteOrDarkInkDeepenUntilTheTextReads) {
    struct Case {
        QColor fill;
        QColor ink;
    };
    const Case cases[] = {
        {QColor(0xE5, 0x48, 0x4D), Qt::white},   // the live red
        {QColor(0x14, 0x9E, 0x8E), Qt::white},   // the teal of a delivery step
        {QColor(0x4D, 0xD2, 0xB5), QColor(0x14, 0x12, 0x0E)},  // a light accent under dark ink: already reads
        {QColor(0x30, 0x30, 0x30), Qt::white},   // already reads
    };
    for (const Case& c : cases) {
        const QColor out = fillUnder(c.fill, c.ink);
        EXPECT_GE(contrastRatio(out, c.ink), 4.5) << c.fill.name().toStdString();
        if (contrastRatio(c.fill, c.ink) >= 4.6) EXPECT_EQ(out, QColor::fromRgb(c.fill.rgb())) << c.fill.name().toStdString();
        else EXPECT_LT(out.lightnessF(), c.fill.lightnessF()) << c.fill.name().toStdString();
    }
}
