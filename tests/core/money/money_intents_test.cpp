#include <gtest/gtest.h>

#include <qcoro/qcorotimer.h>

#include <QTimeZone>

#include "app/core/money/money_intents.h"
#include "app/core/network/http_types.h"
#include "app/core/storage/memory_protected_store.h"
#include "tests/support/run_task.h"

using test_support::runTask;
using test_support::startTask;

namespace {

HttpFailure intentsFailure(HttpFailure::Kind kind, int status) {
    std::optional<HttpResponse> reply;
    if (status) {
        reply.emplace();
        reply->status = status;
    }
    return HttpFailure(kind, {}, reply, {});
}

// A write that records its key, can be held, and ends as scripted.
struct IntentsScript {
    QStringList keys;
    std::optional<HttpFailure> failNext;
    bool hold = false;

    static QCoro::Task<int> call(IntentsScript* self, QString key) {
        self->keys << key;
        while (self->hold) co_await QCoro::sleepFor(std::chrono::milliseconds(5));
        if (self->failNext) {
            HttpFailure f = *self->failNext;
            self->failNext.reset();
            throw f;
        }
        co_return 1;
    }
    std::function<QCoro::Task<int>(QString)> fn() {
        return [this](QString key) { return call(this, std::move(key)); };
    }
};

const MoneyIntent kIntentsPay{QStringLiteral("corp-settle"), QStringLiteral("c1"), QStringLiteral("150050"), QStringLiteral("BANK\nEG123")};

TEST(MoneyIntents, APageOpenedAgainFindsTheKeyAndTheBusyStateOfItsIntent) {
    auto intents = std::make_shared<MoneyIntents>();
    IntentsScript w;
    auto first = std::make_unique<MoneyWrite>(intents);

    // The first sheet goes while its write is under way; the one opened after it sends nothing.
    w.hold = true;
    auto inFlight = startTask(first->run<int>(kIntentsPay, w.fn()));
    first.reset();
    MoneyWrite second(intents);
    EXPECT_TRUE(second.busyFor(kIntentsPay));
    bool busyShown = false;
    second.setOnBusyChanged([&] { busyShown = busyShown || second.busy(); });
    auto pressed = startTask(second.run<int>(kIntentsPay, w.fn()));
    EXPECT_TRUE(second.busy());
    EXPECT_TRUE(busyShown);
    w.failNext = intentsFailure(HttpFailure::Kind::ReceiveTimeout, 0);
    w.hold = false;
    ASSERT_TRUE(test_support::spinUntil([&] { return inFlight->done && pressed->done; }));
    // The press that waited is told the lost answer, as the first page is.
    EXPECT_TRUE(pressed->value->waited);
    EXPECT_TRUE(pressed->value->unknown());
    EXPECT_TRUE(inFlight->value->unknown());
    EXPECT_EQ(w.keys.size(), 1);

    // The lost answer's key is found by a third sheet, and sent once more.
    MoneyWrite third(intents);
    EXPECT_EQ(third.keptKeyFor(kIntentsPay), w.keys[0]);
    EXPECT_TRUE(runTask(third.run<int>(kIntentsPay, w.fn())).done());
    EXPECT_EQ(w.keys, (QStringList{w.keys[0], w.keys[0]}));
    EXPECT_TRUE(third.keptKeyFor(kIntentsPay).isEmpty());

    // A refusal drops the key: the retry is a new attempt.
    w.failNext = intentsFailure(HttpFailure::Kind::BadResponse, 409);
    EXPECT_TRUE(runTask(third.run<int>(kIntentsPay, w.fn())).refused());
    runTask(MoneyWrite(intents).run<int>(kIntentsPay, w.fn()));
    EXPECT_NE(w.keys[3], w.keys[2]);
}

TEST(MoneyIntents, AnIntentIsItsMoneyValueNotTheTextThatNamedIt) {
    struct Case {
        const char* a;
        const char* b;
        bool same;
    } cases[] = {
        {"150050", "150050", true},
        {"150050", " 150050 ", true},
        {"0150050", "+150050", true},
        {"150050", "150051", false},
        {"", "", true},
    };
    for (const Case& c : cases) {
        MoneyIntent a = kIntentsPay, b = kIntentsPay;
        a.amount = QString::fromLatin1(c.a);
        b.amount = QString::fromLatin1(c.b);
        EXPECT_EQ(MoneyIntents::idOf(a) == MoneyIntents::idOf(b), c.same) << c.a << " / " << c.b;
    }
    MoneyIntent other = kIntentsPay;
    other.detail = QStringLiteral("PSP\nEG123");
    EXPECT_NE(MoneyIntents::idOf(other), MoneyIntents::idOf(kIntentsPay));
}

TEST(MoneyIntents, KeysOfLostAnswersOutliveARestartAndASignOut) {
    auto store = std::make_shared<MemoryProtectedStore>();
    QString user = QStringLiteral("u1");
    auto userFn = [&user] { return user; };
    IntentsScript w;
    {
        auto intents = std::make_shared<MoneyIntents>(store, userFn);
        w.failNext = intentsFailure(HttpFailure::Kind::BadResponse, 503);
        EXPECT_TRUE(runTask(MoneyWrite(intents).run<int>(kIntentsPay, w.fn())).unknown());
        ASSERT_TRUE(test_support::spinUntil([&] { return store->contains(MoneyIntents::storeKeyOf("u1")); }));
        EXPECT_TRUE(store->value(MoneyIntents::storeKeyOf("u1"))->contains(w.keys[0]));
    }

    // A restart: the same press carries the stored key; its answer removes it.
    {
        auto intents = std::make_shared<MoneyIntents>(store, userFn);
        EXPECT_TRUE(runTask(MoneyWrite(intents).run<int>(kIntentsPay, w.fn())).done());
        EXPECT_EQ(w.keys[1], w.keys[0]);
        ASSERT_TRUE(test_support::spinUntil([&] { return !store->contains(MoneyIntents::storeKeyOf("u1")); }));
    }

    // Another user never finds them; a sign-out (forced or not) keeps them for the user's next
    // sign-in.
    auto intents = std::make_shared<MoneyIntents>(store, userFn);
    w.failNext = intentsFailure(HttpFailure::Kind::ConnectionError, 0);
    runTask(MoneyWrite(intents).run<int>(kIntentsPay, w.fn()));
    user = QStringLiteral("u2");
    EXPECT_TRUE(intents->keptKey(kIntentsPay).isEmpty());
    user = QStringLiteral("u1");
    runTask(intents->ready());
    EXPECT_EQ(intents->keptKey(kIntentsPay), w.keys[2]);
    EXPECT_TRUE(intents->hasUnknown());
    runTask(intents->clear());
    user.clear();
    EXPECT_TRUE(intents->keptKey(kIntentsPay).isEmpty());
    EXPECT_TRUE(store->contains(MoneyIntents::storeKeyOf("u1")));
    user = QStringLiteral("u1");
    runTask(intents->ready());
    EXPECT_EQ(intents->keptKey(kIntentsPay), w.keys[2]);
}

TEST(MoneyIntents, APressThatWaitedIsToldTheFirstWritesEnd) {
    struct Case {
        const char* name;
        std::optional<HttpFailure> failure;
        MoneyOutcome outcome;
    } cases[] = {
        {"done", std::nullopt, MoneyOutcome::done},
        {"refused", intentsFailure(HttpFailure::Kind::BadResponse, 409), MoneyOutcome::refused},
        {"unknown", intentsFailure(HttpFailure::Kind::ConnectionError, 0), MoneyOutcome::unknown},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto intents = std::make_shared<MoneyIntents>();
        IntentsScript w;
        MoneyWrite first(intents), second(intents);
        int reloads = 0;
        second.setReconcile([&reloads]() -> QCoro::Task<void> {
            ++reloads;
            co_return;
        });
        w.hold = true;
        auto a = startTask(first.run<int>(kIntentsPay, w.fn()));
        auto b = startTask(second.run<int>(kIntentsPay, w.fn()));
        w.failNext = c.failure;
        w.hold = false;
        ASSERT_TRUE(test_support::spinUntil([&] { return a->done && b->done; }));
        const MoneyWriteResult<int>& r = *b->value;
        EXPECT_TRUE(r.waited);
        EXPECT_FALSE(r.silent);
        EXPECT_EQ(r.outcome, c.outcome);
        EXPECT_EQ(r.value.has_value(), c.outcome == MoneyOutcome::done);
        EXPECT_EQ(r.error != nullptr, c.outcome != MoneyOutcome::done);
        // The waiting page reads its truth again after a lost answer, as the first one does.
        EXPECT_EQ(reloads, c.outcome == MoneyOutcome::unknown ? 1 : 0);
        EXPECT_EQ(w.keys.size(), 1);
        EXPECT_FALSE(second.busy());
    }
}

// A lost answer's key, and the pages that may send it again.
class MoneyIntentsKept : public ::testing::Test {
protected:
    void SetUp() override {
        intents->setClock([this] { return now; }, [this] { return mono; });
        intents->setSamePaymentAsk([this](SamePaymentQuestion q) -> QCoro::Task<std::optional<bool>> {
            asked << q.words;
            co_return answer;
        });
    }
    void loseOne(MoneyWrite& step) {
        w.failNext = intentsFailure(HttpFailure::Kind::ReceiveTimeout, 0);
        ASSERT_TRUE(runTask(step.run<int>(kIntentsPay, w.fn())).unknown());
    }
    QDateTime now = QDateTime(QDate(2026, 3, 1), QTime(14, 5), QTimeZone::utc());
    qint64 mono = 0;
    std::shared_ptr<MoneyIntents> intents = std::make_shared<MoneyIntents>();
    IntentsScript w;
    QStringList asked;
    std::optional<bool> answer = true;
};

TEST_F(MoneyIntentsKept, APageOpenedAfterALostAnswerAsksWhetherItIsTheSamePayment) {
    MoneyWrite shown(intents);
    loseOne(shown);
    // The page that told the lost answer retries it without asking.
    w.failNext = intentsFailure(HttpFailure::Kind::ReceiveTimeout, 0);
    runTask(shown.run<int>(kIntentsPay, w.fn()));
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_EQ(w.keys, QStringList(2, w.keys[0]));

    // Closed: nothing is sent, nothing to say, the key stays.
    answer = std::nullopt;
    const MoneyWriteResult<int> closed = runTask(MoneyWrite(intents).run<int>(kIntentsPay, w.fn()));
    EXPECT_TRUE(closed.silent);
    EXPECT_EQ(w.keys.size(), 2);
    ASSERT_EQ(asked.size(), 1);
    EXPECT_TRUE(asked[0].contains(QStringLiteral("1,500.50"))) << asked[0].toStdString();
    EXPECT_TRUE(asked[0].contains(now.toLocalTime().toString(QStringLiteral("HH:mm"))));

    // Yes: the kept key. No: a new one (and the old one is gone).
    answer = true;
    w.failNext = intentsFailure(HttpFailure::Kind::ReceiveTimeout, 0);
    runTask(MoneyWrite(intents).run<int>(kIntentsPay, w.fn()));
    EXPECT_EQ(w.keys.last(), w.keys[0]);
    answer = false;
    EXPECT_TRUE(runTask(MoneyWrite(intents).run<int>(kIntentsPay, w.fn())).done());
    EXPECT_NE(w.keys.last(), w.keys[0]);
    EXPECT_EQ(asked.size(), 3);
    EXPECT_TRUE(intents->keptKey(kIntentsPay).isEmpty());
}

// The client's window ends a margin before the server's, by the larger of the wall clock's and
// the boot clock's reading (which counts a suspended machine): either one past means past.
TEST_F(MoneyIntentsKept, AKeptKeyIsNeverSentOnceEitherClockSaysTheWindowPassed) {
    const qint64 keep = MoneyIntents::kKeyKeepSecs * 1000;
    const qint64 hour = 3600 * 1000;
    struct Case {
        const char* name;
        qint64 wallMs;  // the wall clock's move since the first send
        qint64 bootMs;  // the boot clock's
        bool verifiable;
    } cases[] = {
        {"within the window by both", keep - 1000, keep - 1000, true},
        {"the window passed by the wall clock", keep, hour, false},
        {"the window passed by the boot clock (a two-day sleep, the wall clock set back)", -48 * hour, 48 * hour, false},
        {"in the hour past the server's window that an older rule still counted", 24 * hour + 30 * 60 * 1000, 24 * hour + 30 * 60 * 1000, false},
        {"the wall clock set back never keeps it longer than the boot clock allows", -72 * hour, keep, false},
        {"a wall clock far ahead is enough", 30 * 24 * hour, hour, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        intents = std::make_shared<MoneyIntents>();
        SetUp();
        w.keys.clear();
        asked.clear();
        MoneyWrite step(intents);
        loseOne(step);
        // Sent again an hour later and lost again: the window still runs from the first send.
        mono += hour;
        now = now.addMSecs(hour);
        loseOne(step);
        ASSERT_EQ(w.keys, QStringList(2, w.keys[0]));
        now = now.addMSecs(c.wallMs - hour);
        mono += c.bootMs - hour;
        const std::shared_ptr<MoneyIntentRecord> rec = intents->record(kIntentsPay);
        EXPECT_EQ(rec->unverifiable, !c.verifiable);
        EXPECT_TRUE(intents->hasUnknown()) << "past the window it is still unknown";
        // A press of it: within the window the kept key goes; past it the user is asked whether
        // to send a new payment, and only yes mints a new key.
        answer = false;
        const MoneyWriteResult<int> r = runTask(step.run<int>(kIntentsPay, w.fn()));
        if (c.verifiable) {
            EXPECT_TRUE(r.done());
            EXPECT_EQ(w.keys.last(), w.keys[0]);
            EXPECT_TRUE(asked.isEmpty());
            continue;
        }
        EXPECT_TRUE(r.silent);
        EXPECT_EQ(w.keys.size(), 2) << "no answer, nothing sent";
        ASSERT_EQ(asked.size(), 1);
        EXPECT_TRUE(asked[0].contains(QStringLiteral("1,500.50"))) << asked[0].toStdString();
        EXPECT_FALSE(asked[0].contains(QStringLiteral("c1"))) << "an internal target is left out (its page names it)";
        answer = true;
        EXPECT_TRUE(runTask(step.run<int>(kIntentsPay, w.fn())).done());
        ASSERT_EQ(w.keys.size(), 3);
        EXPECT_NE(w.keys.last(), w.keys[0]) << "a new payment, under a new key";
        EXPECT_FALSE(intents->hasUnknown());
    }
}

TEST(MoneyIntents, AStoredKeyIsTimedByTheBootClockOfItsOwnBootAndAtLeastByTheBootsAge) {
    const qint64 keep = MoneyIntents::kKeyKeepSecs * 1000;
    const qint64 hour = 3600 * 1000;
    const QDateTime sent(QDate(2026, 3, 1), QTime(14, 5), QTimeZone::utc());
    struct Case {
        const char* name;
        qint64 wallAfterMs;  // the wall clock at the restart, after the stored send
        bool sameBoot;
        qint64 bootAtRestart;  // the boot clock at the restart (the send was at 10 h of its boot)
        bool verifiable;
    } cases[] = {
        {"a minute later", 60 * 1000, true, 10 * hour + 60 * 1000, true},
        {"the wall clock says the window passed", keep, true, 11 * hour, false},
        {"the same boot slept past the window, the wall clock set back", -3 * 24 * hour, true, 10 * hour + keep, false},
        {"another boot, up for a day: older than that", -3 * 24 * hour, false, 24 * hour, false},
        {"another boot, up for an hour, the wall clock an hour on", hour, false, hour, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto store = std::make_shared<MemoryProtectedStore>();
        QDateTime now = sent;
        qint64 boot = 10 * hour;
        QString bootId = QStringLiteral("boot-a");
        QString key;
        {
            auto first = std::make_shared<MoneyIntents>(store, [] { return QStringLiteral("u1"); });
            first->setClock([&] { return now; }, [&] { return boot; }, [&] { return bootId; });
            IntentsScript w;
            w.failNext = intentsFailure(HttpFailure::Kind::ReceiveTimeout, 0);
            ASSERT_TRUE(runTask(MoneyWrite(first).run<int>(kIntentsPay, w.fn())).unknown());
            key = w.keys[0];
            test_support::spinUntil([&] { return store->contains(MoneyIntents::storeKeyOf(QStringLiteral("u1"))); });
        }
        now = sent.addMSecs(c.wallAfterMs);
        boot = c.bootAtRestart;
        if (!c.sameBoot) bootId = QStringLiteral("boot-b");
        auto again = std::make_shared<MoneyIntents>(store, [] { return QStringLiteral("u1"); });
        again->setClock([&] { return now; }, [&] { return boot; }, [&] { return bootId; });
        runTask(again->ready());
        EXPECT_EQ(again->keptKey(kIntentsPay), key) << "kept either way, to be matched by a record that carries it";
        EXPECT_EQ(again->record(kIntentsPay)->unverifiable, !c.verifiable);
        EXPECT_TRUE(again->hasUnknown());
    }
}

TEST(MoneyIntents, APressThatWaitedForAnEndNeverRecordedIsUnknown) {
    // A runner's claim freed without any end being recorded: the press that waited for it cannot
    // tell what happened.
    auto intents = std::make_shared<MoneyIntents>();
    MoneyWrite runner(intents);
    runner.keyFor(kIntentsPay);
    std::shared_ptr<void> claim = runner.claim();
    ASSERT_TRUE(claim);
    IntentsScript w;
    MoneyWrite other(intents);
    auto pressed = startTask(other.run<int>(kIntentsPay, w.fn()));
    EXPECT_FALSE(pressed->done);
    claim.reset();
    ASSERT_TRUE(test_support::spinUntil([&] { return pressed->done; }));
    EXPECT_TRUE(pressed->value->waited);
    EXPECT_TRUE(pressed->value->unknown());
    EXPECT_TRUE(w.keys.isEmpty());
}

TEST_F(MoneyIntentsKept, AReloadThatFindsThePaymentEndsItsKey) {
    // The page's reload finds the payment made: the page says done, and the next payment of the
    // same sum to the same account is a new one, under a new key.
    MoneyWrite step(intents);
    step.setReconcile([&step]() -> QCoro::Task<void> {
        step.resolve(kIntentsPay, true);
        co_return;
    });
    w.failNext = intentsFailure(HttpFailure::Kind::ReceiveTimeout, 0);
    EXPECT_TRUE(runTask(step.run<int>(kIntentsPay, w.fn())).done());
    EXPECT_TRUE(intents->keptKey(kIntentsPay).isEmpty());
    runTask(MoneyWrite(intents).run<int>(kIntentsPay, w.fn()));
    ASSERT_EQ(w.keys.size(), 2);
    EXPECT_NE(w.keys[1], w.keys[0]);
    EXPECT_TRUE(asked.isEmpty());

    // Proved absent: the key ends too, and the page still says it could not tell.
    MoneyWrite absent(intents);
    absent.setReconcile([&absent]() -> QCoro::Task<void> {
        absent.resolve(kIntentsPay, false);
        co_return;
    });
    w.failNext = intentsFailure(HttpFailure::Kind::ReceiveTimeout, 0);
    EXPECT_TRUE(runTask(absent.run<int>(kIntentsPay, w.fn())).unknown());
    EXPECT_TRUE(intents->keptKey(kIntentsPay).isEmpty());
}

TEST(MoneyIntents, ATypedAmountNamesItsIntentByValue) {
    struct Case {
        const char* typed;
        const char* minor;
    } cases[] = {
        {"200", "20000"},
        {"200.00", "20000"},
        {"200.0", "20000"},
        {"\u0662\u0660\u0660\u066B\u0660\u0660", "20000"},  // ٢٠٠٫٠٠
        {" 200 ", "20000"},
        {"1,500.50", "150050"},
        {"\u0661\u066C\u0665\u0660\u0660\u066B\u0665", "150050"},  // ١٬٥٠٠٫٥
        {"12,5", "1250"},
        {"abc", "abc"},
    };
    for (const Case& c : cases) EXPECT_EQ(moneyIntentAmount(QString::fromUtf8(c.typed)), QString::fromLatin1(c.minor)) << c.typed;
    MoneyIntent a = kIntentsPay, b = kIntentsPay;
    a.amount = moneyIntentAmount(u"200");
    b.amount = moneyIntentAmount(QString::fromUtf8("\u0662\u0660\u0660\u066B\u0660\u0660"));
    EXPECT_EQ(MoneyIntents::idOf(a), MoneyIntents::idOf(b));
}

TEST(MoneyIntents, ATargetIsNamedAsTheServerWritesIt) {
    struct Case {
        QString (*normal)(QStringView);
        const char* typed;
        const char* target;
    } cases[] = {
        {&moneyIntentPhone, "+20 100 123 4567", "1001234567"},
        {&moneyIntentPhone, "01001234567", "1001234567"},
        {&moneyIntentPhone, "\u0660\u0661\u0660\u0660\u0661\u0662\u0663\u0664\u0665\u0666\u0667", "1001234567"},  // ٠١٠٠١٢٣٤٥٦٧
        {&moneyIntentPhone, "0020-100-123-4567", "1001234567"},
        {&moneyIntentPhone, " 1001234567 ", "1001234567"},
        {&moneyIntentPhone, "01101234567", "1101234567"},  // another number stays another
        {&moneyIntentPhone, "+44 20 7946 0958", "442079460958"},
        {&moneyIntentPhone, " none ", "none"},  // no digits: as typed, trimmed
        {&moneyIntentIban, "eg38 0019 0005 0000 0000 2631 8000 2", "EG380019000500000000263180002"},
        {&moneyIntentIban, "EG380019000500000000263180002", "EG380019000500000000263180002"},
        {&moneyIntentId, "  inv-1 ", "inv-1"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.normal(QString::fromUtf8(c.typed)), QString::fromUtf8(c.target)) << c.typed;
}

TEST(MoneyIntents, ASignOutWhileTheStoredKeysAreReadLeavesNoPressWaiting) {
    auto store = std::make_shared<MemoryProtectedStore>();
    store->setDelay(std::chrono::milliseconds(40));
    auto intents = std::make_shared<MoneyIntents>(store, [] { return QStringLiteral("u1"); });
    IntentsScript w;
    auto pressed = startTask(MoneyWrite(intents).run<int>(kIntentsPay, w.fn()));
    EXPECT_TRUE(w.keys.isEmpty());  // the press waits for the stored keys
    auto cleared = startTask(intents->clear());
    ASSERT_TRUE(test_support::spinUntil([&] { return pressed->done && cleared->done; }, 2000));
    // The press belonged to the session that ended: it sends nothing and says nothing.
    EXPECT_TRUE(pressed->value->silent);
    EXPECT_TRUE(w.keys.isEmpty());
}

// A protected store that answers late (a locked keyring's prompt): what is asked while it is held
// waits; once opened, it answers at once.
class IntentsHeldStore : public MemoryProtectedStore {
public:
    bool held = false;
    QCoro::Task<std::optional<QString>> read(QString key) override {
        co_await opened();
        auto t = MemoryProtectedStore::read(std::move(key));
        co_return co_await std::move(t);
    }
    QCoro::Task<> write(QString key, QString value) override {
        co_await opened();
        auto t = MemoryProtectedStore::write(std::move(key), std::move(value));
        co_await std::move(t);
    }

private:
    QCoro::Task<> opened() {
        while (held) co_await QCoro::sleepFor(std::chrono::milliseconds(2));
    }
};

// Two keys leave while the store is held for hours: once it answers, both writes end in one pass
// of the loop, each waiter resumes once, from the loop, and each key's window starts as its bytes
// go, not when the store was asked.
TEST(MoneyIntents, KeysWaitingForALateStoreEachResumeOnceAndTheirWindowStartsAsTheyGo) {
    auto store = std::make_shared<IntentsHeldStore>();
    auto intents = std::make_shared<MoneyIntents>(store, [] { return QStringLiteral("u1"); });
    QDateTime now = QDateTime(QDate(2026, 12, 30), QTime(9, 0), QTimeZone::utc());
    qint64 boot = 1000;
    intents->setClock([&now] { return now; }, [&boot] { return boot; }, [] { return QStringLiteral("boot-1"); });
    runTask(intents->ready());
    const MoneyIntent other{kIntentsPay.action, QStringLiteral("c2"), kIntentsPay.amount, kIntentsPay.detail};
    for (const auto& [intent, key] : {std::pair{kIntentsPay, QStringLiteral("ka")}, std::pair{other, QStringLiteral("kb")}}) {
        const auto r = intents->record(intent);
        r->key = key;
        r->minted << key;
    }
    store->held = true;
    auto first = startTask(intents->keyLeaving(QStringLiteral("ka")));
    auto second = startTask(intents->keyLeaving(QStringLiteral("kb")));
    EXPECT_FALSE(first->done || second->done);  // neither goes before it is on disk
    constexpr qint64 held = 13 * 3600 * 1000;
    now = now.addMSecs(held);
    boot += held;
    store->held = false;
    ASSERT_TRUE(test_support::spinUntil([&] { return first->done && second->done; }, 2000));
    test_support::spinUntil([] { return false; }, 30);  // nothing left queued for the ended waits
    EXPECT_FALSE(first->error || second->error);
    for (const MoneyIntent& i : {kIntentsPay, other}) EXPECT_EQ(intents->elapsedMs(*intents->record(i)), 0);
    const QString kept = store->value(MoneyIntents::storeKeyOf(QStringLiteral("u1"))).value_or(QString());
    EXPECT_TRUE(kept.contains(QStringLiteral("\"ka\"")) && kept.contains(QStringLiteral("\"kb\""))) << kept.toStdString();
    // Written again with the time the bytes went: a restart counts the window from there too.
    EXPECT_FALSE(kept.contains(QString::number(now.addMSecs(-held).toMSecsSinceEpoch()))) << kept.toStdString();
    EXPECT_TRUE(kept.contains(QString::number(now.toMSecsSinceEpoch()))) << kept.toStdString();
}

}  // namespace
