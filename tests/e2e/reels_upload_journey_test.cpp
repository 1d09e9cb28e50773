// The making road through the real root on the "dev" samples: a new user opens the upload
// screen from their reels account, picks a video, trims it, picks a cover, writes a title,
// lays a nasheed under it, saves a draft, publishes and finds the clip among their own.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>

#include "app/features/reels/browse/account/my_reels_list.h"
#include "e2e/hands_more.h"
#include "e2e/reels_journey_support.h"
#include "support/run_task.h"

using test_support::spinUntil;

namespace {

class ReelsUploadJourney : public journey::ReelsJourney {
protected:
    // The upload page, opened from the reels account, with a sample video chosen.
    void uploadPageWithVideo() {
        startOnReels();
        openReelsAccount();
        click("reel_upload_fab");
        ASSERT_TRUE(find<QWidget>("ReelUploadScreen"));
        picker->picks.append({sampleVideo(QStringLiteral("souq.mkv"))});
        click("reel_upload_pick");
    }
    // Clicks a slider's handle where it is drawn: the keyboard then moves it. A handle that is
    // a slider of its own (the trim's two) is drawn over the whole of it.
    bool clickHandle(QSlider* slider) {
        // As the page stands once drawn: a part just shown has its place first.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QStyleOptionSlider option;
        option.initFrom(slider);
        option.orientation = slider->orientation();
        option.minimum = slider->minimum();
        option.maximum = slider->maximum();
        option.sliderPosition = slider->sliderPosition();
        option.sliderValue = slider->value();
        option.upsideDown = slider->invertedAppearance() != (slider->orientation() == Qt::Horizontal && slider->isRightToLeft());
        const QRect handle = slider->style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, slider);
        const QRect drawn = slider->rect().contains(handle) ? handle : slider->rect();
        return hands::clickPoint(hands, slider, drawn.center());
    }
};

TEST_F(ReelsUploadJourney, PickTrimDraftAndPublish) {
    uploadPageWithVideo();
    if (HasFatalFailure()) return;
    auto* trimEnd = find<QSlider>("reel_editor_trim_end");
    ASSERT_TRUE(trimEnd);

    // Trim the end by the keyboard, move the cover, write a title, lay a nasheed under it.
    const int end = trimEnd->value();
    ASSERT_TRUE(clickHandle(trimEnd));
    ASSERT_EQ(trimEnd->value(), end) << "a click on the handle leaves it where it is";
    QTest::keyClick(trimEnd, Qt::Key_Down);
    QTest::keyClick(trimEnd, Qt::Key_Down);
    EXPECT_LT(trimEnd->value(), end);
    auto* cover = find<QSlider>("reel_editor_cover");
    ASSERT_TRUE(cover);
    ASSERT_TRUE(clickHandle(cover));
    QTest::keyClick(cover, Qt::Key_PageUp);
    auto* preview = find<QLabel>("reel_editor_cover_preview");
    ASSERT_TRUE(preview);
    EXPECT_TRUE(spinUntil([&] { return !preview->pixmap().isNull(); }, 8000)) << "no cover frame";
    auto* title = find<QLineEdit>("reel_upload_title");
    ASSERT_TRUE(title);
    ASSERT_TRUE(typeInto(title, QStringLiteral("Souq morning")));
    click("reel_sound_NASHEED");
    click("reelSoundPick_snd_dev_nile");
    ASSERT_TRUE(spinUntil([&] { return !shown("reelSoundSheet"); }));
    EXPECT_TRUE(label(QStringLiteral("نسيم النيل")));

    auto* publish = find<QPushButton>("reel_upload_submit");
    ASSERT_TRUE(publish && publish->isEnabled());
    click("reel_upload_submit");
    ASSERT_TRUE(find<QWidget>("reel_upload_result", 15000));
    EXPECT_TRUE(label(QStringLiteral("نُشرت لحظتك!")));
    click("reel_upload_done");

    // Under "My moments" in the account it waited behind.
    click("reels_account_my_tab");
    auto* mine = find<MyReelsList>("reels_account_my_list");
    ASSERT_TRUE(mine);
    EXPECT_TRUE(spinUntil([&] {
        for (const auto& c : mine->clips())
            if (c.title == QStringLiteral("Souq morning")) return true;
        return false;
    }));

    // Another, kept as a draft.
    // The left page goes as the window's own event loop lets it go between two taps.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    click("reel_upload_fab");
    picker->picks.append({sampleVideo(QStringLiteral("souq.mkv"))});
    click("reel_upload_pick");
    ASSERT_TRUE(find<QSlider>("reel_editor_trim_end"));
    ASSERT_TRUE(typeIn("reel_upload_title", QStringLiteral("Later")));
    auto* draft = find<QPushButton>("reel_upload_save_draft");
    ASSERT_TRUE(draft && draft->isEnabled());
    click("reel_upload_save_draft");
    EXPECT_TRUE(says(QStringLiteral("حُفظت المسوّدة في «مسوّداتي».")));
}

// A chosen video goes with the page: after the day and time are picked for a later publish,
// the first Esc asks before leaving, "Keep editing" stays, and "Discard" leaves.
TEST_F(ReelsUploadJourney, EscWithAChosenVideoAsksBeforeLeaving) {
    uploadPageWithVideo();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(find<QSlider>("reel_editor_trim_end"));

    // The calendar opens in the window and gives the keyboard back when it closes.
    ASSERT_TRUE(hands::scrollAndClick(hands, QStringLiteral("انشر لاحقًا")));
    ASSERT_TRUE(find<QWidget>("reel_schedule_calendar"));
    click("reel_schedule_ok");
    ASSERT_TRUE(spinUntil([&] { return !shown("reel_schedule_calendar"); }));

    const QString question = QStringLiteral("تغادر دون حفظ المقطع؟");
    hands.press(Qt::Key_Escape);
    ASSERT_TRUE(hands.sees(question)) << "the first Esc after the calendar asks";
    ASSERT_TRUE(hands.click(QStringLiteral("أكمل الكتابة")));
    EXPECT_TRUE(hands.stopsSeeing(question));
    ASSERT_TRUE(find<QWidget>("ReelUploadScreen"));
    hands.press(Qt::Key_Escape);
    ASSERT_TRUE(hands.click(QStringLiteral("تجاهل")));
    EXPECT_TRUE(spinUntil([&] { return !shown("ReelUploadScreen"); }, 5000)) << "the upload page stayed";
}

}  // namespace
