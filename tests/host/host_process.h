#pragma once

// Runs the host program in tests with every desktop folder inside one temporary folder.

#include <QDir>
#include <QFile>
#include <QProcessEnvironment>
#include <QTemporaryDir>

namespace host_test {

// The environment of a host run whose home, runtime, configuration, cache and data folders
// all lie in `dir` (the runtime folder is made owner-only), with the start-up trace on.
inline QProcessEnvironment isolatedEnv(const QTemporaryDir& dir) {
    QDir().mkpath(dir.filePath("run"));
    QFile::setPermissions(dir.filePath("run"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("HOME", dir.path());
    env.insert("XDG_RUNTIME_DIR", dir.filePath("run"));
    env.insert("XDG_CONFIG_HOME", dir.filePath("config"));
    env.insert("XDG_CACHE_HOME", dir.filePath("cache"));
    env.insert("XDG_DATA_HOME", dir.filePath("data"));
    env.insert("OVALO_HOST_TRACE", "1");
    return env;
}

}  // namespace host_test
