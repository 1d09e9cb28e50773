// Presses that land where a person meant them, and pages a person can leave by every way back:
// a double click on a deal's pay button, the chat settings' rows whose pages this edition lacks,
// the marketer's workspace page reached through My Domains.
#include <gtest/gtest.h>

#include <QListView>
#include <QScrollArea>
#include <QTest>
#include <QTimer>

#include "app/core/storage/locale_preferences_store.h"
#include "app/core/widgets/accessible_names.h"
#include "app/core/widgets/focus_ring.h"
#include "app/core/widgets/modal_overlay.h"
#include "app/core/widgets/painted_card_list.h"
#include "app/features/chat/presentation/home/chat_conversation_list.h"
#include "app/features/creator_market/presentation/clip_grid.h"
#include "app/features/chat/presentation/home/chat_conversations_screen.h"
#include "app/features/chat/presentation/home/chat_home_model.h"
#include "e2e/workspace_journey_support.h"

using test_support::spinUntil;

namespace {

class PressesJourney : public journey::WorkspaceJourney {
protected:
    // The page this edition lacks, titled by its feature, left again by its back arrow.
    void standInOpensAndLeaves(const QString& title, const QString& from) {
        EXPECT_TRUE(hands.sees(tr2(QStringLiteral("هذه الميزة ليست جزءًا من هذا الإصدار"), QStringLiteral("This feature is not part of this edition"))));
        EXPECT_TRUE(hands.sees(title));
        ASSERT_TRUE(backByArrow());
        ASSERT_TRUE(reaches(from));
    }
    // A button whose menu opens as it is pressed (and holds the press until it closes): the
    // entry is clicked while the menu shows.
    bool chooseFromMenu(const char* button, const QString& entry) {
        bool chosen = false;
        QTimer watch;
        watch.setInterval(50);
        QObject::connect(&watch, &QTimer::timeout, [&] {
            if (!QApplication::activePopupWidget()) return;
            watch.stop();
            chosen = hands::clickMenuEntry(entry);
        });
        watch.start();
        click(button);
        return spinUntil([&] { return chosen; }, 5000);
    }
    // The company's payroll page, reached from its workspace's quick action.
    void atPayroll() {
        signedIn();
        if (HasFatalFailure()) return;
        enterBySwitcher(QStringLiteral("شركتي"), QString());
        if (HasFatalFailure()) return;
        click("quick_company.payroll");
        ASSERT_TRUE(reaches(QStringLiteral("/workspaces/company/payroll")));
    }
    // A new payroll batch whose "Pay now" asked for the passcode, typed and not yet confirmed.
    void newBatchAtItsPasscode() {
        atPayroll();
        if (HasFatalFailure()) return;
        click("payrollNewBatch");
        ASSERT_TRUE(typeIn("payrollBatchRef", QStringLiteral("November salary")));
        typeIn("payrollAmount_user-11", QStringLiteral("12,500"));
        click("payrollBatchCreate");
        ASSERT_TRUE(noSheet());
        ASSERT_TRUE(tap(QStringLiteral("اصرف الآن")));
        ASSERT_TRUE(me.sees(QStringLiteral("اعتماد"), 5000));
        ASSERT_TRUE(fill(QStringLiteral("الرقم السرّي"), journey::kSamplePin));
    }
    ChatConversationsScreen* chatList() {
        auto* s = shownWhen<ChatConversationsScreen>([](auto* c) { return c->listView()->listModel()->rowCount() > 0; });
        if (!s) ADD_FAILURE() << "no conversation list";
        return s;
    }
};

// The second press of a double click on "Pay" was meant for the button: the source sheet that
// opened under the pointer takes none of it, and the person's own click then chooses.
TEST_F(PressesJourney, ADoubleClickOnPayOpensTheSourcesWithoutChoosingOne) {
    start(AppWindow::main);
    signInWithTheShownCode();
    click("homeNav_trades");
    ASSERT_TRUE(reaches(QStringLiteral("/trades")));
    click("tradesHomeCard_trade-demo-1");
    ASSERT_TRUE(reaches(QStringLiteral("/trades/trade-demo-1")));
    ASSERT_TRUE(hands.click(QStringLiteral(u"قبول الصفقة"), 8000));
    QWidget* pay = hands.find(QStringLiteral(u"دفع وحجز المبلغ في الضمان"), 8000);
    ASSERT_TRUE(pay);
    const QPoint pointer = pay->mapTo(app.get(), pay->rect().center());
    ASSERT_TRUE(hands::doubleClick(hands, QStringLiteral(u"دفع وحجز المبلغ في الضمان")));
    ModalOverlay* sheet = nullptr;
    ASSERT_TRUE(spinUntil([&] { return (sheet = ModalOverlay::topmostOver(app.get())) && sheet->panel(); }, 5000));
    // The sheet lies under the pointer: the second press had somewhere to land.
    ASSERT_TRUE(sheet->panel()->geometry().contains(pointer)) << "the sheet did not open under the pointer";
    EXPECT_FALSE(sheet->isFinished());
    EXPECT_TRUE(hands.locate(QStringLiteral(u"بطاقة بنكية"), true, 1000));
    EXPECT_FALSE(hands.sees(QStringLiteral(u"الدفع ببطاقة بنكية"), 800)) << "the card's dialog opened";
    ASSERT_TRUE(hands.clickContaining(QStringLiteral(u"محفظة CorvelPay")));
    EXPECT_TRUE(hands.sees(QStringLiteral(u"تأكيد الدفع")));
}

// A double click on the passcode sheet's "Authorize": the first click pays and closes the
// sheet, the second was meant for the sheet as well and opens nothing on the page it uncovers
// (it opened the batch lying under the button); the keyboard goes back to what the page shows
// where the pay button was, not to the page's back arrow.
TEST_F(PressesJourney, ADoubleClickOnAuthorizeEndsWithTheSheet) {
    newBatchAtItsPasscode();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(hands::doubleClick(hands, QStringLiteral("اعتماد"), [&] { return !ModalOverlay::topmostOver(app.get()); }));
    EXPECT_TRUE(says(QStringLiteral("صُرف الكشف. ينتظر كلّ موظف تأكيد استلامه.")));
    QTest::qWait(300);
    EXPECT_EQ(path(), QStringLiteral("/workspaces/company/payroll")) << "the second click opened what lay under the sheet";
    EXPECT_FALSE(ModalOverlay::topmostOver(app.get()));
    // The keyboard is on the paid batch, not on the way out.
    const auto onBatch = [] {
        for (QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget())
            if (w->objectName() == QLatin1String("payrollBatch_batch-new-1")) return true;
        return false;
    };
    EXPECT_TRUE(spinUntil(onBatch, 3000)) << (QApplication::focusWidget() ? a11y::accessibleNameOf(QApplication::focusWidget()).toStdString()
                                                                        : std::string("nothing"));
}

// The passcode confirmed by Return: till the paid batch takes the keyboard it stays in the page,
// never passing by the list beside it (its first control, "Vault", opened by a second Return).
TEST_F(PressesJourney, AReturnOnThePasscodeLeavesTheKeyboardInThePage) {
    newBatchAtItsPasscode();
    if (HasFatalFailure()) return;
    QWidget* pane = nullptr;
    for (QWidget* w = find<QWidget>("payrollBatch_batch-new-1"); w && !pane; w = w->parentWidget())
        if (w->property(kPagePaneProperty).toBool()) pane = w;
    ASSERT_TRUE(pane);
    QStringList strays;
    QObject watch;
    QObject::connect(qApp, &QApplication::focusChanged, &watch, [&](QWidget*, QWidget* now) {
        if (now && !pane->isAncestorOf(now) && !ModalOverlay::topmostOver(app.get()))
            strays << now->objectName() + QStringLiteral(" \"") + a11y::accessibleNameOf(now) + u'"';
    });
    hands.press(Qt::Key_Return);
    const auto onBatch = [] {
        for (QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget())
            if (w->objectName() == QLatin1String("payrollBatch_batch-new-1")) return true;
        return false;
    };
    EXPECT_TRUE(spinUntil(onBatch, 3000));
    QTest::qWait(300);
    EXPECT_TRUE(strays.isEmpty()) << "the keyboard passed by " << strays.join(QStringLiteral(", ")).toStdString();
    EXPECT_EQ(path(), QStringLiteral("/workspaces/company/payroll"));
}

// A batch opened by keys and left by Esc gives the keyboard back to its card, made anew as the
// payroll loads again, not to the page's first control: the person goes on from where they were.
TEST_F(PressesJourney, ABatchLeftByEscGivesTheKeyboardBackToItsCard) {
    atPayroll();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(find<QWidget>("payrollBatch_batch-1", 8000));
    app->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(app.get()));
    const auto onCard = [] {
        QWidget* at = QApplication::focusWidget();
        return at && a11y::accessibleNameOf(at).contains(QStringLiteral("راتب سبتمبر"));
    };
    for (int tabs = 0; tabs < 80 && !onCard(); ++tabs) me.press(Qt::Key_Tab);
    ASSERT_TRUE(onCard()) << "Tab never reached the September batch";
    me.press(Qt::Key_Return);
    ASSERT_TRUE(spinUntil([&] { return path().startsWith(QStringLiteral("/workspaces/company/payroll/")); }, 5000)) << path().toStdString();
    me.press(Qt::Key_Escape);
    ASSERT_TRUE(reaches(QStringLiteral("/workspaces/company/payroll")));
    const auto heard = [] {
        QWidget* w = QApplication::focusWidget();
        return w ? w->objectName().toStdString() + " \"" + a11y::accessibleNameOf(w).toStdString() + "\"" : std::string("nothing");
    };
    EXPECT_TRUE(spinUntil(onCard, 3000)) << "the keyboard is on " << heard();
    QTest::qWait(500);
    EXPECT_TRUE(onCard()) << "the keyboard went on to " << heard();
}

// An approval disables its button while it runs: the keyboard stays in the page and goes on to
// the batch's "Pay now" once it shows, not to the workspace's bottom bar (Space left the page).
TEST_F(PressesJourney, AnApprovedPayrollLeavesTheKeyboardOnItsPayButton) {
    atPayroll();
    if (HasFatalFailure()) return;
    auto* approve = find<QWidget>("payrollApprove_batch-2", 8000);
    ASSERT_TRUE(approve);
    app->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(app.get()));
    click("payrollApprove_batch-2");
    EXPECT_TRUE(says(QStringLiteral("تمّت موافقتك. يمكن صرف الكشف الآن.")));
    const auto named = [] {
        QWidget* w = QApplication::focusWidget();
        return w ? w->objectName().toStdString() + " \"" + a11y::accessibleNameOf(w).toStdString() + "\"" : std::string("nothing");
    };
    EXPECT_TRUE(spinUntil([] { return QApplication::focusWidget() && QApplication::focusWidget()->objectName() == QLatin1String("payrollPay_batch-2"); },
                          3000))
        << "the keyboard is on " << named();
}

// A clip's money steps end on its passcode sheet: once it closes the keyboard is on the control
// that opened it or on what the page shows in its place (the offer sent, the copy bought),
// never on the page's back arrow, which the next Space or Return would press.
TEST_F(PressesJourney, AfterAClipsPasscodeTheKeyboardStaysOnWhatThePageShows) {
    signedIn(AppWindow::dravel);
    if (HasFatalFailure()) return;
    auto* grid = find<ClipGridView>("clipGrid");
    ASSERT_TRUE(grid);
    ASSERT_TRUE(spinUntil([&] { return grid->model()->rowCount() > 0; }));
    ASSERT_TRUE(clickRow(grid, 0));
    ASSERT_TRUE(find<QWidget>("clipBuyBox", 8000));
    app->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(app.get()));
    struct Case {
        const char* what;
        const char* opens;
        std::function<void()> fill;
        const char* shows;  // what holds the keyboard afterwards
        QString told;
        const char* notOn = "";  // a control the next press must not reach
    };
    const Case cases[] = {
        {"an offer", "clipMakeOffer", [&] {
             ASSERT_TRUE(typeIn("clipOfferAmount", QStringLiteral("100")));
             click("clipOfferSend");
         }, "clipBuyBox", QStringLiteral(u"أُرسل عرضك. سنخبرك بالردّ."), "clipWithdrawOffer"},
        {"a copy bought", "clipBuyCopy", [&] { click("clipConfirmPay"); }, "clipPurchaseBox", QStringLiteral(u"تمّ الشراء. الفيديو النظيف جاهز للتنزيل.")},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        click(k.opens);
        k.fill();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(find<QWidget>("walletPinTitle", 5000)) << "no passcode asked";
        ASSERT_TRUE(fill(QStringLiteral("الرقم السرّي"), journey::kSamplePin));
        ASSERT_TRUE(tap(QStringLiteral("اعتماد")));
        EXPECT_TRUE(says(k.told, 8000));
        ASSERT_TRUE(spinUntil([&] { return !ModalOverlay::topmostOver(app.get()); }, 5000));
        const QString shows = QString::fromLatin1(k.shows);
        const auto onResult = [&] {
            for (QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget())
                if (w->objectName() == shows) return true;
            return false;
        };
        const auto named = [] {
            QWidget* w = QApplication::focusWidget();
            return w ? w->objectName().toStdString() + " \"" + a11y::accessibleNameOf(w).toStdString() + "\"" : std::string("nothing");
        };
        EXPECT_TRUE(spinUntil(onResult, 3000)) << "the keyboard is on " << named();
        // and stays there once the page has drawn what it loads again
        QTest::qWait(500);
        EXPECT_TRUE(onResult()) << "the keyboard went on to " << named();
        QWidget* on = QApplication::focusWidget();
        ASSERT_TRUE(on);
        // Never on what one more press would undo the step by (withdrawing the offer just sent).
        if (*k.notOn) {
            EXPECT_NE(on->objectName().toStdString(), std::string(k.notOn)) << "one more press undoes the step";
        }
        // and in sight: a keyboard user sees where it is.
        for (QWidget* up = on->parentWidget(); up; up = up->parentWidget()) {
            if (auto* area = qobject_cast<QScrollArea*>(up); area && area->widget() && area->widget()->isAncestorOf(on)) {
                const QRect inView(on->mapTo(area->viewport(), QPoint(0, 0)), on->size());
                EXPECT_TRUE(area->viewport()->rect().contains(inView)) << named() << " is out of sight";
                break;
            }
        }
    }
}

// "My quotes" and "My services": a click anywhere on a card opens it, away from its title as
// on it (only the title's press opened it; elsewhere the click drew the ring).
TEST_F(PressesJourney, AFreelanceCardOpensOnAClickAnywhereOnIt) {
    signedIn();
    if (HasFatalFailure()) return;
    enterBySwitcher(QStringLiteral("عملي الحرّ"), QString());
    if (HasFatalFailure()) return;
    struct Case {
        QString page;
        const char* list;
    };
    for (const Case& c : {Case{QStringLiteral("عروضي"), "freelancerQuotesList"}, Case{QStringLiteral("خدماتي"), "freelancerServicesList"}}) {
        SCOPED_TRACE(c.page.toStdString());
        if (c.page != QStringLiteral("عروضي")) {
            ASSERT_TRUE(tap(c.page));
        }
        auto* list = find<PaintedCardList>(c.list, 8000);
        ASSERT_TRUE(list);
        ASSERT_TRUE(spinUntil([&] { return list->model()->rowCount() > 0; }, 5000));
        ASSERT_TRUE(hands::whyUnreachable(list, app.get()).isEmpty()) << hands::whyUnreachable(list, app.get()).toStdString();
        // The card's lower edge, at its middle: no title, no value there.
        const QRect card = list->visualRect(list->model()->index(0, 0));
        const QPoint at = list->viewport()->mapTo(app.get(), QPoint(card.center().x(), card.bottom() - 4));
        QTest::mouseMove(app->windowHandle(), at);
        QTest::mouseClick(app->windowHandle(), Qt::LeftButton, {}, at);
        EXPECT_TRUE(spinUntil([&] { return ModalOverlay::topmostOver(app.get()) != nullptr; }, 3000)) << "the card did not open";
        hands.press(Qt::Key_Escape);
        ASSERT_TRUE(noSheet());
    }
}

// A restarted window starts with the keyboard on its page's first named control, its ring
// drawn: the main window not on the banner's "Dismiss", which the first Space pressed, the chat
// window not on an unnamed filler.
TEST_F(PressesJourney, ARestartedWindowStartsOnItsPagesFirstNamedControl) {
    struct Case {
        AppWindow window;
        QString path;
    };
    signedIn();
    if (HasFatalFailure()) return;
    for (const Case& c : {Case{AppWindow::main, QStringLiteral("/home")}, Case{AppWindow::chat, QStringLiteral("/chat")}}) {
        SCOPED_TRACE(c.path.toStdString());
        start(c.window);
        QApplication::setActiveWindow(app.get());
        ASSERT_TRUE(reaches(c.path));
        QWidget* at = nullptr;
        ASSERT_TRUE(spinUntil([&] {
            at = QApplication::focusWidget();
            return at && at != app.get() && !a11y::accessibleNameOf(at).isEmpty() && a11y::isInteractive(at);
        }, 5000)) << (at ? at->objectName().toStdString() + " " + at->metaObject()->className() : std::string("nothing"));
        // Still there once the page has drawn what it loads.
        QTest::qWait(600);
        at = QApplication::focusWidget();
        ASSERT_TRUE(at) << "the keyboard is on nothing";
        EXPECT_NE(at->objectName(), QStringLiteral("home_country_banner_dismiss"));
        EXPECT_FALSE(a11y::accessibleNameOf(at).isEmpty()) << at->objectName().toStdString() << " " << at->metaObject()->className();
        EXPECT_TRUE(a11y::isInteractive(at)) << at->objectName().toStdString() << " " << at->metaObject()->className();
        EXPECT_TRUE(focus_ring::shownOn(at) || focus_ring::marksItsOwnFocus(at)) << at->objectName().toStdString();
    }
}

// Chat settings and a conversation's settings offer "Chat store", "Blocked users" and
// "Temporary IDs": each opens the page titled by its feature, which says it is not part of
// this edition, and its back arrow leaves it.
TEST_F(PressesJourney, TheChatSettingsRowsOpenTheEditionsStandIn) {
    tempIdsOn = true;
    for (const QString& lang : {QStringLiteral("ar"), QStringLiteral("en")}) {
        SCOPED_TRACE(lang.toStdString());
        RuntimeLocalizations::use(lang);
        store = std::make_shared<MemoryProtectedStore>();
        test_support::runTask(createLocalePreferencesStore(store)->writeLanguageCode(lang));
        start(AppWindow::chat);
        signInWithTheShownCode();
        ASSERT_TRUE(reaches(QStringLiteral("/chat")));
        ASSERT_TRUE(chooseFromMenu("chatMoreMenu", tr2(QStringLiteral("إعدادات الدردشة"), QStringLiteral("Chat settings"))));
        ASSERT_TRUE(reaches(QStringLiteral("/chat/settings")));
        EXPECT_TRUE(hands.locate(tr2(QStringLiteral("الخصوصية والحماية"), QStringLiteral("Privacy & protection"))));
        // The store has no route: its page goes over the settings, and back leaves it for them.
        const QString store = tr2(QStringLiteral("متجر الدردشة"), QStringLiteral("Chat store"));
        ASSERT_TRUE(hands.click(store));
        standInOpensAndLeaves(store, QStringLiteral("/chat/settings"));
        EXPECT_FALSE(hands.sees(tr2(QStringLiteral("هذه الميزة ليست جزءًا من هذا الإصدار"), QStringLiteral("This feature is not part of this edition")), 500))
            << "the store's page stayed";
        EXPECT_TRUE(hands.locate(store));
        for (const QString& row : {tr2(QStringLiteral("المستخدمون المحظورون"), QStringLiteral("Blocked users")),
                                   tr2(QStringLiteral("المعرفات المؤقتة"), QStringLiteral("Temporary IDs"))}) {
            ASSERT_TRUE(hands.click(row));
            standInOpensAndLeaves(row, QStringLiteral("/chat/settings"));
        }
        ASSERT_TRUE(backByArrow());
        ASSERT_TRUE(reaches(QStringLiteral("/chat")));

        // A conversation's details: its "Blocked users" row.
        ChatConversationsScreen* list = chatList();
        ASSERT_TRUE(list);
        int row = -1;
        ChatConversationListModel* m = list->listView()->listModel();
        for (int i = 0; i < m->rowCount() && row < 0; ++i)
            if (m->rowAt(i).kind == ChatHomeRowKind::tile && m->rowAt(i).conversation.id == QStringLiteral("conv-1")) row = i;
        ASSERT_GE(row, 0);
        ASSERT_TRUE(clickRow(list->listView(), row));
        ASSERT_TRUE(reaches(QStringLiteral("/chat/conv-1")));
        ASSERT_TRUE(chooseFromMenu("chatThreadMenuButton", tr2(QStringLiteral("التفاصيل والإعدادات"), QStringLiteral("Details & settings"))));
        ASSERT_TRUE(reaches(QStringLiteral("/chat/conv-1/settings")));
        ASSERT_TRUE(hands::scrollAndClick(hands, tr2(QStringLiteral("المستخدمون المحظورون"), QStringLiteral("Blocked users"))));
        standInOpensAndLeaves(tr2(QStringLiteral("المستخدمون المحظورون"), QStringLiteral("Blocked users")),
                              QStringLiteral("/chat/conv-1/settings"));
    }
}

// The marketer's board, opened over My domains, is left by each way back a person has; Esc
// back through My domains and the account page comes to the first page, the workspace's home,
// which offers no back arrow that would lead nowhere.
TEST_F(PressesJourney, TheMarketersBoardLeavesByEveryWayBack) {
    signedIn();
    if (HasFatalFailure()) return;
    const QString card = QStringLiteral("مسوّق");
    enterByMyDomains(card, QStringLiteral("أنت الآن في التسويق"));
    if (HasFatalFailure()) return;
    ASSERT_TRUE(find<QWidget>("marketerBoardScreen", 8000));
    leaveByArrow(QStringLiteral("/domains"));
    if (HasFatalFailure()) return;
    ASSERT_TRUE(tap(card));
    ASSERT_TRUE(reaches(QStringLiteral("/home")));
    ASSERT_TRUE(find<QWidget>("marketerBoardScreen", 8000));
    leaveByEsc(QStringLiteral("/domains"));
    if (HasFatalFailure()) return;
    ASSERT_TRUE(tap(card));
    ASSERT_TRUE(reaches(QStringLiteral("/home")));
    ASSERT_TRUE(find<QWidget>("marketerBoardScreen", 8000));
    leaveByAltArrow(QStringLiteral("/domains"));
    if (HasFatalFailure()) return;
    // Esc from My domains, then from the account page: the first page, now the board.
    leaveByEsc(QStringLiteral("/profile"));
    if (HasFatalFailure()) return;
    leaveByEsc(QStringLiteral("/home"));
    if (HasFatalFailure()) return;
    ASSERT_TRUE(find<QWidget>("marketerBoardScreen", 8000));
    EXPECT_FALSE(me.locate(QStringLiteral("رجوع"), false, 500)) << "a back arrow on the first page";
    // The workspace is left by its chip, as from any workspace home.
    backToPersonal(QStringLiteral("التسويق"));
    if (HasFatalFailure()) return;
    EXPECT_TRUE(find<QWidget>("homeBottomNav", 5000));
}
}  // namespace
