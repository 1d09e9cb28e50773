/*
 * Checks that the actions on invoice and alert cards are real push buttons that can be found by
 * key, have accessible names and react to the Space key. Each test fills the list's model, shows
 * the widget, lets pending events run so the buttons exist, then presses them and compares the
 * signals received. A button's key joins the action with the record's id, not its row, so it still
 * finds the right card after a reload. After a model change the tests settle again and look the
 * buttons up afresh.
 */
#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>

#include "app/core/l10n/runtime_localizations.h"
#include "app/features/merchant/books/presentation/invoices_screen.h"
#include "app/features/merchant/ops/presentation/notifications_screen.h"

namespace {

// Several rounds are run because handling one event can post another. Objects released with
// deleteLater are not removed by processEvents, so their deletion is forced at the end; otherwise
// old buttons could still turn up in a search.
void paintedSettle() {
    for (int i = 0; i < 6; ++i) QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Returns the first button with this key that is not hidden inside the list, or null. The tests
// read null as "this action is not offered".
QPushButton* paintedButton(QWidget* list, const QString& key) {
    for (QPushButton* b : list->findChildren<QPushButton*>(key))
        if (b->isVisibleTo(list)) return b;
    return nullptr;
}

}  // namespace

TEST(PaintedActionsTest, InvoiceCardActionsAreKeyedControlsThatTheKeyboardPresses) {
    RuntimeLocalizations::use(QStringLiteral("en"));
    InvoiceCardList list;
    list.resize(420, 600);
    MerchantInvoice draft;
    draft.id = QStringLiteral("i1");
    draft.description = QStringLiteral("Lamp");
    draft.deepLinkToken = QStringLiteral("tok");
    // Copies the draft, then changes the id and status and drops the link token, so the two
    // invoices differ in little else.
    MerchantInvoice paid = draft;
    paid.id = QStringLiteral("i2");
    paid.status = QStringLiteral("PAID");
    paid.deepLinkToken.reset();
    list.invoices()->setInvoices({draft, paid});
    list.show();
    paintedSettle();
    std::vector<std::pair<int, InvoiceCardAction>> pressed;
    QObject::connect(list.cardDelegate(), &InvoiceCardDelegate::actionClicked, &list,
                     [&](int row, InvoiceCardAction a) { pressed.emplace_back(row, a); });

    QPushButton* send = paintedButton(&list, QStringLiteral("sendInvoice_i1"));
    QPushButton* copy = paintedButton(&list, QStringLiteral("copyInvoice_i1"));
    QPushButton* cancel = paintedButton(&list, QStringLiteral("cancelInvoice_i1"));
    ASSERT_TRUE(send && copy && cancel);
    EXPECT_EQ(send->accessibleName(), QStringLiteral("Send"));
    EXPECT_EQ(cancel->accessibleName(), QStringLiteral("Cancel"));
    EXPECT_FALSE(paintedButton(&list, QStringLiteral("sendInvoice_i2"))) << "a paid invoice offers nothing to send";
    // Strong focus lets the button be reached with Tab as well as by a click.
    EXPECT_EQ(send->focusPolicy(), Qt::StrongFocus);

    send->setFocus();
    QTest::keyClick(send, Qt::Key_Space);
    cancel->setFocus();
    QTest::keyClick(cancel, Qt::Key_Space);
    ASSERT_EQ(pressed.size(), 2u);
    // The draft was given first, so both presses must report row 0, in the order they were made.
    EXPECT_EQ(pressed[0], std::make_pair(0, InvoiceCardAction::send));
    EXPECT_EQ(pressed[1], std::make_pair(0, InvoiceCardAction::cancel));

    // A reload that moves the invoice keeps each key on its own card.
    list.invoices()->setInvoices({paid, draft});
    paintedSettle();
    QPushButton* moved = paintedButton(&list, QStringLiteral("copyInvoice_i1"));
    ASSERT_TRUE(moved);
    moved->click();
    ASSERT_EQ(pressed.size(), 3u);
    EXPECT_EQ(pressed[2], std::make_pair(1, InvoiceCardAction::copy));
    RuntimeLocalizations::use(QStringLiteral("ar"));
}

TEST(PaintedActionsTest, AlertCardsOfferMarkReadMuteAndTheirNotesToTheKeyboard) {
    RuntimeLocalizations::use(QStringLiteral("en"));
    AlertsView view;
    view.resize(420, 700);
    MerchantNotification plain;
    plain.notificationId = QStringLiteral("n1");
    plain.category = QStringLiteral("ORDERS");
    plain.title = QStringLiteral("New order");
    // The critical alert is also marked as read, so n2 should offer neither of the two buttons.
    MerchantNotification critical = plain;
    critical.notificationId = QStringLiteral("n2");
    critical.category = QStringLiteral("SECURITY_CRITICAL");
    critical.read = true;
    view.alerts()->setAlerts({plain, critical});
    // Card state is stored by notification id. This card is not busy but carries an error message,
    // which must be shown next to working buttons.
    view.alerts()->setState(QStringLiteral("n1"), AlertCardState{false, QStringLiteral("Could not save. Try again.")});
    view.show();
    paintedSettle();
    std::vector<std::pair<QString, AlertButton>> pressed;
    QObject::connect(&view, &AlertsView::pressed, &view, [&](const MerchantNotification& n, AlertButton b) { pressed.emplace_back(n.notificationId, b); });

    QPushButton* markRead = paintedButton(&view, QStringLiteral("markRead_n1"));
    QPushButton* mute = paintedButton(&view, QStringLiteral("mute_n1"));
    ASSERT_TRUE(markRead && mute);
    EXPECT_FALSE(paintedButton(&view, QStringLiteral("markRead_n2"))) << "a read alert";
    EXPECT_FALSE(paintedButton(&view, QStringLiteral("mute_n2"))) << "a critical alert is never muted";
    // Notes are plain widgets, not push buttons, so they are looked up directly. Their accessible
    // name must hold the full text of the note.
    auto* note = view.findChild<QWidget*>(QStringLiteral("criticalNote_n2"));
    ASSERT_TRUE(note);
    EXPECT_EQ(note->accessibleName(), QStringLiteral("Critical — always delivered"));
    auto* error = view.findChild<QWidget*>(QStringLiteral("notifError_n1"));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->accessibleName(), QStringLiteral("Could not save. Try again."));

    mute->setFocus();
    QTest::keyClick(mute, Qt::Key_Space);
    markRead->setFocus();
    QTest::keyClick(markRead, Qt::Key_Space);
    ASSERT_EQ(pressed.size(), 2u);
    // The list follows the order of the key presses, mute before mark read, and both name the
    // first alert.
    EXPECT_EQ(pressed[0], std::make_pair(QStringLiteral("n1"), AlertButton::mute));
    EXPECT_EQ(pressed[1], std::make_pair(QStringLiteral("n1"), AlertButton::markRead));

    // A busy card's buttons cannot be pressed.
    view.alerts()->setState(QStringLiteral("n1"), AlertCardState{true, QString()});
    paintedSettle();
    // The button must still be there while the card is busy; it is disabled, not taken away.
    markRead = paintedButton(&view, QStringLiteral("markRead_n1"));
    ASSERT_TRUE(markRead);
    EXPECT_FALSE(markRead->isEnabled());
    RuntimeLocalizations::use(QStringLiteral("ar"));
}
