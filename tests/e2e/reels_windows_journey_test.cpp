// The way from the reels to the creator market: that market is a window (a program run) of its
// own, and this desktop opens no second window of the program, so the lane menu's "Dravel" tells
// the person what to do instead of doing nothing.
#include <gtest/gtest.h>

#include <QTest>

#include "e2e/journey_support.h"

namespace {

using ReelsWindowsJourney = journey::RootJourney;

TEST_F(ReelsWindowsJourney, DravelSaysWhereTheMarketOpens) {
    struct Case {
        AppWindow window;
        const char16_t* says;
    };
    const Case cases[] = {
        {AppWindow::zenvar, u"يفتح Dravel في نافذة خاصة به، وهذا الجهاز لا يشغّل إلا نافذة واحدة من البرنامج في كل مرة: أغلق Zenvar ثم افتح Dravel."},
        {AppWindow::main, u"يفتح Dravel في نافذة خاصة به، وهذا الجهاز لا يشغّل إلا نافذة واحدة من البرنامج في كل مرة: أغلق CorvelPay ثم افتح Dravel."},
    };
    bool signedIn = false;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.window.name().toStdString());
        start(k.window);
        if (!signedIn) { ASSERT_TRUE(signInByHand()); }
        signedIn = true;
        if (k.window == AppWindow::main) {
            ASSERT_TRUE(reaches(QStringLiteral("/home")));
            click("homeNav_reels");
        }
        ASSERT_TRUE(reaches(QStringLiteral("/reels")));
        if (hands.locate(QStringLiteral("لاحقًا"), false, 3000)) { ASSERT_TRUE(hands.click(QStringLiteral("لاحقًا"))); }
        // The header fades while a reel plays; the pointer moving over the feed brings it back.
        QWidget* feed = find<QWidget>("ReelFeedScreen");
        ASSERT_TRUE(feed);
        QTest::mouseMove(feed, feed->rect().center());
        QTest::mouseMove(feed, feed->rect().center() + QPoint(20, 20));
        // Midway through a fade the header lets clicks through to the video: a person waits
        // until its menu button stands still.
        QWidget* menu = find<QWidget>("reelsLaneMenu");
        ASSERT_TRUE(menu);
        ASSERT_TRUE(test_support::spinUntil([&] { return hands::whyUnreachable(menu, app.get()).isEmpty(); }));
        click("reelsLaneMenu");
        ASSERT_TRUE(hands.click(QStringLiteral("Dravel")));
        EXPECT_TRUE(says(QString::fromUtf16(k.says))) << heard.join(QStringLiteral(" | ")).toStdString();
        EXPECT_EQ(app->router()->currentPath(), QStringLiteral("/reels"));
    }
}

}  // namespace
