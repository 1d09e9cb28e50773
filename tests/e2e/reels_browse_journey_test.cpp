// The browsing road through the real root on the "dev" samples: a new user opens a home
// section, searches for a reel and saves it, finds it in the library
// of their reels account, opens a clip's actions and reports a reel.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QMenu>
#include <QTest>

#include "app/core/widgets/app_card.h"
#include "app/features/reels/browse/account/my_reels_list.h"
#include "app/features/reels/browse/reel_tile_grid.h"
#include "app/features/reels/presentation/viewer/reel_viewer.h"
#include "e2e/hands_more.h"
#include "e2e/reels_journey_support.h"
#include "support/run_task.h"

using test_support::spinUntil;

namespace {

class ReelsBrowseJourney : public journey::ReelsJourney {
protected:
    // The viewer that shows once it holds `count` reels.
    ReelViewer* shownViewer(std::size_t count) {
        ReelViewer* found = nullptr;
        spinUntil([&] {
            found = nullptr;
            for (auto* v : app->findChildren<ReelViewer*>())
                if (v->isVisible() && v->reels().size() == count) found = v;
            return found != nullptr;
        }, 5000);
        if (!found) ADD_FAILURE() << "no viewer of " << count << " reels";
        return found;
    }
    // The close button of `page`, as the user sees it at its top.
    void closePage(QWidget* page) {
        for (auto* b : page->findChildren<QAbstractButton*>(QStringLiteral("reelViewerClose")))
            if (b->isVisible()) {
                EXPECT_TRUE(hands.clickWidget(b));
                return;
            }
        ADD_FAILURE() << "no close button on " << page->objectName().toStdString();
    }
    void tapTile(ReelTileGrid* grid, int row) { EXPECT_TRUE(hands::clickPoint(hands, grid->viewport(), grid->tileRect(row).center())); }
};

TEST_F(ReelsBrowseJourney, SectionsSearchLibraryAndReport) {
    start(AppWindow::main);
    signInWithTheShownCode();
    ASSERT_TRUE(reaches(QStringLiteral("/home")));

    // A section from the home's strip plays its reels.
    auto* section = find<AppCard>("homeSection_start-here");
    ASSERT_TRUE(section);
    ASSERT_TRUE(hands.clickWidget(section));
    ASSERT_TRUE(reaches(QStringLiteral("/home-reel-sections/start-here")));
    ReelViewer* sectionViewer = shownViewer(2);
    ASSERT_TRUE(sectionViewer);
    EXPECT_EQ(sectionViewer->reels()[0].title, QStringLiteral("كيف تبدأ أول صفقة في CorvelPay"));

    click("reelViewerClose");
    ASSERT_TRUE(reaches(QStringLiteral("/home")));

    // Search the reels for a word of a sample title and open what it finds.
    click("homeNav_reels");
    ASSERT_TRUE(reaches(QStringLiteral("/reels")));
    click("reelInterestsSkip");
    ASSERT_TRUE(shownViewer(5));
    click("reelsSearchButton");
    auto* field = find<QLineEdit>("reelSearchField");
    ASSERT_TRUE(field);
    ASSERT_TRUE(clickIntoField(field));
    typeText(field, QStringLiteral("الضمان"));
    auto* grid = find<ReelTileGrid>("reelSearchGrid");
    ASSERT_TRUE(grid);
    ASSERT_TRUE(spinUntil([&] { return grid->tiles()->rowCount() > 0; }));
    const QString found = grid->tiles()->reels()[0].id;
    tapTile(grid, 0);
    ReelViewer* result = nullptr;
    ASSERT_TRUE(spinUntil([&] {
        for (auto* v : app->findChildren<ReelViewer*>())
            if (v->isVisible() && !v->reels().empty() && v->reels()[0].id == found && v != grid->parentWidget()) result = v;
        return result != nullptr;
    }));

    // Saved there, it waits in the library of the reels account.
    auto* save = result->pageAt(0)->findChild<QAbstractButton*>(QStringLiteral("reel_save_button"));
    ASSERT_TRUE(save);
    ASSERT_TRUE(hands.clickWidget(save));
    closePage(result->parentWidget());
    closePage(find<QWidget>("ReelSearchScreen"));
    ASSERT_TRUE(spinUntil([&] { return !shown("ReelSearchScreen"); }));
    openReelsAccount();
    auto* saved = find<ReelTileGrid>("reels_account_saved_grid");
    ASSERT_TRUE(saved);
    ASSERT_TRUE(spinUntil([&] { return saved->tiles()->rowCount() == 1; }));
    EXPECT_EQ(saved->tiles()->reels()[0].id, found);

    // One's own clips, each with its actions.
    click("reels_account_my_tab");
    auto* mine = find<MyReelsList>("reels_account_my_list");
    ASSERT_TRUE(mine);
    ASSERT_TRUE(spinUntil([&] { return !mine->clips().empty(); }));
    ASSERT_TRUE(hands::clickPoint(hands, mine->viewport(), mine->actionsRect(0).center()));
    QPointer<QMenu> actions;
    ASSERT_TRUE(spinUntil([&] {
        for (auto* m : app->findChildren<QMenu*>())
            if (m->isVisible() && m->objectName() == QStringLiteral("my_reel_actions_") + mine->clips()[0].id) actions = m;
        return actions != nullptr;
    }));
    hands.press(Qt::Key_Escape);
    ASSERT_TRUE(spinUntil([&] { return !actions || !actions->isVisible(); }));
    closePage(find<QWidget>("ReelsAccountScreen"));
    ASSERT_TRUE(spinUntil([&] { return !shown("ReelsAccountScreen"); }));

    // A reel's settings lead to the report sheet; the chosen reason is sent.
    ReelViewer* feed = shownViewer(5);
    ASSERT_TRUE(feed);
    auto* settings = feed->pageAt(feed->activeIndex())->findChild<QAbstractButton*>(QStringLiteral("reel_settings_entry"));
    ASSERT_TRUE(settings);
    ASSERT_TRUE(hands.clickWidget(settings));
    click("reel_settings_report");
    click("reel_report_SCAM");
    EXPECT_TRUE(says(QStringLiteral("تم استلام بلاغك، شكرًا لك")));
}

}  // namespace
