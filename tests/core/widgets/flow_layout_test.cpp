/*
 * Pins down where FlowLayout puts its items by calling setGeometry on hosts that are never shown
 * and comparing the item rectangles with positions worked out by hand. Wrapping and margins are
 * tried in both reading directions. The tests also ask heightForWidth for the height, so the
 * reported height and the rows actually laid out have to agree.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QWidget>

#include <vector>

#include "app/core/widgets/flow_layout.h"

namespace {

struct FlowCase {
    Qt::LayoutDirection direction;
    int hidden;  // index of a hidden item, -1 for none
    std::vector<QPoint> expected;  // top-left of each shown item
};

}  // namespace

// Items 100 wide in a 250 wide row, 8 apart: two fit a row, the third wraps.
TEST(FlowLayoutTest, RowsWrapFromTheReadingStartAndHiddenItemsTakeNoRoom) {
    // Right to left, the first item starts at 250 - 100 = 150 and the second at 150 - 8 - 100 =
    // 42. The wrapped row starts at 20 + 8 = 28. A hidden item gives up its gap too, so with the
    // middle one hidden the third moves up to 108.
    const std::vector<FlowCase> cases{
        {Qt::LeftToRight, -1, {{0, 0}, {108, 0}, {0, 28}}},
        {Qt::RightToLeft, -1, {{150, 0}, {42, 0}, {150, 28}}},
        {Qt::LeftToRight, 1, {{0, 0}, {108, 0}}},
        {Qt::RightToLeft, 0, {{150, 0}, {42, 0}}},
    };
    for (const FlowCase& c : cases) {
        QWidget host;
        host.setLayoutDirection(c.direction);
        auto* flow = new FlowLayout(&host, 8);
        std::vector<QWidget*> items;
        for (int i = 0; i < 3; ++i) {
            auto* w = new QWidget(&host);
            w->setFixedSize(100, 20);
            if (i == c.hidden) w->hide();
            flow->addWidget(w);
            items.push_back(w);
        }
        flow->setGeometry(QRect(0, 0, 250, 100));
        std::vector<QPoint> shown;
        for (int i = 0; i < 3; ++i)
            if (i != c.hidden) shown.push_back(items[std::size_t(i)]->geometry().topLeft());
        EXPECT_EQ(shown, c.expected) << "direction " << int(c.direction) << ", hidden " << c.hidden;
        // Three shown items make two rows, 20 + 8 + 20 = 48; with one hidden, the other two share
        // a single row of 20.
        EXPECT_EQ(flow->heightForWidth(250), c.hidden < 0 ? 48 : 20);
    }
}

TEST(FlowLayoutTest, AnItemWiderThanTheRowIsGivenTheRow) {
    QWidget host;
    auto* flow = new FlowLayout(&host, 4);
    auto* wide = new QLabel(QString(60, QLatin1Char('W')), &host);
    // The text width depends on the font, so this first makes sure the label really wants more
    // than the 120 pixels it will get.
    ASSERT_GT(wide->sizeHint().width(), 120);
    auto* hint = new QWidget(&host);
    hint->setFixedSize(30, 20);
    flow->addWidget(wide);
    flow->addWidget(hint);
    flow->setGeometry(QRect(0, 0, 120, 100));
    // QRect::right() is the last pixel inside, so a rectangle filling 0 to 120 ends at 119.
    EXPECT_LE(wide->geometry().right(), 119);
    EXPECT_EQ(hint->geometry().topLeft(), QPoint(0, wide->geometry().height() + 4)) << "the next item goes on the next row";
}

// The margins keep the rows off the holder's edges on both sides, and count in the height.
TEST(FlowLayoutTest, RowsStayInsideTheMargins) {
    for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
        QWidget host;
        host.setLayoutDirection(direction);
        auto* flow = new FlowLayout(&host, 8);
        // The order is left, top, right, bottom; top and bottom differ so that swapping them would
        // show.
        flow->setContentsMargins(16, 4, 16, 6);
        std::vector<QWidget*> items;
        for (int i = 0; i < 3; ++i) {
            auto* w = new QWidget(&host);
            w->setFixedSize(100, 20);
            flow->addWidget(w);
            items.push_back(w);
        }
        // 250 wide leaves 218 inside: two items a row.
        flow->setGeometry(QRect(0, 0, 250, 100));
        const bool rtl = direction == Qt::RightToLeft;
        // Right to left, the first item starts at 250 - 16 - 100 = 134. In both directions the
        // second row is at 4 + 20 + 8 = 32.
        EXPECT_EQ(items[0]->geometry().topLeft(), rtl ? QPoint(134, 4) : QPoint(16, 4));
        EXPECT_EQ(items[2]->geometry().topLeft(), rtl ? QPoint(134, 32) : QPoint(16, 32));
        for (QWidget* w : items) {
            EXPECT_GE(w->geometry().left(), 16);
            // The last pixel before the right margin is 250 - 16 - 1 = 233.
            EXPECT_LE(w->geometry().right(), 233);
        }
        EXPECT_EQ(flow->heightForWidth(250), 4 + 48 + 6);
        // The minimum is one item plus the margins, not a whole row: 16 + 100 + 16 = 132 wide and
        // 4 + 20 + 6 = 30 high.
        EXPECT_EQ(flow->minimumSize(), QSize(132, 30));
    }
}
