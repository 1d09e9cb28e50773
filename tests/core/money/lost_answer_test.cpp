// The lost answer of a page: what "Check again" sends (the kept key, or nothing) and what the
// page then says, for every road a second payment or a swallowed one could take.
#include <gtest/gtest.h>

#include <qcoro/qcorotimer.h>

#include <QTimeZone>

#include "app/core/money/lost_answer.h"
#include "app/core/money/money_intents.h"
#include "app/core/network/http_types.h"
#include "app/core/storage/memory_protected_store.h"
#include "tests/support/run_task.h"

using test_support::runTask;
using test_support::startTask;

namespace {

// The one payment that the pages here make, so that they all meet at the same kept key. The amount
// is in minor units and the target has no leading zero, which is why the question is searched for
// 200.00 and 010.
const MoneyIntent kLostPay{QStringLiteral("send"), QStringLiteral("1001234567"), QStringLiteral("20000"), QString()};

// Status 0 stands for no reply at all: a receive timeout, after which nobody knows whether the
// payment was made. Another status gives an answered failure, with the code in its body if there
// is one.
HttpFailure lostAnswerFailure(int status, const QString& code = {}) {
    std::optional<HttpResponse> reply;
    if (status) {
        reply.emplace();
        reply->status = status;
        if (!code.isEmpty()) reply->body = json::Object{{QStringLiteral("code"), code}};
    }
    return HttpFailure(status ? HttpFailure::Kind::BadResponse : HttpFailure::Kind::ReceiveTimeout, {}, reply, {});
}

// The server as the write sees it: each key it was sent, and how the next send ends.
struct LostAnswerServer {
    QStringList keys;
    enum class Next { done, lost, promptClosed } next = Next::done;
    // While true, a call that has already noted its key stays on its way, so a test can act in the
    // middle of a send.
    bool hold = false;

    // Static, with self and key as parameters, because a coroutine copies its parameters into its
    // frame. The captures of a coroutine lambda would live only as long as the lambda object.
    static QCoro::Task<int> call(LostAnswerServer* self, QString key) {
        // Thrown before the key is noted: with the prompt closed the write never left, so it must
        // not count as sent.
        if (self->next == Next::promptClosed) throw lostAnswerFailure(428, QStringLiteral("ACTION_AUTHORIZATION_CANCELLED"));
        self->keys << key;
        while (self->hold) co_await QCoro::sleepFor(std::chrono::milliseconds(5));
        // Thrown after the key is noted: the server has the payment and only its answer is lost.
        // next is read after the hold, so it can still be changed during it.
        if (self->next == Next::lost) throw lostAnswerFailure(0);
        co_return 1;
    }
};

// One page: its step, its lost answer and the repeat through its own steps.
struct LostAnswerPage {
    explicit LostAnswerPage(std::shared_ptr<MoneyIntents> intents, LostAnswerServer* server) : write(intents), server(server) {}
    // Pays under the key that MoneyWrite hands to the lambda, then gives the result to lost
    // together with this same press as the repeat. So lost.check() comes back through here, and a
    // repeat takes the same steps as a first press.
    QCoro::Task<> press() {
        auto t = write.run<int>(kLostPay, [s = server](QString key) { return LostAnswerServer::call(s, std::move(key)); });
        const MoneyWriteResult<int> r = co_await std::move(t);
        ++ends;
        lastDone = r.done();
        // The repeat holds this, so a page must not be moved after a press; the tests keep it as a
        // local or behind a unique_ptr.
        lost.after(write, r, [this] { return press(); });
    }
    MoneyWrite write;
    LostAnswer lost;
    LostAnswerServer* server;
    int ends = 0;
    bool lastDone = false;
};

// Pages of one test share the intents, the store and the server, as pages of one application
// would. The callbacks read user, now, boot and answer when they are called, so a test changes a
// member and the next step sees it.
class LostAnswerTable : public ::testing::Test {
public:
    void SetUp() override { use(std::make_shared<MoneyIntents>(store, [this] { return user; })); }
    void use(std::shared_ptr<MoneyIntents> i) {
        intents = std::move(i);
        // Clocks and question are set before ready() runs, so the intents have the test's time and
        // answers from the start. The two clocks are apart because one can be changed without the
        // other.
        intents->setClock([this] { return now; }, [this] { return boot; }, [] { return QStringLiteral("boot-1"); });
        intents->setSamePaymentAsk([this](SamePaymentQuestion q) -> QCoro::Task<std::optional<bool>> {
            questions.push_back(q);
            co_return answer;
        });
        runTask(intents->ready());
    }
    // A page whose press lost its answer.
    std::unique_ptr<LostAnswerPage> lostPage() {
        auto page = std::make_unique<LostAnswerPage>(intents, &server);
        server.next = LostAnswerServer::Next::lost;
        runTask(page->press());
        // Only the first press is lost; later sends succeed unless the test says otherwise.
        server.next = LostAnswerServer::Next::done;
        EXPECT_EQ(page->lost.shows(), LostAnswer::Shows::unknown);
        EXPECT_EQ(page->lost.words(), moneyOutcomeUnknownText());
        return page;
    }
    // Moves the two clocks separately, so a wall clock set back can be told from time that really
    // passed.
    void pass(qint64 wallMs, qint64 bootMs) {
        now = now.addMSecs(wallMs);
        boot += bootMs;
    }

    QDateTime now = QDateTime(QDate(2026, 3, 1), QTime(14, 5), QTimeZone::utc());
    qint64 boot = 5000;
    QString user = QStringLiteral("u1");
    std::shared_ptr<MemoryProtectedStore> store = std::make_shared<MemoryProtectedStore>();
    std::shared_ptr<MoneyIntents> intents;
    LostAnswerServer server;
    std::vector<SamePaymentQuestion> questions;
    std::optional<bool> answer = false;
};

TEST_F(LostAnswerTable, CheckAgainSendsTheKeptKeyOrNothingAndSaysWhy) {
    const qint64 hour = 3600 * 1000;
    struct Row {
        const char* name;
        std::function<void(LostAnswerTable&, LostAnswerPage&)> before;  // what happens before the press
        int keysSent;                                                   // keys that left at the press
        bool keptKeySent;
        LostAnswer::Shows shows;  // what the page says after the press
    };
    // Either clock is enough to close the window. In the second row the wall clock alone moves
    // far, by 25 hours; in the third it goes back one hour and only the other clock shows that 48
    // hours passed. The fourth moves both by 24.5 hours, which is already too late.
    const Row rows[] = {
        {"the key is kept", [](LostAnswerTable&, LostAnswerPage&) {}, 1, true, LostAnswer::Shows::nothing},
        {"the window passed by the wall clock", [hour](LostAnswerTable& t, LostAnswerPage&) { t.pass(25 * hour, hour); }, 0, false,
         LostAnswer::Shows::unverifiable},
        {"the window passed by the sleeping clock", [hour](LostAnswerTable& t, LostAnswerPage&) { t.pass(-hour, 48 * hour); }, 0, false,
         LostAnswer::Shows::unverifiable},
        {"inside the hour the older margin kept", [hour](LostAnswerTable& t, LostAnswerPage&) { t.pass(24 * hour + hour / 2, 24 * hour + hour / 2); },
         0, false, LostAnswer::Shows::unverifiable},
        {"ended by another page (done)",
         [](LostAnswerTable& t, LostAnswerPage&) {
             t.answer = true;  // "the same one"
             LostAnswerPage other(t.intents, &t.server);
             runTask(other.press());
             t.answer = false;
         },
         0, false, LostAnswer::Shows::ended},
        {"ended by another page (a new payment: nothing to repeat)",
         [](LostAnswerTable& t, LostAnswerPage&) {
             LostAnswerPage other(t.intents, &t.server);
             runTask(other.press());
         },
         0, false, LostAnswer::Shows::ended},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        server.keys.clear();
        questions.clear();
        std::unique_ptr<LostAnswerPage> page = lostPage();
        const QString kept = server.keys.value(0);
        row.before(*this, *page);
        // Counted after row.before, because the rows with another page send a key of their own in
        // that step.
        const qsizetype before = server.keys.size();
        runTask(page->lost.check());
        EXPECT_EQ(server.keys.size() - before, row.keysSent);
        if (row.keptKeySent) {
            EXPECT_EQ(server.keys.last(), kept);
        }
        EXPECT_EQ(page->lost.shows(), row.shows);
        if (row.shows == LostAnswer::Shows::unverifiable) {
            EXPECT_EQ(page->lost.words(), lostAnswerUnverifiableText());
            EXPECT_TRUE(intents->hasUnknown()) << "unknown, and unverifiable";
            // A later press asks plainly whether to send a new payment; no sends nothing.
            runTask(page->lost.check());
            // One question after two checks: the first check only changed the words and asked
            // nothing.
            ASSERT_EQ(questions.size(), 1u);
            EXPECT_TRUE(questions[0].newPayment);
            EXPECT_TRUE(questions[0].words.contains(QStringLiteral("200.00"))) << questions[0].words.toStdString();
            EXPECT_TRUE(questions[0].words.contains(QStringLiteral("010"))) << "the target";
            EXPECT_EQ(server.keys.size(), before);
            answer = true;
            runTask(page->lost.check());
            answer = false;
            ASSERT_EQ(server.keys.size(), before + 1);
            EXPECT_NE(server.keys.last(), kept) << "only yes mints a new key";
            EXPECT_EQ(page->lost.shows(), LostAnswer::Shows::nothing);
        }
        if (row.shows == LostAnswer::Shows::ended) {
            EXPECT_FALSE(page->lost.canCheck());
        }
        // The next row starts from nothing.
        store = std::make_shared<MemoryProtectedStore>();
        // A new store is needed as well as new intents, or a payment left unknown would be loaded
        // again. The clocks keep what the row added, which does no harm, as the next row counts
        // from its own lost press.
        use(std::make_shared<MoneyIntents>(store, [this] { return user; }));
    }
}

TEST_F(LostAnswerTable, APromptClosedAtCheckAgainSendsNothingAndKeepsTheKey) {
    std::unique_ptr<LostAnswerPage> page = lostPage();
    const QString kept = server.keys[0];
    // The earlier send is still unanswered, so a closed prompt must neither settle the payment nor
    // drop its key.
    server.next = LostAnswerServer::Next::promptClosed;
    runTask(page->lost.check());
    EXPECT_EQ(server.keys.size(), 1) << "nothing left";
    EXPECT_EQ(intents->keptKey(kLostPay), kept);
    EXPECT_EQ(page->lost.shows(), LostAnswer::Shows::unknown) << "still offered";
    EXPECT_TRUE(page->lost.canCheck());
    // The next press goes under the kept key, with no question.
    server.next = LostAnswerServer::Next::done;
    runTask(page->lost.check());
    // Both sends carry one key, which lets a server see the second as a repeat and not as another
    // payment.
    EXPECT_EQ(server.keys, QStringList({kept, kept}));
    EXPECT_TRUE(questions.empty());
    EXPECT_EQ(page->lost.shows(), LostAnswer::Shows::nothing);

    // A first press whose prompt was closed keeps nothing: no key was ever sent.
    server.next = LostAnswerServer::Next::promptClosed;
    LostAnswerPage fresh(intents, &server);
    runTask(fresh.press());
    EXPECT_EQ(fresh.lost.shows(), LostAnswer::Shows::nothing);
    EXPECT_FALSE(intents->hasUnknown());
}

TEST_F(LostAnswerTable, PressedTwiceOrWhileAWriteOfItIsOnItsWaySendsOnce) {
    std::unique_ptr<LostAnswerPage> page = lostPage();
    const QString kept = server.keys[0];
    server.hold = true;
    auto first = startTask(page->lost.check());
    EXPECT_FALSE(page->lost.canCheck());
    auto second = startTask(page->lost.check());
    // The second check ends while the first is still held at the server, so it returned without
    // waiting and without a send.
    ASSERT_TRUE(test_support::spinUntil([&] { return second->done; }));
    server.hold = false;
    ASSERT_TRUE(test_support::spinUntil([&] { return first->done; }));
    // Two keys in all: the lost press and the first check.
    EXPECT_EQ(server.keys, QStringList({kept, kept}));

    // Another page's press of it is on its way: the press waits, shows its end, sends nothing.
    std::unique_ptr<LostAnswerPage> again = lostPage();
    const qsizetype sent = server.keys.size();
    server.hold = true;
    // Yes to the question makes the other page's press a repeat of the same payment.
    answer = true;
    LostAnswerPage other(intents, &server);
    auto otherPress = startTask(other.press());
    // The other press must have reached the server before the check starts; otherwise the check
    // could be the one that sends.
    ASSERT_TRUE(test_support::spinUntil([&] { return server.keys.size() == sent + 1; }));
    auto waiting = startTask(again->lost.check());
    server.hold = false;
    ASSERT_TRUE(test_support::spinUntil([&] { return waiting->done && otherPress->done; }));
    EXPECT_EQ(server.keys.size(), sent + 1);
    // The payment was settled by the other page, so this one reports its end and offers no repeat.
    EXPECT_EQ(again->lost.shows(), LostAnswer::Shows::ended);
    EXPECT_EQ(again->lost.words(), lostAnswerDoneText());
}

TEST_F(LostAnswerTable, ALostAnswerOutlivesARestartAndASignInOfItsUserOnly) {
    {
        std::unique_ptr<LostAnswerPage> page = lostPage();
        // The record may be written after the press has ended. Clearing before it is there would
        // leave the later rows nothing to find.
        ASSERT_TRUE(test_support::spinUntil([&] { return store->contains(MoneyIntents::storeKeyOf(QStringLiteral("u1"))); }));
        // Sign-out takes the words down.
        runTask(intents->clear());
        EXPECT_EQ(page->lost.shows(), LostAnswer::Shows::nothing);
    }
    const QString kept = server.keys[0];
    // The rows run in order over one store. u2 must find nothing and must leave the record of u1
    // alone, since the two rows after it still look for that record.
    struct Row {
        const char* name;
        QString user;
        bool restart;
        bool found;
    } rows[] = {
        {"another user signs in", QStringLiteral("u2"), false, false},
        {"the same user signs in again", QStringLiteral("u1"), false, true},
        {"after a restart", QStringLiteral("u1"), true, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        user = row.user;
        // A restart is new intents over the same store, so what they know can come only from
        // there.
        if (row.restart) use(std::make_shared<MoneyIntents>(store, [this] { return user; }));
        runTask(intents->ready());
        LostAnswerPage opened(intents, &server);
        // The opened page has not pressed anything: the lost answer is found from the payment
        // itself, and the repeat is handed in for a later check.
        EXPECT_EQ(opened.lost.showIfLost(opened.write, kLostPay, [&opened] { return opened.press(); }), row.found);
        if (!row.found) {
            EXPECT_FALSE(intents->hasUnknown());
            runTask(intents->clear());
            continue;
        }
        // Checked only in the last row, because a repeat that succeeds settles the payment and
        // would leave nothing for a row after it.
        if (row.restart) {
            runTask(opened.lost.check());
            EXPECT_EQ(server.keys.last(), kept) << "the kept key, with no question";
            EXPECT_TRUE(questions.empty());
        }
        runTask(intents->clear());
    }
}

}  // namespace
