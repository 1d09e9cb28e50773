// One treasury on every company page, as a new user meets it in the "dev" program: the overview
// and the treasury tell the same operating balance, a supplier deal asks for the PIN before it
// pays, a cancelled PIN moves nothing, and the paid amount leaves both figures at once.

#include "company_journey_support.h"

using test_support::spinUntil;

namespace {

class CompanyBooksJourney : public journey::CompanyWorkspaceJourney {
protected:
    // Whether the panel named `panel` shows a row that reads `amount`.
    bool panelShows(const char* panel, const QString& amount) {
        return spinUntil([&] {
            for (QWidget* p : app->findChildren<QWidget*>(QString::fromLatin1(panel)))
                if (p->isVisible() && me.shownTexts(p).join(QLatin1Char('|')).contains(amount)) return true;
            return false;
        }, 3000);
    }
    void overviewAndTreasuryShow(const QString& operational, const QString& escrow) {
        click("ws_nav_company.home");
        ASSERT_TRUE(find<QWidget>("companyOverviewScreen"));
        EXPECT_TRUE(panelShows("companyTreasuryPanel", operational)) << "overview: " << operational.toStdString();
        EXPECT_TRUE(panelShows("companyTreasuryPanel", escrow)) << "overview: " << escrow.toStdString();
        click("ws_nav_company.treasury");
        ASSERT_TRUE(reaches(QStringLiteral("/workspaces/company/treasury")));
        EXPECT_TRUE(panelShows("treasuryBreakdown", operational)) << "treasury: " << operational.toStdString();
        EXPECT_TRUE(panelShows("treasuryBreakdown", escrow)) << "treasury: " << escrow.toStdString();
    }
    bool pinSheetShown(int ms) {
        return spinUntil([&] {
            for (QWidget* w : app->findChildren<QWidget*>(QStringLiteral("walletPinTitle")))
                if (w->isVisible()) return true;
            return false;
        }, ms);
    }
};

}  // namespace

TEST_F(CompanyBooksJourney, ADealPaidFromTheTreasuryLeavesEveryFigureAtOnce) {
    enterCompanyWorkspace();
    if (HasFatalFailure()) return;
    overviewAndTreasuryShow(QStringLiteral("184,500.00"), QStringLiteral("9,600.00"));
    if (HasFatalFailure()) return;

    // Paying the supplier asks for the PIN; Esc cancels it and nothing moves.
    click("ws_nav_company.deals");
    ASSERT_TRUE(reaches(QStringLiteral("/workspaces/company/deals")));
    click("companyDealPay_company-deal-1");
    ASSERT_TRUE(pinSheetShown(5000)) << "the deal paid without the PIN";
    me.press(Qt::Key_Escape);
    ASSERT_TRUE(noSheet());
    ASSERT_TRUE(find<QAbstractButton>("companyDealPay_company-deal-1")) << "still to be paid";
    overviewAndTreasuryShow(QStringLiteral("184,500.00"), QStringLiteral("9,600.00"));
    if (HasFatalFailure()) return;

    // With the PIN it pays: 45,000.00 leaves the operating balance into escrow, on both pages.
    click("ws_nav_company.deals");
    ASSERT_TRUE(reaches(QStringLiteral("/workspaces/company/deals")));
    click("companyDealPay_company-deal-1");
    ASSERT_TRUE(pinSheetShown(5000));
    pinIfAsked();
    EXPECT_TRUE(says(QStringLiteral("دُفعت الصفقة من رصيد الشركة، والمال محفوظ حتى تستلم")));
    overviewAndTreasuryShow(QStringLiteral("139,500.00"), QStringLiteral("54,600.00"));
}
