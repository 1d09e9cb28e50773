// A new user's three money moves on the "dev" samples, by hand: send money, pay a deal from the
// wallet, buy a clip in the creator market's own window. After each, the wallet, the home's
// wallet card and the activity tell the same figures.
#include <gtest/gtest.h>

#include "app/core/widgets/app_text.h"
#include "app/core/widgets/balance_state_card.h"
#include "app/core/widgets/money_text.h"
#include "app/features/creator_market/presentation/clip_grid.h"
#include "e2e/journey_support.h"

using test_support::spinUntil;

namespace {

class MoneyMovesJourney : public journey::RootJourney {
protected:
    // The home card as the person reads it: the total, then each line of the breakdown on its own.
    void homeCardShows(const QString& total, const QStringList& lines) {
        ASSERT_TRUE(reaches(QStringLiteral("/home")));
        auto* headline = find<MoneyText>("homeOverviewHeadline");
        ASSERT_TRUE(headline);
        EXPECT_TRUE(spinUntil([&] { return headline->spokenText().contains(total); })) << headline->spokenText().toStdString();
        for (const QString& line : lines) EXPECT_TRUE(hands.locate(line)) << line.toStdString() << ": " << hands.refusal().toStdString();
    }
    // The wallet page: its total and available amount, what is locked and pending, and the newest move.
    void walletShows(const QString& whole, const QString& available, const QString& locked, const QString& title, const QString& amount) {
        ASSERT_TRUE(reaches(QStringLiteral("/wallet")));
        auto* total = find<AppText>("walletBalanceWhole");
        ASSERT_TRUE(total);
        EXPECT_TRUE(spinUntil([&] { return total->text() == whole; })) << total->text().toStdString();
        auto* spendable = find<MoneyText>("walletAvailableAmount");
        ASSERT_TRUE(spendable);
        EXPECT_TRUE(spendable->spokenText().contains(available)) << spendable->spokenText().toStdString();
        auto* held = find<BalanceStateCard>("walletStateLocked");
        ASSERT_TRUE(held);
        EXPECT_TRUE(held->amountText()->spokenText().contains(locked)) << held->amountText()->spokenText().toStdString();
        // What is on its way in is the pending settlement, and nothing is said to be expected beside it.
        EXPECT_TRUE(find<BalanceStateCard>("walletStatePending"));
        EXPECT_FALSE(comesUp("walletStateInbound", 300));
        TransactionListView* recent = find<TransactionListView>("walletRecentList");
        ASSERT_TRUE(recent);
        ASSERT_TRUE(spinUntil([&] { return recent->rows()->rowCount() > 0 && recent->rows()->at(0).title == title; }))
            << recent->rows()->at(0).title.toStdString();
        EXPECT_EQ(recent->rows()->at(0).amountText, amount);
    }
    bool backHome() {
        for (int i = 0; i < 4 && app->router()->currentPath() != QStringLiteral("/home"); ++i) {
            hands.press(Qt::Key_Escape);
            spinUntil([&] { return app->router()->currentPath() == QStringLiteral("/home"); }, 1000);
        }
        return reaches(QStringLiteral("/home"));
    }
};

TEST_F(MoneyMovesJourney, SendPayADealAndBuyAClipShowEverywhere) {
    start(AppWindow::main);
    signInWithTheShownCode();
    // 21,340 to spend, 1,500 in the deal wallet, 875 and 950 held for two deals, 540 settling:
    // the card's lines add up to its total.
    homeCardShows(QStringLiteral("25,205.00"), {QStringLiteral(u"متاح للاستخدام 21,340.00"), QStringLiteral(u"في محفظة الصفقات 1,500.00"),
                                                 QStringLiteral(u"في الضمان 1,825.00"), QStringLiteral(u"معلّق 540.00")});

    // Send 200 to a phone number.
    click("homeNav_wallet");
    ASSERT_TRUE(reaches(QStringLiteral("/wallet")));
    click("walletSend");
    ASSERT_TRUE(reaches(QStringLiteral("/send")));
    ASSERT_TRUE(typeIn("sendMoneyRecipient", QStringLiteral("01009998887")));
    ASSERT_TRUE(typeIn("sendMoneyAmount", QStringLiteral("200")));
    click("sendMoneySubmit");
    click("sendMoneyConfirmConfirm");
    typeThePin();
    ASSERT_TRUE(find<QWidget>("sendMoneyReceiptConfirm", 8000));
    click("sendMoneyReceiptConfirm");
    walletShows(QStringLiteral("25,005"), QStringLiteral("21,140.00"), QStringLiteral("1,825.00"), QStringLiteral(u"تحويل إلى 01009998887"),
                QStringLiteral("200.00"));
    ASSERT_TRUE(backHome());
    homeCardShows(QStringLiteral("25,005.00"), {QStringLiteral(u"متاح للاستخدام 21,140.00"), QStringLiteral(u"في الضمان 1,825.00")});

    // Pay the sample deal of 1,250 from the wallet: it moves from what can be spent to what is held.
    click("homeNav_trades");
    ASSERT_TRUE(reaches(QStringLiteral("/trades")));
    click("tradesHomeCard_trade-demo-1");
    ASSERT_TRUE(reaches(QStringLiteral("/trades/trade-demo-1")));
    ASSERT_TRUE(hands.click(QStringLiteral(u"قبول الصفقة"), 8000));
    ASSERT_TRUE(hands.click(QStringLiteral(u"دفع وحجز المبلغ في الضمان"), 8000));
    ASSERT_TRUE(hands.clickContaining(QStringLiteral(u"محفظة CorvelPay")));
    // "تأكيد الدفع", whose words repeat the question's title
    ASSERT_TRUE(hands.locate(QStringLiteral(u"تأكيد الدفع")));
    ASSERT_TRUE(confirm());
    typeThePin();
    EXPECT_TRUE(says(QStringLiteral(u"تم حجز المبلغ في الضمان"), 8000));
    ASSERT_TRUE(backHome());
    homeCardShows(QStringLiteral("25,005.00"), {QStringLiteral(u"متاح للاستخدام 19,890.00"), QStringLiteral(u"في الضمان 3,075.00")});
    click("homeNav_wallet");
    walletShows(QStringLiteral("25,005"), QStringLiteral("19,890.00"), QStringLiteral("3,075.00"), QStringLiteral(u"منى عادل"),
                QStringLiteral("1,250.00"));

    // Buy a copy of a clip in the creator market's window, a program run of its own.
    start(AppWindow::dravel);
    ASSERT_TRUE(reaches(QStringLiteral("/dravel"), 10000));
    auto* grid = find<ClipGridView>("clipGrid");
    ASSERT_TRUE(grid);
    ASSERT_TRUE(spinUntil([&] { return grid->model()->rowCount() > 0; }));
    ASSERT_TRUE(clickRow(grid, 0));
    click("clipBuyCopy");
    click("clipConfirmPay");
    typeThePin();
    EXPECT_TRUE(says(QStringLiteral(u"تمّ الشراء. الفيديو النظيف جاهز للتنزيل."), 8000));

    // The main window's next run: the earlier moves ended with their run, the clip stays bought,
    // named as the market names it.
    start(AppWindow::main);
    homeCardShows(QStringLiteral("25,055.00"), {QStringLiteral(u"متاح للاستخدام 21,190.00"), QStringLiteral(u"في الضمان 1,825.00")});
    click("homeNav_wallet");
    walletShows(QStringLiteral("25,055"), QStringLiteral("21,190.00"), QStringLiteral("1,825.00"), QStringLiteral(u"سماعة لاسلكية · X2"),
                QStringLiteral("150.00"));
    ASSERT_TRUE(hands::scrollAndClick(hands, QStringLiteral(u"عرض الكل")));
    TransactionListView* all = journey::shownTransactions(app.get(), 8);
    ASSERT_TRUE(all);
    EXPECT_EQ(all->rows()->at(0).title, QStringLiteral(u"سماعة لاسلكية · X2"));

    // In English the same figures, and the clip in English.
    ASSERT_TRUE(backHome());
    click("homeNav_profile");
    click("language_choice_en");
    ASSERT_TRUE(spinUntil([] { return RuntimeLocalizations::localeCode() == QLatin1String("en"); }));
    ASSERT_TRUE(backHome());
    homeCardShows(QStringLiteral("25,055.00"), {QStringLiteral("Available to use 21,190.00"), QStringLiteral("In the deal wallet 1,500.00"),
                                                 QStringLiteral("In escrow 1,825.00")});
    click("homeNav_wallet");
    walletShows(QStringLiteral("25,055"), QStringLiteral("21,190.00"), QStringLiteral("1,825.00"), QStringLiteral("Wireless earbuds · X2"),
                QStringLiteral("150.00"));
}

// The deal wallet's 1,500 has its sale behind it: the deal wallet's movements name the sold deal,
// which opens on its page as completed, the person the seller; the deal list shows it too.
// Money sent to one's own number, picked from nowhere (no contact carries it) and typed by hand,
// is refused with the server's words, and the wallet keeps every pound.
TEST_F(MoneyMovesJourney, MoneySentToOnesOwnNumberIsRefusedAndNothingMoves) {
    start(AppWindow::main);
    signInWithTheShownCode();
    homeCardShows(QStringLiteral("25,205.00"), {QStringLiteral(u"متاح للاستخدام 21,340.00")});
    click("homeNav_wallet");
    ASSERT_TRUE(reaches(QStringLiteral("/wallet")));
    click("walletSend");
    ASSERT_TRUE(reaches(QStringLiteral("/send")));
    // What a field held is selected and typed over, as a person does.
    const auto retype = [&](const char* key, const QString& text) {
        QWidget* box = find<QWidget>(key);
        if (!clickIntoField(box)) return false;
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(box, Qt::Key_Backspace);
        QTest::keyClicks(box, text);
        QCoreApplication::processEvents();
        return true;
    };
    for (const char* own : {"01001234567", "1001234567"}) {
        SCOPED_TRACE(own);
        ASSERT_TRUE(retype("sendMoneyRecipient", QString::fromUtf8(own)));
        ASSERT_TRUE(retype("sendMoneyAmount", QStringLiteral("5")));
        click("sendMoneySubmit");
        click("sendMoneyConfirmConfirm");
        typeThePin();
        EXPECT_TRUE(says(QStringLiteral(u"لا يمكنك التحويل إلى نفسك"), 8000)) << heard.join(QStringLiteral(" | ")).toStdString();
        EXPECT_FALSE(comesUp("sendMoneyReceiptConfirm", 500)) << "a receipt for money sent to oneself";
        ASSERT_TRUE(reaches(QStringLiteral("/send")));
    }
    ASSERT_TRUE(backHome());
    homeCardShows(QStringLiteral("25,205.00"), {QStringLiteral(u"متاح للاستخدام 21,340.00")});
}

TEST_F(MoneyMovesJourney, TheDealWalletsMoneyOpensTheSaleItCameFrom) {
    start(AppWindow::main);
    signInWithTheShownCode();
    click("homeNav_wallet");
    ASSERT_TRUE(reaches(QStringLiteral("/wallet")));
    click("walletDealWalletCard");
    ASSERT_TRUE(reaches(QStringLiteral("/deal-wallet")));
    EXPECT_TRUE(hands.sees(QStringLiteral(u"جنيه 1,500.00")));
    EXPECT_FALSE(hands.sees(QStringLiteral(u"لا حركة فيها بين آخر حركاتك"), 300));
    auto* moves = find<TransactionListView>("dealWalletMovements");
    ASSERT_TRUE(moves);
    ASSERT_EQ(moves->rows()->rowCount(), 1);
    EXPECT_EQ(moves->rows()->at(0).amountText, QStringLiteral("1,500.00"));
    ASSERT_TRUE(clickRow(moves, 0));
    EXPECT_TRUE(hands.sees(QStringLiteral(u"كاميرا رقمية مستعملة مع عدستين"), 8000));
    EXPECT_TRUE(hands.sees(QStringLiteral(u"كريم نبيل")));
    ASSERT_TRUE(hands.click(QStringLiteral(u"افتح الصفقة")));
    ASSERT_TRUE(reaches(QStringLiteral("/trades/trade-demo-sold")));
    EXPECT_TRUE(hands.sees(QStringLiteral(u"مكتملة"), 8000));
    EXPECT_TRUE(hands.sees(QStringLiteral("KX-20260702-2946")));
    EXPECT_TRUE(hands.sees(QStringLiteral("1,500.00")));
    ASSERT_TRUE(backHome());
    click("homeNav_trades");
    ASSERT_TRUE(reaches(QStringLiteral("/trades")));
    EXPECT_TRUE(hands.sees(QStringLiteral("KX-20260702-2946"), 8000));
}

}  // namespace
