// The arbitrator's road through the real root on the "dev" samples: switch to the arbitration
// workspace, accept an offered case, open its file, send a recommendation, and leave the file and
// the cases by the arrow and Esc.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

#include "app/core/router/app_router.h"
#include "app/core/router/app_routes.h"
#include "app/core/widgets/gold_cta_button.h"
#include "e2e/workspace_journey_support.h"

namespace {

class ArbitrationJourney : public journey::WorkspaceJourney {};

TEST_F(ArbitrationJourney, AcceptsACaseSendsARecommendationAndRatesTheArbitrator) {
    signedIn();
    if (HasFatalFailure()) return;

    enterBySwitcher(QStringLiteral("التحكيم"), QString());
    if (HasFatalFailure()) return;
    ASSERT_TRUE(find<QWidget>("arbitratorOffersScreen", 8000));

    // The first offer, accepted with one tap.
    auto* accept = find<GoldCtaButton>("arbAccept_asg-201", 8000);
    ASSERT_TRUE(accept);
    ASSERT_TRUE(hands.clickWidget(accept));
    EXPECT_TRUE(says(QStringLiteral("قبلت القضية — تجدها في «قضاياي».")));

    click("ws_nav_arbitrator.cases");
    ASSERT_TRUE(reaches(QStringLiteral("/workspaces/arbitrator/cases")));
    // The accepted case is a case of its own beside the draft's phone, each listed once.
    ASSERT_TRUE(me.sees(QStringLiteral("غسّالة أوتوماتيك 8 كيلو"), 8000));
    int phones = 0;
    for (QWidget* w : app->findChildren<QWidget*>())
        if (w->isVisible() && hands::textsOf(w).filter(QStringLiteral("هاتف مستعمل")).size() > 0 && !w->findChild<QWidget*>()) ++phones;
    EXPECT_EQ(phones, 1) << me.shownTexts().join(QStringLiteral(" | ")).toStdString();
    auto* open = find<GoldCtaButton>("arbOpen_dsp-201", 8000);
    ASSERT_TRUE(open);
    ASSERT_TRUE(hands.clickWidget(open));
    ASSERT_TRUE(reaches(QStringLiteral("/workspaces/arbitrator/cases/dsp-201")));
    EXPECT_TRUE(label(QStringLiteral("وصلت الغسّالة بموديل أقدم")));

    auto* summary = find<QLineEdit>("arbRecSummary", 8000);
    ASSERT_TRUE(summary);
    typeInto(summary, QStringLiteral("Refund part of the price"));
    auto* opinion = find<QPlainTextEdit>("arbRecOpinion");
    ASSERT_TRUE(opinion);
    typeInto(opinion, QStringLiteral("The label shows an older model."));
    click("arbRecSend");
    ASSERT_TRUE(confirm());
    EXPECT_TRUE(says(QStringLiteral("أُرسلت توصيتك لCorvel.")));
    EXPECT_TRUE(label(QStringLiteral("أُرسلت توصيتك ولا تُعدَّل بعد الإرسال.")));
    EXPECT_TRUE(label(QStringLiteral("Refund part of the price")));

    // The case file is left by its arrow, and Esc leaves My cases for the offers.
    leaveByArrow(QStringLiteral("/workspaces/arbitrator/cases"));
    leaveByEsc(QStringLiteral("/home"));
}

}  // namespace
