// The cash point's money road through the real root on the "dev" samples: switch to the cash
// point, open its settings from the workspace, move money to the bank after the fee, then
// create a pay link and copy it.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>

#include "app/core/widgets/gold_cta_button.h"
#include "app/core/widgets/modal_overlay.h"
#include "app/core/widgets/painted_card_list.h"
#include "e2e/journey_support.h"

using test_support::spinUntil;

namespace {

class CashpointJourney : public journey::RootJourney {};

TEST_F(CashpointJourney, TransfersToTheBankAndCreatesAPayLink) {
    start(AppWindow::main);
    signInWithTheShownCode();
    ASSERT_TRUE(reaches(QStringLiteral("/home")));

    click("workspaceSwitcherChip");
    QWidget* cash = find<QWidget>("workspace_CORVEL_CASH");
    ASSERT_TRUE(cash);
    QTest::mouseClick(cash, Qt::LeftButton);
    ASSERT_TRUE(find<QWidget>("ccashHomeScreen", 8000));

    // The point's settings from the workspace's top strip.
    click("wsTop_ccash.qr");
    ASSERT_TRUE(reaches(QStringLiteral("/workspaces/ccash/point")));
    ASSERT_TRUE(find<QWidget>("pointPoster", 8000));
    click("openTransfer");
    auto* amount = find<QLineEdit>("transferAmount");
    ASSERT_TRUE(amount);
    // The one collection wallet is chosen by itself.
    ASSERT_TRUE(spinUntil([&] {
        auto* r = find<QAbstractButton>("wallet_vault-1", 100);
        return r && r->isChecked();
    }, 5000));
    QTest::keyClicks(amount, QStringLiteral("1,000"));
    find<GoldCtaButton>("getQuote")->click();
    ASSERT_TRUE(find<GoldCtaButton>("doTransfer"));
    // The fee the quote names is on the sheet before anything moves.
    EXPECT_TRUE(label(QStringLiteral("جنيه")));
    find<GoldCtaButton>("doTransfer")->click();
    click("confirmTransfer");
    typeThePin();
    EXPECT_TRUE(says(QStringLiteral("أُرسل طلب التحويل.")));
    ASSERT_TRUE(find<QWidget>("transferSent"));
    while (ModalOverlay* o = ModalOverlay::topmostOver(app.get())) {
        o->dismiss();
        QCoreApplication::processEvents();
    }

    // A pay link from the links page: created, then its short link copied.
    app->router()->pop();
    ASSERT_TRUE(reaches(QStringLiteral("/home")));
    click("quick_ccash.links");
    ASSERT_TRUE(reaches(QStringLiteral("/workspaces/ccash/links")));
    auto* links = find<PaintedCardList>("linksList", 8000);
    ASSERT_TRUE(links);
    EXPECT_TRUE(test_support::spinUntil([&] { return links->rowOf(QStringLiteral("link_link-1")) >= 0; }));
    click("newLink");
    QTest::keyClicks(find<QLineEdit>("linkAmount"), QStringLiteral("250"));
    QTest::keyClicks(find<QLineEdit>("linkDescription"), QStringLiteral("Electricity bill"));
    find<GoldCtaButton>("submitLink")->click();
    ASSERT_TRUE(find<QWidget>("linkReady", 5000));
    find<GoldCtaButton>("copyNewLink")->click();
    EXPECT_TRUE(says(QStringLiteral("نُسخ الرابط")));
    EXPECT_TRUE(label(QStringLiteral("https://pay.corvel.app/l/N")));
}

}  // namespace
