// The agents road as a new user walks it in the "dev" program: from the account page's
// testing tools to the nearest agents, open the nearest one and review it.

#include "e2e/workspace_journey_support.h"

#include <QListView>
#include <QPlainTextEdit>

#include "app/core/widgets/modal_overlay.h"

using test_support::spinUntil;

namespace {

class AgentsJourney : public journey::WorkspaceJourney {};

}  // namespace

TEST_F(AgentsJourney, ReviewTheNearestAgent) {
    signedIn();
    if (HasFatalFailure()) return;
    click("homeNav_profile");
    ASSERT_TRUE(find<QWidget>("accountPage"));
    QWidget* tools = find<QWidget>("accountTestingAgents");
    ASSERT_TRUE(tools);
    hands::scrollWidgetIntoView(app.get(), tools);
    ASSERT_TRUE(hands.clickWidget(tools));
    ASSERT_TRUE(reaches(QStringLiteral("/agents")));

    // The sample places, nearest first; the first card opens its agent.
    auto* list = find<QListView>("nearbyAgentsList");
    ASSERT_TRUE(list);
    ASSERT_EQ(list->model()->rowCount(), 2);
    ASSERT_TRUE(clickRow(list, 0));
    ASSERT_TRUE(reaches(QStringLiteral("/agents/mock-place-1")));
    ASSERT_TRUE(find<QWidget>("agentPlaceHeader"));
    auto* reviews = find<QListView>("agentReviewsList");
    ASSERT_TRUE(reviews);
    EXPECT_EQ(reviews->model()->rowCount(), 2);

    // Four stars and a comment.
    click("agentWriteReview");
    ASSERT_TRUE(find<QWidget>("agentReviewSheet"));
    click("agentReviewStar_4");
    auto* comment = find<QPlainTextEdit>("agentReviewComment");
    ASSERT_TRUE(comment);
    typeInto(comment, QStringLiteral("Good service"));
    click("agentReviewSubmit");
    // Asked first, then sent.
    click("agentReviewConfirm");
    EXPECT_TRUE(says(QStringLiteral("شكراً لك، تم إرسال تقييمك.")));
    EXPECT_FALSE(ModalOverlay::topmostOver(app.get()));
    // The list came back from the server with the new review, and the button works again.
    auto* after = find<QListView>("agentReviewsList");
    ASSERT_TRUE(after);
    EXPECT_TRUE(spinUntil([&] { return after->model()->rowCount() == 3; }));
    auto* write = find<QAbstractButton>("agentWriteReview");
    ASSERT_TRUE(write);
    EXPECT_TRUE(spinUntil([&] { return write->isEnabled(); }));
    // The review counts in the place's rating, here and in the list of nearby agents.
    EXPECT_TRUE(hands.sees(QStringLiteral("4.6 (24)"))) << hands.shownTexts().join(QStringLiteral(" | ")).toStdString();
    leaveByArrow(QStringLiteral("/agents"));
    if (HasFatalFailure()) return;
    EXPECT_TRUE(hands.sees(QStringLiteral("4.6 (24)"), 8000)) << hands.shownTexts().join(QStringLiteral(" | ")).toStdString();
}
