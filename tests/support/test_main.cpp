#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QStandardPaths>
#include <QTemporaryDir>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Each test process keeps its files to itself. Several copies of a suite run at once on one
    // machine (parallel ctest, several checkouts), and a shared ~/.qttest lets one copy's
    // profile, keys and databases change under another's feet. Font caches stay shared: they
    // only speed up the start.
    QTemporaryDir home(QDir::tempPath() + QStringLiteral("/corvelpay-tests-XXXXXX"));
    if (home.isValid()) {
        if (qEnvironmentVariableIsEmpty("XDG_CACHE_HOME")) qputenv("XDG_CACHE_HOME", QFile::encodeName(QDir::homePath() + QStringLiteral("/.cache")));
        qputenv("HOME", QFile::encodeName(home.path()));
    }
    // Tests never touch the user's real application folders.
    QStandardPaths::setTestModeEnabled(true);
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("CorvelPayTests"));
    QApplication::setApplicationName(QStringLiteral("ovalo_tests"));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
