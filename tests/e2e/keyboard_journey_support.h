#pragma once

// The keyboard journeys' hands: Tab to a control, keys where the keyboard is, what a reader is
// told of focus, and the sign-in by keys, through the real root on the "dev" samples.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAccessible>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QKeySequence>
#include <QListView>
#include <QScrollBar>
#include <QElapsedTimer>
#include <QSet>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTest>
#include <functional>
#include "app/core/storage/locale_preferences_store.h"
#include "app/core/theme/app_theme.h"
#include "app/core/widgets/accessible_names.h"
#include "app/core/widgets/focus_ring.h"
#include "app/features/ledger/presentation/screens/ledger_page_screen.h"
#include "app/features/chat/presentation/home/chat_conversation_list.h"
#include "app/features/chat/presentation/home/chat_conversations_screen.h"
#include "app/features/chat/presentation/home/chat_home_model.h"
#include "app/features/merchant/books/presentation/invoices_screen.h"
#include "app/features/wallet/presentation/widgets/wallet_pin_sheet.h"
#include "app/features/vault/presentation/item/vault_item_views.h"
#include "app/features/vault/presentation/list/vault_paper_list.h"
#include "app/core/router/app_routes.h"
#include "e2e/journey_support.h"
#include "support/run_task.h"

namespace journey {

using test_support::spinUntil;

class KeyboardJourney : public RootJourney {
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

    // Keys go to the window as the keyboard sends them; the focus takes them from there.
    void key(Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        keepActive();
        spinUntil([] { return QApplication::focusWidget() != nullptr; }, 2000);
        ASSERT_TRUE(QApplication::focusWidget()) << "nothing has the keyboard";
        hands.press(k, mods);
    }
    void type(const QString& text) {
        keepActive();
        spinUntil([] { return QApplication::focusWidget() != nullptr; }, 2000);
        ASSERT_TRUE(hands.type(text));
    }
    // The keyboard is on a control of the page shown now, not on nothing, on a page gone or
    // on the conversation list beside the page.
    void expectKeyboardOnPage(const char* where) {
        keepActive();
        const bool on = spinUntil([&] {
            QWidget* at = QApplication::focusWidget();
            return at && at->isVisible() && a11y::isInteractive(at) && at->window() == app.get() &&
                   !keyboardIsOn(QStringLiteral("shellListPane"));
        }, 3000);
        EXPECT_TRUE(on) << where << ": the keyboard is on "
                        << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "nothing");
    }
    void press(const char* name) {
        if (!tabTo(name)) return;
        key(Qt::Key_Return);
    }

    // Tabs until the control holding the keyboard is read as `words` (as a screen reader
    // announces it), as a person who hears the page would; at most one trip round the window.
    bool tabToHeard(const QString& words, int ms = 8000) {
        const auto heard = [&] {
            QWidget* at = QApplication::focusWidget();
            return at && a11y::accessibleNameOf(at).contains(words);
        };
        if (spinUntil(heard, 50)) return true;
        QWidget* first = nullptr;
        QElapsedTimer waited;
        waited.start();
        for (int i = 0; i < 400; ++i) {
            keepActive();
            if (heard()) return true;
            QWidget* at = QApplication::focusWidget();
            if (at && at == first) {
                // Round once without it: the control may still be coming.
                if (waited.elapsed() > ms) break;
                spinUntil([] { return false; }, 100);
                first = nullptr;
            }
            if (!first) first = at;
            QTest::keyClick(at ? at : app.get(), Qt::Key_Tab);
        }
        ADD_FAILURE() << "Tab never reaches a control read as " << words.toStdString() << " on "
                      << app->router()->currentPath().toStdString();
        return false;
    }
    // The keyboard is on a control read as `words` (it came there by itself).
    void expectKeyboardOnHeard(const QString& words, const char* where) {
        keepActive();
        const bool on = spinUntil([&] {
            QWidget* at = QApplication::focusWidget();
            return at && at->isVisible() && a11y::accessibleNameOf(at) == words;
        }, 5000);
        EXPECT_TRUE(on) << where << ": the keyboard is on "
                        << (QApplication::focusWidget() ? a11y::accessibleNameOf(QApplication::focusWidget()).toStdString() : "nothing");
    }

    // The page shown now passes the accessibility check.
    void expectAccessible(const char* where) {
        QCoreApplication::processEvents();
        const auto findings = accessibilityFindings(app.get());
        EXPECT_TRUE(findings.empty()) << where << ":\n" << describeAccessibilityFindings(findings).toStdString();
    }

    // Tabs once round the window and lists where Tab goes against the reading direction: two
    // controls on one line, the second reached before the first in reading order.
    QStringList tabAgainstReading() {
        struct Stop {
            QPointer<QWidget> w;
            QRect at;
        };
        std::vector<Stop> stops;  // placed once the trip is done: a scrolled page moves them all alike
        QWidget* first = nullptr;
        for (int i = 0; i < 400; ++i) {
            keepActive();
            hands.press(Qt::Key_Tab);
            QWidget* at = QApplication::focusWidget();
            if (!at || at == first) break;
            if (!first) first = at;
            // A scroll area that takes Tab to scroll is no control and spans the lines it holds.
            if (qobject_cast<QAbstractScrollArea*>(at) && !qobject_cast<QAbstractItemView*>(at)) continue;
            stops.push_back({at, {}});
        }
        for (Stop& s : stops)
            if (s.w) s.at = QRect(s.w->mapTo(app.get(), QPoint(0, 0)), s.w->size());
        const bool rtl = app->layoutDirection() == Qt::RightToLeft;
        QStringList against;
        for (size_t i = 1; i < stops.size(); ++i) {
            const QRect a = stops[i - 1].at, b = stops[i].at;
            const int shared = qMin(a.bottom(), b.bottom()) - qMax(a.top(), b.top());
            if (shared < qMin(a.height(), b.height()) / 2) continue;  // not one line
            // A control inside another (a button on a card) is read after the card it stands on.
            if (stops[i - 1].w && stops[i].w && (stops[i - 1].w->isAncestorOf(stops[i].w) || stops[i].w->isAncestorOf(stops[i - 1].w)))
                continue;
            // Scrolled out of sight, a control shares no line with what is shown.
            if (!stops[i - 1].w || !stops[i].w || stops[i - 1].w->visibleRegion().isEmpty() || stops[i].w->visibleRegion().isEmpty()) continue;
            const bool backwards = rtl ? b.center().x() > a.center().x() : b.center().x() < a.center().x();
            if (backwards && stops[i - 1].w && stops[i].w)
                against << stops[i - 1].w->objectName() + QStringLiteral(" -> ") + stops[i].w->objectName() + QLatin1Char(' ') +
                               QString::fromLatin1(stops[i].w->metaObject()->className());
        }
        return against;
    }
    void expectTabInReadingOrder(const char* where) {
        const QStringList against = tabAgainstReading();
        EXPECT_TRUE(against.isEmpty()) << where << " (" << (app->layoutDirection() == Qt::RightToLeft ? "ar" : "en")
                                       << "): " << against.join(QStringLiteral("; ")).toStdString();
    }

    // Down the conversation list to the conversation, then Enter.
    void openConversation(const QString& id) {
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
            if (at.isValid() && rows->rowAt(at.row()).kind == ChatHomeRowKind::tile && rows->rowAt(at.row()).conversation.id == id) break;
            key(Qt::Key_Down);
        }
        key(Qt::Key_Return);
    }

    // Focus events a reader hears from a control that does not have the keyboard, from
    // `startHearingFocus` to `strayFocusHeard`.
    static QStringList& strays() {
        static QStringList heard;
        return heard;
    }
    void startHearingFocus() {
        strays().clear();
        wasActive_ = QAccessible::isActive();
        QAccessible::setActive(true);
        before_ = QAccessible::installUpdateHandler([](QAccessibleEvent* event) {
            const bool focus = event->type() == QAccessible::Focus ||
                               (event->type() == QAccessible::StateChanged && static_cast<QAccessibleStateChangeEvent*>(event)->changedStates().focused);
            if (!focus) return;
            QObject* from = event->object();
            QWidget* keyboard = QApplication::focusWidget();
            if (from && from != keyboard)
                strays() << QString::fromLatin1(from->metaObject()->className()) + QLatin1Char('#') + from->objectName();
        });
    }
    QStringList strayFocusHeard() {
        QAccessible::installUpdateHandler(before_);
        QAccessible::setActive(wasActive_);
        return strays();
    }
    QAccessible::UpdateHandler before_ = nullptr;
    bool wasActive_ = false;

    // A first start on a profile of its own, in `lang`, signed in by keys.
    void startSignedIn(const QString& lang, AppWindow window) {
        RuntimeLocalizations::use(lang);
        store = std::make_shared<MemoryProtectedStore>();
        test_support::runTask(createLocalePreferencesStore(store)->writeLanguageCode(lang));
        begin(window);
        signInByKeys();
    }

    void signInByKeys() {
        ASSERT_TRUE(reaches(QStringLiteral("/auth-entry")));
        expectAccessible("auth entry");
        press("authEntrySignIn");
        ASSERT_TRUE(reaches(QStringLiteral("/login")));
        EXPECT_TRUE(spinUntil([&] { return keyboardIsOn(QStringLiteral("loginPhoneField")); }, 3000))
            << "the sign-in page opens with the keyboard in the number's field";
        ASSERT_TRUE(tabTo("loginPhoneField"));
        type(QStringLiteral("01001234567"));
        expectAccessible("login");
        press("loginSubmit");
        ASSERT_TRUE(reaches(QStringLiteral("/otp")));
        EXPECT_TRUE(spinUntil([&] { return keyboardIsOn(QStringLiteral("otpField")); }, 3000))
            << "the code page opens with the keyboard in its field";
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

}  // namespace journey
