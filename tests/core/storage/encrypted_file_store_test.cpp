#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <qcoro/qcorotimer.h>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

#include "app/core/storage/encrypted_file_store.h"
#include "app/core/storage/protected_store_file.h"
#include "tests/core/storage/log_capture.h"
#include "tests/core/storage/run_task.h"

using storage_test::LogCapture;
using storage_test::run;

namespace {

// A fixed key, optionally slow or failing, counting how often it was asked.
class FakeKeySource : public KeySource {
public:
    explicit FakeKeySource(char fill = 'k') : key_(32, fill) {}
    QCoro::Task<QByteArray> storeKey() override {
        ++calls;
        if (delayMs > 0) co_await QCoro::sleepFor(std::chrono::milliseconds(delayMs));
        if (fail) throw ProtectedStoreError("no key today");
        co_return key_;
    }
    int calls = 0;
    int delayMs = 0;
    bool fail = false;

private:
    QByteArray key_;
};

QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeAll(const QString& path, const QByteArray& data) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(data);
}

ino_t inodeOf(const QString& path) {
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : 0;
}

class EncryptedFileStoreTest : public ::testing::Test {
protected:
    QString path() const { return dir_.filePath("data/protected_store.bin"); }
    std::unique_ptr<EncryptedFileStore> open(char keyFill = 'k') {
        return std::make_unique<EncryptedFileStore>(path(), std::make_shared<FakeKeySource>(keyFill));
    }
    QStringList asideFiles() const {
        return QDir(dir_.filePath("data")).entryList({"protected_store.bin.corrupt-*"}, QDir::Files);
    }
    QStringList allFiles() const { return QDir(dir_.filePath("data")).entryList(QDir::Files); }

    QTemporaryDir dir_;
};

}  // namespace

TEST_F(EncryptedFileStoreTest, ValuesSurviveAFreshInstanceAndNeverReachTheDiskInTheClear) {
    const QString token = QStringLiteral("eyJhbGciOi.secret-token-value");
    const QString user = QStringLiteral(R"({"name":"منى","id":7})");
    {
        auto store = open();
        EXPECT_EQ(run(store->read("corvelpay.auth.token")), std::nullopt);  // no file yet
        EXPECT_FALSE(QFile::exists(path()));
        run(store->write("corvelpay.auth.token", token));
        run(store->write("corvelpay.auth.user", user));
        run(store->write("gone", "x"));
        run(store->remove("gone"));
        run(store->remove("never-there"));
        EXPECT_EQ(run(store->read("corvelpay.auth.user")), user);
    }
    auto store = open();
    EXPECT_EQ(run(store->read("corvelpay.auth.token")), token);
    EXPECT_EQ(run(store->read("corvelpay.auth.user")), user);
    EXPECT_EQ(run(store->read("gone")), std::nullopt);

    const QByteArray raw = readAll(path());
    EXPECT_TRUE(raw.startsWith("CVPS"));
    EXPECT_FALSE(raw.contains("secret-token-value"));
    EXPECT_FALSE(raw.contains("corvelpay.auth"));
    EXPECT_EQ(QFile::permissions(path()) & (QFileDevice::ReadGroup | QFileDevice::ReadOther), 0);
    EXPECT_EQ(allFiles(), QStringList{"protected_store.bin"});  // no temporary left behind
}

TEST(ProtectedStoreFile, EachSealUsesAFreshNonce) {
    const QByteArray key(32, 'k');
    const protected_store_file::Values values{{"a", "1"}};
    const QByteArray one = protected_store_file::seal(values, key);
    const QByteArray two = protected_store_file::seal(values, key);
    EXPECT_NE(one, two);
    EXPECT_EQ(protected_store_file::open(one, key).values, values);
    EXPECT_EQ(protected_store_file::open(two, key).values, values);
}

TEST_F(EncryptedFileStoreTest, AWriteReplacesTheFileWholeAndAFailedOneLeavesTheOldFile) {
    auto store = open();
    run(store->write("a", "old"));
    const QByteArray before = readAll(path());
    const ino_t inodeBefore = inodeOf(path());
    run(store->write("a", "new"));
    // Replaced by rename, never rewritten in place (which a crash could tear).
    EXPECT_NE(inodeOf(path()), inodeBefore);
    EXPECT_NE(readAll(path()), before);
    const QByteArray good = readAll(path());

    // Make the next save fail half-way: the process may not write files past 4 KiB.
    struct rlimit old {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    bool threw = false;
    try {
        run(store->write("big", QString(20000, QLatin1Char('x'))));
    } catch (const ProtectedStoreError&) {
        threw = true;
    }
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_TRUE(threw);
    EXPECT_EQ(readAll(path()), good);
    EXPECT_EQ(run(store->read("big")), std::nullopt);  // the cache keeps what is on disk
    EXPECT_EQ(allFiles(), QStringList{"protected_store.bin"});
    EXPECT_EQ(run(open()->read("a")), QString("new"));
}

TEST_F(EncryptedFileStoreTest, AStaleTemporaryFileDoesNotDisturbTheStore) {
    run(open()->write("a", "1"));
    writeAll(dir_.filePath("data/protected_store.bin.Xq12ab"), "half a write from a crash");
    auto store = open();
    EXPECT_EQ(run(store->read("a")), QString("1"));
    run(store->write("b", "2"));
    EXPECT_EQ(run(open()->read("b")), QString("2"));
    EXPECT_TRUE(asideFiles().isEmpty());
}

TEST_F(EncryptedFileStoreTest, AnUnreadableFileIsKeptAsideAndTheStoreStartsEmpty) {
    QByteArray valid;
    {
        auto store = open();
        run(store->write("corvelpay.auth.token", "tok-123456"));
        valid = readAll(path());
    }
    QByteArray flippedCipher = valid;
    flippedCipher[flippedCipher.size() - 20] = char(flippedCipher[flippedCipher.size() - 20] ^ 0x01);
    QByteArray flippedNonce = valid;
    flippedNonce[20] = char(flippedNonce[20] ^ 0x80);
    QByteArray newerVersion = valid;
    newerVersion[4] = 2;

    const struct {
        const char* name;
        QByteArray bytes;
        const char* reason;
    } cases[] = {
        {"empty", QByteArray(), "truncated"},
        {"magic only", QByteArray("CVPS"), "truncated"},
        {"cut short", valid.left(40), "truncated"},
        {"foreign", QByteArray("{\"token\":\"plain\"}"), "not a protected store"},
        {"newer version", newerVersion, "unsupported format"},
        {"altered ciphertext", flippedCipher, "failed authentication"},
        {"altered nonce", flippedNonce, "failed authentication"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const QString& f : asideFiles()) QFile::remove(dir_.filePath("data/" + f));
        writeAll(path(), c.bytes);

        LogCapture log;
        auto store = open();
        EXPECT_EQ(run(store->read("corvelpay.auth.token")), std::nullopt);
        const QStringList aside = asideFiles();
        ASSERT_EQ(aside.size(), 1);
        EXPECT_EQ(readAll(dir_.filePath("data/" + aside.first())), c.bytes);  // kept as it was
        EXPECT_FALSE(QFile::exists(path()));
        EXPECT_TRUE(log.all().contains(c.reason)) << log.all().toStdString();
        EXPECT_TRUE(log.all().contains(aside.first()));
        EXPECT_FALSE(log.all().contains("tok-123456"));

        run(store->write("after", "works"));
        EXPECT_EQ(run(open()->read("after")), QString("works"));
        EXPECT_EQ(asideFiles().size(), 1);
    }
}

TEST_F(EncryptedFileStoreTest, AFileMadeWithAnotherKeyIsKeptAside) {
    run(open('a')->write("corvelpay.auth.token", "tok-abcdef"));
    const QByteArray original = readAll(path());
    LogCapture log;
    auto store = open('b');
    EXPECT_EQ(run(store->read("corvelpay.auth.token")), std::nullopt);
    ASSERT_EQ(asideFiles().size(), 1);
    EXPECT_EQ(readAll(dir_.filePath("data/" + asideFiles().first())), original);
    EXPECT_TRUE(log.all().contains("different key"));
    EXPECT_FALSE(log.all().contains("tok-abcdef"));
    run(store->write("x", "1"));
    EXPECT_EQ(run(open('b')->read("x")), QString("1"));
    EXPECT_EQ(asideFiles().size(), 1);
}

TEST_F(EncryptedFileStoreTest, AMissingKeyFailsTheOperationAndLeavesTheFileAlone) {
    run(open()->write("a", "1"));
    const QByteArray original = readAll(path());
    auto keys = std::make_shared<FakeKeySource>();
    keys->fail = true;
    EncryptedFileStore store(path(), keys);
    EXPECT_THROW(run(store.read("a")), ProtectedStoreError);
    EXPECT_THROW(run(store.write("a", "2")), ProtectedStoreError);
    EXPECT_EQ(readAll(path()), original);
    EXPECT_TRUE(asideFiles().isEmpty());
    keys->fail = false;  // tried again on the next operation
    EXPECT_EQ(run(store.read("a")), QString("1"));
}

TEST_F(EncryptedFileStoreTest, OperationsStartedTogetherShareOneKeyRequest) {
    run(open()->write("a", "1"));
    auto keys = std::make_shared<FakeKeySource>();
    keys->delayMs = 30;
    EncryptedFileStore store(path(), keys);
    auto first = store.read("a");
    auto second = store.write("b", "2");
    auto third = store.read("b");
    EXPECT_EQ(run(std::move(first)), QString("1"));
    run(std::move(second));
    EXPECT_EQ(run(std::move(third)), QString("2"));
    EXPECT_EQ(keys->calls, 1);
    EXPECT_EQ(run(open()->read("b")), QString("2"));
}

TEST_F(EncryptedFileStoreTest, AWaitingOperationSeesTheSharedKeyFailure) {
    auto keys = std::make_shared<FakeKeySource>();
    keys->delayMs = 20;
    keys->fail = true;
    EncryptedFileStore store(path(), keys);
    auto first = store.read("a");
    auto second = store.read("a");
    EXPECT_THROW(run(std::move(first)), ProtectedStoreError);
    EXPECT_THROW(run(std::move(second)), ProtectedStoreError);
    EXPECT_EQ(keys->calls, 1);
}
