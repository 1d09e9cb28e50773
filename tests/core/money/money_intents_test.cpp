#include <gtest/gtest.h>

#include <qcoro/qcorotimer.h>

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
    EXPECT_FALSE(pressed->value->started);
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

TEST(MoneyIntents, KeysOfLostAnswersOutliveARestartAndGoAtSignOut) {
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

    // Another user never finds them; sign-out removes the user's stored keys.
    auto intents = std::make_shared<MoneyIntents>(store, userFn);
    w.failNext = intentsFailure(HttpFailure::Kind::ConnectionError, 0);
    runTask(MoneyWrite(intents).run<int>(kIntentsPay, w.fn()));
    user = QStringLiteral("u2");
    EXPECT_TRUE(intents->keptKey(kIntentsPay).isEmpty());
    user = QStringLiteral("u1");
    runTask(intents->ready());
    EXPECT_EQ(intents->keptKey(kIntentsPay), w.keys[2]);
    runTask(intents->clear());
    EXPECT_TRUE(intents->keptKey(kIntentsPay).isEmpty());
    EXPECT_FALSE(store->contains(MoneyIntents::storeKeyOf("u1")));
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
    EXPECT_EQ(w.keys.size(), 1);
}

}  // namespace
