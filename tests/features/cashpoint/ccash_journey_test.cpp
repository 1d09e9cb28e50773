/*
 * Walks a new owner through one whole day at the cash point: opening the point, opening a shift,
 * collecting money, settling part of a debt and closing by count. The fake backend's routes read
 * and change one shared JourneyPoint, so a later GET reflects the earlier POSTs as a real server's
 * would. The screens reach it through a real HTTP client, and the test drives them by widget name,
 * spinning until each reply has been drawn. The steps depend on each other and have to run in this
 * order.
 */
#include <gtest/gtest.h>

#include "app/core/widgets/app_text.h"
#include "app/features/cashpoint/presentation/ccash_home_screen.h"
#include "app/features/cashpoint/presentation/ccash_list_screens.h"
#include "cashpoint_test_support.h"
#include "support/fake_backend.h"
#include "support/run_task.h"

using namespace ccash;
using cashpoint_test::cashpointFind;
using test_support::spinUntil;

namespace {

// The point as the server keeps it during the walk.
struct JourneyPoint {
    bool profile = false;
    bool shiftOpen = false;
    // Cash collected so far, in hundredths of a pound: the 250 pounds typed later arrive as 25000.
    qint64 drawer = 0;
    qint64 debtLeft = 40000;
    // JSON text that is spliced as it stands into the activity reply, so it must always be a valid
    // array.
    QByteArray book = "[]";
};

// data goes into the envelope unescaped and has to be finished JSON, such as an object or null.
FakeReply journeyData(const QByteArray& data) { return FakeReply::json(200, R"({"success":true,"data":)" + data + "}"); }

// Returns false while the button is missing or disabled, so it can serve as a spinUntil condition:
// it is tried again until a click lands, and the spin then stops, so there is just one click.
bool journeyPress(QWidget* root, const QString& name) {
    auto* b = cashpointFind<QAbstractButton>(root, name);
    if (!b || !b->isEnabled()) return false;
    b->click();
    return true;
}

// Also usable as a spin condition while a sheet is still opening. The text replaces whatever the
// field held.
bool journeyType(QWidget* root, const char* name, const QString& text) {
    auto* e = cashpointFind<QLineEdit>(root, QString::fromLatin1(name));
    if (!e) return false;
    e->setText(text);
    return true;
}

}  // namespace

TEST(CcashJourneyTest, ANewOwnerOpensThePointAndAShiftCollectsSettlesPartOfADebtAndClosesByCount) {
    cashpoint_test::CashpointLanguage en("en");
    auto backend = test_support::startFakeBackend();
    auto point = std::make_shared<JourneyPoint>();
    // The handlers hold the shared pointer by value, so the point lives as long as the routes that
    // use it.
    backend->on("GET", "/api/v1/ccash/state", [point](const FakeRequest&) {
        return journeyData(point->profile ? R"({"state":"ACTIVE","checklist":{"hasProfile":true,"hasActiveWallet":true,"qrEffective":true}})"
                                          : R"({"state":"INCOMPLETE","checklist":{}})");
    });
    backend->on("POST", "/api/v1/onboarding/profile/corvel-cash", [point](const FakeRequest&) {
        point->profile = true;
        return journeyData("{}");
    });
    // Without an open shift the data is a JSON null, not an empty object.
    backend->on("GET", "/api/v1/ccash/shifts/current", [point](const FakeRequest&) {
        return journeyData(point->shiftOpen ? R"({"shiftId":"s1","status":"OPEN","openingCashMinor":0})" : "null");
    });
    backend->on("POST", "/api/v1/ccash/shifts/open", [point](const FakeRequest&) {
        point->shiftOpen = true;
        return journeyData("{}");
    });
    // A fixed answer that fits the one amount used here: 125 + 24875 = 25000.
    backend->on("POST", "/api/v1/ccash/commission/preview", journeyData(R"({"commissionMinor":125,"netMinor":24875})"));
    backend->on("POST", "/api/v1/ccash/transactions", [point](const FakeRequest& r) {
        point->drawer += json::parse(r.body).value["amountMinor"].toInt64().value_or(0);
        // The book is a single entry carrying the drawer's total, which equals the operation's
        // amount as long as the walk makes one collection.
        point->book = R"([{"typeLabel":"Collection","amountMinor":)" + QByteArray::number(point->drawer) + R"(,"direction":"in","moneyKind":"cash"}])";
        return journeyData("{}");
    });
    backend->on("GET", "/api/v1/ccash/book/activity", [point](const FakeRequest&) { return journeyData(R"({"entries":)" + point->book + "}"); });
    backend->on("GET", "/api/v1/ccash/book/summary", [point](const FakeRequest&) {
        return journeyData(R"({"collectionsMinor":)" + QByteArray::number(point->drawer) + "}");
    });
    backend->on("GET", "/api/v1/ccash/customers/overview",
                journeyData(R"({"customers":[{"id":"c1","name":"Mona Adel","phone":"01012345678","debtMinor":40000,"status":"debtor"}]})"));
    // The paid part is derived from what is left: after 150 pounds are settled, debtLeft is 25000
    // and paidMinor is 40000 - 25000 = 15000.
    backend->on("GET", "/api/v1/ccash/debts", [point](const FakeRequest&) {
        return journeyData(R"({"debts":[{"debtId":"d1","customerId":"c1","customerName":"Mona Adel","originalMinor":40000,"paidMinor":)" +
                           QByteArray::number(40000 - point->debtLeft) + R"(,"remainingMinor":)" + QByteArray::number(point->debtLeft) +
                           R"(,"status":"PARTIAL"}]})");
    });
    backend->on("POST", "/api/v1/ccash/debts/d1/settle", [point](const FakeRequest& r) {
        point->debtLeft -= json::parse(r.body).value["settledMinor"].toInt64().value_or(0);
        return journeyData("{}");
    });
    // The difference is counted minus drawer. Counting 250 pounds gives 25000 - 25000 = 0, which
    // the screen words as a balanced drawer.
    backend->on("POST", "/api/v1/ccash/shifts/close-v2", [point](const FakeRequest& r) {
        const qint64 counted = json::parse(r.body).value["countedCashMinor"].toInt64().value_or(0);
        point->shiftOpen = false;
        return journeyData(R"({"expectedCashMinor":)" + QByteArray::number(point->drawer) + R"(,"expectedDigitalMinor":0,"cashDiffMinor":)" +
                           QByteArray::number(counted - point->drawer) + R"(,"digitalDiffMinor":0})");
    });
    auto c = cashpoint_test::cashpointContainer(cashpoint_test::cashpointClient(backend->baseUrl()));
    // Declared after the container, so the window and the screens in it are destroyed before the
    // container they refer to.
    QWidget window;
    window.resize(420, 1000);
    window.show();

    // The home of a point that is not open yet: the checklist offers to open it.
    auto* home = new CcashHomeScreen(*c, &window);
    home->setGeometry(window.rect());
    home->show();
    // The button's name contains its English label, so the language has to be set before the home
    // is built.
    ASSERT_TRUE(spinUntil([&] { return journeyPress(home, QStringLiteral("check_action_Open the point")); }));
    // One letter between spaces is too short for a shop name: submitting it must leave the profile
    // route uncalled.
    ASSERT_TRUE(spinUntil([&] { return journeyType(home, "pointShopName", QStringLiteral(" A ")); }));
    journeyPress(home, QStringLiteral("submitOpenPoint"));
    EXPECT_EQ(backend->count("POST", "/api/v1/onboarding/profile/corvel-cash"), 0);
    journeyType(home, "pointShopName", QStringLiteral("Amal kiosk"));
    journeyPress(home, QStringLiteral("submitOpenPoint"));
    ASSERT_TRUE(spinUntil([&] { return cashpointFind(home, QStringLiteral("ccashOpenCode")) != nullptr; }));
    // The last request being a GET shows that the home read the server again after the POST
    // instead of assuming the new state.
    EXPECT_EQ(backend->log().last().method, QByteArray("GET"));
    auto* banner = cashpointFind<AppText>(home, QStringLiteral("ccashStateText"));
    EXPECT_EQ(banner->text(), QStringLiteral("Your point is live"));

    // A shift.
    ASSERT_TRUE(journeyPress(home, QStringLiteral("ccashOpenShift")));
    ASSERT_TRUE(spinUntil([&] { return cashpointFind(home, QStringLiteral("ccashCloseShift")) != nullptr; }));
    EXPECT_EQ(backend->count("POST", "/api/v1/ccash/shifts/open"), 1);
    {
        // The panel says once that the shift is open; its row is the opening cash.
        QStringList texts;
        if (QWidget* panel = cashpointFind(home, QStringLiteral("ccashShiftPanel")))
            for (AppText* t : panel->findChildren<AppText*>()) texts << t->text();
        EXPECT_EQ(texts.count(QStringLiteral("Shift open")), 1) << texts.join(u'|').toStdString();
        EXPECT_TRUE(texts.contains(QStringLiteral("Opening cash"))) << texts.join(u'|').toStdString();
    }

    // A collection of 250 pounds, the commission shown while it is typed.
    auto* book = new CcashBookScreen(*c, &window);
    book->setGeometry(window.rect());
    book->show();
    book->raise();
    ASSERT_TRUE(spinUntil([&] { return journeyPress(book, QStringLiteral("recordOperation")); }));
    ASSERT_TRUE(journeyType(book, "txAmount", QStringLiteral("250")));
    // The net amount appears once the preview has answered, which shows that typing alone triggers
    // the request.
    ASSERT_TRUE(spinUntil([&] { return cashpointFind(book, QStringLiteral("txNet")) != nullptr; }));
    journeyPress(book, QStringLiteral("submitTx"));
    // The list may not exist before the first load, hence the null check ahead of the row count.
    ASSERT_TRUE(spinUntil([&] { return book->page()->list() && book->page()->list()->rows().size() == 1; }));
    // The two escapes are the Unicode left-to-right isolate and its end mark, which keep the sign
    // and digits in order inside right-to-left text.
    EXPECT_EQ(book->page()->list()->rows()[0].trailing, QStringLiteral("\u2066+250.00\u2069 EGP"));
    // cashpointFind also searches every top-level window, so a finished screen is deleted to keep
    // its widgets from answering later lookups.
    delete book;

    // Mona pays 150 of the 400 she owes.
    auto* customers = new CcashCustomersScreen(*c, &window);
    customers->setGeometry(window.rect());
    customers->show();
    customers->raise();
    ASSERT_TRUE(spinUntil([&] { return journeyPress(customers, QStringLiteral("settleDebt_d1")); }));
    auto* settle = cashpointFind<QLineEdit>(customers, QStringLiteral("settleAmount"));
    ASSERT_TRUE(settle);
    // The field starts with the whole remaining debt, 40000 shown as 400.00.
    EXPECT_EQ(settle->text(), QStringLiteral("400.00"));
    settle->setText(QStringLiteral("150"));
    journeyPress(customers, QStringLiteral("submitSettle"));
    // Waits for both sides: the server has taken off 15000 of the 40000, and the sheet has closed.
    ASSERT_TRUE(spinUntil([&] { return point->debtLeft == 25000 && cashpointFind(customers, QStringLiteral("settleAmount")) == nullptr; }));
    delete customers;

    // The close by count: the drawer holds what was collected.
    ASSERT_TRUE(spinUntil([&] { return journeyPress(home, QStringLiteral("ccashCloseShift")); }));
    ASSERT_TRUE(spinUntil([&] { return journeyType(home, "countedCash", QStringLiteral("250")); }));
    journeyPress(home, QStringLiteral("submitClose"));
    ASSERT_TRUE(spinUntil([&] { return cashpointFind(home, QStringLiteral("closeVerdict")) != nullptr; }));
    EXPECT_EQ(cashpointFind<AppText>(home, QStringLiteral("closeVerdict"))->text(), QStringLiteral("The drawer balances — no cash difference."));
    journeyPress(home, QStringLiteral("closeDone"));
    ASSERT_TRUE(spinUntil([&] { return cashpointFind(home, QStringLiteral("ccashOpenShift")) != nullptr; }));
    EXPECT_FALSE(point->shiftOpen);
}
