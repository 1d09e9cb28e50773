/*
 * Checks the theme layer from single colour values up to painted pixels: looks chosen by name, the
 * palettes behind them, themes applied to a widget tree, right-to-left mirroring, gradients and
 * fonts. Most cases build a value for a given look or direction and compare it with the palette or
 * with worked coordinates. The chat look is different, being state shared by the whole process
 * with a change signal, so its test depends on its place in the run and puts the light look back
 * when done. The widget cases show that a look applied to a parent reaches its descendants.
 */
#include <gtest/gtest.h>

#include <QFontInfo>
#include <QFontMetricsF>
#include <QImage>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QWidget>

#include "app/core/theme/app_colors.h"
#include "app/core/theme/app_gradients.h"
#include "app/core/theme/app_theme.h"
#include "app/core/theme/app_typography.h"
#include "app/core/theme/mirrored_geometry.h"
#include "app/core/widgets/app_card.h"

// Runs first in this binary: nothing has set the chat look yet.
TEST(ChatAppColorsTest, LightUntilTheChatLookIsReadThenFollowsIt) {
    EXPECT_EQ(ChatAppColors::mode(), AppThemeMode::light);
    EXPECT_TRUE(ChatAppColors::isLight());
    EXPECT_EQ(ChatAppColors::palette(), AppPalette::light());
    EXPECT_EQ(ChatAppColors::background().rgba(), 0xFFFFFFFFu);

    QSignalSpy spy(&ChatAppColors::instance(), &ChatAppColors::changed);
    ChatAppColors::setMode(AppThemeMode::dark);
    // Asks for the look already set, which must not emit: the spy counts 1 after two calls.
    ChatAppColors::setMode(AppThemeMode::dark);
    EXPECT_EQ(spy.count(), 1);
    EXPECT_FALSE(ChatAppColors::isLight());
    EXPECT_EQ(ChatAppColors::palette(), AppPalette::dark());
    EXPECT_EQ(ChatAppColors::textPrimary().rgba(), 0xFFF5F7FAu);
    // The mode is static and outlives this test, so a later one would otherwise start in the dark
    // look.
    ChatAppColors::setMode(AppThemeMode::light);
}

TEST(AppThemeModeTest, OnlyTheExactWordDarkIsDark) {
    const QString dark = QStringLiteral("dark");
    EXPECT_EQ(AppThemeMode::fromName(dark), AppThemeMode::dark);
    EXPECT_EQ(AppThemeMode::fromName(&dark), AppThemeMode::dark);
    // Neither case nor spaces are forgiven, and an unknown or empty name falls back to light
    // instead of failing.
    for (const char* name : {"Dark", "DARK", "", "light", " dark"})
        EXPECT_EQ(AppThemeMode::fromName(QString::fromLatin1(name)), AppThemeMode::light) << name;
    // The pointer overload accepts null and treats it like an unknown name.
    EXPECT_EQ(AppThemeMode::fromName(static_cast<const QString*>(nullptr)), AppThemeMode::light);
}

TEST(AppColorsTest, AlwaysTheDarkLook) {
    EXPECT_FALSE(AppColors::isLight());
    // The first argument is the dark look's colour, so red comes back and blue is ignored.
    EXPECT_EQ(AppColors::byLook(QColor(Qt::red), QColor(Qt::blue)), QColor(Qt::red));
    EXPECT_EQ(AppColors::palette(), AppPalette::dark());
    EXPECT_EQ(AppTheme::current().mode, AppThemeMode::dark);
}

TEST(AppPaletteTest, MutedColoursAreDarkTintsInDarkAndPaleInLight) {
    const AppPalette& d = AppPalette::dark();
    const AppPalette& l = AppPalette::light();
    // The first pair spells out its type; the braced ones after it take theirs from it.
    for (auto [dark, light] : {std::pair{d.positiveMuted, l.positiveMuted}, {d.warningMuted, l.warningMuted},
                               {d.negativeMuted, l.negativeMuted}, {d.infoMuted, l.infoMuted}, {d.accentMuted, l.accentMuted}}) {
        // QColor's lightness runs from 0 to 255, so the two bounds leave a wide gap that no muted
        // colour of either look may enter.
        EXPECT_LT(QColor::fromRgba(dark).lightness(), 80);
        EXPECT_GT(QColor::fromRgba(light).lightness(), 200);
    }
    // Both scrims are black and differ only in alpha: 0xCC is 204 of 255, or 80%, and 0x24 is 36
    // of 255, about 14%.
    EXPECT_EQ(d.scrim, 0xCC000000u);
    EXPECT_EQ(l.scrim, 0x24000000u);
}

TEST(AppThemeTest, LightLookPutsSheetsAndDialogsOnSurfaceDarkLeavesThemToTheToolkit) {
    const AppTheme light = AppTheme::forMode(AppThemeMode::light);
    // Must stop the test on failure, because the lines below read through these optional colours.
    ASSERT_TRUE(light.dialogBackground && light.bottomSheetBackground && light.popupMenuBackground);
    EXPECT_EQ(light.dialogBackground->rgba(), 0xFFF4F5F7u);
    EXPECT_EQ(light.bottomSheetBackground->rgba(), 0xFFF4F5F7u);
    EXPECT_TRUE(light.styleSheet().contains(QStringLiteral("QMenu")));

    const AppTheme dark = AppTheme::forMode(AppThemeMode::dark);
    EXPECT_FALSE(dark.dialogBackground || dark.bottomSheetBackground || dark.popupMenuBackground || dark.canvasColor);
    EXPECT_TRUE(dark.styleSheet().isEmpty());
    EXPECT_EQ(dark.scheme.primary.rgba(), 0xFFAF8B3Au);
    EXPECT_EQ(light.scheme.primary.rgba(), 0xFFAF8B3Au);
    // The scheme's surface is the palette's page background, not the palette colour called
    // surface.
    EXPECT_EQ(dark.scheme.surface.rgba(), AppPalette::dark().background);
    EXPECT_EQ(dark.text.displayLarge.size, 40);
    EXPECT_EQ(dark.text.displayLarge.weight, 700);
    EXPECT_EQ(dark.text.bodyMedium.color->rgba(), AppPalette::dark().textSecondary);
    EXPECT_EQ(light.text.labelMedium.color->rgba(), AppPalette::light().textMuted);
    EXPECT_FALSE(dark.appBar.centerTitle);
    EXPECT_EQ(dark.toQPalette().color(QPalette::Window).rgba(), AppPalette::dark().background);
}

TEST(AppThemeTest, TheNearestAppliedThemeIsInForce) {
    QWidget root;
    auto* chat = new QWidget(&root);
    auto* inner = new QWidget(chat);
    // Has to be asked before the first applyAppTheme below, while no ancestor carries a theme.
    EXPECT_EQ(AppTheme::modeOf(inner), AppThemeMode::dark);  // nothing applied: the application's
    applyAppTheme(&root, AppThemeMode::dark);
    applyAppTheme(chat, AppThemeMode::light);
    EXPECT_EQ(AppTheme::modeOf(&root), AppThemeMode::dark);
    EXPECT_EQ(AppTheme::modeOf(inner), AppThemeMode::light);
    // Only chat was given the light look; inner gets its Window colour through its parent.
    EXPECT_EQ(inner->palette().color(QPalette::Window).rgba(), AppPalette::light().background);
}

TEST(AppThemeTest, SwitchingTheLookAtRunTimeRepaintsTheWholeTree) {
    QWidget root;
    root.resize(300, 200);
    applyAppTheme(&root, AppThemeMode::dark);
    auto* col = new QVBoxLayout(&root);
    col->setContentsMargins(40, 40, 40, 40);
    auto* inner = new QWidget;
    inner->setFixedHeight(60);
    auto* card = new AppCard(inner);
    col->addWidget(card);
    root.show();
    // Read after show, once the layout has placed the card. The layout also made it a child of
    // root, so the point is in root's coordinates and can index the grabbed image.
    const QPoint inCard = card->geometry().center();

    QImage before = root.grab().toImage();
    EXPECT_EQ(before.pixel(inCard), AppPalette::dark().surface);
    // The 40 pixel margins keep (5, 5) off the card, so this samples root's own background.
    EXPECT_EQ(before.pixel(5, 5), AppPalette::dark().background);

    applyAppTheme(&root, AppThemeMode::light);
    QImage after = root.grab().toImage();
    EXPECT_EQ(after.pixel(inCard), AppPalette::light().surface);
    EXPECT_EQ(after.pixel(5, 5), AppPalette::light().background);
    // Neither sampled pixel lies on the border, so its colour is checked separately.
    EXPECT_EQ(card->resolvedBorder().rgba(), AppPalette::light().border);
}

TEST(MirroredGeometryTest, StartAndEndFollowTheDirection) {
    const QRectF box(10, 0, 100, 50);
    const MirroredGeometry ltr(Qt::LeftToRight, box), rtl(Qt::RightToLeft, box);
    const QRectF lead(10, 5, 20, 20);  // at the start edge
    EXPECT_EQ(ltr.rect(lead), lead);
    // Mirrored inside the box, which spans 10 to 110: 10 + 110 - 10 - 20 = 90. A box starting at 0
    // would not show a mirror that forgot the box's left edge.
    EXPECT_EQ(rtl.rect(lead), QRectF(90, 5, 20, 20));
    EXPECT_EQ(rtl.alignment(-1, -1), QPointF(110, 0));
    EXPECT_EQ(ltr.alignment(-1, -1), QPointF(10, 0));
    // AlignAbsolute marks the side as already resolved; without it Qt would flip left and right
    // again in a right-to-left widget. Vertical flags pass through, and a centred alignment has no
    // side to fix.
    EXPECT_EQ(rtl.horizontal(Qt::AlignLeading), Qt::AlignRight | Qt::AlignAbsolute);
    EXPECT_EQ(ltr.horizontal(Qt::AlignTrailing | Qt::AlignVCenter), Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter);
    EXPECT_EQ(rtl.horizontal(Qt::AlignHCenter), Qt::AlignHCenter);
}

TEST(AppGradientsTest, ActivationHeroMirrorsTheOthersRunTopToBottom) {
    const QRectF box(0, 0, 200, 100);
    const QLinearGradient ltr = AppGradients::activationHero().over(box, Qt::LeftToRight);
    const QLinearGradient rtl = AppGradients::activationHero().over(box, Qt::RightToLeft);
    EXPECT_EQ(ltr.start(), QPointF(0, 0));
    EXPECT_EQ(ltr.finalStop(), QPointF(200, 100));
    // Only x is mirrored: 0 becomes 200 and 200 becomes 0, while the gradient still runs downward.
    EXPECT_EQ(rtl.start(), QPointF(200, 0));
    EXPECT_EQ(rtl.finalStop(), QPointF(0, 100));
    const QLinearGradient wallet = AppGradients::walletBalanceHero().over(box, Qt::RightToLeft);
    // Starts at half the width, 200 / 2, which is the same point in either direction.
    EXPECT_EQ(wallet.start(), QPointF(100, 0));
    // Guards the indexing of stops 1 and 3 below.
    ASSERT_EQ(wallet.stops().size(), 4);
    EXPECT_DOUBLE_EQ(wallet.stops()[1].first, 0.35);
    EXPECT_EQ(wallet.stops()[3].second.rgba(), 0xFF050308u);
    EXPECT_DOUBLE_EQ(AppGradients::walletVibanCard().stops[1].first, 1.0);
}

TEST(AppTypographyTest, BalanceStyleAndArabicLetterSpacing) {
    const AppTextStyle b = AppTypography::balanceMajor();
    ASSERT_TRUE(b.shadow);
    EXPECT_EQ(b.shadow->color.rgba(), 0x2DAF8B3Au);
    EXPECT_EQ(b.shadow->offset, QPointF(0, 2));
    EXPECT_TRUE(b.tabularFigures);
    // Spacing pulls joined Arabic letters apart, so Arabic text is set without it.
    const AppTextStyle e = AppTypography::eyebrow();
    // QFont keeps spacing in 64ths, so 1.2 comes back as a near value such as 76 / 64 = 1.1875;
    // hence the tolerance.
    EXPECT_NEAR(e.font(QStringLiteral("BALANCE")).letterSpacing(), 1.2, 0.02);
    EXPECT_DOUBLE_EQ(e.font(QString::fromUtf8("الرصيد")).letterSpacing(), 0.0);
}

// Heavy weights are asked for as the face they are drawn with, so texts of one size share a
// font engine; the face drawn never changes, whatever the weight.
TEST(AppTextStyleTest, WeightsKeepTheirFaceAndHeavyOnesShareTheBoldEngine) {
    for (const QString& text : {QStringLiteral("Sign in"), QStringLiteral("تسجيل الدخول")}) {
        for (int w = 100; w <= 900; w += 100) {
            QFont asked = appFont(15, w);
            // appFont may already have folded the weight, as it does 800 and 900 into 700, so it
            // is set again to get a true reference.
            asked.setWeight(static_cast<QFont::Weight>(w));  // the weight as the caller gave it
            const QFont given = AppTextStyle{15, w}.font(text);
            // QFontInfo reports the face Qt resolved to, not the one requested, so fonts asking
            // for different weights can still match here.
            EXPECT_EQ(QFontInfo(given).styleName(), QFontInfo(asked).styleName()) << w;
            EXPECT_EQ(QFontMetricsF(given).horizontalAdvance(text), QFontMetricsF(asked).horizontalAdvance(text)) << w;
        }
    }
    // The installed families have no face above bold: 800 and 900 are the bold font itself.
    EXPECT_EQ(appFont(15, 900), appFont(15, 700));
    EXPECT_EQ(appFont(15, 800), appFont(15, 700));
    EXPECT_NE(appFont(15, 600), appFont(15, 700));  // semi-bold faces of other families stay apart
}
