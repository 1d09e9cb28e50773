#include <gtest/gtest.h>

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QTextLayout>

#include "app/core/l10n/bidi_text.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/money/display_formats.h"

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
        // The next match after the last piece, else the first (a piece a right-to-left text holds earlier).
        int at = int(text.indexOf(piece, from));
        if (at < 0) at = int(text.indexOf(piece));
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

// Money inside Arabic: the amount one left-to-right run, the sign by its digits, and the
// currency word on the side its form puts it (after the amount: left of it in Arabic reading;
// before it, written left to right: left of it too).
TEST(BidiTextTest, MoneyKeepsItsSignAndItsCurrencySideInArabic) {
    RuntimeLocalizations::use(QStringLiteral("ar"));
    const Qt::LayoutDirection rtl = Qt::RightToLeft;
    const std::vector<BidiCase> cases = {
        {"amount after words", u("متاح للاستخدام ") + moneyInText(MinorUnits(-150050)), rtl,
         {u("جنيه"), u("-"), u("1,500.50"), u("متاح")}, true},
        {"the whole money text as one run puts the word on the wrong side", u("متاح ") + bidi::ltr(displayMoney(MinorUnits(5000))), rtl,
         {u("جنيه"), u("50.00"), u("متاح")}, false},
        {"a sentence with two amounts", moneyRun(u("صُرف 50.00 من 100.00 ج.م")), rtl,
         {u("ج.م"), u("100.00"), u("من"), u("50.00"), u("صُرف")}, true},
        {"a negative amount alone in an Arabic label", moneyRun(u("-0.05 جنيه")), rtl, {u("جنيه"), u("-"), u("0.05")}, true},
        {"Arabic-Indic digits in a sentence", moneyRun(u("الميزانيّة -١٬٥٠٠ جنيه")), rtl, {u("جنيه"), u("-"), u("١٬٥٠٠"), u("الميزانيّة")}, true},
        {"a negative amount, bare", u("-0.05 جنيه"), rtl, {u("جنيه"), u("-"), u("0.05")}, false},
        {"the short mark", u("الإجمالي ") + egpMarkedAmount(u("1500.00")), rtl, {u("ج.م"), u("1500.00"), u("الإجمالي")}, true},
        {"currency label before the amount, left to right", bidi::ltrPieces({u("جنيه"), u("1,500.00")}), rtl,
         {u("جنيه"), u("1,500.00")}, true},
        {"currency label before the amount in one isolate", bidi::ltr(u("جنيه 1,500.00")), rtl, {u("جنيه"), u("1,500.00")}, false},
        {"sign, currency label, amount", bidi::ltrPieces({QString(QChar(0x2212)), u("جنيه"), u("350.00")}), rtl,
         {QString(QChar(0x2212)), u("جنيه"), u("350.00")}, true},
        // A figure column drawn left to right keeps the Arabic reading of its money text.
        {"money in a left-to-right box", moneyLeftToRight(u("1,500.00 جنيه")), Qt::LeftToRight, {u("جنيه"), u("1,500.00")}, true},
        {"money forced left to right, bare", u("1,500.00 جنيه"), Qt::LeftToRight, {u("جنيه"), u("1,500.00")}, false},
        {"a negative amount in a left-to-right box", moneyLeftToRight(u("-0.05 جنيه مصري")), Qt::LeftToRight,
         {u("مصري"), u("جنيه"), u("-"), u("0.05")}, true},
        {"English money in a left-to-right box", moneyLeftToRight(u("1,500.00 EGP")), Qt::LeftToRight, {u("1,500.00"), u("EGP")}, true},
    };
    for (const BidiCase& c : cases)
        EXPECT_EQ(readsLeftToRight(c.text, c.direction, c.leftToRight), c.expected) << c.what;
    EXPECT_EQ(moneyRun(u("—")), u("—"));
    EXPECT_EQ(moneyRun(bidi::ltr(u("5.00")) + u(" جنيه")), bidi::ltr(u("5.00")) + u(" جنيه"));  // already isolated
    EXPECT_EQ(bidi::plain(moneyRun(u("EGP 1500.00 and EGP -2.50"))), u("EGP 1500.00 and EGP -2.50"));
}

TEST(BidiTextTest, WrapsOnceStripsAndFindsTheParagraphDirection) {
    EXPECT_EQ(bidi::ltr(bidi::ltr(u("#A-1"))), bidi::ltr(u("#A-1")));
    EXPECT_EQ(bidi::ltr(QString()), QString());
    EXPECT_EQ(bidi::plain(u("دفتر ") + bidi::isolate(u("Sara")) + QChar(0x200F)), u("دفتر Sara"));
    EXPECT_EQ(bidi::directionOf(bidi::isolate(u("منى")) + u("'s notebook"), Qt::RightToLeft), Qt::LeftToRight);
    EXPECT_EQ(bidi::directionOf(u("مرحبا Sara"), Qt::LeftToRight), Qt::RightToLeft);
    EXPECT_EQ(bidi::directionOf(u("+20 100"), Qt::RightToLeft), Qt::RightToLeft);
}

// Two figures around a word read from the reading start of their language: in Arabic the first
// figure stands at the right, whatever direction the label around them takes, and each figure
// stays whole. Two figures joined by a slash are one unit read from the left in both languages,
// as a date is.
TEST(BidiTextTest, TwoFiguresAroundAWordReadInTheLanguagesDirection) {
    const Qt::LayoutDirection rtl = Qt::RightToLeft, ltr = Qt::LeftToRight, automatic = Qt::LayoutDirectionAuto;
    const auto around = [](const char* a, const char* between, const char* b, Qt::LayoutDirection reading) {
        return bidi::figuresAround(u(a), u(between), u(b), reading);
    };
    const std::vector<BidiCase> cases = {
        {"score in Arabic", around("0", "من", "35", rtl), rtl, {u("35"), u("من"), u("0")}, true},
        {"score in Arabic, label left to right", around("8", "من", "10", rtl), ltr, {u("10"), u("من"), u("8")}, true},
        {"score in Arabic, label by its text", around("0", "من", "25", rtl), automatic, {u("25"), u("من"), u("0")}, true},
        {"count with a slash in Arabic", around("62", "/", "100", rtl), rtl, {u("62"), u("/"), u("100")}, true},
        {"count with a slash in Arabic, label left to right", around("3", "/", "10", rtl), ltr, {u("3"), u("/"), u("10")}, true},
        {"count with a slash in Arabic, label by its text", around("4", "/", "3", rtl), automatic, {u("4"), u("/"), u("3")}, true},
        {"instalments paid inside an Arabic row", u("المسدَّد ") + around("2", "/", "6", rtl), rtl, {u("2"), u("/"), u("6"), u("المسدَّد")}, true},
        {"figures stay whole in Arabic", around("-3", "من", "1,500.00", rtl), ltr, {u("1,500.00"), u("من"), u("-3")}, true},
        {"inside an Arabic sentence", u("استلم ") + around("3", "من", "5", rtl), rtl, {u("5"), u("من"), u("3"), u("استلم")}, true},
        {"score in English", around("0", "of", "35", ltr), ltr, {u("0"), u("of"), u("35")}, true},
        {"count with a slash in English", around("3", "/", "10", ltr), ltr, {u("3"), u("/"), u("10")}, true},
        // The fault: drawn as one left-to-right run, the Arabic reader starts at 35.
        {"score in Arabic as one left-to-right run", bidi::ltr(u("0 من 35")), rtl, {u("35"), u("من"), u("0")}, false},
    };
    for (const BidiCase& c : cases)
        EXPECT_EQ(readsLeftToRight(c.text, c.direction, c.leftToRight), c.expected) << c.what;
    // What a copy of them holds: the figures in the order written, in both languages.
    struct Written {
        const char* a;
        const char* between;
        const char* b;
        const char* text;
    };
    for (Qt::LayoutDirection reading : {rtl, ltr})
        for (const Written& w : {Written{"62", "/", "100", "62 / 100"}, Written{"6", "/", "2", "6 / 2"}, Written{"28", "من", "35", "28 من 35"},
                                 Written{"28", "of", "35", "28 of 35"}})
            EXPECT_EQ(bidi::plain(around(w.a, w.between, w.b, reading)), u(w.text)) << w.text;
}
