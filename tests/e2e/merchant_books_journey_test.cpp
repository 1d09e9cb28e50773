// Getting paid outside deals by hand: the store entered from My domains, an invoice made and
// sent by "I will tell them myself", a new instalment plan for a new customer, and a note and
// label on that debtor.
#include <gtest/gtest.h>

#include "app/features/merchant/books/presentation/invoices_screen.h"
#include "e2e/merchant_journey_support.h"

using test_support::spinUntil;

using MerchantBooksJourney = journey::StoreJourney;

TEST_F(MerchantBooksJourney, AnInvoiceIsSentAndAPlanMadeForANewCustomer) {
    signedIn();
    if (HasFatalFailure()) return;
    enterByMyDomains(QStringLiteral("تاجر"), QStringLiteral("نشاطي"));
    if (HasFatalFailure()) return;
    ASSERT_TRUE(reaches(QStringLiteral("/home")));

    ASSERT_TRUE(tap(QStringLiteral("الفواتير")));
    ASSERT_TRUE(reaches(QStringLiteral("/workspaces/merchant/invoices")));
    auto* list = find<InvoiceCardList>("invoiceList");
    ASSERT_TRUE(list);
    ASSERT_TRUE(spinUntil([&] { return list->invoices()->rowCount() == 2; }, 5000));
    ASSERT_TRUE(tap(QStringLiteral("فاتورة جديدة")));
    ASSERT_TRUE(fill(QStringLiteral("ما هي؟"), QStringLiteral("Curtains")));
    ASSERT_TRUE(fill(QStringLiteral("المبلغ بالجنيه"), QStringLiteral("1,200")));
    ASSERT_TRUE(fill(QStringLiteral("اسم العميل (اختياري)"), QStringLiteral("Hana Said")));
    ASSERT_TRUE(fill(QStringLiteral("رقم العميل (اختياري)"), QStringLiteral("01055554444")));
    ASSERT_TRUE(tap(QStringLiteral("أنشئ الفاتورة")));

    // The new invoice heads the list as a draft; its card's "Send" opens the channels.
    ASSERT_TRUE(spinUntil([&] { return list->invoices()->rowCount() == 3; }, 5000));
    const MerchantInvoice made = list->invoices()->at(0);
    EXPECT_EQ(made.description, QStringLiteral("Curtains"));
    EXPECT_EQ(made.amountMinor, QStringLiteral("120000"));
    ASSERT_TRUE(tap(QStringLiteral("أرسل")));
    ASSERT_TRUE(tap(QStringLiteral("أُبلغه بنفسي بلا رصيد")));
    EXPECT_TRUE(says(QStringLiteral("سُجّلت. أبلغ عميلك بنفسك — لم يُرسَل شيء.")));
    ASSERT_TRUE(spinUntil([&] { return list->invoices()->at(0).status == QStringLiteral("SENT"); }, 5000));
    EXPECT_TRUE(noSheet());
    leaveByArrow(QStringLiteral("/home"));

    // The book's third tab: a plan for Hana, who then shows among the debtors.
    ASSERT_TRUE(tap(QStringLiteral("الدفتر")));
    ASSERT_TRUE(reaches(QStringLiteral("/workspaces/merchant/ledger")));
    ASSERT_TRUE(tap(QStringLiteral("العملاء والآجل")));
    ASSERT_TRUE(tap(QStringLiteral("خطّة جديدة")));
    ASSERT_TRUE(fill(QStringLiteral("ما هي؟"), QStringLiteral("Sofa")));
    ASSERT_TRUE(fill(QStringLiteral("الإجمالي"), QStringLiteral("6000")));
    ASSERT_TRUE(fill(QStringLiteral("اسم العميل (اختياري)"), QStringLiteral("Hana Said")));
    ASSERT_TRUE(fill(QStringLiteral("رقم العميل (اختياري)"), QStringLiteral("01055554444")));
    ASSERT_TRUE(tap(QStringLiteral("أنشئ الخطّة")));
    ASSERT_TRUE(noSheet(5000));

    // Her sheet takes a note and a new label; a tap sticks the label on her.
    ASSERT_TRUE(tap(QStringLiteral("Hana Said"), 8000));
    ASSERT_TRUE(tap(QStringLiteral("أضف ملاحظة")));
    ASSERT_TRUE(fill(QStringLiteral("الملاحظة"), QStringLiteral("Pays on Thursdays")));
    ASSERT_TRUE(tap(QStringLiteral("احفظها")));
    EXPECT_TRUE(hands::scrollTo(me, QStringLiteral("Pays on Thursdays")));
    ASSERT_TRUE(tap(QStringLiteral("تصنيف جديد")));
    ASSERT_TRUE(fill(QStringLiteral("اسم التصنيف"), QStringLiteral("Weekly")));
    ASSERT_TRUE(tap(QStringLiteral("أنشئه")));
    ASSERT_TRUE(tap(QStringLiteral("Weekly")));
    EXPECT_TRUE(says(QStringLiteral("أُلصق «Weekly»")));

    // Esc closes her sheet, then Alt and the back arrow leave the book.
    me.press(Qt::Key_Escape);
    ASSERT_TRUE(noSheet());
    EXPECT_EQ(path(), QStringLiteral("/workspaces/merchant/ledger"));
    leaveByAltArrow(QStringLiteral("/home"));
}

// A press on a quick action held while the store's figures load again (the page's refresh, as
// a slow machine's late reply) still opens it when let go: the entry under the finger stays.
TEST_F(MerchantBooksJourney, AQuickActionHeldWhileTheHomeReloadsOpensWhenLetGo) {
    signedIn();
    if (HasFatalFailure()) return;
    enterByMyDomains(QStringLiteral("تاجر"), QStringLiteral("نشاطي"));
    if (HasFatalFailure()) return;
    ASSERT_TRUE(reaches(QStringLiteral("/home")));
    holdThroughReload(QStringLiteral("merchant.invoices"));
    if (HasFatalFailure()) return;
    EXPECT_TRUE(reaches(QStringLiteral("/workspaces/merchant/invoices")));
}
