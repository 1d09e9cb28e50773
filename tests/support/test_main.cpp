#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEvent>
#include <QDir>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "app/core/storage/qt_keychain_secret_service.h"
#include "tests/support/private_home.h"

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const auto home = keepHomeToThisRun(QStringLiteral("corvelpay-tests"));
    // Tests never touch the user's real application folders.
    QStandardPaths::setTestModeEnabled(true);
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("CorvelPayTests"));
    QApplication::setApplicationName(QStringLiteral("ovalo_tests"));
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    // A test's last deleteLater and zero-time timers would run on the next turn of an event loop
    // that never comes; run them now, so what they free is freed before the leak check. A deleted
    // object may post more, hence the few rounds.
    // A secret-service request a test's store started still waits for its answer or its limit.
    const QDeadlineTimer secretsLimit(5000);  // each request gives up after 3 s
    while (QtKeychainSecretService::pendingRequests() > 0 && !secretsLimit.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
    for (int round = 0; round < 8; ++round) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return result;
}
