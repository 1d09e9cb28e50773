/*
 * Pins how MoneyText cuts an amount into pieces, with the size, weight, colour and place of each,
 * and how BalanceStateCard arranges its chip, label, amount and caption. The MoneyText tests read
 * pieces() and pieceLefts(), so they check computed values, not pixels, and need no shown window.
 * The card test reads widget geometry, so its page is shown before anything is measured. Tests
 * that depend on the reading direction run once in Arabic and once in English.
 */
#include <gtest/gtest.h>

#include <QHBoxLayout>

#include "app/core/theme/app_typography.h"
#include "app/core/widgets/app_icons.h"
#include "app/core/widgets/app_text.h"
#include "app/core/widgets/balance_state_card.h"
#include "app/core/widgets/money_text.h"
#include "tests/core/widgets/widget_test_support.h"

using PieceKind = MoneyText::Piece::Kind;

TEST(MoneyTextTest, WholeLargeFractionSmall) {
    MoneyText m(QStringLiteral("1,250.50"), AppTypography::stateValue());
    const auto pieces = m.pieces();
    // The decimal point goes with the fraction: "1,250.50" gives "1,250" and ".50". The ASSERT
    // stops the test here if the count is off, because the lines below index into the list.
    ASSERT_EQ(pieces.size(), 2);
    EXPECT_EQ(pieces[0].text, QStringLiteral("1,250"));
    EXPECT_DOUBLE_EQ(pieces[0].size, 16);
    EXPECT_EQ(pieces[1].kind, PieceKind::fraction);
    EXPECT_EQ(pieces[1].text, QStringLiteral(".50"));
    // The fraction is 56 % of the whole part's size: 16 * 0.56 = 8.96.
    EXPECT_DOUBLE_EQ(pieces[1].size, 16 * 0.56);
    EXPECT_EQ(pieces[1].weight, 600);
    EXPECT_NEAR(pieces[1].color.alphaF(), 0.62, 0.01);
    EXPECT_DOUBLE_EQ(pieces[1].raise, 1);

    MoneyText whole(QStringLiteral("1,250"), AppTypography::stateValue());
    // Without a decimal point there is no fraction piece, not even an empty one.
    ASSERT_EQ(whole.pieces().size(), 1);
    EXPECT_EQ(whole.pieces()[0].text, QStringLiteral("1,250"));
}

// The fainter fraction still reads wherever its whole part does: a mid tone (the gold) keeps
// more of itself than white, which fades to the full 62 %.
TEST(MoneyTextTest, TheFractionReadsOnEveryGroundTheWholePartReadsOn) {
    struct Case {
        AppThemeMode mode;
        QRgb ink;
        bool fadedFully;
    };
    const Case cases[] = {{AppThemeMode::dark, BrandColors::gold, false},
                          {AppThemeMode::dark, 0xFFF5F7FA, true},
                          {AppThemeMode::light, AppPalette::light().textPrimary, true},
                          {AppThemeMode::light, BrandColors::gold, true}};  // the gold fails there anyway: left as it is
    // Each ink is tried on the four grounds of its theme. The fraction's colour is fixed once for
    // the page, so one alpha has to serve all the grounds on which the ink itself is readable.
    for (const Case& c : cases) {
        QWidget page;
        applyAppTheme(&page, c.mode);
        AppTextStyle st;
        st.color = QColor::fromRgba(c.ink);
        auto* money = new MoneyText(QStringLiteral("1,250.50"), st, &page);
        // With no currency label the pieces are whole then fraction, so index 1 is the fraction.
        const QColor fraction = money->pieces()[1].color;
        const AppPalette& look = AppPalette::forMode(c.mode);
        for (QRgb g : {look.background, look.surface, look.surfaceElevated, look.surfaceMuted}) {
            const QColor ground = QColor::fromRgba(g);
            // Where the whole part itself stays under a contrast of 4.5, the fraction is not held
            // to it either.
            if (contrastRatio(QColor::fromRgba(c.ink), ground) < 4.5) continue;
            const qreal a = fraction.alphaF();
            // The fraction's colour is translucent, so contrast is measured on what reaches the
            // screen: ink * a + ground * (1 - a) for each channel. At a = 0.62, a channel of 1.0
            // over a ground of 0.1 comes out as 0.62 + 0.038 = 0.658.
            const QColor drawn = QColor::fromRgbF(float(fraction.redF() * a + ground.redF() * (1 - a)),
                                                  float(fraction.greenF() * a + ground.greenF() * (1 - a)),
                                                  float(fraction.blueF() * a + ground.blueF() * (1 - a)));
            EXPECT_GE(contrastRatio(drawn, ground), 4.5) << QColor::fromRgba(c.ink).name().toStdString();
        }
        // Inks marked fadedFully must reach the usual 0.62, which catches a fix that keeps every
        // fraction strong. The others may keep more, but must still be fainter than the whole
        // part.
        if (c.fadedFully) EXPECT_NEAR(fraction.alphaF(), 0.62, 0.01) << QColor::fromRgba(c.ink).name().toStdString();
        else EXPECT_LT(fraction.alphaF(), 1.0);
    }
}

TEST(MoneyTextTest, HiddenAmountKeepsItsCurrencyAndSizesDeriveFrom16) {
    MoneyTextOptions o;
    o.visible = false;
    o.currencyLabel = QStringLiteral("EGP");
    MoneyText m(QStringLiteral("1,250.50"), AppTextStyle{}, o);  // a style without a size
    const auto pieces = m.pieces();
    // The mask replaces whole and fraction together, leaving two pieces: the dots and the
    // currency.
    ASSERT_EQ(pieces.size(), 2);
    EXPECT_EQ(pieces[0].kind, PieceKind::masked);
    EXPECT_EQ(pieces[0].text, QString::fromUtf8("••••••"));
    EXPECT_EQ(pieces[1].kind, PieceKind::currency);
    // The currency is 42 % of the size, and a style without one counts as 16: 16 * 0.42 = 6.72.
    EXPECT_NEAR(pieces[1].size, 6.72, 1e-9);
    EXPECT_EQ(pieces[1].weight, 700);
    EXPECT_EQ(pieces[0].color, QColor(Qt::white));

    o.visible = true;
    m.setOptions(o);
    // Once visible, the pieces are whole, fraction and currency, so index 1 is now the fraction:
    // 16 * 0.56 = 8.96.
    EXPECT_NEAR(m.pieces()[1].size, 8.96, 1e-9);
}

TEST(MoneyTextTest, LeftToRightInBothLanguagesWithTheCurrencyOnEitherSide) {
    for (const char* lang : {"ar", "en"}) {
        LanguagePage page(QString::fromLatin1(lang));
        MoneyTextOptions o;
        o.currencyLabel = QStringLiteral("EGP");
        auto* after = new MoneyText(QStringLiteral("10.00"), AppTypography::stateValue(), o, page.get());
        o.currencyFirst = true;
        auto* before = new MoneyText(QStringLiteral("10.00"), AppTypography::stateValue(), o, page.get());
        // A trailing label stands at the reading end: left of the digits in Arabic.
        const bool arabic = lang[0] == 'a';
        // Pieces are listed from left to right as drawn, so a trailing label comes first in the
        // Arabic list and last in the English one.
        EXPECT_EQ((arabic ? after->pieces().first() : after->pieces().last()).kind, PieceKind::currency) << lang;
        EXPECT_EQ(before->pieces().first().kind, PieceKind::currency);
        const QList<qreal> lefts = before->pieceLefts();
        // Measures the label in the font the widget should use, 6.72 px at weight 700, so the
        // expected gap does not rest on a fixed glyph width.
        const qreal currencyWidth = QFontMetricsF(AppTextStyle{}.withSize(16 * 0.42).withWeight(700).font()).horizontalAdvance("EGP");
        EXPECT_NEAR(lefts[1], currencyWidth + 6, 2.0);  // gap of 6 after a leading currency
        EXPECT_LT(lefts[0], lefts[1]);
        const QList<qreal> afterLefts = after->pieceLefts();
        // Rising left edges show that list order is drawing order: currency, whole, fraction in
        // Arabic; whole, fraction, currency in English.
        EXPECT_LT(afterLefts[0], afterLefts[1]);  // the whole part left of the fraction in Arabic too
        EXPECT_LT(afterLefts[1], afterLefts[2]);
        const QList<PieceKind> order = [&] {
            QList<PieceKind> kinds;
            for (const auto& p : after->pieces()) kinds << p.kind;
            return kinds;
        }();
        // The fraction must follow the whole part directly, with no currency between them.
        EXPECT_EQ(order.indexOf(PieceKind::whole) + 1, order.indexOf(PieceKind::fraction)) << lang;
    }
}

TEST(BalanceStateCardTest, LongLabelInANarrowTileGoesUnderTheChipShrunkToOneLine) {
    for (const char* lang : {"ar", "en"}) {
        LanguagePage page(QString::fromLatin1(lang), QSize(500, 300));
        auto* row = new QHBoxLayout(page.get());
        auto* roomy = new BalanceStateCard(QStringLiteral("Available"), QStringLiteral("8,200.00"), appIcon(AppIcon::wallet),
                                           Qt::green, Qt::darkGreen, QStringLiteral("Now"));
        auto* narrow = new BalanceStateCard(QStringLiteral("Held in escrow deals that are still running"),
                                            QStringLiteral("4,250.75"), appIcon(AppIcon::lock), Qt::yellow, Qt::darkYellow,
                                            QStringLiteral("Released when the deal completes, or returned if it is cancelled"));
        // Same page, two widths: 220 leaves room for a short label beside the chip, while 140
        // forces the long one below it.
        roomy->setFixedWidth(220);
        narrow->setFixedWidth(140);
        row->addWidget(roomy);
        row->addWidget(narrow);
        row->addStretch(1);
        page.show();

        EXPECT_TRUE(roomy->labelBesideChip());
        EXPECT_FALSE(narrow->labelBesideChip());
        EXPECT_GT(narrow->labelText()->y(), narrow->chip()->geometry().bottom());
        // A scale under 1 means the label was shrunk to fit, even with the tile's full width to
        // itself.
        EXPECT_LT(narrow->labelText()->fitScale(), 1.0);
        EXPECT_EQ(narrow->captionText()->maxLines(), 2);
        EXPECT_LE(narrow->captionText()->lineCount(), 2);
        // Chip and amount stand at the start edge.
        const bool rtl = QString::fromLatin1(lang) == QStringLiteral("ar");
        // The chip's geometry is relative to its parent, so the edges below are compared with that
        // widget's width, not the card's.
        const QWidget* body = roomy->chip()->parentWidget();
        // Comparing with rtl tests both directions at once: the condition must hold in Arabic and
        // must fail in English.
        EXPECT_EQ(rtl, roomy->chip()->geometry().center().x() > body->width() / 2) << lang;
        EXPECT_EQ(rtl, roomy->labelText()->geometry().left() < roomy->chip()->geometry().left()) << lang;
        // QRect::right() is left + width - 1, so an amount touching the right edge of a 200 px
        // body ends at 199.
        EXPECT_EQ(rtl, roomy->amountText()->geometry().right() == body->width() - 1) << lang;
    }
}
