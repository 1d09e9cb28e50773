#include "tests/support/fake_backend.h"

#include <QEventLoop>
#include <QUrl>

namespace test_support {

std::unique_ptr<FakeBackend> startFakeBackend() {
    auto backend = std::make_unique<FakeBackend>();
    EXPECT_TRUE(backend->start()) << "the fake backend found no loopback port";
    return backend;
}

bool spinUntil(const std::function<bool()>& done, int timeoutMs) {
    QDeadlineTimer deadline(timeoutMs);
    while (!done()) {
        if (deadline.hasExpired()) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

}  // namespace test_support

namespace test_support {

TransferAddressCheck loopbackTransfers() {
    return [](const QString& url) {
        const QUrl u(url.trimmed());
        return isHttpsTransferAddress(url) || (u.scheme() == QLatin1String("http") && u.host() == QLatin1String("127.0.0.1"));
    };
}

}  // namespace test_support
