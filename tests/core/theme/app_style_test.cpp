#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>
#include <QScrollBar>
#include <QStyleOptionSlider>

#include "app/core/theme/app_style.h"

TEST(AppStyleTest, PopupsAreMovedInsideTheirArea) {
    const QRect area(100, 100, 400, 300);
    struct Case {
        QRect popup;
        QPoint expected;
    };
    for (const Case& c : {Case{{450, 150, 120, 80}, {380, 150}},   // past the end edge
                          Case{{50, 150, 120, 80}, {100, 150}},    // before the start edge
                          Case{{200, 380, 120, 80}, {200, 320}},   // below the bottom
                          Case{{200, 200, 120, 80}, {200, 200}},   // already inside
                          Case{{300, 90, 600, 80}, {100, 100}}})   // wider than the area
        EXPECT_EQ(keptInside(c.popup, area), c.expected) << c.popup.x() << "," << c.popup.y();
}

TEST(AppStyleTest, AMenuOpenedAtTheWindowsEdgeStaysInTheWindow) {
    AppStyle style;
    QWidget window;
    window.setGeometry(200, 200, 360, 300);
    window.show();
    auto* menu = new QMenu(&window);
    menu->setStyle(&style);
    for (int i = 0; i < 4; ++i) menu->addAction(QStringLiteral("A rather long menu entry %1").arg(i));
    menu->popup(window.mapToGlobal(QPoint(window.width() - 10, 20)));
    QApplication::processEvents();
    const QRect inside(window.mapToGlobal(QPoint(0, 0)), window.size());
    EXPECT_TRUE(inside.contains(menu->geometry())) << menu->geometry().x() << " " << menu->geometry().width();
    menu->hide();
}

TEST(AppStyleTest, ScrollBarsHaveNoArrowsAndTheHandleFollowsTheValue) {
    AppStyle style;
    QScrollBar bar(Qt::Vertical);
    bar.setStyle(&style);
    bar.setRange(0, 900);
    bar.setPageStep(100);
    bar.resize(10, 200);
    QStyleOptionSlider opt;
    opt.initFrom(&bar);
    opt.orientation = Qt::Vertical;
    opt.minimum = 0;
    opt.maximum = 900;
    opt.pageStep = 100;
    opt.sliderPosition = 0;
    EXPECT_TRUE(style.subControlRect(QStyle::CC_ScrollBar, &opt, QStyle::SC_ScrollBarAddLine).isEmpty());
    const QRect top = style.subControlRect(QStyle::CC_ScrollBar, &opt, QStyle::SC_ScrollBarSlider);
    EXPECT_EQ(top.y(), 0);
    EXPECT_EQ(top.height(), 28);  // a tenth of 200 is below the smallest handle
    opt.sliderPosition = 900;
    const QRect bottom = style.subControlRect(QStyle::CC_ScrollBar, &opt, QStyle::SC_ScrollBarSlider);
    EXPECT_EQ(bottom.bottom(), 199);
}
