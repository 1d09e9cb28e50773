// The personal tasks road as a new user walks it in the "dev" program: from the account page's
// testing tools to My tasks, open the task on offer, claim it, accept it and see where it stands.

#include "e2e/workspace_journey_support.h"

#include <QListView>

#include "app/core/widgets/app_text.h"
#include "app/core/widgets/painted_card_list.h"

using test_support::spinUntil;

namespace {

class AgentsTasksJourney : public journey::WorkspaceJourney {
protected:
    // The status the task's screen shows, once it has one.
    QString shownStatus() {
        auto* status = find<AppText>("taskStatus");
        return status ? status->text() : QString();
    }
};

}  // namespace

TEST_F(AgentsTasksJourney, ClaimAndAcceptTheTaskOnOffer) {
    signedIn();
    if (HasFatalFailure()) return;
    click("homeNav_profile");
    ASSERT_TRUE(find<QWidget>("accountPage"));
    QWidget* tools = find<QWidget>("accountTestingTasks");
    ASSERT_TRUE(tools);
    hands::scrollWidgetIntoView(app.get(), tools);
    ASSERT_TRUE(hands.clickWidget(tools));
    ASSERT_TRUE(reaches(QStringLiteral("/tasks")));

    // Both sections; the task on offer is the only card under "Tasks available to claim".
    ASSERT_TRUE(find<QWidget>("myTasksAssigned"));
    auto* claimable = find<PaintedCardList>("myTasksClaimableList");
    ASSERT_TRUE(claimable);
    ASSERT_EQ(claimable->model()->rowCount(), 1);
    EXPECT_EQ(claimable->cards().front().trailing->text, QStringLiteral("متاحة"));
    ASSERT_TRUE(clickRow(claimable, 0));
    ASSERT_TRUE(reaches(QStringLiteral("/tasks/TSK-5102")));
    EXPECT_EQ(shownStatus(), QStringLiteral("متاحة"));

    // Claiming it: the task is read again and now waits for acceptance.
    click("taskAction_claim");
    EXPECT_TRUE(says(QStringLiteral("تم تنفيذ الإجراء بنجاح.")));
    EXPECT_TRUE(spinUntil([&] { return shownStatus() == QStringLiteral("مسندة"); }));
    ASSERT_TRUE(find<QAbstractButton>("taskAction_reject"));
    click("taskAction_accept");
    EXPECT_TRUE(spinUntil([&] { return shownStatus() == QStringLiteral("مقبولة"); }));
    EXPECT_TRUE(find<QAbstractButton>("taskAction_start"));
    EXPECT_TRUE(find<QAbstractButton>("taskAction_reject"));

    // Back on the list, the card says the same.
    click("taskDetailBack");
    ASSERT_TRUE(reaches(QStringLiteral("/tasks")));
    EXPECT_TRUE(spinUntil([&] {
        auto* list = find<PaintedCardList>("myTasksClaimableList", 100);
        return list && !list->cards().empty() && list->cards().front().trailing->text == QStringLiteral("مقبولة");
    }));
}
