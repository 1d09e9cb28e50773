/*
 * Pins down how vault JSON becomes record values and how the helpers around those records behave:
 * copying, the folder tree, natural ordering, counts, sizes, file types and sort names. Inputs are
 * built in memory and only return values are compared, so the tests share no state and can run in
 * any order. On the reading side, the odd scalars tried here fall back to a default or to no
 * value, while a list or object of the wrong kind throws. Most tests walk a table of cases and
 * print the failing input.
 */
#include <gtest/gtest.h>

#include <QTimeZone>

#include "app/core/json/json_value.h"
#include "app/features/vault/domain/vault_records.h"

namespace {

// A text that does not parse marks the test as failed but does not stop it, because an ASSERT
// cannot be used in a function that returns a value.
json::Object vaultRecordsObj(const char* text) {
    const auto r = json::parse(QByteArray(text));
    EXPECT_TRUE(r.ok()) << text;
    return r.value.toObject();
}

// The name repeats the id, so results can be compared by id alone. Without a parent the folder is
// top level.
VaultFolder vaultRecordsFolder(const char* id, std::optional<QString> parent = std::nullopt) {
    VaultFolder f;
    f.id = QString::fromLatin1(id);
    f.name = f.id;
    f.parentId = std::move(parent);
    return f;
}

QStringList vaultRecordsIds(const std::vector<VaultFolder>& fs) {
    QStringList out;
    for (const auto& f : fs) out << f.id;
    return out;
}

}  // namespace

TEST(VaultRecords, EmptyItemReadsAsDefaults) {
    const VaultItem i = VaultItem::fromJson({});
    EXPECT_EQ(i.id, "");
    EXPECT_EQ(i.byteSize, 0);
    EXPECT_FALSE(i.pinned);
    // All nine optionals are tested in one expression, so a failure says that one of them was set
    // but not which.
    EXPECT_FALSE(i.folderId || i.pageCount || i.thumbUrl || i.createdAt || i.expiresOn || i.note || i.notePreview ||
                 i.deletedAt || i.trashDaysLeft);
    EXPECT_FALSE(i.isNote());
}

TEST(VaultRecords, ReadingRulesOfFields) {
    struct Case {
        const char* json;
        std::optional<int> pageCount;
        bool pinned;
        qint64 byteSize;
    };
    // Numbers may arrive as text ("12" reads as 12), and fractions are cut toward zero: 3.9 gives
    // 3 and -2.7 gives -2. Only a JSON true sets pinned; "true" and 1 do not. A null or absent
    // pageCount is no value, but an unreadable "x" is 0. The last size is 2^53 + 1, which a double
    // cannot hold, so it passes only if integers never go through one.
    const Case cases[] = {
        {R"({"pageCount":null,"pinned":true,"byteSize":"12"})", std::nullopt, true, 12},
        {R"({"pageCount":"x","pinned":"true","byteSize":3.9})", 0, false, 3},
        {R"({"pageCount":4.0,"pinned":1,"byteSize":-2.7})", 4, false, -2},
        {R"({"byteSize":"abc","pinned":null})", std::nullopt, false, 0},
        {R"({"byteSize":9007199254740993})", std::nullopt, false, 9007199254740993LL},
    };
    for (const Case& c : cases) {
        const VaultItem i = VaultItem::fromJson(vaultRecordsObj(c.json));
        EXPECT_EQ(i.pageCount, c.pageCount) << c.json;
        EXPECT_EQ(i.pinned, c.pinned) << c.json;
        EXPECT_EQ(i.byteSize, c.byteSize) << c.json;
    }
    // An empty text is no value for an optional text.
    EXPECT_FALSE(VaultItem::fromJson(vaultRecordsObj(R"({"folderId":"","thumbUrl":7})")).folderId);
}

TEST(VaultRecords, DaysAndTimes) {
    struct Case {
        const char* value;
        std::optional<QDate> day;
    };
    // The text must have the full year-month-day shape with dashes: a one-digit day or a trailing
    // time gives no day at all. February 2031 has 28 days, so day 30 runs two days into March.
    const Case cases[] = {
        {"2031-02-30", QDate(2031, 3, 2)},  // rolled over like a calendar date
        {"2031-03-05", QDate(2031, 3, 5)},
        {"2031-02-3", std::nullopt},
        {"2031-03-05T10:00", std::nullopt},
        {"2031/03/05", std::nullopt},
        {"abcd-ef-gh", std::nullopt},
    };
    for (const Case& c : cases) {
        json::Object o;
        o.insert(QStringLiteral("expiresOn"), QString::fromLatin1(c.value));
        EXPECT_EQ(VaultItem::fromJson(o).expiresOn, c.day) << c.value;
    }
    const VaultItem t = VaultItem::fromJson(vaultRecordsObj(R"({"createdAt":"2031-01-05T10:00:00Z","openedAt":"word"})"));
    ASSERT_TRUE(t.createdAt);
    // The instant is compared in UTC, so the result does not depend on the machine's time zone;
    // the next check wants the stored value itself to be in local time.
    EXPECT_EQ(t.createdAt->toUTC(), QDateTime(QDate(2031, 1, 5), QTime(10, 0), Qt::UTC));
    EXPECT_EQ(t.createdAt->timeSpec(), Qt::LocalTime);
    EXPECT_FALSE(t.openedAt);

    VaultItem e;
    e.expiresOn = QDate(2031, 3, 10);
    // The count is the expiry day minus the given day: 0 on the day itself, 10 - 9 = 1 the day
    // before, and 10 - 12 = -2 once past, not clamped to zero.
    EXPECT_EQ(e.daysLeft(QDate(2031, 3, 10)), 0);
    EXPECT_EQ(e.daysLeft(QDate(2031, 3, 9)), 1);
    EXPECT_EQ(e.daysLeft(QDate(2031, 3, 12)), -2);
    EXPECT_EQ(VaultItem().daysLeft(), std::nullopt);
}

TEST(VaultRecords, WrongKindsOfListsAndObjectsFail) {
    EXPECT_THROW(VaultHome::fromJson(vaultRecordsObj(R"({"folders":{}})")), VaultTypeError);
    EXPECT_THROW(VaultHome::fromJson(vaultRecordsObj(R"({"smart":[]})")), VaultTypeError);
    EXPECT_THROW(VaultSharedPage::fromJson(vaultRecordsObj(R"({"owner":"x"})")), VaultTypeError);
    // Entries that are not objects are skipped without shifting or failing the rest, a null list
    // reads as empty, and a missing usage object reads as zeros.
    const VaultHome h = VaultHome::fromJson(
        vaultRecordsObj(R"({"folders":[{"id":"a"},3,"x",{"id":"b"}],"recent":null,"smart":{"images":"4"}})"));
    EXPECT_EQ(vaultRecordsIds(h.folders), (QStringList{"a", "b"}));
    EXPECT_EQ(h.smart.images, 4);
    EXPECT_EQ(h.usage.quotaBytes, 0);
    const VaultSharedPage p = VaultSharedPage::fromJson(vaultRecordsObj(R"({"owner":{"name":"Sara","accountId":""}})"));
    EXPECT_EQ(p.ownerName, "Sara");
    EXPECT_FALSE(p.ownerAccountId);
}

TEST(VaultRecords, LockReading) {
    EXPECT_EQ(VaultLock::fromJson({}).method, "WALLET_PIN");
    // The method name is matched with its case, and an unknown one falls back to the wallet PIN.
    EXPECT_EQ(VaultLock::fromJson(vaultRecordsObj(R"({"method":"own_pin"})")).method, "WALLET_PIN");
    const VaultLock l = VaultLock::fromJson(vaultRecordsObj(R"({"enabled":true,"method":"OWN_PIN","hasOwnPin":"yes"})"));
    EXPECT_TRUE(l.enabled);
    EXPECT_TRUE(l.usesOwnPin());
    EXPECT_FALSE(l.hasOwnPin);
}

TEST(VaultRecords, CopyWithKeepsOrClears) {
    VaultItem i;
    i.id = QStringLiteral("x");
    i.folderId = QStringLiteral("f");
    i.expiresOn = QDate(2031, 1, 1);
    i.pageCount = 3;
    const VaultItem kept = i.copyWith(QStringLiteral("t"));
    EXPECT_EQ(kept.folderId, i.folderId);
    EXPECT_EQ(kept.expiresOn, i.expiresOn);
    EXPECT_EQ(kept.pageCount, 3);
    // A bare {} leaves a field as it was, while a typed empty optional clears it. Swapping the two
    // forms at a call site compiles but changes the meaning.
    const VaultItem cleared = i.copyWith({}, std::optional<QString>(), {}, {}, std::optional<QDate>());
    EXPECT_FALSE(cleared.folderId);
    EXPECT_FALSE(cleared.expiresOn);

    // The preview holds at most 300 characters of the note: 301 are cut to 300, while exactly 300
    // stay whole. The note itself is kept in full.
    const QString n301(301, QLatin1Char('n'));
    const VaultItem noted = i.copyWith({}, {}, {}, {}, {}, n301);
    EXPECT_EQ(noted.note, n301);
    EXPECT_EQ(noted.notePreview->size(), 300);
    const QString n300(300, QLatin1Char('n'));
    EXPECT_EQ(i.copyWith({}, {}, {}, {}, {}, n300).notePreview, n300);
    EXPECT_TRUE(noted.isNote());

    VaultFolder f = vaultRecordsFolder("a", QStringLiteral("p"));
    EXPECT_FALSE(f.copyWith({}, {}, std::optional<QString>()).parentId);
    EXPECT_EQ(f.copyWith(QStringLiteral("n")).parentId, QStringLiteral("p"));
}

TEST(VaultTree, ParentsUnknownAndLoops) {
    // Three shapes in one tree: the chain a, b, c; a folder whose parent is not in the list; and x
    // and y, which are each other's parent.
    const VaultTree tree({vaultRecordsFolder("a"), vaultRecordsFolder("b", QStringLiteral("a")),
                          vaultRecordsFolder("c", QStringLiteral("b")), vaultRecordsFolder("orphan", QStringLiteral("gone")),
                          vaultRecordsFolder("x", QStringLiteral("y")), vaultRecordsFolder("y", QStringLiteral("x"))});
    // A folder with an unknown parent is shown at the top level, so it stays reachable. The loop
    // has no top, so x and y are missing here and from flat().
    EXPECT_EQ(vaultRecordsIds(tree.under(std::nullopt)), (QStringList{"a", "orphan"}));
    EXPECT_EQ(tree.subtree(QStringLiteral("a")), (QStringList{"a", "b", "c"}));
    // An id the tree does not know still comes back as its own subtree, so the result is never
    // empty for it.
    EXPECT_EQ(tree.subtree(QStringLiteral("nothing")), (QStringList{"nothing"}));
    EXPECT_EQ(tree.subtree(QStringLiteral("x")), (QStringList{"x", "y"}));
    EXPECT_EQ(vaultRecordsIds(tree.pathTo(QStringLiteral("c"))), (QStringList{"a", "b", "c"}));
    EXPECT_EQ(vaultRecordsIds(tree.pathTo(QStringLiteral("orphan"))), (QStringList{"orphan"}));
    // Climbing from x never reaches a root. The walk ends at 20 entries, repeating x and y,
    // instead of stopping at the first folder seen twice.
    EXPECT_EQ(tree.pathTo(QStringLiteral("x")).size(), 20u);
    EXPECT_TRUE(tree.pathTo(std::nullopt).empty());
    QStringList flat;
    // The depth is appended to the id, so one list checks both order and nesting. Children come
    // straight after their parent: c2 stands before orphan0.
    for (const auto& [f, depth] : tree.flat()) flat << f.id + QString::number(depth);
    EXPECT_EQ(flat, (QStringList{"a0", "b1", "c2", "orphan0"}));
}

TEST(VaultFormatting, NaturalCompare) {
    struct Case {
        const char* a;
        const char* b;
        int sign;
    };
    // Runs of digits compare by value, so 10 is above 9 and 007 equals 7, which means a result of
    // 0 does not prove equal texts. The last pair has 20 and 21 digits, more than 64 bits can
    // hold.
    const Case cases[] = {{"img10", "img9", 1}, {"a1", "a1b", -1}, {"A", "a", -1}, {"007", "7", 0},
                          {"file2", "file10", -1}, {"x99999999999999999999", "x100000000000000000000", -1}};
    for (const Case& c : cases) {
        const int r = vaultNaturalCompare(QString::fromLatin1(c.a), QString::fromLatin1(c.b));
        // Only the sign is compared, since the size of the result is not part of the rule.
        EXPECT_EQ((r > 0) - (r < 0), c.sign) << c.a << " vs " << c.b;
    }
}

TEST(VaultFormatting, FolderCountsTakeTheNumbersForm) {
    struct Case {
        qint64 folders, papers;
        bool arabic;
        const char* text;
    };
    // Zero folders are left out, but zero papers are still written. Arabic changes the noun with
    // the number: a singular for 1, a dual for 2, a plural for 5 and the singular again for 12.
    const Case cases[] = {
        {0, 1, false, "1 paper"},           {0, 0, false, "0 papers"},
        {1, 2, false, "1 folder · 2 papers"}, {0, 1, true, "١ ورقة"},
        {0, 2, true, "٢ ورقتان"},           {2, 5, true, "٢ مجلّدان · ٥ أوراق"},
        {0, 12, true, "١٢ ورقة"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(vaultFolderCounts(c.folders, c.papers, c.arabic), QString::fromUtf8(c.text)) << c.text;
}

TEST(VaultFormatting, SizeLabelsDigitsDaysTypes) {
    struct Case {
        qint64 bytes;
        bool arabic;
        const char* label;
    };
    // Units step by 1024. Below 10 a value gets one decimal, unless it is whole: 10199 / 1024 is
    // about 9.96 and rounds to 10.0, while 12700 / 1024 is about 12.4 and shows as 12.
    const Case cases[] = {
        {1023, false, "1023 B"},        {1024, false, "1 KB"},   {1536, false, "1.5 KB"},
        {10199, false, "10.0 KB"},      {12700, false, "12 KB"}, {1572864, false, "1.5 MB"},
        {1073741824LL, true, "١ جيجا"}, {1536, true, "١٫٥ كيلو"}, {12, true, "١٢ بايت"},
    };
    for (const Case& c : cases) EXPECT_EQ(vaultSizeLabel(c.bytes, c.arabic), QString::fromUtf8(c.label)) << c.bytes;
    EXPECT_EQ(vaultDayWire(QDate(2031, 3, 5)), "2031-03-05");
    EXPECT_EQ(vaultDigits(907, true), QString::fromUtf8("٩٠٧"));

    EXPECT_EQ(vaultTypeFromName(QStringLiteral("scan.JPEG")), QStringLiteral("image/jpeg"));
    EXPECT_EQ(vaultTypeFromName(QStringLiteral("notes.txt")), QStringLiteral("text/plain"));
    // Only the part after the last dot counts, in any letter case. The expected type is taken from
    // the table by position, so reordering the table breaks this line.
    EXPECT_EQ(vaultTypeFromName(QStringLiteral("a.b.Docx")), vaultFileTypes()[11].first);
    EXPECT_EQ(vaultTypeFromName(QStringLiteral("x.gz")), std::nullopt);
    EXPECT_EQ(vaultTypeFromName(QStringLiteral("README")), std::nullopt);

    EXPECT_EQ(VaultSortWire::parse(QStringLiteral("old")), VaultSort::oldest);
    // Sort names are matched with their case, and an unknown or empty one gives newest first.
    EXPECT_EQ(VaultSortWire::parse(QStringLiteral("Old")), VaultSort::newest);
    EXPECT_EQ(VaultSortWire::parse(QString()), VaultSort::newest);
    EXPECT_EQ(VaultSortWire::parse(QStringLiteral("mine")), VaultSort::mine);
}
