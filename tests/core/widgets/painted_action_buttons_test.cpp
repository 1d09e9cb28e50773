/*
 * Runs PaintedActionButtons over a real list view and checks the buttons it keeps for actions that
 * are only painted. PaintedRows supplies two callbacks: one describes the actions of a row, the
 * other records each press. Tests change the model or sendEnabled, then either call sync() or
 * click at once, depending on whether they check the refreshed buttons or the moment before the
 * refresh.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QListView>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTest>

#include <memory>
#include <vector>

#include "app/core/widgets/painted_action_buttons.h"

namespace {

void paintedButtonsSettle() {
    // Handling one event can post another, so a single pass may not be enough.
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
}

// A list of rows each drawing a "send" action and, on the first row, a note.
struct PaintedRows {
    // Declared before the view so that it is destroyed after it; setModel() does not take
    // ownership.
    QStandardItemModel model;
    QListView view;
    PaintedActionButtons* buttons = nullptr;
    // Each press is stored as key@row, so "send_1@1" shows both the action and the row it was
    // delivered to.
    std::vector<QString> pressed;
    // Read whenever the first callback runs, so a change shows only when the row's actions are
    // asked for again.
    bool sendEnabled = true;

    explicit PaintedRows(int rows) {
        for (int i = 0; i < rows; ++i) model.appendRow(new QStandardItem(QStringLiteral("row %1").arg(i)));
        view.setModel(&model);
        view.resize(300, 200);
        buttons = new PaintedActionButtons(
            &view,
            [this](const QModelIndex& index, const QRect& row) {
                std::vector<PaintedAction> out;
                const QString id = QString::number(index.row());
                // The row number in the key keeps the names distinct, which lets a test look up
                // one row's button.
                out.push_back({QStringLiteral("send_") + id, QStringLiteral("Send"), QRect(row.left() + 4, row.top(), 40, row.height()),
                               sendEnabled});
                // Only row 0 has a note. It starts 60 px in, clear of the send action, which spans
                // 4 to 44.
                if (index.row() == 0)
                    out.push_back({QStringLiteral("note_") + id, QStringLiteral("Could not send"), QRect(row.left() + 60, row.top(), 80, row.height()),
                                   true, true});
                return out;
            },
            [this](const QModelIndex& index, const QString& key) { pressed.push_back(key + QStringLiteral("@") + QString::number(index.row())); });
        view.show();
        // The view must have laid out its rows before sync(), since the actions are placed from
        // the row rectangles.
        paintedButtonsSettle();
        buttons->sync();
    }
};

}  // namespace

TEST(PaintedActionButtons, EachPaintedActionIsAKeyboardButtonNamedByItsKey) {
    PaintedRows w(3);
    QPushButton* send = w.view.findChild<QPushButton*>(QStringLiteral("send_1"));
    ASSERT_TRUE(send);
    EXPECT_EQ(send, w.buttons->button(QStringLiteral("send_1")));
    EXPECT_EQ(send->accessibleName(), QStringLiteral("Send"));
    EXPECT_TRUE(send->focusPolicy() & Qt::TabFocus);
    EXPECT_TRUE(send->testAttribute(Qt::WA_TransparentForMouseEvents)) << "the mouse still lands on the painted card";

    send->setFocus();
    QTest::keyClick(send, Qt::Key_Space);
    ASSERT_EQ(w.pressed.size(), 1u);
    EXPECT_EQ(w.pressed[0], QStringLiteral("send_1@1"));
    // A click made in code takes the same path as the Space key, giving a second entry.
    send->click();
    EXPECT_EQ(w.pressed.size(), 2u);
}

TEST(PaintedActionButtons, ANoteIsReadAndFocusedButNeverPressed) {
    PaintedRows w(2);
    // control() finds notes as well as buttons, while button() gives null for a note.
    QWidget* note = w.buttons->control(QStringLiteral("note_0"));
    ASSERT_TRUE(note);
    EXPECT_FALSE(w.buttons->button(QStringLiteral("note_0"))) << "a note is no button";
    EXPECT_EQ(note->accessibleName(), QStringLiteral("Could not send"));
    EXPECT_TRUE(note->focusPolicy() & Qt::TabFocus);
    EXPECT_FALSE(w.buttons->control(QStringLiteral("note_1")));
}

TEST(PaintedActionButtons, FollowTheModelAndTheEnabledState) {
    PaintedRows w(2);
    ASSERT_TRUE(w.buttons->button(QStringLiteral("send_1")));
    w.model.removeRow(1);
    paintedButtonsSettle();
    w.buttons->sync();
    EXPECT_FALSE(w.buttons->control(QStringLiteral("send_1")));
    EXPECT_FALSE(w.view.findChild<QPushButton*>(QStringLiteral("send_1"))) << "a gone row's button is nameless at once";

    w.sendEnabled = false;
    w.buttons->sync();
    QPushButton* send = w.buttons->button(QStringLiteral("send_0"));
    ASSERT_TRUE(send);
    EXPECT_FALSE(send->isEnabled());
    // QAbstractButton::click() does nothing on a disabled button, so no press is recorded.
    send->click();
    EXPECT_TRUE(w.pressed.empty());
}

TEST(PaintedActionButtons, APressJustAfterAReloadReachesTheReloadedRowUnlessItIsDisabledNow) {
    PaintedRows w(2);
    // clear() invalidates every index into the model, so a press after it can only arrive through
    // the new rows.
    const auto reload = [&w] {
        w.model.clear();
        for (int i = 0; i < 2; ++i) w.model.appendRow(new QStandardItem(QStringLiteral("again %1").arg(i)));
    };
    QPushButton* send = w.buttons->button(QStringLiteral("send_1"));
    ASSERT_TRUE(send);
    reload();
    send->click();  // before the buttons caught up with the reload
    EXPECT_EQ(w.pressed, std::vector<QString>{QStringLiteral("send_1@1")});

    // No sync() here: the buttons have to catch up with the reload through the event loop alone.
    paintedButtonsSettle();
    send = w.buttons->button(QStringLiteral("send_1"));
    ASSERT_TRUE(send && send->isEnabled());
    // The button was enabled when last checked, so the click has to be judged by what the row
    // offers now. The count stays at the one earlier press.
    w.sendEnabled = false;
    reload();
    send->click();
    EXPECT_EQ(w.pressed.size(), 1u) << "the reloaded row no longer offers the action";
}
