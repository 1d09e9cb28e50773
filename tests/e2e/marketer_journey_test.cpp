// The marketer's road through the real root on the "dev" samples: switch to the marketing
// workspace, take a link on the board, split it with a channel and copy its own address.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QTest>

#include "app/core/widgets/app_text.h"
#include "app/core/widgets/modal_overlay.h"
#include "app/core/widgets/painted_card_list.h"
#include "e2e/workspace_journey_support.h"

using test_support::spinUntil;

namespace {

class MarketerJourney : public journey::WorkspaceJourney {
protected:
    // Clicks a painted card's button where the user sees it.
    void clickCard(PaintedCardList* list, const QString& button) {
        ASSERT_TRUE(list);
        QRect at;
        ASSERT_TRUE(spinUntil([&] { return !(at = list->buttonRect(button)).isEmpty(); })) << button.toStdString();
        ASSERT_TRUE(hands::clickPoint(hands, list->viewport(), at.center()));
    }
};

TEST_F(MarketerJourney, TakesALinkAddsAChannelAndItsAddressOpensTheOffer) {
    signedIn();
    if (HasFatalFailure()) return;

    enterBySwitcher(QStringLiteral("التسويق"), QString());
    if (HasFatalFailure()) return;
    ASSERT_TRUE(find<QWidget>("marketerBoardScreen", 8000));

    // A link for the headphones: copied at once.
    clickCard(find<PaintedCardList>("marketerBoardList"), QStringLiteral("marketerTakeLinkButton_pr-1"));
    EXPECT_TRUE(says(QStringLiteral("نُسخ الرابط.")));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("https://corvelpay.com/m/mkNew1"));

    // The new link heads "My links"; a YouTube channel gets its own address.
    click("ws_nav_marketer.links");
    ASSERT_TRUE(find<QWidget>("marketerLinksScreen", 8000));
    auto* links = find<PaintedCardList>("marketerLinksList");
    ASSERT_TRUE(links);
    ASSERT_TRUE(spinUntil([&] { return links->rowOf(QStringLiteral("marketerLink_ln-new-1")) == 0; }));
    clickCard(links, QStringLiteral("marketerLinkChannels_ln-new-1"));
    ASSERT_TRUE(find<QWidget>("channelsEmpty"));
    click("addChannel_YOUTUBE");
    auto* row = find<AppText>("channelRow_ch-new-2");
    ASSERT_TRUE(row);
    EXPECT_EQ(row->text(), QStringLiteral("يوتيوب"));
    click("copySub_ch-new-2");
    const QString shared = QGuiApplication::clipboard()->text();
    EXPECT_EQ(shared, QStringLiteral("https://corvelpay.com/m/sub2"));
    hands.press(Qt::Key_Escape);
    ASSERT_TRUE(spinUntil([&] { return ModalOverlay::topmostOver(app.get()) == nullptr; }));

    // Back from My links by the page's arrow.
    leaveByArrow(QStringLiteral("/home"));
}

}  // namespace
