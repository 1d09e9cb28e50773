#include "app/core/network/image_cache.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>

#include <memory>
#include <tuple>

#include "app/core/loader/on_demand_library.h"
#include "app/core/network/image_cache_fetches.h"
#include "app/core/network/network_backend.h"
#include "tests/support/run_task.h"
#include "tools/fake_backend/fake_backend.h"

using test_support::spinUntil;

namespace {

QByteArray pngBytes() {
    QImage image(4, 4, QImage::Format_ARGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

int processThreads() { return int(QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size()); }

// A page's picture as a list's delegate asks for it: the fetch holds the cache, not the page.
QCoro::Task<> pageFetch(std::shared_ptr<ImageCache> cache, QString url, std::shared_ptr<int> got) {
    auto load = cache->load(std::move(url));
    const std::optional<QImage> image = co_await std::move(load);
    if (image) ++*got;
}

}  // namespace

// A page that asked for a picture can go, its cache with it, while the picture is still on the
// way: the answer arriving later lands nowhere and harms nothing.
TEST(ImageCache, AFetchThatEndsAfterItsCacheIsGoneTouchesNothingOfIt) {
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    QPointer<QTcpSocket> peer;
    bool asked = false;
    QObject::connect(&server, &QTcpServer::newConnection, &server, [&] {
        peer = server.nextPendingConnection();
        QObject::connect(peer, &QTcpSocket::readyRead, peer, [&] {
            peer->readAll();
            asked = true;
        });
    });
    const QString url = QStringLiteral("http://127.0.0.1:%1/cover.png").arg(server.serverPort());

    auto cache = std::make_unique<ImageCache>(ImageCache::kDefaultMaxBytes, [](const QString&) { return true; });
    auto out = test_support::startTask(cache->load(url));
    ASSERT_TRUE(spinUntil([&] { return asked; }));
    cache.reset();

    const QByteArray body = pngBytes();
    peer->write("HTTP/1.1 200 OK\r\nContent-Type: image/png\r\nConnection: close\r\nContent-Length: " +
                QByteArray::number(body.size()) + "\r\n\r\n" + body);
    peer->disconnectFromHost();
    ASSERT_TRUE(spinUntil([&] { return out->done; }));
    ASSERT_FALSE(out->error);
    ASSERT_TRUE(out->value.has_value());
    ASSERT_TRUE(out->value->has_value());
    EXPECT_EQ((*out->value)->size(), QSize(4, 4));
}

// Pages that each own a cache close while their pictures come, fail, are cut off, never come or
// arrive after the page went: each fetch ends on its own, the last one holding its cache, and
// nothing it leaves behind (the reply, the connections) outlives what it needs. All the caches
// share one set of connections: a cache of its own each was a thread of its own each.
TEST(ImageCache, CachesDeletedWhileTheirFetchesFailHangAndSucceedLeaveNothingBehind) {
    FakeBackend backend;
    ASSERT_TRUE(backend.start());
    auto gate = std::make_shared<FakeReplyGate>();
    const FakeReply picture = FakeReply::text(200, pngBytes(), "image/png");
    backend.on("GET", "/ok.png", picture);
    backend.on("GET", "/late.png", picture.heldBy(gate));
    backend.on("GET", "/missing.png", FakeReply::text(404, "no"));
    backend.on("GET", "/failing.png", FakeReply::text(500, "down"));
    backend.on("GET", "/not-a-picture.png", FakeReply::text(200, "<html>", "text/html"));
    backend.on("GET", "/hung.png", FakeReply::hang());
    const QStringList quick{"/ok.png", "/missing.png", "/failing.png", "/not-a-picture.png"};
    // The replies that break their connection come from a host of their own: Qt ends every
    // request still queued for a host whose connection closed for good, so on a busy machine the
    // held ones behind them would end unasked.
    FakeBackend breaking;
    ASSERT_TRUE(breaking.start());
    breaking.on("GET", "/cut.png", FakeReply::drop());
    breaking.on("GET", "/garbage.png", FakeReply::garbage("\x01\x02 not http"));
    const QStringList broken{"/cut.png", "/garbage.png"};
    // Five held at once, under the six connections a host gets, so the quick ones still pass.
    constexpr int kPages = 6, kLate = 2, kHung = 3;

    // The process's one set of connections and its threads, made by its first fetch, are there
    // before the count, whichever test fetched first.
    ASSERT_TRUE(test_support::runTask(
                    ImageCache(ImageCache::kDefaultMaxBytes, [](const QString&) { return true; }).load(backend.baseUrl() + "/ok.png"))
                    .has_value());
    const int threadsBefore = processThreads();
    auto got = std::make_shared<int>(0);
    for (int page = 0; page < kPages; ++page) {
        auto cache = std::make_shared<ImageCache>(ImageCache::kDefaultMaxBytes, [](const QString&) { return true; });
        QStringList paths = quick;
        if (page < kLate) paths << QStringLiteral("/late.png");
        else if (page < kLate + kHung) paths << QStringLiteral("/hung.png");
        for (const QString& path : paths) pageFetch(cache, backend.baseUrl() + path + QStringLiteral("?page=%1").arg(page), got);
        for (const QString& path : broken) pageFetch(cache, breaking.baseUrl() + path + QStringLiteral("?page=%1").arg(page), got);
        // and a host that does not exist, whose reply fails before it opens
        pageFetch(cache, QStringLiteral("http://covers.invalid/%1.png").arg(page), got);
    }  // the page goes: its fetches hold the last references to its cache
    ASSERT_TRUE(test_support::spinUntil([&] {
        return backend.count("GET", "/late.png") == kLate && backend.count("GET", "/hung.png") == kHung &&
               openImageCacheFetches() <= kLate + kHung;
    }, 20000)) << backend.count("GET", "/late.png") << " late, " << backend.count("GET", "/hung.png") << " hung asked, "
        << openImageCacheFetches() << " open";
    EXPECT_LE(processThreads() - threadsBefore, 2) << "a network thread for each cache";

    gate->open();
    ASSERT_TRUE(test_support::spinUntil([&] { return openImageCacheFetches() <= kHung; }));
    backend.stop();  // the hung replies end with their connections
    ASSERT_TRUE(test_support::spinUntil([&] { return openImageCacheFetches() == 0; }));
    // What the ended replies posted (their deletes, the connections' clean-up) runs too.
    test_support::spinUntil([] { return false; }, 300);
    EXPECT_GT(*got, 0);
}


// The process's transfers end with its application object while pictures, downloads and
// uploads are still on the way (a page closing at exit): each task ends then, cancelled, and
// lets go of what it holds. A reply the manager deleted unfinished left its task waiting for
// good, holding the transfers, whose manager and thread then outlived the application.
TEST(PlainTransfers, EndingThemEndsEveryTransferOnItsWay) {
    enum class End { cancelled, destroyed };
    for (End end : {End::cancelled, End::destroyed}) {
        SCOPED_TRACE(int(end));
        FakeBackend backend;
        ASSERT_TRUE(backend.start());
        auto gate = std::make_shared<FakeReplyGate>();
        backend.on("GET", "/hung.png", FakeReply::hang());
        backend.on("GET", "/clip.mp4", FakeReply::text(200, "late", "video/mp4").heldBy(gate));
        backend.on("PUT", "/upload", FakeReply::hang());
        std::unique_ptr<PlainTransfers> transfers(
            loader::onDemandFunction<PlainTransfers*()>(loader::OnDemandLibrary::network, "appNetworkPlainTransfers")());
        auto picture = test_support::startTask(transfers->get(backend.baseUrl() + "/hung.png", 20000, 1 << 20));
        auto download = test_support::startTask(
            transfers->getInto(backend.baseUrl() + "/clip.mp4", 20000, -1, [](const QByteArray&) { return true; }));
        auto upload = test_support::startTask(
            transfers->put(backend.baseUrl() + "/upload", QByteArray(64, 'x'), "application/octet-stream", {}, 16, 20000));
        ASSERT_TRUE(test_support::spinUntil([&] { return backend.log().size() == 3; }, 20000)) << backend.log().size() << " asked";

        if (end == End::cancelled) transfers->cancelAll();
        else transfers.reset();
        test_support::spinUntil([&] { return picture->done && download->done && upload->done; });
        for (const auto& [what, done, error] : {std::tuple{"picture", picture->done, picture->error},
                                                std::tuple{"download", download->done, download->error},
                                                std::tuple{"upload", upload->done, upload->error}}) {
            SCOPED_TRACE(what);
            ASSERT_TRUE(done) << "still waiting once its transfers ended";
            try {
                std::rethrow_exception(error);
            } catch (const HttpFailure& f) {
                EXPECT_EQ(f.kind(), HttpFailure::Kind::Cancelled);
            } catch (...) {
                ADD_FAILURE() << "ended by something else";
            }
        }
        if (transfers) {
            // Cancelled, they still carry what comes next.
            gate->open();
            QByteArray body;
            test_support::runTask(transfers->getInto(backend.baseUrl() + "/clip.mp4", 20000, -1, [&](const QByteArray& piece) {
                body += piece;
                return true;
            }));
            EXPECT_EQ(body, "late");
        }
        gate->drop();
    }
}
