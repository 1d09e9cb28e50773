#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QVBoxLayout>

#include "app/core/theme/app_theme.h"
#include "app/core/theme/box_shadow.h"
#include "app/core/widgets/app_card.h"

TEST(BoxShadowTest, BlurSpreadsButKeepsTheInk) {
    QImage img(41, 41, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    img.setPixel(20, 20, qRgba(0, 0, 0, 255));
    for (int y = 15; y < 26; ++y)
        for (int x = 15; x < 26; ++x) img.setPixel(x, y, qRgba(0, 0, 0, 255));
    auto inkOf = [](const QImage& i) {
        long sum = 0;
        for (int y = 0; y < i.height(); ++y)
            for (int x = 0; x < i.width(); ++x) sum += qAlpha(i.pixel(x, y));
        return sum;
    };
    const long before = inkOf(img);
    blurImage(img, 3);
    EXPECT_GT(qAlpha(img.pixel(12, 20)), 0);  // ink reached outside the square
    EXPECT_LT(qAlpha(img.pixel(20, 20)), 255);
    EXPECT_NEAR(double(inkOf(img)), double(before), before * 0.05);
}

TEST(BoxShadowTest, AnElevatedCardCastsItsShadowBelowItselfOutsideItsRectangle) {
    QWidget page;
    page.resize(300, 260);
    applyAppTheme(&page, AppThemeMode::light);  // dark shadows on white are measurable
    auto* col = new QVBoxLayout(&page);
    col->setContentsMargins(50, 50, 50, 100);
    auto* content = new QWidget;
    content->setFixedHeight(60);
    AppCardOptions o;
    o.elevated = true;
    auto* card = new AppCard(content, o);
    col->addWidget(card);
    col->addStretch(1);
    page.show();
    const QImage img = page.grab().toImage();
    const QRect r = card->geometry();
    const int x = r.center().x();
    EXPECT_LT(qGray(img.pixel(x, r.bottom() + 10)), 250);        // shadow under the card
    EXPECT_EQ(img.pixel(x, r.top() - 30), AppPalette::light().background);  // none far above
    EXPECT_EQ(card->shadows().size(), 2);
    EXPECT_EQ(card->shadows()[0].color.rgba(), 0x1A000000u);
}
