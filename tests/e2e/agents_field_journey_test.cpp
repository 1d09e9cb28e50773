// The field agent's road as a new user walks it in the "dev" program: from the account page's
// testing tools to the line hand-overs, directions to one, and recording that it was delivered.

#include "e2e/workspace_journey_support.h"

#include "app/core/widgets/app_text.h"
#include "app/features/agents/field/field_agent_views.h"

namespace {

class AgentsFieldJourney : public journey::WorkspaceJourney {};

}  // namespace

TEST_F(AgentsFieldJourney, HandOverTheSampleLine) {
    signedIn();
    if (HasFatalFailure()) return;
    click("homeNav_profile");
    ASSERT_TRUE(find<QWidget>("accountPage"));
    QWidget* tools = find<QWidget>("accountTestingFieldAgent");
    ASSERT_TRUE(tools);
    hands::scrollWidgetIntoView(app.get(), tools);
    ASSERT_TRUE(hands.clickWidget(tools));
    ASSERT_TRUE(reaches(QStringLiteral("/field-agent/free-line/tasks")));

    // The two sample hand-overs; the first is still on its way.
    auto* list = find<field_agent::TaskListView>("fieldAgentTaskList");
    ASSERT_TRUE(list);
    ASSERT_EQ(list->model()->rowCount(), 2);
    EXPECT_FALSE(list->tasks()[0].deliveryState.fieldAgentAcknowledged);
    ASSERT_TRUE(clickRow(list, 0));
    ASSERT_TRUE(reaches(QStringLiteral("/field-agent/free-line/tasks/RES-7301")));

    // A desktop that will not open the map says so; then directions open the web map over
    // https, at the place's coordinates.
    opener->systemAccepts = false;
    click("fieldAgentDirections");
    EXPECT_TRUE(says(QStringLiteral("تعذّر فتح الخريطة. حاول مرة أخرى لاحقًا.")));
    opener->systemAccepts = true;
    opener->openedLinks.clear();
    click("fieldAgentDirections");
    ASSERT_TRUE(test_support::spinUntil([&] { return !opener->openedLinks.isEmpty(); }));
    EXPECT_EQ(opener->openedLinks.last().scheme(), QStringLiteral("https"));
    EXPECT_TRUE(opener->openedLinks.last().query(QUrl::FullyDecoded).contains(QStringLiteral("30.0444,31.2357")));

    click("fieldAgentAck");
    EXPECT_TRUE(says(QStringLiteral("تم تسجيل تسليم الخط بنجاح.")));
    ASSERT_TRUE(find<QWidget>("fieldAgentAckDone"));
    auto* done = find<AppText>("fieldAgentAckDoneText");
    ASSERT_TRUE(done);
    EXPECT_EQ(done->text(), QStringLiteral("تم تأكيد تسليم الخط."));
    // The button is gone: the line cannot be handed over twice.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (QWidget* b : app->findChildren<QWidget*>(QStringLiteral("fieldAgentAck"))) EXPECT_FALSE(b->isVisible());

    // Back on the list, which loaded again: the hand-over is recorded there too.
    click("fieldAgentTaskBack");
    ASSERT_TRUE(reaches(QStringLiteral("/field-agent/free-line/tasks")));
    EXPECT_TRUE(test_support::spinUntil([&] {
        for (auto* again : app->findChildren<field_agent::TaskListView*>(QStringLiteral("fieldAgentTaskList")))
            if (again->isVisible() && !again->tasks().empty() && again->tasks()[0].deliveryState.fieldAgentAcknowledged) return true;
        return false;
    }));
}
