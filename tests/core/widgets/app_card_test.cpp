/*
 * Checks how a card resolves its look and its taps: the fill, border, radius and shadows it
 * settles on, the ink its content gets over a gradient, and when its action runs. Each test builds
 * its own page and hands the card a set of options, then reads back either the resolved values or
 * the painted pixels. Tests that paint or click set the card's geometry and show the page first,
 * since both depend on real sizes.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QLabel>
#include <QTest>
#include <QVBoxLayout>

#include "app/core/theme/app_gradients.h"
#include "app/core/theme/box_shadow.h"
#include "app/core/widgets/app_card.h"
#include "app/core/widgets/app_text.h"
#include "tests/core/widgets/widget_test_support.h"

TEST(AppCardTest, GradientWinsOverColour) {
    LanguagePage page(QStringLiteral("en"), QSize(200, 120));
    AppCardOptions o;
    o.color = QColor(Qt::red);
    // Both stops are the same opaque blue, so the sampled pixel does not depend on where along the
    // gradient it falls; red there would mean the plain colour had won.
    o.gradient = AppLinearGradient{QPointF(0, -1), QPointF(0, 1), false, evenStops({0xFF0000FF, 0xFF0000FF})};
    auto* card = new AppCard(nullptr, o, page.get());
    card->setGeometry(10, 10, 180, 100);
    page.show();
    const QImage img = card->grab().toImage();
    // The grab is in the card's own coordinates, so (90, 50) is the middle of its 180 by 100 area,
    // away from border and rounded corners.
    EXPECT_EQ(img.pixel(90, 50), 0xFF0000FFu);
}

// The hero gradients are dark: on a light page their text must not keep the light look's dark ink.
TEST(AppCardTest, TextOnAGradientReadsOnTheDarkSurfaceInEitherLook) {
    for (AppThemeMode mode : {AppThemeMode(AppThemeMode::light), AppThemeMode(AppThemeMode::dark)}) {
        LanguagePage page(QStringLiteral("en"));
        applyAppTheme(page.get(), mode);
        auto* label = new QLabel(QStringLiteral("Balance"));
        auto* text = new AppText(QStringLiteral("Available"));
        auto* inner = new QWidget;
        auto* col = new QVBoxLayout(inner);
        col->addWidget(label);
        col->addWidget(text);
        AppCardOptions o;
        o.gradient = AppGradients::activationHero();
        auto* card = new AppCard(inner, o, page.get());
        auto* plain = new AppCard(new QLabel(QStringLiteral("Plain")), AppCardOptions{}, page.get());
        const QColor darkest = QColor::fromRgba(0xFF231C0E);
        EXPECT_GE(contrastRatio(label->palette().color(QPalette::WindowText), darkest), 4.5) << mode.name().toStdString();
        EXPECT_GE(contrastRatio(text->effectiveColor(), darkest), 4.5) << mode.name().toStdString();
        // A plain card keeps its page's look.
        EXPECT_EQ(AppTheme::modeOf(plain->findChild<QLabel*>()), mode);
        // The gradient card itself still reports the page's mode, even on a light page where its
        // text must read on dark.
        EXPECT_EQ(AppTheme::modeOf(card), mode);
    }
}

TEST(AppCardTest, DefaultsFollowTheAmbientLook) {
    LanguagePage page(QStringLiteral("en"));
    auto* card = new AppCard(nullptr, page.get());
    EXPECT_EQ(card->resolvedFill().rgba(), AppPalette::dark().surface);
    EXPECT_EQ(card->resolvedBorder().rgba(), AppPalette::dark().border);
    EXPECT_DOUBLE_EQ(card->resolvedRadius(), 20);
    EXPECT_TRUE(card->shadows().isEmpty());
    EXPECT_EQ(card->graphicsEffect(), nullptr);
}

TEST(AppCardTest, ElevationShadowsDependOnTappability) {
    LanguagePage page(QStringLiteral("en"));
    AppCardOptions o;
    o.elevated = true;
    auto* still = new AppCard(nullptr, o, page.get());
    // Fatal on a wrong count, because the next lines index both entries.
    ASSERT_EQ(still->shadows().size(), 2);
    EXPECT_EQ(still->shadows()[0], (BoxShadow{QColor::fromRgba(0x66000000), QPointF(0, 12), 28, -4}));
    EXPECT_EQ(still->shadows()[1], (BoxShadow{QColor::fromRgba(0x33000000), QPointF(0, 1), 4, 0}));
    o.onTap = [] {};
    auto* tappable = new AppCard(nullptr, o, page.get());
    EXPECT_EQ(tappable->shadows().size(), 1);
    o.elevated = false;
    // The action is still set here, so this shows that elevation alone decides whether a tappable
    // card has a shadow.
    tappable->setOptions(o);
    EXPECT_TRUE(tappable->shadows().isEmpty());
}

TEST(AppCardTest, ATapRunsTheActionOnlyWhenReleasedInside) {
    LanguagePage page(QStringLiteral("ar"));
    int taps = 0;
    AppCardOptions o;
    o.onTap = [&] { ++taps; };
    auto* card = new AppCard(nullptr, o, page.get());
    card->setGeometry(10, 10, 200, 80);
    page.show();
    QTest::mouseClick(card, Qt::LeftButton);
    EXPECT_EQ(taps, 1);
    QTest::mousePress(card, Qt::LeftButton);
    // The card is 200 by 80, so (500, 500) lies outside it and the count stays at 1.
    QTest::mouseRelease(card, Qt::LeftButton, {}, QPoint(500, 500));
    EXPECT_EQ(taps, 1);
    card->setFocus();
    // Return on the focused card counts as a tap, taking the count from 1 to 2.
    QTest::keyClick(card, Qt::Key_Return);
    EXPECT_EQ(taps, 2);

    AppCard plain;  // without an action nothing happens
    QTest::mouseClick(&plain, Qt::LeftButton);
}
