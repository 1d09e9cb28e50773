#include <gtest/gtest.h>

#include <QApplication>
#include <QListView>
#include <QStandardItemModel>
#include <QStringListModel>
#include <QTest>

#include "app/core/theme/app_style.h"
#include "app/core/widgets/painted_list_access.h"

namespace {

void lateRowsSettle() {
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
}

}  // namespace

// A list the keyboard reached before its rows came (the page's answer came late) ends as one
// that had its rows when it took the keyboard: the first row current and ringed.
TEST(PaintedListAccess, RowsThatComeAfterTheKeyboardMakeTheFirstCurrentAsIfTheyHadBeenThere) {
    struct Case {
        const char* how;
        bool reset;  // the rows come as a whole new list, else inserted one by one
    };
    installAppStyle();  // which follows the keyboard's use
    for (const Case& c : {Case{"reset", true}, Case{"inserted", false}}) {
        QStringListModel resetModel;
        QStandardItemModel insertedModel;
        QListView view;
        view.setModel(c.reset ? static_cast<QAbstractItemModel*>(&resetModel) : &insertedModel);
        view.resize(300, 200);
        PaintedListAccess::attach(&view);
        view.show();
        QApplication::setActiveWindow(&view);
        view.clearFocus();  // the window's activation gave it the keyboard already: Tab gives it now
        QTest::keyClick(&view, Qt::Key_Shift);  // the keyboard is in use
        view.setFocus(Qt::TabFocusReason);
        lateRowsSettle();
        ASSERT_TRUE(view.hasFocus()) << c.how;
        EXPECT_FALSE(view.currentIndex().isValid()) << c.how;
        if (c.reset) {
            resetModel.setStringList({QStringLiteral("Mona"), QStringLiteral("Karim")});
        } else {
            insertedModel.appendRow(new QStandardItem(QStringLiteral("Mona")));
            insertedModel.appendRow(new QStandardItem(QStringLiteral("Karim")));
        }
        lateRowsSettle();
        EXPECT_EQ(view.currentIndex().row(), 0) << c.how;
        auto* ring = view.viewport()->findChild<QWidget*>(QStringLiteral("paintedRowFocusRing"));
        ASSERT_TRUE(ring) << c.how;
        EXPECT_TRUE(ring->isVisible()) << c.how;
        EXPECT_EQ(ring->geometry(), view.visualRect(view.currentIndex())) << c.how;
    }
}
