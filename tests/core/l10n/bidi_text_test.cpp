#include <gtest/gtest.h>

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QTextLayout>

#include "app/core/l10n/bidi_text.h"

namespace {

// Where the characters [from, from + length) of `text` land on screen when it is laid out as
// one line in `direction`: the left and right ends of the inked pixels, drawn alone.
std::pair<int, int> inkedSpan(const QString& text, Qt::LayoutDirection direction, int from, int length) {
    QTextLayout layout(text, QFont(QStringLiteral("Noto Sans"), 14));
    QTextOption option;
    option.setTextDirection(direction);
    layout.setTextOption(option);
    QTextLayout::FormatRange hidden, shown;
    hidden.start = 0;
    hidden.length = int(text.size());
    hidden.format.setForeground(Qt::transparent);
    shown.start = from;
    shown.length = length;
    shown.format.setForeground(Qt::black);
    layout.setFormats({hidden, shown});
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(1500);
    layout.endLayout();
    QImage img(1600, 40, QImage::Format_RGB32);
    img.fill(Qt::white);
    {
        QPainter p(&img);
        layout.draw(&p, QPointF(20, 4));
    }
    int left = img.width(), right = -1;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (qGray(img.pixel(x, y)) < 160) left = qMin(left, x), right = qMax(right, x);
    return {left, right};
}

// True when the pieces stand on screen from left to right in the given order, each piece's
// ink wholly left of the next piece's.
bool readsLeftToRight(const QString& text, Qt::LayoutDirection direction, const QStringList& pieces) {
    int previousRight = -1, from = 0;
    for (const QString& piece : pieces) {
        const int at = int(text.indexOf(piece, from));
        if (at < 0) return false;
        const auto [left, right] = inkedSpan(text, direction, at, int(piece.size()));
        if (right < 0 || left <= previousRight) return false;
        previousRight = right;
        from = at + int(piece.size());
    }
    return true;
}

QString u(const char* s) { return QString::fromUtf8(s); }

struct BidiCase {
    const char* what;
    QString text;
    Qt::LayoutDirection direction;
    QStringList leftToRight;  // pieces in the order a reader must see them, left to right
    bool expected;
};

}  // namespace

TEST(BidiTextTest, IsolatedPiecesKeepTheirOrderInsideTextOfTheOtherDirection) {
    const Qt::LayoutDirection rtl = Qt::RightToLeft, ltr = Qt::LeftToRight, automatic = Qt::LayoutDirectionAuto;
    const std::vector<BidiCase> cases = {
        {"deal id in Arabic", u("رقم الصفقة ") + bidi::ltr(u("#A-2031")), rtl, {u("#"), u("A-2031")}, true},
        {"deal id in Arabic, bare", u("رقم الصفقة #A-2031"), rtl, {u("#"), u("A-2031")}, false},
        {"country code in Arabic", u("أُرسل الرمز إلى ") + bidi::ltr(u("+20 100 123 4567")), rtl,
         {u("+"), u("20"), u("100"), u("4567")}, true},
        {"country code alone in an Arabic field", bidi::ltr(u("+966")), rtl, {u("+"), u("966")}, true},
        {"country code alone, bare", u("+966"), rtl, {u("+"), u("966")}, false},
        {"time in Arabic", u("آخر ظهور ") + bidi::ltr(u("20:48")), rtl, {u("20"), u(":"), u("48")}, true},
        {"amount in Arabic", u("المبلغ ") + bidi::ltr(u("-1,250.50 EGP")), rtl, {u("-1,250.50"), u("EGP")}, true},
        {"Arabic name before an English possessive", bidi::isolate(u("منى")) + u("'s notebook"), automatic,
         {u("منى"), u("'s"), u("notebook")}, true},
        {"Arabic name before an English possessive, bare", u("منى's notebook"), automatic,
         {u("منى"), u("'s"), u("notebook")}, false},
        {"English message in the Arabic interface", bidi::isolate(u("Hello, are you there?")), rtl,
         {u("Hello,"), u("are"), u("there?")}, true},
        {"English name in an Arabic sentence", u("دفتر ") + bidi::isolate(u("Sara K.")) + u(" مع"), rtl,
         {u("Sara"), u("K.")}, true},
        {"phone in an English sentence", u("Call ") + bidi::ltr(u("+20 100")) + u(" now"), ltr,
         {u("Call"), u("+"), u("20"), u("now")}, true},
    };
    for (const BidiCase& c : cases)
        EXPECT_EQ(readsLeftToRight(c.text, c.direction, c.leftToRight), c.expected) << c.what;
}

TEST(BidiTextTest, WrapsOnceStripsAndFindsTheParagraphDirection) {
    EXPECT_EQ(bidi::ltr(bidi::ltr(u("#A-1"))), bidi::ltr(u("#A-1")));
    EXPECT_EQ(bidi::ltr(QString()), QString());
    EXPECT_EQ(bidi::plain(u("دفتر ") + bidi::isolate(u("Sara")) + QChar(0x200F)), u("دفتر Sara"));
    EXPECT_EQ(bidi::directionOf(bidi::isolate(u("منى")) + u("'s notebook"), Qt::RightToLeft), Qt::LeftToRight);
    EXPECT_EQ(bidi::directionOf(u("مرحبا Sara"), Qt::LeftToRight), Qt::RightToLeft);
    EXPECT_EQ(bidi::directionOf(u("+20 100"), Qt::RightToLeft), Qt::RightToLeft);
}
