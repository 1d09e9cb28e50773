// Realtime events handled per second, from the npm socket.io server through the realtime
// service into the SQLite chat cache; and reading one conversation's 300 cached messages
// from a cache that holds 1,000 conversations, against a bare query of the same rows.

#include <benchmark/benchmark.h>

#include "bench/bench_ratio.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <memory>

#include "app/features/chat/data/chat_realtime_service.h"
#include "app/features/chat/data/sqlite_chat_local_store.h"
#include "host/process_settings.h"

namespace {

// Measures two paths through the chat data. One starts a Node server as a child process, connects
// the realtime service to it and counts messages once they are stored; the other reads a
// conversation from a shared cache, next to bare SQL on the same file. Asynchronous calls go
// through run, which pumps the event loop with spin until the coroutine ends. This storage hands
// out the same token the server is started with, reads nothing else and drops writes.
class FixedToken : public SessionStorage {
public:
    QCoro::Task<std::optional<QString>> readToken() override { co_return std::optional<QString>(QStringLiteral("good")); }
    QCoro::Task<> writeToken(QString) override { co_return; }
    QCoro::Task<std::optional<QString>> readRefreshToken() override { co_return std::nullopt; }
    QCoro::Task<> writeRefreshToken(QString) override { co_return; }
    QCoro::Task<std::optional<QString>> readUser() override { co_return std::nullopt; }
    QCoro::Task<> writeUser(QString) override { co_return; }
    QCoro::Task<> writeSession(QString, QString, QString) override { co_return; }
    QCoro::Task<> writeTokens(QString, QString) override { co_return; }
    QCoro::Task<> clear() override { co_return; }
};

// Returns true once `done` holds and false when the time runs out first. The condition is tested
// before the deadline, so one that already holds succeeds even with no time left. With nothing
// pending processEvents returns at once, so this polls instead of sleeping.
bool spin(const std::function<bool()>& done, int ms) {
    QDeadlineTimer d(ms);
    while (!done()) {
        if (d.hasExpired()) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

// The optional is both the result and the sign that it has come, so T needs no default
// constructor. The inner coroutine takes its task and pointer as parameters, which live in its
// frame, whereas captures would stay in the lambda object.
template <class T>
T run(QCoro::Task<T> task) {
    std::optional<T> out;
    auto drive = [](QCoro::Task<T> t, std::optional<T>* o) -> QCoro::Task<> { o->emplace(co_await std::move(t)); };
    auto d = drive(std::move(task), &out);
    spin([&] { return out.has_value(); }, 60000);
    return std::move(*out);
}
// Having no value to wait for, this form sets a flag. If the task has already finished, spin
// returns before handling any event; otherwise further events are handled inside the caller, which
// can be the message listener below.
void run(QCoro::Task<> task) {
    bool done = false;
    auto drive = [](QCoro::Task<> t, bool* flag) -> QCoro::Task<> {
        co_await std::move(t);
        *flag = true;
    };
    auto d = drive(std::move(task), &done);
    spin([&] { return done; }, 60000);
}

QString serverDir() {
    const QString dir = QCoreApplication::applicationDirPath() + QStringLiteral("/socketio_server");
    // Blocks until the script ends, which falls before any timing.
    QProcess::execute(QStringLiteral(SOURCE_DIR "/tools/socketio_server/install.sh"), {dir});
    return dir;
}

void BM_RealtimeEventsIntoStore(benchmark::State& state) {
    const int kEvents = 5000;
    const QString dir = serverDir();
    QProcess node;
    node.start(QStringLiteral("node"), {dir + QStringLiteral("/server.js"), QStringLiteral("--token"), QStringLiteral("good"),
                                        QStringLiteral("--ping-interval"), QStringLiteral("5000")});
    quint16 port = 0;
    // For "LISTENING 40123" the ten leading characters are cut and 40123 is left. Only whole lines
    // are read, so a port is never taken half written, and 0 means none has been announced yet.
    spin([&] {
        while (node.canReadLine()) {
            const QByteArray l = node.readLine();
            if (l.startsWith("LISTENING ")) port = quint16(l.mid(10).trimmed().toUInt());
        }
        return port > 0;
    }, 20000);
    if (!port) {
        state.SkipWithError("socket.io server did not start");
        return;
    }
    QTemporaryDir tmp;
    const QString db = tmp.filePath(QStringLiteral("bench.db"));
    SqliteChatLocalStore store([db]() -> std::optional<QString> { return db; });
    ChatRealtimeService service(QStringLiteral("http://127.0.0.1:") + QString::number(port), true,
                                std::make_shared<FixedToken>(), nullptr);
    int handled = 0;
    auto sub = service.messageNew.listen([&](const ChatRealtimeMessage& m) {
        // The write is waited for before the count goes up, so the rate covers storing and not
        // just receiving.
        run(store.upsertMessages(m.conversationId, {m.message}));
        ++handled;
    });
    AuthState s;
    s.status = AuthStatus::authenticated;
    s.user = AuthUser{};
    s.user->userId = QStringLiteral("bench");
    // Reporting a signed-in user is what sets the service connecting; the wait after it keeps the
    // connection's set-up out of the timed loop.
    service.onAuthChanged(nullptr, s);
    spin([&] { return service.connection.value() == ChatRealtimeConnection::connected; }, 10000);
    double best = 0;
    for (auto _ : state) {
        handled = 0;
        QElapsedTimer t;
        t.start();
        node.write(QByteArray("burst ") + QByteArray::number(kEvents) +
                   R"( chat:message:new {"conversation_id":"c1","message":{"id":"m$i","seq":$i,"body":"hello $i","sent_at":1700000000}})" +
                   "\n");
        // The clock has run since before the burst was written, so delivery, handling and storing
        // all count. 5,000 messages in half a second give 10,000 per second, and the fastest
        // iteration is the one reported.
        spin([&] { return handled >= kEvents; }, 120000);
        best = std::max(best, handled / (double(t.nsecsElapsed()) / 1e9));
    }
    state.counters["events_per_s"] = best;
    // The service is ended while its server still runs. Closing the server's input comes next,
    // with up to three seconds for the process to exit.
    service.dispose();
    node.closeWriteChannel();
    node.waitForFinished(3000);
}
BENCHMARK(BM_RealtimeEventsIntoStore)->Iterations(3)->Unit(benchmark::kMillisecond);

// One cache of 1,000 conversations of 300 messages each, filled once for the readers below.
struct BenchCache {
    // Member order matters: the path needs the directory and the store needs the path. Destruction
    // runs the other way, so the store ends before the directory and its file are removed.
    QTemporaryDir tmp;
    QString db = tmp.filePath(QStringLiteral("bench.db"));
    SqliteChatLocalStore store{[path = db]() -> std::optional<QString> { return path; }};
    BenchCache() {
        // Makes 300,000 rows in all. Ids carry the conversation's number too, as in m500_17, so
        // they stay unique across the cache.
        for (int c = 0; c < 1000; ++c) {
            std::vector<ChatMessage> list;
            for (int i = 1; i <= 300; ++i) {
                ChatMessage m;
                m.id = QStringLiteral("m%1_%2").arg(c).arg(i);
                m.conversationId = QStringLiteral("c%1").arg(c);
                m.senderId = QStringLiteral("u1");
                m.seq = i;
                m.body = QStringLiteral("message body number %1 with some words in it").arg(i);
                m.sentAt = QDateTime::currentDateTimeUtc();
                list.push_back(m);
            }
            run(store.replaceMessages(QStringLiteral("c%1").arg(c), list));
        }
    }
};
// Made on first use and dropped by main while the application object still exists.
std::unique_ptr<BenchCache> benchCacheHolder;
BenchCache& benchCache() {
    if (!benchCacheHolder) benchCacheHolder = std::make_unique<BenchCache>();
    return *benchCacheHolder;
}

void BM_ReadCachedConversation(benchmark::State& state) {
    // Fetched before the loop, so a first call that has to fill the cache is not timed.
    BenchCache& cache = benchCache();
    std::size_t n = 0;
    for (auto _ : state) n = run(cache.store.readMessages(QStringLiteral("c500"))).size();
    state.counters["messages"] = double(n);
}
BENCHMARK(BM_ReadCachedConversation)->Unit(benchmark::kMillisecond);

// Runs `sql` on the benchmark's cache file as a bare query each iteration; `read` takes a row and
// says whether it counts as a message.
template <class Read>
void runBareQuery(benchmark::State& state, const QString& connection, const QString& sql, Read read) {
    BenchCache& cache = benchCache();
    {
        // The inner block ends this handle and its queries before removeDatabase, which needs the
        // connection to be out of use.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(cache.db);
        if (db.open()) {
            std::size_t n = 0;
            for (auto _ : state) {
                QSqlQuery q(db);
                // Lets Qt drop rows already passed instead of keeping them for moving back.
                q.setForwardOnly(true);
                q.prepare(sql);
                q.addBindValue(QStringLiteral("c500"));
                q.exec();
                // Reset for each pass, so the counter gives one read's rows, 300 here, and not a
                // sum.
                n = 0;
                while (q.next()) n += read(q);
            }
            state.counters["messages"] = double(n);
        } else {
            state.SkipWithError("the cache did not open");
        }
    }
    QSqlDatabase::removeDatabase(connection);
}

// Baseline: the same rows and columns the store reads, by a bare query on the same file, each value
// fetched but not turned into a message.
void BM_BareQuery_Baseline(benchmark::State& state) {
    runBareQuery(state, QStringLiteral("bench_bare"),
                 QStringLiteral("SELECT plain, message_id, sender_id, type, body, reply_to_message_id, seq, sent_at, edited_at,"
                                " forwarded, CAST(json AS BLOB) FROM messages WHERE conversation_id = ? ORDER BY seq ASC"),
                 [](const QSqlQuery& q) -> std::size_t {
                     // The bound must match the eleven columns selected above.
                     for (int i = 0; i < 11; ++i) benchmark::DoNotOptimize(q.value(i));
                     return 1;
                 });
}
BENCHMARK(BM_BareQuery_Baseline)->Unit(benchmark::kMillisecond);

// The strictest floor: the same rows with nothing but their ids.
void BM_BareIdsQuery_Baseline(benchmark::State& state) {
    runBareQuery(state, QStringLiteral("bench_ids"),
                 QStringLiteral("SELECT message_id FROM messages WHERE conversation_id = ? ORDER BY seq ASC"),
                 [](const QSqlQuery& q) { return std::size_t(!q.value(0).toString().isEmpty()); });
}
BENCHMARK(BM_BareIdsQuery_Baseline)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    host::applyProcessSettings();  // as the host does at start
    QCoreApplication app(argc, argv);
    // One reader is set against two baselines: 1.2 ms against 0.8 ms and 0.3 ms prints 1.50 and
    // 4.00. The realtime benchmark has no ratio and reports its own counter.
    const int rc = bench::runWithRatios(argc, argv, {{"cached conversation read vs a bare query", "BM_ReadCachedConversation",
                                                       "BM_BareQuery_Baseline"},
                                                      {"the same vs the rows' ids alone", "BM_ReadCachedConversation",
                                                       "BM_BareIdsQuery_Baseline"}});
    // The holder is global and would otherwise outlive `app`, which ends when main returns; the
    // store's database must close before that.
    benchCacheHolder.reset();
    return rc;
}
