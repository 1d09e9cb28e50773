// Running the store as a new user walks it: the sample store's pay codes, a sale raised as a
// per-sale code and shown as QR, and a waiting request cancelled from its card.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include "app/core/widgets/qr_code_view.h"
#include "app/features/merchant/home/presentation/products_screen.h"
#include "app/features/merchant/ops/presentation/merchant_qr_screen.h"
#include "e2e/merchant_journey_support.h"

using test_support::spinUntil;

using MerchantOpsJourney = journey::StoreJourney;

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

TEST_F(MerchantOpsJourney, AProductsSaleIsCollectedWithACodeToScan) {
    openTheStore();
    app->router()->push(QStringLiteral("/workspaces/merchant/products"));
    ASSERT_TRUE(reaches(QStringLiteral("/workspaces/merchant/products")));
    auto* grid = find<merchant_home::DealCardGrid>("merchantDealGrid");
    ASSERT_TRUE(grid);
    ASSERT_TRUE(spinUntil([&] { return grid->cards()->rowCount() == 2; }, 5000));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->cards()->index(0)).center());
    ASSERT_TRUE(find<QWidget>("merchantProductDetail"));
    click("merchantProductDetailCollect");
    ASSERT_TRUE(find<QWidget>("collectSheet"));
    click("collectQr");
    auto* code = find<QLabel>("collectQrImage");
    ASSERT_TRUE(code);
    EXPECT_FALSE(code->pixmap().isNull());
    EXPECT_TRUE(find<QWidget>("collectQrNote"));
    click("copyCollectQr");
    EXPECT_TRUE(says(QStringLiteral("نُسخ الرابط")));
}
