/*
 * Checks two layers that keep one payment from being made twice. The first half drives MoneyWrite
 * with a scripted write in place of the network and watches which key a call receives, when the
 * key is kept and when it is replaced. The second half sends requests to a fake backend, through
 * the shared client and the plain one, and counts what arrives. Both rest on moneyOutcomeOf, which
 * sorts an error into refused, unknown or done. A queued backend reply is used up before the
 * standing one set with on, so a drop followed by a success exposes a hidden resend.
 */
#include <gtest/gtest.h>

#include <qcoro/qcorotimer.h>

#include "app/core/money/money_intents.h"
#include "app/core/money/money_write.h"
#include "app/core/network/dio_client.h"
#include "app/core/network/forced_logout_signal.h"
#include "app/core/network/money_exit_routes.h"
#include "app/core/network/money_write_interceptor.h"
#include "app/core/network/money_write_transport.h"
#include "app/core/network/token_refresher.h"
#include "tests/core/network/memory_session_storage.h"
#include "tests/support/fake_backend.h"

using test_support::runTask;
using test_support::startTask;

namespace {

// A status of 0 means that no reply came, so the optional stays empty; another number gives a
// reply holding just that status. (BadResponse, 409) is thus an answer from the server,
// (ReceiveTimeout, 0) a lost one.
HttpFailure moneyWriteFailure(HttpFailure::Kind kind, int status) {
    std::optional<HttpResponse> reply;
    if (status) {
        reply.emplace();
        reply->status = status;
    }
    return HttpFailure(kind, {}, reply, {});
}

// In this table a 4xx reply is a refusal except for 408, while 302, 408 and 5xx leave open whether
// the money moved. The kind outranks the status: 409 is refused with BadResponse but unknown with
// ConnectionError.
TEST(MoneyOutcome, EveryFailureHasOneClass) {
    using K = HttpFailure::Kind;
    struct Case {
        K kind;
        int status;
        MoneyOutcome outcome;
    } cases[] = {
        {K::BadResponse, 400, MoneyOutcome::refused},  {K::BadResponse, 409, MoneyOutcome::refused},
        {K::BadResponse, 428, MoneyOutcome::refused},  {K::BadResponse, 401, MoneyOutcome::refused},
        {K::BadResponse, 408, MoneyOutcome::unknown},  {K::BadResponse, 500, MoneyOutcome::unknown},
        {K::BadResponse, 502, MoneyOutcome::unknown},  {K::BadResponse, 302, MoneyOutcome::unknown},
        {K::ReceiveTimeout, 0, MoneyOutcome::unknown}, {K::ConnectTimeout, 0, MoneyOutcome::unknown},
        {K::SendTimeout, 0, MoneyOutcome::unknown},    {K::ConnectionError, 0, MoneyOutcome::unknown},
        {K::Cancelled, 0, MoneyOutcome::unknown},      {K::Unknown, 0, MoneyOutcome::unknown},
        {K::ConnectionError, 409, MoneyOutcome::unknown},  // a reply cut off half-way
    };
    for (const Case& c : cases)
        EXPECT_EQ(moneyOutcomeOf(std::make_exception_ptr(moneyWriteFailure(c.kind, c.status))), c.outcome)
            << HttpFailure::kindName(c.kind) << ' ' << c.status;

    // An exception can name its own outcome by also deriving from MoneyOutcomeHint, without being
    // an HttpFailure.
    struct Hinted : std::runtime_error, MoneyOutcomeHint {
        std::optional<MoneyOutcome> o;
        explicit Hinted(std::optional<MoneyOutcome> o) : std::runtime_error("hinted"), o(o) {}
        std::optional<MoneyOutcome> moneyOutcome() const override { return o; }
    };
    EXPECT_EQ(moneyOutcomeOf(std::make_exception_ptr(Hinted(MoneyOutcome::done))), MoneyOutcome::done);
    // An empty hint falls back to unknown, just as the plain runtime_error below does: a reply
    // that cannot be parsed may follow a payment that went through.
    EXPECT_EQ(moneyOutcomeOf(std::make_exception_ptr(Hinted(std::nullopt))), MoneyOutcome::unknown);
    EXPECT_EQ(moneyOutcomeOf(std::make_exception_ptr(std::runtime_error("parse"))), MoneyOutcome::unknown);
}

QCoro::Task<void> moneyWriteNoReload() { co_return; }

// A scripted write: each call records its key and ends as the script says.
struct ScriptedMoneyWrite {
    // Holds one entry for each call that started, failed ones included, so its size is the number
    // of attempts.
    QStringList keys;
    // Used up by the call that throws it; the next call succeeds unless a test sets it again.
    std::optional<HttpFailure> failNext;
    // A held call waits until released is set. Nothing here resets released, so later calls pass
    // straight through.
    bool hold = false;
    bool released = false;

    // Static, with the object passed as a pointer: the coroutine frame keeps its own copies of
    // both parameters and does not depend on the closure that started it. The object itself must
    // outlive the task.
    static QCoro::Task<int> call(ScriptedMoneyWrite* self, QString key) {
        // Recorded before the first suspension, so the key shows even while the call is held.
        self->keys << key;
        while (self->hold && !self->released) co_await QCoro::sleepFor(std::chrono::milliseconds(5));
        if (self->failNext) {
            // Copied out first because reset destroys the stored failure.
            HttpFailure f = *self->failNext;
            self->failNext.reset();
            throw f;
        }
        co_return 7;
    }
    std::function<QCoro::Task<int>(QString)> fn() {
        return [this](QString key) { return call(this, std::move(key)); };
    }
};

// The eight calls carry k1, k1, k1, k2, k3, k4, k3, k5. A lost answer repeats the key on the next
// try, while a done or refused write makes the following one mint a new key.
TEST(MoneyWrite, TheKeyLivesWithItsIntentUntilADefiniteAnswer) {
    int minted = 0;
    // The counter makes reuse visible: a repeated k1 means that the minter was not asked again.
    MoneyWrite step([&minted] { return QStringLiteral("k%1").arg(++minted); });
    ScriptedMoneyWrite w;
    const MoneyIntent pay{QStringLiteral("send"), QStringLiteral("0100"), QStringLiteral("500")};

    // Lost answers keep the key; the retry carries it.
    w.failNext = moneyWriteFailure(HttpFailure::Kind::ReceiveTimeout, 0);
    auto r1 = runTask(step.run<int>(pay, w.fn()));
    EXPECT_TRUE(r1.unknown());
    EXPECT_EQ(step.pendingKey(), QStringLiteral("k1"));
    // A 502 does bring a reply, yet it counts as unknown, so the retry must still carry k1.
    w.failNext = moneyWriteFailure(HttpFailure::Kind::BadResponse, 502);
    EXPECT_TRUE(runTask(step.run<int>(pay, w.fn())).unknown());
    auto r3 = runTask(step.run<int>(pay, w.fn()));
    EXPECT_TRUE(r3.done());
    EXPECT_EQ(r3.value, 7);
    EXPECT_EQ(w.keys, (QStringList{"k1", "k1", "k1"}));
    EXPECT_TRUE(step.pendingKey().isEmpty());

    // A done write drops the key: the same intent again is a new payment.
    runTask(step.run<int>(pay, w.fn()));
    EXPECT_EQ(w.keys.last(), QStringLiteral("k2"));

    // A changed intent after a lost answer is another payment.
    w.failNext = moneyWriteFailure(HttpFailure::Kind::ConnectionError, 0);
    runTask(step.run<int>(pay, w.fn()));
    MoneyIntent other = pay;
    other.amount = QStringLiteral("600");
    runTask(step.run<int>(other, w.fn()));
    // Skips the three k1 calls and the k2 call; what is left is the lost 500 and the paid 600.
    EXPECT_EQ(w.keys.mid(4), (QStringList{"k3", "k4"}));

    // The lost answer's key stayed with its intent while the other one was paid; a refusal
    // then drops it.
    w.failNext = moneyWriteFailure(HttpFailure::Kind::BadResponse, 409);
    EXPECT_TRUE(runTask(step.run<int>(pay, w.fn())).refused());
    EXPECT_TRUE(step.pendingKey().isEmpty());
    // The 409 was a definite answer, so k3 is spent. k4 went to the other intent, which makes k5
    // the next one minted.
    runTask(step.run<int>(pay, w.fn()));
    EXPECT_EQ(w.keys.mid(6), (QStringList{"k3", "k5"}));
}

TEST(MoneyWrite, ASecondPressWhileOneRunsSendsNothingAndTheTruthIsReadBeforeTheNext) {
    MoneyWrite step;
    ScriptedMoneyWrite w;
    int busyChanges = 0;
    step.setOnBusyChanged([&busyChanges] { ++busyChanges; });
    // Set before the first press, so that the write is still running when the other presses
    // arrive.
    w.hold = true;
    const MoneyIntent pay{QStringLiteral("release"), QStringLiteral("t1"), QStringLiteral("100")};
    auto first = startTask(step.run<int>(pay, w.fn()));
    EXPECT_TRUE(step.busy());
    // The same intent again (a step pages share) waits and is told the first press's end;
    // another intent while it runs is silent.
    auto second = startTask(step.run<int>(pay, w.fn()));
    MoneyIntent other = pay;
    other.target = QStringLiteral("t2");
    // This press ends although the write is still held, so it does not queue behind the running
    // intent.
    EXPECT_TRUE(runTask(step.run<int>(other, w.fn())).silent);
    w.released = true;
    // Both tasks need the event loop: the held call looks at released every 5 ms, and the second
    // press ends after it.
    test_support::spinUntil([&] { return first->done && second->done; });
    EXPECT_TRUE(second->value->waited);
    EXPECT_TRUE(second->value->done());
    EXPECT_EQ(second->value->value, 7);
    // One call served two presses: the 7 the second press received came from the first one's
    // write.
    EXPECT_EQ(w.keys.size(), 1);
    EXPECT_FALSE(step.busy());
    // Busy went on once and off once; neither the waiting press nor the silent one added a change.
    EXPECT_EQ(busyChanges, 2);

    // After an unknown outcome the action stays blocked until the page has reloaded.
    bool busyWhileReloading = false;
    // A plain lambda that returns a task, not a coroutine itself: busy is read at the moment the
    // step calls it, and the returned task uses none of the captures.
    step.setReconcile([&step, &busyWhileReloading]() -> QCoro::Task<void> {
        busyWhileReloading = step.busy();
        return moneyWriteNoReload();
    });
    w.hold = false;
    // A 503 is unknown, which is what brings the reload into play; a refusal would not show the
    // blocked state.
    w.failNext = moneyWriteFailure(HttpFailure::Kind::BadResponse, 503);
    runTask(step.run<int>(pay, w.fn()));
    EXPECT_TRUE(busyWhileReloading);
    EXPECT_FALSE(step.busy());
}

// The first press's page ends the intent without the server's word while a second page waits:
// the waiting press has no reason to show, so it says unknown, never a refusal with no error.
TEST(MoneyWrite, APressThatWaitedForAnIntentEndedWithoutAnAnswerSaysUnknown) {
    // The two steps share one set of intents, so a press on the second finds the one that the
    // first has running.
    auto intents = std::make_shared<MoneyIntents>();
    MoneyWrite first(intents);
    MoneyWrite second(intents);
    ScriptedMoneyWrite w;
    const MoneyIntent pay{QStringLiteral("send"), QStringLiteral("1001234567"), QStringLiteral("500")};
    w.hold = true;
    w.failNext = moneyWriteFailure(HttpFailure::Kind::ReceiveTimeout, 0);
    // The pending timeout makes the first step reconcile, and the callback ends the intent in the
    // middle of that, while the second press is still waiting.
    first.setReconcile([&first, pay]() -> QCoro::Task<void> {
        first.resolve(pay, false);
        return moneyWriteNoReload();
    });
    auto a = startTask(first.run<int>(pay, w.fn()));
    // Must start after the first press, so that it joins a running intent. The single recorded key
    // shows that its own write was not called.
    auto b = startTask(second.run<int>(pay, w.fn()));
    w.released = true;
    // An assertion rather than an expectation, because the values read below exist only once both
    // tasks are done.
    ASSERT_TRUE(test_support::spinUntil([&] { return a->done && b->done; }));
    EXPECT_TRUE(b->value->waited);
    EXPECT_TRUE(b->value->unknown());
    EXPECT_EQ(w.keys.size(), 1);
}

// Against the fake backend: the network layer never sends a money write a second time.
class MoneyWriteOnTheWire : public ::testing::Test {
protected:
    // The client and the refresher share one storage, so both see the same session. The refresher
    // gets a plain client of its own and its calls do not pass through the shared client's
    // interceptors.
    void SetUp() override {
        backend = test_support::startFakeBackend();
        auto storage = std::make_shared<MemorySessionStorage>();
        storage->seed(QStringLiteral("a1"), QStringLiteral("r1"));
        client = buildDioClient(apiClientOptions(backend->baseUrl()), std::make_shared<ForcedLogoutSignal>(), [] {},
                                storage,
                                std::make_shared<TokenRefresher>(buildPlainClient(apiClientOptions(backend->baseUrl())), storage),
                                [] { return MoneyExitAuthorizer(); }, nullptr);
    }
    HttpRequest moneyPost(const QString& path, bool withBody) {
        HttpRequest r;
        r.method = "POST";
        r.path = path;
        if (withBody) r.body = json::Object{{QStringLiteral("amount"), QStringLiteral("5.00")}};
        r.headers.set("Idempotency-Key", "key-1");
        return r;
    }
    // Declared before the client, so it is destroyed after the fixture has let go of the client.
    std::unique_ptr<FakeBackend> backend;
    std::shared_ptr<HttpClient> client;
};

TEST_F(MoneyWriteOnTheWire, ADroppedConnectionIsOneAttemptAlsoOnAKeptAliveConnection) {
    backend->on("GET", "/api/v1/wallet/summary", FakeReply::json(200, "{}"));
    for (bool withBody : {true, false}) {
        for (bool warm : {false, true}) {
            // A path for each combination keeps counts and queued replies apart: with a body on a
            // cold connection it is send-1-0.
            const QString path = QStringLiteral("/api/v1/wallet/send-%1-%2").arg(withBody).arg(warm);
            if (warm) runTask(client->get(QStringLiteral("/api/v1/wallet/summary")));  // a kept-alive connection
            // The first attempt uses up the drop. A second attempt would meet the success below
            // and return normally, which the test reports as a failure.
            backend->queue("POST", path, FakeReply::drop());
            backend->on("POST", path, FakeReply::json(200, R"({"success":true})"));
            try {
                runTask(client->send(moneyPost(path, withBody)));
                ADD_FAILURE() << "a dropped write came back as done " << path.toStdString();
            } catch (const HttpFailure& f) {
                EXPECT_EQ(moneyOutcomeOf(f), MoneyOutcome::unknown);
            }
            // The exception alone does not prove a single attempt, since a resend could have
            // failed too; the count does.
            EXPECT_EQ(backend->count("POST", path), 1) << path.toStdString();
        }
    }
    // The fault this guards against: an ordinary write on a kept-alive connection is re-sent by
    // the network layer itself when the connection drops.
    backend->queue("POST", "/api/v1/chat/plain", FakeReply::drop());
    backend->on("POST", "/api/v1/chat/plain", FakeReply::json(200, R"({"success":true})"));
    // Leaves an open connection for the post to reuse, the condition under which the resend
    // happens.
    runTask(client->get(QStringLiteral("/api/v1/wallet/summary")));
    try {
        runTask(client->post(QStringLiteral("/api/v1/chat/plain"), json::Object{}));
    } catch (const HttpFailure&) {
    }
    // Shows that the backend setup can reveal a resend at all; without that, the counts of 1 above
    // would prove little. The exact number is left to the network layer.
    EXPECT_GE(backend->count("POST", "/api/v1/chat/plain"), 2);

    // The write that gets through carries its body and key once.
    backend->on("POST", "/api/v1/wallet/send", FakeReply::json(200, R"({"success":true})"));
    runTask(client->send(moneyPost(QStringLiteral("/api/v1/wallet/send"), true)));
    EXPECT_EQ(backend->log().last().body, QByteArray(R"({"amount":"5.00"})"));
    EXPECT_EQ(backend->log().last().header("Idempotency-Key").value_or(""), "key-1");
}

TEST_F(MoneyWriteOnTheWire, WritesToMoneyApisAndKeyedRequestsAreMarkedReadsAreNot) {
    // The trades row has no key and is marked by its path, the ledger row carries a key, and
    // chat/messages has neither reason. The keyed GET stays unmarked: a key does not turn a read
    // into a write.
    struct Case {
        const char* method;
        const char* path;
        bool keyed;
        bool marked;
    } cases[] = {
        {"POST", "/api/v1/trades/t1/confirm", false, true},
        {"POST", "/api/v1/chat/ledger/pages/p1/settle", true, true},
        {"POST", "/api/v1/chat/messages", false, false},
        {"GET", "/api/v1/wallet/summary", false, false},
        {"GET", "/api/v1/chat/x", true, false},
    };
    for (const Case& c : cases) {
        HttpRequest r;
        r.method = c.method;
        r.path = QString::fromLatin1(c.path);
        if (c.keyed) r.headers.set("Idempotency-Key", "k");
        EXPECT_EQ(MoneyWriteInterceptor::mustNotResend(r), c.marked) << c.method << ' ' << c.path;
    }
}

TEST_F(MoneyWriteOnTheWire, AKeylessMoneyWriteIsRefusedBeforeItLeavesByEitherClient) {
    // The composed money-exit table says which writes are exits; a money move that is none
    // (the wallet transfer's deal lock) is keyed too.
    const std::shared_ptr<const MoneyExitRoutes> composed = installedMoneyExitTable();
    // The installed table is shared state. The composed one is kept aside and put back at the end,
    // or later tests would run with the single route below.
    auto exits = std::make_shared<MoneyExitRoutes>();
    // The anchored pattern must match the whole path and the group takes one segment:
    // corporate/c1/settle matches, corporate/c1/x/settle does not.
    exits->push_back(MoneyExitRoute{"POST", QRegularExpression(QRegularExpression::anchoredPattern(QStringLiteral("/api/v1/corporate/([^/]+)/settle"))),
                                    QStringLiteral("CORPORATE_SETTLE")});
    installMoneyExitTable(exits);
    backend->on("POST", "/api/v1/corporate/c1/settle", FakeReply::json(200, R"({"success":true,"data":{}})"));
    backend->on("POST", "/api/v1/trades/t1/lock", FakeReply::json(200, R"({"success":true,"data":{}})"));
    // The shared client and the bare one (no interceptors) refuse alike.
    const std::pair<const char*, std::shared_ptr<HttpClient>> clients[] = {
        {"shared", client},
        {"bare", buildPlainClient(apiClientOptions(backend->baseUrl()))},
    };
    for (const auto& [name, c] : clients) {
        SCOPED_TRACE(name);
        // Cleared for each client so that the counts of 1 below hold in both rounds.
        backend->clearLog();
        HttpRequest bare;
        bare.method = "POST";
        bare.path = QStringLiteral("/api/v1/corporate/c1/settle");
        bare.body = json::Object{{QStringLiteral("amountMinor"), qint64(500)}};
        try {
            runTask(c->send(bare));
            ADD_FAILURE() << "a keyless withdrawal was sent";
        } catch (const HttpFailure& f) {
            // The refusal is made locally, so there is no status to report, and the count of 0
            // confirms that nothing reached the backend.
            EXPECT_EQ(f.kind(), HttpFailure::Kind::Unknown);
        }
        EXPECT_EQ(backend->count("POST", "/api/v1/corporate/c1/settle"), 0);

        // The key in its header, or in the body field the API names, lets it go.
        HttpRequest keyed = bare;
        // The same request as the refused one plus the header, so the key alone makes the
        // difference.
        keyed.headers.set("Idempotency-Key", "k-1");
        runTask(c->send(keyed));
        HttpRequest inBody;
        inBody.method = "POST";
        inBody.path = QStringLiteral("/api/v1/trades/t1/lock");
        // The lock path is not in the table installed above; this request shows a key in the body
        // passing on a route that is no exit.
        inBody.body = json::Object{{QStringLiteral("idempotency_key"), QStringLiteral("k-2")}};
        runTask(c->send(inBody));
        EXPECT_EQ(backend->count("POST", "/api/v1/corporate/c1/settle"), 1);
        EXPECT_EQ(backend->count("POST", "/api/v1/trades/t1/lock"), 1);
    }
    installMoneyExitTable(composed);
}

TEST_F(MoneyWriteOnTheWire, TheBareClientSendsAKeyedWriteOnceOnAKeptAliveConnection) {
    std::shared_ptr<HttpClient> plain = buildPlainClient(apiClientOptions(backend->baseUrl()));
    backend->on("GET", "/api/v1/wallet/summary", FakeReply::json(200, "{}"));
    // The key in the header, or in the body field an API names instead, on both clients.
    for (bool inBody : {false, true}) {
        for (const std::shared_ptr<HttpClient>& c : {plain, client}) {
            SCOPED_TRACE(inBody ? "key in the body" : "key in the header");
            backend->clearLog();
            // Queued anew in each round, because the previous client used up its drop.
            backend->queue("POST", "/api/v1/pay/bare", FakeReply::drop());
            backend->on("POST", "/api/v1/pay/bare", FakeReply::json(200, R"({"success":true})"));
            runTask(c->get(QStringLiteral("/api/v1/wallet/summary")));
            HttpRequest write = moneyPost(QStringLiteral("/api/v1/pay/bare"), true);
            if (inBody) {
                // With the header gone, the body field is the only key left to mark the write as
                // one that must not be resent.
                write.headers.remove("Idempotency-Key");
                write.body = json::Object{{QStringLiteral("idempotency_key"), QStringLiteral("key-1")}};
            }
            try {
                runTask(c->send(write));
                ADD_FAILURE() << "a dropped keyed write came back as done";
            } catch (const HttpFailure& f) {
                EXPECT_EQ(moneyOutcomeOf(f), MoneyOutcome::unknown);
            }
            EXPECT_EQ(backend->count("POST", "/api/v1/pay/bare"), 1);
        }
    }
}

}  // namespace
