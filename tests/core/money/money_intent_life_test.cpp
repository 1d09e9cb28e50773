// An intent's life against the client's own notes of what left it: when its key's window starts,
// when an earlier attempt ends, what a session that ended may still send or keep, and what
// clocks that cannot be trusted do to a stored lost answer.
#include <gtest/gtest.h>

#include <qcoro/qcorotimer.h>

#include <QTimeZone>

#include "app/core/money/lost_answer.h"
#include "app/core/money/money_intents.h"
#include "app/core/network/http_types.h"
#include "app/core/network/money_write_transport.h"
#include "app/core/storage/memory_protected_store.h"
#include "tests/support/run_task.h"

using test_support::runTask;
using test_support::spinUntil;
using test_support::startTask;

namespace {

constexpr qint64 kHour = 3600 * 1000;
const MoneyIntent kLifePay{QStringLiteral("send"), QStringLiteral("1001234567"), QStringLiteral("20000"), QString()};
const MoneyIntent kLifeOther{QStringLiteral("send"), QStringLiteral("1001234567"), QStringLiteral("5000"), QString()};

HttpFailure lifeFailure(int status, const QString& code = {}) {
    std::optional<HttpResponse> reply;
    if (status) {
        reply.emplace();
        reply->status = status;
        if (!code.isEmpty()) reply->body = json::Object{{QStringLiteral("code"), code}};
    }
    return HttpFailure(status ? HttpFailure::Kind::BadResponse : HttpFailure::Kind::ReceiveTimeout, {}, reply, {});
}

// The client's edge as the transport notes it: a keyed request either leaves (and is counted
// by the server) or is stopped by the closed money-exit prompt.
struct LifeWire {
    enum class Next { done, lost, refused, promptClosed } next = Next::done;
    QStringList sent;       // keys that reached the server
    bool holdBefore = false;  // the request waits before it leaves (a prompt still open)
    bool holdAfter = false;   // it left; the answer waits
    std::function<void()> beforeLeaving;

    static QCoro::Task<int> call(LifeWire* self, QString key) {
        HttpRequest req;
        req.method = "POST";
        req.headers.set("Idempotency-Key", key.toUtf8());
        while (self->holdBefore) co_await QCoro::sleepFor(std::chrono::milliseconds(2));
        if (self->next == Next::promptClosed) {
            noteMoneyWriteStopped(req);
            throw lifeFailure(428, QStringLiteral("ACTION_AUTHORIZATION_CANCELLED"));
        }
        if (self->beforeLeaving) self->beforeLeaving();
        co_await moneyWriteLeaving(req);
        self->sent << key;
        while (self->holdAfter) co_await QCoro::sleepFor(std::chrono::milliseconds(2));
        if (self->next == Next::lost) throw lifeFailure(0);
        if (self->next == Next::refused) throw lifeFailure(409);
        co_return 1;
    }
};

// A page with one lost answer and any number of steps, each pressed for its own intent.
struct LifePage {
    LifePage(std::shared_ptr<MoneyIntents> intents, LifeWire* wire) : a(intents), b(intents), wire(wire) {}
    QCoro::Task<> press(MoneyWrite* w, MoneyIntent intent) {
        auto t = w->run<int>(intent, [wire = wire](QString key) { return LifeWire::call(wire, std::move(key)); });
        const MoneyWriteResult<int> r = co_await std::move(t);
        lost.after(*w, r, [this, w, intent] { return press(w, intent); });
    }
    QCoro::Task<> press() { return press(&a, kLifePay); }
    MoneyWrite a;
    MoneyWrite b;
    LostAnswer lost;
    LifeWire* wire;
};

class MoneyIntentLife : public ::testing::Test {
public:
    void SetUp() override { restart(); }
    void restart() {
        intents = std::make_shared<MoneyIntents>(store, [this] { return user; });
        intents->setClock([this] { return now; }, [this] { return boot; }, [this] { return bootId; });
        intents->setSamePaymentAsk([this](SamePaymentQuestion q) -> QCoro::Task<std::optional<bool>> {
            questions.push_back(q);
            while (holdAnswer) co_await QCoro::sleepFor(std::chrono::milliseconds(2));
            co_return answer;
        });
        runTask(intents->ready());
    }
    void pass(qint64 wallMs, qint64 bootMs) {
        now = now.addMSecs(wallMs);
        boot += bootMs;
    }
    std::unique_ptr<LifePage> lostPage() {
        auto page = std::make_unique<LifePage>(intents, &wire);
        wire.next = LifeWire::Next::lost;
        runTask(page->press());
        wire.next = LifeWire::Next::done;
        EXPECT_EQ(page->lost.shows(), LostAnswer::Shows::unknown);
        return page;
    }
    QString stored() const { return store->value(MoneyIntents::storeKeyOf(QStringLiteral("u1"))).value_or(QString()); }
    void settleStore() { spinUntil([] { return false; }, 30); }

    QDateTime now = QDateTime(QDate(2026, 3, 1), QTime(9, 0), QTimeZone::utc());
    qint64 boot = 10 * kHour;
    QString bootId = QStringLiteral("boot-1");
    QString user = QStringLiteral("u1");
    std::shared_ptr<MemoryProtectedStore> store = std::make_shared<MemoryProtectedStore>();
    std::shared_ptr<MoneyIntents> intents;
    LifeWire wire;
    std::vector<SamePaymentQuestion> questions;
    std::optional<bool> answer = false;
    bool holdAnswer = false;
};

// The window runs from the key's first send as it left the client: not from the press, not from
// a runner taking the key, not from a later send of it.
TEST_F(MoneyIntentLife, AKeysWindowRunsFromItsFirstSendOnTheWire) {
    struct Row {
        const char* name;
        std::function<void(MoneyIntentLife&, LifePage&)> between;  // after the lost answer at 0 h
        qint64 lastWaitMs;                                          // then this passes before "Check again"
        bool sent;                                                  // the kept key goes at that press
    };
    const Row rows[] = {
        {"checked at 20 h (lost again): at 30 h the window of the first send is past",
         [](MoneyIntentLife& t, LifePage& p) {
             t.pass(20 * kHour, 20 * kHour);
             t.wire.next = LifeWire::Next::lost;
             runTask(p.lost.check());
             t.wire.next = LifeWire::Next::done;
             EXPECT_EQ(t.wire.sent.size(), 2);
         },
         10 * kHour, false},
        {"a runner took the key at 20 h and sent nothing",
         [](MoneyIntentLife& t, LifePage&) {
             t.pass(20 * kHour, 20 * kHour);
             MoneyWrite runner(t.intents);
             runner.keyFor(kLifePay);
         },
         10 * kHour, false},
        {"the prompt was closed at 20 h",
         [](MoneyIntentLife& t, LifePage& p) {
             t.pass(20 * kHour, 20 * kHour);
             t.wire.next = LifeWire::Next::promptClosed;
             runTask(p.lost.check());
             t.wire.next = LifeWire::Next::done;
         },
         10 * kHour, false},
        {"inside the window of the first send", [](MoneyIntentLife& t, LifePage&) { t.pass(20 * kHour, 20 * kHour); }, 2 * kHour,
         true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        store = std::make_shared<MemoryProtectedStore>();
        restart();
        wire.sent.clear();
        std::unique_ptr<LifePage> page = lostPage();
        const QString kept = wire.sent[0];
        row.between(*this, *page);
        pass(row.lastWaitMs, row.lastWaitMs);
        const qsizetype before = wire.sent.size();
        runTask(page->lost.check());
        EXPECT_EQ(wire.sent.size() - before, row.sent ? 1 : 0);
        if (row.sent) EXPECT_EQ(wire.sent.last(), kept);
        else EXPECT_EQ(page->lost.shows(), LostAnswer::Shows::unverifiable);
    }

    // A press whose request waited 2 h before it left (a prompt open): its window starts then.
    store = std::make_shared<MemoryProtectedStore>();
    restart();
    wire.sent.clear();
    LifePage page(intents, &wire);
    wire.next = LifeWire::Next::lost;
    wire.holdBefore = true;
    auto pressed = startTask(page.press());
    pass(2 * kHour, 2 * kHour);
    wire.holdBefore = false;
    ASSERT_TRUE(spinUntil([&] { return pressed->done; }));
    pass(22 * kHour, 22 * kHour);  // 24 h after the press, 22 h after the send
    wire.next = LifeWire::Next::done;
    runTask(page.lost.check());
    EXPECT_EQ(wire.sent.size(), 2) << "the kept key goes: the server counts from its arrival";
}

// A yes to a new payment ends the earlier attempt only when the new write leaves.
TEST_F(MoneyIntentLife, ANewPaymentEndsTheEarlierAttemptOnlyWhenItsWriteLeaves) {
    struct Row {
        const char* name;
        bool atCheckAgain;  // the yes is given at "Check again" (else at a press from a page opened later)
    };
    for (const Row row : {Row{"at Check again", true}, Row{"at a press", false}}) {
        SCOPED_TRACE(row.name);
        store = std::make_shared<MemoryProtectedStore>();
        restart();
        wire.sent.clear();
        questions.clear();
        std::unique_ptr<LifePage> page = lostPage();
        const QString kept = wire.sent[0];
        pass(25 * kHour, 25 * kHour);
        runTask(page->lost.check());
        ASSERT_EQ(page->lost.shows(), LostAnswer::Shows::unverifiable);
        settleStore();
        const QString storedBefore = stored();
        ASSERT_TRUE(storedBefore.contains(kept));

        // Yes, then the money-exit prompt closed: nothing left, the earlier attempt stays.
        answer = true;
        wire.next = LifeWire::Next::promptClosed;
        LifePage later(intents, &wire);
        runTask(row.atCheckAgain ? page->lost.check() : later.press());
        ASSERT_EQ(questions.size(), 1u);
        EXPECT_TRUE(questions[0].newPayment);
        EXPECT_EQ(wire.sent.size(), 1) << "nothing left";
        EXPECT_EQ(intents->keptKey(kLifePay), kept);
        EXPECT_TRUE(intents->record(kLifePay)->unverifiable);
        EXPECT_TRUE(intents->hasUnknown());
        settleStore();
        EXPECT_TRUE(stored().contains(kept)) << "still in the protected store";
        EXPECT_EQ(page->lost.shows(), LostAnswer::Shows::unverifiable);
        EXPECT_TRUE(page->lost.canCheck());

        // The next press asks again; a no sends nothing.
        answer = false;
        wire.next = LifeWire::Next::done;
        runTask(LifePage(intents, &wire).press());
        EXPECT_EQ(questions.size(), 2u);
        EXPECT_EQ(wire.sent.size(), 1);

        // A yes whose write leaves ends it: one new payment, the earlier entry gone.
        answer = true;
        runTask(LifePage(intents, &wire).press());
        ASSERT_EQ(wire.sent.size(), 2);
        EXPECT_NE(wire.sent[1], kept);
        EXPECT_FALSE(intents->hasUnknown());
        settleStore();
        EXPECT_FALSE(stored().contains(kept));
        answer = false;
    }
}

// A write's step sends nothing once its session ended, whatever it waited for; an unknown end of
// a write that was under way at the end is kept for its user.
TEST_F(MoneyIntentLife, AnEndedSessionSendsNothingAndItsLostAnswerIsKeptForItsUser) {
    struct Row {
        const char* name;
        bool lapsed;     // the new-payment question (else the same-payment one)
        QString signIn;  // who signs in before the answer ("": nobody)
    };
    const Row rows[] = {
        {"the same-payment question answered after a sign-out", false, QString()},
        {"the new-payment question answered after a sign-out", true, QString()},
        {"answered after the same user signed in again", false, QStringLiteral("u1")},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        store = std::make_shared<MemoryProtectedStore>();
        user = QStringLiteral("u1");
        restart();
        wire.sent.clear();
        questions.clear();
        lostPage();
        if (row.lapsed) pass(25 * kHour, 25 * kHour);
        LifePage later(intents, &wire);
        holdAnswer = true;
        answer = true;
        auto pressed = startTask(later.press());
        ASSERT_TRUE(spinUntil([&] { return !questions.empty(); }));
        runTask(intents->clear());
        user = row.signIn;
        if (!user.isEmpty()) runTask(intents->ready());
        holdAnswer = false;
        ASSERT_TRUE(spinUntil([&] { return pressed->done; }));
        EXPECT_EQ(wire.sent.size(), 1) << "the yes of an ended session sends nothing";
        answer = false;
    }

    // A sheet closed mid-flight, then a sign-out; the answer is lost after it.
    store = std::make_shared<MemoryProtectedStore>();
    user = QStringLiteral("u1");
    restart();
    wire.sent.clear();
    questions.clear();
    wire.next = LifeWire::Next::lost;
    wire.holdAfter = true;
    auto sheet = std::make_unique<LifePage>(intents, &wire);
    auto inFlight = startTask(sheet->press());
    ASSERT_TRUE(spinUntil([&] { return wire.sent.size() == 1; }));
    runTask(intents->clear());
    user.clear();
    wire.holdAfter = false;
    ASSERT_TRUE(spinUntil([&] { return inFlight->done; }));
    EXPECT_EQ(sheet->lost.shows(), LostAnswer::Shows::nothing) << "nothing of the session after it";
    ASSERT_TRUE(spinUntil([&] { return stored().contains(wire.sent[0]); })) << "stored for its user";

    // The same user signs in again and presses the same payment: asked, and "the same one" sends the kept key.
    user = QStringLiteral("u1");
    runTask(intents->ready());
    EXPECT_TRUE(intents->hasUnknown());
    answer = true;
    wire.next = LifeWire::Next::done;
    runTask(LifePage(intents, &wire).press());
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_FALSE(questions[0].newPayment);
    EXPECT_EQ(wire.sent, QStringList({wire.sent[0], wire.sent[0]}));
    answer = false;
}

// Clocks that cannot be trusted never shorten a question: a stored lost answer read at a start.
TEST_F(MoneyIntentLife, AStoredLostAnswerReadAtAStartIsNeverDroppedOrRepeatedOnAClockAlone) {
    struct Row {
        const char* name;
        bool rebooted;
        qint64 wallMs;  // the wall clock's move from the lost answer to the start
        qint64 bootMs;  // the boot clock's (since the send on the same boot; since the boot otherwise)
        bool kept;
        bool sendsKey;  // "Check again" sends the kept key
    };
    const Row rows[] = {
        {"an hour later on the same boot", false, kHour, kHour, true, true},
        {"a reboot, the wall clock set back 2 h", true, -2 * kHour, kHour, true, false},
        {"a start with the wall clock a month ahead", true, 31 * 24 * kHour, kHour, true, false},
        {"both clocks past 30 days on the same boot", false, 31 * 24 * kHour, 31 * 24 * kHour, false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        store = std::make_shared<MemoryProtectedStore>();
        bootId = QStringLiteral("boot-1");
        boot = 10 * kHour;
        restart();
        wire.sent.clear();
        questions.clear();
        lostPage();
        settleStore();
        if (row.rebooted) {
            bootId = QStringLiteral("boot-2");
            boot = 0;
        }
        pass(row.wallMs, row.bootMs);
        restart();
        LifePage opened(intents, &wire);
        EXPECT_EQ(opened.lost.showIfLost(opened.a, kLifePay, [&opened] { return opened.press(); }), row.kept);
        EXPECT_EQ(intents->hasUnknown(), row.kept);
        if (!row.kept) continue;
        EXPECT_EQ(opened.lost.shows(), row.sendsKey ? LostAnswer::Shows::unknown : LostAnswer::Shows::unverifiable);
        // "Check again" sends the kept key, or asks whether to send a new payment (no: nothing).
        runTask(opened.lost.check());
        EXPECT_EQ(wire.sent.size(), row.sendsKey ? 2 : 1);
        if (!row.sendsKey) {
            ASSERT_EQ(questions.size(), 1u);
            EXPECT_TRUE(questions[0].newPayment);
            // So does a press from a page opened later.
            runTask(LifePage(intents, &wire).press());
            ASSERT_EQ(questions.size(), 2u);
            EXPECT_TRUE(questions[1].newPayment);
            EXPECT_EQ(wire.sent.size(), 1);
        }
    }
}

// A page's lost answer ends only with its own intent: another payment on the page, done or
// refused, leaves its words and "Check again".
TEST_F(MoneyIntentLife, AnotherPaymentOfThePageLeavesItsLostAnswer) {
    struct Row {
        const char* name;
        bool sameStep;  // the other payment goes through the same step
        LifeWire::Next end;
    };
    const Row rows[] = {
        {"another step, done", false, LifeWire::Next::done},
        {"another step, refused", false, LifeWire::Next::refused},
        {"the same step for another amount, done", true, LifeWire::Next::done},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        wire.sent.clear();
        std::unique_ptr<LifePage> page = lostPage();
        page->lost.setWords(QStringLiteral("The transfer of EGP 200 may have gone"));
        const QString kept = wire.sent[0];
        wire.next = row.end;
        runTask(page->press(row.sameStep ? &page->a : &page->b, kLifeOther));
        wire.next = LifeWire::Next::done;
        EXPECT_EQ(page->lost.shows(), LostAnswer::Shows::unknown);
        EXPECT_EQ(page->lost.words(), QStringLiteral("The transfer of EGP 200 may have gone"));
        ASSERT_TRUE(page->lost.canCheck());
        // Its own end ends it.
        runTask(page->lost.check());
        EXPECT_EQ(wire.sent.last(), kept);
        EXPECT_EQ(page->lost.shows(), LostAnswer::Shows::nothing);
    }
}

}  // namespace
