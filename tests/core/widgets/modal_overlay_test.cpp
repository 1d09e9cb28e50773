#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <QWindow>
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

// A double click on a control that opens a surface under the pointer: the second press was
// meant for the control, so neither the surface's button nor its barrier lying there takes it;
// the person's next press does.
TEST(ModalOverlay, ASurfaceIgnoresTheSecondPressOfTheDoubleClickThatOpenedIt) {
    ModalOverlay::watchPresses();
    for (bool buttonUnderPointer : {true, false}) {
        SCOPED_TRACE(buttonUnderPointer);
        QWidget window;
        window.resize(400, 300);
        auto* pay = new QPushButton(QStringLiteral("Pay"), &window);
        pay->setGeometry(150, 130, 100, 40);
        QPointer<ModalOverlay> overlay;
        int chosen = 0;
        QObject::connect(pay, &QPushButton::clicked, &window, [&] {
            overlay = new ModalOverlay(&window, ModalOverlay::Placement::center, Qt::black);
            auto* panel = new QWidget;
            auto* card = new QPushButton(QStringLiteral("Bank card"));
            card->setFixedSize(buttonUnderPointer ? 300 : 40, buttonUnderPointer ? 200 : 40);
            auto* l = new QVBoxLayout(panel);
            l->setContentsMargins(0, 0, 0, 0);
            l->addWidget(card);
            QObject::connect(card, &QPushButton::clicked, [&chosen] { ++chosen; });
            overlay->setPanel(panel);
            overlay->open();
        });
        window.show();
        QWindow* handle = window.windowHandle();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(handle));
        // Near the window's bottom corner: the large panel opens over it, the small one does not.
        const QPoint at(window.width() / 2 - 100, window.height() / 2 + 60);
        pay->move(at - pay->rect().center());
        QTest::mouseDClick(handle, Qt::LeftButton, {}, at);
        ASSERT_TRUE(overlay);
        EXPECT_FALSE(overlay->isFinished());
        EXPECT_EQ(chosen, 0);
        // A press of the person's own, later than a double click's.
        QTest::mouseClick(handle, Qt::LeftButton, {}, at);
        if (buttonUnderPointer) {
            EXPECT_EQ(chosen, 1);
        } else {
            EXPECT_TRUE(!overlay || overlay->isFinished());
        }
    }
}

// A surface that ends on a press keeps the rest of it: a double click on the button that
// closes it, or a press on the barrier, reaches nothing on the page it uncovers (the row under
// "Authorize" opened); a click of the person's own afterwards does.
TEST(ModalOverlay, ASurfaceThatEndsOnAPressKeepsTheRestOfItFromThePage) {
    ModalOverlay::watchPresses();
    enum class Ends { byItsButton, byTheBarrier };
    for (Ends ends : {Ends::byItsButton, Ends::byTheBarrier}) {
        SCOPED_TRACE(int(ends));
        QWidget window;
        window.resize(400, 300);
        auto* row = new QPushButton(QStringLiteral("September salary"), &window);
        row->setGeometry(0, 0, 400, 300);
        int opened = 0;
        QObject::connect(row, &QPushButton::clicked, &window, [&opened] { ++opened; });
        window.show();
        QWindow* handle = window.windowHandle();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(handle));
        QPointer<ModalOverlay> overlay = new ModalOverlay(&window, ModalOverlay::Placement::center, Qt::black);
        auto* panel = new QWidget;
        auto* authorize = new QPushButton(QStringLiteral("Authorize"));
        authorize->setFixedSize(120, 40);
        auto* l = new QVBoxLayout(panel);
        l->setContentsMargins(0, 0, 0, 0);
        l->addWidget(authorize);
        QObject::connect(authorize, &QPushButton::clicked, [&overlay] { overlay->close(QVariant(true)); });
        overlay->setPanel(panel);
        overlay->open();
        QApplication::processEvents();
        const QPoint at = ends == Ends::byItsButton ? authorize->mapTo(&window, authorize->rect().center()) : QPoint(10, 10);
        QTest::mouseDClick(handle, Qt::LeftButton, {}, at);
        QApplication::processEvents();
        EXPECT_TRUE(!overlay || overlay->isFinished());
        EXPECT_EQ(opened, 0) << "the rest of the press reached the page";
        // The person's own click, later than a double click's.
        QTest::mouseClick(handle, Qt::LeftButton, {}, at);
        QApplication::processEvents();
        EXPECT_EQ(opened, 1);
    }
}

// Closed while the control that opened it is busy (a pay button waiting for its payment), the
// surface leaves the keyboard with the page around that control, not with the first control of
// the window (a conversation list beside the page), and the control takes it back once its
// step is done; a person who moved the keyboard meanwhile keeps it where they put it.
TEST(ModalOverlay, TheKeyboardGoesBackToTheBusyOpenerOnceItIsFree) {
    for (bool movedMeanwhile : {false, true}) {
        SCOPED_TRACE(movedMeanwhile);
        QWidget window;
        window.resize(600, 400);
        auto* list = new QPushButton(QStringLiteral("First chat"), &window);
        list->setGeometry(0, 0, 200, 40);
        auto* page = new QWidget(&window);
        page->setGeometry(200, 0, 400, 400);
        auto* pay = new QPushButton(QStringLiteral("Pay"), page);
        pay->setGeometry(20, 20, 100, 40);
        auto* other = new QPushButton(QStringLiteral("Details"), page);
        other->setGeometry(20, 80, 100, 40);
        window.show();
        QApplication::setActiveWindow(&window);
        pay->setFocus();
        QPointer<ModalOverlay> overlay = new ModalOverlay(pay, ModalOverlay::Placement::bottom, Qt::black);
        auto* panel = new QWidget;
        auto* pin = new QPushButton(QStringLiteral("Confirm"), panel);
        pin->setFocusPolicy(Qt::StrongFocus);
        overlay->setPanel(panel);
        overlay->open();
        ASSERT_TRUE(overlay->isAncestorOf(QApplication::focusWidget()));
        pay->setEnabled(false);
        overlay->close(1);
        EXPECT_EQ(QApplication::focusWidget(), page);
        if (movedMeanwhile) other->setFocus();
        pay->setEnabled(true);
        QApplication::processEvents();
        EXPECT_EQ(QApplication::focusWidget(), movedMeanwhile ? other : pay);
    }
}
}  // namespace
