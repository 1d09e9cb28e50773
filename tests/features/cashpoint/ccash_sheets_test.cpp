/*
 * Drives the cash point's sheets and home page as a person would, against a fake HTTP backend
 * whose replies can be delayed, held or dropped. The fixture ties a provider container to that
 * backend, and each test opens a widget in the host window, types into fields found by name and
 * presses buttons. The results are read from the widgets, from the requests the backend logged and
 * from the order in which watched providers reload. Since replies arrive through the event loop,
 * tests spin it until a condition holds or for a set time. Several tests depend on a reply coming
 * late, after a second press, a closed sheet or a deleted container.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "app/core/money/money_intents.h"
#include "app/core/widgets/app_snack.h"
#include "app/core/widgets/app_text.h"
#include "app/core/widgets/gold_cta_button.h"
#include "app/features/cashpoint/presentation/ccash_debts.h"
#include "app/features/cashpoint/presentation/ccash_home_screen.h"
#include "app/features/cashpoint/presentation/ccash_list_screens.h"
#include "app/features/cashpoint/presentation/ccash_record_sheet.h"
#include "app/features/cashpoint/presentation/ccash_shift_detail.h"
#include "app/features/cashpoint/presentation/ccash_workers_screen.h"
#include "app/platform/platform_error.h"
#include "app/platform/private_files.h"
#include "app/platform/share_service.h"
#include "cashpoint_test_support.h"
#include "support/fake_backend.h"
#include "support/run_task.h"

using namespace ccash;
using cashpoint_test::cashpointFind;
using cashpoint_test::CashpointLanguage;
using test_support::spinUntil;

namespace {

// A real shown window, because a child widget's isVisible is true only when its ancestors are
// shown too.
struct SheetsHost {
    SheetsHost() {
        window.resize(420, 900);
        window.show();
    }
    QWidget window;
};

class CcashSheetsTest : public ::testing::Test {
protected:
    // Requests that a test does not set up get an empty success from the fallback. Tests that drop
    // their container in a loop call this again to get a fresh backend and container.
    void SetUp() override {
        backend = test_support::startFakeBackend();
        c = cashpoint_test::cashpointContainer(cashpoint_test::cashpointClient(backend->baseUrl()));
        backend->fallback([](const FakeRequest&) { return FakeReply::json(200, R"({"success":true,"data":{}})"); });
    }
    // Records which of the watched reads rebuild, in order.
    template <class T>
    void record(const char* name, const di::FutureProvider<T>& p) {
        // The callback notes the name each time the provider enters loading, and the subscription
        // is kept in subs so that it stays active. The name is captured as a bare pointer, so it
        // must outlive the subscription; the callers pass literals.
        subs.push_back(c->listen<di::AsyncValue<T>>(p, [this, name](const auto*, const di::AsyncValue<T>& v) {
            if (v.isLoading()) order.push_back(name);
        }));
    }
    static QString snackOf(QWidget* w) {
        AppSnackBar* bar = AppSnackHost::of(w)->current();
        return bar ? bar->message() : QString();
    }
    static QString errorOf(QWidget* sheet) {
        if (!sheet) return {};  // closed: it said nothing more
        // isHidden asks whether this label itself was hidden, so the answer does not depend on
        // whether the window is shown.
        auto* l = sheet->findChild<QLabel*>(QStringLiteral("ccashSheetError"));
        return l && !l->isHidden() ? l->text() : QString();
    }
    // What the sheet's lost answer says.
    static QString lostWordsOf(QWidget* sheet) {
        if (!sheet) return {};
        // The label may count as not hidden while the block around it is, so the parent is checked
        // as well.
        auto* t = sheet->findChild<AppText*>(QStringLiteral("lostAnswerWords"));
        return t && !t->isHidden() && !t->parentWidget()->isHidden() ? t->text() : QString();
    }
    // The result says only that the button was found. A click on a disabled button does nothing,
    // so tests that need the press to count also check a request or a state.
    static bool pressed(QWidget* root, const char* name) {
        auto* b = cashpointFind<QAbstractButton>(root, QString::fromLatin1(name));
        if (!b) return false;
        b->click();
        return true;
    }

    // Members are destroyed in reverse order: the host window and its sheets go first, then the
    // subscriptions, then the container they use, and the backend after it. Keep that order when
    // adding a member, or a widget or subscription could outlive its container.
    CashpointLanguage en{"en"};
    std::unique_ptr<FakeBackend> backend;
    std::unique_ptr<di::ProviderContainer> c;
    std::vector<di::Subscription> subs;
    std::vector<std::string> order;
    SheetsHost host;
};

// Stands in for the system share dialog. It notes the path and looks at the file while the share
// is running, because the exporter removes the file afterwards.
class CcashRecordingShare : public platform::ShareService {
public:
    bool fail = false;
    QString path;
    bool existedOwnerOnly = false;
    QCoro::Task<platform::ShareOutcome> shareText(QWidget*, QString, QString) override { co_return platform::ShareOutcome::shared; }
    QCoro::Task<platform::ShareOutcome> shareFiles(QWidget*, QList<platform::SharedFile> files, QString) override {
        path = files.value(0).path;
        // Qt also reports the current user's rights as separate flags, so the result is masked to
        // the owner, group and other bits before it is compared with owner read and write.
        const QFile::Permissions all = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::WriteGroup |
                                       QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
        existedOwnerOnly = QFile::exists(path) && (QFile::permissions(path) & all) == (QFile::ReadOwner | QFile::WriteOwner);
        // The path and the rights are already recorded here, so the failing case can still be
        // checked for clean-up.
        if (fail) throw platform::PlatformError(QStringLiteral("failed"));
        co_return platform::ShareOutcome::shared;
    }
};

}  // namespace

// The open request is refused, but only after 300 ms, which leaves time for a second press while
// the first is still on its way. One logged request proves that the second press sent nothing.
TEST_F(CcashSheetsTest, OpeningAShiftHoldsTheButtonSoASecondPressSendsNothing) {
    backend->on("GET", "/api/v1/ccash/state", FakeReply::json(200, R"({"success":true,"data":{"state":"ACTIVE","checklist":{"hasProfile":true}}})"));
    // An active point without a current shift is what makes the home page offer the button.
    backend->on("GET", "/api/v1/ccash/shifts/current", FakeReply::json(200, R"({"success":true,"data":null})"));
    backend->on("POST", "/api/v1/ccash/shifts/open", FakeReply::json(409, R"({"success":false,"error":{"code":"SHIFT_OPEN"}})").after(300));
    auto* home = new CcashHomeScreen(*c, &host.window);
    home->show();
    ASSERT_TRUE(spinUntil([&] { return cashpointFind(home, QStringLiteral("ccashOpenShift")) != nullptr; }));
    ASSERT_TRUE(pressed(home, "ccashOpenShift"));
    // A condition that stays false simply runs the event loop for the given time. The 50 ms used
    // here end well before the 300 ms reply.
    spinUntil([&] { return false; }, 50);
    EXPECT_TRUE(home->isOpeningShift());
    pressed(home, "ccashOpenShift");
    // The hold must also end after a refusal, or the button would stay dead until the page was
    // rebuilt.
    ASSERT_TRUE(spinUntil([&] { return !home->isOpeningShift(); }));
    EXPECT_EQ(backend->count("POST", "/api/v1/ccash/shifts/open"), 1);
    // A code without a learned text gives the screen's own.
    EXPECT_EQ(snackOf(home), QStringLiteral("That did not go through"));
}

TEST_F(CcashSheetsTest, ThePreviewShowsOnlyTheAnswerForTheAmountTypedNow) {
    // The first amount's answer comes last.
    backend->on("POST", "/api/v1/ccash/commission/preview", [](const FakeRequest& r) {
        // The commission is a hundredth of the amount, so each answer can be told apart: "1" is
        // 100 minor units and gives 1 after 400 ms, "12" is 1200 and gives 12 after 20 ms.
        const qint64 amount = json::parse(r.body).value["amountMinor"].toInt64().value_or(0);
        const QByteArray body = R"({"success":true,"data":{"commissionMinor":)" + QByteArray::number(amount / 100) + "}}";
        return FakeReply::json(200, body).after(amount == 100 ? 400 : 20);
    });
    auto* overlay = ccash_ui::openSheet(&host.window, [this](ModalOverlay* s) -> QWidget* { return new CcashRecordSheet(*c, s); });
    auto* sheet = overlay->findChild<CcashRecordSheet*>();
    ASSERT_TRUE(sheet);
    auto* amount = cashpointFind<QLineEdit>(sheet, QStringLiteral("txAmount"));
    amount->setText(QStringLiteral("1"));
    amount->setText(QStringLiteral("12"));
    ASSERT_TRUE(spinUntil([&] { return sheet->preview().has_value(); }));
    EXPECT_EQ(sheet->preview()->commissionMinor, QStringLiteral("12"));
    // Both requests must have gone out, or there would be no stale answer to ignore. The 500 ms
    // that follow outlast the slow reply, so a sheet that took the latest arrival would now show
    // 1.
    ASSERT_TRUE(spinUntil([&] { return backend->log().size() == 2; }));
    spinUntil([&] { return false; }, 500);
    EXPECT_EQ(sheet->preview()->commissionMinor, QStringLiteral("12"));
    // The reply carries no net amount, so no net row may appear.
    EXPECT_FALSE(cashpointFind(sheet, QStringLiteral("txNet")));
    // Clearing the field drops the preview at once; the checks run without letting the event loop
    // turn.
    amount->setText(QString());
    EXPECT_FALSE(sheet->preview().has_value());
    EXPECT_FALSE(cashpointFind(sheet, QStringLiteral("txCommission")));
    overlay->dismiss();
}

// The commission rows come and go as the amount is typed; the sheet and its fields stay
// where they are, so the next press lands on the field the person aimed at.
TEST_F(CcashSheetsTest, TheSheetKeepsItsPlaceWhileTheAmountIsTyped) {
    // The figures fit the amount typed below: 2450.75 is 245075 minor units, and less the
    // commission of 1225 that leaves 243850. Both rows therefore appear.
    backend->on("POST", "/api/v1/ccash/commission/preview",
                FakeReply::json(200, R"({"success":true,"data":{"commissionMinor":"1225","netMinor":"243850"}})"));
    auto* overlay = ccash_ui::openSheet(&host.window, [this](ModalOverlay* s) -> QWidget* { return new CcashRecordSheet(*c, s); });
    auto* sheet = overlay->findChild<CcashRecordSheet*>();
    ASSERT_TRUE(sheet);
    // The pending layout work is run before measuring, so the first positions are the settled
    // ones.
    QCoreApplication::processEvents();
    auto* amount = cashpointFind<QLineEdit>(sheet, QStringLiteral("txAmount"));
    auto* note = cashpointFind<QLineEdit>(sheet, QStringLiteral("txNote"));
    ASSERT_TRUE(amount && note);
    // The position is taken relative to the window, so it changes whether the field moves inside
    // the sheet or the sheet itself moves.
    auto placeOf = [&] { return QRect(note->mapTo(&host.window, QPoint(0, 0)), note->size()); };
    const QRect panel = overlay->panel()->geometry();
    const QRect field = placeOf();
    amount->setText(QStringLiteral("2450.75"));
    ASSERT_TRUE(spinUntil([&] { return cashpointFind(sheet, QStringLiteral("txNet")) != nullptr; }));
    QCoreApplication::processEvents();
    EXPECT_EQ(overlay->panel()->geometry(), panel) << "the rows of an answer";
    EXPECT_EQ(placeOf(), field) << "the rows of an answer";
    // Removing the rows is checked as well, since a sheet that shrinks back would move the fields
    // just as one that grows.
    amount->setText(QString());
    QCoreApplication::processEvents();
    EXPECT_FALSE(cashpointFind(sheet, QStringLiteral("txCommission")));
    EXPECT_EQ(overlay->panel()->geometry(), panel) << "the amount cleared";
    EXPECT_EQ(placeOf(), field) << "the amount cleared";
    overlay->dismiss();
}

// The reply takes 200 ms and the sheet is dismissed straight after the press, so the refreshes
// must not depend on the sheet still being there. The book comes first, then its summary, the
// point's state and the shift.
TEST_F(CcashSheetsTest, RecordingInvalidatesInOrderAlsoAfterTheSheetClosed) {
    backend->on("POST", "/api/v1/ccash/transactions", FakeReply::json(201, R"({"success":true})").after(200));
    record("book", ccashBookProvider);
    record("summary", ccashBookSummaryProvider);
    record("state", ccashStateProvider);
    record("shift", ccashCurrentShiftProvider);
    auto* overlay = ccash_ui::openSheet(&host.window, [this](ModalOverlay* s) -> QWidget* { return new CcashRecordSheet(*c, s); });
    auto* sheet = overlay->findChild<CcashRecordSheet*>();
    // Zero parses as an amount but is refused for recording, with the message on the sheet.
    cashpointFind<QLineEdit>(sheet, QStringLiteral("txAmount"))->setText(QStringLiteral("0"));
    pressed(sheet, "submitTx");
    EXPECT_EQ(errorOf(sheet), QStringLiteral("Enter a description and a valid amount."));
    cashpointFind<QLineEdit>(sheet, QStringLiteral("txAmount"))->setText(QStringLiteral("15"));
    cashpointFind<QLineEdit>(sheet, QStringLiteral("txCustomer"))->setText(QStringLiteral("   "));
    // The first loads of the four watched providers finish here. Clearing the order and the log
    // afterwards leaves only what the recording causes.
    spinUntil([&] { return false; }, 100);
    order.clear();
    backend->clearLog();
    pressed(sheet, "submitTx");
    overlay->dismiss();
    ASSERT_TRUE(spinUntil([&] { return order.size() == 4; }));
    EXPECT_EQ(order, (std::vector<std::string>{"book", "summary", "state", "shift"}));
    // The reloads are logged too, so the recording is picked out by method and path.
    const FakeRequest* post = nullptr;
    for (const FakeRequest& r : backend->log())
        if (r.method == "POST" && r.path == QLatin1String("/api/v1/ccash/transactions")) post = &r;
    ASSERT_TRUE(post);
    // A customer of blanks only is left out of the body, as are other empty fields, and 15 pounds
    // goes out as 1500.
    EXPECT_EQ(post->body, QByteArray(R"({"txType":"COLLECTION","amountMinor":1500,"paymentChannel":"CASH"})"));
}

TEST_F(CcashSheetsTest, ARefusedRecordingKeepsTheSheetWithItsSaveText) {
    backend->on("POST", "/api/v1/ccash/transactions", FakeReply::json(422, R"({"success":false,"error":{"code":"LIMIT"}})"));
    auto* overlay = ccash_ui::openSheet(&host.window, [this](ModalOverlay* s) -> QWidget* { return new CcashRecordSheet(*c, s); });
    auto* sheet = overlay->findChild<CcashRecordSheet*>();
    // Each of these is stopped on the sheet. The count checked after the loop shows that none of
    // them reached the server.
    for (const char* typed : {"0", "-3", "1.234", "\u0661\u0662", ""}) {
        cashpointFind<QLineEdit>(sheet, QStringLiteral("txAmount"))->setText(QString::fromUtf8(typed));
        pressed(sheet, "submitTx");
        EXPECT_TRUE(errorOf(sheet) == QStringLiteral("Enter a description and a valid amount.")) << typed;
    }
    EXPECT_EQ(backend->count("POST", "/api/v1/ccash/transactions"), 0);
    cashpointFind<QLineEdit>(sheet, QStringLiteral("txAmount"))->setText(QStringLiteral("20"));
    pressed(sheet, "submitTx");
    // The server's code LIMIT has no text of its own here, so the sheet shows its general save
    // error.
    ASSERT_TRUE(spinUntil([&] { return errorOf(sheet) == QStringLiteral("Could not save. Try again."); }));
    // The typed amount stays and the button works again, so the person can retry without filling
    // in the sheet a second time.
    EXPECT_EQ(cashpointFind<QLineEdit>(sheet, QStringLiteral("txAmount"))->text(), QStringLiteral("20"));
    EXPECT_TRUE(cashpointFind<GoldCtaButton>(sheet, QStringLiteral("submitTx"))->hasAction());
    overlay->dismiss();
}

// A digital difference of -300 or a missing cash difference still balances; a cash difference of
// -1500 does not. The expected cash is the same in all three replies, so it cannot be what
// decides.
TEST_F(CcashSheetsTest, TheCloseVerdictFollowsOnlyTheCashDifference) {
    struct Case {
        const char* reply;
        bool balanced;
    } cases[] = {
        {R"({"success":true,"data":{"expectedCashMinor":5000,"cashDiffMinor":0,"digitalDiffMinor":-300}})", true},
        {R"({"success":true,"data":{"expectedCashMinor":5000}})", true},
        {R"({"success":true,"data":{"expectedCashMinor":5000,"cashDiffMinor":-1500}})", false},
    };
    for (const Case& k : cases) {
        backend->on("POST", "/api/v1/ccash/shifts/close-v2", FakeReply::json(200, k.reply));
        // Each row starts with an empty log, so the check for no requests after the bad amounts
        // covers this row only.
        backend->clearLog();
        auto* overlay = ccash_ui::openSheet(&host.window, [this](ModalOverlay* s) -> QWidget* { return new CcashCloseShiftSheet(*c, "s1", s); });
        auto* sheet = overlay->findChild<CcashCloseShiftSheet*>();
        for (const char* bad : {"-5", "5.", ".5", "12.345", "", "\u0664\u0660"}) {
            cashpointFind<QLineEdit>(sheet, QStringLiteral("countedCash"))->setText(QString::fromUtf8(bad));
            pressed(sheet, "submitClose");
        }
        EXPECT_EQ(backend->log().size(), 0);
        // Outer spaces and the thousands comma are accepted: 1250.5 pounds becomes 125050 minor
        // units in the body.
        cashpointFind<QLineEdit>(sheet, QStringLiteral("countedCash"))->setText(QStringLiteral(" 1,250.5 "));
        pressed(sheet, "submitClose");
        ASSERT_TRUE(spinUntil([&] { return sheet->result().has_value(); }));
        EXPECT_EQ(backend->log().back().body, QByteArray(R"({"shiftId":"s1","countedCashMinor":125050})"));
        auto* verdict = cashpointFind<AppText>(sheet, QStringLiteral("closeVerdict"));
        ASSERT_TRUE(verdict);
        EXPECT_EQ(verdict->text().startsWith(QStringLiteral("The drawer balances")), k.balanced) << k.reply;
        // The result replaces the form, so the counted cash cannot be sent a second time from the
        // same sheet.
        EXPECT_FALSE(cashpointFind(sheet, QStringLiteral("countedCash")));
        pressed(sheet, "closeDone");
        // The next row opens its own sheet, so this one must be gone before the loop goes on.
        ASSERT_TRUE(spinUntil([&] { return cashpoint_test::cashpointOverlay(&host.window) == nullptr; }));
    }
}

TEST_F(CcashSheetsTest, ANewDebtWithoutAShiftShowsTheNoticeAndASecondPressClearsIt) {
    // The 100 ms delay leaves a moment in which the notice can be seen to go away before the
    // second refusal brings it back.
    backend->on("POST", "/api/v1/ccash/debts", FakeReply::json(409, R"({"success":false,"error":{"code":"NO_OPEN_SHIFT"}})").after(100));
    CcashCustomer who{QStringLiteral("c1"), std::nullopt, std::nullopt, std::nullopt, std::nullopt};
    auto* overlay = ccash_ui::openSheet(&host.window, [this, who](ModalOverlay* s) -> QWidget* { return new CcashNewDebtSheet(*c, who, s); });
    auto* sheet = overlay->findChild<CcashNewDebtSheet*>();
    auto* notice = sheet->findChild<QLabel*>(QStringLiteral("debtNoShiftNotice"));
    ASSERT_TRUE(notice);
    cashpointFind<QLineEdit>(sheet, QStringLiteral("debtAmount"))->setText(QStringLiteral("1,500"));
    pressed(sheet, "submitDebt");
    ASSERT_TRUE(spinUntil([&] { return notice->isVisible(); }));
    EXPECT_EQ(notice->text(), QStringLiteral("Open a shift first — a debt is recorded inside one."));
    EXPECT_EQ(backend->log().back().body, QByteArray(R"({"customerId":"c1","originalMinor":150000})"));
    pressed(sheet, "submitDebt");
    // This is checked without spinning the loop, so the notice must be hidden by the press itself
    // and not by the next reply.
    EXPECT_FALSE(notice->isVisible());
    ASSERT_TRUE(spinUntil([&] { return notice->isVisible(); }));
    // The refusal does not touch the field; the amount stays as typed, comma included.
    EXPECT_EQ(cashpointFind<QLineEdit>(sheet, QStringLiteral("debtAmount"))->text(), QStringLiteral("1,500"));
    overlay->dismiss();
}

// The prefill is what is still owed, shown in pounds, and more than that is refused before a
// request is made. A remaining amount of zero or less gives an empty field and refuses even 1
// pound. "1500.5" is not a whole number of minor units, so there is neither a prefill nor a limit
// and the 1 pound is sent. A typed 0 is refused as invalid, not as too much.
TEST_F(CcashSheetsTest, SettlingStartsFromWhatIsOwedAndRefusesMore) {
    struct Case {
        const char* remaining;
        const char* prefill;
        const char* typed;  // null: send the prefill
        const char* error;  // null: sent
    } cases[] = {
        {"12345", "123.45", nullptr, nullptr},
        {"5", "0.05", nullptr, nullptr},
        {"12345", "123.45", "123.46", "That is more than is still owed."},
        {"0", "", "1", "That is more than is still owed."},
        {"-20", "", "1", "That is more than is still owed."},
        {"1500.5", "", "1", nullptr},
        {"100", "1.00", "0", "Enter a description and a valid amount."},
    };
    for (const Case& k : cases) {
        backend->clearLog();
        CcashDebt debt;
        debt.id = QStringLiteral("d1");
        debt.customerId = QStringLiteral("c1");
        debt.remainingMinor = QString::fromLatin1(k.remaining);
        record("debts", ccashDebtsProvider);
        auto* overlay = ccash_ui::openSheet(&host.window, [this, debt](ModalOverlay* s) -> QWidget* { return new CcashSettleSheet(*c, debt, s); });
        auto* sheet = overlay->findChild<CcashSettleSheet*>();
        auto* field = cashpointFind<QLineEdit>(sheet, QStringLiteral("settleAmount"));
        EXPECT_EQ(field->text(), QString::fromLatin1(k.prefill)) << k.remaining;
        if (k.typed) field->setText(QString::fromLatin1(k.typed));
        pressed(sheet, "submitSettle");
        if (k.error) {
            EXPECT_EQ(errorOf(sheet), QString::fromUtf8(k.error)) << k.remaining;
            EXPECT_EQ(backend->log().size(), 0) << k.remaining;
            overlay->dismiss();
        } else {
            ASSERT_TRUE(spinUntil([&] { return cashpoint_test::cashpointOverlay(&host.window) == nullptr; })) << k.remaining;
            // The expected value comes from the same text the field held: the prefill "123.45"
            // gives 12345, and the typed "1" gives 100.
            const qint64 sent = toMinor(QString::fromLatin1(k.typed ? k.typed : k.prefill)).value_or(-1);
            ASSERT_EQ(backend->count("POST", "/api/v1/ccash/debts/d1/settle"), 1) << k.remaining;
            for (const FakeRequest& r : backend->log())
                if (r.method == "POST") { EXPECT_EQ(r.body, QByteArray(R"({"settledMinor":)") + QByteArray::number(sent) + "}") << k.remaining; }
        }
        // Closing may finish a little later, so the loop waits for the overlay to go before the
        // next row looks for its own.
        spinUntil([&] { return cashpoint_test::cashpointOverlay(&host.window) == nullptr; });
        subs.clear();
    }
}

// The export writes a private copy, hands it to the share service and deletes it afterwards. No
// text back means success; a failed share gives a message for the person.
TEST_F(CcashSheetsTest, TheBookExportHandsOnAnOwnerOnlyCopyAndRemovesIt) {
    QTemporaryDir dir;
    auto files = std::make_shared<platform::PrivateFiles>(dir.path() + QStringLiteral("/private"));
    auto share = std::make_shared<CcashRecordingShare>();
    const auto run = [&](const char* csv) {
        auto t = shareBookCsv(files, share, &host.window, QString::fromUtf8(csv));
        return test_support::runTask(std::move(t));
    };
    EXPECT_EQ(run("name,phone\nMona,0100\n"), std::nullopt);
    // This was noted during the share, when the copy had to exist with read and write for its
    // owner alone.
    EXPECT_TRUE(share->existedOwnerOnly);
    EXPECT_TRUE(share->path.endsWith(QStringLiteral("/corvel-cash-book.csv")));
    EXPECT_FALSE(QFile::exists(share->path));
    share->fail = true;
    EXPECT_EQ(run("name\nMona\n"), QStringLiteral("Could not complete that. Try again."));
    // The copy holds customer data, so it must be removed after a failed share just as after a
    // good one.
    EXPECT_FALSE(QFile::exists(share->path));

    // Through the header: an empty book says so and writes nothing.
    backend->on("GET", "/api/v1/ccash/book/summary", FakeReply::json(200, R"({"success":true,"data":{"collectionsMinor":1500}})"));
    // An export of blanks and a line break counts as empty, so the header shows the snack for an
    // empty book.
    backend->on("GET", "/api/v1/ccash/book/export.csv", FakeReply::text(200, "  \n", "text/csv"));
    share->path.clear();
    auto* header = new CcashBookSummaryHeader(*c, &host.window);
    header->show();
    ASSERT_TRUE(spinUntil([&] { return cashpointFind(header, QStringLiteral("exportBook")) != nullptr; }));
    pressed(header, "exportBook");
    ASSERT_TRUE(spinUntil([&] { return snackOf(header) == QStringLiteral("No entries yet"); }));
    EXPECT_TRUE(share->path.isEmpty());
}

// A save whose reply comes after its container is gone (the root was rebuilt while the reply
// was on its way) refreshes nothing and touches nothing of the old container. Only a memory
// checker sees it fail: ctest also runs this test under valgrind (cashpoint_late_reply_memcheck).
TEST_F(CcashSheetsTest, ASaveAnsweredAfterItsContainerWentTouchesNothing) {
    // Two different sheets are covered, one that creates by POST and one that changes by PATCH.
    // Each row gives the request to hold, how to build and fill the sheet, and the button that
    // sends it.
    const struct {
        const char* name;
        QByteArray method;
        QString path;
        std::function<QWidget*(di::ProviderContainer&, ModalOverlay*)> sheet;
        std::function<void(QWidget*)> fill;
        const char* press;
    } cases[] = {
        {"an operation", "POST", QStringLiteral("/api/v1/ccash/transactions"),
         [](di::ProviderContainer& c, ModalOverlay* s) -> QWidget* { return new CcashRecordSheet(c, s); },
         [](QWidget* sheet) { cashpointFind<QLineEdit>(sheet, QStringLiteral("txAmount"))->setText(QStringLiteral("15")); }, "submitTx"},
        {"a worker", "PATCH", QStringLiteral("/api/v1/ccash/workers/w2"),
         [](di::ProviderContainer& c, ModalOverlay* s) -> QWidget* {
             // The worker is passed in with its values already set, so the sheet can be submitted
             // without typing and the change goes to that worker's own path.
             return new CcashWorkerSheet(c, CcashWorker{QStringLiteral("w2"), QStringLiteral("Hoda"), QStringLiteral("111222"), QStringLiteral("active"), {}, {}}, s);
         },
         [](QWidget*) {}, "submitWorker"},
    };
    for (const auto& k : cases) {
        // The row before has destroyed the container, so a new backend and container are made
        // here.
        if (!c) SetUp();
        // Held until the container is gone, however long the steps before take under a memory checker.
        auto gate = std::make_shared<FakeReplyGate>();
        backend->on(k.method, k.path, FakeReply::json(200, R"({"success":true,"data":{}})").heldBy(gate));
        di::ProviderContainer& container = *c;
        auto* overlay = ccash_ui::openSheet(&host.window, [&](ModalOverlay* s) { return k.sheet(container, s); });
        k.fill(overlay);
        ASSERT_TRUE(pressed(overlay, k.press)) << k.name;
        // The container may go only after the request has reached the backend; earlier, there
        // would be no late answer to test.
        ASSERT_TRUE(spinUntil([&] { return backend->count(k.method, k.path) == 1; })) << k.name;
        // The page and its container go before the answer comes.
        delete overlay;
        c.reset();
        gate->open();
        // The event loop gets 400 ms to deliver the reply to whatever still waits for it. The
        // count checked after that must stay at 1, so nothing was sent again.
        spinUntil([] { return false; }, 400);
        EXPECT_EQ(backend->count(k.method, k.path), 1) << k.name;
    }
}

// A lost entry beside a real earlier one of the same type and amount (another customer, two
// minutes before on the server's clock, the client's clock an hour behind): the reload never
// takes the earlier entry for it; "Check again" repeats it under its key and the key-honouring
// book records it once, or ends it on a refusal.
TEST_F(CcashSheetsTest, ALostEntryStaysUnknownUntilCheckAgainRecordsItOnce) {
    // What the repeated request meets: a booking, a refusal, or a second lost connection.
    enum class Then { records, refuses, lostAgain };
    const struct {
        const char* name;
        Then then;
    } cases[] = {{"recorded", Then::records}, {"refused", Then::refuses}, {"lost again", Then::lostAgain}};
    for (const auto& k : cases) {
        if (!c) SetUp();
        const QDateTime server = QDateTime::currentDateTimeUtc();
        std::shared_ptr<MoneyIntents> intents = c->read(moneyIntentsProvider);
        // With the client an hour behind, the server's earlier entry looks newer than the lost one
        // by the client's clock. Matching by time would therefore take the wrong entry for it.
        intents->setClock([server] { return server.addSecs(-3600); });
        // The book as the server has it: the earlier entry, then one per key booked.
        QStringList booked;
        QStringList keys;
        // The number of posts to drop. One loses the first press only; two lose the first press
        // and its repeat under "Check again".
        int lose = k.then == Then::lostAgain ? 2 : 1;
        bool refuse = k.then == Then::refuses;
        backend->on("POST", "/api/v1/ccash/transactions", [&](const FakeRequest& r) {
            const QString key = QString::fromUtf8(r.header("Idempotency-Key").value_or(QByteArray()));
            keys << key;
            // A dropped post is not booked, so the lost entry really is missing from the book
            // until a repeat gets through.
            if (lose > 0 && !booked.contains(key)) {
                --lose;
                return FakeReply::drop();
            }
            // The exchange makes the refusal happen once, so the new entry sent after it is
            // accepted.
            if (std::exchange(refuse, false)) return FakeReply::json(422, R"({"success":false,"error":{"code":"LIMIT"}})");
            // A key already in the book is not added again, which is how repeating a request under
            // its key stays harmless.
            if (!booked.contains(key)) booked << key;
            return FakeReply::json(201, R"({"success":true})");
        });
        int bookReads = 0;
        backend->on("GET", "/api/v1/ccash/book/activity", [&](const FakeRequest&) {
            ++bookReads;
            // The earlier entry has the same type and the same 10000 minor units as the 100 pounds
            // typed below, so only its time and the missing customer set it apart.
            QByteArray rows = R"({"type":"COLLECTION","amountMinor":"10000","at":")" +
                              server.addSecs(-120).toString(Qt::ISODateWithMs).toUtf8() + R"("})";
            for (int i = 0; i < booked.size(); ++i)
                rows += R"(,{"type":"COLLECTION","amountMinor":"10000","at":")" + server.toString(Qt::ISODateWithMs).toUtf8() + R"("})";
            return FakeReply::json(200, R"({"success":true,"data":{"entries":[)" + rows + "]}}");
        });
        // The book is on screen, as on the point's page: the reload after a lost answer reads it.
        record("book", ccashBookProvider);
        ASSERT_TRUE(spinUntil([&] { return bookReads == 1; })) << k.name;
        auto* overlay = ccash_ui::openSheet(&host.window, [this](ModalOverlay* s) -> QWidget* { return new CcashRecordSheet(*c, s); });
        // The guarded pointer turns null when the sheet is deleted, and the checks below use that
        // to see that it has closed.
        QPointer<CcashRecordSheet> sheet = overlay->findChild<CcashRecordSheet*>();
        cashpointFind<QLineEdit>(sheet, QStringLiteral("txAmount"))->setText(QStringLiteral("100"));
        cashpointFind<QLineEdit>(sheet, QStringLiteral("txCustomer"))->setText(QStringLiteral("Karim"));
        ASSERT_TRUE(pressed(sheet, "submitTx")) << k.name;
        ASSERT_TRUE(spinUntil([&] { return lostWordsOf(sheet) == moneyOutcomeUnknownText(); }, 5000)) << k.name;
        // The first read came from the listener, so the second one is the reload after the lost
        // answer. The words are checked again after it, since the earlier entry in that reload
        // must not settle the lost one.
        ASSERT_TRUE(spinUntil([&] { return bookReads == 2; })) << k.name;
        EXPECT_EQ(lostWordsOf(sheet), moneyOutcomeUnknownText()) << k.name;
        EXPECT_TRUE(intents->hasUnknown()) << k.name;
        auto* again = cashpointFind<QPushButton>(sheet, QStringLiteral("moneyCheckAgain"));
        ASSERT_TRUE(again) << k.name;
        EXPECT_EQ(again->accessibleName(), QStringLiteral("Check again"));
        // The button must be reachable with Tab, because the press that follows comes from the
        // keyboard.
        EXPECT_EQ(again->focusPolicy() & Qt::TabFocus, Qt::TabFocus);
        // The keyboard presses it as a click does.
        again->setFocus();
        QTest::keyClick(again, Qt::Key_Space);
        ASSERT_TRUE(spinUntil([&] { return keys.size() == 2; }, 5000)) << k.name;
        // The same key is what lets the server see a repeat of one entry and not a second entry.
        ASSERT_EQ(keys[1], keys[0]) << k.name;
        switch (k.then) {
        case Then::records:
            // Once the entry is recorded the sheet closes by itself, the snack confirms it and no
            // unknown intent is left.
            ASSERT_TRUE(spinUntil([&] { return !sheet; }, 5000)) << k.name;
            EXPECT_EQ(booked.size(), 1) << k.name;
            EXPECT_EQ(snackOf(&host.window), QStringLiteral("Recorded in your book")) << k.name;
            EXPECT_FALSE(intents->hasUnknown()) << k.name;
            break;
        case Then::refuses: {
            ASSERT_TRUE(spinUntil([&] { return errorOf(sheet) == QStringLiteral("Could not save. Try again."); }, 5000)) << k.name;
            // A refusal is a definite answer, so the offer to check again goes away together with
            // the unknown intent.
            EXPECT_FALSE(cashpointFind<QPushButton>(sheet, QStringLiteral("moneyCheckAgain"))) << k.name;
            EXPECT_FALSE(intents->hasUnknown()) << k.name;
            // The refusal ended the intent: the next press is a new entry under a new key.
            ASSERT_TRUE(pressed(sheet, "submitTx")) << k.name;
            ASSERT_TRUE(spinUntil([&] { return !sheet; }, 5000)) << k.name;
            // The three keys are those of the lost post, its refused repeat and the new entry;
            // only the last one is booked.
            ASSERT_EQ(keys.size(), 3) << k.name;
            EXPECT_NE(keys[2], keys[0]) << k.name;
            EXPECT_EQ(booked.size(), 1) << k.name;
            break;
        }
        case Then::lostAgain:
            // The lost words were already on screen before the check, so the wait also needs the
            // button enabled again, which marks the end of the second try.
            ASSERT_TRUE(spinUntil([&] {
                auto* b = cashpointFind<QPushButton>(sheet, QStringLiteral("moneyCheckAgain"));
                return lostWordsOf(sheet) == moneyOutcomeUnknownText() && b && b->isEnabled();
            }, 5000)) << k.name;
            EXPECT_TRUE(booked.isEmpty()) << k.name;
            EXPECT_TRUE(intents->hasUnknown()) << k.name;
            overlay->dismiss();
            break;
        }
        // Subscriptions are dropped before the container they listen to. The empty container then
        // makes the next row run SetUp again.
        subs.clear();
        c.reset();
    }
}

// Another entry recorded from the sheet while an earlier one's answer is lost keeps the sheet
// open with that lost answer and its "Check again"; the check records the earlier one once, and
// only then the sheet closes.
TEST_F(CcashSheetsTest, AnotherEntryRecordedKeepsTheSheetOpenWithTheEarlierLostAnswer) {
    // All keys received are kept in order, and apart from them the keys that were booked. Only the
    // first post is dropped, so the later ones are booked once for each key.
    QStringList keys, booked;
    backend->on("POST", "/api/v1/ccash/transactions", [&](const FakeRequest& r) {
        const QString key = QString::fromUtf8(r.header("Idempotency-Key").value_or(QByteArray()));
        keys << key;
        if (keys.size() == 1) return FakeReply::drop();
        if (!booked.contains(key)) booked << key;
        return FakeReply::json(201, R"({"success":true})");
    });
    auto* overlay = ccash_ui::openSheet(&host.window, [this](ModalOverlay* s) -> QWidget* { return new CcashRecordSheet(*c, s); });
    QPointer<CcashRecordSheet> sheet = overlay->findChild<CcashRecordSheet*>();
    cashpointFind<QLineEdit>(sheet, QStringLiteral("txAmount"))->setText(QStringLiteral("100"));
    ASSERT_TRUE(pressed(sheet, "submitTx"));
    ASSERT_TRUE(spinUntil([&] { return lostWordsOf(sheet) == moneyOutcomeUnknownText(); }, 5000));
    // Changing the amount makes this a separate entry and not a repeat of the lost one, so it goes
    // out under its own key.
    cashpointFind<QLineEdit>(sheet, QStringLiteral("txAmount"))->setText(QStringLiteral("50"));
    // The submit button has to become usable again although the earlier answer is still missing.
    ASSERT_TRUE(spinUntil([&] {
        auto* submit = cashpointFind<QAbstractButton>(sheet, QStringLiteral("submitTx"));
        return submit && submit->isEnabled();
    }, 5000));
    ASSERT_TRUE(pressed(sheet, "submitTx"));
    ASSERT_TRUE(spinUntil([&] { return booked.size() == 1; }, 5000));
    ASSERT_TRUE(spinUntil([&] { return snackOf(&host.window) == QStringLiteral("Recorded in your book"); }, 5000));
    ASSERT_TRUE(sheet) << "the sheet stays while the earlier entry's answer is lost";
    // The success of the second entry must not clear the warning about the first, or the person
    // would take the 100 pounds for recorded too.
    EXPECT_EQ(lostWordsOf(sheet), moneyOutcomeUnknownText());
    ASSERT_TRUE(pressed(sheet, "moneyCheckAgain"));
    ASSERT_TRUE(spinUntil([&] { return !sheet; }, 5000));
    ASSERT_EQ(keys.size(), 3);
    // The keys came in the order lost 100, new 50, repeated 100. The third therefore equals the
    // first, and the book ends with two entries and not three.
    EXPECT_EQ(keys[2], keys[0]);
    EXPECT_EQ(booked.size(), 2);
}
