/*
 * Drives the encrypted store through real files in a temporary folder, with keys from a fake
 * source or, in the last test, a real key source over a fake secret service. Many tests write
 * through one store and then open another on the same path, so the second answer has to come from
 * disk and not from memory. Operations are coroutine tasks that a helper runs to their end; some
 * tests hold several at once to check order and sharing. Others damage the file, the key or the
 * save and check what stays on disk.
 */
#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QCborMap>
#include <QCborValue>
#include <QTemporaryDir>

#include <qcoro/qcorotimer.h>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

#include "app/core/storage/encrypted_file_store.h"
#include "app/core/storage/keychain_key_source.h"
#include "app/core/storage/protected_store_file.h"
#include "tests/core/storage/log_capture.h"
#include "tests/core/storage/run_task.h"
#include "support/late_secret_service.h"

using storage_test::LogCapture;

namespace {

// A fixed key, optionally slow or failing, counting how often it was asked.
class FakeKeySource : public KeySource {
public:
    // The fill character is repeated to 32 bytes, so two sources agree exactly when their fills
    // do: 'a' and 'b' stand for two different keys.
    explicit FakeKeySource(char fill = 'k') : key_(32, fill) {}
    QCoro::Task<StoreKey> storeKey() override {
        // Counted before the wait and the failure, so slow and failing requests show up in the
        // count too.
        ++calls;
        // Suspends only this coroutine, which lets a test start more operations while the key is
        // still on its way.
        if (delayMs > 0) co_await QCoro::sleepFor(std::chrono::milliseconds(delayMs));
        if (fail) throw ProtectedStoreError("no key today");
        co_return makeStoreKey(SecretBytes::copyOf(key_));
    }
    int calls = 0;
    int delayMs = 0;
    bool fail = false;

private:
    QByteArray key_;
};

// A file that can't be opened gives the same empty array as an empty file, so tests that care
// about the difference also check that the file exists.
QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A failed ASSERT here returns from this helper only; the test is marked as failed but carries on.
void writeAll(const QString& path, const QByteArray& data) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(data);
}

// Gives 0 when the path can't be examined.
ino_t inodeOf(const QString& path) {
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : 0;
}

// The store sits in a "data" subfolder that the fixture doesn't create, so the first save has to
// make it. The temporary folder is removed with the fixture, after each test.
class EncryptedFileStoreTest : public ::testing::Test {
protected:
    QString path() const { return dir_.filePath("data/protected_store.bin"); }
    // Builds a new store with its own key source on each call, so nothing cached by an earlier
    // instance can answer for the file.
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
    // The Arabic name makes the round trip depend on correct UTF-8, not just on ASCII.
    const QString user = QStringLiteral(R"({"name":"منى","id":7})");
    {
        auto store = open();
        EXPECT_EQ(storage_test::run(store->read("corvelpay.auth.token")), std::nullopt);  // no file yet
        // Reading from a store that has no file must not create one.
        EXPECT_FALSE(QFile::exists(path()));
        storage_test::run(store->write("corvelpay.auth.token", token));
        storage_test::run(store->write("corvelpay.auth.user", user));
        storage_test::run(store->write("gone", "x"));
        storage_test::run(store->remove("gone"));
        // Removing a key that was never set is no error.
        storage_test::run(store->remove("never-there"));
        EXPECT_EQ(storage_test::run(store->read("corvelpay.auth.user")), user);
    }
    // The first store is gone by now, so these values can only come from the file.
    auto store = open();
    EXPECT_EQ(storage_test::run(store->read("corvelpay.auth.token")), token);
    EXPECT_EQ(storage_test::run(store->read("corvelpay.auth.user")), user);
    EXPECT_EQ(storage_test::run(store->read("gone")), std::nullopt);

    const QByteArray raw = readAll(path());
    EXPECT_TRUE(raw.startsWith("CVPS"));
    EXPECT_FALSE(raw.contains("secret-token-value"));
    // Key names have to be hidden as well as values; only the leading "CVPS" is expected in
    // readable form.
    EXPECT_FALSE(raw.contains("corvelpay.auth"));
    EXPECT_EQ(QFile::permissions(path()) & (QFileDevice::ReadGroup | QFileDevice::ReadOther), 0);
    EXPECT_EQ(allFiles(), QStringList{"protected_store.bin"});  // no temporary left behind
}

// Builds the store's own value type from plain text; textsOf goes the other way, so tests can
// compare ordinary maps.
protected_store_file::Values valuesOf(const QMap<QString, QString>& texts) {
    protected_store_file::Values out;
    for (auto it = texts.cbegin(); it != texts.cend(); ++it) out.emplace(it.key(), SecretBytes::fromUtf8(it.value()));
    return out;
}

QMap<QString, QString> textsOf(const protected_store_file::Values& values) {
    QMap<QString, QString> out;
    for (const auto& [key, value] : values) out.insert(key, value.toUtf8String());
    return out;
}

TEST(ProtectedStoreFile, EachSealUsesAFreshNonce) {
    const QByteArray key(32, 'k');
    const QMap<QString, QString> texts{{"a", "1"}};
    const QByteArray one = protected_store_file::seal(valuesOf(texts), key);
    const QByteArray two = protected_store_file::seal(valuesOf(texts), key);
    // Key and content are the same in both calls, so equal bytes would mean that a nonce was
    // repeated.
    EXPECT_NE(one, two);
    EXPECT_EQ(textsOf(protected_store_file::open(one, key).values), texts);
    EXPECT_EQ(textsOf(protected_store_file::open(two, key).values), texts);
}

// The plaintext is written by hand; it must stay byte for byte what Qt's CBOR writer made
// for files of earlier versions, and read those back.
TEST(ProtectedStoreFile, ThePlaintextIsTheCborMapEarlierVersionsWrote) {
    // The value sizes sit on both sides of CBOR's length steps: 23 still fits in the first byte,
    // 24 needs one more byte, 300 needs two and 70000 needs four. The others cover an empty map,
    // an empty text and characters of two and four UTF-8 bytes.
    const QMap<QString, QString> cases[] = {
        {},
        {{"a", "1"}},
        {{"corvelpay.auth.user", QStringLiteral(R"({"name":"منى"})")}, {"empty", ""}, {"é", "😀"}},
        {{"23 bytes long key.....", QString(23, 'x')}, {"24", QString(24, 'y')}},
        {{"long", QString(300, 'z')}, {"longer", QString(70000, 'w')}},
    };
    for (const auto& texts : cases) {
        SCOPED_TRACE(texts.size());
        QCborMap map;
        // Filled in QMap's key order, so the byte comparison below pins the order of the entries
        // as well as their encoding.
        for (auto it = texts.cbegin(); it != texts.cend(); ++it) map.insert(it.key(), it.value());
        const QByteArray qtCbor = map.toCborValue().toCbor();
        EXPECT_EQ(protected_store_file::encodeValues(valuesOf(texts)).view().toByteArray(), qtCbor);
        // Decodes Qt's bytes and not our own output, so a mistake shared by encoder and decoder
        // can't cancel itself out.
        const auto back = protected_store_file::decodeValues(qtCbor);
        ASSERT_TRUE(back);
        EXPECT_EQ(textsOf(*back), texts);
    }
    // Not exactly one map of texts: refused.
    const QByteArray bad[] = {
        QByteArray(),
        QByteArray("\xa1\x61\x61\x01"),              // a value that is a number
        QByteArray("\xa1\x61\x61"),                  // no value
        QByteArray("\xa1\x61\x61\x61\x62\x62"),      // one byte too many
        QByteArray("\xa0\x00", 2),                   // something after the map
        QByteArray("\xbf\xff"),                      // a map of unstated length
        QByteArray("\xa1\x61\x61\x61\xff"),          // not UTF-8
        QByteArray("\xa1\x61\x61\x63\xed\xa0\x80"),  // an encoded surrogate
        QByteArray("\x81\x61\x61"),                  // a list
        QByteArray("\xa1\x61\x61\x7b\xff\xff\xff\xff\xff\xff\xff\xff"),  // a length past the end
    };
    // In the first bad entries a1 opens a map of one pair and 61 61 is the text "a"; 01 is then a
    // number where a text must stand. In the last, 7b announces a length of eight bytes, here
    // 2^64-1, which would wrap around if it were added to the read position before the bounds
    // check. The entry with a zero byte passes its size because the constructor would otherwise
    // stop at that zero.
    for (const QByteArray& b : bad) EXPECT_FALSE(protected_store_file::decodeValues(b)) << b.toHex().toStdString();
}

TEST_F(EncryptedFileStoreTest, AWriteReplacesTheFileWholeAndAFailedOneLeavesTheOldFile) {
    auto store = open();
    storage_test::run(store->write("a", "old"));
    const QByteArray before = readAll(path());
    // The old file still holds its inode while its replacement is written beside it, so the new
    // file can't be given the same number.
    const ino_t inodeBefore = inodeOf(path());
    storage_test::run(store->write("a", "new"));
    // Replaced by rename, never rewritten in place (which a crash could tear).
    EXPECT_NE(inodeOf(path()), inodeBefore);
    EXPECT_NE(readAll(path()), before);
    const QByteArray good = readAll(path());

    // Make the next save fail half-way: the process may not write files past 4 KiB.
    struct rlimit old {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    // Writing past the limit raises SIGXFSZ, which ends the process by default. With the signal
    // ignored, the write call fails instead and the store can report it.
    auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    // Only the soft limit is lowered, because a process without privileges could not raise the
    // hard limit again afterwards.
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    bool threw = false;
    try {
        // At 20000 characters the file has to pass 4096 bytes, while the small one saved before
        // stays well below.
        storage_test::run(store->write("big", QString(20000, QLatin1Char('x'))));
    } catch (const ProtectedStoreError&) {
        threw = true;
    }
    // Limit and handler are put back before the checks, so that neither the test's own output nor
    // later tests run under them.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_TRUE(threw);
    EXPECT_EQ(readAll(path()), good);
    // Had the cache been changed before the save succeeded, this read would return a value that
    // the next start no longer has.
    EXPECT_EQ(storage_test::run(store->read("big")), std::nullopt);  // the cache keeps what is on disk
    EXPECT_EQ(allFiles(), QStringList{"protected_store.bin"});
    EXPECT_EQ(storage_test::run(open()->read("a")), QString("new"));
}

TEST_F(EncryptedFileStoreTest, OpeningRemovesWhatAnInterruptedSaveLeftBehind) {
    // The unnamed store lives until the whole statement ends, so it outlasts the task that run()
    // is waiting for.
    storage_test::run(open()->write("a", "1"));
    const QString folder = dir_.filePath("data");
    // Moves a file's modification time into the past; ReadWrite opens it without cutting its
    // content.
    auto age = [&](const QString& name, int seconds) {
        QFile f(folder + "/" + name);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(-seconds), QFileDevice::FileModificationTime));
    };
    // Leftovers are recognised by the store's file name, a dot and six more characters, together
    // with their age.
    const QStringList leftovers{"protected_store.bin.Xq12ab", "protected_store.bin.QWErty"};
    for (const QString& name : leftovers) {
        writeAll(folder + "/" + name, "half a write from a crash");
        age(name, 3600);
    }
    writeAll(folder + "/protected_store.bin.Fresh1", "a save under way");  // too young to be a leftover
    // Each name misses that pattern in one way: a set-aside file, eight characters instead of six,
    // no dot before the suffix, and another base name. All are made an hour old, so only the name
    // can spare them.
    const QStringList others{"protected_store.bin.corrupt-20240101T000000Z", "protected_store.bin.toolong7",
                             "protected_store.binXq12ab", "other.bin.Xq12ab"};
    for (const QString& name : others) {
        writeAll(folder + "/" + name, "not ours to remove");
        age(name, 3600);
    }

    LogCapture log;
    auto store = open();
    // The leftovers are checked after a first read, so the test holds whether the constructor or
    // the first operation clears them.
    EXPECT_EQ(storage_test::run(store->read("a")), QString("1"));
    for (const QString& name : leftovers) EXPECT_FALSE(QFile::exists(folder + "/" + name)) << name.toStdString();
    EXPECT_TRUE(QFile::exists(folder + "/protected_store.bin.Fresh1"));
    for (const QString& name : others) EXPECT_TRUE(QFile::exists(folder + "/" + name)) << name.toStdString();
    EXPECT_TRUE(log.all().contains("interrupted save"));
    storage_test::run(store->write("b", "2"));
    EXPECT_EQ(storage_test::run(open()->read("b")), QString("2"));
}

TEST_F(EncryptedFileStoreTest, TheFolderIsOwnerOnly) {
    constexpr auto kOwnerOnlyFolder = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
    constexpr auto kOthers = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                             QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    const QString folder = dir_.filePath("data");
    storage_test::run(open()->write("a", "1"));
    // The mask drops the extra "User" bits that Qt reports for the current user, which would
    // otherwise spoil the comparison.
    EXPECT_EQ(QFile::permissions(folder) & (kOwnerOnlyFolder | kOthers), kOwnerOnlyFolder);

    // A folder made by an earlier version with the default mode is tightened on opening.
    ASSERT_TRUE(QFile::setPermissions(folder, kOwnerOnlyFolder | QFileDevice::ReadGroup | QFileDevice::ExeGroup |
                                                  QFileDevice::ReadOther | QFileDevice::ExeOther));
    // A read is enough to tighten the folder; no save is needed.
    EXPECT_EQ(storage_test::run(open()->read("a")), QString("1"));
    EXPECT_EQ(QFile::permissions(folder) & kOthers, 0);
}

TEST_F(EncryptedFileStoreTest, ABatchIsSavedWholeOrNotAtAll) {
    auto store = open();
    storage_test::run(store->writeBatch(StoreBatch().set("token", "t1").set("refresh", "r1").set("gone", "x")));
    // The key "token" is set twice in one batch, to t2 and then to t3, and "gone" is removed in
    // the same save.
    storage_test::run(store->writeBatch(StoreBatch().set("token", "t2").set("refresh", "r2").remove("gone").set("token", "t3")));
    // Checks the live store and a newly opened one, so that cache and file must agree.
    for (auto reopened = open(); auto* s : {store.get(), reopened.get()}) {
        EXPECT_EQ(storage_test::run(s->read("token")), QString("t3"));  // the later change of a key wins
        EXPECT_EQ(storage_test::run(s->read("refresh")), QString("r2"));
        EXPECT_EQ(storage_test::run(s->read("gone")), std::nullopt);
    }

    // A save that fails half-way (the process may not write past 4 KiB) keeps none of
    // the batch: not the new token either.
    struct rlimit old {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    bool threw = false;
    try {
        // The small token comes before the large value: if changes were saved one at a time, t4
        // would fit under the limit and stay behind without its partner.
        storage_test::run(store->writeBatch(StoreBatch().set("token", "t4").set("user", QString(20000, QLatin1Char('u')))));
    } catch (const ProtectedStoreError&) {
        threw = true;
    }
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, previousHandler);
    EXPECT_TRUE(threw);
    for (auto reopened = open(); auto* s : {store.get(), reopened.get()}) {
        // The live store has to answer t3 too, so the batch may not reach the cache before the
        // save has succeeded.
        EXPECT_EQ(storage_test::run(s->read("token")), QString("t3"));
        EXPECT_EQ(storage_test::run(s->read("user")), std::nullopt);
    }
}

// The caller gets its answer on the event loop while the save runs elsewhere; reads in
// the meantime answer from what is saved, and saves land in the order asked for.
TEST_F(EncryptedFileStoreTest, SavesRunOffTheCallersThreadInOrder) {
    auto store = open();
    storage_test::run(store->write("k", "old"));
    auto writing = store->write("k", "new");
    // Nothing turns the event loop between these two calls, so the write can't have reported back
    // when the read starts.
    auto during = store->read("k");
    EXPECT_EQ(storage_test::run(std::move(during)), QString("old"));
    storage_test::run(std::move(writing));
    EXPECT_EQ(storage_test::run(store->read("k")), QString("new"));

    std::vector<QCoro::Task<>> writes;
    // Both keys are written in turn without waiting. The last even number is 38 and the last odd
    // one 39, so a save landing out of order would leave a smaller number behind or bring "k"
    // back.
    for (int i = 0; i < 40; ++i) writes.push_back(store->write(i % 2 ? "odd" : "even", QString::number(i)));
    writes.push_back(store->remove("k"));
    for (auto& w : writes) storage_test::run(std::move(w));
    for (auto reopened = open(); auto* s : {store.get(), reopened.get()}) {
        EXPECT_EQ(storage_test::run(s->read("even")), QString("38"));
        EXPECT_EQ(storage_test::run(s->read("odd")), QString("39"));
        EXPECT_EQ(storage_test::run(s->read("k")), std::nullopt);
    }
}

TEST_F(EncryptedFileStoreTest, AnUnreadableFileIsKeptAsideAndTheStoreStartsEmpty) {
    QByteArray valid;
    {
        auto store = open();
        storage_test::run(store->write("corvelpay.auth.token", "tok-123456"));
        valid = readAll(path());
    }
    QByteArray flippedCipher = valid;
    // Flips a single bit, 20 bytes before the end; the length stays right, so only authentication
    // can notice.
    flippedCipher[flippedCipher.size() - 20] = char(flippedCipher[flippedCipher.size() - 20] ^ 0x01);
    QByteArray flippedNonce = valid;
    flippedNonce[20] = char(flippedNonce[20] ^ 0x80);
    QByteArray newerVersion = valid;
    // This byte comes right after the four of "CVPS". The expected reason is the format and not
    // authentication, so the version has to be judged before decryption.
    newerVersion[4] = 2;

    // The foreign text has 17 bytes, fewer than the 40 that count as cut short, yet it must be
    // called foreign: a wrong start has to be noticed before a short length.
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
        // Clears what the previous case set aside, so that the count of one below belongs to this
        // case.
        for (const QString& f : asideFiles()) QFile::remove(dir_.filePath("data/" + f));
        writeAll(path(), c.bytes);

        LogCapture log;
        auto store = open();
        EXPECT_EQ(storage_test::run(store->read("corvelpay.auth.token")), std::nullopt);
        const QStringList aside = asideFiles();
        // Has to be fatal, since first() on an empty list is not allowed.
        ASSERT_EQ(aside.size(), 1);
        EXPECT_EQ(readAll(dir_.filePath("data/" + aside.first())), c.bytes);  // kept as it was
        // The file is moved away, not copied, which leaves the path free for a new store.
        EXPECT_FALSE(QFile::exists(path()));
        EXPECT_TRUE(log.all().contains(c.reason)) << log.all().toStdString();
        EXPECT_TRUE(log.all().contains(aside.first()));
        EXPECT_FALSE(log.all().contains("tok-123456"));

        storage_test::run(store->write("after", "works"));
        EXPECT_EQ(storage_test::run(open()->read("after")), QString("works"));
        // Still one: the newly saved file opens normally and nothing more is set aside.
        EXPECT_EQ(asideFiles().size(), 1);
    }
}

TEST_F(EncryptedFileStoreTest, AFileMadeWithAnotherKeyIsKeptAside) {
    storage_test::run(open('a')->write("corvelpay.auth.token", "tok-abcdef"));
    const QByteArray original = readAll(path());
    LogCapture log;
    // Same path, other key: the file itself is intact but can't be opened with this one.
    auto store = open('b');
    EXPECT_EQ(storage_test::run(store->read("corvelpay.auth.token")), std::nullopt);
    ASSERT_EQ(asideFiles().size(), 1);
    EXPECT_EQ(readAll(dir_.filePath("data/" + asideFiles().first())), original);
    EXPECT_TRUE(log.all().contains("different key"));
    EXPECT_FALSE(log.all().contains("tok-abcdef"));
    storage_test::run(store->write("x", "1"));
    EXPECT_EQ(storage_test::run(open('b')->read("x")), QString("1"));
    EXPECT_EQ(asideFiles().size(), 1);
}

TEST_F(EncryptedFileStoreTest, AMissingKeyFailsTheOperationAndLeavesTheFileAlone) {
    storage_test::run(open()->write("a", "1"));
    const QByteArray original = readAll(path());
    // The test keeps its own pointer to the source, so it can switch the failure off while the
    // store is using it.
    auto keys = std::make_shared<FakeKeySource>();
    keys->fail = true;
    EncryptedFileStore store(path(), keys);
    EXPECT_THROW(storage_test::run(store.read("a")), ProtectedStoreError);
    // A write must fail as well. Starting from an empty store here would replace the good file
    // with one that holds only the new value.
    EXPECT_THROW(storage_test::run(store.write("a", "2")), ProtectedStoreError);
    EXPECT_EQ(readAll(path()), original);
    // A missing key says nothing about the file, so it must not be treated as damaged.
    EXPECT_TRUE(asideFiles().isEmpty());
    keys->fail = false;  // tried again on the next operation
    EXPECT_EQ(storage_test::run(store.read("a")), QString("1"));
}

TEST_F(EncryptedFileStoreTest, OperationsStartedTogetherShareOneKeyRequest) {
    storage_test::run(open()->write("a", "1"));
    auto keys = std::make_shared<FakeKeySource>();
    // Keeps the key request open long enough for all three operations below to start and wait on
    // it.
    keys->delayMs = 30;
    EncryptedFileStore store(path(), keys);
    auto first = store.read("a");
    auto second = store.write("b", "2");
    auto third = store.read("a");
    EXPECT_EQ(storage_test::run(std::move(first)), QString("1"));
    storage_test::run(std::move(second));
    EXPECT_EQ(storage_test::run(std::move(third)), QString("1"));
    EXPECT_EQ(storage_test::run(store.read("b")), QString("2"));
    // The later read of "b" is included in this count, so the key is also kept after the first
    // answer.
    EXPECT_EQ(keys->calls, 1);
    EXPECT_EQ(storage_test::run(open()->read("b")), QString("2"));
}

TEST_F(EncryptedFileStoreTest, AWaitingOperationSeesTheSharedKeyFailure) {
    auto keys = std::make_shared<FakeKeySource>();
    keys->delayMs = 20;
    keys->fail = true;
    EncryptedFileStore store(path(), keys);
    auto first = store.read("a");
    auto second = store.read("a");
    EXPECT_THROW(storage_test::run(std::move(first)), ProtectedStoreError);
    EXPECT_THROW(storage_test::run(std::move(second)), ProtectedStoreError);
    // The second waiter takes the shared failure and doesn't ask again by itself; only an
    // operation started after the failure makes a new request.
    EXPECT_EQ(keys->calls, 1);
}

// A secret service that answers after the store closed, or only once everything else went:
// the operations that waited for the key end as failures, and none touches the store.
TEST_F(EncryptedFileStoreTest, AKeyAnsweredAfterTheStoreClosedEndsItsOperations) {
    for (const bool silent : {false, true}) {
        SCOPED_TRACE(silent ? "silent until the end" : "answering late");
        auto secrets = silent ? std::make_shared<test_support::LateSecretService>()
                              : std::make_shared<test_support::LateSecretService>(std::chrono::milliseconds(40));
        // Both rounds share one temporary folder, so each gets a subfolder of its own.
        const QString at = dir_.filePath(silent ? "silent/protected_store.bin" : "late/protected_store.bin");
        auto store = std::make_unique<EncryptedFileStore>(
            at, std::make_shared<KeychainKeySource>(KeychainKeySource::Options::forStore(at), secrets));
        // Starts the task without waiting for it; the returned state shows when it is done and
        // whether it ended in an error.
        auto first = test_support::startTask(store->read("a"));
        auto second = test_support::startTask(store->write("b", "2"));
        EXPECT_EQ(secrets->waiting(), 1);  // one key request for both
        // Destroys the store while both operations are suspended. When they resume they must find
        // out that it is gone before they use any of its members.
        store.reset();
        // In the other round the answer comes by itself, after 40 ms, while spinUntil turns the
        // event loop.
        if (silent) secrets->answerAll();
        ASSERT_TRUE(test_support::spinUntil([&] { return first->done && second->done; }));
        EXPECT_TRUE(first->error);
        EXPECT_TRUE(second->error);
        EXPECT_EQ(secrets->waiting(), 0);
    }
}
