// Promoting the store as a new user walks it: a campaign started for a product through its
// sheet, the sample campaign paused, resumed and cancelled, and an advert uploaded from a video file.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "e2e/merchant_journey_support.h"

using test_support::spinUntil;

using MerchantPromoteJourney = journey::StoreJourney;

TEST_F(MerchantPromoteJourney, ACampaignForAProductAndAnAdvertFromAVideo) {
    openTheStore();
    click("wsTop_merchant.campaigns");
    ASSERT_TRUE(reaches(QStringLiteral("/workspaces/merchant/campaigns")));

    // A campaign for the first product with a budget of 150 pounds.
    click("merchantCampaignAdd");
    auto* product = find<QComboBox>("merchantCampaignProduct");
    ASSERT_TRUE(product);
    ASSERT_GT(product->count(), 1);
    product->setCurrentIndex(1);
    QTest::keyClicks(find<QLineEdit>("merchantCampaignBudget"), QStringLiteral("150"));
    click("merchantCampaignSubmit");
    EXPECT_TRUE(says(QStringLiteral("بدأت حملتك."), 5000));
    EXPECT_TRUE(spinUntil([&] {
        for (QWidget* w : app->findChildren<QWidget*>(QStringLiteral("merchantCampaignSheet")))
            if (w->isVisible()) return false;
        return true;
    }, 3000));

    // It joins the list beside the sample campaign.
    EXPECT_TRUE(find<QPushButton>("merchantCampaignToggle_c2"));

    // The sample campaign: paused, resumed, then cancelled with its refundable budget returned.
    click("merchantCampaignToggle_c1");
    ASSERT_TRUE(spinUntil([&] { return find<QPushButton>("merchantCampaignToggle_c1", 200)->text() == QStringLiteral("استئناف"); }, 5000));
    click("merchantCampaignToggle_c1");
    ASSERT_TRUE(spinUntil([&] { return find<QPushButton>("merchantCampaignToggle_c1", 200)->text() == QStringLiteral("إيقاف مؤقّت"); }, 5000));
    click("merchantCampaignCancel_c1");
    click("appConfirmConfirm");
    EXPECT_TRUE(spinUntil([&] {
        AppSnackBar* bar = AppSnackHost::of(app.get())->current();
        return bar && bar->message().startsWith(QStringLiteral("أُلغيت الحملة وأُعيد "));
    }, 5000)) << (AppSnackHost::of(app.get())->current() ? AppSnackHost::of(app.get())->current()->message().toStdString() : "no bar");
    EXPECT_TRUE(shows(QStringLiteral("ملغاة")));

    // An advert from a video file: its title asked, then uploaded and under review.
    app->router()->pop();
    ASSERT_TRUE(reaches(QStringLiteral("/home")));
    click("wsTop_merchant.adverts");
    ASSERT_TRUE(reaches(QStringLiteral("/workspaces/merchant/adverts")));
    QTemporaryDir dir;
    QFile video(dir.filePath(QStringLiteral("shop tour.mp4")));
    ASSERT_TRUE(video.open(QIODevice::WriteOnly));
    video.write(QByteArray(4096, '\x01'));
    video.close();
    picker->picks.append({{video.fileName(), QStringLiteral("shop tour.mp4"), QStringLiteral("video/mp4"), video.size(), {}}});
    click("merchantAdvertAdd");
    QTest::keyClicks(find<QLineEdit>("merchantAdvertTitle"), QStringLiteral("Shop tour"));
    click("merchantAdvertTitleOk");
    EXPECT_TRUE(says(QStringLiteral("إعلانك قيد المراجعة."), 5000));
}
