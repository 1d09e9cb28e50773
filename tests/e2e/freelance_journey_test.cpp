// The freelancer's road through the real root on the "dev" samples: switch to the freelancer
// workspace, send a quote to Mona Adel, accept a quote sent to the user and land on its deal,
// then hand over a link in that deal's work.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>

#include "app/core/widgets/gold_cta_button.h"
#include "app/core/widgets/modal_overlay.h"
#include "app/core/widgets/painted_card_list.h"
#include "e2e/workspace_journey_support.h"

using test_support::spinUntil;

namespace {

class FreelanceJourney : public journey::WorkspaceJourney {};

TEST_F(FreelanceJourney, SendsAQuoteAcceptsOneAndDeliversALink) {
    signedIn();
    if (HasFatalFailure()) return;

    enterBySwitcher(QStringLiteral("عملي الحرّ"), QString());
    if (HasFatalFailure()) return;
    ASSERT_TRUE(find<QWidget>("freelancerQuotesScreen", 8000));
    auto* quotes = find<PaintedCardList>("freelancerQuotesList");
    ASSERT_TRUE(quotes);
    EXPECT_GE(quotes->rowOf(QStringLiteral("freelancerQuote_q-101")), 0);

    // A quote to Mona Adel's account, typed as people type it.
    click("newQuote");
    auto* client = find<QLineEdit>("quoteClient");
    ASSERT_TRUE(client);
    typeInto(client, QStringLiteral(" kx-7q4m2b"));
    // a title that reads like a sample service's own name stays as typed
    typeIn("quoteTitle", QStringLiteral("Logo design"));
    typeIn("quoteAmount", QStringLiteral("1,500"));
    click("sendQuote");
    EXPECT_TRUE(says(QStringLiteral("أُرسل العرض إلى العميل.")));
    // The list follows: the new quote stands first.
    ASSERT_TRUE(spinUntil([&] {
        auto* list = find<PaintedCardList>("freelancerQuotesList", 200);
        return list && list->rowOf(QStringLiteral("freelancerQuote_q-new-1")) == 0;
    }, 5000));
    EXPECT_TRUE(hands.sees(QStringLiteral("Logo design"))) << hands.shownTexts().join(QStringLiteral(" | ")).toStdString();
    EXPECT_FALSE(hands.locate(QStringLiteral("تصميم شعار"), false, 300)) << "the typed title was turned into the sample's";

    // A quote sent to the user: accepted, and the deal page opens.
    click("quick_quotes.received");
    ASSERT_TRUE(reaches(QStringLiteral("/quotes-for-me")));
    auto* accept = find<GoldCtaButton>("acceptQuote_q-201");
    ASSERT_TRUE(accept);
    ASSERT_TRUE(hands.clickWidget(accept));
    click("confirmAccept");
    ASSERT_TRUE(reaches(QStringLiteral("/trades/trade-freelance-1")));
    EXPECT_TRUE(says(QStringLiteral("فُتحت الصفقة. ادفع منها لتبدأ، والمال يبقى محفوظًا حتى تستلم العمل.")));

    // Back on the quote by the deal page's arrow, now with its deal: hand over a link in the deal's work.
    leaveByArrow(QStringLiteral("/quotes-for-me"));
    ASSERT_TRUE(reaches(QStringLiteral("/quotes-for-me")));
    click("quoteOpenWork_q-201");
    ASSERT_TRUE(reaches(QStringLiteral("/freelance/deals/trade-freelance-1/work")));
    ASSERT_TRUE(find<QWidget>("dealWorkEmpty"));
    click("dealWorkSubmit");
    auto* link = find<QLineEdit>("dealWorkRef");
    ASSERT_TRUE(link);
    typeInto(link, QStringLiteral("https://drive.example.com/shop-logo"));
    click("dealWorkSend");
    ASSERT_TRUE(find<QWidget>("deliverable_d-new-2"));
    EXPECT_TRUE(label(QStringLiteral("https://drive.example.com/shop-logo")));
    // The user's own delivery offers no change request.
    EXPECT_FALSE(spinUntil([&] { return app->findChild<QWidget*>(QStringLiteral("askRevision_d-new-2")) != nullptr; }, 300));
    leaveByEsc(QStringLiteral("/quotes-for-me"));
    leaveByArrow(QStringLiteral("/home"));
}

}  // namespace
