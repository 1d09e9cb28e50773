#pragma once

// What the reels journeys share: a new user signed in on the reels feed, and the keyboard
// and page checks their roads use.

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include "app/features/chat/data/mock_chat_media_samples.h"
#include "app/features/reels/presentation/viewer/reel_viewer.h"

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
    // The reels window, as `scripts/run window=zenvar` opens it: signed in by hand, the interests
    // put off, the window active; its viewer, or null with a failure said.
    ReelViewer* openReelsWindow() {
        start(AppWindow::zenvar);
        if (!signInByHand() || !reaches(QStringLiteral("/reels"))) return nullptr;
        if (hands.locate(QStringLiteral("لاحقًا"), false, 3000) && !hands.click(QStringLiteral("لاحقًا"))) return nullptr;
        app->activateWindow();
        if (!QTest::qWaitForWindowActive(app.get())) return nullptr;
        return find<ReelViewer>("reelViewer");
    }
    // The account is a shortcut of the lane menu: the menu opens first when it is closed.
    void openReelsAccount() {
        if (!shown("reelsAccountButton")) click("reelsLaneMenu");
        click("reelsAccountButton");
    }
    bool shown(const char* name) {
        for (auto* w : app->findChildren<QWidget*>(QString::fromLatin1(name)))
            if (w->isVisible()) return true;
        return false;
    }
    // A short clip on disk, as the file dialog would hand it over.
    platform::PickedFile sampleVideo(const QString& name) {
        const QString path = files.filePath(name);
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(mockChatSampleVideoMkv(100));
        f.close();
        return {path, name, QStringLiteral("video/x-matroska"), QFileInfo(path).size(), std::nullopt};
    }
    // Typing as the keyboard does, letters beyond ASCII included.
    static void typeText(QWidget* w, const QString& text) {
        for (const QChar ch : text) QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    }
    QTemporaryDir files;
};

}  // namespace journey
