/*
 * Drives the custody inventory, hand-off and item screens inside a small rig and checks the
 * English texts, error page, snack messages and repository traffic that result. The rig swaps the
 * repository for an in-memory one, except in the production environment, and attaches its provider
 * container to a shown root widget. A test fills the repository's public fields before placing a
 * screen, because the screen reads them as it loads. It then changes those fields and refreshes,
 * retries or clicks to see what the screen makes of the new answer.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QAbstractButton>

#include "app/core/config/app_config.h"
#include "app/core/di/provider_scope.h"
#include "app/core/l10n/bidi_text.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/widgets/app_link_button.h"
#include "app/core/widgets/app_symbols.h"
#include "app/core/widgets/app_snack.h"
#include "app/core/widgets/app_text.h"
#include "app/core/widgets/modal_overlay.h"
#include "app/core/widgets/state_message.h"
#include "app/features/contracts/presentation/screens/custody_screens.h"
#include "app/features/contracts/presentation/widgets/custody_card_list.h"
#include "app/features/contracts/presentation/widgets/custody_report_dialog.h"
#include "tests/support/run_task.h"

using test_support::runTask;
using test_support::spinUntil;

namespace {

// Fixed answers and counted calls; `refusal` fails the writes with that code.
class CustodyScreenRepository : public CustodyRepository {
public:
    std::vector<CustodyLine> lines{CustodyLine{QStringLiteral("LINE77810"), CustodyState::lost, std::nullopt}};
    std::vector<CustodyHandoff> handoffs;
    CustodyLineHistory history;
    // Consulted by the inventory read alone; the hand-off and history reads succeed whatever it
    // holds.
    std::optional<QString> readRefusal;
    std::optional<QString> refusal;
    int reads = 0, receipts = 0, reports = 0;
    std::optional<NewIncidentInput> lastReport;

    // The count goes up before the refusal is looked at, so a failed read counts too. The
    // exception is thrown inside the coroutine and therefore reaches the caller when the task is
    // awaited, as a failed request would.
    QCoro::Task<std::vector<CustodyLine>> fetchMyInventory() override {
        ++reads;
        if (readRefusal) throw CustodyException(*readRefusal);
        co_return std::vector<CustodyLine>(lines);
    }
    QCoro::Task<std::vector<CustodyHandoff>> fetchPendingHandoffs() override {
        ++reads;
        co_return std::vector<CustodyHandoff>(handoffs);
    }
    QCoro::Task<CustodyLineHistory> fetchLineHistory(QString) override {
        ++reads;
        co_return CustodyLineHistory(history);
    }
    QCoro::Task<void> receiveHandoff(QString) override {
        ++receipts;
        if (refusal) throw CustodyException(*refusal);
        co_return;
    }
    // The input is stored before the refusal is thrown, so a test can inspect what was sent even
    // when the report is turned down.
    QCoro::Task<void> fileIncident(QString, NewIncidentInput input) override {
        ++reports;
        lastReport = input;
        if (refusal) throw CustodyException(*refusal);
        co_return;
    }
};

struct CustodyScreenRig {
    std::shared_ptr<CustodyScreenRepository> repo = std::make_shared<CustodyScreenRepository>();
    std::unique_ptr<di::ProviderContainer> container;
    // Declared after the container so that it is destroyed first: the screens are its children and
    // hold a reference to the container, which has to outlive them.
    QWidget root;

    explicit CustodyScreenRig(AppEnv env = AppEnv::dev) {
        // The language has to be set before any screen is built, since the tests compare English
        // texts.
        RuntimeLocalizations::use(QStringLiteral("en"));
        std::vector<di::Override> o{appConfigProvider.overrideWithValue(AppConfig(AppConfig::developmentOrigin(), env, false, false, false))};
        std::shared_ptr<CustodyRepository> r = repo;
        // In production the provider keeps its own repository, so the refusal that test expects
        // comes from the app's wiring and not from this class.
        if (env != AppEnv::prod) o.push_back(custodyRepositoryProvider.overrideWithValue(r));
        container = std::make_unique<di::ProviderContainer>(std::move(o));
        di::ProviderScope::attach(&root, container.get());
        root.resize(420, 760);
        root.show();
    }
    // The language is shared by the whole process; without this, tests that run later would start
    // in English.
    ~CustodyScreenRig() { RuntimeLocalizations::use(QStringLiteral("ar")); }
    // The root takes ownership, so tests don't delete their screens. setParent hides a widget,
    // which is why show() has to come after it.
    template <class W>
    W* place(W* w) {
        w->setParent(&root);
        w->resize(root.size());
        w->show();
        return w;
    }
    // Gives an empty string both when there is no snack host and when no message is up, so
    // isEmpty() means that nothing was announced.
    QString snack() {
        AppSnackHost* host = AppSnackHost::of(&root);
        return host && host->current() ? host->current()->message() : QString();
    }
};

// Flattens each card to one string, with direction marks stripped from the title but not from the
// subtitle. A row with a subtitle reads "Line reference: L-2 | Lost"; one without has no bar, as
// in "Movement → Lost".
QStringList custodyRowTexts(CustodyCardList* list) {
    QStringList out;
    for (int i = 0; i < list->cards()->rowCount(); ++i) {
        const CustodyCardRow& r = list->cards()->at(i);
        const QString title = bidi::plain(r.title);
        out << (r.subtitle.isEmpty() ? title : title + QStringLiteral(" | ") + r.subtitle);
    }
    return out;
}

// Returns null when the click opened no overlay or when the overlay holds some other panel, so
// callers assert on the result before using it.
CustodyReportDialog* custodyOpenDialog(CustodyItemScreen* screen) {
    screen->reportButton()->click();
    ModalOverlay* overlay = ModalOverlay::topmostOver(screen);
    return overlay ? qobject_cast<CustodyReportDialog*>(overlay->panel()) : nullptr;
}

}  // namespace

TEST(CustodyScreens, ProductionRefusesEveryScreenWithRetry) {
    CustodyScreenRig rig(AppEnv::prod);
    std::vector<CustodyScreenFrame*> screens{rig.place(new MyCustodyScreen(*rig.container)), rig.place(new ReceiveHandoffsScreen(*rig.container)),
                                             rig.place(new CustodyItemScreen(*rig.container, QStringLiteral("L-1")))};
    for (CustodyScreenFrame* s : screens) {
        SCOPED_TRACE(s->objectName().toStdString());
        EXPECT_EQ(s->currentPage(), s->errorMessage());
        EXPECT_EQ(s->errorMessage()->messageText()->text(), QStringLiteral("This service is not currently available for your account."));
        // isVisibleTo asks whether the button would show if its screen did, so it doesn't matter
        // that the three screens lie on top of each other in one root.
        EXPECT_TRUE(s->errorMessage()->retryButton()->isVisibleTo(s));
    }
}

// The back arrow points to the reading start of the page as it is now: a page built before a
// language switch turns its arrow with the switch.
TEST(CustodyScreens, BackArrowFollowsTheDirection) {
    CustodyScreenRig rig;
    // QIcon has no equality operator, so arrows are compared by the pixels they draw at one fixed
    // size.
    const auto drawn = [](const QIcon& icon) { return icon.pixmap(22, 22).toImage(); };
    rig.root.setLayoutDirection(Qt::RightToLeft);
    std::vector<CustodyScreenFrame*> screens{new MyCustodyScreen(*rig.container), new CustodyItemScreen(*rig.container, QStringLiteral("L-1"))};
    for (CustodyScreenFrame* s : screens) rig.place(s);
    // The first pass repeats the direction the pages were built in and checks the starting arrow;
    // the next two are real switches, one each way.
    for (const Qt::LayoutDirection dir : {Qt::RightToLeft, Qt::LeftToRight, Qt::RightToLeft}) {
        rig.root.setLayoutDirection(dir);
        for (CustodyScreenFrame* s : screens) {
            auto* back = s->findChild<QAbstractButton*>(QStringLiteral("custodyBack"));
            ASSERT_TRUE(back);
            // In the button's own ink, as every page's back arrow.
            const QColor ink = back->palette().color(QPalette::ButtonText);
            EXPECT_EQ(drawn(back->icon()), drawn(symbols::icon(symbols::backName(dir), ink))) << s->objectName().toStdString() << ' ' << dir;
        }
    }
}

TEST(CustodyScreens, InventoryFailureRetriesAndShowsLines) {
    CustodyScreenRig rig;
    rig.repo->readRefusal = QStringLiteral("malformed_response");
    auto* screen = rig.place(new MyCustodyScreen(*rig.container));
    ASSERT_EQ(screen->currentPage(), screen->errorMessage());
    EXPECT_EQ(screen->errorMessage()->messageText()->text(), QStringLiteral("A temporary error occurred. Try again."));
    rig.repo->readRefusal.reset();
    screen->errorMessage()->retryButton()->click();
    // The retry runs through the event loop, so the page change is waited for. The two reads
    // checked next are the refused one and this retry.
    ASSERT_TRUE(spinUntil([&] { return screen->currentPage() != screen->errorMessage(); }));
    EXPECT_EQ(rig.repo->reads, 2);
    EXPECT_EQ(custodyRowTexts(screen->list()), QStringList{QStringLiteral("Line reference: LINE77810 | Lost")});
    EXPECT_FALSE(screen->emptyText()->isVisibleTo(screen));

    rig.repo->lines = {CustodyLine{QStringLiteral("L-2"), CustodyState::unknown, std::nullopt}};
    // Refreshes through the controller and not the screen, which shows that the screen follows the
    // provider's state by itself.
    runTask(rig.container->read(custodyInventoryControllerProvider.notifier)->refresh());
    EXPECT_EQ(custodyRowTexts(screen->list()), QStringList{QStringLiteral("Line reference: L-2 | Unspecified")});
    rig.repo->lines.clear();
    runTask(rig.container->read(custodyInventoryControllerProvider.notifier)->refresh());
    EXPECT_TRUE(screen->emptyText()->isVisibleTo(screen));
    EXPECT_EQ(screen->emptyText()->text(), QStringLiteral("There are no lines in your custody right now."));
}

TEST(CustodyScreens, ReceiptRefusalShowsInRedAndSuccessReloads) {
    CustodyScreenRig rig;
    // The three hand-offs differ in the sender's role: "supervisor" has a label, "Supervisor"
    // doesn't because the match is case-sensitive, and a missing role gives the same dash.
    CustodyHandoff known{QStringLiteral("h-1"), QStringLiteral("LN-20419"), CustodyState::withAgent, {}, QStringLiteral("supervisor"), {}, {}};
    CustodyHandoff odd{QStringLiteral("h-2"), QStringLiteral("L-2"), CustodyState::withAgent, {}, QStringLiteral("Supervisor"), {}, {}};
    CustodyHandoff none{QStringLiteral("h-3"), QStringLiteral("L-3"), CustodyState::withAgent, {}, {}, {}, {}};
    rig.repo->handoffs = {known, odd, none};
    auto* screen = rig.place(new ReceiveHandoffsScreen(*rig.container));
    EXPECT_EQ(custodyRowTexts(screen->list()), (QStringList{QStringLiteral("Line reference: LN-20419 | From: Supervisor"),
                                                            QStringLiteral("Line reference: L-2 | From: —"),
                                                            QStringLiteral("Line reference: L-3 | From: —")}));
    // Taken after the first load, so the checks below measure differences: none after a refusal,
    // exactly one read of any kind after a success.
    const int readsBefore = rig.repo->reads;
    rig.repo->refusal = QStringLiteral("custody_not_found");
    runTask(screen->receive(0));
    EXPECT_TRUE(screen->actionError()->isVisibleTo(screen));
    EXPECT_EQ(screen->actionError()->text(), QStringLiteral("The item was not found or is not in your custody."));
    EXPECT_TRUE(screen->list()->cards()->buttonsEnabled());
    EXPECT_EQ(rig.repo->reads, readsBefore);
    EXPECT_TRUE(rig.snack().isEmpty());

    rig.repo->refusal.reset();
    // The repository doesn't drop a received hand-off itself, so the test sets the shorter list
    // that the reload should bring back.
    rig.repo->handoffs = {odd, none};
    runTask(screen->receive(0));
    EXPECT_EQ(rig.repo->reads, readsBefore + 1);
    EXPECT_EQ(screen->list()->cards()->rowCount(), 2);
    EXPECT_FALSE(screen->actionError()->isVisibleTo(screen));
    EXPECT_EQ(rig.snack(), QStringLiteral("Receipt confirmed."));
}

TEST(CustodyScreens, ItemShowsMovementsAndTheReportDialog) {
    CustodyScreenRig rig;
    CustodyMovement m;
    m.id = QStringLiteral("m1");
    m.toState = CustodyState::lost;
    // The line is unknown while its last movement went to lost, so "Unspecified" below proves that
    // the status comes from the line and not from the movement.
    rig.repo->history = CustodyLineHistory{CustodyLine{QStringLiteral("LINE7781"), CustodyState::unknown, std::nullopt}, {m}};
    auto* screen = rig.place(new CustodyItemScreen(*rig.container, QStringLiteral("LINE7781")));
    EXPECT_EQ(screen->referenceText()->text(), QStringLiteral("Line reference: ") + bidi::ltr(QStringLiteral("LINE7781")));
    EXPECT_EQ(screen->stateText()->text(), QStringLiteral("Current status: Unspecified"));
    EXPECT_EQ(custodyRowTexts(screen->list()), QStringList{QStringLiteral("Movement → Lost")});
    EXPECT_FALSE(screen->noHistoryText()->isVisibleTo(screen));

    // Cancelling sends nothing and shows nothing.
    CustodyReportDialog* dialog = custodyOpenDialog(screen);
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->typeBox()->count(), 3);
    EXPECT_EQ(dialog->typeBox()->itemText(2), QStringLiteral("Return"));
    dialog->cancelButton()->click();
    // The condition is never true, so this spins for its whole timeout and gives a wrongly sent
    // report the chance to arrive before the count is checked.
    spinUntil([] { return false; }, 50);
    EXPECT_EQ(rig.repo->reports, 0);
    EXPECT_TRUE(rig.snack().isEmpty());

    // A refusal stays in red; the button comes back.
    rig.repo->refusal = QStringLiteral("custody_invalid");
    dialog = custodyOpenDialog(screen);
    ASSERT_TRUE(dialog);
    dialog->typeBox()->setCurrentIndex(2);
    // The surrounding spaces and the line break must reach the repository untouched, as the
    // description check below confirms.
    dialog->descriptionField()->setPlainText(QStringLiteral("  back to stock \n"));
    dialog->submitButton()->click();
    // Waits for both conditions, because the report is counted before its refusal has travelled
    // back to the screen.
    ASSERT_TRUE(spinUntil([&] { return rig.repo->reports == 1 && screen->actionError()->isVisibleTo(screen); }));
    ASSERT_TRUE(rig.repo->lastReport);
    EXPECT_EQ(rig.repo->lastReport->type, IncidentReportType::returned);
    EXPECT_EQ(rig.repo->lastReport->description, QStringLiteral("  back to stock \n"));
    EXPECT_EQ(screen->actionError()->text(), QStringLiteral("The action could not be completed."));
    EXPECT_TRUE(screen->reportButton()->isEnabled());

    rig.repo->refusal.reset();
    // Emptied so that a reload can be seen: the "no history" text appears only if the screen reads
    // again after the successful report.
    rig.repo->history.movements.clear();
    dialog = custodyOpenDialog(screen);
    ASSERT_TRUE(dialog);
    // Nothing is chosen or typed this time, so the report goes out with the dialog's initial type,
    // which is damage.
    dialog->submitButton()->click();
    ASSERT_TRUE(spinUntil([&] { return rig.snack() == QStringLiteral("Report submitted."); }));
    EXPECT_EQ(rig.repo->lastReport->type, IncidentReportType::damage);
    EXPECT_TRUE(screen->noHistoryText()->isVisibleTo(screen));
    EXPECT_FALSE(screen->actionError()->isVisibleTo(screen));
}
