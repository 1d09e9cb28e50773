// The advert upload's streamed PUT of a file at the size limit to a loopback server, against a
// bare QNetworkAccessManager PUT of the same QFile: wall time (best of the runs) and how far the
// resident memory rose above where it stood before the PUT (peak, from VmHWM after clear_refs).
// The server runs in its own thread and throws the bytes away, so only the sender's memory
// shows. Run: cmake --build build --target merchant_advert_upload_bench && build/merchant_advert_upload_bench

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>

#include <limits>
#include <memory>
#include <optional>
#include <stdexcept>

#include "app/core/network/dio_client.h"
#include "app/features/merchant/data/merchant_store_repository.h"
#include "app/features/merchant/promote/promote_rules.h"
#include "host/process_settings.h"
#include "bench/bench_ratio.h"

namespace {

// Reads each request's head, drops its body and answers 200 once the body is in.
class AdvertSinkServer : public QTcpServer {
public:
    AdvertSinkServer() {
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* s = nextPendingConnection()) serve(s);
        });
    }

private:
    void serve(QTcpSocket* s) {
        auto head = std::make_shared<QByteArray>();
        auto left = std::make_shared<qint64>(-1);
        connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
        connect(s, &QTcpSocket::readyRead, s, [s, head, left] {
            char buffer[65536];
            while (s->bytesAvailable() > 0) {
                if (*left < 0) {
                    head->append(s->read(qMin<qint64>(s->bytesAvailable(), 65536)));
                    const qsizetype end = head->indexOf("\r\n\r\n");
                    if (end < 0) continue;
                    qint64 length = 0;
                    for (const QByteArray& line : head->left(end).split('\n'))
                        if (line.toLower().startsWith("content-length:")) length = line.mid(15).trimmed().toLongLong();
                    *left = length - (head->size() - (end + 4));
                    head->clear();
                } else {
                    *left -= s->read(buffer, qMin<qint64>(*left > 0 ? *left : 1, sizeof buffer));
                }
                if (*left == 0) {
                    s->write("HTTP/1.1 200 OK\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
                    s->flush();
                    s->disconnectFromHost();
                    *left = -1;
                    return;
                }
            }
        });
    }
};

qint64 advertBenchStatusKb(const char* field) {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(field)) return line.mid(qstrlen(field)).trimmed().split(' ').first().toLongLong();
    return -1;
}

// Starts a new peak: the kernel sets the high-water mark back to the present resident size.
void advertBenchResetPeak() {
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly)) f.write("5");
}

struct AdvertBenchRun {
    qint64 ns = 0;
    qint64 growthKb = 0;
};

template <class Start>
AdvertBenchRun advertBenchMeasure(Start start) {
    advertBenchResetPeak();
    const qint64 before = advertBenchStatusKb("VmRSS:");
    QElapsedTimer t;
    t.start();
    start();
    AdvertBenchRun r;
    r.ns = t.nsecsElapsed();
    r.growthKb = advertBenchStatusKb("VmHWM:") - before;
    return r;
}

void advertBenchWait(QCoro::Task<void> task) {
    QEventLoop loop;
    std::exception_ptr failure;
    bool done = false;
    auto drive = [](QCoro::Task<void> t, QEventLoop* l, bool* d, std::exception_ptr* f) -> QCoro::Task<> {
        try {
            co_await std::move(t);
        } catch (...) {
            *f = std::current_exception();
        }
        *d = true;
        l->quit();
    }(std::move(task), &loop, &done, &failure);
    if (!done) loop.exec();
    if (failure) std::rethrow_exception(failure);
}

void BM_AdvertPutAtTheLimitVersusBareQnam(benchmark::State& state) {
    QThread serverThread;
    auto* server = new AdvertSinkServer;
    server->moveToThread(&serverThread);
    serverThread.start();
    quint16 port = 0;
    QMetaObject::invokeMethod(server, [server, &port] {
        server->listen(QHostAddress::LocalHost, 0);
        port = server->serverPort();
    }, Qt::BlockingQueuedConnection);
    const QString url = QStringLiteral("http://127.0.0.1:%1/upload/advert.mp4?sig=bench").arg(port);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("advert.mp4"));
    {
        // A sparse file exactly at the limit: its bytes come from the page cache on both sides.
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.resize(promote::kAdvertMaxBytes);
    }
    // The bench's loopback address is plain http; the app's own check stays https only.
    HttpMerchantStoreRepository repo(buildPlainClient(HttpOptions{}), buildPlainClient(merchantUploadClientOptions()),
                                     [](const QString& u) { return u.startsWith(QStringLiteral("http://127.0.0.1:")); });
    QNetworkAccessManager nam;
    const auto barePut = [&] {
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        QNetworkRequest r{QUrl(url)};
        r.setHeader(QNetworkRequest::ContentTypeHeader, QByteArray("video/mp4"));
        r.setHeader(QNetworkRequest::ContentLengthHeader, file.size());
        QNetworkReply* reply = nam.put(r, &file);
        QEventLoop loop;
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        if (!reply->isFinished()) loop.exec();
        if (reply->error() != QNetworkReply::NoError) throw std::runtime_error("bare PUT failed");
        delete reply;
    };
    const auto appPut = [&] { advertBenchWait(repo.uploadAdvertFile(url, path, QStringLiteral("video/mp4"))); };
    // One of each first, so connections and caches are warm for both.
    barePut();
    appPut();
    AdvertBenchRun bestBare{std::numeric_limits<qint64>::max(), 0}, bestApp{std::numeric_limits<qint64>::max(), 0};
    for (auto _ : state) {
        const AdvertBenchRun bare = advertBenchMeasure(barePut);
        const AdvertBenchRun app = advertBenchMeasure(appPut);
        bestBare.ns = std::min(bestBare.ns, bare.ns);
        bestApp.ns = std::min(bestApp.ns, app.ns);
        bestBare.growthKb = std::max(bestBare.growthKb, bare.growthKb);
        bestApp.growthKb = std::max(bestApp.growthKb, app.growthKb);
    }
    state.counters["bare_ms"] = double(bestBare.ns) / 1e6;
    state.counters["app_ms"] = double(bestApp.ns) / 1e6;
    state.counters["ratio"] = double(bestApp.ns) / double(bestBare.ns);  // goal: within 1.5
    state.counters["app_rss_MiB"] = double(bestApp.growthKb) / 1024.0;    // goal: under 16 (the most of the runs)
    state.counters["bare_rss_MiB"] = double(bestBare.growthKb) / 1024.0;
    QMetaObject::invokeMethod(server, [server] { delete server; }, Qt::BlockingQueuedConnection);
    serverThread.quit();
    serverThread.wait();
}
BENCHMARK(BM_AdvertPutAtTheLimitVersusBareQnam)->Iterations(12)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    host::applyProcessSettings();  // as the host does at start
    QCoreApplication app(argc, argv);
    return bench::runWithRatios(argc, argv, {{"advert upload at the limit vs a bare network manager", "BM_AdvertPutAtTheLimitVersusBareQnam"}});
}
