#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QRawFont>
#include <QImage>
#include <QPainter>
#include <QPushButton>

#include "app/core/widgets/app_symbols.h"

namespace {

QImage symbolsPainted(QStringView name, Qt::LayoutDirection direction) {
    QImage img(48, 48, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setLayoutDirection(direction);
    symbols::paint(p, name, QRectF(0, 0, 48, 48), Qt::black);
    p.end();
    return img;
}

QImage symbolsIconPixmap(QStringView name, Qt::LayoutDirection appDirection) {
    const Qt::LayoutDirection before = QGuiApplication::layoutDirection();
    QGuiApplication::setLayoutDirection(appDirection);
    const QImage img = symbols::icon(name, Qt::black).pixmap(QSize(48, 48)).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QGuiApplication::setLayoutDirection(before);
    return img;
}

// How far apart two pictures' ink is, as a share of their ink (0: the same picture). Glyph
// edges fall on fractions of a pixel, so a mirrored glyph is close, not equal, to its mirror.
double symbolsInkDistance(const QImage& a, const QImage& b) {
    double diff = 0, ink = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const int aa = qAlpha(a.pixel(x, y)), ba = qAlpha(b.pixel(x, y));
            diff += qAbs(aa - ba);
            ink += std::max(aa, ba);
        }
    return ink > 0 ? diff / ink : 0;
}

// Whether some opaque pixel of the image is near the wanted colour.
bool symbolsHasColour(const QImage& img, QRgb wanted) {
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QColor c = QColor::fromRgba(img.pixel(x, y));
            if (c.alpha() > 200 && qAbs(c.red() - qRed(wanted)) < 30 && qAbs(c.green() - qGreen(wanted)) < 30 &&
                qAbs(c.blue() - qBlue(wanted)) < 30)
                return true;
        }
    return false;
}

}  // namespace

TEST(AppSymbols, DirectionBearingIconsAreMirroredInRightToLeftLayouts) {
    if (!symbols::available()) GTEST_SKIP() << "the icon font is not installed";
    struct Case {
        const char16_t* name;
        bool mirrors;
    };
    // send, reply and forward have no twin in the set; the arrows with a twin are chosen
    // by the caller (backName) and drawn as they are.
    const Case cases[] = {{u"send", true}, {u"reply", true}, {u"forward", true}, {u"call_made", true},
                          {u"arrow_back", false}, {u"chevron_right", false}, {u"mic", false}};
    for (const Case& c : cases) {
        const QStringView name(c.name);
        EXPECT_EQ(symbols::mirrorsInRtl(name), c.mirrors) << name.toString().toStdString();
        const QImage ltr = symbolsPainted(name, Qt::LeftToRight);
        const QImage rtl = symbolsPainted(name, Qt::RightToLeft);
        ASSERT_FALSE(ltr.isNull());
        if (c.mirrors) {
            EXPECT_GT(symbolsInkDistance(ltr, rtl), 0.3) << name.toString().toStdString() << " is not symmetric, so mirroring shows";
            EXPECT_LT(symbolsInkDistance(ltr.mirrored(true, false), rtl), 0.15) << name.toString().toStdString();
        } else {
            EXPECT_EQ(ltr, rtl) << name.toString().toStdString();
        }
    }
    // An icon handed to a button is drawn for the interface's direction.
    EXPECT_LT(symbolsInkDistance(symbolsIconPixmap(u"send", Qt::LeftToRight).mirrored(true, false),
                                 symbolsIconPixmap(u"send", Qt::RightToLeft)),
              0.15);
    EXPECT_EQ(symbolsIconPixmap(u"mic", Qt::LeftToRight), symbolsIconPixmap(u"mic", Qt::RightToLeft));
}

TEST(AppSymbols, ButtonIconsFollowTheButtonsTextColour) {
    if (!symbols::available()) GTEST_SKIP() << "the icon font is not installed";
    QPushButton button(QStringLiteral("Receive"));
    QPalette red = button.palette();
    red.setColor(QPalette::ButtonText, QColor(220, 20, 20));
    button.setPalette(red);
    symbols::setButtonIcon(&button, u"call_received");
    EXPECT_EQ(button.text(), QStringLiteral("Receive"));
    EXPECT_TRUE(symbolsHasColour(button.icon().pixmap(QSize(32, 32)).toImage(), qRgb(220, 20, 20)));

    QPalette blue = button.palette();
    blue.setColor(QPalette::ButtonText, QColor(20, 20, 220));
    button.setPalette(blue);
    const QImage after = button.icon().pixmap(QSize(32, 32)).toImage();
    EXPECT_TRUE(symbolsHasColour(after, qRgb(20, 20, 220))) << "the look changed, so did the icon";
    EXPECT_FALSE(symbolsHasColour(after, qRgb(220, 20, 20)));

    // Naming another icon replaces it rather than stacking a second follower.
    const qsizetype children = button.children().size();
    symbols::setButtonIcon(&button, u"check");
    EXPECT_EQ(button.children().size(), children);
}

TEST(AppSymbols, AGlyphButtonInRightToLeftShowsDirectionBearingIconsMirrored) {
    if (!symbols::available()) GTEST_SKIP() << "the icon font is not installed";
    QPushButton ltr, rtl;
    rtl.setLayoutDirection(Qt::RightToLeft);
    symbols::setGlyph(&ltr, u"send", 20);
    symbols::setGlyph(&rtl, u"send", 20);
    EXPECT_EQ(ltr.text(), symbols::glyph(u"send"));
    EXPECT_TRUE(rtl.text().isEmpty()) << "a glyph as text cannot be turned";
    EXPECT_FALSE(rtl.icon().isNull());
    // Icons without a direction stay glyphs in either layout.
    symbols::setGlyph(&rtl, u"mic", 20);
    EXPECT_EQ(rtl.text(), symbols::glyph(u"mic"));
}

// Names are looked up in the icon set's own table: whole names only, as the table spells them,
// and an unknown name asked for as a glyph is kept for the screenshot tool.
TEST(AppSymbols, GlyphsOfWholeNamesOnly) {
    if (!symbols::available()) GTEST_SKIP() << "the icon font is not installed";
    struct Case {
        const char* name;
        char32_t code;  // 0: not in the set
    };
    const Case cases[] = {
        {"edit", 0xe3c9}, {"10k", 0xe951}, {"arrow_back", 0xe5c4}, {"edit", 0xe3c9},  // again, from what was found
        {"edi", 0}, {"dit", 0}, {"Edit", 0}, {"edit ", 0}, {"", 0}, {"zz_not_an_icon", 0},
    };
    for (const Case& c : cases) {
        const QString name = QString::fromLatin1(c.name);
        EXPECT_EQ(symbols::has(name), c.code != 0) << c.name;
        EXPECT_FALSE(symbols::unknownNames().contains(name)) << "has() records nothing: " << c.name;
        EXPECT_EQ(symbols::glyph(name), c.code ? QString::fromUcs4(&c.code, 1) : QString()) << c.name;
        EXPECT_EQ(symbols::unknownNames().contains(name), c.code == 0) << c.name;
    }
}

namespace {
const char* const kIconFontFile = "/usr/share/fonts/truetype/material-design-icons-iconfont/MaterialIcons-Regular.ttf";

// `first` set to each size draws as the icon font's file opened afresh at that size: the
// same glyphs, advances, metrics and pixels.
void expectSizesDrawAsTheFile(const QRawFont& first, const QByteArray& file, std::initializer_list<int> sizes) {
    for (const int px : sizes) {
        const QRawFont fresh(file, px, QFont::PreferNoHinting);
        QRawFont sized = first;
        sized.setPixelSize(px);
        EXPECT_EQ(sized.ascent(), fresh.ascent()) << px;
        EXPECT_EQ(sized.descent(), fresh.descent()) << px;
        for (const QString& name : {QStringLiteral("home"), QStringLiteral("send"), QStringLiteral("donut_large")}) {
            const QList<quint32> glyphs = fresh.glyphIndexesForString(symbols::glyph(name));
            ASSERT_EQ(glyphs.size(), 1) << name.toStdString();
            EXPECT_EQ(sized.glyphIndexesForString(symbols::glyph(name)), glyphs);
            EXPECT_EQ(sized.advancesForGlyphIndexes(glyphs), fresh.advancesForGlyphIndexes(glyphs)) << px;
            EXPECT_EQ(sized.alphaMapForGlyph(glyphs[0]), fresh.alphaMapForGlyph(glyphs[0])) << px << " " << name.toStdString();
        }
    }
}
}  // namespace

// Symbols of every size come from one opened font set to that size: its glyphs and metrics
// must be those of the font opened afresh at the size (as each size was before).
TEST(AppSymbols, ASymbolFontSetToASizeDrawsAsOneOpenedAtIt) {
    QFile file(QString::fromLatin1(kIconFontFile));
    if (!file.open(QIODevice::ReadOnly)) GTEST_SKIP() << "the icon font is not installed";
    const QByteArray data = file.readAll();
    expectSizesDrawAsTheFile(QRawFont(data, 18, QFont::PreferNoHinting), data, {13, 22, 24, 33, 48});
}

// Painted symbols take the font a glyph label opened when it is the same file: it must draw
// exactly as the file opened on its own, at its size and set to others.
TEST(AppSymbols, TheTextFontOfTheSameFileDrawsAsTheFileItself) {
    QFile file(QString::fromLatin1(kIconFontFile));
    if (!file.open(QIODevice::ReadOnly)) GTEST_SKIP() << "the icon font is not installed";
    const QByteArray data = file.readAll();
    const QRawFont opened = QRawFont::fromFont(symbols::font(22));
    ASSERT_TRUE(opened.isValid());
    if (opened.fontTable("head") != QRawFont(data, 22, QFont::PreferNoHinting).fontTable("head"))
        GTEST_SKIP() << "the font database opened another copy of the icon font";
    expectSizesDrawAsTheFile(opened, data, {22, 13, 24, 48});
}
