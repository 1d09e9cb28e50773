// Every business workspace a new user holds is entered by hand from its card in My domains, as
// from the header's switcher, and left again through the switcher's "Personal".
#include <gtest/gtest.h>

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
        backToPersonal(QString::fromUtf8(r.workspace));
        if (HasFatalFailure()) return;
        ASSERT_TRUE(find<QWidget>("homeBottomNav", 5000));
    }
}

}  // namespace
