// 2,000 GETs to the loopback fake backend through the shared client with its four
// interceptors, against bare QNetworkAccessManager on the same server in the same run.
// Reports the ratio (full client time / bare time).

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>

#include <qcoro/qcoronetworkreply.h>

#include <algorithm>

#include "app/core/json/json_value.h"
#include "app/core/network/dio_client.h"
#include "app/core/network/forced_logout_signal.h"
#include "app/core/network/token_refresher.h"
#include "app/core/storage/session_storage.h"
#include "tools/fake_backend/fake_backend.h"
#include "host/process_settings.h"
#include "bench/bench_ratio.h"

namespace {

// Times the same JSON GET sent through a bare manager and through the shared client, both against
// a backend that Setup holds in this process. Each side is a coroutine that sends one request at a
// time, while its caller spins a local event loop until the coroutine quits it. Both sides end
// with a parsed JSON body, so the gap between them is the client's own work. The benchmark runs
// the two sides in turn and divides their best times.
constexpr int kRequests = 2000;

// Answers from constants without suspending, so the client finds a token at once and no real
// storage cost enters its time.
class BenchSessionStorage : public SessionStorage {
public:
    QCoro::Task<std::optional<QString>> readToken() override { co_return std::optional<QString>(QStringLiteral("bench-token")); }
    QCoro::Task<> writeToken(QString) override { co_return; }
    QCoro::Task<std::optional<QString>> readRefreshToken() override { co_return std::optional<QString>(QStringLiteral("r")); }
    QCoro::Task<> writeRefreshToken(QString) override { co_return; }
    QCoro::Task<std::optional<QString>> readUser() override { co_return std::nullopt; }
    QCoro::Task<> writeUser(QString) override { co_return; }
    QCoro::Task<> writeSession(QString, QString, QString) override { co_return; }
    QCoro::Task<> writeTokens(QString, QString) override { co_return; }
    QCoro::Task<> clear() override { co_return; }
};

// n must be at least 1: the first await hands control back to the caller, which then enters its
// loop, and a quit() made before exec() would be lost. loop and bytes live on the caller's stack
// and stay valid because the caller waits there until the quit.
QCoro::Task<> bareRun(QNetworkAccessManager* nam, QString url, int n, QEventLoop* loop, qint64* bytes) {
    for (int i = 0; i < n; ++i) {
        QNetworkRequest req{QUrl(url)};
        req.setRawHeader("Content-Type", "application/json");
        req.setRawHeader("Accept", "application/json");
        QNetworkReply* reply = nam->get(req);
        co_await reply;
        const QByteArray body = reply->readAll();
        *bytes += json::parse(body).value.isObject() ? body.size() : 0;
        // The manager owns its replies until they are deleted, so without this 2,000 would pile up
        // in one run. Deletion is deferred because this code may be running from the reply's own
        // signal.
        reply->deleteLater();
    }
    loop->quit();
}

QCoro::Task<> clientRun(std::shared_ptr<HttpClient> client, int n, QEventLoop* loop, qint64* bytes) {
    for (int i = 0; i < n; ++i) {
        const HttpResponse r = co_await client->get(QStringLiteral("/api/v1/wallet/summary"));
        *bytes += r.body.isObject() ? r.rawBody.size() : 0;
    }
    loop->quit();
}

struct Setup {
    FakeBackend backend;
    QNetworkAccessManager nam;
    std::shared_ptr<HttpClient> client;
    Setup() {
        backend.start();
        backend.on("GET", "/api/v1/wallet/summary",
                   FakeReply::json(200, R"({"success":true,"data":{"balance_minor":"123456789012345678901","currency":"EGP"}})"));
        auto storage = std::make_shared<BenchSessionStorage>();
        // The refresher gets a plain client of its own, since the full client below takes the
        // refresher as an argument.
        auto refresher = std::make_shared<TokenRefresher>(buildPlainClient(apiClientOptions(backend.baseUrl())), storage);
        client = buildDioClient(apiClientOptions(backend.baseUrl()), std::make_shared<ForcedLogoutSignal>(), [] {},
                                storage, refresher);
    }
    qint64 bare(int n) {
        QEventLoop loop;
        qint64 bytes = 0;
        QElapsedTimer t;
        t.start();
        bareRun(&nam, backend.baseUrl() + QStringLiteral("/api/v1/wallet/summary"), n, &loop, &bytes);
        loop.exec();
        return t.nsecsElapsed();
    }
    qint64 full(int n) {
        QEventLoop loop;
        qint64 bytes = 0;
        QElapsedTimer t;
        t.start();
        clientRun(client, n, &loop, &bytes);
        loop.exec();
        return t.nsecsElapsed();
    }
};

void BM_SharedClientVersusBareManager(benchmark::State& state) {
    Setup s;
    // 200 untimed requests a side open the connections and warm the caches first.
    s.bare(200);
    s.full(200);
    qint64 bestBare = std::numeric_limits<qint64>::max();
    qint64 bestFull = std::numeric_limits<qint64>::max();
    for (auto _ : state) {
        bestBare = std::min(bestBare, s.bare(kRequests));
        bestFull = std::min(bestFull, s.full(kRequests));
    }
    state.counters["bare_ms"] = double(bestBare) / 1e6;
    state.counters["client_ms"] = double(bestFull) / 1e6;
    state.counters["ratio"] = double(bestFull) / double(bestBare);
}
// Three iterations of 2,000 requests a side make 12,000 timed requests.
BENCHMARK(BM_SharedClientVersusBareManager)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    host::applyProcessSettings();  // as the host does at start
    QCoreApplication app(argc, argv);
    return bench::runWithRatios(argc, argv, {{"shared client vs a bare network manager", "BM_SharedClientVersusBareManager"}});
}
