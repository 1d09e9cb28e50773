#include <gtest/gtest.h>

#include <QApplication>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QWidget>

#include <cmath>

#include "app/core/theme/program_fonts.h"
#include "app/core/widgets/app_symbols.h"
#include "app/core/widgets/app_text.h"

namespace {
// Qt reads fontconfig's list anew only when its database is dropped; a start does that by
// reading its first font after the limit, a test by adding and removing a font file.
void dropQtFontDatabase() {
    const int id = QFontDatabase::addApplicationFont(symbols::fontFile());
    if (id >= 0) QFontDatabase::removeApplicationFont(id);
}
}  // namespace

// A text in a script the shipped faces lack, measured and laid out during the start, is
// measured again with the face that draws it once the whole font set returns, and the page
// around it is laid out again to the new width.
TEST(FontSetReturn, TextMeasuredDuringTheStartTakesTheNewMeasure) {
    program_fonts::addSystemFonts();  // a start an earlier test of this process made ends first
    const int generation = program_fonts::fontSetGeneration();
    program_fonts::startWithShippedFaces();
    dropQtFontDatabase();

    AppTextStyle style;
    style.size = 16;
    // Devanagari and a few Chinese characters: neither is among the shipped faces.
    const QString name = QStringLiteral(u"नमस्ते 王小明");
    QWidget page;
    auto* row = new QHBoxLayout(&page);
    auto* text = new AppText(name, style, &page);
    row->addWidget(text);
    row->addStretch(1);
    page.resize(600, 60);
    page.show();
    QApplication::processEvents();
    const qreal during = text->naturalWidth();

    program_fonts::addSystemFonts();
    if (program_fonts::fontSetGeneration() == generation) GTEST_SKIP() << "the shipped faces are not installed here";
    QApplication::processEvents();
    QApplication::processEvents();

    const qreal now = QFontMetricsF(style.font(name)).horizontalAdvance(name);
    EXPECT_DOUBLE_EQ(text->naturalWidth(), now) << "measured during the start: " << during;
    if (std::abs(now - during) < 1) GTEST_SKIP() << "no installed face draws these scripts differently from the start's";
    // Drawn whole: the page gives it the new width, not the one laid out during the start.
    EXPECT_GE(text->width(), int(std::ceil(now))) << "laid out during the start at " << during;
}
