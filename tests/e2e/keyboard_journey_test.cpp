// The main roads with the keyboard alone, through the real root on the "dev" samples: sign in,
// send money, open, accept and pay a deal, enter the store by the switcher and make an invoice,
// write in a chat and on its ledger page. No mouse
// event is sent: every step Tabs to a control and presses Enter or Space or types, so a control
// Tab cannot reach fails the road. Each page on the way is checked for controls without an
// accessible name or that Tab never reaches.
#include <gtest/gtest.h>

#include "e2e/keyboard_journey_support.h"

using test_support::spinUntil;
using journey::KeyboardJourney;

namespace {

TEST_F(KeyboardJourney, SignInAndSendMoney) {
    begin(AppWindow::main);
    signInByKeys();
    ASSERT_TRUE(reaches(QStringLiteral("/home")));
    expectAccessible("home");

    // Send money.
    press("homeNav_wallet");
    ASSERT_TRUE(reaches(QStringLiteral("/wallet")));
    expectAccessible("wallet");
    press("walletSend");
    ASSERT_TRUE(reaches(QStringLiteral("/send")));
    ASSERT_TRUE(tabTo("sendMoneyRecipient"));
    type(QStringLiteral("01009998887"));
    ASSERT_TRUE(tabTo("sendMoneyAmount"));
    type(QStringLiteral("150.50"));
    expectAccessible("send");
    press("sendMoneySubmit");
    press("sendMoneyConfirmConfirm");
    // The PIN sheet takes the keyboard as it opens.
    ASSERT_TRUE(spinUntil([&] { return keyboardIsOn(QStringLiteral("walletPinSheet")); }, 5000)) << "the PIN sheet has no keyboard";
    type(QStringLiteral("123456"));
    key(Qt::Key_Return);
    ASSERT_TRUE(tabTo("sendMoneyReceiptConfirm", 8000));
    expectAccessible("receipt");
    key(Qt::Key_Return);
    ASSERT_TRUE(reaches(QStringLiteral("/wallet")));
    expectKeyboardOnPage("after the receipt");
    // The next press starts from there: Tab goes on through the wallet.
    ASSERT_TRUE(tabTo("walletSend"));
}

TEST_F(KeyboardJourney, WriteInAChat) {
    begin(AppWindow::chat);
    signInByKeys();
    ASSERT_TRUE(reaches(QStringLiteral("/chat")));
    expectAccessible("chat home");

    openConversation(QStringLiteral("conv-1"));
    ASSERT_TRUE(reaches(QStringLiteral("/chat/conv-1")));
    // The deal banner above the messages is a stop of its own, read before them.
    ASSERT_TRUE(tabTo("threadDealEntryKey"));
    key(Qt::Key_Tab);
    EXPECT_TRUE(qobject_cast<QAbstractItemView*>(QApplication::focusWidget())) << "the messages come after the banner";
    const std::function<bool(QAccessibleInterface*, int)> inTree = [&](QAccessibleInterface* node, int depth) {
        if (!node || depth > 60) return false;
        if (node->object() && node->object()->objectName() == QStringLiteral("threadDealEntryKey")) return true;
        for (int i = 0; i < node->childCount(); ++i)
            if (inTree(node->child(i), depth + 1)) return true;
        return false;
    };
    EXPECT_TRUE(inTree(QAccessible::queryAccessibleInterface(app.get()), 0)) << "a reader finds the banner among the page's parts";
    ASSERT_TRUE(tabTo("chatComposerField"));
    type(QStringLiteral("See you at five"));
    expectAccessible("thread");
    press("chatComposerSend");
    ASSERT_TRUE(spinUntil([&] {
        auto* field = find<QPlainTextEdit>("chatComposerField");
        return field && field->toPlainText().isEmpty();
    }, 5000)) << "the text was not sent";
}

TEST_F(KeyboardJourney, OpenADealAndWorkInAWorkspace) {
    begin(AppWindow::main);
    signInByKeys();
    ASSERT_TRUE(reaches(QStringLiteral("/home")));

    // The sample deal from the deal list.
    press("homeNav_trades");
    ASSERT_TRUE(reaches(QStringLiteral("/trades")));
    expectAccessible("deal list");
    press("tradesHomeCard_trade-demo-1");
    ASSERT_TRUE(reaches(QStringLiteral("/trades/trade-demo-1")));
    ASSERT_TRUE(find<QLabel>("tradeDetailNumber", 8000));
    expectKeyboardOnPage("the deal page");
    expectAccessible("deal page");
    key(Qt::Key_Escape);
    ASSERT_TRUE(reaches(QStringLiteral("/trades")));
    expectKeyboardOnPage("back on the deal list");
    key(Qt::Key_Escape);
    ASSERT_TRUE(reaches(QStringLiteral("/home")));

    // Into the store by the header's switcher, then its main action.
    press("workspaceSwitcherChip");
    ASSERT_TRUE(spinUntil([&] { return keyboardIsOn(QStringLiteral("workspaceSheet")); }, 5000)) << "the switcher has no keyboard";
    press("workspace_MERCHANT");
    ASSERT_TRUE(find<QWidget>("merchantHomeScreen", 8000));
    expectAccessible("store home");
    press("quick_merchant.invoices");
    ASSERT_TRUE(reaches(QStringLiteral("/workspaces/merchant/invoices")));
    auto* invoices = find<InvoiceCardList>("invoiceList");
    ASSERT_TRUE(invoices);
    ASSERT_TRUE(spinUntil([&] { return invoices->invoices()->rowCount() == 2; }, 5000));
    expectKeyboardOnPage("the invoices");
    expectAccessible("invoices");
    press("newInvoice");
    ASSERT_TRUE(tabTo("invoiceDescription"));
    type(QStringLiteral("Curtains"));
    ASSERT_TRUE(tabTo("invoiceAmount"));
    type(QStringLiteral("1200"));
    expectAccessible("new invoice");
    press("submitInvoice");
    ASSERT_TRUE(spinUntil([&] { return invoices->invoices()->rowCount() == 3; }, 5000)) << "no invoice made";
    EXPECT_EQ(invoices->invoices()->at(0).description, QStringLiteral("Curtains"));
    expectKeyboardOnPage("after the new invoice");
}

// The deal is accepted and paid, the store entered by the switcher, with the keyboard alone
// and by the words a screen reader says: each control is found by its name, the keyboard
// stays on the main button when its next step replaces it, and the switcher's rows are
// named and ringed.
TEST_F(KeyboardJourney, PayADealAndPickAWorkspaceByWhatIsHeard) {
    begin(AppWindow::main);
    signInByKeys();
    ASSERT_TRUE(reaches(QStringLiteral("/home")));

    press("homeNav_trades");
    ASSERT_TRUE(reaches(QStringLiteral("/trades")));
    // A deal card is heard with a pause between its title and its amount.
    const QString card = a11y::accessibleNameOf(find<QWidget>("tradesHomeCard_trade-demo-1", 8000));
    EXPECT_TRUE(card.contains(QRegularExpression(QStringLiteral(u"، [0-9٠-٩]")))) << card.toStdString();
    press("tradesHomeCard_trade-demo-1");
    ASSERT_TRUE(reaches(QStringLiteral("/trades/trade-demo-1")));
    ASSERT_TRUE(find<QLabel>("tradeDetailNumber", 8000));
    ASSERT_TRUE(tabToHeard(QStringLiteral(u"قبول الصفقة")));
    // While the step runs the keyboard stays on the button, never on the page behind it.
    QStringList passedBy;
    const auto watch = QObject::connect(qApp, &QApplication::focusChanged, app.get(), [&](QWidget*, QWidget* now) {
        if (!now || !a11y::isInteractive(now)) passedBy << (now ? QString::fromLatin1(now->metaObject()->className()) : QStringLiteral("nothing"));
    });
    key(Qt::Key_Return);
    expectKeyboardOnHeard(QStringLiteral(u"دفع وحجز المبلغ في الضمان"), "after accepting");
    QObject::disconnect(watch);
    EXPECT_TRUE(passedBy.isEmpty()) << "the keyboard went to " << passedBy.join(QStringLiteral(", ")).toStdString();
    expectAccessible("the accepted deal");
    key(Qt::Key_Return);
    ASSERT_TRUE(tabToHeard(QStringLiteral(u"محفظة CorvelPay")));
    key(Qt::Key_Space);
    expectAccessible("the payment sheet");
    ASSERT_TRUE(tabToHeard(QStringLiteral(u"تأكيد الدفع")));
    key(Qt::Key_Return);
    ASSERT_TRUE(spinUntil([&] { return keyboardIsOn(QStringLiteral("walletPinSheet")); }, 5000)) << "the PIN sheet has no keyboard";
    type(QStringLiteral("123456"));
    key(Qt::Key_Return);
    EXPECT_TRUE(hands.sees(QStringLiteral(u"تم حجز المبلغ في الضمان"), 8000));
    expectKeyboardOnPage("after paying");
    key(Qt::Key_Escape);
    ASSERT_TRUE(reaches(QStringLiteral("/trades")));
    key(Qt::Key_Escape);
    ASSERT_TRUE(reaches(QStringLiteral("/home")));
    expectKeyboardOnPage("back home");

    press("workspaceSwitcherChip");
    ASSERT_TRUE(spinUntil([&] { return keyboardIsOn(QStringLiteral("workspaceSheet")); }, 5000)) << "the switcher has no keyboard";
    expectAccessible("the switcher");
    QStringList rows;
    for (QWidget* w : app->findChildren<QWidget*>())
        if (w->objectName().startsWith(QStringLiteral("workspace_")) && w->isVisible()) rows << a11y::accessibleNameOf(w);
    ASSERT_GE(rows.size(), 2);
    EXPECT_EQ(QSet<QString>(rows.begin(), rows.end()).size(), rows.size()) << "rows read alike: " << rows.join(QStringLiteral(" | ")).toStdString();
    // The one in use is heard as such, as its check mark shows it.
    EXPECT_EQ(a11y::accessibleNameOf(find<QWidget>("workspace_personal")), QStringLiteral(u"شخصي، الواجهة الحالية"));
    ASSERT_TRUE(tabTo("workspace_MERCHANT"));
    EXPECT_TRUE(focus_ring::shownOn(QApplication::focusWidget())) << "the row with the keyboard shows it";
    key(Qt::Key_Return);
    ASSERT_TRUE(find<QWidget>("merchantHomeScreen", 8000));
    expectKeyboardOnPage("the store");
}

// A line written on the shared ledger page, which opens from the conversation by keys.
TEST_F(KeyboardJourney, WriteALedgerLineByKeys) {
    begin(AppWindow::chat);
    signInByKeys();
    ASSERT_TRUE(reaches(QStringLiteral("/chat")));
    openConversation(QStringLiteral("conv-1"));
    ASSERT_TRUE(reaches(QStringLiteral("/chat/conv-1")));
    press("chatThreadLedgerButton");
    // The button opens the conversation's only page straight away, else the accounts.
    spinUntil([&] {
        const QString at = app->router()->currentPath();
        return at == QStringLiteral("/chat/conv-1/ledger") || at == QStringLiteral("/chat/ledger/pages/lp-1");
    }, 8000);
    if (app->router()->currentPath() == QStringLiteral("/chat/conv-1/ledger")) {
        expectAccessible("the accounts");
        expectKeyboardOnPage("the accounts");
        press("ledgerPage-lp-1");
    }
    ASSERT_TRUE(reaches(QStringLiteral("/chat/ledger/pages/lp-1")));
    ChatLedgerPageScreen* ledger = nullptr;
    ASSERT_TRUE(spinUntil([&] {
        for (auto* p : app->findChildren<ChatLedgerPageScreen*>())
            if (p->isVisible() && p->page()) ledger = p;
        return ledger != nullptr;
    }, 8000));
    ASSERT_TRUE(tabTo("ledgerComposerField"));
    type(QStringLiteral("300 for the charger"));
    expectAccessible("the ledger page");
    ASSERT_TRUE(tabTo("ledgerComposerMine"));
    // While the line is written the keyboard stays on the page, never in the pane beside it.
    QStringList wentTo;
    const auto watch = QObject::connect(qApp, &QApplication::focusChanged, app.get(), [&](QWidget*, QWidget* now) {
        if (now && now != ledger && !ledger->isAncestorOf(now)) wentTo << a11y::accessibleNameOf(now);
    });
    key(Qt::Key_Return);
    EXPECT_TRUE(spinUntil([&] {
        if (!ledger->page()) return false;
        for (const ChatLedgerLineDto& l : ledger->page()->lines)
            if (l.note && l.note->contains(QStringLiteral("charger"))) return true;
        return false;
    }, 8000)) << "no line written";
    QObject::disconnect(watch);
    EXPECT_TRUE(wentTo.isEmpty()) << "the keyboard went to " << wentTo.join(QStringLiteral(", ")).toStdString();
    EXPECT_TRUE(spinUntil([&] { return keyboardIsOn(QStringLiteral("ledgerComposerField")); }, 3000))
        << "the keyboard is back in the field for the next line";
}

// On the main pages Tab goes right to left in Arabic and left to right in English.
TEST_F(KeyboardJourney, TabFollowsTheReadingDirection) {
    for (const QString& language : {QStringLiteral("ar"), QStringLiteral("en")}) {
        SCOPED_TRACE(language.toStdString());
        RuntimeLocalizations::use(language);
        test_support::runTask(createLocalePreferencesStore(store)->writeLanguageCode(language));
        begin(AppWindow::main);
        // The second start is a restart on the same profile: still signed in.
        if (language == QStringLiteral("ar")) signInByKeys();
        ASSERT_TRUE(reaches(QStringLiteral("/home")));
        ASSERT_EQ(app->layoutDirection(), language == QStringLiteral("ar") ? Qt::RightToLeft : Qt::LeftToRight);
        expectTabInReadingOrder("home");
        press("homeNav_wallet");
        ASSERT_TRUE(reaches(QStringLiteral("/wallet")));
        ASSERT_TRUE(find<QWidget>("walletSend"));
        expectTabInReadingOrder("wallet");
        key(Qt::Key_Escape);
        ASSERT_TRUE(reaches(QStringLiteral("/home")));
        press("homeNav_trades");
        press("tradesHomeCard_trade-demo-1");
        ASSERT_TRUE(reaches(QStringLiteral("/trades/trade-demo-1")));
        ASSERT_TRUE(find<QLabel>("tradeDetailNumber", 8000));
        expectTabInReadingOrder("deal page");
        key(Qt::Key_Escape);
        key(Qt::Key_Escape);
        ASSERT_TRUE(reaches(QStringLiteral("/home")));
        openConversation(QStringLiteral("conv-1"));
        ASSERT_TRUE(find<QWidget>("chatComposerField", 8000));
        expectTabInReadingOrder("chat");
    }
}

// A contract opens from its card by Enter, keypad Enter and Space, and the card with the
// keyboard shows a ring that is not its own border; then a deal's delivery day is chosen on the
// calendar by the arrows, which go along the reading direction.
TEST_F(KeyboardJourney, OpenAContractAndChooseADeliveryDayByKeys) {
    begin(AppWindow::main);
    signInByKeys();
    ASSERT_TRUE(reaches(QStringLiteral("/home")));
    ASSERT_TRUE(tabToHeard(QStringLiteral(u"العقود")));
    key(Qt::Key_Return);
    ASSERT_TRUE(reaches(QStringLiteral("/contracts")));
    auto* list = find<QListView>("contractsHomeList", 8000);
    ASSERT_TRUE(list);
    ASSERT_TRUE(spinUntil([&] { return list->model() && list->model()->rowCount() >= 2; }, 8000));
    expectAccessible("the contracts");
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers mods;
    } opens[] = {{Qt::Key_Return, Qt::NoModifier}, {Qt::Key_Enter, Qt::KeypadModifier}, {Qt::Key_Space, Qt::NoModifier}};
    for (const auto& open : opens) {
        SCOPED_TRACE(QKeySequence(open.key).toString().toStdString());
        ASSERT_TRUE(tabTo("contractsHomeList"));
        ASSERT_TRUE(list->currentIndex().isValid());
        QWidget* ring = nullptr;
        ASSERT_TRUE(spinUntil([&] {
            ring = list->viewport()->findChild<QWidget*>(QStringLiteral("paintedRowFocusRing"));
            return ring && ring->isVisible();
        }, 2000)) << "the card with the keyboard shows no ring";
        // Round the card itself, not the gap under it.
        EXPECT_LT(ring->height(), list->visualRect(list->currentIndex()).height());
        key(open.key, open.mods);
        ASSERT_TRUE(spinUntil([&] { return app->router()->currentPath().startsWith(QStringLiteral("/contracts/contract-")); }, 8000))
            << "the contract did not open: " << app->router()->currentPath().toStdString();
        key(Qt::Key_Escape);
        ASSERT_TRUE(reaches(QStringLiteral("/contracts")));
    }
    key(Qt::Key_Escape);
    ASSERT_TRUE(reaches(QStringLiteral("/home")));

    press("homeNav_trades");
    ASSERT_TRUE(reaches(QStringLiteral("/trades")));
    press("tradesHomeCreateBar");
    if (spinUntil([&] { return app->router()->currentPath() == QStringLiteral("/trades/settings"); }, 3000)) {
        // The page is drawn again once its choices have loaded: the keys go there after.
        ASSERT_TRUE(find<QWidget>("dealSettingsCurrency", 8000));
        spinUntil([] { return false; }, 300);
        press("dealSettingsUseDefaults");
    }
    ASSERT_TRUE(reaches(QStringLiteral("/trades/create")));
    press("createTradeDeliveryDate");
    auto* calendar = find<QCalendarWidget>("createTradeDatePicker");
    ASSERT_TRUE(calendar);
    const QDate proposed = calendar->selectedDate();
    expectAccessible("the delivery day");
    ASSERT_TRUE(tabTo("qt_calendar_calendarview")) << "the days never take the keyboard";
    // Toward the reading end is the next day; a line down, a week later.
    key(app->layoutDirection() == Qt::RightToLeft ? Qt::Key_Left : Qt::Key_Right);
    EXPECT_EQ(calendar->selectedDate(), proposed.addDays(1));
    key(Qt::Key_Down);
    const QDate picked = proposed.addDays(8);
    EXPECT_EQ(calendar->selectedDate(), picked);
    key(Qt::Key_Return);
    ASSERT_TRUE(tabTo("createTradeTimeOk"));
    key(Qt::Key_Return);
    auto* when = find<QAbstractButton>("createTradeDeliveryDate");
    ASSERT_TRUE(when);
    EXPECT_TRUE(spinUntil([&] { return when->text().contains(QString::number(picked.day())); }, 3000)) << when->text().toStdString();
    expectKeyboardOnPage("after the delivery day");
}

// The vault's second folder of a line is reached by the arrows and opened by Enter; a paper's
// pages are scrolled by keys to its last page, each page named.
TEST_F(KeyboardJourney, OpenTheSecondFolderAndReadAPaperToItsLastPage) {
    begin(AppWindow::chat);
    signInByKeys();
    ASSERT_TRUE(reaches(QStringLiteral("/chat")));
    ASSERT_TRUE(tabToHeard(QStringLiteral(u"الحافظة")));
    key(Qt::Key_Return);
    ASSERT_TRUE(reaches(QStringLiteral("/chat/vault")));
    VaultPaperListView* list = nullptr;
    ASSERT_TRUE(spinUntil([&] {
        for (auto* l : app->findChildren<VaultPaperListView*>())
            if (l->isVisible() && l->paperModel()->rowCount() > 0) list = l;
        return list != nullptr;
    }, 8000));
    expectAccessible("the vault");
    ASSERT_TRUE(tabTo(list->objectName()));
    VaultPaperListModel* rows = list->paperModel();
    for (int i = 0; i < rows->rowCount(); ++i) {
        const QModelIndex at = list->currentIndex();
        if (at.isValid() && rows->rowAt(at.row()).kind == VaultListRow::Kind::folders && rows->rowAt(at.row()).indices.size() == 2) break;
        key(Qt::Key_Down);
    }
    const QModelIndex line = list->currentIndex();
    ASSERT_TRUE(line.isValid() && rows->rowAt(line.row()).kind == VaultListRow::Kind::folders);
    const VaultFolder second = rows->folders()[size_t(rows->rowAt(line.row()).indices[1])];
    // Toward the reading end: the second tile, heard by its own name.
    key(app->layoutDirection() == Qt::RightToLeft ? Qt::Key_Left : Qt::Key_Right);
    EXPECT_EQ(list->currentPart(), 1);
    QAccessibleInterface* heard = QAccessible::queryAccessibleInterface(list);
    ASSERT_TRUE(heard && heard->child(line.row()));
    EXPECT_TRUE(heard->child(line.row())->text(QAccessible::Name).startsWith(second.name))
        << heard->child(line.row())->text(QAccessible::Name).toStdString();
    key(Qt::Key_Return);
    ASSERT_TRUE(reaches(AppRoutes::chatVaultFolderPath(second.id)));
    key(Qt::Key_Escape);
    ASSERT_TRUE(reaches(QStringLiteral("/chat/vault")));

    // The three-page paper, down its rows and along its line by the arrows.
    ASSERT_TRUE(tabTo(list->objectName()));
    const auto placeOfPaper = [&](int row) {
        if (row < 0 || rows->rowAt(row).kind != VaultListRow::Kind::papers) return -1;
        const auto& in = rows->rowAt(row).indices;
        for (size_t k = 0; k < in.size(); ++k)
            if (rows->papers()[size_t(in[k])].id == QStringLiteral("i-3")) return int(k);
        return -1;
    };
    for (int i = 0; i < rows->rowCount() && placeOfPaper(list->currentIndex().row()) < 0; ++i) key(Qt::Key_Down);
    const int place = placeOfPaper(list->currentIndex().row());
    ASSERT_GE(place, 0) << "the arrows never reach the paper";
    for (int k = 0; k < place; ++k) key(app->layoutDirection() == Qt::RightToLeft ? Qt::Key_Left : Qt::Key_Right);
    key(Qt::Key_Return);
    ASSERT_TRUE(reaches(AppRoutes::chatVaultItemPath(QStringLiteral("i-3"))));
    auto* pages = find<VaultZoomView>("vaultPdfPages", 8000);
    ASSERT_TRUE(pages);
    ASSERT_TRUE(spinUntil([&] { return pages->pictureCount() == 3; }, 8000)) << pages->pictureCount();
    expectAccessible("the paper");
    ASSERT_TRUE(tabTo("vaultPdfPages")) << "the pages are no Tab stop";
    QScrollBar* down = pages->verticalScrollBar();
    ASSERT_GT(down->maximum(), 0);
    key(Qt::Key_PageDown);
    EXPECT_GT(down->value(), 0) << "PageDown moved nothing";
    key(Qt::Key_End);
    EXPECT_EQ(down->value(), down->maximum());
    QLabel* last = nullptr;
    for (QLabel* l : pages->findChildren<QLabel*>(QStringLiteral("vaultPdfPage"))) last = l;
    ASSERT_TRUE(last);
    EXPECT_FALSE(last->visibleRegion().isEmpty()) << "the last page is out of sight";
    EXPECT_EQ(a11y::accessibleNameOf(last), QStringLiteral(u"الصفحة 3 من 3"));
    key(Qt::Key_Home);
    EXPECT_EQ(down->value(), 0);
}

// With the conversation list beside an open conversation and the keyboard in the conversation,
// a reader is told of focus only by the control that has the keyboard, however often the list
// is refilled beside it (every few seconds).
TEST_F(KeyboardJourney, OnlyTheControlWithTheKeyboardTellsOfFocus) {
    begin(AppWindow::chat);
    signInByKeys();
    ASSERT_TRUE(reaches(QStringLiteral("/chat")));
    openConversation(QStringLiteral("conv-1"));
    ASSERT_TRUE(reaches(QStringLiteral("/chat/conv-1")));
    ASSERT_TRUE(find<QWidget>("shellListPane"));
    ASSERT_TRUE(tabTo("chatComposerField"));
    startHearingFocus();
    spinUntil([] { return false; }, 10000);
    const QStringList strays = strayFocusHeard();
    EXPECT_TRUE(keyboardIsOn(QStringLiteral("chatComposerField"))) << "the keyboard left the conversation";
    EXPECT_TRUE(strays.isEmpty()) << strays.size() << " focus events from controls without the keyboard: "
                                  << strays.mid(0, 5).join(QStringLiteral(", ")).toStdString();
}

// The deal filters and the deal settings page keep the keyboard when drawn again: a filter
// chosen by Space stays chosen with the keyboard on it; a Tab pressed while the settings load
// stays in the page, nothing without the keyboard tells of focus, and a way to pay chosen by
// Space keeps the keyboard on it through its notice.
TEST_F(KeyboardJourney, DealFiltersAndSettingsKeepTheKeyboardWhenDrawnAgain) {
    begin(AppWindow::main);
    signInByKeys();
    ASSERT_TRUE(reaches(QStringLiteral("/home")));
    press("homeNav_trades");
    ASSERT_TRUE(reaches(QStringLiteral("/trades")));
    // A deal filter chosen by Space is chosen, and the keyboard stays on it as the list is drawn again.
    for (const char* side : {"tradesSide_1", "tradesSide_1", "tradesSide_0"}) {
        SCOPED_TRACE(side);
        ASSERT_TRUE(tabTo(side));
        key(Qt::Key_Space);
        spinUntil([] { return false; }, 100);
        EXPECT_TRUE(keyboardIsOn(QString::fromLatin1(side))) << "the keyboard left the filter for "
            << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "nothing");
        auto* chip = qobject_cast<QAbstractButton*>(QApplication::focusWidget());
        EXPECT_TRUE(chip && chip->isChecked()) << "the filter is not chosen";
    }
    ASSERT_TRUE(tabTo("tradesHomeSettings"));
    key(Qt::Key_Return);
    ASSERT_TRUE(reaches(QStringLiteral("/trades/settings")));
    // Tab at once, while the choices may still be loading.
    startHearingFocus();
    key(Qt::Key_Tab);
    ASSERT_TRUE(find<QWidget>("dealSettingsCurrency", 8000));
    spinUntil([] { return false; }, 500);
    const QStringList strays = strayFocusHeard();
    EXPECT_TRUE(keyboardIsOn(QStringLiteral("pushedPageFrame"))) << "the keyboard left the page for "
        << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "nothing");
    EXPECT_TRUE(strays.isEmpty()) << "focus events from controls without the keyboard: " << strays.join(QStringLiteral(", ")).toStdString();
    expectKeyboardOnPage("the deal settings, loaded");

    // A way to pay chosen by Space: the page is drawn again with the keyboard on that choice.
    QAbstractButton* pay = nullptr;
    for (QAbstractButton* b : app->findChildren<QAbstractButton*>())
        if (b->isVisible() && b->objectName().startsWith(QStringLiteral("dealSettingsPay_")) && !b->isChecked() && !pay) pay = b;
    ASSERT_TRUE(pay) << "no way to pay left to choose";
    const QString chosen = pay->objectName();
    ASSERT_TRUE(tabTo(chosen));
    key(Qt::Key_Space);
    spinUntil([] { return false; }, 300);
    // A way with a fee tells of it first; its notice is closed by keys.
    const auto notice = [&] {
        for (QWidget* n : app->findChildren<QWidget*>(QStringLiteral("dealFeeNotice")))
            if (n->isVisible()) return true;
        return false;
    };
    if (spinUntil(notice, 1000)) {
        ASSERT_TRUE(tabToHeard(QStringLiteral(u"حسنًا")));
        key(Qt::Key_Return);
        ASSERT_TRUE(spinUntil([&] { return !notice(); }, 2000));
    }
    EXPECT_TRUE(spinUntil([&] { return keyboardIsOn(chosen); }, 3000)) << "the keyboard left the choice for "
        << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "nothing");
    ASSERT_TRUE(tabTo("dealSettingsSave"));
    key(Qt::Key_Return);
    EXPECT_TRUE(spinUntil([&] { return app->router()->currentPath() != QStringLiteral("/trades/settings"); }, 5000))
        << "the settings were not saved";
}

}  // namespace
