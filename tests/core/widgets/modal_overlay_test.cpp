#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QTest>
#include <QWidget>

#include "app/core/widgets/modal_overlay.h"
#include "support/run_task.h"

namespace {

struct Watch {
    bool destroying = false;
    bool resumed = false;
    bool resumedWhileDestroying = false;
    std::optional<QVariant> value;
};

QCoro::Task<> awaitOverlay(QPointer<ModalOverlay> overlay, Watch* watch) {
    const std::optional<QVariant> v = co_await ModalOverlay::result(overlay);
    watch->resumed = true;
    watch->resumedWhileDestroying = watch->destroying;
    watch->value = v;
}

// Every way an overlay ends: the awaiting code gets the right value, and only once the
// event loop turns, never inside the call that ended it (a window's destruction above all).
TEST(ModalOverlay, AwaitingCodeResumesFromTheEventLoopWithItsValue) {
    enum class End { closed, dismissed, windowClosed, closedBeforeAwaiting };
    for (End end : {End::closed, End::dismissed, End::windowClosed, End::closedBeforeAwaiting}) {
        SCOPED_TRACE(int(end));
        auto* window = new QWidget;
        window->resize(400, 300);
        auto* overlay = new ModalOverlay(window, ModalOverlay::Placement::center, Qt::black);
        overlay->setPanel(new QWidget);
        overlay->open();
        Watch watch;
        if (end == End::closedBeforeAwaiting) overlay->close(7);
        awaitOverlay(overlay, &watch);
        watch.destroying = true;
        switch (end) {
            case End::closed: overlay->close(42); break;
            case End::dismissed: overlay->dismiss(); break;
            case End::windowClosed: delete window; window = nullptr; break;
            case End::closedBeforeAwaiting: break;
        }
        watch.destroying = false;
        if (end != End::closedBeforeAwaiting) {
            EXPECT_FALSE(watch.resumed);
        }
        EXPECT_TRUE(test_support::spinUntil([&] { return watch.resumed; }, 2000));
        EXPECT_FALSE(watch.resumedWhileDestroying);
        const std::optional<QVariant> expected = end == End::closed                 ? std::optional<QVariant>(42)
                                                 : end == End::closedBeforeAwaiting ? std::optional<QVariant>(7)
                                                                                    : std::nullopt;
        EXPECT_EQ(watch.value, expected);
        delete window;
    }
}

TEST(ModalOverlay, AwaitingAnOverlayThatIsGoneGivesNothingAtOnce) {
    Watch watch;
    awaitOverlay(nullptr, &watch);
    EXPECT_TRUE(watch.resumed);
    EXPECT_FALSE(watch.value.has_value());
}

}  // namespace

namespace {
// A surface that must end through its own buttons ignores the barrier and Escape, and still
// ends when its window goes.
TEST(ModalOverlay, NonDismissibleIgnoresBarrierTapsAndEscape) {
    for (bool dismissible : {true, false}) {
        SCOPED_TRACE(dismissible);
        auto* window = new QWidget;
        window->resize(400, 300);
        QPointer<ModalOverlay> overlay = new ModalOverlay(window, ModalOverlay::Placement::center, Qt::black);
        auto* panel = new QWidget;
        panel->setFixedSize(100, 100);
        overlay->setPanel(panel);
        overlay->setDismissible(dismissible);
        window->show();
        overlay->open();
        QTest::mouseClick(overlay, Qt::LeftButton, {}, QPoint(3, 3));
        EXPECT_EQ(overlay->isFinished(), dismissible);
        if (!dismissible) {
            QTest::keyClick(overlay, Qt::Key_Escape);
            EXPECT_FALSE(overlay->isFinished());
            overlay->close(1);
            EXPECT_TRUE(overlay->isFinished());
        }
        delete window;
        EXPECT_TRUE(test_support::spinUntil([&] { return overlay.isNull(); }, 2000));
    }
}

// A window that counts the Escape presses nothing on the way from the focus took.
class EscapeWindow : public QWidget {
public:
    int escapes = 0;

protected:
    void keyPressEvent(QKeyEvent* e) override {
        if (e->key() == Qt::Key_Escape) ++escapes;
        QWidget::keyPressEvent(e);
    }
};

// Closed while the control that opened it cannot take the keyboard back (it went busy), the
// surface lets go of the keyboard: the next Escape reaches the window and goes back there.
TEST(ModalOverlay, AClosedSurfaceHandsTheKeyboardBack) {
    for (bool openerUsable : {true, false}) {
        SCOPED_TRACE(openerUsable);
        EscapeWindow window;
        window.resize(400, 300);
        auto* opener = new QPushButton(QStringLiteral("Approve"), &window);
        window.show();
        QApplication::setActiveWindow(&window);
        opener->setFocus();
        QPointer<ModalOverlay> overlay = new ModalOverlay(&window, ModalOverlay::Placement::center, Qt::black);
        auto* panel = new QWidget;
        auto* submit = new QPushButton(QStringLiteral("Submit"), panel);
        submit->setFocusPolicy(Qt::StrongFocus);
        overlay->setPanel(panel);
        overlay->open();
        ASSERT_TRUE(overlay->isAncestorOf(QApplication::focusWidget()));
        opener->setEnabled(openerUsable);
        overlay->close(1);
        QWidget* focus = QApplication::focusWidget();
        EXPECT_FALSE(focus && overlay && (focus == overlay || overlay->isAncestorOf(focus)));
        if (openerUsable) { EXPECT_EQ(focus, opener); }
        QTest::keyClick(focus ? focus : static_cast<QWidget*>(&window), Qt::Key_Escape);
        EXPECT_EQ(window.escapes, 1);
    }
}
}  // namespace
