#pragma once

// What the business workspaces' journeys share: a new user signed in by hand, a workspace
// entered from the header's switcher or from My domains, the ways back a person has (the back
// arrow, Esc, Alt and the arrow that points back) and the wallet PIN typed when it is asked.

#include "e2e/hands.h"
#include "e2e/hands_more.h"
#include "e2e/journey_support.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QTest>
#include <QWindow>

#include "app/core/router/app_router.h"
#include "app/core/widgets/modal_overlay.h"

namespace journey {

// What the dev wallet accepts as its PIN.
inline const QString kSamplePin = QStringLiteral("123456");

// Where the mouse's presses and releases went while a control was held: told when the press
// is lost, since a release taken on its way (by a surface that ended meanwhile) looks, from
// the control, like a release that never came.
class PressTrail final : public QObject {
public:
    PressTrail() { qApp->installEventFilter(this); }
    ~PressTrail() override { qApp->removeEventFilter(this); }
    PressTrail(const PressTrail&) = delete;
    PressTrail& operator=(const PressTrail&) = delete;
    QString told() const { return seen_.isEmpty() ? QStringLiteral("nothing") : seen_.join(QStringLiteral(", ")); }
    bool eventFilter(QObject* o, QEvent* e) override {
        const QEvent::Type t = e->type();
        if (t != QEvent::MouseButtonPress && t != QEvent::MouseButtonRelease && t != QEvent::MouseButtonDblClick) return false;
        const QString what = t == QEvent::MouseButtonRelease ? QStringLiteral("release") : QStringLiteral("press");
        const QString name = o->objectName().isEmpty() ? QString::fromLatin1(o->metaObject()->className()) : o->objectName();
        seen_ << what + QStringLiteral(" at ") + name;
        if (t == QEvent::MouseButtonRelease) released_ << o;
        return false;
    }
    // Whether `w` or a control inside it was handed a release.
    bool releaseReached(const QWidget* w) const {
        for (const QPointer<QObject>& o : released_)
            if (auto* at = qobject_cast<QWidget*>(o.data()); at && (at == w || w->isAncestorOf(at))) return true;
        return false;
    }

private:
    QStringList seen_;
    QList<QPointer<QObject>> released_;
};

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
        if (!seen.isEmpty()) { ASSERT_TRUE(me.sees(seen, 8000)) << seen.toStdString(); }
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

    // Presses the home's quick action `key` and holds it while the page loads again (F5, as a
    // slow machine's late reply), then lets go: the entry under the finger should open.
    void holdThroughReload(const QString& key) {
        // Aimed once the page stands still (the frame's strip slides away as the page scrolls)
        // and nothing stands over the entry: the message that greets a workspace ("You are now
        // in ...") covers the page's foot for a while, and a slow machine gets here before it
        // goes. A page still filling in above the entry may push it out of view again: then it
        // is scrolled to once more, as a person would.
        QPointer<QWidget> entry;
        QWidget* top = nullptr;
        QRect last;
        QString why;
        bool aimed = false;
        for (int attempt = 0; attempt < 4 && !aimed; ++attempt) {
            // By its own name: the same words may stand elsewhere on the page or in the frame.
            entry = find<QWidget>(QStringLiteral("quick_") + key);
            ASSERT_TRUE(entry);
            hands::scrollWidgetIntoView(app.get(), entry);
            top = entry->window();
            last = QRect();
            QElapsedTimer still;
            bool outOfView = false;
            aimed = test_support::spinUntil([&] {
                if (!entry) return false;
                const QRect now(entry->mapTo(top, QPoint(0, 0)), entry->size());
                why = hands::whyUnreachable(entry, top);
                outOfView = why.startsWith(QStringLiteral("cut off")) || why.startsWith(QStringLiteral("outside"));
                if (now != last || !why.isEmpty() || hands::slidingIn(top)) last = now, still.restart();
                return outOfView || still.elapsed() > 400;
            }, 8000) && !outOfView;
        }
        ASSERT_TRUE(aimed) << "the entry is not in reach: " << why.toStdString();
        QWindow* screen = top->windowHandle();
        ASSERT_TRUE(screen);
        const QPoint at = last.center();
        const PressTrail trail;
        QTest::mouseMove(screen, at);
        QTest::mousePress(screen, Qt::LeftButton, Qt::NoModifier, at);
        me.press(Qt::Key_F5);
        // held while the page's data comes back
        test_support::spinUntil([] { return false; }, 1500);
        // What took the press, when it is lost: the entry made anew, moved, or let go.
        if (!entry) {
            ADD_FAILURE() << "the entry was made anew while it was held";
        } else if (const QRect now(entry->mapTo(top, QPoint(0, 0)), entry->size()); now != last) {
            ADD_FAILURE() << "the entry moved under the finger from " << last.y() << " to " << now.y();
        } else {
            QAbstractButton* button = qobject_cast<QAbstractButton*>(entry);
            for (QWidget* w = entry; !button && w; w = w->parentWidget()) button = qobject_cast<QAbstractButton*>(w);
            if (button && !button->isDown()) ADD_FAILURE() << "the entry let go of the press before the finger did";
        }
        QTest::mouseRelease(screen, Qt::LeftButton, Qt::NoModifier, at);
        if (entry && !trail.releaseReached(entry)) ADD_FAILURE() << "the release never reached the entry; the mouse went: " << trail.told().toStdString();
    }

    hands::Hands& me = hands;
};

}  // namespace journey
