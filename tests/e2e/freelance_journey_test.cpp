// The freelancer's road through the real root on the "dev" samples: switch to the freelancer
// workspace, send a quote to Mona Adel, accept a quote sent to the user and land on its deal,
// then hand over a link in that deal's work.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>

#include "app/core/widgets/gold_cta_button.h"
#include "app/core/widgets/modal_overlay.h"
#include "app/core/widgets/painted_card_list.h"
#include "e2e/journey_support.h"

using test_support::spinUntil;

namespace {

class FreelanceJourney : public journey::RootJourney {};

TEST_F(FreelanceJourney, SendsAQuoteAcceptsOneAndDeliversALink) {
    start(AppWindow::main);
    signInWithTheShownCode();
    ASSERT_TRUE(reaches(QStringLiteral("/home")));

    click("workspaceSwitcherChip");
    QWidget* freelancer = find<QWidget>("workspace_FREELANCER");
    ASSERT_TRUE(freelancer);
    QTest::mouseClick(freelancer, Qt::LeftButton);
    ASSERT_TRUE(find<QWidget>("freelancerQuotesScreen", 8000));
    auto* quotes = find<PaintedCardList>("freelancerQuotesList");
    ASSERT_TRUE(quotes);
    EXPECT_GE(quotes->rowOf(QStringLiteral("freelancerQuote_q-101")), 0);

    // A quote to Mona Adel's account, typed as people type it.
    click("newQuote");
    auto* client = find<QLineEdit>("quoteClient");
    ASSERT_TRUE(client);
    QTest::keyClicks(client, QStringLiteral(" kx-7q4m2b"));
    QTest::keyClicks(find<QLineEdit>("quoteTitle"), QStringLiteral("Shop logo"));
    QTest::keyClicks(find<QLineEdit>("quoteAmount"), QStringLiteral("1,500"));
    find<GoldCtaButton>("sendQuote")->click();
    EXPECT_TRUE(says(QStringLiteral("أُرسل العرض إلى العميل.")));
    // The list follows: the new quote stands first.
    ASSERT_TRUE(spinUntil([&] {
        auto* list = find<PaintedCardList>("freelancerQuotesList", 200);
        return list && list->rowOf(QStringLiteral("freelancerQuote_q-new-1")) == 0;
    }, 5000));

    // A quote sent to the user: accepted, and the deal page opens.
    click("quick_quotes.received");
    ASSERT_TRUE(reaches(QStringLiteral("/quotes-for-me")));
    auto* accept = find<GoldCtaButton>("acceptQuote_q-201");
    ASSERT_TRUE(accept);
    accept->click();
    click("confirmAccept");
    ASSERT_TRUE(reaches(QStringLiteral("/trades/trade-freelance-1")));
    EXPECT_TRUE(says(QStringLiteral("فُتحت الصفقة. ادفع منها لتبدأ، والمال يبقى محفوظًا حتى تستلم العمل.")));

    // Back on the quote, now with its deal: hand over a link in the deal's work.
    app->router()->pop();
    ASSERT_TRUE(reaches(QStringLiteral("/quotes-for-me")));
    click("quoteOpenWork_q-201");
    ASSERT_TRUE(reaches(QStringLiteral("/freelance/deals/trade-freelance-1/work")));
    ASSERT_TRUE(find<QWidget>("dealWorkEmpty"));
    click("dealWorkSubmit");
    auto* link = find<QLineEdit>("dealWorkRef");
    ASSERT_TRUE(link);
    QTest::keyClicks(link, QStringLiteral("https://drive.example.com/shop-logo"));
    find<GoldCtaButton>("dealWorkSend")->click();
    ASSERT_TRUE(find<QWidget>("deliverable_d-new-2"));
    EXPECT_TRUE(label(QStringLiteral("https://drive.example.com/shop-logo")));
    // The user's own delivery offers no change request.
    EXPECT_FALSE(spinUntil([&] { return app->findChild<QWidget*>(QStringLiteral("askRevision_d-new-2")) != nullptr; }, 300));
}

}  // namespace
