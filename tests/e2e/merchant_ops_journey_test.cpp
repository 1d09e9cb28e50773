// Running the store as a new user walks it: the sample store's pay codes, a sale raised as a
// per-sale code and shown as QR, and a waiting request cancelled from its card.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include "app/core/widgets/qr_code_view.h"
#include "app/features/merchant/ops/presentation/merchant_qr_screen.h"
#include "e2e/journey_support.h"

using test_support::spinUntil;

namespace {

class MerchantOpsJourney : public journey::RootJourney {
protected:
    // Signs in and makes the sample store the home, as the header's switcher does.
    void openTheStore() {
        start(AppWindow::main);
        signInWithTheShownCode();
        ASSERT_TRUE(reaches(QStringLiteral("/home")));
        click("workspaceSwitcherChip");
        QWidget* storeRow = find<QWidget>("workspace_MERCHANT");
        ASSERT_TRUE(storeRow);
        QTest::mouseClick(storeRow, Qt::LeftButton);
        ASSERT_TRUE(find<QWidget>("merchantHomeScreen", 5000));
    }
};

}  // namespace

TEST_F(MerchantOpsJourney, APerSaleCodeIsRaisedShownAndItsRequestCancelled) {
    openTheStore();
    // The frame's strip opens the pay codes; the counter code is the first tab.
    click("wsTop_merchant.qr");
    ASSERT_TRUE(reaches(QStringLiteral("/workspaces/merchant/qr")));
    ASSERT_TRUE(find<QWidget>("staticCode_sq1"));
    click("qrTab_1");
    auto* list = find<DynamicCodesView>("dynamicCodesList");
    ASSERT_TRUE(list);
    ASSERT_TRUE(spinUntil([&] { return list->codes()->rowCount() == 4; }, 5000));

    // A sale of 250 pounds: its code shows as QR and joins the list on top.
    click("newDynamicCode");
    QTest::keyClicks(find<QLineEdit>("dynAmount"), QStringLiteral("250"));
    QTest::keyClicks(find<QLineEdit>("dynDescription"), QStringLiteral("Lamp"));
    click("submitDynQr");
    auto* qr = find<QrCodeView>("newDynQrImage");
    ASSERT_TRUE(qr);
    EXPECT_TRUE(qr->hasCode());
    click("dynDone");
    ASSERT_TRUE(spinUntil([&] { return list->codes()->rowCount() == 5; }, 5000));
    EXPECT_EQ(list->codes()->code(0).description, std::optional<QString>(QStringLiteral("Lamp")));
    ASSERT_TRUE(list->codes()->matrix(0));

    // Its card's "Cancel the request", pressed where it is drawn, asks first; "Confirm" cancels it.
    list->grab();
    const std::optional<QPoint> at = list->cancelPoint(0);
    ASSERT_TRUE(at);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, *at);
    click("appConfirmConfirm");
    ASSERT_TRUE(spinUntil([&] { return list->codes()->rowCount() == 5 && list->codes()->code(0).status == QStringLiteral("CANCELLED"); }, 5000));
    EXPECT_FALSE(list->cancelPoint(0));
    EXPECT_FALSE(list->codes()->matrix(0));
}
