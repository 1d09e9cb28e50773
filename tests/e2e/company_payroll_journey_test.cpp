// The payroll road as a new user walks it in the "dev" program: in the company workspace,
// create a batch for a linked employee and pay it from the treasury; then, as an employee,
// accept a company's invitation in My salaries and receive a salary with its receipt.

#include "company_journey_support.h"

#include "app/core/widgets/app_card.h"
#include "app/core/widgets/modal_overlay.h"

using test_support::spinUntil;

namespace {

class PayrollJourney : public journey::CompanyWorkspaceJourney {};

}  // namespace

TEST_F(PayrollJourney, BatchPaidThenSalaryReceived) {
    enterCompanyWorkspace();
    if (HasFatalFailure()) return;

    // The payroll page from the overview's quick actions.
    click("quick_company.payroll");
    ASSERT_TRUE(reaches(QStringLiteral("/workspaces/company/payroll")));
    ASSERT_TRUE(find<QWidget>("payrollEmp_link-1"));
    ASSERT_TRUE(find<QWidget>("payrollSummary"));
    // The summary before: September's salaries received, nothing waiting.
    EXPECT_TRUE(me.sees(QStringLiteral("21,500.00")));
    EXPECT_TRUE(me.sees(QStringLiteral("ينتظر استلام الموظفين (0)")));

    // A new batch: a name and one employee's amount; the other linked employee is left out.
    click("payrollNewBatch");
    ASSERT_TRUE(typeIn("payrollBatchRef", QStringLiteral("November salary")));
    typeIn("payrollAmount_user-11", QStringLiteral("12,500"));
    click("payrollBatchCreate");
    EXPECT_TRUE(says(QStringLiteral("أُنشئ الكشف. اضغط «اصرف الآن» لدفعه من الخزينة.")));
    EXPECT_FALSE(ModalOverlay::topmostOver(app.get()));

    // Pay it now; it reads as paid, waiting for the employee to receive.
    click("payrollPay_batch-new-1");
    pinIfAsked();
    EXPECT_TRUE(says(QStringLiteral("صُرف الكشف. ينتظر كلّ موظف تأكيد استلامه.")));
    ASSERT_TRUE(find<QWidget>("payrollReceived_batch-new-1"));
    // The summary follows the paid batch without a refresh: paid out, and one salary waiting.
    EXPECT_TRUE(hands::scrollTo(me, QStringLiteral("34,000.00 جنيه"), 5000)) << me.shownTexts().join(QStringLiteral(" | ")).toStdString();
    EXPECT_TRUE(hands::scrollTo(me, QStringLiteral("ينتظر استلام الموظفين (1)")));
    EXPECT_TRUE(spinUntil([&] {
        for (auto* b : app->findChildren<QAbstractButton*>(QStringLiteral("payrollPay_batch-new-1")))
            if (b->isVisible()) return false;
        return true;
    }));

    // Its page lists the line waiting for the employee.
    QWidget* batch = find<QWidget>("payrollBatch_batch-new-1");
    ASSERT_TRUE(batch);
    // The row's card is what takes the press.
    ASSERT_TRUE(hands.clickWidget(batch->findChild<AppCard*>()));
    ASSERT_TRUE(reaches(QStringLiteral("/workspaces/company/payroll/batches/batch-new-1")));
    auto* lines = find<QListView>("payrollLineList");
    ASSERT_TRUE(lines);
    EXPECT_EQ(lines->model()->rowCount(), 1);

    // Back to the personal space: My salaries, from the account page.
    // Back to the personal space by the switcher: My salaries, from the account page.
    backToPersonal(QStringLiteral("شركتي"));
    if (HasFatalFailure()) return;
    ASSERT_TRUE(tap(QStringLiteral("حسابي")));
    ASSERT_TRUE(tap(QStringLiteral("رواتبي")));
    ASSERT_TRUE(reaches(QStringLiteral("/me/salaries")));

    click("payrollAccept_invite-token-1");
    EXPECT_TRUE(says(QStringLiteral("رُبطت بالشركة. ستصلك رواتبها هنا.")));
    ASSERT_TRUE(find<QAbstractButton>("payrollClaim_SH-0301-01"));

    click("payrollClaim_SH-0201-01");
    pinIfAsked();
    EXPECT_TRUE(says(QStringLiteral("أُضيف المبلغ إلى محفظتك")));
    QWidget* receipt = find<QWidget>("payrollReceipt");
    ASSERT_TRUE(receipt);
    auto* method = find<QWidget>("receiptMethodValue");
    ASSERT_TRUE(method);
    EXPECT_TRUE(me.sees(QStringLiteral("الرقم السري"))) << "the method in the language shown";
    EXPECT_TRUE(find<QWidget>("receiptCompany"));
    auto* hold = find<QLabel>("receiptHoldId");
    ASSERT_TRUE(hold);
    EXPECT_EQ(hold->text(), QStringLiteral("SH-0201-01"));
    hands.press(Qt::Key_Escape);
    ASSERT_TRUE(noSheet());
    // The received salary leaves the list; the other one still waits.
    EXPECT_TRUE(spinUntil([&] {
        for (auto* b : app->findChildren<QAbstractButton*>(QStringLiteral("payrollClaim_SH-0201-01")))
            if (b->isVisible()) return false;
        return true;
    }));
    EXPECT_TRUE(find<QAbstractButton>("payrollClaim_SH-0301-01"));
}
