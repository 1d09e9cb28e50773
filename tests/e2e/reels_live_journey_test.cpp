// The studio and live road through the real root on the "dev" samples: a new user publishes
// a clip, opens the studio from a reel's settings, finds the clip there and puts it into a new
// series, opens Pro and a promotion, then starts a live from the publish page's Live side.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabBar>
#include <QTest>

#include "app/features/reels/live/presentation/studio_row_list.h"
#include "app/features/reels/presentation/viewer/reel_viewer.h"
#include "e2e/hands_more.h"
#include "e2e/reels_journey_support.h"

using test_support::spinUntil;

namespace {

class ReelsLiveJourney : public journey::ReelsJourney {
protected:
    QMenu* shownMenu(const QString& name) {
        QMenu* found = nullptr;
        spinUntil([&] {
            for (auto* m : app->findChildren<QMenu*>(name))
                if (m->isVisible()) found = m;
            return found != nullptr;
        });
        if (!found) ADD_FAILURE() << "no menu " << name.toStdString();
        return found;
    }
    // Clicks the button `key` of a studio row where it is drawn.
    bool pressRowButton(StudioRowList* list, const QString& id, const QString& key) {
        const int row = list->rowOf(id);
        if (row < 0) return false;
        const auto& buttons = list->rows()[std::size_t(row)].buttons;
        for (std::size_t i = 0; i < buttons.size(); ++i)
            if (buttons[i].key == key) {
                hands::scrollRowIntoView(app.get(), list, list->model()->index(row, 0));
                return hands::clickPoint(hands, list->viewport(), list->buttonRect(row, int(i)).center());
            }
        return false;
    }
};

TEST_F(ReelsLiveJourney, StudioSeriesProAndALive) {
    startOnReels();
    // A clip of one's own first, published from the account.
    openReelsAccount();
    click("reel_upload_fab");
    picker->picks.append({sampleVideo(QStringLiteral("stall.mkv"))});
    click("reel_upload_pick");
    ASSERT_TRUE(find<QWidget>("reel_editor_trim"));
    ASSERT_TRUE(typeIn("reel_upload_title", QStringLiteral("Stall tour")));
    click("reel_upload_submit");
    click("reel_upload_done");
    // Closed by its own close button at the top.
    QWidget* account = find<QWidget>("ReelsAccountScreen");
    ASSERT_TRUE(account);
    QAbstractButton* close = nullptr;
    for (auto* b : account->findChildren<QAbstractButton*>(QStringLiteral("reelViewerClose")))
        if (b->isVisible()) close = b;
    ASSERT_TRUE(close && hands.clickWidget(close));
    ASSERT_TRUE(spinUntil([&] { return !shown("ReelsAccountScreen"); }));

    // The studio from the reel's settings lists it.
    ReelViewer* feed = find<ReelViewer>("reelViewer");
    ASSERT_TRUE(feed);
    ASSERT_TRUE(hands.clickWidget(feed->pageAt(feed->activeIndex())->findChild<QAbstractButton*>(QStringLiteral("reel_settings_entry"))));
    click("reel_settings_studio");
    ASSERT_TRUE(reaches(QStringLiteral("/zenvar-studio")));
    StudioRowList* clips = find<StudioRowList>("studioClips");
    ASSERT_TRUE(clips);
    ASSERT_TRUE(spinUntil([&] { return !clips->rows().empty(); }));
    const StudioRow published = clips->rows()[0];
    EXPECT_EQ(published.title, QStringLiteral("Stall tour"));

    // A new series, and the clip moved into it from its menu.
    auto* tabs = find<QTabBar>("studioTabs");
    ASSERT_TRUE(tabs);
    ASSERT_TRUE(hands::clickPoint(hands, tabs, tabs->tabRect(2).center()));
    click("studioSeriesNew");
    auto* name = find<QLineEdit>("studio_series_title");
    ASSERT_TRUE(name);
    ASSERT_TRUE(typeInto(name, QStringLiteral("Market days")));
    click("studio_series_save");
    StudioRowList* series = find<StudioRowList>("studioSeries");
    ASSERT_TRUE(series);
    ASSERT_TRUE(spinUntil([&] {
        for (const auto& r : series->rows())
            if (r.title == QStringLiteral("Market days")) return true;
        return false;
    }));
    QString seriesId;
    for (const auto& r : series->rows())
        if (r.title == QStringLiteral("Market days")) seriesId = r.id;
    ASSERT_TRUE(hands::clickPoint(hands, tabs, tabs->tabRect(0).center()));
    ASSERT_TRUE(pressRowButton(clips, published.id, QStringLiteral("menu")));
    QMenu* menu = shownMenu(QStringLiteral("studioClipMenu_") + published.id);
    ASSERT_TRUE(menu);
    QAction* inSeries = menu->findChild<QAction*>(QStringLiteral("studioSeries_") + published.id);
    ASSERT_TRUE(inSeries);
    ASSERT_TRUE(hands::clickMenuEntry(inSeries->text()));
    click(("studio_series_pick_" + seriesId.toStdString()).c_str());
    ASSERT_TRUE(hands::clickPoint(hands, tabs, tabs->tabRect(2).center()));
    EXPECT_TRUE(spinUntil([&] {
        for (const auto& r : series->rows())
            if (r.id == seriesId) return r.subtitle.startsWith(QStringLiteral("1"));
        return false;
    })) << "the clip is not in the series";

    // Pro and a promotion of the clip open their sheets.
    click("studioPro");
    ASSERT_TRUE(find<QWidget>("zenvarProSheet"));
    hands.press(Qt::Key_Escape);
    ASSERT_TRUE(spinUntil([&] { return !shown("zenvarProSheet"); }));
    ASSERT_TRUE(hands::clickPoint(hands, tabs, tabs->tabRect(0).center()));
    ASSERT_TRUE(pressRowButton(clips, published.id, QStringLiteral("menu")));
    menu = shownMenu(QStringLiteral("studioClipMenu_") + published.id);
    ASSERT_TRUE(menu);
    QAction* promote = menu->findChild<QAction*>(QStringLiteral("studioPromote_") + published.id);
    ASSERT_TRUE(promote);
    ASSERT_TRUE(hands::clickMenuEntry(promote->text()));
    ASSERT_TRUE(find<QWidget>("promoteSheet"));
    hands.press(Qt::Key_Escape);
    ASSERT_TRUE(spinUntil([&] { return !shown("promoteSheet"); }));

    // Live from the publish page's Live side, then ended.
    // The first upload page goes as the window's own event loop lets it go.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    click("studioPublish");
    click("reel_tab_live");
    auto* title = find<QLineEdit>("liveTitleField");
    ASSERT_TRUE(title);
    ASSERT_TRUE(typeInto(title, QStringLiteral("Open stall")));
    click("liveStartButton");
    ASSERT_TRUE(find<QWidget>("liveHostScreen", 8000));
    // This machine has no camera or microphone: the host says so and leaves on its close.
    EXPECT_TRUE(label(QStringLiteral("تعذّر بدء البثّ")));
    click("liveNoticeClose");
    EXPECT_TRUE(spinUntil([&] { return !shown("liveHostScreen"); }));
}

}  // namespace
