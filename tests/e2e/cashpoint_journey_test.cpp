// The cash point by hand: entered from My domains and from the switcher, a shift opened and an
// operation recorded in the book, money moved to the bank after the fee, and a pay link made
// and copied (the sample links have taken no money before the run); each page left by its arrow,
// Esc or Alt and the back arrow.
#include <gtest/gtest.h>

#include <QAccessible>

#include "app/core/widgets/painted_card_list.h"
#include "e2e/workspace_journey_support.h"

using test_support::spinUntil;

namespace {

class CashpointJourney : public journey::WorkspaceJourney {};

TEST_F(CashpointJourney, OpensAShiftAndRecordsAnOperation) {
    signedIn();
    if (HasFatalFailure()) return;
    enterByMyDomains(QStringLiteral("CorvelPay كاش"), QStringLiteral("لا توجد وردية مفتوحة"));
    if (HasFatalFailure()) return;
    ASSERT_TRUE(find<QWidget>("ccashHomeScreen"));

    // The shift panel opens a shift; the panel then says it is open.
    ASSERT_TRUE(tap(QStringLiteral("افتح وردية")));
    EXPECT_TRUE(says(QStringLiteral("تمّ")));
    ASSERT_TRUE(me.sees(QStringLiteral("وردية مفتوحة"), 5000));
    ASSERT_TRUE(me.sees(QStringLiteral("أغلق الوردية")));

    // The book from the bottom bar: an operation of 1,250.50 in cash, with its commission.
    ASSERT_TRUE(press("ws_nav_ccash.book"));
    ASSERT_TRUE(reaches(QStringLiteral("/workspaces/ccash/book")));
    ASSERT_TRUE(tap(QStringLiteral("سجّل عملية")));
    ASSERT_TRUE(fill(QStringLiteral("المبلغ بالجنيه"), QStringLiteral("1250.50")));
    ASSERT_TRUE(me.sees(QStringLiteral("عمولة CorvelPay"), 5000));
    ASSERT_TRUE(fill(QStringLiteral("ملاحظة (اختياري)"), QStringLiteral("Electricity bill")));
    ASSERT_TRUE(tap(QStringLiteral("سجّلها")));
    EXPECT_TRUE(says(QStringLiteral("سُجّلت في دفترك")));
    EXPECT_TRUE(noSheet());
    EXPECT_TRUE(me.sees(QStringLiteral("1,250.50"), 5000)) << me.shownTexts().join(QStringLiteral(" | ")).toStdString();
    // The bottom bar's first entry is the point's home; the page's arrow comes back too.
    ASSERT_TRUE(press("ws_nav_ccash.home"));
    ASSERT_TRUE(reaches(QStringLiteral("/home")));
    ASSERT_TRUE(press("ws_nav_ccash.customers"));
    ASSERT_TRUE(reaches(QStringLiteral("/workspaces/ccash/customers")));
    leaveByArrow(QStringLiteral("/home"));
}

// A quick action held while the point's home loads again still opens when let go: the home
// keeps its quick actions (and its place on the page) through the reload.
TEST_F(CashpointJourney, AQuickActionHeldWhileTheHomeReloadsOpensWhenLetGo) {
    signedIn();
    if (HasFatalFailure()) return;
    enterByMyDomains(QStringLiteral("CorvelPay كاش"), QStringLiteral("لا توجد وردية مفتوحة"));
    if (HasFatalFailure()) return;
    ASSERT_TRUE(find<QWidget>("ccashHomeScreen"));
    holdThroughReload(QStringLiteral("ccash.links"));
    if (HasFatalFailure()) return;
    EXPECT_TRUE(reaches(QStringLiteral("/workspaces/ccash/links")));
}

TEST_F(CashpointJourney, TransfersToTheBankAndCreatesAPayLink) {
    signedIn();
    if (HasFatalFailure()) return;
    enterBySwitcher(QStringLiteral("نقطة الكاش"), QStringLiteral("لا توجد وردية مفتوحة"));
    if (HasFatalFailure()) return;

    // The point's settings from the workspace's top strip.
    ASSERT_TRUE(press("wsTop_ccash.qr"));
    ASSERT_TRUE(reaches(QStringLiteral("/workspaces/ccash/point")));
    ASSERT_TRUE(press("openTransfer"));
    // The one collection wallet is chosen by itself.
    ASSERT_TRUE(spinUntil([&] {
        auto* r = find<QAbstractButton>("wallet_vault-1", 100);
        return r && r->isChecked();
    }, 5000));
    ASSERT_TRUE(fill(QStringLiteral("المبلغ بالجنيه"), QStringLiteral("1,000")));
    ASSERT_TRUE(tap(QStringLiteral("احسب الرسوم أوّلًا")));
    // The fee the quote names is on the sheet before anything moves.
    ASSERT_TRUE(me.sees(QStringLiteral("الذي سيصل حسابك"), 5000));
    ASSERT_TRUE(press("doTransfer"));
    ASSERT_TRUE(confirm("confirmTransfer"));
    pinIfAsked();
    EXPECT_TRUE(says(QStringLiteral("أُرسل طلب التحويل.")));
    ASSERT_TRUE(me.sees(QStringLiteral("أُرسل طلب التحويل. يصل حسابك خلال أيام العمل المعتادة.")));
    // Esc closes the sheet, then leaves the page.
    me.press(Qt::Key_Escape);
    ASSERT_TRUE(noSheet());
    leaveByEsc(QStringLiteral("/home"));

    // A pay link from the quick action: created, then its short link copied.
    ASSERT_TRUE(tap(QStringLiteral("رابط دفع")));
    ASSERT_TRUE(reaches(QStringLiteral("/workspaces/ccash/links")));
    auto* links = find<PaintedCardList>("linksList", 8000);
    ASSERT_TRUE(links);
    ASSERT_TRUE(spinUntil([&] { return links->rowOf(QStringLiteral("link_link-1")) >= 0; }));
    // The point opened in this run: no link has taken money the wallet never saw.
    for (const PaintedCard& card : links->cards())
        for (const CardLine& line : card.lines) EXPECT_FALSE(line.text.startsWith(QStringLiteral("حُصّل منه"))) << card.key.toStdString();
    // Mona Adel's link, chosen with the mouse; Enter opens its payments: nobody has paid through it yet.
    const QModelIndex mona = links->model()->index(links->rowOf(QStringLiteral("link_link-2")), 0);
    ASSERT_TRUE(hands::scrollRowIntoView(me.window(), links, mona));
    ASSERT_TRUE(hands::clickPoint(me, links->viewport(), links->visualRect(mona).topLeft() + QPoint(40, 12)));
    me.press(Qt::Key_Return);
    ASSERT_TRUE(me.sees(QStringLiteral("لم يدفع أحد عبر هذا الرابط بعد."), 5000));
    me.press(Qt::Key_Escape);
    ASSERT_TRUE(noSheet());
    ASSERT_TRUE(tap(QStringLiteral("رابط جديد")));
    ASSERT_TRUE(fill(QStringLiteral("المبلغ بالجنيه"), QStringLiteral("250")));
    ASSERT_TRUE(fill(QStringLiteral("ما هي؟"), QStringLiteral("Electricity bill")));
    ASSERT_TRUE(tap(QStringLiteral("أنشئ الرابط")));
    ASSERT_TRUE(press("copyNewLink"));
    EXPECT_TRUE(says(QStringLiteral("نُسخ الرابط")));
    EXPECT_TRUE(me.sees(QStringLiteral("https://pay.corvel.app/l/N")));
    me.press(Qt::Key_Escape);
    ASSERT_TRUE(noSheet());
    leaveByArrow(QStringLiteral("/home"));
}

// The bottom bar's entries are heard as one choice of several on every page, the point's
// settings too, where none of them is the page shown: never as boxes to tick.
TEST_F(CashpointJourney, TheBottomBarIsHeardAsOneChoiceOnEveryPage) {
    signedIn();
    if (HasFatalFailure()) return;
    enterBySwitcher(QStringLiteral("نقطة الكاش"), QStringLiteral("لا توجد وردية مفتوحة"));
    if (HasFatalFailure()) return;
    const auto heardRoles = [&] {
        QStringList out;
        QWidget* bar = find<QWidget>("workspaceBottomNav", 5000);
        if (!bar) return QStringList{QStringLiteral("no bottom bar")};
        for (auto* entry : bar->findChildren<QAbstractButton*>())
            if (entry->isVisible() && QAccessible::queryAccessibleInterface(entry)->role() != QAccessible::RadioButton)
                out << entry->accessibleName();
        return out;
    };
    EXPECT_EQ(heardRoles(), QStringList()) << "on the home";
    ASSERT_TRUE(tap(QStringLiteral("نقطتي")));
    ASSERT_TRUE(me.sees(QStringLiteral("إعدادات نقطتي"), 5000));
    EXPECT_EQ(heardRoles(), QStringList()) << "on the point's settings";
}

}  // namespace
