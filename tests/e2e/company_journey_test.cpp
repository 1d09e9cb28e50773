// The company road as a new user walks it in the "dev" program: switch to the company
// workspace, invite a member, pay a supplier deal and confirm its receipt, top the treasury up by card.

#include "company_journey_support.h"

using test_support::spinUntil;

namespace {
class CompanyJourney : public journey::CompanyWorkspaceJourney {};
}  // namespace

TEST_F(CompanyJourney, TeamDealsAndTopUp) {
    // The header's chip offers the company; picking it makes the company's overview the home.
    enterCompanyWorkspace();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(find<QWidget>("companyTreasuryPanel", 5000));

    // The team: invite a colleague by phone; the code comes back to pass on.
    click("ws_nav_company.members");
    ASSERT_TRUE(reaches(QStringLiteral("/workspaces/company/members")));
    click("inviteMember");
    typeIn("invitePhone", QStringLiteral("01112223334"));
    click("inviteRole_COMPANY_FINANCE");
    click("submitInvite");
    ASSERT_TRUE(find<QLabel>("inviteToken"));
    click("copyInviteToken");
    EXPECT_TRUE(says(QStringLiteral("نُسخ رمز الدعوة")));
    closeSheets();

    // The deals: pay the accepted one from the treasury, then confirm its receipt.
    click("ws_nav_company.deals");
    ASSERT_TRUE(reaches(QStringLiteral("/workspaces/company/deals")));
    ASSERT_TRUE(find<QWidget>("companyDealsPanel"));
    click("companyDealPay_company-deal-1");
    pinIfAsked();
    EXPECT_TRUE(says(QStringLiteral("دُفعت الصفقة من رصيد الشركة، والمال محفوظ حتى تستلم")));
    auto* confirm = find<QAbstractButton>("companyDealConfirm_company-deal-1");
    ASSERT_TRUE(confirm);
    ASSERT_TRUE(hands.clickWidget(confirm));
    pinIfAsked();
    EXPECT_TRUE(says(QStringLiteral("أكّدت الاستلام، ووصل المال للمورّد")));
    // The deal reads as completed and offers neither action any more.
    ASSERT_TRUE(find<QWidget>("companyDeal_company-deal-1"));
    EXPECT_TRUE(spinUntil([&] {
        for (auto* b : app->findChildren<QAbstractButton*>())
            if (b->isVisible() && (b->objectName() == u"companyDealConfirm_company-deal-1" || b->objectName() == u"companyDealPay_company-deal-1"))
                return false;
        return true;
    }));

    // A new deal for a supplier who gets a link.
    click("companyDealNew");
    typeIn("companyDealTitle", QStringLiteral("Printer paper"));
    typeIn("companyDealAmount", QStringLiteral("1,250"));
    click("companyDealCreate");
    EXPECT_TRUE(says(QStringLiteral("فُتحت الصفقة. تُدفع بعد أن يقبلها المورّد.")));
    ASSERT_TRUE(find<QAbstractButton>("companyDealLink_company-deal-new-1"));

    // The card top-up: the secure page opens and the sheet waits for the credit.
    click("companyTopup");
    typeIn("companyTopupAmount", QStringLiteral("500"));
    click("companyTopupStart");
    ASSERT_TRUE(spinUntil([&] { return opener->openedLinks.size() == 1; }, 5000));
    EXPECT_EQ(opener->openedLinks.front().scheme(), QStringLiteral("https"));
    EXPECT_TRUE(says(QStringLiteral("أُضيف المبلغ إلى خزينة الشركة"), 12000));
    EXPECT_TRUE(noSheet());
    // Back to the overview by the page's arrow.
    leaveByArrow(QStringLiteral("/workspaces/company/members"));
}
