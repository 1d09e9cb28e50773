// The payroll road as a new user walks it in the "dev" program: in the company workspace,
// create a batch for a linked employee and pay it from the treasury; then, as an employee,
// accept a company's invitation in My salaries and receive a salary with its receipt.

#include "journey_support.h"

#include "app/core/widgets/app_card.h"
#include "app/core/widgets/modal_overlay.h"

using test_support::spinUntil;

namespace {

class PayrollJourney : public journey::RootJourney {};

}  // namespace

TEST_F(PayrollJourney, BatchPaidThenSalaryReceived) {
    start(AppWindow::main);
    signInWithTheShownCode();
    ASSERT_TRUE(reaches(QStringLiteral("/home")));

    click("workspaceSwitcherChip");
    QWidget* row = find<QWidget>("workspace_COMPANY");
    ASSERT_TRUE(row);
    QTest::mouseClick(row, Qt::LeftButton);
    ASSERT_TRUE(find<QWidget>("companyOverviewScreen", 5000));

    // The payroll page from the overview's quick actions.
    click("quick_company.payroll");
    ASSERT_TRUE(reaches(QStringLiteral("/workspaces/company/payroll")));
    ASSERT_TRUE(find<QWidget>("payrollEmp_link-1"));
    ASSERT_TRUE(find<QWidget>("payrollSummary"));

    // A new batch: a name and one employee's amount; the other linked employee is left out.
    click("payrollNewBatch");
    auto* name = find<QLineEdit>("payrollBatchRef");
    ASSERT_TRUE(name);
    QTest::keyClicks(name, QStringLiteral("November salary"));
    QTest::keyClicks(find<QLineEdit>("payrollAmount_user-11"), QStringLiteral("12,500"));
    click("payrollBatchCreate");
    EXPECT_TRUE(says(QStringLiteral("أُنشئ الكشف. اضغط «اصرف الآن» لدفعه من الخزينة.")));
    EXPECT_FALSE(ModalOverlay::topmostOver(app.get()));

    // Pay it now; it reads as paid, waiting for the employee to receive.
    click("payrollPay_batch-new-1");
    typeThePin();
    EXPECT_TRUE(says(QStringLiteral("صُرف الكشف. ينتظر كلّ موظف تأكيد استلامه.")));
    ASSERT_TRUE(find<QWidget>("payrollReceived_batch-new-1"));
    EXPECT_TRUE(spinUntil([&] {
        for (auto* b : app->findChildren<QAbstractButton*>(QStringLiteral("payrollPay_batch-new-1")))
            if (b->isVisible()) return false;
        return true;
    }));

    // Its page lists the line waiting for the employee.
    QWidget* batch = find<QWidget>("payrollBatch_batch-new-1");
    ASSERT_TRUE(batch);
    // The row's card is what takes the press.
    QTest::mouseClick(batch->findChild<AppCard*>(), Qt::LeftButton);
    ASSERT_TRUE(reaches(QStringLiteral("/workspaces/company/payroll/batches/batch-new-1")));
    auto* lines = find<QListView>("payrollLineList");
    ASSERT_TRUE(lines);
    EXPECT_EQ(lines->model()->rowCount(), 1);

    // Back to the personal space: My salaries, from the account page.
    click("workspaceSwitcherChip");
    QWidget* personal = find<QWidget>("workspace_personal");
    ASSERT_TRUE(personal);
    QTest::mouseClick(personal, Qt::LeftButton);
    ASSERT_TRUE(reaches(QStringLiteral("/home")));
    click("homeNav_profile");
    ASSERT_TRUE(find<QWidget>("accountPage"));
    QWidget* salaries = find<QWidget>("accountSalaries");
    ASSERT_TRUE(salaries);
    QTest::mouseClick(salaries, Qt::LeftButton);
    ASSERT_TRUE(reaches(QStringLiteral("/me/salaries")));

    click("payrollAccept_invite-token-1");
    EXPECT_TRUE(says(QStringLiteral("رُبطت بالشركة. ستصلك رواتبها هنا.")));
    ASSERT_TRUE(find<QAbstractButton>("payrollClaim_hold-301"));

    click("payrollClaim_hold-201");
    typeThePin();
    EXPECT_TRUE(says(QStringLiteral("أُضيف المبلغ إلى محفظتك")));
    QWidget* receipt = find<QWidget>("payrollReceipt");
    ASSERT_TRUE(receipt);
    auto* method = find<QWidget>("receiptMethodValue");
    ASSERT_TRUE(method);
    EXPECT_TRUE(find<QWidget>("receiptCompany"));
    auto* hold = find<QLabel>("receiptHoldId");
    ASSERT_TRUE(hold);
    EXPECT_EQ(hold->text(), QStringLiteral("hold-201"));
    ModalOverlay::topmostOver(app.get())->dismiss();
    // The received salary leaves the list; the other one still waits.
    EXPECT_TRUE(spinUntil([&] {
        for (auto* b : app->findChildren<QAbstractButton*>(QStringLiteral("payrollClaim_hold-201")))
            if (b->isVisible()) return false;
        return true;
    }));
    EXPECT_TRUE(find<QAbstractButton>("payrollClaim_hold-301"));
}
