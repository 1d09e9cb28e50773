// The contract wizard, a contract's milestones and the chat window's calls page, by hand only on
// the "dev" samples: a new contract keeps the value and the terms typed into it, is signed by both
// sides and paid into escrow; the buyer's milestone moves are the server's to refuse; the calls
// page opens beside the conversation list and leaves by Escape, Alt with the back arrow and its
// own arrow.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCalendarWidget>
#include <QListView>

#include "app/core/router/desktop_shell.h"
#include "app/features/chat/calls/presentation/chat_call_log.h"
#include "e2e/hands_more.h"
#include "e2e/journey_support.h"

namespace {

class ContractRoadsJourney : public journey::RootJourney {
protected:
    void inEnglish() {
        click("homeNav_profile");
        click("language_choice_en");
        ASSERT_TRUE(test_support::spinUntil([] { return RuntimeLocalizations::localeCode() == QLatin1String("en"); }));
        for (int i = 0; i < 3 && app->router()->currentPath() != QStringLiteral("/home"); ++i) {
            hands.press(Qt::Key_Escape);
            test_support::spinUntil([&] { return app->router()->currentPath() == QStringLiteral("/home"); }, 1000);
        }
        ASSERT_TRUE(reaches(QStringLiteral("/home")));
    }
    // Signed in on the main window, in English, at the contracts.
    void atTheContractsInEnglish() {
        start(AppWindow::main);
        ASSERT_TRUE(signInByHand());
        ASSERT_TRUE(reaches(QStringLiteral("/home")));
        inEnglish();
        ASSERT_TRUE(hands.click(QStringLiteral("Contracts")));
        ASSERT_TRUE(reaches(QStringLiteral("/contracts")));
    }
    // From the contracts to the wizard's terms step: the calendar of its start date opens whole
    // inside the window, its days take the keyboard (Tab), the arrows go along the reading
    // direction and Enter picks; the step then shows the picked day.
    void pickTheStartDayByKeys() {
        ASSERT_TRUE(hands.click(tr2(QStringLiteral("إنشاء عقد"), QStringLiteral("Create contract")), 8000));
        ASSERT_TRUE(hands.click(tr2(QStringLiteral("عقد خدمات"), QStringLiteral("Service contract")), 8000));
        ASSERT_TRUE(hands.click(tr2(QStringLiteral("التالي — دورك والقيمة"), QStringLiteral("Next — your role & value"))));
        ASSERT_TRUE(hands.typeInto(tr2(QStringLiteral("مثال: توريد 20 جهاز كمبيوتر لشركة…"),
                                       QStringLiteral("Example: supply 20 computers to a company…")),
                                   QStringLiteral("Shop front signage")));
        ASSERT_TRUE(hands.typeInto(QStringLiteral("0.00"), QStringLiteral("2750")));
        ASSERT_TRUE(hands.click(tr2(QStringLiteral("التالي"), QStringLiteral("Next"))));
        ASSERT_EQ(app->size(), QSize(hands::kWindowWidth, hands::kWindowHeight));
        click("contractStartDate");
        auto* calendar = find<QCalendarWidget>("contractDatePicker");
        ASSERT_TRUE(calendar);
        // The calendar and its days lie wholly inside the window, none of them clipped by the
        // sheet (or a scroll area in it) that holds them.
        const auto shownPart = [&](const QWidget* w) {
            QRect shown(w->mapTo(app.get(), QPoint(0, 0)), w->size());
            for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget())
                shown &= QRect(p->mapTo(app.get(), QPoint(0, 0)), p->size());
            return shown;
        };
        auto* days = calendar->findChild<QWidget*>(QStringLiteral("qt_calendar_calendarview"));
        ASSERT_TRUE(days);
        for (const QWidget* w : {static_cast<QWidget*>(calendar), days}) {
            SCOPED_TRACE(w->objectName().toStdString());
            const QRect whole(w->mapTo(app.get(), QPoint(0, 0)), w->size());
            // Clear of the window's edges too: flush with the bottom, the last week reads as cut off.
            EXPECT_TRUE(app->rect().adjusted(8, 8, -8, -8).contains(whole)) << whole.y() << "+" << whole.height() << " of " << app->height();
            EXPECT_EQ(shownPart(w), whole) << "only " << shownPart(w).height() << " of " << whole.height() << " px show";
        }
        EXPECT_GE(days->height(), days->minimumSizeHint().height());

        for (int i = 0; i < 12 && QApplication::focusWidget() != days; ++i) hands.press(Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), days) << "the days never take the keyboard";
        const QDate proposed = calendar->selectedDate();
        hands.press(app->layoutDirection() == Qt::RightToLeft ? Qt::Key_Left : Qt::Key_Right);
        hands.press(Qt::Key_Down);
        const QDate picked = proposed.addDays(8);
        EXPECT_EQ(calendar->selectedDate(), picked);
        hands.press(Qt::Key_Return);
        ASSERT_TRUE(noSheet());
        auto* start = find<QAbstractButton>("contractStartDate");
        ASSERT_TRUE(start);
        EXPECT_TRUE(test_support::spinUntil([&] { return start->text().contains(QString::number(picked.day())); }))
            << start->text().toStdString();
    }
};

TEST_F(ContractRoadsJourney, ANewContractKeepsItsValueAndTermsAndIsSignedAndPaidIntoEscrow) {
    atTheContractsInEnglish();
    ASSERT_TRUE(hands.click(QStringLiteral("Create contract"), 8000));
    ASSERT_TRUE(hands.click(QStringLiteral("Service contract"), 8000));
    ASSERT_TRUE(hands.click(QStringLiteral("Next — your role & value")));
    ASSERT_TRUE(hands.typeInto(QStringLiteral("Example: supply 20 computers to a company…"), QStringLiteral("Shop front signage")));
    ASSERT_TRUE(hands.typeInto(QStringLiteral("0.00"), QStringLiteral("2750")));
    ASSERT_TRUE(hands.click(QStringLiteral("Next")));
    ASSERT_TRUE(hands.sees(QStringLiteral("These fields are inserted into the legal contract text itself")));
    ASSERT_TRUE(hands.typeInto(QStringLiteral("Description of the required service"), QStringLiteral("A lit sign over the door")));
    ASSERT_TRUE(hands.click(QStringLiteral("Next")));
    // The review: the value as typed, and the text both sides sign holds what was typed.
    EXPECT_TRUE(hands.sees(QStringLiteral("2,750.00 EGP"), 8000));
    EXPECT_TRUE(hands.sees(QStringLiteral("Description of the required service: A lit sign over the door"), 8000));
    EXPECT_TRUE(hands.sees(QStringLiteral("Contract value: 2,750.00 EGP")));
    ASSERT_TRUE(hands::scrollAndClick(hands, QStringLiteral("Create, then invite the other party")));

    // The invitation opens at once; the other party is invited by phone.
    ASSERT_TRUE(hands.typeInto(QStringLiteral("The other party's number"), QStringLiteral("01012345678"), 8000));
    ASSERT_TRUE(hands.click(QStringLiteral("Invite now")));
    ASSERT_TRUE(noSheet(8000));
    ASSERT_TRUE(hands::scrollAndClick(hands, QStringLiteral("Contract details")));
    ASSERT_TRUE(test_support::spinUntil([&] { return app->router()->currentPath().startsWith(QStringLiteral("/contracts/contract-demo-")); }, 8000));
    // The page keeps the value and shows the same text.
    EXPECT_TRUE(hands.sees(QStringLiteral("Contract value: 2,750.00 EGP"), 8000));
    ASSERT_TRUE(hands::scrollAndClick(hands, QStringLiteral("Sign the contract with a verification code")));
    ASSERT_TRUE(hands.click(QStringLiteral("Send the signing code to my phone"), 8000));
    ASSERT_TRUE(hands.click(QStringLiteral("Sign the contract now"), 8000));
    EXPECT_TRUE(says(QStringLiteral("Your signature is recorded — awaiting the remaining signatures"), 8000));
    // The other party signs in turn; the contract is in effect and its value is paid into escrow.
    ASSERT_TRUE(hands::scrollAndClick(hands, QStringLiteral("Refresh")));
    ASSERT_TRUE(hands::scrollAndClick(hands, QStringLiteral("Pay the contract value into escrow")));
    typeThePin();
    EXPECT_TRUE(says(QStringLiteral("The contract value is held in escrow — the other party has been notified"), 8000));
    EXPECT_TRUE(hands::scrollTo(hands, QStringLiteral("Your funds are safely held in escrow — awaiting the other party to confirm their obligation and begin."), 8000));
    ASSERT_TRUE(hands::scrollAndClick(hands, QStringLiteral("Show in full")));
    EXPECT_TRUE(hands.sees(QStringLiteral("Description of the required service: A lit sign over the door")));
}

TEST_F(ContractRoadsJourney, TheStartDayIsPickedByKeysOnACalendarInsideTheWindowInArabic) {
    start(AppWindow::main);
    ASSERT_TRUE(signInByHand());
    ASSERT_TRUE(reaches(QStringLiteral("/home")));
    ASSERT_TRUE(hands.click(QStringLiteral("العقود")));
    ASSERT_TRUE(reaches(QStringLiteral("/contracts")));
    pickTheStartDayByKeys();
}

TEST_F(ContractRoadsJourney, TheStartDayIsPickedByKeysOnACalendarInsideTheWindowInEnglish) {
    atTheContractsInEnglish();
    pickTheStartDayByKeys();
}

// The supply sample through its release: paid into escrow, the supplier commits and delivers,
// the user releases the value; the contract is then complete, on its page (its badge, no more
// amendment or ending) and on its card in the list, without a refresh of the list.
TEST_F(ContractRoadsJourney, AContractThroughItsReleaseIsCompleteOnItsPageAndItsCard) {
    atTheContractsInEnglish();
    const QString title = QStringLiteral("Supply of 200 printed packaging boxes");
    const auto card = [&]() -> QString {
        auto* list = find<QListView>("contractsHomeList");
        if (!list) return {};
        for (int row = 0; row < list->model()->rowCount(); ++row) {
            const QModelIndex i = list->model()->index(row, 0);
            if (i.data(Qt::DisplayRole).toString() == title) return i.data(Qt::AccessibleDescriptionRole).toString();
        }
        return {};
    };
    EXPECT_TRUE(card().startsWith(QStringLiteral("Active"))) << card().toStdString();
    ASSERT_TRUE(hands.click(title, 8000));
    ASSERT_TRUE(reaches(QStringLiteral("/contracts/contract-demo-3")));
    EXPECT_TRUE(hands::scrollTo(hands, QStringLiteral("Propose an amendment"), 8000));
    ASSERT_TRUE(hands::scrollAndClick(hands, QStringLiteral("Pay the contract value into escrow"), 8000));
    typeThePin();
    EXPECT_TRUE(says(QStringLiteral("The contract value is held in escrow — the other party has been notified"), 8000));
    // The supplier commits, then marks the terms fulfilled; the page reads it again each time.
    ASSERT_TRUE(hands::scrollAndClick(hands, QStringLiteral("Refresh")));
    EXPECT_TRUE(hands::scrollTo(hands, QStringLiteral("The other party is committed and is working to fulfil the contract terms. You will be notified once they mark it "
                                                   "complete, so you can confirm and release the value."),
                                    8000))
        << hands.shownTexts().join(QStringLiteral(" | ")).toStdString();
    ASSERT_TRUE(hands::scrollAndClick(hands, QStringLiteral("Refresh")));
    ASSERT_TRUE(hands::scrollAndClick(hands, QStringLiteral("Confirm fulfilment — release the funds"), 8000));
    ASSERT_TRUE(hands.click(QStringLiteral("Confirm and release the funds"), 8000));
    typeThePin();
    EXPECT_TRUE(says(QStringLiteral("The contract is complete — the funds were released to the other party"), 8000));
    // Complete: its badge, and nothing more to amend or end.
    ASSERT_TRUE(hands::scrollTo(hands, QStringLiteral("Completed"), 8000)) << hands.shownTexts().join(QStringLiteral(" | ")).toStdString();
    EXPECT_FALSE(hands.locate(QStringLiteral("Propose an amendment"), false, 500));
    EXPECT_FALSE(hands.locate(QStringLiteral("Ask to end the contract"), false, 300));
    EXPECT_FALSE(hands.locate(QStringLiteral("Pay the contract value into escrow"), false, 300));
    // Back on the list, its card says so too.
    ASSERT_TRUE(backByArrow());
    ASSERT_TRUE(reaches(QStringLiteral("/contracts")));
    EXPECT_TRUE(test_support::spinUntil([&] { return card().startsWith(QStringLiteral("Completed")); }, 5000)) << card().toStdString();
}

// On the supply sample the user is the buyer: starting the delivery is the supplier's, and the
// server says so; the milestone stays where it was.
TEST_F(ContractRoadsJourney, TheBuyerCannotStartTheSuppliersMilestone) {
    atTheContractsInEnglish();
    ASSERT_TRUE(hands.click(QStringLiteral("Supply of 200 printed packaging boxes"), 8000));
    ASSERT_TRUE(reaches(QStringLiteral("/contracts/contract-demo-3")));
    ASSERT_TRUE(hands::scrollAndClick(hands, QStringLiteral("I started")));
    EXPECT_TRUE(says(QStringLiteral("The performing party starts and delivers a milestone; you approve it once they deliver it."), 8000));
    EXPECT_TRUE(hands.sees(QStringLiteral("Not started")));
}

// The calls page stands in the list pane beside the thread and leaves by every way back.
TEST_F(ContractRoadsJourney, TheCallsPageLeavesByEscapeAltArrowAndItsArrow) {
    start(AppWindow::chat);
    ASSERT_TRUE(signInByHand());
    ASSERT_TRUE(hands.click(QStringLiteral(u"منى عادل"), 10000));
    const auto shown = [&] {
        for (ChatCallsScreen* s : app->findChildren<ChatCallsScreen*>())
            if (s->isVisible()) return true;
        return false;
    };
    const auto open = [&] {
        if (!hands.click(QStringLiteral(u"المكالمات"), 8000)) return false;
        return test_support::spinUntil(shown, 3000);
    };
    const auto closed = [&] { return test_support::spinUntil([&] { return !shown(); }, 3000); };
    ASSERT_TRUE(open());
    // Beside the open thread, not over the whole window.
    for (ChatCallsScreen* s : app->findChildren<ChatCallsScreen*>())
        if (s->isVisible()) { EXPECT_LE(s->width(), OvaloDesktopShell::listPaneWidth); }
    const QString thread = app->router()->currentPath();
    hands.press(Qt::Key_Escape);
    EXPECT_TRUE(closed()) << "Escape";
    EXPECT_EQ(app->router()->currentPath(), thread) << "the open thread stays";
    ASSERT_TRUE(open());
    hands.press(Qt::Key_Right, Qt::AltModifier);  // back in Arabic
    EXPECT_TRUE(closed()) << "Alt with the back arrow";
    ASSERT_TRUE(open());
    ASSERT_TRUE(backByArrow());
    EXPECT_TRUE(closed()) << "the arrow";
    EXPECT_EQ(app->router()->currentPath(), thread);
}

}  // namespace
