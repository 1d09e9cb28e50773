// Roads by keys that a click alone used to do, in Arabic and English: a contact picked from the
// send page's contacts, the chat's deals filter changed, the wallet's eye turned twice with the
// keyboard staying on it, a PIN typed after a double click on a pay button.
#include <gtest/gtest.h>

#include <QAccessible>

#include "app/features/chat/presentation/home/chat_deals_filter_row.h"
#include "app/platform/contact_picker_sheet.h"
#include "e2e/keyboard_journey_support.h"

using test_support::spinUntil;

namespace {

class KeyboardRoads : public journey::KeyboardJourney {
protected:
    static const QStringList& languages() {
        static const QStringList both{QStringLiteral("ar"), QStringLiteral("en")};
        return both;
    }
    // The next choice along the reading direction.
    Qt::Key forward() const { return app->layoutDirection() == Qt::RightToLeft ? Qt::Key_Left : Qt::Key_Right; }

    platform::ContactPickerSheet* openContacts() {
        press("sendMoneyPickContact");
        platform::ContactPickerSheet* sheet = nullptr;
        spinUntil([&] {
            sheet = nullptr;
            for (auto* s : app->findChildren<platform::ContactPickerSheet*>())
                if (s->isVisible()) sheet = s;
            return sheet && sheet->phase() == platform::ContactPickerSheet::Phase::list && sheet->model()->rowCount() > 2;
        }, 5000);
        return sheet;
    }
    QString recipient() {
        auto* field = find<QLineEdit>("sendMoneyRecipient");
        return field ? field->text() : QString();
    }
};

// The contacts' rows are controls: Down moves a ring drawn over the current row, and Enter,
// the keypad's Enter or Space picks it into the recipient; Enter in the search box picks the
// first match.
TEST_F(KeyboardRoads, AContactIsPickedByKeys) {
    for (const QString& lang : languages()) {
        SCOPED_TRACE(lang.toStdString());
        startSignedIn(lang, AppWindow::main);
        ASSERT_TRUE(reaches(QStringLiteral("/home")));
        press("homeNav_wallet");
        press("walletSend");
        ASSERT_TRUE(reaches(QStringLiteral("/send")));
        const struct {
            Qt::Key key;
            Qt::KeyboardModifiers mods;
            const char* name;
        } picks[] = {{Qt::Key_Return, Qt::NoModifier, "Return"}, {Qt::Key_Enter, Qt::KeypadModifier, "keypad Enter"}, {Qt::Key_Space, Qt::NoModifier, "Space"}};
        for (const auto& pick : picks) {
            SCOPED_TRACE(pick.name);
            platform::ContactPickerSheet* sheet = openContacts();
            ASSERT_TRUE(sheet) << "the contacts did not open";
            QListView* list = sheet->listView();
            ASSERT_TRUE(tabTo("contactPickerList"));
            key(Qt::Key_Down);
            const QModelIndex current = list->currentIndex();
            ASSERT_EQ(current.row(), 1);
            QWidget* ring = list->viewport()->findChild<QWidget*>(QStringLiteral("paintedRowFocusRing"));
            EXPECT_TRUE(ring && ring->isVisible() && ring->geometry() == list->visualRect(current)) << "no ring over the current row";
            const QString wanted = sheet->model()->entry(current.row()).normalized;
            key(pick.key, pick.mods);
            EXPECT_TRUE(noSheet()) << "the contacts stayed open";
            EXPECT_EQ(recipient(), wanted);
        }
        // Enter in the search box: the first row that matches what was typed.
        platform::ContactPickerSheet* sheet = openContacts();
        ASSERT_TRUE(sheet);
        const QString wanted = sheet->model()->entry(2).normalized;
        ASSERT_TRUE(tabTo("contactPickerSearch"));
        type(wanted);
        ASSERT_TRUE(spinUntil([&] { return sheet->model()->rowCount() == 1; }, 2000));
        key(Qt::Key_Return);
        EXPECT_TRUE(noSheet()) << "Enter in the search box picked nothing";
        EXPECT_EQ(recipient(), wanted);
    }
}

// The chat's deals filter is a row of one choice: heard as radio buttons named by their labels,
// changed by Space and by the arrows, the keyboard staying on the choice as the list refills.
TEST_F(KeyboardRoads, TheDealsFilterIsChangedByKeys) {
    for (const QString& lang : languages()) {
        SCOPED_TRACE(lang.toStdString());
        startSignedIn(lang, AppWindow::chat);
        ASSERT_TRUE(reaches(QStringLiteral("/chat")));
        ASSERT_TRUE(tabTo("chatSectionsBar"));
        key(Qt::Key_Home);
        key(forward());
        key(Qt::Key_Return);
        ChatConversationsScreen* home = nullptr;
        ASSERT_TRUE(spinUntil([&] {
            for (auto* s : app->findChildren<ChatConversationsScreen*>())
                if (s->isVisible() && s->listMode() == ChatListMode::deals && s->dealsFilterRow()->isVisible()) home = s;
            return home != nullptr;
        }, 5000)) << "the deals did not open";
        ChatDealsFilterRow* row = home->dealsFilterRow();
        for (DealsFilter f : {DealsFilter::needsYou, DealsFilter::active, DealsFilter::done, DealsFilter::all}) {
            QAccessibleInterface* heard = QAccessible::queryAccessibleInterface(row->button(f));
            ASSERT_TRUE(heard);
            EXPECT_EQ(heard->role(), QAccessible::RadioButton);
            // Its label as shown ("Needs you 2" with its count), never its key.
            EXPECT_EQ(heard->text(QAccessible::Name), row->button(f)->text());
            EXPECT_TRUE(heard->text(QAccessible::Name).startsWith(dealsFilterLabel(f, 0))) << heard->text(QAccessible::Name).toStdString();
        }
        // Tab comes to the row at its choice; the arrows along the reading direction choose on to "All".
        const DealsFilter before = home->dealsFilter();
        ASSERT_NE(before, DealsFilter::all);
        ASSERT_TRUE(tabTo(row->button(before)->objectName()));
        for (int i = 0; i < 3 && home->dealsFilter() != DealsFilter::all; ++i) key(forward());
        ASSERT_EQ(home->dealsFilter(), DealsFilter::all);
        EXPECT_TRUE(keyboardIsOn(row->button(DealsFilter::all)->objectName()));
        key(Qt::Key_Space);
        EXPECT_EQ(home->dealsFilter(), DealsFilter::all) << "Space on the choice in force keeps it";
        EXPECT_TRUE(row->button(DealsFilter::all)->isChecked());
        // Back along the row by the arrow: the choice before "All".
        key(app->layoutDirection() == Qt::RightToLeft ? Qt::Key_Right : Qt::Key_Left);
        EXPECT_EQ(home->dealsFilter(), DealsFilter::done);
        // The list refills every few seconds; the keyboard stays on the choice.
        spinUntil([] { return false; }, 3500);
        EXPECT_TRUE(keyboardIsOn(row->button(DealsFilter::done)->objectName())) << "the keyboard left the filter";
        EXPECT_EQ(home->dealsFilter(), DealsFilter::done);
    }
}

// The wallet's eye turned by Space twice: the keyboard stays on it, so the second Space turns it
// back instead of opening what Tab would reach next (the side panel's vault).
TEST_F(KeyboardRoads, TheWalletEyeTurnsTwiceBySpace) {
    for (const QString& lang : languages()) {
        SCOPED_TRACE(lang.toStdString());
        startSignedIn(lang, AppWindow::main);
        ASSERT_TRUE(reaches(QStringLiteral("/home")));
        press("homeNav_wallet");
        ASSERT_TRUE(reaches(QStringLiteral("/wallet")));
        ASSERT_TRUE(tabTo("walletBalanceEye"));
        const QString first = a11y::accessibleNameOf(QApplication::focusWidget());
        key(Qt::Key_Space);
        ASSERT_TRUE(spinUntil([&] { return keyboardIsOn(QStringLiteral("walletBalanceEye")); }, 2000))
            << "the keyboard went to " << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "nothing");
        EXPECT_NE(a11y::accessibleNameOf(QApplication::focusWidget()), first) << "the eye did not turn";
        key(Qt::Key_Space);
        EXPECT_TRUE(spinUntil([&] { return keyboardIsOn(QStringLiteral("walletBalanceEye")); }, 2000));
        EXPECT_EQ(a11y::accessibleNameOf(QApplication::focusWidget()), first) << "the eye did not turn back";
        EXPECT_EQ(app->router()->currentPath(), QStringLiteral("/wallet"));
    }
}

// A double click on the send button of the money's confirmation: the PIN sheet that opens under
// the pointer keeps the keyboard in its field through the second press, and the PIN typed next
// sends the money.
TEST_F(KeyboardRoads, APinIsTypedAfterADoubleClickOnPay) {
    for (const QString& lang : languages()) {
        SCOPED_TRACE(lang.toStdString());
        startSignedIn(lang, AppWindow::main);
        ASSERT_TRUE(reaches(QStringLiteral("/home")));
        click("homeNav_wallet");
        click("walletSend");
        ASSERT_TRUE(reaches(QStringLiteral("/send")));
        ASSERT_TRUE(typeIn("sendMoneyRecipient", QStringLiteral("01009998887")));
        ASSERT_TRUE(typeIn("sendMoneyAmount", QStringLiteral("75")));
        click("sendMoneySubmit");
        auto* send = find<QAbstractButton>("sendMoneyConfirmConfirm");
        ASSERT_TRUE(send);
        // The second press once the PIN sheet has opened under the pointer.
        const auto inPinField = [] {
            WalletPinSheet* sheet = nullptr;
            for (QWidget* w = QApplication::focusWidget(); w && !sheet; w = w->parentWidget()) sheet = qobject_cast<WalletPinSheet*>(w);
            return sheet && QApplication::focusWidget() == sheet->pinField();
        };
        ASSERT_TRUE(hands::doubleClick(hands, send->text(), inPinField));
        spinUntil([] { return false; }, 300);
        ASSERT_TRUE(inPinField()) << "the second press took the keyboard to "
            << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "nothing");
        ASSERT_TRUE(hands.type(QStringLiteral("123456")));
        hands.press(Qt::Key_Return);
        EXPECT_TRUE(find<QWidget>("sendMoneyReceiptConfirm", 8000)) << "the typed PIN sent nothing";
    }
}

}  // namespace
