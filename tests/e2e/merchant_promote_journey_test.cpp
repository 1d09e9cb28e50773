// Promoting the store by hand: a campaign started for a product through its sheet, the sample
// campaign paused, resumed and cancelled, and an advert uploaded from a video file.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QFile>
#include <QTemporaryDir>

#include "e2e/merchant_journey_support.h"

using test_support::spinUntil;

using MerchantPromoteJourney = journey::StoreJourney;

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
    ASSERT_TRUE(confirm());
    EXPECT_TRUE(spinUntil([&] {
        AppSnackBar* bar = AppSnackHost::of(app.get())->current();
        return bar && bar->message().startsWith(QStringLiteral("أُلغيت الحملة وأُعيد "));
    }, 5000));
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
