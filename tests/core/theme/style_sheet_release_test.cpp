#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>
#include <new>

#include "app/core/theme/app_style.h"
#include "app/core/widgets/app_symbols.h"

namespace {

// One widget's room, so the second widget is made at the first one's address as a long run's
// allocator sometimes makes it.
struct WidgetRoom {
    alignas(QWidget) unsigned char bytes[sizeof(QWidget)];
};

// A viewport whose memory the test keeps when its area deletes it, so the next widget can be
// made there.
struct KeptViewport : QWidget {
    using QWidget::QWidget;
    static void operator delete(void*) {}
};

// Sheets that set a font are applied to a window's widgets as the program does.
struct SheetFontsFollowWidgets {
    const bool before = QCoreApplication::testAttribute(Qt::AA_UseStyleSheetPropagationInWidgetStyles);
    SheetFontsFollowWidgets() { QCoreApplication::setAttribute(Qt::AA_UseStyleSheetPropagationInWidgetStyles, true); }
    ~SheetFontsFollowWidgets() { QCoreApplication::setAttribute(Qt::AA_UseStyleSheetPropagationInWidgetStyles, before); }
};

}  // namespace

// A page built with a sheet of its own and destroyed before it was ever shown (its children read
// its sheet as they were made) leaves nothing of its sheet to the next page made in its place.
TEST(StyleSheetRelease, ASheetOfAPageDestroyedUnshownDoesNotStyleTheNextPageAtItsAddress) {
    installAppStyle();
    // Keeps the style sheet style, and so its caches, alive across both pages.
    QWidget styled;
    styled.setStyleSheet(QStringLiteral("QWidget{}"));
    struct Case {
        const char* sheetBefore;  // the first page's sheet, given before or after its children
        bool childrenFirst;
    };
    for (const Case& c : {Case{"QToolButton{font-size:12px;} QLabel{font-size:12px;}", false},
                          Case{"*{font-size:12px;}", true}}) {
        WidgetRoom room;
        auto* gone = new (room.bytes) QWidget;
        if (!c.childrenFirst) gone->setStyleSheet(QString::fromLatin1(c.sheetBefore));
        auto* early = new QToolButton(gone);
        new QLabel(QStringLiteral("x"), gone);
        if (c.childrenFirst) gone->setStyleSheet(QString::fromLatin1(c.sheetBefore));
        (void)early->sizeHint();
        gone->~QWidget();

        auto* page = new (room.bytes) QWidget;
        ASSERT_EQ(static_cast<void*>(page), static_cast<void*>(gone));
        page->setStyleSheet(QStringLiteral("QToolButton{color:white;border:none;} QLabel{color:white;}"));
        auto* layout = new QVBoxLayout(page);
        auto* close = new QToolButton;
        symbols::setGlyph(close, u"close", 22);
        auto* mark = new QLabel;
        symbols::setGlyph(mark, u"forum", 32);
        layout->addWidget(close);
        layout->addWidget(mark);
        page->show();
        EXPECT_EQ(close->font().pixelSize(), 22) << c.sheetBefore;
        EXPECT_EQ(mark->font().pixelSize(), 32) << c.sheetBefore;
        EXPECT_EQ(close->font().family(), symbols::family()) << c.sheetBefore;
        page->~QWidget();
    }
}

// Qt keeps the font a sheet gave a scroll area's viewport by the viewport's address and never
// lets it go; an icon button made there later kept its glyph's size all the same.
TEST(StyleSheetRelease, AFontKeptForAGoneViewportDoesNotUndoTheNextWidgetsOwnFont) {
    installAppStyle();
    const SheetFontsFollowWidgets sheetFonts;
    QWidget styled;
    styled.setStyleSheet(QStringLiteral("QWidget{}"));
    alignas(QToolButton) alignas(KeptViewport) unsigned char room[std::max(sizeof(QToolButton), sizeof(KeptViewport))];
    {
        QWidget gone;
        gone.setStyleSheet(QStringLiteral("QScrollArea{font-size:14px;}"));
        auto* area = new QScrollArea(&gone);
        area->setViewport(new (room) KeptViewport);
        gone.show();
    }
    QWidget page;
    page.setStyleSheet(QStringLiteral("QWidget{}"));
    auto* layout = new QVBoxLayout(&page);
    auto* close = new (room) QToolButton;
    symbols::setGlyph(close, u"close", 22);
    close->setStyleSheet(QStringLiteral("QToolButton{color:white;}"));
    layout->addWidget(close);
    page.show();
    EXPECT_EQ(close->font().pixelSize(), 22);
    EXPECT_EQ(close->font().family(), symbols::family());
    close->~QToolButton();
}
