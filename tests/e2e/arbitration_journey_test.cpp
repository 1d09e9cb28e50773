// The arbitrator's road through the real root on the "dev" samples: switch to the arbitration
// workspace, accept an offered case, open its file, send a recommendation, then, as a party of a
// deal an arbitrator ruled, rate the arbitrator from the dispute page.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

#include "app/core/router/app_router.h"
#include "app/core/router/app_routes.h"
#include "app/core/widgets/gold_cta_button.h"
#include "e2e/journey_support.h"

namespace {

class ArbitrationJourney : public journey::RootJourney {};

TEST_F(ArbitrationJourney, AcceptsACaseSendsARecommendationAndRatesTheArbitrator) {
    start(AppWindow::main);
    signInWithTheShownCode();
    ASSERT_TRUE(reaches(QStringLiteral("/home")));

    click("workspaceSwitcherChip");
    QWidget* arbitration = find<QWidget>("workspace_ARBITRATOR");
    ASSERT_TRUE(arbitration);
    QTest::mouseClick(arbitration, Qt::LeftButton);
    ASSERT_TRUE(find<QWidget>("arbitratorOffersScreen", 8000));

    // The first offer, accepted with one tap.
    auto* accept = find<GoldCtaButton>("arbAccept_asg-201", 8000);
    ASSERT_TRUE(accept);
    accept->click();
    EXPECT_TRUE(says(QStringLiteral("قبلت القضية — تجدها في «قضاياي».")));

    click("ws_nav_arbitrator.cases");
    ASSERT_TRUE(reaches(QStringLiteral("/workspaces/arbitrator/cases")));
    auto* open = find<GoldCtaButton>("arbOpen_dsp-201", 8000);
    ASSERT_TRUE(open);
    open->click();
    ASSERT_TRUE(reaches(QStringLiteral("/workspaces/arbitrator/cases/dsp-201")));
    EXPECT_TRUE(label(QStringLiteral("وصل الجهاز بشاشة مخدوشة")));

    auto* summary = find<QLineEdit>("arbRecSummary", 8000);
    ASSERT_TRUE(summary);
    QTest::keyClicks(summary, QStringLiteral("Refund part of the price"));
    auto* opinion = find<QPlainTextEdit>("arbRecOpinion");
    ASSERT_TRUE(opinion);
    QTest::keyClicks(opinion, QStringLiteral("The unboxing photos show the scratch."));
    find<GoldCtaButton>("arbRecSend")->click();
    click("appConfirmConfirm");
    EXPECT_TRUE(says(QStringLiteral("أُرسلت توصيتك لCorvel.")));
    EXPECT_TRUE(label(QStringLiteral("أُرسلت توصيتك ولا تُعدَّل بعد الإرسال.")));
    EXPECT_TRUE(label(QStringLiteral("Refund part of the price")));

    // A party of a ruled deal follows the dispute's link and rates the arbitrator.
    app->router()->push(AppRoutes::tradeDisputePath(QStringLiteral("trade-demo-ruled")));
    click("disputeRateArbitrator");
    ASSERT_TRUE(find<QWidget>("rateArbitratorSheet"));
    click("arbStar_4");
    auto* comment = find<QPlainTextEdit>("arbRateComment");
    ASSERT_TRUE(comment);
    QTest::keyClicks(comment, QStringLiteral("Clear and neutral"));
    find<GoldCtaButton>("arbRateSend")->click();
    EXPECT_TRUE(says(QStringLiteral("شكرًا، وصل تقييمك.")));
    // A second rating of the same dispute is refused, and the sheet keeps what was typed.
    click("disputeRateArbitrator");
    auto* again = find<QPlainTextEdit>("arbRateComment");
    ASSERT_TRUE(again);
    QTest::keyClicks(again, QStringLiteral("Again"));
    find<GoldCtaButton>("arbRateSend")->click();
    EXPECT_TRUE(says(QStringLiteral("قيّمت هذا المحكّم من قبل.")));
    EXPECT_EQ(again->toPlainText(), QStringLiteral("Again"));
}

}  // namespace
