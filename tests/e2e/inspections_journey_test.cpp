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
    // Whether any window's message bar comes to say `text`.
    bool barSays(const QString& text, int ms = 3000) {
        return test_support::spinUntil([&] {
            for (QWidget* top : QApplication::topLevelWidgets())
                for (AppSnackBar* bar : top->findChildren<AppSnackBar*>())
                    if (bar->message() == text) return true;
            return false;
        }, ms);
    }
    // Presses the confirming button of the open dialog.
    void confirm(const char* key) {
        auto* b = find<QAbstractButton>(key);
        ASSERT_TRUE(b);
        b->click();
    }
};

}  // namespace

TEST_F(InspectionsJourney, AskAnExpertPayReadTheReportAndAccept) {
    signedIn();
    if (HasFatalFailure()) return;
    click("homeNav_trades");
    ASSERT_TRUE(reaches(QStringLiteral("/trades")));
    auto* card = find<QAbstractButton>("tradesHomeCard_trade-demo-paid", 8000);
    ASSERT_TRUE(card);
    card->click();
    ASSERT_TRUE(reaches(QStringLiteral("/trades/trade-demo-paid")));
    auto* ask = find<QAbstractButton>("tradeDetailInspectByExpert", 8000);
    ASSERT_TRUE(ask);
    EXPECT_EQ(ask->text(), QStringLiteral("اطلب فحصًا"));
    ask->click();
    ASSERT_TRUE(reaches(QStringLiteral("/inspections")));
    ASSERT_TRUE(find<QWidget>("buyerInspectionScreen"));

    click("buyerInspSearch");
    click("buyerInspRequest_exp-1");
    confirm("buyerInspConfirmRequest");
    EXPECT_TRUE(barSays(QStringLiteral("أُرسل طلبك إلى الخبير.")));

    click("buyerInspTabMine");
    auto* pay = find<QAbstractButton>("buyerInspPay_insp-new-1");
    ASSERT_TRUE(pay);
    pay->click();
    confirm("confirmPayInspectionFee");
    auto* report = find<QAbstractButton>("buyerInspReport_insp-new-1", 8000);
    ASSERT_TRUE(report);
    report->click();
    click("buyerInspAccept");
    EXPECT_TRUE(barSays(QStringLiteral("سُجّل قرارك.")));
    auto* subtitle = find<QLabel>("buyerInspSubtitle_insp-new-1");
    ASSERT_TRUE(subtitle);
    EXPECT_TRUE(label(QStringLiteral("انتهى هذا الطلب.")));
}

TEST_F(InspectionsJourney, TheCarrierQuotesOnTheBoard) {
    start(AppWindow::main);
    signInWithTheShownCode();
    ASSERT_TRUE(reaches(QStringLiteral("/home")));
    app->router()->push(QStringLiteral("/workspaces/shipping/board"));
    ASSERT_TRUE(reaches(QStringLiteral("/workspaces/shipping/board")));
    auto* board = find<insp::ShipmentBoardList>("shipmentBoardList");
    ASSERT_TRUE(board);
    ASSERT_TRUE(test_support::spinUntil([&] { return board->board()->rowCount() > 0; }));
    // The quote button of the first card, as the user clicks it.
    const QModelIndex first = board->board()->index(0);
    QTest::mouseClick(board->viewport(), Qt::LeftButton, {}, insp::ShipmentBoardDelegate::buttonRect(board->visualRect(first)).center());
    auto* price = find<QLineEdit>("shippingOfferPrice");
    ASSERT_TRUE(price);
    QTest::keyClicks(price, QStringLiteral("120"));
    click("shippingQuoteSend");
    EXPECT_TRUE(barSays(QStringLiteral("أُرسل عرضك.")));
    EXPECT_TRUE(test_support::spinUntil([&] { return board->board()->rows()[0].alreadyOffered; }));
}
