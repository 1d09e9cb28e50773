// Getting paid outside deals as a new user walks it: an invoice made and sent by "I will tell
// them myself", a new instalment plan for a new customer, and a note and label on a debtor.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QPlainTextEdit>
#include <QTest>

#include "app/core/widgets/app_card.h"
#include "app/features/merchant/books/presentation/invoices_screen.h"
#include "e2e/merchant_journey_support.h"

using test_support::spinUntil;

using MerchantBooksJourney = journey::StoreJourney;

TEST_F(MerchantBooksJourney, AnInvoiceIsSentAndAPlanMadeForANewCustomer) {
    openTheStore();
    click("quick_merchant.invoices");
    ASSERT_TRUE(reaches(QStringLiteral("/workspaces/merchant/invoices")));
    click("newInvoice");
    QTest::keyClicks(find<QLineEdit>("invoiceDescription"), QStringLiteral("Curtains"));
    QTest::keyClicks(find<QLineEdit>("invoiceAmount"), QStringLiteral("1,200"));
    QTest::keyClicks(find<QLineEdit>("invoiceBuyerName"), QStringLiteral("Hana Said"));
    QTest::keyClicks(find<QLineEdit>("invoiceBuyerPhone"), QStringLiteral("01055554444"));
    click("submitInvoice");

    // The new invoice heads the list as a draft; its card's "Send" opens the channels.
    auto* list = find<InvoiceCardList>("invoiceList");
    ASSERT_TRUE(list);
    ASSERT_TRUE(spinUntil([&] { return list->invoices()->rowCount() == 3; }, 5000));
    const MerchantInvoice made = list->invoices()->at(0);
    EXPECT_EQ(made.description, QStringLiteral("Curtains"));
    EXPECT_EQ(made.amountMinor, QStringLiteral("120000"));
    const QRect row = list->visualRect(list->invoices()->index(0));
    std::optional<QPoint> sendAt;
    for (const auto& [action, rect] : InvoiceCardDelegate::actionRects(row, made, list->layoutDirection()))
        if (action == InvoiceCardAction::send) sendAt = rect.center();
    ASSERT_TRUE(sendAt);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, *sendAt);
    ASSERT_TRUE(find<QWidget>("sendInvoiceSheet"));
    click("channel_MANUAL");
    EXPECT_TRUE(says(QStringLiteral("سُجّلت. أبلغ عميلك بنفسك — لم يُرسَل شيء.")));
    ASSERT_TRUE(spinUntil([&] { return list->invoices()->rowCount() == 3 && list->invoices()->at(0).status == QStringLiteral("SENT"); }, 5000));

    // The book's third tab: a plan for Hana, who then shows among the debtors.
    app->router()->pop();
    ASSERT_TRUE(reaches(QStringLiteral("/home")));
    click("quick_merchant.ledger");
    ASSERT_TRUE(reaches(QStringLiteral("/workspaces/merchant/ledger")));
    click("ledgerTab_2");
    click("newInstalmentPlan");
    ASSERT_TRUE(find<QWidget>("newPlanSheet"));
    QTest::keyClicks(find<QLineEdit>("planDescription"), QStringLiteral("Sofa"));
    QTest::keyClicks(find<QLineEdit>("planTotal"), QStringLiteral("6000"));
    QTest::keyClicks(find<QLineEdit>("planBuyerName"), QStringLiteral("Hana Said"));
    QTest::keyClicks(find<QLineEdit>("planBuyerPhone"), QStringLiteral("01055554444"));
    click("submitPlan");
    QWidget* hana = find<QWidget>("debtor_01055554444", 5000);
    ASSERT_TRUE(hana);

    // Her sheet takes a note and a new label.
    QTest::mouseClick(hana->findChild<AppCard*>(), Qt::LeftButton);
    ASSERT_TRUE(find<QWidget>("clientSheet"));
    click("addClientNote");
    QTest::keyClicks(find<QPlainTextEdit>("clientNote"), QStringLiteral("Pays on Thursdays"));
    click("submitNote");
    EXPECT_TRUE(shows(QStringLiteral("Pays on Thursdays")));
    click("newLabel");
    QTest::keyClicks(find<QLineEdit>("labelName"), QStringLiteral("Weekly"));
    click("submitLabel");
    // The new label joins the panel; a tap sticks it on her.
    auto* weekly = findStarting<QPushButton>(QStringLiteral("label_l-new-"));
    ASSERT_TRUE(weekly);
    EXPECT_EQ(weekly->text(), QStringLiteral("Weekly"));
    weekly->click();
    EXPECT_TRUE(says(QStringLiteral("أُلصق «Weekly»")));
}
