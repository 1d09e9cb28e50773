// The company treasury as a new user walks it in the "dev" program: in the company workspace,
// withdraw from the treasury to a bank account, generate a report, then approve a colleague's
// request and see that it now waits for one more member.

#include "company_journey_support.h"

#include "app/core/widgets/app_text.h"

using test_support::spinUntil;

namespace {
class TreasuryJourney : public journey::CompanyWorkspaceJourney {};
}  // namespace

TEST_F(TreasuryJourney, WithdrawReportAndApprove) {
    enterCompanyWorkspace();
    if (HasFatalFailure()) return;

    // The treasury: where the money is, then a withdrawal to a bank account.
    click("ws_nav_company.treasury");
    ASSERT_TRUE(reaches(QStringLiteral("/workspaces/company/treasury")));
    ASSERT_TRUE(find<QWidget>("treasuryBreakdown"));
    click("openSettle");
    typeIn("settleAmount", QStringLiteral("2,500"));
    typeIn("settleRef", QStringLiteral("EG380019000500000000263180002"));
    click("doSettle");
    ASSERT_TRUE(find<QWidget>("appConfirmDialog"));
    ASSERT_TRUE(confirm("confirmSettle"));
    pinIfAsked();
    ASSERT_TRUE(find<QWidget>("settleRequested"));
    closeSheets();
    // The breakdown follows: the amount left the available figure.
    EXPECT_TRUE(spinUntil([&] {
        QWidget* breakdown = find<QWidget>("treasuryBreakdown", 100);
        if (!breakdown) return false;
        for (auto* t : breakdown->findChildren<QLabel*>())
            if (t->text().contains(QStringLiteral("182,000.00"))) return true;
        return false;
    }, 3000));
    // The operating balance's last movement is the withdrawal now, no longer the card top-up.
    const auto shows = [&](const QString& line) {
        for (AppText* t : app->findChildren<AppText*>())
            if (t->isVisible() && t->text() == line) return true;
        return false;
    };
    EXPECT_TRUE(spinUntil([&] { return !shows(QStringLiteral("آخر حركة: إيداع")); }, 3000));
    EXPECT_TRUE(shows(QStringLiteral("آخر حركة: قيدٌ مالي")));

    // A report over the last thirty days.
    click("reportType_TRANSACTIONS");
    click("generateReport");
    auto* result = find<AppText>("reportResult");
    ASSERT_TRUE(result);
    EXPECT_TRUE(result->text().startsWith(QStringLiteral("صدر التقرير: 42 سطرًا بإجمالي ")));

    // A colleague's request: approve it; it then waits for another member.
    click("ws_nav_company.approvals");
    ASSERT_TRUE(reaches(QStringLiteral("/workspaces/company/approvals")));
    ASSERT_TRUE(find<QWidget>("approvalWaitsOther_approval-4"));  // the user's own request
    click("approve_approval-1");
    pinIfAsked();
    auto* waits = find<AppText>("approvalWaitsOther_approval-1");
    ASSERT_TRUE(waits);
    EXPECT_EQ(waits->text(), QStringLiteral("اعتمدتَها، وتنتظر اعتمادًا آخر"));
    EXPECT_TRUE(find<AppText>("approvalState_approval-1")->text().endsWith(QStringLiteral("وافق عضوٌ واحد من اثنين")));

    // The audit shows the withdrawal first.
    click("ws_nav_company.audit");
    ASSERT_TRUE(reaches(QStringLiteral("/workspaces/company/audit")));
    ASSERT_TRUE(find<QWidget>("auditEntry_0"));
    leaveByEsc(QStringLiteral("/workspaces/company/approvals"));
}
