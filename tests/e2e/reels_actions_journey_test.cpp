// Acting on reels through the real root on the "dev" samples: a new user opens the reels from
// the home, turns pages, likes a reel by a double click and saves it, reads its caption in
// their language, sends it into a chat and follows its call to action to the offer.
#include <gtest/gtest.h>

#include <QListWidget>
#include <QTest>

#include "app/features/reels/actions/reel_cta.h"
#include "app/features/reels/actions/reel_overlay.h"
#include "app/features/reels/presentation/viewer/reel_action_rail.h"
#include "app/features/reels/presentation/viewer/reel_viewer.h"
#include "e2e/hands_more.h"
#include "e2e/journey_support.h"
#include "support/run_task.h"

using test_support::spinUntil;

namespace {

class ReelsActionsJourney : public journey::RootJourney {
protected:
    // The visible child of `page` named `name`, once it shows.
    template <class W>
    static W* on(QWidget* page, const char* name, int ms = 5000) {
        W* found = nullptr;
        spinUntil([&] {
            for (W* w : page->findChildren<W*>(QString::fromLatin1(name)))
                if (w->isVisible()) found = w;
            return found != nullptr;
        }, ms);
        if (!found) ADD_FAILURE() << "no visible " << name << " on " << page->objectName().toStdString();
        return found;
    }
};

}  // namespace

TEST_F(ReelsActionsJourney, LikeSaveTranslateSendAndFollowTheOffer) {
    start(AppWindow::main);
    signInWithTheShownCode();
    ASSERT_TRUE(reaches(QStringLiteral("/home")));

    // The home's reels entry; the interests are asked first and skipped.
    click("homeNav_reels");
    ASSERT_TRUE(reaches(QStringLiteral("/reels")));
    click("reelInterestsSkip");
    ReelViewer* viewer = find<ReelViewer>("reelViewer");
    ASSERT_TRUE(viewer);
    ASSERT_EQ(viewer->reels().size(), 5u);

    // Turning down and back up with the wheel, one notch a turn: each page shows its own reel's caption.
    // The viewer takes a burst of notches as one turn, so a notch too soon after the last does
    // nothing: the person turns again once they see it did not move.
    const auto turn = [&](int notches, int to) {
        for (int tries = 0; tries < 6 && viewer->activeIndex() != to; ++tries) {
            ASSERT_TRUE(hands::wheelOver(hands, viewer, notches));
            spinUntil([&] { return viewer->activeIndex() == to; }, 600);
        }
        ASSERT_EQ(viewer->activeIndex(), to);
    };
    turn(1, 1);
    turn(1, 2);
    turn(-1, 1);
    ReelPage* page = viewer->pageAt(1);
    ASSERT_TRUE(page);
    ASSERT_TRUE(spinUntil([&] { return page->geometry().top() == 0; }));  // the turn has slid in

    EXPECT_EQ(page->reel().id, QStringLiteral("reel_eg_002"));
    auto* caption = on<ReelCaption>(page, "reel_caption");
    ASSERT_TRUE(caption);
    EXPECT_EQ(caption->collapsedLine(), QStringLiteral("جولة في تشكيلة الخريف الجديدة"));

    // A double click on the video likes the reel: the heart fills and counts one.
    ReelActionRail* rail = page->rail();
    ASSERT_TRUE(rail);
    EXPECT_EQ(rail->likeButton()->accessibleName(), QStringLiteral("إعجاب"));
    QTest::mouseDClick(page->video(), Qt::LeftButton, {}, page->video()->rect().center());
    ASSERT_TRUE(spinUntil([&] { return rail->liked(); }));
    // The count drawn under the heart is heard with it.
    EXPECT_EQ(rail->likeButton()->accessibleName(), QStringLiteral("إلغاء الإعجاب، 1"));
    EXPECT_EQ(rail->likeButton()->count(), 1);
    // A second double click leaves the like as it is.
    QTest::mouseDClick(page->video(), Qt::LeftButton, {}, page->video()->rect().center());
    spinUntil([] { return false; }, 50);
    EXPECT_TRUE(rail->liked());

    // The save button keeps it.
    ASSERT_TRUE(hands.clickWidget(rail->saveButton()));
    ASSERT_TRUE(spinUntil([&] { return rail->saveButton()->accessibleName() == QStringLiteral("إزالة من المحفوظات، 1"); }));
    EXPECT_EQ(rail->saveButton()->count(), 1);

    // The caption opens; its English description is offered in Arabic.
    ASSERT_TRUE(hands::clickPoint(hands, caption, QPoint(caption->width() - 10, caption->height() / 2)));
    ASSERT_TRUE(caption->expanded());
    auto* translate = on<QAbstractButton>(page, "reel_translate");
    ASSERT_TRUE(translate);
    EXPECT_EQ(translate->text(), QStringLiteral("ترجم"));
    ASSERT_TRUE(hands.clickWidget(translate));
    ASSERT_TRUE(spinUntil([&] { return caption->showingTranslation(); }));
    EXPECT_EQ(caption->shownDescription(), QStringLiteral("حقيبة جلد طبيعي مصنوعة يدويًا في خان الخليلي، تصلح للعمل والسفر."));
    EXPECT_EQ(translate->text(), QStringLiteral("عرض الأصل"));
    ASSERT_TRUE(hands::clickPoint(hands, caption, QPoint(caption->width() - 10, caption->height() - 4)));

    // "⋯" opens the settings sheet; "Send in a chat" picks a conversation and sends the reel.
    ASSERT_TRUE(hands.clickWidget(rail->settingsButton()));
    click("reel_settings_send_chat");
    QWidget* picker = find<QWidget>("chatForwardPicker");
    ASSERT_TRUE(picker);
    auto* list = picker->findChild<QListWidget*>();
    ASSERT_TRUE(list);
    ASSERT_TRUE(spinUntil([&] { return list->isVisible() && list->count() > 0; }));
    const QString target = list->item(0)->text();
    EXPECT_FALSE(target.isEmpty());
    ASSERT_TRUE(clickRow(list, 0));
    EXPECT_TRUE(says(QStringLiteral("أُرسل المقطع في المحادثة.")));

    // The deal card arrives on the active page; its button opens the offer.
    auto* cta = on<ReelCtaButton>(page, "reel_cta");
    ASSERT_TRUE(cta);
    ASSERT_TRUE(cta->isDealCard());
    ASSERT_TRUE(spinUntil([&] { return cta->cardShown(); }, 4000));
    auto* buy = on<QAbstractButton>(cta, "reelCtaButton");
    ASSERT_TRUE(buy);
    // The card slides in whole before its button can be pressed.
    ASSERT_TRUE(spinUntil([&] { return hands::whyUnreachable(buy, app.get()).isEmpty(); }, 4000))
        << hands::whyUnreachable(buy, app.get()).toStdString();
    // The offer link opens its offer, which shows in the seller's showroom.
    QStringList opened;
    QObject::connect(app->router(), &AppRouter::changed, viewer, [&] { opened << app->router()->currentPath(); });
    ASSERT_TRUE(hands.clickWidget(buy));
    const QString offer = QStringLiteral("/offer/") + *page->reel().ctaTargetId;
    ASSERT_TRUE(spinUntil([&] { return opened.contains(offer); })) << opened.join(u' ').toStdString();
}
