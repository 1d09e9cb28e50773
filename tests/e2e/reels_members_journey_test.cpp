// The reels by hand only, in a 1180x780 window on the "dev" samples: a new user plays the
// first reel, likes it, writes a comment and answers one by its "Reply", opens its sound,
// reacts to an offer, meets a member's clip, its author and their moments from the rail,
// finds a person from search, and opens the upload screen from their account and as an
// answer by clip. Every page is left as a person leaves it.
#include <QPlainTextEdit>
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QWheelEvent>
#include <QtTest/qtestspontaneevent.h>

#include "app/features/reels/members/widgets/knight_moments_viewer.h"
#include "app/features/reels/presentation/viewer/reel_viewer.h"
#include "app/core/widgets/accessible_names.h"
#include "e2e/reels_journey_support.h"
#include "support/run_task.h"

namespace {

class ReelsHandsJourney : public journey::ReelsJourney {
protected:
    // From the sign-in page to the first reel, by hand.
    ReelViewer* openReels() {
        start(AppWindow::main);
        if (!signInByHand() || !reaches(QStringLiteral("/home"))) return nullptr;
        if (!hands.click(QStringLiteral("Zenvar")) || !reaches(QStringLiteral("/reels"))) return nullptr;
        if (!hands.click(QStringLiteral("لاحقًا"))) return nullptr;
        // The window the person works in is the active one (a desktop's window manager gives
        // it back when a sheet closes; the offscreen screen has none).
        app->activateWindow();
        if (!QTest::qWaitForWindowActive(app.get())) return nullptr;
        return find<ReelViewer>("reelViewer");
    }
    // Tabs until the keyboard is on the control named `name` (its object name or what a reader
    // says); at most one trip round the window.
    bool tabTo(const QString& name) {
        QWidget* first = nullptr;
        for (int i = 0; i < 300; ++i) {
            QWidget* at = QApplication::focusWidget();
            if (at && at->isVisible() && (at->objectName() == name || at->accessibleName() == name)) return true;
            if (at && at == first) break;
            if (!first) first = at;
            hands.press(Qt::Key_Tab);
        }
        ADD_FAILURE() << "Tab never reaches " << name.toStdString();
        return false;
    }
    // The user turns the mouse wheel over the reel, a notch at a time, until `index` is on screen;
    // a notch in the glide of the one before moves nothing, and they turn again.
    bool turnTo(ReelViewer* viewer, int index) {
        for (int notch = 0; notch < 40 && viewer->activeIndex() < index; ++notch) {
            const int before = viewer->activeIndex();
            const QPoint at = viewer->mapTo(app.get(), viewer->rect().center());
            QWidget* under = app->childAt(at);
            if (!under || (under != viewer && !viewer->isAncestorOf(under))) {
                ADD_FAILURE() << "the reel is covered at its centre";
                return false;
            }
            const QPoint local = under->mapFrom(app.get(), at);
            QWheelEvent wheel(local, under->mapToGlobal(local), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                              Qt::NoScrollPhase, false);
            QSpontaneKeyEvent::setSpontaneous(&wheel);
            qApp->notify(under, &wheel);
            // Each notch holds the latch a little longer: a pause longer than that lets it go.
            if (viewer->activeIndex() == before) QTest::qWait(400);
        }
        ReelPage* page = viewer->pageAt(index);
        return hands.waitUntil([&] { return page && page->geometry().top() == 0; }, QStringLiteral("the page to slide in"));
    }
};

TEST_F(ReelsHandsJourney, PlayLikeCommentAndReply) {
    ReelViewer* viewer = openReels();
    ASSERT_TRUE(viewer);
    ReelPage* first = viewer->pageAt(0);
    ASSERT_TRUE(first);
    ASSERT_TRUE(hands.waitUntil([&] { return first->video()->player() && first->video()->player()->isPlaying(); },
                                QStringLiteral("the first reel to play")));

    ASSERT_TRUE(hands.click(QStringLiteral("إعجاب")));
    EXPECT_TRUE(hands.sees(QStringLiteral("إلغاء الإعجاب")));

    // A comment, typed and sent, then listed.
    ASSERT_TRUE(hands.click(QStringLiteral("التعليقات")));
    ASSERT_TRUE(hands.typeInto(QStringLiteral("أضف تعليقاً…"), QStringLiteral("Great deal, thanks")));
    ASSERT_TRUE(hands.click(QStringLiteral("إرسال")));
    ASSERT_TRUE(hands.sees(QStringLiteral("Great deal, thanks")));

    // "Reply" under a comment, a real control for the mouse, the keyboard and a reader: the
    // field turns into a reply and the answer is listed under its comment.
    ASSERT_TRUE(hands.click(QStringLiteral("الرد على أحمد محمود: Great deal, thanks")));
    ASSERT_TRUE(hands.typeInto(QStringLiteral("أضف رداً…"), QStringLiteral("Thank you too")));
    ASSERT_TRUE(hands.click(QStringLiteral("إرسال")));
    EXPECT_TRUE(hands.sees(QStringLiteral("Thank you too")));
    EXPECT_TRUE(hands.sees(QStringLiteral("أضف تعليقاً…")));

    // Escape closes the sheet; the reel is there again.
    hands.press(Qt::Key_Escape);
    EXPECT_TRUE(hands.stopsSeeing(QStringLiteral("أضف تعليقاً…")));
    EXPECT_TRUE(hands.sees(QStringLiteral("إلغاء الإعجاب")));

    // The sound line under the caption opens the sound's page; its back arrow returns.
    ASSERT_TRUE(hands.click(QStringLiteral("عود عند الغروب")));
    ASSERT_TRUE(reaches(QStringLiteral("/reel-sounds/snd_oud_01")));
    EXPECT_TRUE(hands.sees(QStringLiteral("عود عند الغروب")));
    EXPECT_FALSE(hands.locate(QStringLiteral("تعذّر التحميل، حاول مرّة أخرى."), false, 300));
    ASSERT_TRUE(backByArrow());
    EXPECT_TRUE(reaches(QStringLiteral("/reels")));
    // Back on the reels, the arrow keys turn them again.
    ASSERT_TRUE(hands.waitUntil([&] { return viewer->hasFocus(); }, QStringLiteral("the keyboard on the reels")));
    hands.press(Qt::Key_Down);
    EXPECT_TRUE(hands.waitUntil([&] { return viewer->activeIndex() == 1; }, QStringLiteral("the next reel by the arrow key")));
}

// The same by the keyboard alone in the reels window, as a new user tried it: the like and the
// comments by Space, a comment typed, Tab to "إرسال" and Enter, then a few seconds with the
// sheet open and the reel playing behind it. The program once ended there, by chance, a moment
// after the comment was listed.
TEST_F(ReelsHandsJourney, CommentByTheKeyboard) {
    ReelViewer* viewer = openReelsWindow();
    ASSERT_TRUE(viewer);
    ASSERT_TRUE(hands.waitUntil([&] { return viewer->pageAt(0) && viewer->pageAt(0)->video()->player() &&
                                              viewer->pageAt(0)->video()->player()->isPlaying(); },
                                QStringLiteral("the first reel to play")));
    // The window opens with the keyboard on the reels: the arrows turn them at once, and the
    // way out is one of the stops Tab reaches, named.
    ASSERT_TRUE(hands.waitUntil([&] { return viewer->hasFocus(); }, QStringLiteral("the keyboard on the reels")));
    hands.press(Qt::Key_Down);
    ASSERT_TRUE(hands.waitUntil([&] { return viewer->activeIndex() == 1; }, QStringLiteral("the next reel by the arrow key")));
    hands.press(Qt::Key_Up);
    ASSERT_TRUE(hands.waitUntil([&] { return viewer->activeIndex() == 0; }, QStringLiteral("the first reel again")));
    // Turned from a button of the reel (Page Down on its like), the keyboard comes back to the
    // viewer: it never stays on a button of the reel that left, out of sight.
    ASSERT_TRUE(tabTo(QStringLiteral("إعجاب")));
    hands.press(Qt::Key_PageDown);
    ASSERT_TRUE(hands.waitUntil([&] { return viewer->activeIndex() == 1; }, QStringLiteral("the next reel by Page Down")));
    EXPECT_TRUE(hands.waitUntil([&] { return viewer->hasFocus(); }, QStringLiteral("the keyboard back on the reels")));
    hands.press(Qt::Key_Up);
    ASSERT_TRUE(hands.waitUntil([&] { return viewer->activeIndex() == 0; }, QStringLiteral("the first reel by the arrow again")));
    ASSERT_TRUE(tabTo(QStringLiteral("reelViewerClose")));
    EXPECT_EQ(a11y::accessibleNameOf(QApplication::focusWidget()), QStringLiteral(u"العودة"));
    ASSERT_TRUE(tabTo(QStringLiteral("إعجاب")));
    hands.press(Qt::Key_Space);
    EXPECT_TRUE(hands.sees(QStringLiteral("إلغاء الإعجاب")));
    ASSERT_TRUE(tabTo(QStringLiteral("التعليقات")));
    hands.press(Qt::Key_Space);
    ASSERT_TRUE(hands.sees(QStringLiteral("أضف تعليقاً…")));
    ASSERT_TRUE(tabTo(QStringLiteral("reelCommentsInput")));
    ASSERT_TRUE(hands.type(QStringLiteral("Nice reel")));
    ASSERT_TRUE(tabTo(QStringLiteral("إرسال")));
    hands.press(Qt::Key_Return);
    // Sent: the field empties and the comment stands in the list.
    QPlainTextEdit* input = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (!input) input = top->findChild<QPlainTextEdit*>(QStringLiteral("reelCommentsInput"));
    ASSERT_TRUE(input);
    ASSERT_TRUE(hands.waitUntil([&] { return input->toPlainText().isEmpty(); }, QStringLiteral("the comment to be sent")));
    ASSERT_TRUE(hands.sees(QStringLiteral("Nice reel")));
    QTest::qWait(2500);
    EXPECT_TRUE(hands.sees(QStringLiteral("Nice reel")));
    hands.press(Qt::Key_Escape);
    EXPECT_TRUE(hands.stopsSeeing(QStringLiteral("أضف تعليقاً…")));
}

// A reel with an offer: a right click on its like (the desktop's long press) opens the offer
// reactions; a chip counts the reaction and leaves the like alone.
TEST_F(ReelsHandsJourney, ReactToAnOffer) {
    ReelViewer* viewer = openReels();
    ASSERT_TRUE(viewer);
    ASSERT_TRUE(turnTo(viewer, 1));
    QWidget* like = hands.find(QStringLiteral("إعجاب"));
    ASSERT_TRUE(like);
    ASSERT_EQ(hands::whyUnreachable(like, app.get()), QString());
    const QPoint at = like->mapTo(app.get(), like->rect().center());
    QTest::mouseMove(app->windowHandle(), at);
    QTest::mouseClick(app->windowHandle(), Qt::RightButton, Qt::NoModifier, at);
    ASSERT_TRUE(hands.sees(QStringLiteral("ما رأيك في هذا العرض؟")));
    ASSERT_TRUE(hands.click(QStringLiteral("مفيد")));
    EXPECT_TRUE(hands.sees(QStringLiteral("مفيد · 1")));
    EXPECT_TRUE(hands.sees(QStringLiteral("وفّر لي مالًا")));
    hands.press(Qt::Key_Escape);
    EXPECT_TRUE(hands.stopsSeeing(QStringLiteral("ما رأيك في هذا العرض؟")));
    EXPECT_TRUE(hands.sees(QStringLiteral("إعجاب")));
}

TEST_F(ReelsHandsJourney, TheAuthorFromTheRailAndAPersonFromSearch) {
    ReelViewer* viewer = openReels();
    ASSERT_TRUE(viewer);
    // The fifth sample is a member's clip: its creator bar and its author's card.
    ASSERT_TRUE(turnTo(viewer, 4));
    EXPECT_TRUE(hands.sees(QStringLiteral("الحلقة 2 · أساسيات الضمان")));
    EXPECT_TRUE(hands.sees(QStringLiteral("2 ردود بالمقاطع")));
    ASSERT_TRUE(hands.click(QStringLiteral("تحويلات الجيزة")));
    ASSERT_TRUE(hands.click(QStringLiteral("صفحته الكاملة")));
    // The member's page is the clip's author's: the name the clip shows, their clip alone.
    ASSERT_TRUE(hands.sees(QStringLiteral("تحويلات الجيزة")));
    EXPECT_FALSE(hands.locate(QStringLiteral("فارس CorvelPay"), false, 300));
    ASSERT_TRUE(hands.click(QStringLiteral("تواصل")));
    EXPECT_TRUE(hands.sees(QStringLiteral("طُلب التواصل")));

    // A moment on the page opens the member's own viewer at it, over their moments only; Escape
    // leaves it and frees it. The grid fills the pane, so the second row starts below the fold.
    EXPECT_FALSE(hands.locate(QStringLiteral("لماذا نعتمد العقود الموثّقة"), false, 300)) << "another author's clip on the page";
    ASSERT_TRUE(hands::scrollTo(hands, QStringLiteral("خطوات استلام تحويل بأمان")));
    ASSERT_TRUE(hands.click(QStringLiteral("خطوات استلام تحويل بأمان")));
    KnightMomentsViewerScreen* moments = find<KnightMomentsViewerScreen>("knightMomentsViewer");
    ASSERT_TRUE(moments);
    EXPECT_EQ(KnightMomentsViewerScreen::liveCount(), 1);
    ASSERT_TRUE(moments->viewer());
    EXPECT_EQ(moments->viewer()->reels()[std::size_t(moments->viewer()->activeIndex())].title,
              QStringLiteral("خطوات استلام تحويل بأمان"));
    hands.press(Qt::Key_Escape);
    EXPECT_TRUE(hands.waitUntil([] { return KnightMomentsViewerScreen::liveCount() == 0; }, QStringLiteral("the viewer to be freed")));
    EXPECT_TRUE(hands.sees(QStringLiteral("خطوات استلام تحويل بأمان")));
    EXPECT_TRUE(reaches(QStringLiteral("/knights/user_buyer_7")));
    ASSERT_TRUE(backByArrow());
    ASSERT_TRUE(reaches(QStringLiteral("/reels")));

    // Search: the person under "Most trusted this week" opens their own page. (The chat list
    // beside the reels has a search of its own: the one on the reels' header is pressed.)
    ASSERT_TRUE(hands.clickWidget(find<QWidget>("reelsSearchButton")));
    ASSERT_TRUE(hands.sees(QStringLiteral("الأكثر ثقة هذا الأسبوع")));
    ASSERT_TRUE(hands.click(QStringLiteral("منى عادل")));
    ASSERT_TRUE(hands.stopsSeeing(QStringLiteral("الأكثر ثقة هذا الأسبوع")));
    EXPECT_TRUE(hands.sees(QStringLiteral("منى عادل")));
    EXPECT_FALSE(hands.locate(QStringLiteral("فارس CorvelPay"), false, 300));
    // Her own clips, not the escrow desk's that the feed shows by its author.
    EXPECT_TRUE(hands.sees(QStringLiteral("كيف أغلّف الكاميرا للشحن")));
    EXPECT_FALSE(hands.locate(QStringLiteral("كيف تحمي صفقاتك عبر الضمان"), false, 300));
    hands.press(Qt::Key_Escape);
    EXPECT_TRUE(hands.sees(QStringLiteral("الأكثر ثقة هذا الأسبوع")));
    hands.press(Qt::Key_Right, Qt::AltModifier);  // back, in a right-to-left page
    EXPECT_TRUE(hands.stopsSeeing(QStringLiteral("الأكثر ثقة هذا الأسبوع")));
    EXPECT_TRUE(reaches(QStringLiteral("/reels")));
}

TEST_F(ReelsHandsJourney, TheUploadScreenFromTheAccountAndAsAnAnswer) {
    ReelViewer* viewer = openReels();
    ASSERT_TRUE(viewer);
    // The account shortcut is in the lane menu, under the lane's name.
    EXPECT_FALSE(hands.locate(QStringLiteral("حسابي في Zenvar"), true, 300));
    ASSERT_TRUE(hands.click(QStringLiteral("لك")));
    ASSERT_TRUE(hands.click(QStringLiteral("حسابي في Zenvar")));
    ASSERT_TRUE(hands.click(QStringLiteral("أضف لحظة مميزة")));
    ASSERT_TRUE(find<QWidget>("ReelUploadScreen"));
    EXPECT_FALSE(hands.locate(QStringLiteral("تردّ بمقطع على"), true, 300));
    ASSERT_TRUE(backByArrow());
    ASSERT_TRUE(hands.sees(QStringLiteral("أضف لحظة مميزة")));
    ASSERT_TRUE(backByArrow());
    ASSERT_TRUE(hands.waitUntil([&] { return viewer->isVisible(); }, QStringLiteral("the reels again")));

    // "Reply with a clip" under a member's clip opens the same screen as an answer to it.
    ASSERT_TRUE(turnTo(viewer, 4));
    ASSERT_TRUE(hands.click(QStringLiteral("ردّ بمقطع")));
    ASSERT_TRUE(find<QWidget>("ReelUploadScreen"));
    EXPECT_TRUE(hands.sees(QStringLiteral("تردّ بمقطع على: خطوات استلام تحويل بأمان")));
    hands.press(Qt::Key_Escape);
    EXPECT_TRUE(hands.waitUntil([&] { return viewer->isVisible(); }, QStringLiteral("the reels again")));
}

}  // namespace
