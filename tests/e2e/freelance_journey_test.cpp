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

// The suppliers the sample contracts show as signed take a quote by the number their contract
// shows: read off the contract page, then typed into "New quote", sent and saved as a draft.
TEST_F(FreelanceJourney, AQuoteGoesToTheSupplierASampleContractShows) {
    signedIn();
    if (HasFatalFailure()) return;
    struct Contract {
        const char* title;
        const char* number;
        bool send;  // else saved as a draft
    };
    const Contract contracts[] = {{"توريد 200 علبة تغليف مطبوعة", "KX-5T7R2H", true}, {"تصميم هوية بصرية لمتجر إلكتروني", "KX-4D8W9T", false}};
    for (const Contract& k : contracts) {
        SCOPED_TRACE(k.number);
        ASSERT_TRUE(tap(QStringLiteral("العقود")));
        ASSERT_TRUE(reaches(QStringLiteral("/contracts")));
        ASSERT_TRUE(tap(QString::fromUtf8(k.title), 8000));
        ASSERT_TRUE(me.sees(QString::fromLatin1(k.number), 8000));
        for (int i = 0; i < 3 && path() != QStringLiteral("/home"); ++i) {
            me.press(Qt::Key_Escape);
            spinUntil([&] { return path() == QStringLiteral("/home"); }, 1500);
        }
        ASSERT_TRUE(reaches(QStringLiteral("/home")));
        enterBySwitcher(QStringLiteral("عملي الحرّ"), QString());
        if (HasFatalFailure()) return;
        ASSERT_TRUE(tap(QStringLiteral("عرض جديد"), 8000));
        ASSERT_TRUE(fill(QStringLiteral("رقم حساب العميل"), QString::fromLatin1(k.number)));
        ASSERT_TRUE(fill(QStringLiteral("عنوان العرض"), QStringLiteral("Branded boxes")));
        ASSERT_TRUE(fill(QStringLiteral("قيمته بالجنيه"), QStringLiteral("900")));
        ASSERT_TRUE(tap(k.send ? QStringLiteral("أرسل العرض") : QStringLiteral("احفظه مسوّدة")));
        EXPECT_TRUE(says(k.send ? QStringLiteral("أُرسل العرض إلى العميل.") : QStringLiteral("حُفظ العرض مسوّدة."), 5000));
        EXPECT_FALSE(me.sees(QStringLiteral("لا يوجد حساب بهذا الرقم."), 300));
        for (int i = 0; i < 2 && ModalOverlay::topmostOver(app.get()); ++i) me.press(Qt::Key_Escape);
        ASSERT_TRUE(noSheet(5000));
        backToPersonal(QStringLiteral("عملي الحرّ"));
        if (HasFatalFailure()) return;
    }
}

}  // namespace
