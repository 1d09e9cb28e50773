// Every business workspace a new user holds is entered by hand from its card in My domains, as
// from the header's switcher, and left again through the switcher's "Personal". The catalogue
// knows what is held, and the one domain waiting for its fee is paid once, from the wallet.
#include <gtest/gtest.h>

#include "app/core/money/display_formats.h"
#include "e2e/workspace_journey_support.h"

namespace {

class WorkspacesEntryJourney : public journey::WorkspaceJourney {};

TEST_F(WorkspacesEntryJourney, EveryHeldWorkspaceOpensFromItsMyDomainsCard) {
    struct Road {
        const char* card;       // the domain's name on its My domains card
        const char* workspace;  // the workspace's name on the header's chip
        const char* home;       // the workspace's home page
    };
    const Road roads[] = {
        {"تاجر", "متجري", "merchantHomeScreen"},
        {"CorvelPay كاش", "نقطة الكاش", "ccashHomeScreen"},
        {"خبير", "الخبير", "expertRequestsScreen"},
        {"محكّم", "التحكيم", "arbitratorOffersScreen"},
        {"مسوّق", "التسويق", "marketerBoardScreen"},
        {"شركة", "شركتي", "companyOverviewScreen"},
        {"مستقل", "عملي الحرّ", "freelancerQuotesScreen"},
        {"مندوب توصيل", "الشحن", "shippingBoardScreen"},
    };
    signedIn();
    if (HasFatalFailure()) return;
    for (const Road& r : roads) {
        SCOPED_TRACE(r.card);
        enterByMyDomains(QString::fromUtf8(r.card), QStringLiteral("أنت الآن في ") + QString::fromUtf8(r.workspace));
        if (HasFatalFailure()) return;
        ASSERT_TRUE(reaches(QStringLiteral("/home")));
        ASSERT_TRUE(find<QWidget>(r.home, 8000));
        // Opened over My domains: its back arrow and Esc lead back there.
        EXPECT_TRUE(me.locate(QStringLiteral("رجوع"))) << me.refusal().toStdString();
        if (&r == &roads[0]) {
            leaveByEsc(QStringLiteral("/domains"));
            if (HasFatalFailure()) return;
            ASSERT_TRUE(tap(QString::fromUtf8(r.card)));
            ASSERT_TRUE(reaches(QStringLiteral("/home")));
            ASSERT_TRUE(find<QWidget>(r.home, 8000));
        }
        backToPersonal(QString::fromUtf8(r.workspace));
        if (HasFatalFailure()) return;
        ASSERT_TRUE(find<QWidget>("homeBottomNav", 5000));
    }
}

// A quick action held while a home loads again still opens when let go, on every home that
// has quick actions beside the merchant's and the cash point's (their own journeys hold theirs).
TEST_F(WorkspacesEntryJourney, AQuickActionHeldWhileEachHomeReloadsOpensWhenLetGo) {
    struct Hold {
        const char* workspace;  // the workspace's name in the switcher and on the header's chip
        const char* home;       // the workspace's home page
        const char* action;     // the quick action's target key
        const char* opens;      // where it leads
    };
    const Hold holds[] = {
        {"شركتي", "companyOverviewScreen", "company.payroll", "/workspaces/company/payroll"},
        {"عملي الحرّ", "freelancerQuotesScreen", "quotes.received", "/quotes-for-me"},
    };
    signedIn();
    if (HasFatalFailure()) return;
    for (const Hold& h : holds) {
        SCOPED_TRACE(h.action);
        enterBySwitcher(QString::fromUtf8(h.workspace), QString());
        if (HasFatalFailure()) return;
        ASSERT_TRUE(find<QWidget>(h.home, 8000));
        holdThroughReload(QString::fromUtf8(h.action));
        if (HasFatalFailure()) return;
        ASSERT_TRUE(reaches(QString::fromUtf8(h.opens)));
        leaveByArrow(QStringLiteral("/home"));
        if (HasFatalFailure()) return;
        backToPersonal(QString::fromUtf8(h.workspace));
        if (HasFatalFailure()) return;
    }
}

TEST_F(WorkspacesEntryJourney, TheCatalogueShowsWhatIsHeldAndTheUnpaidDomainIsPaidOnce) {
    signedIn();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(tap(QStringLiteral("حسابي")));
    ASSERT_TRUE(tap(QStringLiteral("مجالاتي")));
    ASSERT_TRUE(tap(QStringLiteral("اكتشف مجالات جديدة"), 8000));
    ASSERT_TRUE(reaches(QStringLiteral("/domains/catalog")));
    // Freelancer and Company are held (their workspaces are in the switcher): nothing to join.
    ASSERT_TRUE(me.sees(QStringLiteral("مملوك"), 8000));
    ASSERT_TRUE(me.sees(QStringLiteral("مستقل")));
    EXPECT_FALSE(me.locate(QStringLiteral("انضم"), false, 300)) << "a held domain is offered again";
    // Only the refused field application can be filed again.
    ASSERT_TRUE(tap(QStringLiteral("تقدّم للانضمام")));
    ASSERT_TRUE(tap(QStringLiteral("تأكيد")));
    EXPECT_TRUE(says(QStringLiteral("تم إرسال طلبك، بانتظار موافقة الفريق.")));
    EXPECT_TRUE(me.stopsSeeing(QStringLiteral("تقدّم للانضمام")));
    leaveByEsc(QStringLiteral("/domains"));
    if (HasFatalFailure()) return;
    EXPECT_TRUE(me.stopsSeeing(QStringLiteral("إعادة التقديم"))) << "My domains shows the application under review";

    // The supervisor's fee: the card, the sheet's price, the PIN.
    ASSERT_TRUE(tap(QStringLiteral("ادفع وفعّل")));
    ASSERT_TRUE(me.sees(QStringLiteral("هذا المجال خارج حصّتك المجانية")));
    ASSERT_TRUE(tap(QStringLiteral("ادفع وفعّل")));
    pinIfAsked(4000);
    if (HasFatalFailure()) return;
    EXPECT_TRUE(says(QStringLiteral("تم الدفع وفُتح المجال."), 8000));
    // Active from now: no second payment is offered.
    EXPECT_TRUE(me.stopsSeeing(QStringLiteral("ادفع وفعّل")));
    const QString today = displayDateTime(QDateTime::currentDateTime()).section(QStringLiteral(" · "), 0, 0);
    ASSERT_TRUE(me.sees(QStringLiteral("اكتشف مجالات جديدة"), 8000));  // the list again, reloaded
    // The messages at the window's foot go, so the last cards can be read.
    ASSERT_TRUE(me.stopsSeeing(QStringLiteral("تم الدفع وفُتح المجال."), 12000));
    ASSERT_TRUE(me.stopsSeeing(QStringLiteral("تم إرسال طلبك، بانتظار موافقة الفريق."), 12000));
    ASSERT_TRUE(hands::scrollTo(me, QStringLiteral("مسوّق ميداني"))) << me.shownTexts().join(QStringLiteral(" | ")).toStdString();
    EXPECT_TRUE(me.sees(QStringLiteral("تاريخ التفعيل: ") + today)) << me.shownTexts().join(QStringLiteral(" | ")).toStdString();

    // 500 left the 21,340 that could be spent: the home card and the wallet's activity say so.
    leaveByEsc(QStringLiteral("/profile"));
    if (HasFatalFailure()) return;
    leaveByEsc(QStringLiteral("/home"));
    if (HasFatalFailure()) return;
    EXPECT_TRUE(me.locate(QStringLiteral(u"متاح للاستخدام 20,840.00"), false, 8000)) << me.refusal().toStdString();
    ASSERT_TRUE(tap(QStringLiteral("المحفظة")));
    ASSERT_TRUE(reaches(QStringLiteral("/wallet")));
    EXPECT_TRUE(me.sees(QStringLiteral("اشتراك المجال"), 8000));
}

}  // namespace
