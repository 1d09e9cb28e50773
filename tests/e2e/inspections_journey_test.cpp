// The buyer's inspection road through the real root on the "dev" samples: open the paid deal,
// press "Request an inspection", ask a sample expert, pay the fee, read the report and
// accept it; then the carrier quotes on the board.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include "app/core/widgets/modal_overlay.h"
#include "app/features/inspections/presentation/shipment_board_list.h"
#include "e2e/workspace_journey_support.h"
#include "support/run_task.h"

namespace {

class InspectionsJourney : public journey::WorkspaceJourney {
protected:
    // From the home: the paid sample deal's page, by its card in "My Deals".
    void openPaidDeal() {
        click("homeNav_trades");
        ASSERT_TRUE(reaches(QStringLiteral("/trades")));
        auto* card = find<QAbstractButton>("tradesHomeCard_trade-demo-paid", 8000);
        ASSERT_TRUE(card);
        ASSERT_TRUE(hands.clickWidget(card));
        ASSERT_TRUE(reaches(QStringLiteral("/trades/trade-demo-paid")));
    }
    // Whether any window's message bar comes to say `text`.
    bool barSays(const QString& text, int ms = 3000) {
        return test_support::spinUntil([&] {
            for (QWidget* top : QApplication::topLevelWidgets())
                for (AppSnackBar* bar : top->findChildren<AppSnackBar*>())
                    if (bar->message() == text) return true;
            return false;
        }, ms);
    }
};

}  // namespace

TEST_F(InspectionsJourney, AskAnExpertPayReadTheReportAndAccept) {
    signedIn();
    if (HasFatalFailure()) return;
    openPaidDeal();
    if (HasFatalFailure()) return;
    auto* ask = find<QAbstractButton>("tradeDetailInspectByExpert", 8000);
    ASSERT_TRUE(ask);
    EXPECT_EQ(ask->text(), QStringLiteral("اطلب فحصًا"));
    ASSERT_TRUE(hands.clickWidget(ask));
    ASSERT_TRUE(reaches(QStringLiteral("/inspections")));
    ASSERT_TRUE(find<QWidget>("buyerInspectionScreen"));

    click("buyerInspSearch");
    click("buyerInspRequest_exp-1");
    ASSERT_TRUE(confirm("buyerInspConfirmRequest"));
    EXPECT_TRUE(barSays(QStringLiteral("أُرسل طلبك إلى الخبير.")));

    click("buyerInspTabMine");
    // The new request names its deal by the deal's item, not by an internal id, and its expert.
    EXPECT_TRUE(hands.sees(QStringLiteral("الصفقة: ساعة ذكية بحالة جيدة")));
    EXPECT_FALSE(hands.sees(QStringLiteral("trade-demo-paid"), 0));
    EXPECT_TRUE(hands.sees(QStringLiteral("الخبير: ")));
    auto* pay = find<QAbstractButton>("buyerInspPay_insp-new-1");
    ASSERT_TRUE(pay);
    ASSERT_TRUE(hands.clickWidget(pay));
    ASSERT_TRUE(confirm("confirmPayInspectionFee"));
    pinIfAsked();
    auto* report = find<QAbstractButton>("buyerInspReport_insp-new-1", 8000);
    ASSERT_TRUE(report);
    ASSERT_TRUE(hands.clickWidget(report));
    click("buyerInspAccept");
    EXPECT_TRUE(barSays(QStringLiteral("سُجّل قرارك.")));
    auto* subtitle = find<QLabel>("buyerInspSubtitle_insp-new-1");
    ASSERT_TRUE(subtitle);
    EXPECT_TRUE(label(QStringLiteral("انتهى هذا الطلب.")));
    // The report sheet closes with Esc; the inspections page and the deal page go back by Esc
    // and by the arrow.
    for (int i = 0; i < 3 && ModalOverlay::topmostOver(app.get()); ++i) hands.press(Qt::Key_Escape);
    ASSERT_TRUE(noSheet());
    leaveByEsc(QStringLiteral("/trades/trade-demo-paid"));
    leaveByArrow(QStringLiteral("/trades"));
}

// The fee's sheet says the fee is held in escrow until the report: the wallet shows it held
// (locked 1,825 + 350), not spent as a service's fee.
TEST_F(InspectionsJourney, ThePaidInspectionFeeIsHeldInEscrowUntilTheReport) {
    signedIn();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(tap(QStringLiteral("المحفظة")));
    ASSERT_TRUE(reaches(QStringLiteral("/wallet")));
    // the locked tile: the two deals under way
    EXPECT_TRUE(hands.sees(QStringLiteral("جنيه 1,825.00"), 8000)) << hands.shownTexts().join(QStringLiteral(" | ")).toStdString();
    me.press(Qt::Key_Escape);
    ASSERT_TRUE(reaches(QStringLiteral("/home")));
    openPaidDeal();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(tap(QStringLiteral("اطلب فحصًا"), 8000));
    ASSERT_TRUE(reaches(QStringLiteral("/inspections")));
    click("buyerInspSearch");
    click("buyerInspRequest_exp-1");
    ASSERT_TRUE(confirm("buyerInspConfirmRequest"));
    click("buyerInspTabMine");
    auto* pay = find<QAbstractButton>("buyerInspPay_insp-new-1");
    ASSERT_TRUE(pay);
    ASSERT_TRUE(hands.clickWidget(pay));
    EXPECT_TRUE(me.sees(QStringLiteral("في الضمان، ولا تصل إلى الخبير إلّا بعد أن يسلّم تقريره.")));
    ASSERT_TRUE(tap(QStringLiteral("ادفع الأتعاب")));
    pinIfAsked();
    ASSERT_TRUE(find<QAbstractButton>("buyerInspReport_insp-new-1", 8000));
    for (int i = 0; i < 4 && path() != QStringLiteral("/home"); ++i) {
        me.press(Qt::Key_Escape);
        test_support::spinUntil([&] { return path() == QStringLiteral("/home"); }, 1500);
    }
    ASSERT_TRUE(reaches(QStringLiteral("/home")));
    ASSERT_TRUE(tap(QStringLiteral("المحفظة")));
    ASSERT_TRUE(reaches(QStringLiteral("/wallet")));
    // the locked tile holds the fee beside the deals; what can be spent lost it
    EXPECT_TRUE(hands.sees(QStringLiteral("جنيه 2,175.00"), 8000)) << hands.shownTexts().join(QStringLiteral(" | ")).toStdString();
    EXPECT_TRUE(hands.sees(QStringLiteral("جنيه 20,990.00")));
    EXPECT_FALSE(hands.sees(QStringLiteral("جنيه 1,825.00"), 300));
}

TEST_F(InspectionsJourney, TheCarrierQuotesOnTheBoard) {
    signedIn();
    if (HasFatalFailure()) return;
    enterBySwitcher(QStringLiteral("الشحن"), QString());
    if (HasFatalFailure()) return;
    ASSERT_TRUE(reaches(QStringLiteral("/home")));
    auto* board = find<insp::ShipmentBoardList>("shipmentBoardList");
    ASSERT_TRUE(board);
    ASSERT_TRUE(test_support::spinUntil([&] { return board->board()->rowCount() > 0; }));
    // The quote button of the first card, as the user clicks it.
    ASSERT_TRUE(hands.click(QStringLiteral("أرسل عرضك")));
    ASSERT_TRUE(fill(QStringLiteral("سعر النقل بالجنيه"), QStringLiteral("120")));
    ASSERT_TRUE(press("shippingQuoteSend"));
    pinIfAsked();
    EXPECT_TRUE(barSays(QStringLiteral("أُرسل عرضك.")));
    EXPECT_TRUE(test_support::spinUntil([&] { return board->board()->rows()[0].alreadyOffered; }));
    EXPECT_TRUE(me.sees(QStringLiteral("عرضتَ سعرًا — عدّله")));
    // My offers from the bottom bar, and back by the arrow.
    ASSERT_TRUE(press("ws_nav_shipping.myoffers"));
    ASSERT_TRUE(reaches(QStringLiteral("/workspaces/shipping/offers")));
    leaveByArrow(QStringLiteral("/home"));
    // My shipments the same way, left by Esc.
    ASSERT_TRUE(press("ws_nav_shipping.myshipments"));
    ASSERT_TRUE(reaches(QStringLiteral("/workspaces/shipping/mine")));
    leaveByEsc(QStringLiteral("/home"));
}
