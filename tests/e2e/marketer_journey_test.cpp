// The marketer's road through the real root on the "dev" samples: switch to the marketing
// workspace, take a link on the board, split it with a channel, then follow the channel's
// shared address and land on the promoted offer in the seller's showroom.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QTest>

#include "app/core/widgets/app_text.h"
#include "app/core/widgets/modal_overlay.h"
#include "app/core/widgets/painted_card_list.h"
#include "e2e/journey_support.h"

using test_support::spinUntil;

namespace {

class MarketerJourney : public journey::RootJourney {
protected:
    // Clicks a painted card's button where the user sees it.
    void clickCard(PaintedCardList* list, const QString& button) {
        ASSERT_TRUE(list);
        QRect at;
        ASSERT_TRUE(spinUntil([&] { return !(at = list->buttonRect(button)).isEmpty(); })) << button.toStdString();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at.center());
    }
};

TEST_F(MarketerJourney, TakesALinkAddsAChannelAndItsAddressOpensTheOffer) {
    start(AppWindow::main);
    signInWithTheShownCode();
    ASSERT_TRUE(reaches(QStringLiteral("/home")));

    click("workspaceSwitcherChip");
    QWidget* marketing = find<QWidget>("workspace_MARKETER");
    ASSERT_TRUE(marketing);
    QTest::mouseClick(marketing, Qt::LeftButton);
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
    QTest::keyClick(find<QWidget>("linkChannelsSheet"), Qt::Key_Escape);
    ASSERT_TRUE(spinUntil([&] { return ModalOverlay::topmostOver(app.get()) == nullptr; }));

    // A visitor follows the channel's address: the visit is recorded and the offer opens.
    app->router()->push(shared);
    ASSERT_TRUE(reaches(QStringLiteral("/showroom/demo-store")));
    EXPECT_EQ(app->router()->currentLocation(), QStringLiteral("/showroom/demo-store?offer=p1"));
    ASSERT_TRUE(find<QWidget>("showroomOfferingSheet"));
    EXPECT_TRUE(label(QStringLiteral("سماعة لاسلكية بعلبة شحن")));
}

}  // namespace
