#include <gtest/gtest.h>

#include <QImage>

#include <cmath>
#include <QPainter>
#include <QPainterPath>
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

// The blur is exactly three rounds of per-channel box means (rounded down, zeros outside the
// image), across then down: the packed sums must give the same bytes on any image, full
// channels at the widest windows included.
TEST(BoxShadowTest, BlurIsExactlyThreeRoundsOfChannelBoxMeans) {
    const auto pass = [](QImage& img, int r, bool across) {
        const QImage in = img;
        const int w = img.width(), h = img.height();
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                int sum[4] = {0, 0, 0, 0};
                for (int k = -r; k <= r; ++k) {
                    const int xx = across ? x + k : x, yy = across ? y : y + k;
                    if (xx < 0 || yy < 0 || xx >= w || yy >= h) continue;
                    const quint32 v = reinterpret_cast<const quint32*>(in.constScanLine(yy))[xx];
                    for (int c = 0; c < 4; ++c) sum[c] += int((v >> (8 * c)) & 0xFF);
                }
                quint32 out = 0;
                for (int c = 0; c < 4; ++c) out |= quint32(sum[c] / (2 * r + 1)) << (8 * c);
                reinterpret_cast<quint32*>(img.scanLine(y))[x] = out;
            }
    };
    // Noise, and the flat boxes a shadow starts from (whose alike rows and columns are skipped).
    quint32 seed = 7;
    const auto noise = [&seed](QSize size = QSize(37, 23)) {
        QImage img(size, QImage::Format_ARGB32_Premultiplied);
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) {
                seed = seed * 1103515245u + 12345u;
                const int a = (x + y) % 5 == 0 ? 255 : int(seed >> 24);  // full channels too
                img.setPixel(x, y, qPremultiply(qRgba(int(seed >> 8) & 0xFF, int(seed >> 16) & 0xFF, a, a)));
            }
        return img;
    };
    const auto box = [](QSize size, QRect rect, qreal radius) {
        QImage img(size, QImage::Format_ARGB32_Premultiplied);
        img.fill(Qt::transparent);
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        path.addRoundedRect(rect, radius, radius);
        p.fillPath(path, QColor(0xD9, 0xA4, 0x41, 140));
        return img;
    };
    const std::pair<QImage, qreal> cases[] = {
        {noise(), 1.0}, {noise(), 4.0}, {noise(), 30.0},
        {box({300, 90}, {22, 22, 256, 46}, 23), 12.05},  // a pill-shaped button's shadow
        {box({160, 200}, {30, 40, 100, 120}, 8), 6.0},    // a card: alike rows and columns
        {box({60, 60}, {20, 20, 20, 20}, 2), 9.0},        // spans shorter than the window
        // Lines longer than the widest windows, at their fullest sums: a radius of 128 (the
        // widest the vector pass takes) and of 129 (the plain pass).
        {noise({300, 3}), 128.5}, {noise({300, 3}), 129.5},
    };
    for (const auto& [input, sigma] : cases) {
        QImage img = input;
        QImage expected = img;
        const int r = qMax(1, int(std::lround((std::sqrt(4.0 * sigma * sigma + 1.0) - 1.0) / 2.0)));
        for (int i = 0; i < 3; ++i) {
            pass(expected, r, true);
            pass(expected, r, false);
        }
        blurImage(img, sigma);
        EXPECT_EQ(img, expected) << sigma;
    }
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

// Only a short box is blurred and its flat middle repeated: the image must be the blur of the
// whole box, byte for byte, for pills, cards, hairlines, no blur, negative spreads and
// fractional scales.
TEST(BoxShadowTest, AShadowIsTheBlurOfTheWholeBox) {
    struct Case {
        QSizeF box;
        qreal radius;
        BoxShadow shadow;
    };
    const Case cases[] = {
        {{440, 56}, 28, {QColor(0xD9, 0xA4, 0x41, 90), QPointF(0, 10), 24, 0}},  // a gold pill
        {{360, 200}, 16, {QColor(0, 0, 0, 0x66), QPointF(0, 12), 28, -4}},      // an elevated card
        {{363.5, 201.25}, 16, {QColor(0, 0, 0, 0x1A), QPointF(0, 2), 6, 1}},    // fractional box
        {{600, 4}, 2, {QColor(20, 40, 60, 200), QPointF(), 6, 0}},               // a hairline
        {{300, 300}, 12, {QColor(0, 0, 0, 120), QPointF(), 0, 0}},               // no blur
        {{90, 40}, 30, {QColor(0, 0, 0, 120), QPointF(), 40, 8}},                // wider blur than box
    };
    for (const qreal dpr : {1.0, 1.25, 1.5, 2.0})
        for (const Case& c : cases) {
            const BoxShadow& s = c.shadow;
            const int pad = boxShadowPad(s);
            QImage whole(qCeil((c.box.width() + 2 * s.spread + 2 * pad) * dpr), qCeil((c.box.height() + 2 * s.spread + 2 * pad) * dpr),
                         QImage::Format_ARGB32_Premultiplied);
            whole.fill(Qt::transparent);
            {
                QPainter p(&whole);
                p.setRenderHint(QPainter::Antialiasing);
                p.scale(dpr, dpr);
                QPainterPath path;
                const qreal r = qMax<qreal>(0, c.radius + s.spread);
                path.addRoundedRect(QRectF(pad, pad, c.box.width() + 2 * s.spread, c.box.height() + 2 * s.spread), r, r);
                p.fillPath(path, s.color);
            }
            blurImage(whole, sigmaForBlur(s.blur) * dpr);
            EXPECT_EQ(boxShadowImage(c.box, c.radius, s, dpr), whole) << c.box.width() << "x" << c.box.height() << " at " << dpr;
        }
}

// Drawn in parts (the image's corners and edges, and tiles of its middle line), a shadow must
// leave the same pixels as its whole image drawn in one go: on opaque and translucent grounds,
// at full and reduced opacity, through a moved painter, with smooth pixmap drawing asked for,
// and where it falls on fractional places or a scaled device (drawn whole there).
TEST(BoxShadowTest, AShadowDrawnInPartsLeavesTheSamePixels) {
    const QList<BoxShadow> shadows = {{QColor(0xD9, 0xA4, 0x41, 90), QPointF(0, 10), 24, 0},
                                      {QColor(0, 0, 0, 0x66), QPointF(3, 12), 28, -4}};
    const QSizeF boxes[] = {{440, 56}, {360, 200}, {600, 4}};
    struct Place {
        QPointF at;
        qreal opacity;
        QColor ground;
        qreal dpr;
        bool smooth = false;
    };
    const Place places[] = {{{40, 30}, 1.0, QColor(255, 255, 255), 1.0},
                            {{17, 61}, 0.6, QColor(10, 20, 30, 140), 1.0},
                            {{40.5, 30.25}, 1.0, QColor(255, 255, 255), 1.0},
                            {{40, 30}, 0.8, QColor(250, 250, 250), 2.0},
                            {{23, 44}, 0.7, QColor(255, 255, 255), 1.0, true}};
    for (const QSizeF& box : boxes)
        for (const Place& place : places) {
            const auto canvas = [&] {
                QImage img(int(box.width() + 200) * int(place.dpr), int(box.height() + 200) * int(place.dpr),
                           QImage::Format_ARGB32_Premultiplied);
                img.setDevicePixelRatio(place.dpr);
                img.fill(place.ground);
                return img;
            };
            QImage parts = canvas(), whole = canvas();
            const QRectF at(place.at, box);
            {
                QPainter p(&parts);
                p.translate(7, 5);  // as a widget's painter is moved to its place
                p.setOpacity(place.opacity);
                p.setRenderHint(QPainter::SmoothPixmapTransform, place.smooth);
                paintBoxShadows(p, at, 16, shadows);
                EXPECT_EQ(p.testRenderHint(QPainter::SmoothPixmapTransform), place.smooth);
            }
            {
                QPainter p(&whole);
                p.translate(7, 5);
                p.setOpacity(place.opacity);
                for (const BoxShadow& s : shadows) {
                    const QImage img = boxShadowImage(box, 16, s, place.dpr);
                    const int pad = boxShadowPad(s);
                    p.drawImage(QRectF(QPointF(at.left() - s.spread - pad + s.offset.x(), at.top() - s.spread - pad + s.offset.y()),
                                       QSizeF(img.width() / place.dpr, img.height() / place.dpr)),
                                img);
                }
            }
            EXPECT_EQ(parts, whole) << box.width() << "x" << box.height() << " at " << place.at.x() << "," << place.at.y();
        }
}
