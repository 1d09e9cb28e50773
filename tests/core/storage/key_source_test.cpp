/*
 * Checks where the store's key is kept and that it stays the same from run to run: in the secret
 * service, or in an owner-only file. A scripted service records its calls, so tests see whether it
 * was asked at all as well as which key came out. A new source object on the same path plays the
 * part of the next run. The last two tests use whatever secret service the machine has, so they
 * accept more than one outcome and check time bounds.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QTemporaryDir>

#include "app/core/storage/file_key_source.h"
#include "app/core/storage/keychain_key_source.h"
#include "app/core/storage/protected_store.h"
#include "app/core/storage/qt_keychain_secret_service.h"
#include "tests/core/storage/log_capture.h"
#include "tests/core/storage/run_task.h"

using storage_test::LogCapture;

namespace {

// Answers as told and records what it was asked.
class FakeSecretService : public SecretService {
public:
    // The texts are taken by value because a coroutine keeps its parameters in its own frame;
    // references could dangle once a caller has moved on.
    QCoro::Task<SecretReply> read(QString service, QString account) override {
        calls.append("read:" + service + "/" + account);
        co_return readReply;
    }
    QCoro::Task<SecretReply> write(QString service, QString account, QString secret) override {
        calls.append("write:" + service + "/" + account);
        // Keeps the secret as it was handed over, so a test can decode it and compare it with the
        // key the source returned.
        written = secret;
        co_return writeReply;
    }
    SecretReply readReply;
    SecretReply writeReply{SecretReply::Ok, {}, {}};
    QStringList calls;
    QString written;
};

SecretReply reply(SecretReply::Kind kind, QString text = {}) { return SecretReply{kind, std::move(text), "because"}; }

// Copies the key out for comparison. A null key becomes an empty array, so a size check fails
// cleanly instead of the test crashing.
QByteArray bytesOf(const StoreKey& key) { return key ? key->view().toByteArray() : QByteArray(); }

constexpr QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

QFileDevice::Permissions modeOf(const QString& path) {
    // Only the owner/group/other bits; Qt adds "User" bits for the current user.
    return QFile::permissions(path) & ~(QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser);
}

}  // namespace

TEST(FileKeySource, CreatesOwnerOnlyKeyAndKeepsIt) {
    QTemporaryDir dir;
    const QString path = dir.filePath("sub/store.key");  // the folder is made too
    const QByteArray key = bytesOf(storage_test::run(FileKeySource(path).storeKey()));
    ASSERT_EQ(key.size(), 32);
    EXPECT_EQ(modeOf(path), kOwnerOnly);
    // A second source object has no memory of the first, so an equal key must have been read from
    // the file.
    EXPECT_EQ(bytesOf(storage_test::run(FileKeySource(path).storeKey())), key);
    // Another path must give another key, which shows that keys are generated and not fixed.
    EXPECT_NE(bytesOf(storage_test::run(FileKeySource(dir.filePath("other.key")).storeKey())), key);
}

TEST(FileKeySource, TightensAWideKeyFile) {
    QTemporaryDir dir;
    const QString path = dir.filePath("store.key");
    const QByteArray key = bytesOf(FileKeySource(path).loadOrCreate());
    QFile::setPermissions(path, kOwnerOnly | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    // Wide permissions are no reason to replace the key: a new one would make the existing store
    // unreadable.
    EXPECT_EQ(bytesOf(FileKeySource(path).loadOrCreate()), key);
    EXPECT_EQ(modeOf(path), kOwnerOnly);
}

TEST(FileKeySource, SetsAsideAKeyFileOfTheWrongSize) {
    QTemporaryDir dir;
    const QString path = dir.filePath("store.key");
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Five bytes where 32 are needed. The inner scope closes the file, so the text is on disk
        // before the key source reads it.
        f.write("short");
    }
    LogCapture log;
    const QByteArray key = bytesOf(FileKeySource(path).loadOrCreate());
    EXPECT_EQ(key.size(), 32);
    EXPECT_EQ(modeOf(path), kOwnerOnly);
    const QStringList aside = QDir(dir.path()).entryList({"store.key.corrupt-*"});
    ASSERT_EQ(aside.size(), 1);
    QFile old(dir.filePath(aside.first()));
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    // The rejected content is kept under the new name, not deleted.
    EXPECT_EQ(old.readAll(), QByteArray("short"));
    EXPECT_TRUE(log.all().contains("holds no valid key"));
}

TEST(KeychainKeySource, ChoosesWhereTheKeyLives) {
    const QByteArray stored(32, 's');
    const QString storedText = QString::fromLatin1(stored.toBase64());
    enum Expect { Stored, Written, InFile, Throws };
    // Whether a store file exists changes the outcome only when reading fails: without a store a
    // new key does no harm, with one it would. "No service" goes to the key file either way. The
    // malformed entry has 12 Base64 characters, which hold at most 9 bytes and so can't be a
    // 32-byte key.
    const struct {
        const char* name;
        SecretReply read;
        SecretReply write;
        bool storeExists;
        Expect expect;
    } cases[] = {
        {"found", reply(SecretReply::Ok, storedText), reply(SecretReply::Ok), true, Stored},
        {"not found, saved", reply(SecretReply::NotFound), reply(SecretReply::Ok), false, Written},
        {"not found, not saved", reply(SecretReply::NotFound), reply(SecretReply::Failed), false, InFile},
        {"not found, no answer to the save", reply(SecretReply::NotFound), reply(SecretReply::Failed), true, InFile},
        {"malformed entry is replaced", reply(SecretReply::Ok, "bm90IGEga2V5"), reply(SecretReply::Ok), true, Written},
        {"no service", reply(SecretReply::NoService), reply(SecretReply::Ok), false, InFile},
        {"no service, store exists", reply(SecretReply::NoService), reply(SecretReply::Ok), true, InFile},
        {"failed, fresh install", reply(SecretReply::Failed), reply(SecretReply::Ok), false, InFile},
        // The store's key is in the service: a new key would make the store unreadable.
        {"failed, store exists", reply(SecretReply::Failed), reply(SecretReply::Ok), true, Throws},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        auto options = KeychainKeySource::Options::forStore(dir.filePath("protected_store.bin"));
        // Only the existence of the store file matters here, so its content is a mere placeholder.
        if (c.storeExists) {
            QFile f(options.storeFilePath);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("CVPS...");
        }
        auto secrets = std::make_shared<FakeSecretService>();
        secrets->readReply = c.read;
        secrets->writeReply = c.write;
        LogCapture log;
        KeychainKeySource source(options, secrets);

        if (c.expect == Throws) {
            EXPECT_THROW(bytesOf(storage_test::run(source.storeKey())), ProtectedStoreError);
            // A key file made now would win over the service on the next run and hide the key that
            // really belongs to the store.
            EXPECT_FALSE(QFile::exists(options.keyFilePath));
            // The whole list is compared, so this also shows that nothing was written to the
            // service.
            EXPECT_EQ(secrets->calls, QStringList{"read:corvelpay/protected_store_key"});
            secrets->readReply = reply(SecretReply::Ok, storedText);  // answers on the next try
            EXPECT_EQ(bytesOf(storage_test::run(source.storeKey())), stored);
            continue;
        }
        const QByteArray key = bytesOf(storage_test::run(source.storeKey()));
        ASSERT_EQ(key.size(), 32);
        // Asks the same source again; the count below proves that the second answer came without
        // another read.
        EXPECT_EQ(bytesOf(storage_test::run(source.storeKey())), key);
        EXPECT_EQ(secrets->calls.count(QStringLiteral("read:corvelpay/protected_store_key")), 1);
        switch (c.expect) {
        case Stored:
            EXPECT_EQ(key, stored);
            // One call in all, so a key that was found is not written back.
            EXPECT_EQ(secrets->calls.size(), 1);
            break;
        case Written:
            // The service receives the key as Base64 text, the same form in which the "found" case
            // supplies it.
            EXPECT_EQ(QByteArray::fromBase64(secrets->written.toLatin1()), key);
            EXPECT_NE(key, stored);
            break;
        case InFile:
            // A plain file source on the same path must read the same key, so the fallback uses
            // the ordinary key file.
            EXPECT_EQ(bytesOf(FileKeySource(options.keyFilePath).loadOrCreate()), key);
            EXPECT_EQ(modeOf(options.keyFilePath), kOwnerOnly);
            // One warning, although the key was asked for twice.
            EXPECT_EQ(log.count(QtWarningMsg), 1);
            break;
        case Throws: break;
        }
        EXPECT_EQ(source.location(), c.expect == InFile ? KeychainKeySource::Location::File
                                                         : KeychainKeySource::Location::SecretService);
        if (c.expect != InFile) {
            EXPECT_FALSE(QFile::exists(options.keyFilePath));
        }
        // Looks for the Base64 form, since that is the text passed to and from the service.
        EXPECT_FALSE(log.all().contains(QString::fromLatin1(key.toBase64())));
    }
}

TEST(KeychainKeySource, AKeyFileFromAnEarlierRunWinsOverTheSecretService) {
    QTemporaryDir dir;
    auto options = KeychainKeySource::Options::forStore(dir.filePath("protected_store.bin"));
    const QByteArray fileKey = bytesOf(FileKeySource(options.keyFilePath).loadOrCreate());
    auto secrets = std::make_shared<FakeSecretService>();
    // The service offers a valid but different key, so the result shows which of the two places
    // was used.
    secrets->readReply = reply(SecretReply::Ok, QString::fromLatin1(QByteArray(32, 's').toBase64()));
    LogCapture log;
    KeychainKeySource source(options, secrets);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(bytesOf(storage_test::run(source.storeKey())), fileKey) << i;
    EXPECT_EQ(source.location(), KeychainKeySource::Location::File);
    EXPECT_TRUE(secrets->calls.isEmpty());
    EXPECT_EQ(log.count(QtWarningMsg), 1);  // said once, not on every use
    EXPECT_TRUE(log.all().contains(options.keyFilePath));
}

// Whatever this machine offers: a secret service keeps the key, or the owner-only file
// does, with one warning; either way within the time bound and the same key next run.
TEST(KeychainKeySource, GivesAStableKeyOnThisMachine) {
    QTemporaryDir dir;
    auto options = KeychainKeySource::Options::forStore(dir.filePath("protected_store.bin"));
    // The process id keeps this entry apart from the app's own and from those of tests running at
    // the same time.
    options.service = QStringLiteral("corvelpay-tests-%1").arg(QCoreApplication::applicationPid());
    options.timeout = std::chrono::milliseconds(3000);

    LogCapture log;
    QElapsedTimer t;
    t.start();
    KeychainKeySource first(options);
    const QByteArray key = bytesOf(storage_test::run(first.storeKey(), 10000));
    const qint64 elapsed = t.elapsed();
    ASSERT_EQ(key.size(), 32);
    // A read and a write of at most 3000 ms each make 6000, which leaves a second to spare.
    EXPECT_LT(elapsed, 7000);  // two bounded requests at most
    KeychainKeySource second(options);
    // If the first source had reported a key without really keeping it, this one would come up
    // with another.
    EXPECT_EQ(bytesOf(storage_test::run(second.storeKey(), 10000)), key);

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

// A finished job deletes itself later; a sweep of deferred deletes (a closing window, a test's end)
// can run before its queued "finished" reaches the request. The request still answers, and within
// its time bound whatever the secret service does.
TEST(QtKeychainSecretService, AnswersWhenDeferredDeletesRunBeforeTheFinish) {
    // The request gives up after 1500 ms, well inside the 4000 ms the test waits below, so a
    // missed finish signal still ends in an answer.
    QtKeychainSecretService secrets(std::chrono::milliseconds(1500));
    const QString service = QStringLiteral("corvelpay-tests-%1").arg(QCoreApplication::applicationPid());
    for (int ask = 0; ask < 2; ++ask) {
        auto out = ask == 0 ? test_support::startTask(secrets.read(service, QStringLiteral("absent")))
                            : test_support::startTask(secrets.write(service, QStringLiteral("absent"), QString()));
        // One turn may finish the job; what it posts then waits for the next turn, except the sweep.
        QCoreApplication::sendPostedEvents();
        // Qt normally holds deferred deletes back until control returns to the event loop; naming
        // the event type delivers them at this point.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_TRUE(test_support::spinUntil([&] { return out->done; }, 4000)) << (ask == 0 ? "read" : "write");
        // Even without a usable secret service the request has to end in a reply and not in an
        // exception.
        EXPECT_FALSE(out->error);
        // Checked after each request, so one that has answered but is still registered would show
        // up here.
        EXPECT_EQ(QtKeychainSecretService::pendingRequests(), 0);
    }
}
