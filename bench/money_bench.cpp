// Per-call cost of the money formatter and parser on typical and very large amounts, and what a
// keyed money write costs with its write-ahead to the protected store (one store write before it
// leaves, one after its answer) against the same write with no store, on a loopback server.
#include <benchmark/benchmark.h>

#include "bench/bench_ratio.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QString>
#include <QTemporaryDir>

#include <algorithm>
#include <limits>

#include "app/core/money/money_amount.h"
#include "app/core/money/money_intents.h"
#include "app/core/money/money_write.h"
#include "app/core/network/dio_client.h"
#include "app/core/network/http_client.h"
#include "app/core/storage/encrypted_file_store.h"
#include "app/core/storage/file_key_source.h"
#include "host/process_settings.h"
#include "tools/fake_backend/fake_backend.h"

namespace {

void BM_FormatMinorUnits_Small(benchmark::State& state) {
    // Built before the loop, so making the MinorUnits value is not part of the formatting time.
    // The other formatter benchmarks do the same.
    const MinorUnits amount(12345);
    for (auto _ : state) benchmark::DoNotOptimize(formatMinorUnits(amount));
}
BENCHMARK(BM_FormatMinorUnits_Small);

void BM_FormatMinorUnits_Balance(benchmark::State& state) {
    const MinorUnits amount(-123456789012LL);
    for (auto _ : state) benchmark::DoNotOptimize(formatMinorUnits(amount));
}
BENCHMARK(BM_FormatMinorUnits_Balance);

void BM_FormatMinorUnits_Beyond64Bits(benchmark::State& state) {
    // Thirty digits exceed the 19 of the largest signed 64-bit value, so the amount is given as a
    // string; no integer literal could hold it.
    const MinorUnits amount(std::string("123456789012345678901234567890"));
    for (auto _ : state) benchmark::DoNotOptimize(formatMinorUnits(amount));
}
BENCHMARK(BM_FormatMinorUnits_Beyond64Bits);

void BM_ParseMajorToMinorUnits_Typical(benchmark::State& state) {
    const QString text = QStringLiteral("1234.56");
    for (auto _ : state) benchmark::DoNotOptimize(parseMajorToMinorUnits(text));
}
BENCHMARK(BM_ParseMajorToMinorUnits_Typical);

void BM_ParseMajorToMinorUnits_Beyond64Bits(benchmark::State& state) {
    const QString text = QStringLiteral("123456789012345678901234567890.99");
    for (auto _ : state) benchmark::DoNotOptimize(parseMajorToMinorUnits(text));
}
BENCHMARK(BM_ParseMajorToMinorUnits_Beyond64Bits);

void BM_ParseMajorToMinorUnits_Refused(benchmark::State& state) {
    // Three decimals, one more than in the other inputs, to time the parser on an amount smaller
    // than a hundredth.
    const QString text = QStringLiteral("0.004");
    for (auto _ : state) benchmark::DoNotOptimize(parseMajorToMinorUnits(text));
}
BENCHMARK(BM_ParseMajorToMinorUnits_Refused);

void BM_TypedArabicAmount(benchmark::State& state) {
    // 1234.56 in Arabic-Indic digits with the Arabic decimal separator. The loop times normalizing
    // and parsing together, so the difference from the typical parse is roughly the cost of
    // normalizing.
    const QString typed = QStringLiteral("١٢٣٤٫٥٦");
    for (auto _ : state) benchmark::DoNotOptimize(parseMajorToMinorUnits(normalizeAmountInput(typed)));
}
BENCHMARK(BM_TypedArabicAmount);

// Baselines: Qt's own number text and number reading of the same amounts.
void BM_QStringNumber_Baseline(benchmark::State& state) {
    const qint64 amount = 12345;
    // 12345 splits into 123 and 45. Nothing is padded, so the amount must leave a remainder of at
    // least 10 to read as two decimals.
    for (auto _ : state) benchmark::DoNotOptimize(QString::number(amount / 100) + u'.' + QString::number(amount % 100));
}
BENCHMARK(BM_QStringNumber_Baseline);

void BM_QStringToDouble_Baseline(benchmark::State& state) {
    const QString text = QStringLiteral("1234.56");
    for (auto _ : state) benchmark::DoNotOptimize(text.toDouble());
}
BENCHMARK(BM_QStringToDouble_Baseline);

constexpr int kMoneyWrites = 200;

// Client and key are taken by value because the coroutine's frame must own them while the request
// is under way. The returned 1 only gives the write step a result; the reply is not looked at.
QCoro::Task<int> moneyBenchSend(std::shared_ptr<HttpClient> client, QString key) {
    HttpRequest req;
    req.method = "POST";
    req.path = QStringLiteral("/api/v1/wallet/send");
    req.headers.set("Idempotency-Key", key.toUtf8());
    req.body = json::Object{{QStringLiteral("amount"), QStringLiteral("2.00")}};
    auto sent = client->send(std::move(req));
    co_await std::move(sent);
    co_return 1;
}

// Sends one write after another, awaiting each, so the total divided by n is the cost of a single
// write. The loop and counter are raw pointers and must outlive the coroutine; time() keeps them
// on its stack until the loop ends.
QCoro::Task<> moneyWrites(std::shared_ptr<MoneyIntents> intents, std::shared_ptr<HttpClient> client, int n, QEventLoop* loop, int* done) {
    MoneyWrite step(intents);
    for (int i = 0; i < n; ++i) {
        // The last field cycles through 100 to 106, so write 7 repeats the intent of write 0,
        // after that one has been answered.
        const MoneyIntent intent{QStringLiteral("send"), QStringLiteral("1001234567"), QString::number(100 + i % 7)};
        auto run = step.run<int>(intent, [client](QString key) { return moneyBenchSend(client, std::move(key)); });
        const MoneyWriteResult<int> r = co_await std::move(run);
        *done += r.done() ? 1 : 0;
    }
    loop->quit();
}

// Both intents share one client and server, so the store is what differs between the two timings.
// Members are destroyed in reverse order: the intents and client go before the temporary
// directory, and the server last.
struct MoneyWriteSetup {
    FakeBackend backend;
    QTemporaryDir dir;
    std::shared_ptr<HttpClient> client;
    std::shared_ptr<MoneyIntents> kept;  // signed in, on the encrypted file store
    std::shared_ptr<MoneyIntents> bare;  // no store
    MoneyWriteSetup() {
        backend.start();
        backend.on("POST", "/api/v1/wallet/send", FakeReply::json(200, R"({"success":true,"data":{}})"));
        client = buildPlainClient(apiClientOptions(backend.baseUrl()));
        auto store = std::make_shared<EncryptedFileStore>(dir.filePath(QStringLiteral("store.bin")),
                                                          std::make_shared<FileKeySource>(dir.filePath(QStringLiteral("store.key"))));
        kept = std::make_shared<MoneyIntents>(store, [] { return QStringLiteral("u1"); });
        bare = std::make_shared<MoneyIntents>();
    }
    // Needs n of at least 1. A QCoro task starts running at once, so with 0 it would call quit()
    // before exec(), which would then wait for good.
    qint64 time(const std::shared_ptr<MoneyIntents>& intents, int n) {
        QEventLoop loop;
        int done = 0;
        QElapsedTimer t;
        t.start();
        auto task = moneyWrites(intents, client, n, &loop, &done);
        loop.exec();
        // A shortfall is only reported on stderr; the elapsed time is still returned.
        if (done != n) std::fprintf(stderr, "only %d of %d writes done\n", done, n);
        return t.nsecsElapsed();
    }
};

void BM_MoneyWriteAheadVersusNoStore(benchmark::State& state) {
    MoneyWriteSetup s;
    // A short untimed round of each kind takes one-time costs, such as the first connection, out
    // of the measurement.
    s.time(s.kept, 20);
    s.time(s.bare, 20);
    qint64 bestKept = std::numeric_limits<qint64>::max();
    qint64 bestBare = std::numeric_limits<qint64>::max();
    for (auto _ : state) {
        // The two kinds alternate, so a slow spell of the machine tends to touch both, and the
        // minimum drops disturbed rounds.
        bestBare = std::min(bestBare, s.time(s.bare, kMoneyWrites));
        bestKept = std::min(bestKept, s.time(s.kept, kMoneyWrites));
    }
    // Nanoseconds to milliseconds, then per write: 400,000,000 ns for 200 writes is 2 ms each.
    state.counters["bare_ms_per_write"] = double(bestBare) / 1e6 / kMoneyWrites;
    state.counters["kept_ms_per_write"] = double(bestKept) / 1e6 / kMoneyWrites;
    state.counters["ratio"] = double(bestKept) / double(bestBare);
}
// Each iteration already makes 400 writes, so the count is fixed at three instead of being left to
// the library.
BENCHMARK(BM_MoneyWriteAheadVersusNoStore)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    host::applyProcessSettings();  // as the host does at start
    // No widgets are used, but the network replies and the nested event loop need an application
    // object before the benchmarks run.
    QCoreApplication app(argc, argv);
    // The first two rows name a benchmark and its baseline. The third names one only, because that
    // benchmark measures both sides and sets its own ratio counter.
    return bench::runWithRatios(argc, argv,
                                {{"format vs QString::number", "BM_FormatMinorUnits_Small", "BM_QStringNumber_Baseline"},
                                 {"parse vs QString::toDouble", "BM_ParseMajorToMinorUnits_Typical", "BM_QStringToDouble_Baseline"},
                                 {"keyed write with its write-ahead vs no store", "BM_MoneyWriteAheadVersusNoStore"}});
}
