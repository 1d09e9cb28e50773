// The members' road through the real root on the "dev" samples: a new user opens a reel's
// comments, writes one and sees it listed, opens the author's card and page and asks to
// connect.
#include <gtest/gtest.h>

#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include "app/features/reels/members/widgets/reel_comments_list.h"
#include "app/features/reels/members/widgets/reel_comments_sheet.h"
#include "app/features/reels/presentation/viewer/reel_action_rail.h"
#include "app/features/reels/presentation/viewer/reel_viewer.h"
#include "e2e/journey_support.h"
#include "support/run_task.h"

using test_support::spinUntil;

namespace {

class ReelsMembersJourney : public journey::RootJourney {};

TEST_F(ReelsMembersJourney, CommentThenMeetTheAuthor) {
    start(AppWindow::main);
    signInWithTheShownCode();
    ASSERT_TRUE(reaches(QStringLiteral("/home")));
    click("homeNav_reels");
    ASSERT_TRUE(reaches(QStringLiteral("/reels")));
    click("reelInterestsSkip");
    ReelViewer* viewer = find<ReelViewer>("reelViewer");
    ASSERT_TRUE(viewer);

    auto* comments = find<ReelRailButton>("reel_comment_button");
    ASSERT_TRUE(comments);
    const qint64 before = comments->count();
    comments->click();
    auto* sheet = find<QWidget>("reelCommentsSheet");
    ASSERT_TRUE(sheet);
    auto* input = find<QPlainTextEdit>("reelCommentsInput");
    ASSERT_TRUE(input);
    QTest::keyClicks(input, QStringLiteral("Great deal, thanks"));
    click("reelCommentsSend");
    auto* list = find<ReelCommentsView>("reelCommentsList");
    ASSERT_TRUE(list);
    ASSERT_TRUE(spinUntil([&] {
        const ReelComment* first = list->commentsModel()->rowCount() ? list->commentsModel()->commentAt(0) : nullptr;
        return first && first->text == QStringLiteral("Great deal, thanks");
    }));
    EXPECT_TRUE(spinUntil([&] { return comments->count() == before + 1; }));

    // The sample buy request is a member's: their card from the rail, then the full page,
    // and a request to connect.
    click("reelCommentsClose");
    ASSERT_TRUE(spinUntil([&] { return !sheet->isVisible(); }));
    for (int i = 0; i < 4; ++i) QTest::keyClick(viewer, Qt::Key_Down);
    ASSERT_EQ(viewer->activeIndex(), 4);
    ASSERT_TRUE(viewer->pageAt(4));
    auto* author = viewer->pageAt(4)->findChild<QAbstractButton*>(QStringLiteral("reel_author_entry"));
    ASSERT_TRUE(author && author->isEnabled());
    author->click();
    ASSERT_TRUE(find<QWidget>("knight_card"));
    click("knight_card_full_page");
    ASSERT_TRUE(find<QWidget>("KnightPageScreen"));
    EXPECT_TRUE(label(QStringLiteral("فارس CorvelPay")));
    // The page fits the window the user has.
    EXPECT_EQ(app->height(), 780);
    auto* connect = find<QPushButton>("knight_connect_button");
    ASSERT_TRUE(connect);
    EXPECT_EQ(connect->text(), QStringLiteral("تواصل"));
    connect->click();
    EXPECT_TRUE(spinUntil([&] { return connect->text() == QStringLiteral("طُلب التواصل"); }));
}

}  // namespace
