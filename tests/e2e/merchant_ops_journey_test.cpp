// Running the store by hand: the store entered from the header's switcher, a ready deal added
// to the showroom, a per-sale code raised, shown as QR and its request cancelled, a sale
// collected with a code to scan; and the ways back from each page.
#include <gtest/gtest.h>

#include "app/features/merchant/home/presentation/products_screen.h"
#include "app/features/merchant/ops/presentation/merchant_qr_screen.h"
#include "e2e/merchant_journey_support.h"

using test_support::spinUntil;

using MerchantOpsJourney = journey::StoreJourney;

TEST_F(MerchantOpsJourney, AReadyDealIsAddedAndAPerSaleCodeRaisedAndCancelled) {
    openTheStore();
    if (HasFatalFailure()) return;

    // The showroom from the bottom bar: a ready deal with its name, price and quantity.
    ASSERT_TRUE(tap(QStringLiteral("المعرض")));
    ASSERT_TRUE(reaches(QStringLiteral("/workspaces/merchant/products")));
    auto* grid = find<merchant_home::DealCardGrid>("merchantDealGrid");
    ASSERT_TRUE(grid);
    ASSERT_TRUE(spinUntil([&] { return grid->cards()->rowCount() == 2; }, 5000));
    ASSERT_TRUE(tap(QStringLiteral("أضف صفقة جاهزة")));
    ASSERT_TRUE(fill(QStringLiteral("اسم الصفقة"), QStringLiteral("Desk lamp")));
    ASSERT_TRUE(fill(QStringLiteral("السعر بالجنيه"), QStringLiteral("450")));
    ASSERT_TRUE(fill(QStringLiteral("الكمّية المتاحة"), QStringLiteral("3")));
    ASSERT_TRUE(tap(QStringLiteral("حفظ")));
    EXPECT_TRUE(says(QStringLiteral("حُفظت الصفقة.")));
    EXPECT_TRUE(noSheet());
    EXPECT_TRUE(spinUntil([&] { return grid->cards()->rowCount() == 3; }, 5000));
    EXPECT_TRUE(me.sees(QStringLiteral("Desk lamp")));
    // The bottom bar's first entry is the store's home.
    ASSERT_TRUE(tap(QStringLiteral("المتجر")));
    ASSERT_TRUE(reaches(QStringLiteral("/home")));

    // The frame's strip opens the pay codes; the per-sale codes are the second tab.
    ASSERT_TRUE(tap(QStringLiteral("رمز الدفع")));
    ASSERT_TRUE(reaches(QStringLiteral("/workspaces/merchant/qr")));
    ASSERT_TRUE(tap(QStringLiteral("رمز بيعة")));
    auto* list = find<DynamicCodesView>("dynamicCodesList");
    ASSERT_TRUE(list);
    ASSERT_TRUE(spinUntil([&] { return list->codes()->rowCount() == 4; }, 5000));

    // A sale of 250 pounds: its code shows as QR and joins the list on top.
    ASSERT_TRUE(tap(QStringLiteral("رمز لبيعة")));
    ASSERT_TRUE(fill(QStringLiteral("المبلغ بالجنيه"), QStringLiteral("250")));
    ASSERT_TRUE(fill(QStringLiteral("ما هي؟"), QStringLiteral("Lamp")));
    ASSERT_TRUE(tap(QStringLiteral("أنشئه")));
    ASSERT_TRUE(tap(QStringLiteral("تمام"), 8000));
    ASSERT_TRUE(spinUntil([&] { return list->codes()->rowCount() == 5; }, 5000));
    EXPECT_EQ(list->codes()->code(0).description, std::optional<QString>(QStringLiteral("Lamp")));

    // Its card's "Cancel the request" asks first; "Confirm" cancels it.
    ASSERT_TRUE(tap(QStringLiteral("ألغِ الطلب")));
    ASSERT_TRUE(tap(QStringLiteral("تأكيد")));
    ASSERT_TRUE(spinUntil([&] { return list->codes()->code(0).status == QStringLiteral("CANCELLED"); }, 5000));
    EXPECT_FALSE(list->codes()->matrix(0));

    // Back to the store's home by the page's arrow.
    leaveByArrow(QStringLiteral("/home"));
}

TEST_F(MerchantOpsJourney, AProductsSaleIsCollectedWithACodeToScanAndEveryPageLeft) {
    openTheStore();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(tap(QStringLiteral("المعرض")));
    ASSERT_TRUE(reaches(QStringLiteral("/workspaces/merchant/products")));
    auto* grid = find<merchant_home::DealCardGrid>("merchantDealGrid");
    ASSERT_TRUE(grid);
    ASSERT_TRUE(spinUntil([&] { return grid->cards()->rowCount() == 2; }, 5000));
    const QString first = grid->cards()->data(grid->cards()->index(0), Qt::DisplayRole).toString();
    ASSERT_FALSE(first.isEmpty());
    // The clip suggestions stand above the grid: the page is turned down to the cards.
    hands::scrollWidgetIntoView(app.get(), grid->viewport());
    if (!hands.locate(first, false, 500)) ASSERT_TRUE(clickRow(grid, 0));
    else ASSERT_TRUE(tap(first));
    ASSERT_TRUE(tap(QStringLiteral("اقبض ثمنه")));
    ASSERT_TRUE(tap(QStringLiteral("رمزٌ يُمسح الآن")));
    auto* code = find<QLabel>("collectQrImage");
    ASSERT_TRUE(code);
    EXPECT_FALSE(code->pixmap().isNull());
    ASSERT_TRUE(tap(QStringLiteral("انسخ الرابط")));
    EXPECT_TRUE(says(QStringLiteral("نُسخ الرابط")));
    // Esc closes the sheet first, then leaves the page.
    me.press(Qt::Key_Escape);
    ASSERT_TRUE(noSheet());
    EXPECT_EQ(path(), QStringLiteral("/workspaces/merchant/products"));
    leaveByEsc(QStringLiteral("/home"));

    // The page's arrow leaves a strip page too.
    ASSERT_TRUE(tap(QStringLiteral("رمز الدفع")));
    ASSERT_TRUE(reaches(QStringLiteral("/workspaces/merchant/qr")));
    leaveByArrow(QStringLiteral("/home"));
}
