#include "app/core/network/image_cache.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>

#include <memory>

#include "tests/support/run_task.h"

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
