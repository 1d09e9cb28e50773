// A new user's roads through the real root, router and windows on the "dev" samples, as
// `scripts/run` gives them: sign in with the shown code, the main window's home, send money
// and find it in the transactions, open the sample deal from the deal list and from the
// chat's deals, create a deal, write in a conversation and see the list follow, record and approve ledger
// lines, add a paper to the vault, switch the language, and restart into the same profile; switch
// to a business workspace and back, and apply for a domain from My domains and the catalogue.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCalendarWidget>
#include <QTableView>
#include <QBuffer>
#include <QDir>
#include <QTemporaryDir>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "app/app_root.h"
#include "app/core/activation/activation_flags.h"
#include "app/core/widgets/app_card.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/router/app_router.h"
#include "app/core/router/app_routes.h"
#include "app/core/storage/locale_preferences_store.h"
#include "app/core/storage/memory_protected_store.h"
#include "app/core/widgets/app_snack.h"
#include "app/core/widgets/app_card.h"
#include "app/core/widgets/app_text.h"
#include "app/core/widgets/gold_cta_button.h"
#include "app/core/widgets/modal_overlay.h"
#include "app/features/auth/presentation/controllers/auth_controller.h"
#include "app/features/chat/presentation/home/chat_conversation_list.h"
#include "app/features/chat/presentation/home/chat_conversations_screen.h"
#include "app/features/chat/presentation/home/chat_home_model.h"
#include "app/features/chat/presentation/thread/chat_message_list.h"
#include "app/features/chat/presentation/thread/chat_thread_controller.h"
#include "app/features/chat/presentation/thread/chat_thread_screen.h"
#include "app/features/contracts/presentation/screens/contracts_home_screen.h"
#include "app/features/contracts/presentation/widgets/custody_card_list.h"
#include "app/features/ledger/presentation/screens/ledger_page_screen.h"
#include "app/features/merchant/home/presentation/product_editor_sheet.h"
#include "app/features/merchant/home/presentation/product_pieces.h"
#include "app/features/merchant/home/presentation/products_screen.h"
#include "app/features/reels/presentation/viewer/reel_viewer.h"
#include "app/features/trades/presentation/deal_create/create_trade_screen.h"
#include "app/features/vault/presentation/list/vault_paper_list.h"
#include "app/features/vault/presentation/lock/vault_lock_sheet.h"
#include "app/features/vault/presentation/screens/vault_home_screen.h"
#include "app/features/wallet/presentation/screens/transactions_screens.h"
#include "app/features/wallet/presentation/widgets/transaction_tile.h"
#include "app/features/wallet/presentation/widgets/wallet_pin_sheet.h"
#include "app/platform/fakes/platform_fakes.h"
#include "app/platform/platform_providers.h"
#include "e2e/picked_photo.h"
#include "e2e/hands_more.h"
#include "e2e/journey_support.h"
#include "support/run_task.h"

using test_support::spinUntil;

namespace {

class NewUserJourney : public journey::RootJourney {
protected:
    ChatConversationsScreen* chatHome() {
        auto* s = shownWhen<ChatConversationsScreen>([](auto* c) { return c->listView()->listModel()->rowCount() > 0; });
        if (!s) ADD_FAILURE() << "no chat home";
        return s;
    }
    // The row of a conversation in the chat home's current list, or -1.
    static int rowOf(ChatConversationsScreen* home, const QString& id) {
        ChatConversationListModel* m = home->listView()->listModel();
        for (int i = 0; i < m->rowCount(); ++i)
            if (m->rowAt(i).kind == ChatHomeRowKind::tile && m->rowAt(i).conversation.id == id) return i;
        return -1;
    }
    void tapRow(ChatConversationsScreen* home, int row) { EXPECT_TRUE(clickRow(home->listView(), row)) << row; }
    // A section tab of the chat home, clicked where it is drawn.
    void tapTab(ChatSectionsBar* tabs, int tab) { EXPECT_TRUE(hands::clickPoint(hands, tabs, tabs->tabRect(tab).center())) << tab; }

    // A named control pressed with the mouse, where a person could reach it.
    bool handPress(const char* name) { return hands.clickWidget(find<QWidget>(QString::fromLatin1(name))); }

    // Escape pressed until `path` shows: the first may only close a sheet or tip over the page.
    bool escapeTo(const QString& path) {
        for (int i = 0; i < 3 && app->router()->currentPath() != path; ++i) {
            hands.press(Qt::Key_Escape);
            spinUntil([&] { return app->router()->currentPath() == path; }, 1000);
        }
        return reaches(path);
    }

    // Back arrows pressed, one page at a time, until `path` shows.
    bool backTo(const QString& path) {
        for (int step = 0; step < 5 && app->router()->currentPath() != path; ++step) {
            const QString before = app->router()->currentPath();
            if (!backByArrow()) return false;
            if (!spinUntil([&] { return app->router()->currentPath() != before; }, 5000)) break;
        }
        return reaches(path);
    }

    // The deal page of the sample deal, loaded (not its load-failure page).
    void expectSampleDealPage() {
        ASSERT_TRUE(reaches(QStringLiteral("/trades/trade-demo-1")));
        auto* number = find<QLabel>("tradeDetailNumber", 8000);
        ASSERT_TRUE(number);
        EXPECT_TRUE(number->text().contains(QStringLiteral("KX-20260702-5203")));
        for (QWidget* e : app->findChildren<QWidget*>(QStringLiteral("tradeDetailError"))) EXPECT_FALSE(e->isVisible());
    }

};

TEST_F(NewUserJourney, MainWindowRoads) {
    start(AppWindow::main);
    signInWithTheShownCode();
    ASSERT_TRUE(reaches(QStringLiteral("/home")));
    ASSERT_TRUE(find<QWidget>("homeBottomNav"));

    // Send money with the dev PIN and find it in the transactions.
    click("homeNav_wallet");
    ASSERT_TRUE(reaches(QStringLiteral("/wallet")));
    click("walletSend");
    ASSERT_TRUE(reaches(QStringLiteral("/send")));
    ASSERT_TRUE(typeIn("sendMoneyRecipient", QStringLiteral("01009998887")));
    ASSERT_TRUE(typeIn("sendMoneyAmount", QStringLiteral("150.50")));
    auto* submit = find<GoldCtaButton>("sendMoneySubmit");
    ASSERT_TRUE(submit && submit->isEnabled());
    click("sendMoneySubmit");
    click("sendMoneyConfirmConfirm");
    typeThePin();
    ASSERT_TRUE(find<GoldCtaButton>("sendMoneyReceiptConfirm", 8000));
    // The receipt's transaction number, to find it again in the activity.
    QString reference;
    for (const QString& t : hands.shownTexts())
        if (t.startsWith(QStringLiteral("CP-"))) reference = t;
    EXPECT_FALSE(reference.isEmpty()) << hands.shownTexts().join(QStringLiteral(" | ")).toStdString();
    click("sendMoneyReceiptConfirm");
    ASSERT_TRUE(reaches(QStringLiteral("/wallet")));
    // The wallet's "See all" under its recent activity.
    ASSERT_TRUE(hands::scrollAndClick(hands, QStringLiteral("عرض الكل")));
    ASSERT_TRUE(reaches(QStringLiteral("/transactions")));
    // The sample's seven (one hold row per deal held, the sale the deal wallet holds) and the
    // new one, newest first.
    TransactionListView* list = journey::shownTransactions(app.get(), 8);
    ASSERT_TRUE(list);
    EXPECT_EQ(list->rows()->at(0).title, QStringLiteral("تحويل إلى 01009998887"));
    EXPECT_EQ(list->rows()->at(0).amountText, QStringLiteral("150.50"));
    // Its detail says who the money went to and names the receipt's transaction number.
    ASSERT_TRUE(hands.clickContaining(QStringLiteral("01009998887")));
    EXPECT_TRUE(hands.sees(QStringLiteral("تحويل إلى 01009998887"), 8000));
    if (!reference.isEmpty()) { EXPECT_TRUE(hands.sees(reference)) << hands.shownTexts().join(QStringLiteral(" | ")).toStdString(); }
    hands.press(Qt::Key_Escape);
    ASSERT_TRUE(noSheet());

    // The sample deal from the deal list.
    ASSERT_TRUE(backTo(QStringLiteral("/home")));
    click("homeNav_trades");
    ASSERT_TRUE(reaches(QStringLiteral("/trades")));
    auto* card = find<QAbstractButton>("tradesHomeCard_trade-demo-1", 8000);
    ASSERT_TRUE(card);
    EXPECT_TRUE(card->text().contains(QStringLiteral("KX-20260702-5203")));
    click("tradesHomeCard_trade-demo-1");
    expectSampleDealPage();

    // Create a deal from the trade centre: it is made and shows in the deal list.
    ASSERT_TRUE(backTo(QStringLiteral("/trades")));
    click("tradesHomeCreateBar");
    // A new user sets the deal preferences once, then lands on the form.
    ASSERT_TRUE(reaches(QStringLiteral("/trades/settings")));
    click("dealSettingsUseDefaults");
    ASSERT_TRUE(reaches(QStringLiteral("/trades/create")));
    ASSERT_TRUE(typeIn("createTradeTitle", QStringLiteral("Used laptop")));
    ASSERT_TRUE(typeIn("createTradeAmount", QStringLiteral("1500")));
    // Esc on the half-filled form asks before throwing it away; "Keep editing" keeps all of it.
    hands.press(Qt::Key_Escape);
    ASSERT_TRUE(hands.sees(QStringLiteral("تتجاهل ما كتبته؟")));
    ASSERT_TRUE(hands.click(QStringLiteral("أكمل الكتابة")));
    ASSERT_TRUE(noSheet());
    EXPECT_EQ(app->router()->currentPath(), QStringLiteral("/trades/create"));
    auto* name = find<QLineEdit>("createTradeTitle");
    ASSERT_TRUE(name);
    EXPECT_EQ(name->text(), QStringLiteral("Used laptop"));
    click("createTradeMethodInPerson");
    // The delivery day from the calendar: the day a week after the one it proposes, clicked
    // where it is drawn, then the proposed time.
    click("createTradeDeliveryDate");
    auto* calendar = find<QCalendarWidget>("createTradeDatePicker");
    ASSERT_TRUE(calendar);
    const QDate proposed = calendar->selectedDate();
    auto* days = calendar->findChild<QTableView*>();
    ASSERT_TRUE(days);
    const QModelIndex today = days->currentIndex();
    ASSERT_TRUE(today.isValid());
    ASSERT_TRUE(clickRow(days, today.row() + 1 < days->model()->rowCount() ? today.row() + 1 : today.row() - 1, today.column()));
    const QDate picked = calendar->selectedDate();
    EXPECT_EQ(std::abs(proposed.daysTo(picked)), 7);
    click("createTradeDateOk");
    click("createTradeTimeOk");
    auto* when = find<QAbstractButton>("createTradeDeliveryDate");
    ASSERT_TRUE(when);
    EXPECT_TRUE(spinUntil([&] { return when->text().contains(QLocale(QLocale::Arabic, QLocale::Egypt).toString(picked.day())) ||
                                       when->text().contains(QString::number(picked.day())); }))
        << when->text().toStdString();
    auto* create = find<QAbstractButton>("createTradeSubmit");
    ASSERT_TRUE(create && create->isEnabled());
    click("createTradeSubmit");
    click("createTradeInviteLater");
    ASSERT_TRUE(spinUntil([&] { return !app->router()->currentPath().startsWith(QStringLiteral("/trades/create")); }, 8000))
        << "still on the form";
    ASSERT_TRUE(backTo(QStringLiteral("/trades")));
    ASSERT_TRUE(spinUntil([&] {
        for (auto* b : app->findChildren<QAbstractButton*>())
            if (b->isVisible() && b->objectName().startsWith(QStringLiteral("tradesHomeCard_")) &&
                b->text().contains(QStringLiteral("Used laptop")))
                return true;
        return false;
    }, 8000));

    // The reels feed from the home's Zenvar entry: the interests are asked once, then a swipe
    // moves to the next reel.
    ASSERT_TRUE(backTo(QStringLiteral("/home")));
    click("homeNav_reels");
    ASSERT_TRUE(reaches(QStringLiteral("/reels")));
    click("reelInterestsSkip");
    ReelViewer* viewer = find<ReelViewer>("reelViewer");
    ASSERT_TRUE(viewer);
    EXPECT_EQ(viewer->reels().size(), 5u);
    ASSERT_TRUE(hands::wheelOver(hands, viewer, 1));
    EXPECT_TRUE(spinUntil([&] { return viewer->activeIndex() == 1; }));
    ASSERT_TRUE(viewer->pageAt(1));

    // Switch the language on the account page: Arabic, right to left, becomes English, left to right.
    ASSERT_TRUE(backTo(QStringLiteral("/home")));
    click("homeNav_profile");
    QWidget* account = find<QWidget>("accountPage");
    ASSERT_TRUE(account);
    EXPECT_EQ(account->layoutDirection(), Qt::RightToLeft);
    EXPECT_TRUE(label(QStringLiteral("لغة التطبيق")));
    click("language_choice_en");
    ASSERT_TRUE(spinUntil([&] { return RuntimeLocalizations::localeCode() == QLatin1String("en"); }));
    ASSERT_TRUE(spinUntil([&] {
        QWidget* page = nullptr;
        for (QWidget* w : app->findChildren<QWidget*>(QStringLiteral("accountPage")))
            if (w->isVisible()) page = w;
        return page && page->layoutDirection() == Qt::LeftToRight && label(QStringLiteral("App language"), 0);
    }, 5000));

    // Restart into the same profile: signed in, in English, on the window's home.
    RuntimeLocalizations::use(QStringLiteral("ar"));
    start(AppWindow::main);
    ASSERT_TRUE(reaches(QStringLiteral("/home")));
    ASSERT_TRUE(spinUntil([] { return RuntimeLocalizations::localeCode() == QLatin1String("en"); }));
    EXPECT_EQ(app->layoutDirection(), Qt::LeftToRight);
    auto* wallet = find<QWidget>("homeNav_wallet");
    ASSERT_TRUE(wallet);
    EXPECT_EQ(wallet->accessibleName(), QStringLiteral("Wallet"));
}

// Every entry of the lists the home reaches opens the page of what it names.
TEST_F(NewUserJourney, ListEntriesOpenWhatTheyName) {
    start(AppWindow::main);
    ASSERT_TRUE(signInByHand());
    ASSERT_TRUE(reaches(QStringLiteral("/home")));

    // Contracts: each card opens its own contract, loaded, and the back arrow returns to the list.
    ASSERT_TRUE(hands.click(QStringLiteral("العقود")));
    ASSERT_TRUE(reaches(QStringLiteral("/contracts")));
    auto* contracts = find<QListView>("contractsHomeList", 8000);
    ASSERT_TRUE(contracts);
    ASSERT_TRUE(spinUntil([&] { return contracts->model()->rowCount() >= 2; }));
    const auto* model = static_cast<const ContractListModel*>(contracts->model());
    std::vector<Contract> shown;
    for (int i = 0; i < model->rowCount(); ++i) shown.push_back(model->at(i));
    for (const Contract& named : shown) {
        hands::scrollTo(hands, named.title, 8000);
        ASSERT_TRUE(hands.click(named.title, 8000)) << named.id.toStdString();
        ASSERT_TRUE(reaches(AppRoutes::contractDetailPath(named.id)));
        EXPECT_TRUE(hands.sees(named.contractNumber, 8000)) << named.id.toStdString();
        for (QWidget* e : app->findChildren<QWidget*>(QStringLiteral("contractLoadError"))) EXPECT_FALSE(e->isVisible());
        ASSERT_TRUE(backByArrow());
        ASSERT_TRUE(reaches(QStringLiteral("/contracts")));
    }

    // Custody, from the contracts' bar: each line opens its movements.
    ASSERT_TRUE(hands.clickWidget(find<QWidget>("openMyCustody")));
    ASSERT_TRUE(reaches(QStringLiteral("/custody")));
    auto* lines = find<CustodyCardList>("custodyInventoryList", 8000);
    ASSERT_TRUE(lines);
    ASSERT_TRUE(spinUntil([&] { return lines->cards()->rowCount() > 0; }));
    const int lineCount = lines->cards()->rowCount();
    for (int i = 0; i < lineCount; ++i) {
        lines = find<CustodyCardList>("custodyInventoryList", 8000);
        ASSERT_TRUE(lines);
        ASSERT_TRUE(spinUntil([&] { return lines->cards()->rowCount() == lineCount; }));
        const QString line = lines->cards()->at(i).key;
        const QString named = lines->cards()->at(i).title;  // the line's reference
        ASSERT_TRUE(hands::clickPoint(hands, lines->viewport(), lines->visualRect(lines->cards()->index(i)).center())) << i;
        ASSERT_TRUE(reaches(AppRoutes::custodyItemPath(line)));
        auto* reference = find<QLabel>("custodyItemReference", 8000);
        ASSERT_TRUE(reference);
        EXPECT_TRUE(spinUntil([&] { return reference->text() == named; })) << named.toStdString();
        ASSERT_TRUE(backByArrow());
        ASSERT_TRUE(reaches(QStringLiteral("/custody")));
    }

    // Notifications, from the home's bell: the message opens its conversation, the deal and the
    // contract their pages; Escape returns to the list.
    ASSERT_TRUE(backByArrow());
    ASSERT_TRUE(reaches(QStringLiteral("/contracts")));
    ASSERT_TRUE(backByArrow());
    ASSERT_TRUE(reaches(QStringLiteral("/home")));
    ASSERT_TRUE(hands.click(QStringLiteral("الإشعارات")));
    ASSERT_TRUE(reaches(QStringLiteral("/notifications")));
    QStringList opened;
    for (int i = 0; i < 3; ++i) {
        auto* list = find<QListView>("notificationsList", 8000);
        ASSERT_TRUE(list);
        ASSERT_TRUE(spinUntil([&] { return list->model()->rowCount() == 3; }));
        ASSERT_TRUE(hands::clickPoint(hands, list->viewport(), list->visualRect(list->model()->index(i, 0)).center())) << i;
        ASSERT_TRUE(spinUntil([&] { return app->router()->currentPath() != QStringLiteral("/notifications"); }, 5000)) << "row " << i;
        opened << app->router()->currentPath();
        if (opened.last().startsWith(QStringLiteral("/trades/"))) expectSampleDealPage();
        hands.press(Qt::Key_Escape);
        ASSERT_TRUE(reaches(QStringLiteral("/notifications")));
    }
    opened.sort();
    QStringList named{AppRoutes::chatThreadPath(QStringLiteral("conv-1")), AppRoutes::contractDetailPath(QStringLiteral("contract-demo-3")),
                      AppRoutes::tradeDetailPath(QStringLiteral("trade-demo-1"))};
    named.sort();
    EXPECT_EQ(opened, named);
}

// A new user sees the activation card once a reel was watched, opens the activation screen,
// chooses the free line and reserves a number from the nearest agent, then confirms receipt.
TEST_F(NewUserJourney, ActivationRoad) {
    start(AppWindow::main);
    signInWithTheShownCode();
    ASSERT_TRUE(reaches(QStringLiteral("/home")));
    for (QWidget* w : app->findChildren<QWidget*>(QStringLiteral("activateCardFull"))) EXPECT_FALSE(w->isVisible());
    // A reel watched from the home's Zenvar entry for as long as a view counts, then home again.
    click("homeNav_reels");
    ASSERT_TRUE(reaches(QStringLiteral("/reels")));
    click("reelInterestsSkip");
    ASSERT_TRUE(find<ReelViewer>("reelViewer"));
    ASSERT_TRUE(spinUntil([&] { return app->container().read(reelsSeenControllerProvider); }, 6000)) << "the reel never counted as seen";
    ASSERT_TRUE(backByArrow());
    ASSERT_TRUE(reaches(QStringLiteral("/home")));
    const auto tap = [&](const char* name) { EXPECT_TRUE(handPress(name)) << name; };
    // The step screens rebuild after each choice: press the button once it is enabled.
    const auto press = [&](const char* name) {
        QAbstractButton* button = nullptr;
        spinUntil([&] {
            button = nullptr;
            for (auto* b : app->findChildren<QAbstractButton*>(QString::fromLatin1(name)))
                if (b->isVisible() && b->isEnabled()) button = b;
            return button != nullptr;
        }, 8000);
        if (!button || !hands.clickWidget(button)) ADD_FAILURE() << "no enabled " << name;
    };
    tap("activateCardFull");
    ASSERT_TRUE(reaches(QStringLiteral("/activation")));
    tap("methodFreeLine");
    QLineEdit* address = find<QLineEdit>("journeyAddressField", 8000);
    ASSERT_TRUE(address);
    ASSERT_TRUE(typeInto(address, QStringLiteral("12 Talaat Harb St")));
    press("journeyAddressContinue");
    press("journeyConfirm");
    tap("fulfillmentAgent");
    tap("holderTile_agent-cairo-downtown");
    press("journeyContinue");
    tap("numberTile_mock-agent-0");
    press("journeyContinue");
    press("journeyReserve");
    ASSERT_TRUE(find<QWidget>("journeyHandoff", 8000));
    press("journeyRefresh");
    press("journeyReceived");
    ASSERT_TRUE(find<QWidget>("journeyWalletPending", 8000));
    press("journeyFinish");
    ASSERT_TRUE(reaches(QStringLiteral("/home")));
}

TEST_F(NewUserJourney, WorkspaceRoads) {
    start(AppWindow::main);
    signInWithTheShownCode();
    ASSERT_TRUE(reaches(QStringLiteral("/home")));

    // The header's chip lists "Personal" and the sample store; picking the store makes it the home.
    ASSERT_TRUE(handPress("workspaceSwitcherChip"));
    ASSERT_TRUE(find<QWidget>("workspace_personal"));
    QWidget* storeRow = find<QWidget>("workspace_MERCHANT");
    ASSERT_TRUE(storeRow);
    ASSERT_TRUE(hands.clickWidget(storeRow));
    ASSERT_TRUE(find<QWidget>("merchantHomeScreen", 5000));
    EXPECT_TRUE(says(QStringLiteral("أنت الآن في متجري")));
    EXPECT_EQ(app->router()->currentPath(), QStringLiteral("/home"));
    // None of the person's own sales is under way, so nothing is held for them.
    ASSERT_TRUE(find<QWidget>("merchantEscrowNone", 5000));

    // The products: add a ready deal with a cover from a file.
    ASSERT_TRUE(hands::scrollAndClick(hands, QStringLiteral("المعرض"), 8000));
    ASSERT_TRUE(reaches(QStringLiteral("/workspaces/merchant/products")));
    auto* grid = find<merchant_home::DealCardGrid>("merchantDealGrid");
    ASSERT_TRUE(grid);
    ASSERT_TRUE(spinUntil([&] { return grid->cards()->rowCount() == 2; }, 5000));
    click("merchantProductAdd");
    auto* editor = find<merchant_home::ProductEditorSheet>("merchantProductSheet");
    ASSERT_TRUE(editor);
    picker->picks.append({journey::pickedPhoto(QStringLiteral("cup.png"))});
    click("merchantProductCoverPicker");
    ASSERT_TRUE(spinUntil([&] { return editor->coverUrl().has_value(); }, 5000));
    ASSERT_TRUE(typeIn("merchantProductTitle", QStringLiteral("Cup")));
    ASSERT_TRUE(typeIn("merchantProductPrice", QStringLiteral("12.5")));
    click("merchantProductSubmit");
    EXPECT_TRUE(says(QStringLiteral("حُفظت الصفقة.")));

    // A sample product: pin it, then invite a buyer by phone and save its picture card.
    const auto openCard = [&](int row) {
        hands::scrollWidgetIntoView(app.get(), grid->viewport());
        return clickRow(grid, row) ? find<QWidget>("merchantProductDetail") : nullptr;
    };
    ASSERT_TRUE(openCard(2));
    click("merchantProductPin");
    ASSERT_TRUE(spinUntil([&] {
        for (QWidget* w : app->findChildren<QWidget*>(QStringLiteral("merchantProductDetail")))
            if (w->isVisible()) return false;
        return true;
    }, 5000));
    ASSERT_TRUE(openCard(2));
    click("merchantProductDetailInvite");
    click("inviteByPhone");
    ASSERT_TRUE(typeIn("inviteValueField", QStringLiteral("01001234567")));
    click("inviteSendButton");
    EXPECT_TRUE(says(QStringLiteral("أُرسلت الدعوة — تظهر عنده وتنتظر قبوله")));
    click("merchantProductDetailInvite");
    click("shareProductCard");
    QTemporaryDir saveTo;
    picker->folders.append(saveTo.path());
    auto* shareCard = find<GoldCtaButton>("productCardShare");
    ASSERT_TRUE(shareCard);
    ASSERT_TRUE(spinUntil([&] { return shareCard->hasAction(); }, 5000));
    click("productCardShare");
    ASSERT_TRUE(spinUntil([&] { return QFileInfo::exists(saveTo.filePath(QStringLiteral("corvel-product-p2.png"))); }, 5000));
    // Escape closes the sheets one by one.
    for (int i = 0; i < 5 && ModalOverlay::topmostOver(app.get()); ++i) {
        ModalOverlay* top = ModalOverlay::topmostOver(app.get());
        hands.press(Qt::Key_Escape);
        spinUntil([&] { return ModalOverlay::topmostOver(app.get()) != top; }, 2000);
    }
    ASSERT_FALSE(ModalOverlay::topmostOver(app.get()));
    ASSERT_TRUE(backByArrow());
    ASSERT_TRUE(reaches(QStringLiteral("/home")));

    // And back to the personal home from the frame's chip.
    ASSERT_TRUE(handPress("workspaceSwitcherChip"));
    QWidget* personal = find<QWidget>("workspace_personal");
    ASSERT_TRUE(personal);
    ASSERT_TRUE(hands.clickWidget(personal));
    ASSERT_TRUE(find<QWidget>("homeBottomNav", 5000));
    ASSERT_TRUE(spinUntil([&] {
        for (QWidget* w : app->findChildren<QWidget*>(QStringLiteral("merchantHomeScreen")))
            if (w->isVisible()) return false;
        return true;
    }, 3000));

    // My domains lists the memberships; the catalogue holds them too and files the refused field
    // application again.
    ASSERT_TRUE(hands.click(QStringLiteral("حسابي")));
    ASSERT_TRUE(reaches(QStringLiteral("/profile")));
    ASSERT_TRUE(hands::scrollAndClick(hands, QStringLiteral("مجالاتي"), 8000));
    ASSERT_TRUE(reaches(QStringLiteral("/domains")));
    ASSERT_TRUE(find<QWidget>("domainCard_mock-domain-merchant"));
    ASSERT_TRUE(find<QWidget>("domain_pay_SUPERVISOR"));
    QWidget* discover = find<QWidget>("domainsDiscover");
    ASSERT_TRUE(discover);
    ASSERT_TRUE(hands.clickWidget(discover));
    ASSERT_TRUE(reaches(QStringLiteral("/domains/catalog")));
    ASSERT_TRUE(find<GoldCtaButton>("catalogAction_FIELD_MARKETER"));
    EXPECT_FALSE(comesUp("catalogAction_FREELANCER", 300)) << "the freelancer domain is held";
    click("catalogAction_FIELD_MARKETER");
    click("appConfirmConfirm");
    EXPECT_TRUE(says(QStringLiteral("تم إرسال طلبك، بانتظار موافقة الفريق.")));
}

TEST_F(NewUserJourney, ChatWindowRoads) {
    start(AppWindow::chat);
    signInWithTheShownCode();
    ASSERT_TRUE(reaches(QStringLiteral("/chat")));

    // Write in a conversation: the list shows the new last line and no unread badge.
    ChatConversationsScreen* home = chatHome();
    ASSERT_TRUE(home);
    int mona = rowOf(home, QStringLiteral("conv-1"));
    ASSERT_GE(mona, 0);
    EXPECT_EQ(home->listView()->listModel()->rowAt(mona).conversation.unreadCount, 1);
    tapRow(home, mona);
    ASSERT_TRUE(reaches(QStringLiteral("/chat/conv-1")));
    auto* field = find<QPlainTextEdit>("chatComposerField");
    ASSERT_TRUE(field);
    ASSERT_TRUE(typeInto(field, QStringLiteral("See you at five")));
    auto* send = find<QAbstractButton>("chatComposerSend");
    ASSERT_TRUE(send && send->isEnabled());
    click("chatComposerSend");
    // The conversation shares the window with the list: Escape leaves it (after any tip over it).
    ASSERT_TRUE(escapeTo(QStringLiteral("/chat")));
    home = chatHome();
    ASSERT_TRUE(spinUntil([&] {
        const int row = rowOf(home, QStringLiteral("conv-1"));
        if (row < 0) return false;
        const ChatConversation& c = home->listView()->listModel()->rowAt(row).conversation;
        return c.lastMessage && c.lastMessage->previewText == QStringLiteral("See you at five") && c.unreadCount == 0;
    }, 8000));

    // Pin Mona's conversation from its options (the secondary click on its row).
    mona = rowOf(home, QStringLiteral("conv-1"));
    ASSERT_GE(mona, 0);
    {
        QListView* list = home->listView();
        const QRect r = list->visualRect(list->model()->index(mona, 0));
        QTest::mouseClick(list->viewport(), Qt::RightButton, Qt::NoModifier, r.center());
    }
    ASSERT_TRUE(hands.click(QStringLiteral("ثبّت في الأعلى")));
    EXPECT_TRUE(says(QStringLiteral("ثُبّتت في أعلى القائمة."), 5000));
    ASSERT_TRUE(noSheet());
    ASSERT_TRUE(hands.stopsSeeing(QStringLiteral("ثُبّتت في أعلى القائمة."), 8000));  // its bar lay over the tabs

    // The deal page from the chat's deals: the deal conversation's pinned deal opens it.
    ChatSectionsBar* tabs = home->sectionsBar();
    ASSERT_TRUE(tabs);
    tapTab(tabs, 1);
    ASSERT_TRUE(spinUntil([&] { return home->listView()->objectName() == QStringLiteral("chatDealsList"); }));
    EXPECT_EQ(home->title(), QStringLiteral("الصفقات"));
    int deal = -1;
    ASSERT_TRUE(spinUntil([&] { return (deal = rowOf(home, QStringLiteral("conv-2"))) >= 0; }));
    tapRow(home, deal);
    ASSERT_TRUE(reaches(QStringLiteral("/chat/conv-2")));
    QWidget* cards = find<QWidget>("threadDealCards", 8000);
    ASSERT_TRUE(cards);
    ASSERT_TRUE(spinUntil([&] { return cards->height() > 0; }));
    ASSERT_TRUE(hands::clickPoint(hands, cards, QPoint(cards->width() / 2, 20)));
    expectSampleDealPage();

    // Record a line by hand on the shared page and approve the other person's lines.
    // The shared page with Mona, from her conversation's "Accounts".
    ASSERT_TRUE(backByArrow());
    ASSERT_TRUE(escapeTo(QStringLiteral("/chat")));
    home = chatHome();
    ASSERT_TRUE(home);
    tapTab(home->sectionsBar(), 0);
    ASSERT_TRUE(spinUntil([&] { return (mona = rowOf(home, QStringLiteral("conv-1"))) >= 0; }));
    tapRow(home, mona);
    ASSERT_TRUE(reaches(QStringLiteral("/chat/conv-1")));
    // Heard with the one line waiting for the user's approval.
    ASSERT_TRUE(hands.click(QStringLiteral("الحسابات، 1")));
    if (app->router()->currentPath() != QStringLiteral("/chat/ledger/pages/lp-1") &&
        reaches(QStringLiteral("/chat/conv-1/ledger"), 3000)) {
        ASSERT_TRUE(hands.clickContaining(QStringLiteral("lp-1")));
    }
    ASSERT_TRUE(reaches(QStringLiteral("/chat/ledger/pages/lp-1")));
    auto* composer = find<QPlainTextEdit>("ledgerComposerField", 8000);
    ASSERT_TRUE(composer);
    EXPECT_TRUE(find<QWidget>("ledgerOpenReviewButton"));
    ChatLedgerPageScreen* ledger = nullptr;
    for (auto* p : app->findChildren<ChatLedgerPageScreen*>())
        if (p->isVisible()) ledger = p;
    ASSERT_TRUE(ledger);
    ASSERT_TRUE(typeInto(composer, QStringLiteral("300 for the charger")));
    auto* mine = find<QAbstractButton>("ledgerComposerMine");
    ASSERT_TRUE(mine && mine->isEnabled());
    click("ledgerComposerMine");
    // The line is on the page (its rows are painted) and the field is empty again.
    ASSERT_TRUE(spinUntil([&] {
        if (!ledger->page() || !composer->toPlainText().isEmpty()) return false;
        for (const ChatLedgerLineDto& l : ledger->page()->lines)
            if (l.note && l.note->contains(QStringLiteral("charger"))) return true;
        return false;
    }, 8000));
    click("ledgerOpenReviewButton");
    auto* approve = find<QAbstractButton>("ledgerApproveAllButton", 8000);
    ASSERT_TRUE(approve && approve->isEnabled());
    click("ledgerApproveAllButton");
    // Approving the other person's lines is a money exit: the PIN is asked first, as against a server.
    typeThePin();
    ASSERT_TRUE(spinUntil([&] { return app->findChild<QWidget*>(QStringLiteral("ledgerReviewOutcome")) != nullptr; }, 8000));
    // Escape leaves the decided request.
    ASSERT_TRUE(noSheet());
    hands.press(Qt::Key_Escape);
    ASSERT_TRUE(reaches(QStringLiteral("/chat/ledger/pages/lp-1")));
    // Everything approved: the review banner is gone.
    ASSERT_TRUE(spinUntil([&] {
        for (QWidget* w : app->findChildren<QWidget*>(QStringLiteral("ledgerOpenReviewButton")))
            if (w->isVisible()) return false;
        return true;
    }, 8000));

    // Add a paper to the vault from a file.
    picker->picks.append({{QString(), QStringLiteral("Lease.pdf"), QStringLiteral("application/pdf"), 9, QByteArray("%PDF-1.7\n")}});
    ASSERT_TRUE(hands.click(QStringLiteral("الحافظة")));
    ASSERT_TRUE(reaches(QStringLiteral("/chat/vault")));
    click("vaultAddFab");
    click("vaultAddFiles");
    click("vaultSaveButton");
    // The new paper is among the recent papers of the home's list.
    EXPECT_TRUE(spinUntil([&] {
        for (auto* list : app->findChildren<VaultPaperListView*>())
            if (list->isVisible())
                for (const VaultItem& i : list->paperModel()->papers())
                    if (i.title.contains(QStringLiteral("Lease"))) return true;
        return false;
    }, 8000));

    // A new note: Esc asks before the typed text goes, and "Discard" then leaves it.
    click("vaultAddFab");
    click("vaultAddNote");
    auto* note = find<QPlainTextEdit>("vaultNoteText");
    ASSERT_TRUE(note);
    ASSERT_TRUE(typeInto(note, QStringLiteral("Gate code 4471")));
    hands.press(Qt::Key_Escape);
    ASSERT_TRUE(hands.sees(QStringLiteral("تتجاهل ما كتبته؟")));
    ASSERT_TRUE(hands.click(QStringLiteral("أكمل الكتابة")));
    EXPECT_TRUE(hands.stopsSeeing(QStringLiteral("تتجاهل ما كتبته؟")));
    EXPECT_EQ(note->toPlainText(), QStringLiteral("Gate code 4471"));
    hands.press(Qt::Key_Escape);
    ASSERT_TRUE(hands.click(QStringLiteral("تجاهل")));
    EXPECT_TRUE(spinUntil([&] { return !comesUp("vaultNoteText", 0); }, 5000)) << "the note page stayed";

    // Ask for the PIN to open the vault (the home menu's "Vault lock").
    // The vault's own "More" (the conversation list beside it has one too).
    click("vaultHomeMenu");
    ASSERT_TRUE(hands::clickMenuEntry(QStringLiteral("قفل الحافظة")));
    auto* ask = find<QAbstractButton>("vaultLockEnabled");
    ASSERT_TRUE(ask);
    EXPECT_EQ(ask->text(), QStringLiteral("اطلب الرقم السرّي لفتح الحافظة"));
    click("vaultLockEnabled");
    ASSERT_TRUE(spinUntil([&] { return ask->isChecked(); }, 5000));
    hands.press(Qt::Key_Escape);
    ASSERT_TRUE(noSheet());

    // The deals section left chosen in the list beside the vault.
    home = chatHome();
    ASSERT_TRUE(home);
    waitForTheMessageToPass(home->sectionsBar());
    tapTab(home->sectionsBar(), 1);
    ASSERT_TRUE(spinUntil([&] { return home->title() == QStringLiteral("الصفقات"); }));

    // Restart in the chat window: the session comes back without a new sign-in, and the
    // vault asks for the PIN, the main button on a desktop without a device check.
    start(AppWindow::chat);
    ASSERT_TRUE(reaches(QStringLiteral("/chat")));
    home = chatHome();
    ASSERT_TRUE(home);
    // The chat home's section choice is restored: the deals, as left.
    EXPECT_EQ(home->title(), QStringLiteral("الصفقات"));
    tapTab(home->sectionsBar(), 0);
    ASSERT_TRUE(spinUntil([&] { return rowOf(home, QStringLiteral("conv-1")) >= 0; }));
    // What the user wrote is still there, and the pin too.
    mona = rowOf(home, QStringLiteral("conv-1"));
    ASSERT_GE(mona, 0);
    EXPECT_TRUE(home->listView()->listModel()->rowAt(mona).conversation.isPinned) << "the pin was lost in the restart";
    tapRow(home, mona);
    ASSERT_TRUE(reaches(QStringLiteral("/chat/conv-1")));
    ASSERT_TRUE(spinUntil([&] {
        for (const ChatMessage& m : app->container().read(chatThreadControllerProvider(QStringLiteral("conv-1")))->state().messages)
            if (m.body == QStringLiteral("See you at five")) return true;
        return false;
    }, 8000));
    ASSERT_TRUE(hands.click(QStringLiteral("الحافظة")));
    ASSERT_TRUE(reaches(QStringLiteral("/chat/vault")));
    auto* unlock = find<GoldCtaButton>("vaultUnlockPin", 8000);
    ASSERT_TRUE(unlock);
    EXPECT_EQ(unlock->text(), QStringLiteral("افتح بالرقم السرّي"));
    QLineEdit* pin = find<QLineEdit>("vaultPinField", 5000);
    ASSERT_TRUE(pin);
    ASSERT_TRUE(typeInto(pin, QStringLiteral("907315")));
    QTest::keyClick(pin, Qt::Key_Return);
    EXPECT_TRUE(find<QWidget>("vaultPaperList", 8000));
}

// The notebook's cable line was written from the user's own message to Mona Adel: the page
// quotes that message, and its "Original message" opens her conversation, where the message
// carries the recorded mark.
TEST_F(NewUserJourney, ANotebookLineLeadsToTheMessageItWasRecordedFrom) {
    start(AppWindow::chat);
    signInWithTheShownCode();
    ASSERT_TRUE(reaches(QStringLiteral("/chat")));
    ChatConversationsScreen* home = chatHome();
    ASSERT_TRUE(home);
    int mona = -1;
    ASSERT_TRUE(spinUntil([&] { return (mona = rowOf(home, QStringLiteral("conv-1"))) >= 0; }));
    tapRow(home, mona);
    ASSERT_TRUE(reaches(QStringLiteral("/chat/conv-1")));
    const QString cable = QStringLiteral("عليك 500 ثمن الكابل");
    ASSERT_TRUE(hands.sees(cable));
    // Heard with the one line waiting for the user's approval.
    ASSERT_TRUE(hands.click(QStringLiteral("الحسابات، 1")));
    if (app->router()->currentPath() != QStringLiteral("/chat/ledger/pages/lp-1") &&
        reaches(QStringLiteral("/chat/conv-1/ledger"), 3000)) {
        ASSERT_TRUE(hands.clickContaining(QStringLiteral("lp-1")));
    }
    ASSERT_TRUE(reaches(QStringLiteral("/chat/ledger/pages/lp-1")));

    // The line speaks the message's own words; its actions by the menu key.
    ASSERT_TRUE(hands.clickContaining(cable, 8000));
    hands.press(Qt::Key_Menu);
    ASSERT_TRUE(hands.click(QStringLiteral("الرسالة الأصليّة")));
    ASSERT_TRUE(reaches(QStringLiteral("/chat/conv-1")));
    ASSERT_TRUE(hands.sees(cable));
    ChatThreadScreen* thread = nullptr;
    ASSERT_TRUE(spinUntil([&] {
        for (auto* t : app->findChildren<ChatThreadScreen*>())
            if (t->isVisible()) thread = t;
        return thread && thread->list()->chatModel()->isRecorded(QStringLiteral("m-0"));
    }, 8000)) << "the message is marked recorded in the notebook";
    EXPECT_FALSE(thread->list()->chatModel()->isRecorded(QStringLiteral("m-2")));
    // The way back is the notebook's page.
    ASSERT_TRUE(backByArrow());
    ASSERT_TRUE(reaches(QStringLiteral("/chat/ledger/pages/lp-1")));
}

// The shield in the conversation list's header hands the maker's site to the browser, and says
// so when the desktop has none to take it.
TEST_F(NewUserJourney, ChatHeaderShieldOpensTheMakersSite) {
    start(AppWindow::chat);
    signInWithTheShownCode();
    ASSERT_TRUE(reaches(QStringLiteral("/chat")));
    ASSERT_TRUE(hands.click(QStringLiteral("افتح CorvelPay")));
    ASSERT_TRUE(spinUntil([&] { return !opener->openedLinks.isEmpty(); }));
    EXPECT_EQ(opener->openedLinks.front(), QUrl(QStringLiteral("https://corvelpay.com")));
    EXPECT_FALSE(saysOne([](const QString& m) { return m.contains(QStringLiteral("corvelpay.com")); }, 300));

    opener->systemAccepts = false;
    ASSERT_TRUE(hands.click(QStringLiteral("افتح CorvelPay")));
    EXPECT_TRUE(saysOne([](const QString& m) { return m == QStringLiteral("لم يُعثر على متصفّح على هذا الجهاز لفتح corvelpay.com."); }));
    EXPECT_EQ(app->router()->currentPath(), QStringLiteral("/chat"));
}

}  // namespace

TEST_F(NewUserJourney, LooksUpAnAccountAndRatesASeller) {
    start(AppWindow::main);
    ASSERT_TRUE(signInByHand());
    ASSERT_TRUE(reaches(QStringLiteral("/home")));

    // Look up an account by its number from the home's header, typed in lower case, and open
    // its public profile.
    ASSERT_TRUE(hands.click(QStringLiteral("البحث عن حساب")));
    ASSERT_TRUE(reaches(QStringLiteral("/account/find")));
    ASSERT_TRUE(hands.typeInto(QStringLiteral("KX-XXXXXX"), QStringLiteral("kx-7q4m2")));
    auto* field = find<QLineEdit>("findAccountInput");
    ASSERT_TRUE(field);
    EXPECT_EQ(field->text(), QStringLiteral("KX-7Q4M2"));
    // The page's own "Search" (the conversation list's header has a search of its own).
    ASSERT_TRUE(hands.clickWidget(find<QWidget>("findAccountSearch")));
    ASSERT_TRUE(find<QLabel>("findAccountInvalid"));
    ASSERT_TRUE(hands.clickWidget(field));
    hands.press(Qt::Key_End);
    ASSERT_TRUE(hands.type(QStringLiteral("b")));
    hands.press(Qt::Key_Return);
    auto* result = find<AppCard>("publicAccountResultCard");
    ASSERT_TRUE(result);
    ASSERT_TRUE(hands.clickWidget(result));
    ASSERT_TRUE(reaches(QStringLiteral("/u/KX-7Q4M2B")));
    ASSERT_TRUE(find<QWidget>("publicProfileScreen"));
    EXPECT_TRUE(label(QStringLiteral("Mona Adel")));
    EXPECT_TRUE(find<QWidget>("trustRecordStartDeal"));
    EXPECT_TRUE(find<QWidget>("trustScoreCard"));
    EXPECT_TRUE(label(QStringLiteral("سمعة البائع الموثّقة")));

    // Rate the seller of a deal the user bought: the delivered sample from the deal list, the
    // product accepted (the seller is paid, so the PIN is asked), then the deal page's prompt;
    // the one edit comes from the same prompt.
    ASSERT_TRUE(backByArrow());
    ASSERT_TRUE(backByArrow());
    ASSERT_TRUE(reaches(QStringLiteral("/home")));
    click("homeNav_trades");
    ASSERT_TRUE(reaches(QStringLiteral("/trades")));
    click("tradesHomeCard_trade-demo-ready");
    ASSERT_TRUE(reaches(QStringLiteral("/trades/trade-demo-ready")));
    ASSERT_TRUE(hands::scrollAndClick(hands, QStringLiteral("قبول المنتج وتحويل المستحق للبائع"), 8000));
    if (comesUp("appConfirmConfirm", 1500)) { ASSERT_TRUE(confirm()); }
    typeThePin();
    ASSERT_TRUE(hands::scrollAndClick(hands, QStringLiteral("قيّم"), 8000));
    ASSERT_TRUE(reaches(QStringLiteral("/trades/trade-demo-ready/rating")));
    click("sellerRatingStar_0_4");
    click("sellerRatingTag_ON_TIME");
    click("sellerRatingSave");
    ASSERT_TRUE(reaches(QStringLiteral("/trades/trade-demo-ready")));
    ASSERT_TRUE(hands::scrollAndClick(hands, QStringLiteral("عدّل"), 8000));
    ASSERT_TRUE(reaches(QStringLiteral("/trades/trade-demo-ready/rating")));
    EXPECT_TRUE(label(QStringLiteral("عدّل تقييمك مرة واحدة")));
    auto* save = find<QPushButton>("sellerRatingSave");
    ASSERT_TRUE(save);
    EXPECT_EQ(save->text(), QStringLiteral("حفظ التعديل الوحيد"));
}

TEST_F(NewUserJourney, SetsTheNameAndVerifiesAnEmailOnTheAccountPage) {
    RuntimeLocalizations::use(QStringLiteral("en"));
    // The account page's language tile applies the stored language.
    test_support::runTask(createLocalePreferencesStore(store)->writeLanguageCode(QStringLiteral("en")));
    start(AppWindow::main);
    ASSERT_TRUE(signInByHand());
    ASSERT_TRUE(reaches(QStringLiteral("/home")));
    ASSERT_TRUE(hands.click(QStringLiteral("Account")));
    ASSERT_TRUE(reaches(QStringLiteral("/profile")));
    ASSERT_TRUE(hands.sees(QStringLiteral("Personal information"), 8000));

    // The edit sheet saves the name; the page shows it once the profile has reloaded.
    ASSERT_TRUE(hands.click(QStringLiteral("Edit")));
    QWidget* displayName = hands::fieldNamed(hands, QStringLiteral("Display name"));
    ASSERT_TRUE(displayName) << hands.shownTexts().join(QStringLiteral(" | ")).toStdString();
    ASSERT_TRUE(hands.clickWidget(displayName));
    hands.press(Qt::Key_A, Qt::ControlModifier);
    ASSERT_TRUE(hands.type(QStringLiteral("Mona Adel")));
    ASSERT_TRUE(hands.click(QStringLiteral("Save changes")));
    EXPECT_TRUE(spinUntil([&] {
        for (AppText* t : app->findChildren<AppText*>(QStringLiteral("accountName")))
            if (t->isVisible() && t->text() == QStringLiteral("Mona Adel")) return true;
        return false;
    }));

    // The e-mail card: send the code, which "dev" fills in, and verify.
    ASSERT_TRUE(hands.click(QStringLiteral("Add email")));
    QWidget* email = hands::fieldNamed(hands, QStringLiteral("Email address"));
    ASSERT_TRUE(email) << hands.shownTexts().join(QStringLiteral(" | ")).toStdString();
    ASSERT_TRUE(hands.clickWidget(email));
    ASSERT_TRUE(hands.type(QStringLiteral("Mona@Example.com")));
    ASSERT_TRUE(hands.click(QStringLiteral("Send verification code")));
    auto* code = find<QLineEdit>("emailVerificationCodeField");
    ASSERT_TRUE(code);
    EXPECT_TRUE(spinUntil([&] { return code->text() == QStringLiteral("907315"); }));
    ASSERT_TRUE(hands.click(QStringLiteral("Verify email")));
    EXPECT_TRUE(says(QStringLiteral("Your email was verified")));
    // Verified: the card is gone and the address is on the page.
    EXPECT_TRUE(hands.sees(QStringLiteral("mona@example.com"), 5000));
    EXPECT_TRUE(hands.stopsSeeing(QStringLiteral("Add your email")));

    // The devices page opens from its tile and lists the desktop the person just signed in on.
    ASSERT_TRUE(hands::scrollAndClick(hands, QStringLiteral("Devices & sessions")));
    ASSERT_TRUE(reaches(QStringLiteral("/account/sessions")));
    EXPECT_TRUE(hands.sees(QStringLiteral("Linux desktop")));
    EXPECT_TRUE(hands.sees(QStringLiteral("This phone")));
    EXPECT_TRUE(hands.stopsSeeing(QStringLiteral("No phones yet")));
}

TEST_F(NewUserJourney, IdentityAndLineRoads) {
    start(AppWindow::main);
    ASSERT_TRUE(signInByHand());
    ASSERT_TRUE(reaches(QStringLiteral("/home")));
    ASSERT_TRUE(app->container().read(currentUserProvider));
    EXPECT_NE(app->container().read(currentUserProvider)->kycStatus, KycStatus::verified);

    // The capture, from the home's suggested step: name and number as on the card (typed through
    // the input method, as an Arabic keyboard commits text; Arabic-Indic digits fold), three photos
    // from the development picker, one submission that the sample backend approves.
    ASSERT_TRUE(hands::scrollAndClick(hands, QStringLiteral("وثّق هويتك"), 8000));
    ASSERT_TRUE(reaches(QStringLiteral("/kyc-documents")));
    ASSERT_TRUE(hands::typeWithInputMethod(hands, QStringLiteral(u"الاسم الرباعيّ"), QStringLiteral(u"أحمد محمد علي حسن")));
    ASSERT_TRUE(hands::typeWithInputMethod(hands, QStringLiteral(u"١٤ رقمًا"), QStringLiteral(u"٢٩٥٠٦١٤٠١٠١٢٣٤٥")));
    auto* number = find<QLineEdit>("kycNationalIdField");
    ASSERT_TRUE(number);
    EXPECT_EQ(number->text(), QStringLiteral("29506140101234"));
    EXPECT_TRUE(find<QWidget>("kycIdReadingOk"));
    auto* submit = find<GoldCtaButton>("kycSubmitButton");
    ASSERT_TRUE(submit);
    EXPECT_FALSE(submit->hasAction()) << "no photos yet";
    // Each tile's camera button gives way to its photo once taken.
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(hands::scrollAndClick(hands, QStringLiteral(u"فتح الكاميرا"))) << i;
    ASSERT_TRUE(spinUntil([&] {
        auto* b = find<GoldCtaButton>("kycSubmitButton", 0);
        return b && b->hasAction();
    }));
    ASSERT_TRUE(hands::scrollAndClick(hands, QStringLiteral(u"وثّق هويّتي")));
    ASSERT_TRUE(find<QWidget>("kycVerifiedView", 5000));
    EXPECT_EQ(app->container().read(currentUserProvider)->kycStatus, KycStatus::verified);
    ASSERT_TRUE(hands.click(QStringLiteral(u"تمّ")));
    ASSERT_TRUE(reaches(QStringLiteral("/home")));

    // One more eSIM line from the account's "My numbers and lines", after the confirmation.
    ASSERT_TRUE(hands.click(QStringLiteral("حسابي")));
    ASSERT_TRUE(reaches(QStringLiteral("/profile")));
    ASSERT_TRUE(hands::scrollAndClick(hands, QStringLiteral("أرقامي والخطوط"), 8000));
    ASSERT_TRUE(reaches(QStringLiteral("/my-lines")));
    ASSERT_TRUE(handPress("myLinesBuy"));
    ASSERT_TRUE(handPress("appConfirmConfirm"));
    ASSERT_TRUE(find<QWidget>("myLinesSuccess", 5000));
}
