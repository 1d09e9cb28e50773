#pragma once

// What the reels journeys share: a new user signed in on the reels feed, and the keyboard
// and page checks their roads use.

#include <QTest>

#include "e2e/journey_support.h"
#include "support/run_task.h"

namespace journey {

class ReelsJourney : public RootJourney {
protected:
    // A new user's first look at the reels: signed in, from the home's entry, interests skipped.
    void startOnReels() {
        start(AppWindow::main);
        signInWithTheShownCode();
        ASSERT_TRUE(reaches(QStringLiteral("/home")));
        click("homeNav_reels");
        ASSERT_TRUE(reaches(QStringLiteral("/reels")));
        click("reelInterestsSkip");
    }
    bool shown(const char* name) {
        for (auto* w : app->findChildren<QWidget*>(QString::fromLatin1(name)))
            if (w->isVisible()) return true;
        return false;
    }
    // Typing as the keyboard does, letters beyond ASCII included.
    static void typeText(QWidget* w, const QString& text) {
        for (const QChar ch : text) QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    }
};

}  // namespace journey
