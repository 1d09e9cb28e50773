#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QTest>

#include "app/features/reels/upload/trim_range.h"

namespace {

// Sends a press, a move and a release to `handle` at points of the range, as the mouse does.
void drag(TrimRange& range, QSlider* handle, QPoint from, QPoint to) {
    const auto send = [&](QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons) {
        const QPointF local = handle->mapFrom(&range, at);
        QMouseEvent e(type, local, handle->mapToGlobal(local), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(handle, &e);
    };
    send(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    send(QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
}

QPoint middleOf(const QSlider* handle) { return handle->geometry().center(); }

class TrimRangeTest : public ::testing::TestWithParam<Qt::LayoutDirection> {
protected:
    void SetUp() override {
        range.setLayoutDirection(GetParam());
        range.resize(328, TrimRange::kHeight);
        range.setRange(0, 60);
        range.setValues(10, 40);
        range.show();
    }
    TrimRange range;
};

TEST_P(TrimRangeTest, TheGoldRunsExactlyBetweenTheTwoHandles) {
    const QRect kept = range.keptPart();
    const QRect start = range.start()->geometry();
    const QRect end = range.end()->geometry();
    const bool rtl = GetParam() == Qt::RightToLeft;
    // Each handle meets the gold at its own edge and stands outside it.
    EXPECT_EQ(rtl ? start.left() : start.right() + 1, rtl ? kept.right() + 1 : kept.left());
    EXPECT_EQ(rtl ? end.right() + 1 : end.left(), rtl ? kept.left() : kept.right() + 1);
    EXPECT_FALSE(start.intersects(end));
    // 30 of 60 seconds kept: half the groove, drawn in gold from one end to the other.
    EXPECT_NEAR(kept.width(), (range.width() - 2 * TrimRange::kHandleWidth) / 2, 1);
    const QImage picture = range.grab().toImage();
    const QColor gold(0xD9, 0xB4, 0x5A);
    const int y = kept.center().y();
    for (int x : {kept.left() + 2, kept.center().x(), kept.right() - 2})
        EXPECT_EQ(picture.pixelColor(x, y), gold) << "at " << x;
    const int outside = rtl ? kept.left() - TrimRange::kHandleWidth - 4 : kept.right() + TrimRange::kHandleWidth + 4;
    EXPECT_NE(picture.pixelColor(outside, y), gold);
}

TEST_P(TrimRangeTest, EachHandleIsTakenByTheMouseAndMovedAlongTheReadingDirection) {
    const bool rtl = GetParam() == Qt::RightToLeft;
    for (QSlider* handle : {range.start(), range.end()}) {
        // Nothing lies over either handle, even when both stand at one moment.
        range.setValues(30, 30);
        EXPECT_EQ(range.childAt(middleOf(handle)), handle);
        range.setValues(10, 40);
        EXPECT_EQ(range.childAt(middleOf(handle)), handle);
        QSlider* other = handle == range.start() ? range.end() : range.start();
        const int before = handle->value();
        const int otherBefore = other->value();
        const QPoint at = middleOf(handle);
        drag(range, handle, at, at);
        EXPECT_EQ(handle->value(), before) << "a press alone leaves it";
        // Five seconds later on the groove, whichever way the page reads.
        const int step = range.pointOf(before + 5) - range.pointOf(before);
        EXPECT_EQ(step > 0, !rtl);
        drag(range, handle, at, at + QPoint(step, 0));
        EXPECT_EQ(handle->value(), before + 5);
        EXPECT_EQ(other->value(), otherBefore);
        EXPECT_EQ(range.childAt(middleOf(handle)), handle) << "the handle followed its value";
    }
}

TEST_P(TrimRangeTest, TheKeysMoveTheHandleWithTheKeyboard) {
    QSlider* end = range.end();
    QTest::keyClick(end, Qt::Key_Down);
    EXPECT_EQ(end->value(), 39);
    // The arrow that points towards later moments on the groove adds.
    const bool rtl = GetParam() == Qt::RightToLeft;
    QTest::keyClick(end, rtl ? Qt::Key_Left : Qt::Key_Right);
    EXPECT_EQ(end->value(), 40);
    QTest::keyClick(range.start(), Qt::Key_PageUp);
    EXPECT_EQ(range.start()->value(), 15);
}

INSTANTIATE_TEST_SUITE_P(BothDirections, TrimRangeTest, ::testing::Values(Qt::LeftToRight, Qt::RightToLeft));

}  // namespace
