#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include "app/core/storage/file_key_source.h"
#include "app/core/storage/keychain_key_source.h"
#include "tests/core/storage/log_capture.h"
#include "tests/core/storage/run_task.h"

using storage_test::LogCapture;
using storage_test::run;

namespace {

constexpr QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

QFileDevice::Permissions modeOf(const QString& path) {
    // Only the owner/group/other bits; Qt adds "User" bits for the current user.
    return QFile::permissions(path) & ~(QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser);
}

}  // namespace

TEST(FileKeySource, CreatesOwnerOnlyKeyAndKeepsIt) {
    QTemporaryDir dir;
    const QString path = dir.filePath("sub/store.key");  // the folder is made too
    const QByteArray key = run(FileKeySource(path).storeKey());
    ASSERT_EQ(key.size(), 32);
    EXPECT_EQ(modeOf(path), kOwnerOnly);
    EXPECT_EQ(run(FileKeySource(path).storeKey()), key);
    EXPECT_NE(run(FileKeySource(dir.filePath("other.key")).storeKey()), key);
}

TEST(FileKeySource, TightensAWideKeyFile) {
    QTemporaryDir dir;
    const QString path = dir.filePath("store.key");
    const QByteArray key = FileKeySource(path).loadOrCreate();
    QFile::setPermissions(path, kOwnerOnly | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    EXPECT_EQ(FileKeySource(path).loadOrCreate(), key);
    EXPECT_EQ(modeOf(path), kOwnerOnly);
}

TEST(FileKeySource, SetsAsideAKeyFileOfTheWrongSize) {
    QTemporaryDir dir;
    const QString path = dir.filePath("store.key");
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("short");
    }
    LogCapture log;
    const QByteArray key = FileKeySource(path).loadOrCreate();
    EXPECT_EQ(key.size(), 32);
    EXPECT_EQ(modeOf(path), kOwnerOnly);
    const QStringList aside = QDir(dir.path()).entryList({"store.key.corrupt-*"});
    ASSERT_EQ(aside.size(), 1);
    QFile old(dir.filePath(aside.first()));
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), QByteArray("short"));
    EXPECT_TRUE(log.all().contains("holds no valid key"));
}

TEST(KeychainKeySource, AnExistingKeyFileIsUsedWithoutTheSecretService) {
    QTemporaryDir dir;
    auto options = KeychainKeySource::Options::forStore(dir.filePath("protected_store.bin"));
    EXPECT_EQ(options.keyFilePath, dir.filePath("protected_store.key"));
    const QByteArray fileKey = FileKeySource(options.keyFilePath).loadOrCreate();
    LogCapture log;
    KeychainKeySource source(options);
    EXPECT_EQ(run(source.storeKey()), fileKey);
    EXPECT_EQ(source.location(), KeychainKeySource::Location::File);
    EXPECT_EQ(run(source.storeKey()), fileKey);  // cached: one warning only
    EXPECT_EQ(log.count(QtWarningMsg), 1);
    EXPECT_TRUE(log.all().contains(options.keyFilePath));
}

// Whatever this machine offers: a secret service keeps the key, or the owner-only file
// does, with one warning; either way within the time bound and the same key next run.
TEST(KeychainKeySource, GivesAStableKeyOnThisMachine) {
    QTemporaryDir dir;
    auto options = KeychainKeySource::Options::forStore(dir.filePath("protected_store.bin"));
    options.service = QStringLiteral("corvelpay-tests-%1").arg(QCoreApplication::applicationPid());
    options.timeout = std::chrono::milliseconds(3000);

    LogCapture log;
    QElapsedTimer t;
    t.start();
    KeychainKeySource first(options);
    const QByteArray key = run(first.storeKey(), 10000);
    const qint64 elapsed = t.elapsed();
    ASSERT_EQ(key.size(), 32);
    EXPECT_LT(elapsed, 7000);  // two bounded requests at most
    KeychainKeySource second(options);
    EXPECT_EQ(run(second.storeKey(), 10000), key);

    const bool inFile = first.location() == KeychainKeySource::Location::File;
    std::cout << "[ keychain ] key kept in " << (inFile ? "the fallback file" : "the secret service") << " after "
              << elapsed << " ms\n";
    if (inFile) {
        EXPECT_EQ(modeOf(options.keyFilePath), kOwnerOnly);
        EXPECT_EQ(second.location(), KeychainKeySource::Location::File);
        std::cout << "[ keychain ] " << log.all().toStdString() << "\n";
    } else {
        EXPECT_FALSE(QFile::exists(options.keyFilePath));
    }
    EXPECT_FALSE(log.all().contains(QString::fromLatin1(key.toBase64())));
}
