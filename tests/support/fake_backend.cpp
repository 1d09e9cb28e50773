#include "tests/support/fake_backend.h"

#include <QEventLoop>
#include <QUrl>
#include <QtGlobal>

#include <algorithm>

namespace test_support {

std::unique_ptr<FakeBackend> startFakeBackend() {
    auto backend = std::make_unique<FakeBackend>();
    EXPECT_TRUE(backend->start()) << "the fake backend found no loopback port";
    return backend;
}

bool spinUntil(const std::function<bool()>& done, int timeoutMs) {
    // Under valgrind a test runs tens of times slower: its waits stretch by TEST_TIME_SCALE, so
    // only a step that never comes fails them.
    static const int scale = std::max(1, qEnvironmentVariableIntValue("TEST_TIME_SCALE"));
    QDeadlineTimer deadline(qint64(timeoutMs) * scale);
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
