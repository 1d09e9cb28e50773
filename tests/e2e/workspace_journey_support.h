#pragma once

// What the business workspaces' journeys share: a new user signed in by hand, a workspace
// entered from the header's switcher or from My domains, the ways back a person has (the back
// arrow, Esc, Alt and the arrow that points back) and the wallet PIN typed when it is asked.

#include "e2e/hands.h"
#include "e2e/hands_more.h"
#include "e2e/journey_support.h"

#include <QAbstractItemView>
#include <QApplication>

#include "app/core/router/app_router.h"
#include "app/core/widgets/modal_overlay.h"

namespace journey {

// What the dev wallet accepts as its PIN.
inline const QString kSamplePin = QStringLiteral("123456");

class WorkspaceJourney : public RootJourney {
protected:
    // A new user on the main window at the desktop size, signed in, on the personal home.
    void signedIn(AppWindow window = AppWindow::main) {
        start(window);
        ASSERT_TRUE(signInByHand());
        ASSERT_TRUE(reaches(window == AppWindow::main ? QStringLiteral("/home") : QStringLiteral("/dravel")));
    }

    // From the personal home: the header's "Personal" chip, then the workspace's row.
    void enterBySwitcher(const QString& workspace, const QString& seen) {
        ASSERT_TRUE(tap(QStringLiteral("شخصي")));
        ASSERT_TRUE(me.sees(QStringLiteral("اختر الواجهة")));
        ASSERT_TRUE(tap(workspace));
        ASSERT_TRUE(me.sees(QStringLiteral("أنت الآن في ") + workspace));
        if (!seen.isEmpty()) ASSERT_TRUE(me.sees(seen, 8000)) << seen.toStdString();
    }

    // From the current workspace back to the personal home, by the switcher.
    void backToPersonal(const QString& chip) {
        ASSERT_TRUE(tap(chip));
        ASSERT_TRUE(tap(QStringLiteral("شخصي")));
        ASSERT_TRUE(reaches(QStringLiteral("/home")));
    }

    // From the personal home: the account page, "My domains", then the domain's card.
    void enterByMyDomains(const QString& domain, const QString& seen) {
        ASSERT_TRUE(tap(QStringLiteral("حسابي")));
        ASSERT_TRUE(tap(QStringLiteral("مجالاتي")));
        ASSERT_TRUE(me.sees(QStringLiteral("اكتشف مجالات جديدة"), 8000));
        ASSERT_TRUE(tap(domain));
        ASSERT_TRUE(me.sees(seen, 8000)) << seen.toStdString();
    }

    // The page's back arrow, then waits for `path`.
    void leaveByArrow(const QString& path) {
        ASSERT_TRUE(tap(QStringLiteral("رجوع")));
        ASSERT_TRUE(reaches(path));
    }
    void leaveByEsc(const QString& path) {
        me.press(Qt::Key_Escape);
        ASSERT_TRUE(reaches(path));
    }
    // Alt and the arrow that points back: right in Arabic, left in English.
    void leaveByAltArrow(const QString& path) {
        me.press(app->layoutDirection() == Qt::RightToLeft ? Qt::Key_Right : Qt::Key_Left, Qt::AltModifier);
        ASSERT_TRUE(reaches(path));
    }

    // Types the sample PIN where a money step asks for it; nothing when it does not ask.
    void pinIfAsked(int ms = 1500) {
        // The passcode sheet may carry the money step's own title, so it is known by its title's place.
        const bool asked = test_support::spinUntil([] {
            for (QWidget* w : QApplication::allWidgets())
                if (w->objectName() == QLatin1String("walletPinTitle") && w->isVisible()) return true;
            return false;
        }, ms);
        if (!asked) return;
        ASSERT_TRUE(fill(QStringLiteral("الرقم السرّي"), kSamplePin));
        ASSERT_TRUE(tap(QStringLiteral("اعتماد")));
    }

    // Clicks the visible control named `key` where a person would, for a text the page shows
    // twice (a heading and its button); refused like any press when it is hidden or covered.
    bool press(const char* key) {
        // Held by a guarded pointer: a page that rebuilds the control meanwhile frees the one
        // found first, and the press then goes to the control that now carries the name.
        QPointer<QWidget> w = find<QWidget>(key);
        if (w) hands::scrollWidgetIntoView(app.get(), w);
        if (w) waitForTheMessageToPass(w);
        if (!w) w = find<QWidget>(key);
        return w && hands.clickWidget(w);
    }
    // The same press for a journey's named step: refused (and failing) like any other.
    void click(const char* key) { EXPECT_TRUE(press(key)) << key; }
    // Clicks into the visible field named `key` where it is drawn and types `text` there.
    bool typeIn(const char* key, const QString& text) { return typeInto(find<QWidget>(key), text); }
    // Clicks into the field a journey already holds and types there.
    bool typeInto(QWidget* box, const QString& text) {
        if (!clickIntoField(box)) return false;
        QTest::keyClicks(box, text);
        QCoreApplication::processEvents();
        return true;
    }
    // Clicks into the field and commits `text` as an input method does (Arabic letters have no
    // key codes of their own to press).
    bool commitInto(QWidget* box, const QString& text) {
        if (!clickIntoField(box)) return false;
        QInputMethodEvent commit;
        commit.setCommitString(text);
        QApplication::sendEvent(box, &commit);
        QCoreApplication::processEvents();
        return true;
    }
    // Brings a field into view and clicks into it where it is drawn, as a person does before typing.
    bool clickIntoField(QWidget* box) {
        if (!box) return false;
        hands::scrollWidgetIntoView(app.get(), box);
        return hands.clickWidget(box);
    }
    // Clicks a row of a list where it is drawn.
    bool clickRow(QAbstractItemView* view, int row) {
        if (!view) return false;
        const QRect r = view->visualRect(view->model()->index(row, 0));
        return hands::clickPoint(hands, view->viewport(), r.center());
    }
    // A person waits for a message bar lying over what they want to press to go away.
    void waitForTheMessageToPass(QWidget* control) {
        QPointer<QWidget> w(control);
        test_support::spinUntil([&] { return !w || !hands::whyUnreachable(w, app.get()).startsWith(QStringLiteral("covered by AppText")) &&
                                             !hands::whyUnreachable(w, app.get()).startsWith(QStringLiteral("covered by AppSnack")); }, 8000);
    }

    // Presses the confirming button of the open question (its text often repeats the title).
    bool confirm(const char* key = "appConfirmConfirm") {
        QWidget* yes = find<QWidget>(key);
        return yes && hands.clickWidget(yes);
    }

    // Whether no sheet or dialog is open over the window.
    bool noSheet(int ms = 3000) {
        return test_support::spinUntil([&] { return ModalOverlay::topmostOver(app.get()) == nullptr; }, ms);
    }

    QString path() const { return app->router()->currentPath(); }

    // Clicks what shows `text`, turning the wheel first when it lies further down the page.
    bool tap(const QString& text, int ms = hands::kWaitMs) { return hands::scrollAndClick(me, text, ms); }
    // Clicks into the field named `field` (scrolling to it) and types `text`.
    bool fill(const QString& field, const QString& text) {
        QWidget* box = hands::fieldNamed(me, field);
        if (!box) {
            ADD_FAILURE() << "no field \"" << field.toStdString() << "\"\nshown: " << me.shownTexts().join(QStringLiteral(" | ")).toStdString();
            return false;
        }
        hands::scrollWidgetIntoView(app.get(), box);
        if (!me.clickWidget(box)) return false;
        // The keys go to the field the click put the cursor in (after sign-in the offscreen
        // window is no longer the active one, so the application names no focus widget).
        QTest::keyClicks(box, text);
        QCoreApplication::processEvents();
        return true;
    }

    hands::Hands& me = hands;
};

}  // namespace journey
