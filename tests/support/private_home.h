#pragma once

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <memory>

// Each test process keeps its files to itself. Several copies of a suite run at once on one
// machine (parallel ctest, several checkouts), and a shared ~/.qttest lets one copy's profile,
// keys and databases change under another's feet. Font caches stay shared: they only speed up
// the start. Call before the application exists; keep the folder for the process's life.
inline std::unique_ptr<QTemporaryDir> keepHomeToThisRun(const QString& prefix) {
    auto home = std::make_unique<QTemporaryDir>(QDir::tempPath() + QLatin1Char('/') + prefix + QStringLiteral("-XXXXXX"));
    if (home->isValid()) {
        if (qEnvironmentVariableIsEmpty("XDG_CACHE_HOME"))
            qputenv("XDG_CACHE_HOME", QFile::encodeName(QDir::homePath() + QStringLiteral("/.cache")));
        qputenv("HOME", QFile::encodeName(home->path()));
    }
    return home;
}
