/*
 * Pins down how a pending link is stored, when it expires and which links count as shared. The
 * store works on an in-memory backend that can fail or delay on demand, and takes its time from a
 * variable that tests move forward. Most of its calls are tasks run to the end by wait; the
 * ordering test deliberately starts two without waiting. The last two tests check plain functions
 * that need no store.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include "app/core/sharing/shared_link_store.h"
#include "app/core/storage/memory_protected_store.h"
#include "run_task.h"

namespace {

template <class T>
T wait(QCoro::Task<T> task) {
    return sharing_test::run<T>(std::move(task));
}

struct LinkStoreFixture {
    // The store reads this through its clock on each call, so adding to it ages a link without
    // waiting.
    qint64 now = 1'700'000'000'000;
    std::shared_ptr<MemoryProtectedStore> memory = std::make_shared<MemoryProtectedStore>();
    SecureSharedLinkStore store{memory, [this] { return now; }};
};

TEST(SharedLinkStore, FortyEightHoursToTheMillisecond) {
    LinkStoreFixture f;
    wait(f.store.write(QStringLiteral("/deal/tok")));
    EXPECT_EQ(f.memory->value(SecureSharedLinkStore::pendingKey), QStringLiteral("1700000000000|/deal/tok"));

    // 48 × 60 × 60 × 1000 is 172,800,000. The limit itself is still valid, and a successful read
    // leaves the entry in place.
    f.now += 172'800'000;  // exactly 48 hours later: still resumed
    EXPECT_EQ(wait(f.store.read()), QStringLiteral("/deal/tok"));
    EXPECT_TRUE(f.memory->contains(SecureSharedLinkStore::pendingKey));

    f.now += 1;  // one millisecond older: dropped and deleted
    EXPECT_EQ(wait(f.store.read()), std::nullopt);
    EXPECT_FALSE(f.memory->contains(SecureSharedLinkStore::pendingKey));
}

TEST(SharedLinkStore, MalformedValuesAreIgnoredButKept) {
    // The values have no bar, a time that isn't a number, and an empty time. Without a usable time
    // the age can't be judged, so read gives nothing and, unlike for an expired link, deletes
    // nothing.
    for (const char* raw : {"no-bar-here", "abc|/deal/x", "|/deal/x"}) {
        LinkStoreFixture f;
        f.memory->seed(SecureSharedLinkStore::pendingKey, QString::fromLatin1(raw));
        EXPECT_EQ(wait(f.store.read()), std::nullopt) << raw;
        EXPECT_TRUE(f.memory->contains(SecureSharedLinkStore::pendingKey)) << raw;
    }
    LinkStoreFixture f;
    f.memory->seed(SecureSharedLinkStore::pendingKey, QString::number(f.now) + QStringLiteral("|/u/a|b"));
    EXPECT_EQ(wait(f.store.read()), QStringLiteral("/u/a|b"));  // split at the first bar only
}

TEST(SharedLinkStore, StorageErrorsAreSwallowed) {
    LinkStoreFixture f;
    f.memory->failAll();
    EXPECT_NO_THROW(wait(f.store.write(QStringLiteral("/deal/x"))));
    EXPECT_NO_THROW(wait(f.store.clear()));
    EXPECT_NO_THROW(wait(f.store.markClipboardChecked()));
    EXPECT_EQ(wait(f.store.read()), std::nullopt);
    EXPECT_TRUE(wait(f.store.clipboardChecked()));  // a failing store never leads to the clipboard
    f.memory->clearFailures();
    // The mark attempted during the failure was lost, so the check is open again once the store
    // works.
    EXPECT_FALSE(wait(f.store.clipboardChecked()));
    wait(f.store.markClipboardChecked());
    EXPECT_EQ(f.memory->value(SecureSharedLinkStore::clipboardKey), QStringLiteral("true"));
}

TEST(SharedLinkStore, AClearStartedAfterAWriteIsNeverOvertaken) {
    LinkStoreFixture f;
    // The delay keeps the write unfinished when the clear is started. If the two ran
    // independently, a late write could bring the cleared link back.
    f.memory->setDelay(std::chrono::milliseconds(20));
    // Started without waiting, as the redirect does.
    f.store.write(QStringLiteral("/deal/x"));
    f.store.clear();
    QEventLoop loop;
    // Two operations of 20 ms, one after the other, need about 40 ms, so 150 ms leaves room. The
    // loop has to run, since nothing here awaits the tasks.
    QTimer::singleShot(150, &loop, &QEventLoop::quit);
    loop.exec();
    EXPECT_FALSE(f.memory->contains(SecureSharedLinkStore::pendingKey));
    EXPECT_EQ(f.memory->calls(), (QStringList{"write:corvelpay.pending_shared_link", "remove:corvelpay.pending_shared_link"}));
}

TEST(SharedLinkLocations, OnlyTheFivePrefixes) {
    for (const char* yes : {"/showroom/s", "/u/KX-A", "/deal/t", "/contract/t", "/trades/create?withAccount=KX-A"})
        EXPECT_TRUE(isSharedLinkLocation(QString::fromLatin1(yes))) << yes;
    // These are near misses: a longer word, "with" in place of "withAccount", routes that exist
    // but aren't shared links, and "/deal" without the slash that belongs to the prefix.
    for (const char* no : {"/showrooms", "/trades/create?with=KX-A", "/reels/1", "/f/token", "/deal"})
        EXPECT_FALSE(isSharedLinkLocation(QString::fromLatin1(no))) << no;
}

TEST(SharedLinkFromClipboard, AcceptsOnlyPublicWebShareLinks) {
    EXPECT_TRUE(sharedLinkFromClipboard(QStringLiteral("  https://corvelpay.com/deal/tok \n")));
    EXPECT_TRUE(sharedLinkFromClipboard(QStringLiteral("https://corvelpay.com/u/KX-ABC?start=deal")));
    const QString long401 = QStringLiteral("https://corvelpay.com/deal/") + QString(401 - 27, QLatin1Char('a'));
    ASSERT_EQ(long401.size(), 401);
    EXPECT_TRUE(sharedLinkFromClipboard(long401.chopped(1)));
    // Outer whitespace is trimmed, but a space inside rejects the text. The scheme must be https,
    // the host must match, and something must follow "/deal/".
    const std::optional<QString> rejected[] = {
        std::nullopt,
        QStringLiteral(""),
        QStringLiteral("https://corvelpay.com/deal/a b"),
        long401,
        QStringLiteral("http://corvelpay.com/deal/tok"),
        QStringLiteral("https://evil.example/deal/tok"),
        QStringLiteral("https://corvelpay.com/deal"),
        QStringLiteral("https://corvelpay.com/deal/"),
        QStringLiteral("https://corvelpay.com/reels/r1"),
    };
    for (const auto& t : rejected) EXPECT_FALSE(sharedLinkFromClipboard(t)) << t.value_or("<none>").toStdString();
}

}  // namespace
