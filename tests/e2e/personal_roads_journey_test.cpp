// More of a new user's personal roads by hand only, on the "dev" samples in a 1180x780 window:
// a contract opened from the home's contracts and left again, the account's name edited, a
// vault folder and a paper opened from the chat window and left by the back arrow and Escape.
#include <gtest/gtest.h>

#include <QAbstractItemView>

#include "e2e/hands_more.h"
#include "e2e/journey_support.h"

namespace {

class PersonalRoadsJourney : public journey::RootJourney {
};

TEST_F(PersonalRoadsJourney, OpensAContractAndComesBack) {
    start(AppWindow::main);
    ASSERT_TRUE(signInByHand());
    ASSERT_TRUE(reaches(QStringLiteral("/home")));
    ASSERT_TRUE(hands.click(QStringLiteral("العقود")));
    ASSERT_TRUE(reaches(QStringLiteral("/contracts")));
    ASSERT_TRUE(hands.click(QStringLiteral("تصميم هوية بصرية لمتجر إلكتروني"), 8000));
    ASSERT_TRUE(reaches(QStringLiteral("/contracts/contract-demo-1")));
    // The contract's own page: its number, value and the user among its parties.
    EXPECT_TRUE(hands.sees(QStringLiteral("KC-2026-000101"), 8000));
    EXPECT_TRUE(hands.sees(QStringLiteral("قيمة العقد: 4,500.00 جنيه مصري")));
    EXPECT_TRUE(hands.sees(QStringLiteral("(أنت)")));
    ASSERT_TRUE(backByArrow());
    ASSERT_TRUE(reaches(QStringLiteral("/contracts")));
    // The other contract, then Escape and Alt with the back arrow key lead home.
    ASSERT_TRUE(hands.click(QStringLiteral("توريد 200 علبة تغليف مطبوعة")));
    ASSERT_TRUE(test_support::spinUntil([&] { return app->router()->currentPath().startsWith(QStringLiteral("/contracts/contract-")) &&
                                                     app->router()->currentPath() != QStringLiteral("/contracts/contract-demo-1"); }, 8000));
    hands.press(Qt::Key_Escape);
    ASSERT_TRUE(reaches(QStringLiteral("/contracts")));
    hands.press(Qt::Key_Right, Qt::AltModifier);
    ASSERT_TRUE(reaches(QStringLiteral("/home")));
}

// The active sample contract's escrow deal is a deal of the deal page: opened from the contract,
// paid there from the wallet with the PIN, and the contract page, back under it, tells the same
// stage; the wallet holds the value once.
TEST_F(PersonalRoadsJourney, PaysAContractsEscrowOnItsDealPageAndTheContractAgrees) {
    start(AppWindow::main);
    ASSERT_TRUE(signInByHand());
    ASSERT_TRUE(reaches(QStringLiteral("/home")));
    ASSERT_TRUE(hands.click(QStringLiteral("العقود")));
    ASSERT_TRUE(reaches(QStringLiteral("/contracts")));
    ASSERT_TRUE(hands.click(QStringLiteral("توريد 200 علبة تغليف مطبوعة"), 8000));
    ASSERT_TRUE(reaches(QStringLiteral("/contracts/contract-demo-3")));
    ASSERT_TRUE(hands.sees(QStringLiteral("ادفع قيمة العقد في الضمان"), 8000));
    ASSERT_TRUE(hands::scrollAndClick(hands, QStringLiteral("افتح صفقة الضمان كاملة (التفاصيل والنزاعات)")));
    ASSERT_TRUE(reaches(QStringLiteral("/trades/trade-demo-escrow-contract-demo-3")));
    // The deal page knows the deal: the contract's title and value, waiting for the payer.
    EXPECT_TRUE(hands.sees(QStringLiteral("بانتظار الدفع"), 8000));
    EXPECT_TRUE(hands.sees(QStringLiteral("توريد 200 علبة تغليف مطبوعة")));
    EXPECT_TRUE(hands.sees(QStringLiteral("12,500.00")));
    ASSERT_TRUE(hands.click(QStringLiteral("دفع وحجز المبلغ في الضمان"), 8000));
    ASSERT_TRUE(hands.clickContaining(QStringLiteral("محفظة CorvelPay")));
    ASSERT_TRUE(confirm());
    typeThePin();
    EXPECT_TRUE(says(QStringLiteral("تم حجز المبلغ في الضمان"), 8000));
    EXPECT_TRUE(hands.sees(QStringLiteral("المبلغ محجوز بانتظار التزام البائع"), 8000));
    // Back on the contract: held, and nothing left to pay.
    hands.press(Qt::Key_Escape);
    ASSERT_TRUE(reaches(QStringLiteral("/contracts/contract-demo-3")));
    EXPECT_TRUE(hands.sees(QStringLiteral("مالك محجوز بأمان في الضمان"), 8000));
    EXPECT_TRUE(hands.stopsSeeing(QStringLiteral("ادفع قيمة العقد في الضمان")));
    // The wallet holds it once: 12,500 less to spend, 12,500 more in escrow, the same total.
    hands.press(Qt::Key_Escape);
    ASSERT_TRUE(reaches(QStringLiteral("/contracts")));
    hands.press(Qt::Key_Escape);
    ASSERT_TRUE(reaches(QStringLiteral("/home")));
    EXPECT_TRUE(hands.sees(QStringLiteral("متاح للاستخدام 8,840.00"), 8000));
    EXPECT_TRUE(hands.sees(QStringLiteral("في الضمان 14,325.00")));
}

// The wizard names its user as every other page does, never by the session's stand-in name.
TEST_F(PersonalRoadsJourney, TheContractWizardKnowsThePersonByTheirName) {
    start(AppWindow::main);
    ASSERT_TRUE(signInByHand());
    ASSERT_TRUE(reaches(QStringLiteral("/home")));
    ASSERT_TRUE(hands.click(QStringLiteral("العقود")));
    ASSERT_TRUE(reaches(QStringLiteral("/contracts")));
    ASSERT_TRUE(hands.click(QStringLiteral("إنشاء عقد"), 8000));
    ASSERT_TRUE(hands.click(QStringLiteral("عقد توريد"), 8000));
    ASSERT_TRUE(hands.clickContaining(QStringLiteral("التالي")));
    EXPECT_TRUE(hands.sees(QStringLiteral("أحمد محمود"))) << hands.shownTexts().join(QStringLiteral(" | ")).toStdString();
    EXPECT_FALSE(hands.sees(QStringLiteral("مستخدم CorvelPay"), 500));
}

TEST_F(PersonalRoadsJourney, EditsTheShownName) {
    start(AppWindow::main);
    ASSERT_TRUE(signInByHand());
    ASSERT_TRUE(reaches(QStringLiteral("/home")));
    ASSERT_TRUE(hands.click(QStringLiteral("حسابي")));
    ASSERT_TRUE(reaches(QStringLiteral("/profile")));
    ASSERT_TRUE(hands.click(QStringLiteral("تعديل")));
    ASSERT_TRUE(hands.sees(QStringLiteral("تعديل المعلومات الشخصية")));
    QWidget* name = hands::fieldNamed(hands, QStringLiteral("الاسم الظاهر"));
    if (!name) name = hands::fieldNamed(hands, QStringLiteral("مستخدم CorvelPay"));
    ASSERT_TRUE(name) << hands.shownTexts().join(QStringLiteral(" | ")).toStdString();
    ASSERT_TRUE(hands.clickWidget(name));
    hands.press(Qt::Key_A, Qt::ControlModifier);
    ASSERT_TRUE(hands.type(QStringLiteral("Mona Adel")));
    ASSERT_TRUE(hands.click(QStringLiteral("حفظ التغييرات")));
    // The sheet closes and the page shows the name.
    ASSERT_TRUE(hands.stopsSeeing(QStringLiteral("تعديل المعلومات الشخصية")));
    EXPECT_TRUE(hands.sees(QStringLiteral("Mona Adel"), 8000)) << hands.shownTexts().join(QStringLiteral(" | ")).toStdString();
    ASSERT_TRUE(backByArrow());
    ASSERT_TRUE(reaches(QStringLiteral("/home")));
}

TEST_F(PersonalRoadsJourney, OpensAVaultFolderAndAPaper) {
    start(AppWindow::chat);
    ASSERT_TRUE(signInByHand());
    ASSERT_TRUE(reaches(QStringLiteral("/chat")));
    ASSERT_TRUE(hands.click(QStringLiteral("الحافظة")));
    ASSERT_TRUE(reaches(QStringLiteral("/chat/vault")));

    // A folder tile: two lie side by side on a line, the first on the reading start side.
    auto folders = hands.locate(QStringLiteral("أوراقي الشخصيّة"), true, 8000);
    ASSERT_TRUE(folders && folders->isRow) << hands.refusal().toStdString();
    {
        auto* view = qobject_cast<QAbstractItemView*>(folders->widget->parentWidget());
        ASSERT_TRUE(view);
        const QPoint at = folders->widget->mapFrom(app.get(), folders->windowPos);
        const QModelIndex row = view->indexAt(at);
        const QRect line = view->visualRect(row);
        const bool rtl = app->layoutDirection() == Qt::RightToLeft;
        ASSERT_TRUE(hands::clickPoint(hands, folders->widget, QPoint(rtl ? line.right() - line.width() / 4 : line.left() + line.width() / 4,
                                                                     line.center().y())));
    }
    ASSERT_TRUE(test_support::spinUntil([&] { return app->router()->currentPath().startsWith(QStringLiteral("/chat/vault/")); }, 5000))
        << app->router()->currentPath().toStdString();
    EXPECT_TRUE(hands.sees(QStringLiteral("جواز السفر")));  // the folder's own papers
    ASSERT_TRUE(backByArrow());
    ASSERT_TRUE(reaches(QStringLiteral("/chat/vault")));

    // A paper: its page names it and offers what can be done with it.
    ASSERT_TRUE(hands.click(QStringLiteral("عقد الإيجار")));
    ASSERT_TRUE(reaches(QStringLiteral("/chat/vault/item/i-3")));
    EXPECT_TRUE(hands.sees(QStringLiteral("انسخ الرابط")));
    ASSERT_TRUE(backByArrow());
    ASSERT_TRUE(reaches(QStringLiteral("/chat/vault")));
    hands.press(Qt::Key_Escape);
    ASSERT_TRUE(reaches(QStringLiteral("/chat")));
}

}  // namespace
