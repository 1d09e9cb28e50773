/*
 * Tests the merchant's alert, store and question screens at two levels: the text and rule helpers
 * are called directly, then real widgets are clicked over sample repositories. Those repositories
 * record calls before passing them on or, for alerts and stores, refusing them, so a test can tell
 * "not asked" from "asked and failed". Widget work finishes asynchronously, so each click with an
 * effect is followed by a wait for a visible result. Texts are compared in English, and because
 * the language is shared by the whole process, tests that switch it put Arabic back.
 */
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>

#include "app/core/l10n/runtime_localizations.h"
#include "app/core/widgets/app_text.h"
#include "app/features/merchant/ops/data/merchant_store_ops_repository.h"
#include "app/features/merchant/ops/data/ops_dev_store.h"
#include "app/features/merchant/ops/presentation/notifications_screen.h"
#include "app/features/merchant/ops/presentation/questions_screen.h"
#include "app/features/merchant/ops/presentation/stores_screen.h"
#include "tests/support/run_task.h"

namespace {

// Sets only what the cards' rules look at; title and date stay unset so that their fallbacks can
// be tested.
MerchantNotification cardsAlert(const char* id, const char* category, bool read, std::optional<QString> severity = std::nullopt) {
    MerchantNotification n;
    n.notificationId = QString::fromLatin1(id);
    n.category = QString::fromLatin1(category);
    n.read = read;
    n.severity = std::move(severity);
    return n;
}

std::exception_ptr cardsFailure(const char* code) { return std::make_exception_ptr(MerchantDataException(QString::fromLatin1(code))); }

// The samples, counting the alert calls and refusing what a test asks.
class CardsAlertsRepo : public SampleMerchantStoreOpsRepository {
public:
    // Each call is noted before any refusal, so refused calls are counted too.
    std::vector<QString> calls;
    // While set, every overridden call fails with this code; tests change it between clicks to
    // move from success to failure.
    std::optional<QString> refuse;
    QCoro::Task<void> markRead(QString id) override {
        calls.push_back(QStringLiteral("read ") + id);
        if (refuse) throw MerchantDataException(*refuse);
        auto t = SampleMerchantStoreOpsRepository::markRead(id);
        co_await std::move(t);
    }
    QCoro::Task<void> setMuted(QString category, bool muted) override {
        calls.push_back(QStringLiteral("mute ") + category);
        if (refuse) throw MerchantDataException(*refuse);
        auto t = SampleMerchantStoreOpsRepository::setMuted(category, muted);
        co_await std::move(t);
    }
    QCoro::Task<MerchantStore> createStore(QString name, std::optional<QString> description) override {
        // The "-" stands for an unset description, which keeps it apart from one that was passed
        // as empty text.
        calls.push_back(QStringLiteral("create ") + name + QLatin1Char('|') + description.value_or(QStringLiteral("-")));
        if (refuse) throw MerchantDataException(*refuse);
        auto t = SampleMerchantStoreOpsRepository::createStore(name, description);
        co_return co_await std::move(t);
    }
};

// The dev store, keeping the answers it was sent.
class CardsAnswerStore : public OpsDevStoreRepository {
public:
    std::vector<QString> answers;
    QCoro::Task<void> answerQuestion(QString id, QString answer) override {
        // Keeps the text exactly as the screen sent it, before the dev store handles it, so
        // trimming can be checked.
        answers.push_back(answer);
        auto t = OpsDevStoreRepository::answerQuestion(id, answer);
        co_await std::move(t);
    }
};

}  // namespace

TEST(OpsCardsTest, AlertCardsOfferWhatEachAlertAllows) {
    RuntimeLocalizations::use(QStringLiteral("en"));
    // Reading and muting are independent: an alert already read offers no read button, and a
    // critical one offers no mute. Critical is recognised in the category, as in
    // "payout_CRITICAL", or in the severity, as in "Critical", in either letter case shown.
    const struct {
        MerchantNotification alert;
        bool markRead, mute;
    } cases[] = {
        {cardsAlert("1", "STOCK", false), true, true},
        {cardsAlert("2", "STOCK", true), false, true},
        {cardsAlert("3", "payout_CRITICAL", false), true, false},
        {cardsAlert("4", "STOCK", true, QStringLiteral("Critical")), false, false},
    };
    for (const auto& k : cases) {
        EXPECT_EQ(alert_card::offersMarkRead(k.alert), k.markRead) << k.alert.notificationId.toStdString();
        EXPECT_EQ(alert_card::offersMute(k.alert), k.mute) << k.alert.notificationId.toStdString();
    }
    MerchantNotification n = cardsAlert("5", "STOCK", false);
    // With no title set, the category is shown in its place.
    EXPECT_EQ(alert_card::title(n), QStringLiteral("STOCK"));
    EXPECT_FALSE(alert_card::dateText(n));
    // A timestamp is shortened to its date, but text that is not a date is shown unchanged instead
    // of being hidden.
    n.at = QStringLiteral("2026-12-15T09:00:00Z");
    EXPECT_EQ(alert_card::dateText(n), QStringLiteral("2026-12-15"));
    n.at = QStringLiteral("yesterday");
    EXPECT_EQ(alert_card::dateText(n), QStringLiteral("yesterday"));
    EXPECT_EQ(alert_card::muteFailure(cardsFailure("critical_not_muteable")), QStringLiteral("Critical alerts cannot be muted."));
    // An unknown code and an exception of another type both end in the general message, so no raw
    // code reaches the merchant.
    EXPECT_EQ(alert_card::muteFailure(cardsFailure("SOMETHING_ELSE")), QStringLiteral("Could not save. Try again."));
    EXPECT_EQ(alert_card::muteFailure(std::make_exception_ptr(std::runtime_error("x"))), QStringLiteral("Could not save. Try again."));
    RuntimeLocalizations::use(QStringLiteral("ar"));
}

TEST(OpsCardsTest, MarkingReadReloadsTheListAndAFailedMuteStaysOnTheCard) {
    auto repo = std::make_shared<CardsAlertsRepo>();
    // The provider holds the interface type, hence the conversion; the test keeps its own pointer
    // to read calls and set refusals while the screen is running.
    di::ProviderContainer c({merchantStoreOpsRepositoryProvider.overrideWithValue(std::shared_ptr<MerchantStoreOpsRepository>(repo))});
    // Created after the container and so destroyed before it, which matters because the screen is
    // built on a reference to it.
    std::unique_ptr<QWidget> page(makeMerchantNotificationsScreen(c));
    page->resize(420, 900);
    page->show();
    AlertsView* view = page->findChild<AlertsView*>();
    ASSERT_TRUE(view);
    // The alerts load asynchronously, so rows can only be looked up once all three samples are
    // there.
    ASSERT_TRUE(test_support::spinUntil([&] { return view->alerts()->rowCount() == 3; }));
    const int stock = view->alerts()->rowOf(QStringLiteral("n2"));
    EXPECT_FALSE(view->buttonPoint(view->alerts()->rowOf(QStringLiteral("n1")), AlertButton::mute));  // critical: the note instead
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, *view->buttonPoint(stock, AlertButton::markRead));
    // The row is looked up by id each time, since a reload may rebuild the list and an index kept
    // from before could point at another alert.
    ASSERT_TRUE(test_support::spinUntil([&] { return view->alerts()->alert(view->alerts()->rowOf(QStringLiteral("n2"))).read; }));
    EXPECT_EQ(repo->calls, std::vector<QString>{QStringLiteral("read n2")});
    EXPECT_FALSE(view->buttonPoint(view->alerts()->rowOf(QStringLiteral("n2")), AlertButton::markRead));

    repo->refuse = QStringLiteral("critical_not_muteable");
    const int row = view->alerts()->rowOf(QStringLiteral("n3"));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, *view->buttonPoint(row, AlertButton::mute));
    // The failure is kept under the alert's id and not in a shared message, and busy must drop
    // again so that the merchant can retry.
    ASSERT_TRUE(test_support::spinUntil([&] { return !view->alerts()->state(QStringLiteral("n3")).error.isEmpty(); }));
    EXPECT_FALSE(view->alerts()->state(QStringLiteral("n3")).busy);

    // Unread only: the filter asks again.
    page->findChild<QToolButton*>(QStringLiteral("toggleUnread"))->click();
    EXPECT_TRUE(c.read(merchantUnreadOnlyProvider));
    // Only one of the three samples is still unread, n2 having been marked above.
    ASSERT_TRUE(test_support::spinUntil([&] { return view->alerts()->rowCount() == 1; }));
}

TEST(OpsCardsTest, StoreTilesAndTheNewStoreSheet) {
    RuntimeLocalizations::use(QStringLiteral("en"));
    MerchantStore s;
    s.products = 1;
    EXPECT_EQ(store_tile::subtitle(s), QStringLiteral("1 products"));
    s.active = false;
    s.products = 0;
    EXPECT_EQ(store_tile::subtitle(s), QStringLiteral("0 products · Not listed"));
    // A description that is set but empty differs from an unset one: it still takes its place in
    // the line, which therefore starts with the separator.
    s.description = QString();
    EXPECT_EQ(store_tile::subtitle(s), QStringLiteral(" · 0 products · Not listed"));
    // Both limits are inclusive: 2 and 120 characters fit, 1 and 121 do not.
    for (const auto& [length, fits] : std::vector<std::pair<int, bool>>{{1, false}, {2, true}, {120, true}, {121, false}})
        EXPECT_EQ(store_tile::nameFits(QString(length, QLatin1Char('a'))), fits) << length;
    const QString suspended = QStringLiteral("Your account is suspended, so this action is not available.");
    // Two codes share the suspension message, while anything like "unavailable" gets the retry
    // text.
    EXPECT_EQ(store_tile::createFailure(cardsFailure("FORBIDDEN")), suspended);
    EXPECT_EQ(store_tile::createFailure(cardsFailure("MERCHANT_SUSPENDED")), suspended);
    EXPECT_EQ(store_tile::createFailure(cardsFailure("unavailable")), QStringLiteral("Could not save. Try again."));
    EXPECT_TRUE(store_tile::publicFailure(cardsFailure("not_found")).startsWith(QStringLiteral("This store is not visible")));
    EXPECT_EQ(store_tile::publicFailure(cardsFailure("unavailable")), QStringLiteral("Could not load your store data. Try again."));

    auto repo = std::make_shared<CardsAlertsRepo>();
    di::ProviderContainer c({merchantStoreOpsRepositoryProvider.overrideWithValue(std::shared_ptr<MerchantStoreOpsRepository>(repo))});
    int closed = 0;
    std::unique_ptr<QWidget> sheet(makeNewStoreSheet(c, [&] { ++closed; }));
    sheet->show();
    auto* name = sheet->findChild<QLineEdit*>(QStringLiteral("storeName"));
    auto* desc = sheet->findChild<QPlainTextEdit*>(QStringLiteral("storeDesc"));
    auto* create = sheet->findChild<QPushButton*>(QStringLiteral("createStore"));
    auto* error = sheet->findChild<AppText*>(QStringLiteral("storeError"));
    // The name is measured after trimming: " a " is three characters long but counts as one, so
    // the sheet shows an error and the repository is never called.
    name->setText(QStringLiteral(" a "));
    create->click();
    EXPECT_TRUE(repo->calls.empty());
    EXPECT_FALSE(error->text().isEmpty());
    repo->refuse = QStringLiteral("MERCHANT_SUSPENDED");
    name->setText(QStringLiteral(" Corner "));
    desc->setPlainText(QStringLiteral("   "));
    create->click();
    // The button coming back marks the end of the refused attempt. The sheet stays open with its
    // message, so what was typed can be sent again.
    ASSERT_TRUE(test_support::spinUntil([&] { return create->isEnabled(); }));
    EXPECT_EQ(error->text(), suspended);
    EXPECT_EQ(closed, 0);
    // An unreadable reply still made the store: the sheet closes and invites no second one.
    repo->refuse = QStringLiteral("malformed");
    create->click();
    ASSERT_TRUE(test_support::spinUntil([&] { return closed == 1; }));
    // The name arrives trimmed, and the description of only spaces arrives as unset, shown by the
    // "-".
    EXPECT_EQ(repo->calls.back(), QStringLiteral("create Corner|-"));
    RuntimeLocalizations::use(QStringLiteral("ar"));
}

TEST(OpsCardsTest, QuestionsIntroAndCardsFollowTheList) {
    RuntimeLocalizations::use(QStringLiteral("en"));
    // With nothing pending, the intro says so even though 12 were answered. With three pending,
    // the count of answers is added only once it is above 0.
    BizQuestionsDto q;
    q.answered = 12;
    EXPECT_TRUE(questions_page::intro(q).startsWith(QStringLiteral("No questions are waiting")));
    q.pending.resize(3);
    q.answered = 0;
    EXPECT_EQ(questions_page::intro(q), QStringLiteral("Answer so the reply shows under the product for every visitor."));
    q.answered = 1;
    EXPECT_TRUE(questions_page::intro(q).endsWith(QStringLiteral("You have answered 1 so far.")));
    RuntimeLocalizations::use(QStringLiteral("ar"));

    auto store = std::make_shared<CardsAnswerStore>();
    di::ProviderContainer c({merchantStoreRepositoryProvider.overrideWithValue(std::shared_ptr<MerchantStoreRepository>(store))});
    MerchantQuestionsScreen screen(c);
    screen.resize(420, 800);
    screen.show();
    // The widgets' object names end in the question's id, so each card can be found without
    // relying on its position.
    ASSERT_TRUE(test_support::spinUntil([&] { return screen.findChild<QWidget*>(QStringLiteral("merchantQuestion_q2")) != nullptr; }));
    auto* typed = screen.findChild<QPlainTextEdit*>(QStringLiteral("merchantAnswer_q2"));
    // Typed into the second card before the first is answered, to show later that refreshing the
    // list does not rebuild the cards that remain.
    typed->setPlainText(QStringLiteral("half an answer"));
    auto* answer = screen.findChild<QPlainTextEdit*>(QStringLiteral("merchantAnswer_q1"));
    auto* send = screen.findChild<QPushButton*>(QStringLiteral("merchantAnswerSend_q1"));
    answer->setPlainText(QStringLiteral("   "));
    send->click();  // only spaces: nothing happens
    // Read from the store and not from the screen: both questions are still pending, so the blank
    // answer was not saved.
    EXPECT_EQ(test_support::runTask(store->fetchSellerQuestions()).pending.size(), 2u);
    answer->setPlainText(QStringLiteral("  Yes, a year.  "));
    send->click();
    // The card disappears once its question is no longer pending, which also shows that the answer
    // went through.
    ASSERT_TRUE(test_support::spinUntil([&] { return screen.findChild<QWidget*>(QStringLiteral("merchantQuestion_q1")) == nullptr; }));
    EXPECT_EQ(store->answers, std::vector<QString>{QStringLiteral("Yes, a year.")});
    // The card that stayed kept what was typed in it.
    EXPECT_EQ(screen.findChild<QPlainTextEdit*>(QStringLiteral("merchantAnswer_q2"))->toPlainText(), QStringLiteral("half an answer"));
    // Hiding removes a card without an answer, even with unsent text in it.
    screen.findChild<QPushButton*>(QStringLiteral("merchantHide_q2"))->click();
    ASSERT_TRUE(test_support::spinUntil([&] { return screen.findChild<QWidget*>(QStringLiteral("merchantQuestion_q2")) == nullptr; }));
}
