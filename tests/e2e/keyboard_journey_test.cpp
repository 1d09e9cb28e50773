// The main roads with the keyboard alone, through the real root on the "dev" samples: sign in,
// send money, write in a chat. No mouse
// event is sent: every step Tabs to a control and presses Enter or Space or types, so a control
// Tab cannot reach fails the road. Each page on the way is checked for controls without an
// accessible name or that Tab never reaches.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

#include "app/core/theme/app_theme.h"
#include "app/core/widgets/accessible_names.h"
#include "app/features/chat/presentation/home/chat_conversation_list.h"
#include "app/features/chat/presentation/home/chat_conversations_screen.h"
#include "app/features/chat/presentation/home/chat_home_model.h"
#include "app/features/wallet/presentation/widgets/wallet_pin_sheet.h"
#include "e2e/journey_support.h"
#include "support/run_task.h"

using test_support::spinUntil;

namespace {

class KeyboardJourney : public journey::RootJourney {
protected:
    void begin(AppWindow window) {
        // The program's style, as its entry point installs it: it names the controls and
        // lets Enter press a focused button.
        applyApplicationPalette(AppThemeMode::dark);
        start(window);
        QApplication::setActiveWindow(app.get());
        app->activateWindow();
        QCoreApplication::processEvents();
    }

    // The offscreen platform has no window manager: a window that showed and hid a pop-up is
    // left inactive, which a desktop never does to the window the user types in.
    void keepActive() {
        if (QApplication::activeWindow() != app.get()) QApplication::setActiveWindow(app.get());
    }

    static bool keyboardIsOn(const QString& name) {
        for (QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget())
            if (w->objectName() == name) return true;
        return false;
    }

    // Tabs until the keyboard is on `name` (or inside it); at most one trip round the window.
    bool tabTo(const QString& name, int ms = 5000) {
        // The control may still be coming (a page loading its samples).
        spinUntil([&] {
            for (QWidget* w : app->findChildren<QWidget*>(name))
                if (w->isVisible()) return true;
            return false;
        }, ms);
        QWidget* first = nullptr;
        for (int i = 0; i < 400; ++i) {
            keepActive();
            if (keyboardIsOn(name)) return true;
            QWidget* at = QApplication::focusWidget();
            if (at && at == first) break;
            if (!first) first = at;
            QTest::keyClick(at ? at : app.get(), Qt::Key_Tab);
        }
        ADD_FAILURE() << "Tab never reaches " << name.toStdString() << " on " << app->router()->currentPath().toStdString();
        return false;
    }
    bool tabTo(const char* name, int ms = 5000) { return tabTo(QString::fromLatin1(name), ms); }

    void key(Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        keepActive();
        spinUntil([] { return QApplication::focusWidget() != nullptr; }, 2000);
        QWidget* at = QApplication::focusWidget();
        ASSERT_TRUE(at) << "nothing has the keyboard";
        QTest::keyClick(at, k, mods);
        QCoreApplication::processEvents();
    }
    void type(const QString& text) {
        keepActive();
        spinUntil([] { return QApplication::focusWidget() != nullptr; }, 2000);
        QWidget* at = QApplication::focusWidget();
        ASSERT_TRUE(at) << "nothing has the keyboard";
        QTest::keyClicks(at, text);
    }
    void press(const char* name) {
        if (!tabTo(name)) return;
        key(Qt::Key_Return);
    }

    // The page shown now passes the accessibility check.
    void expectAccessible(const char* where) {
        QCoreApplication::processEvents();
        const auto findings = accessibilityFindings(app.get());
        EXPECT_TRUE(findings.empty()) << where << ":\n" << describeAccessibilityFindings(findings).toStdString();
    }

    void signInByKeys() {
        ASSERT_TRUE(reaches(QStringLiteral("/auth-entry")));
        expectAccessible("auth entry");
        press("authEntrySignIn");
        ASSERT_TRUE(reaches(QStringLiteral("/login")));
        ASSERT_TRUE(tabTo("loginPhoneField"));
        type(QStringLiteral("01001234567"));
        expectAccessible("login");
        press("loginSubmit");
        ASSERT_TRUE(reaches(QStringLiteral("/otp")));
        // The dev page shows the code; the user reads it and types it.
        QLabel* code = nullptr;
        ASSERT_TRUE(spinUntil([&] {
            QWidget* box = nullptr;
            for (QWidget* w : app->findChildren<QWidget*>(QStringLiteral("otpDevHelper")))
                if (w->isVisible()) box = w;
            if (!box) return false;
            for (QLabel* l : box->findChildren<QLabel*>())
                if (QString(l->text()).remove(QLatin1Char(' ')).size() == 6) code = l;
            return code != nullptr;
        }, 5000));
        ASSERT_TRUE(tabTo("otpField"));
        type(QString(code->text()).remove(QLatin1Char(' ')));
        expectAccessible("code");
        if (app->router()->currentPath() == QStringLiteral("/otp")) press("otpVerify");
    }
};

TEST_F(KeyboardJourney, SignInAndSendMoney) {
    begin(AppWindow::main);
    signInByKeys();
    ASSERT_TRUE(reaches(QStringLiteral("/home")));
    expectAccessible("home");

    // Send money.
    press("homeNav_wallet");
    ASSERT_TRUE(reaches(QStringLiteral("/wallet")));
    expectAccessible("wallet");
    press("walletSend");
    ASSERT_TRUE(reaches(QStringLiteral("/send")));
    ASSERT_TRUE(tabTo("sendMoneyRecipient"));
    type(QStringLiteral("01009998887"));
    ASSERT_TRUE(tabTo("sendMoneyAmount"));
    type(QStringLiteral("150.50"));
    expectAccessible("send");
    press("sendMoneySubmit");
    press("sendMoneyConfirmConfirm");
    // The PIN sheet takes the keyboard as it opens.
    ASSERT_TRUE(spinUntil([&] { return keyboardIsOn(QStringLiteral("walletPinSheet")); }, 5000)) << "the PIN sheet has no keyboard";
    type(QStringLiteral("123456"));
    key(Qt::Key_Return);
    ASSERT_TRUE(tabTo("sendMoneyReceiptConfirm", 8000));
    expectAccessible("receipt");
    key(Qt::Key_Return);
    ASSERT_TRUE(reaches(QStringLiteral("/wallet")));
}

TEST_F(KeyboardJourney, WriteInAChat) {
    begin(AppWindow::chat);
    signInByKeys();
    ASSERT_TRUE(reaches(QStringLiteral("/chat")));
    expectAccessible("chat home");

    // Down the conversation list to Mona's, then Enter.
    ChatConversationsScreen* home = nullptr;
    ASSERT_TRUE(spinUntil([&] {
        for (auto* s : app->findChildren<ChatConversationsScreen*>())
            if (s->isVisible()) home = s;
        return home && home->listView()->listModel()->rowCount() > 0;
    }, 5000));
    ChatConversationListView* list = home->listView();
    ASSERT_TRUE(tabTo(list->objectName()));
    ChatConversationListModel* rows = list->listModel();
    for (int i = 0; i < rows->rowCount(); ++i) {
        const QModelIndex at = list->currentIndex();
        if (at.isValid() && rows->rowAt(at.row()).kind == ChatHomeRowKind::tile &&
            rows->rowAt(at.row()).conversation.id == QStringLiteral("conv-1"))
            break;
        key(Qt::Key_Down);
    }
    key(Qt::Key_Return);
    ASSERT_TRUE(reaches(QStringLiteral("/chat/conv-1")));
    ASSERT_TRUE(tabTo("chatComposerField"));
    type(QStringLiteral("See you at five"));
    expectAccessible("thread");
    press("chatComposerSend");
    ASSERT_TRUE(spinUntil([&] {
        auto* field = find<QPlainTextEdit>("chatComposerField");
        return field && field->toPlainText().isEmpty();
    }, 5000)) << "the text was not sent";
}

}  // namespace
