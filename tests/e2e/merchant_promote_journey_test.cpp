// Promoting the store by hand: a campaign started for a product through its sheet, the sample
// campaign paused, resumed and cancelled, and an advert uploaded from a video file.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QTemporaryDir>

#include "app/features/merchant/home/presentation/products_screen.h"
#include "e2e/picked_photo.h"
#include "e2e/merchant_journey_support.h"

using test_support::spinUntil;

using MerchantPromoteJourney = journey::StoreJourney;

class MerchantProductPromoteJourney : public journey::StoreJourney {
protected:
    // Opens the products page's first card, turning the page past the clip suggestions.
    bool openFirstProduct() {
        auto* grid = find<merchant_home::DealCardGrid>("merchantDealGrid");
        if (!grid || !spinUntil([&] { return grid->cards()->rowCount() >= 1; }, 5000)) return false;
        const QString first = grid->cards()->data(grid->cards()->index(0), Qt::DisplayRole).toString();
        hands::scrollWidgetIntoView(app.get(), grid->viewport());
        const bool opened = hands.locate(first, false, 500) ? tap(first) : clickRow(grid, 0);
        return opened && find<QWidget>("merchantProductDetail", 5000) != nullptr;
    }
};

TEST_F(MerchantPromoteJourney, ACampaignForAProductAndAnAdvertFromAVideo) {
    openTheStore();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(tap(QStringLiteral("حملاتي")));
    ASSERT_TRUE(reaches(QStringLiteral("/workspaces/merchant/campaigns")));

    // A campaign for the first product with a budget of 150 pounds: the product is picked
    // from its list with the keyboard.
    ASSERT_TRUE(tap(QStringLiteral("أطلق حملة")));
    auto* product = find<QComboBox>("merchantCampaignProduct");
    ASSERT_TRUE(product);
    ASSERT_TRUE(hands.clickWidget(product));
    hands.press(Qt::Key_Down);
    hands.press(Qt::Key_Return);
    ASSERT_TRUE(spinUntil([&] { return product->currentIndex() == 1; }));
    ASSERT_TRUE(fill(QStringLiteral("الميزانية بالجنيه"), QStringLiteral("150")));
    // The sheet's heading says the same as its button.
    ASSERT_TRUE(hands.clickWidget(find<QWidget>("merchantCampaignSubmit")));
    EXPECT_TRUE(says(QStringLiteral("بدأت حملتك."), 5000));
    EXPECT_TRUE(noSheet());

    // The sample campaign: paused, resumed, then cancelled with its refundable budget returned.
    ASSERT_TRUE(tap(QStringLiteral("إيقاف مؤقّت")));
    ASSERT_TRUE(tap(QStringLiteral("استئناف")));
    ASSERT_TRUE(me.sees(QStringLiteral("إيقاف مؤقّت")));
    ASSERT_TRUE(tap(QStringLiteral("إلغاء الحملة")));
    ASSERT_TRUE(confirm("merchantCampaignCancelConfirm"));
    EXPECT_TRUE(saysOne([](const QString& m) { return m.startsWith(QStringLiteral("أُلغيت الحملة وأُعيد ")); }, 5000));
    EXPECT_TRUE(hands::scrollTo(me, QStringLiteral("ملغاة")));

    // An advert from a video file: its title asked, then uploaded and under review.
    leaveByArrow(QStringLiteral("/home"));
    ASSERT_TRUE(tap(QStringLiteral("إعلاناتي")));
    ASSERT_TRUE(reaches(QStringLiteral("/workspaces/merchant/adverts")));
    QTemporaryDir dir;
    QFile video(dir.filePath(QStringLiteral("shop tour.mp4")));
    ASSERT_TRUE(video.open(QIODevice::WriteOnly));
    video.write(QByteArray(4096, '\x01'));
    video.close();
    picker->picks.append({{video.fileName(), QStringLiteral("shop tour.mp4"), QStringLiteral("video/mp4"), video.size(), {}}});
    ASSERT_TRUE(tap(QStringLiteral("أضف إعلانًا")));
    ASSERT_TRUE(fill(QStringLiteral("عنوان الإعلان (اختياري)"), QStringLiteral("Shop tour")));
    ASSERT_TRUE(tap(QStringLiteral("ارفع")));
    EXPECT_TRUE(says(QStringLiteral("إعلانك قيد المراجعة."), 5000));
    leaveByEsc(QStringLiteral("/home"));
}


// A product promoted from its sheet: advertised in a published moment, an ad asked of the
// creators, a clip made of its photos; then the store's alerts and its showroom as buyers see it,
// with the seller's location, reached from the store's strip.
TEST_F(MerchantProductPromoteJourney, AProductIsAdvertisedAskedForAndClippedFromItsSheet) {
    openTheStore();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(tap(QStringLiteral("المعرض")));
    ASSERT_TRUE(reaches(QStringLiteral("/workspaces/merchant/products")));

    // A ready deal with a photo, which can become a clip; it is listed first.
    ASSERT_TRUE(tap(QStringLiteral("أضف صفقة جاهزة")));
    picker->picks.append({journey::pickedPhoto(QStringLiteral("lamp.png"))});
    click("merchantProductCoverPicker");
    ASSERT_TRUE(fill(QStringLiteral("اسم الصفقة"), QStringLiteral("Desk lamp")));
    ASSERT_TRUE(fill(QStringLiteral("السعر بالجنيه"), QStringLiteral("450")));
    ASSERT_TRUE(tap(QStringLiteral("حفظ")));
    EXPECT_TRUE(says(QStringLiteral("حُفظت الصفقة.")));
    ASSERT_TRUE(noSheet());

    ASSERT_TRUE(openFirstProduct());
    ASSERT_TRUE(tap(QStringLiteral("أعلن في لحظة")));
    EXPECT_TRUE(me.sees(QStringLiteral("أعلن عن الصفقة في لحظة")));
    me.press(Qt::Key_Escape);
    ASSERT_TRUE(noSheet());

    ASSERT_TRUE(openFirstProduct());
    ASSERT_TRUE(tap(QStringLiteral("أريد إعلانًا لهذا المنتج")));
    EXPECT_TRUE(me.sees(QStringLiteral("اطلب فيديو خاصًّا")));
    auto* asked = find<QLineEdit>("creatorRequestProduct");
    ASSERT_TRUE(asked);
    EXPECT_EQ(asked->text(), QStringLiteral("Desk lamp")) << "the request names the product";
    // The request stood above the product's sheet: Esc closes one, then the other.
    me.press(Qt::Key_Escape);
    ASSERT_TRUE(me.sees(QStringLiteral("أريد إعلانًا لهذا المنتج")));
    me.press(Qt::Key_Escape);
    ASSERT_TRUE(noSheet());

    ASSERT_TRUE(openFirstProduct());
    ASSERT_TRUE(tap(QStringLiteral("حوّله إلى مقطع في Zenvar")));
    EXPECT_TRUE(me.sees(QStringLiteral("اختر طريقة عرض منتجك"), 8000));
    // Left without publishing: the product's sheet is still there.
    me.press(Qt::Key_Escape);
    ASSERT_TRUE(me.sees(QStringLiteral("حوّله إلى مقطع في Zenvar")));
    me.press(Qt::Key_Escape);
    ASSERT_TRUE(noSheet());
    EXPECT_EQ(path(), QStringLiteral("/workspaces/merchant/products"));
    leaveByEsc(QStringLiteral("/home"));

    ASSERT_TRUE(tap(QStringLiteral("تنبيهاتي")));
    ASSERT_TRUE(reaches(QStringLiteral("/workspaces/merchant/notifications")));
    leaveByArrow(QStringLiteral("/home"));

    ASSERT_TRUE(tap(QStringLiteral("عين المشتري")));
    ASSERT_TRUE(me.sees(QStringLiteral("موقعك"), 8000));
    ASSERT_TRUE(find<QWidget>("sellerLocationSet"));
    leaveByAltArrow(QStringLiteral("/home"));
}
