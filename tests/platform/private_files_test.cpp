/*
 * Checks the store for private files on a real file system: names are cleaned, folders and files
 * get owner-only modes, and existing files are never overwritten. Each test builds PrivateFiles on
 * a root inside its own temporary folder, which leaves room beside the root for files that must
 * stay untouched. Writes go either through makeFolder() and writeFile(), or through write(), which
 * does both. The last test reaches the store through the provider container and runs the module's
 * sign-out step on it.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sys/stat.h>

#include "app/core/bootstrap/feature_module.h"
#include "app/core/di/provider_container.h"
#include "app/platform/platform_error.h"
#include "app/platform/platform_module.h"
#include "app/platform/platform_providers.h"
#include "app/platform/private_files.h"
#include "support/run_task.h"

using platform::PlatformError;
using platform::PrivateFiles;

namespace {

// Uses lstat(), so a link reports its own mode and not that of its target. The mask keeps the
// set-id and sticky bits as well, so an unexpected one breaks the comparison. The error value
// 0xFFFF lies above the largest masked mode, 07777, and can't be mistaken for one.
unsigned modeOf(const QString& path) {
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0) return 0xFFFF;
    return st.st_mode & 07777;
}

// A file that can't be opened gives a marker text, which keeps it apart from an empty file.
QString readAll(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return QStringLiteral("<unreadable>");
    return QString::fromUtf8(f.readAll());
}

// An empty out means the name is refused, not that it is cleaned to an empty string.
struct SafeNameCase {
    QString in;
    std::optional<QString> out;
};

TEST(PrivateFilesTest, SafeNameTable) {
    // 300 letters and ".pdf" make 304 characters. Shortening keeps the last 120, that is 116
    // letters and the extension, so the file type survives.
    const QString longName = QString(300, QLatin1Char('n')) + QStringLiteral(".pdf");
    // Each forbidden character becomes one underscore and runs are not merged: <a>|"b"* turns into
    // _a___b__. Outer spaces are trimmed before the check for "." and "..", which is why " .. " is
    // refused, while "..." is an ordinary name.
    const std::vector<SafeNameCase> cases{
        {QStringLiteral("report:final?.pdf"), QStringLiteral("report_final_.pdf")},
        {QStringLiteral("a/b\\c.txt"), QStringLiteral("a_b_c.txt")},
        {QStringLiteral("../../etc/passwd"), QStringLiteral(".._.._etc_passwd")},
        {QStringLiteral("  spaced name.txt  "), QStringLiteral("spaced name.txt")},
        {QStringLiteral("tab\there\x01.txt"), QStringLiteral("tab_here_.txt")},
        {QStringLiteral("<a>|\"b\"*"), QStringLiteral("_a___b__")},
        {QStringLiteral(".hidden"), QStringLiteral(".hidden")},
        {QStringLiteral("..."), QStringLiteral("...")},
        {QStringLiteral("."), std::nullopt},
        {QStringLiteral(".."), std::nullopt},
        {QStringLiteral(" .. "), std::nullopt},
        {QString(), std::nullopt},
        {QStringLiteral("   "), std::nullopt},
        {longName, longName.right(120)},
    };
    for (const auto& c : cases) {
        const auto got = PrivateFiles::safeName(c.in);
        EXPECT_EQ(got, c.out) << c.in.toStdString();
        if (got) {
            EXPECT_LE(got->size(), PrivateFiles::kMaxNameLength);
            EXPECT_FALSE(got->contains(QLatin1Char('/')));
        }
    }
    EXPECT_TRUE(PrivateFiles::safeName(longName)->endsWith(QStringLiteral(".pdf")));
    // safeNameOr() turns a refusal into the given fallback, for callers that need some name.
    EXPECT_EQ(PrivateFiles::safeNameOr(QStringLiteral(".."), QStringLiteral("attachment")), QStringLiteral("attachment"));
}

TEST(PrivateFilesTest, FoldersAndFilesAreOwnerOnlyAndNeverReplaced) {
    QTemporaryDir base;
    // Neither "cache" nor "private" exists yet, so the store has to create the whole path.
    PrivateFiles files(base.filePath(QStringLiteral("cache/private")));
    const QString folder = files.makeFolder(QStringLiteral("vault_"));
    EXPECT_EQ(modeOf(files.root()), 0700u);
    EXPECT_EQ(modeOf(folder), 0700u);
    EXPECT_TRUE(QFileInfo(folder).fileName().startsWith(QStringLiteral("vault_")));

    // Two papers of one action with the same title keep apart.
    const QString a = files.writeFile(folder, QStringLiteral("Contract.pdf"), "first");
    const QString b = files.writeFile(folder, QStringLiteral("Contract.pdf"), "second");
    EXPECT_EQ(QFileInfo(a).fileName(), QStringLiteral("Contract.pdf"));
    // The counter goes before the extension, so the second file still opens as a PDF.
    EXPECT_EQ(QFileInfo(b).fileName(), QStringLiteral("Contract (2).pdf"));
    EXPECT_EQ(readAll(a), QStringLiteral("first"));
    EXPECT_EQ(modeOf(a), 0600u);
    EXPECT_EQ(modeOf(b), 0600u);

    // A link planted under the name is not followed: the outside file stays untouched.
    const QString outside = base.filePath(QStringLiteral("outside.txt"));
    QFile o(outside);
    ASSERT_TRUE(o.open(QIODevice::WriteOnly));
    o.write("keep");
    o.close();
    // The link takes the name x.txt, so the store must treat it as used and move on to "x
    // (2).txt". Opening it for writing would have changed outside.txt.
    ASSERT_TRUE(QFile::link(outside, QDir(folder).filePath(QStringLiteral("x.txt"))));
    const QString c = files.writeFile(folder, QStringLiteral("x.txt"), "new");
    EXPECT_EQ(QFileInfo(c).fileName(), QStringLiteral("x (2).txt"));
    EXPECT_EQ(readAll(outside), QStringLiteral("keep"));
}

TEST(PrivateFilesTest, RefusesBadNamesForeignFoldersAndAForeignRoot) {
    QTemporaryDir base;
    PrivateFiles files(base.filePath(QStringLiteral("private")));
    const QString folder = files.makeFolder(QStringLiteral("x_"));
    // Turns the outcome into a string that can be compared. Other exception types pass through and
    // fail the test, and "no error" matches none of the codes expected below.
    auto codeOf = [](auto&& fn) {
        try {
            fn();
        } catch (const PlatformError& e) {
            return e.code();
        }
        return QStringLiteral("no error");
    };
    EXPECT_EQ(codeOf([&] { files.writeFile(folder, QStringLiteral(".."), "x"); }), QStringLiteral("refused"));
    // The parent of the root exists and is writable, so the refusal comes from the store's own
    // rule and not from the file system.
    EXPECT_EQ(codeOf([&] { files.writeFile(base.path(), QStringLiteral("a.txt"), "x"); }), QStringLiteral("refused"));
    // The text of this path begins with a valid folder, but the two steps up lead out of the root
    // to base. A plain prefix check would accept it.
    EXPECT_EQ(codeOf([&] { files.writeFile(folder + QStringLiteral("/../.."), QStringLiteral("a.txt"), "x"); }),
              QStringLiteral("refused"));
    // Both refused writes would have ended at this same path, so one check covers them.
    EXPECT_FALSE(QFile::exists(base.filePath(QStringLiteral("a.txt"))));

    // Someone else's link in the root's place is not written into.
    QTemporaryDir elsewhere;
    const QString linkedRoot = base.filePath(QStringLiteral("linked"));
    ASSERT_TRUE(QFile::link(elsewhere.path(), linkedRoot));
    PrivateFiles hijacked(linkedRoot);
    // The code is "failed" here, not "refused": name and folder are fine, but the root can't be
    // used.
    EXPECT_EQ(codeOf([&] { hijacked.write(QStringLiteral("p_"), QStringLiteral("a.txt"), "x"); }), QStringLiteral("failed"));
    // Not even the "p_" folder may have been created through the link.
    EXPECT_TRUE(QDir(elsewhere.path()).isEmpty());

    // A root left readable by others is tightened on use.
    const QString loose = base.filePath(QStringLiteral("loose"));
    QDir().mkpath(loose);
    ::chmod(QFile::encodeName(loose).constData(), 0755);
    // Asking for root() is enough to bring the mode from 0755 to 0700; no write is needed.
    EXPECT_EQ(modeOf(PrivateFiles(loose).root()), 0700u);
}

TEST(PrivateFilesTest, ContainsAndRemoveStayInside) {
    QTemporaryDir base;
    PrivateFiles files(base.filePath(QStringLiteral("private")));
    const QString path = files.write(QStringLiteral("open_"), QStringLiteral("a.pdf"), "%PDF-1.7");
    const QString folder = QFileInfo(path).absolutePath();
    EXPECT_TRUE(files.contains(path));
    EXPECT_FALSE(files.contains(files.root()));
    // With the step up resolved, this is a neighbour called private2. Its path starts with the
    // same letters as the root, so the comparison has to respect folder borders.
    EXPECT_FALSE(files.contains(files.root() + QStringLiteral("/../private2/x")));
    EXPECT_FALSE(files.contains(base.path()));

    const QString outside = base.filePath(QStringLiteral("keep.txt"));
    // Creates an empty file; the temporary QFile closes it at the end of the statement.
    QFile(outside).open(QIODevice::WriteOnly);
    EXPECT_FALSE(files.remove(outside));
    EXPECT_TRUE(QFile::exists(outside));

    // Handing one file on and removing it takes its folder too.
    EXPECT_TRUE(files.remove(path));
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_FALSE(QFileInfo::exists(folder));
    // Clearing up stops at the root, which stays for later writes.
    EXPECT_TRUE(QFileInfo::exists(files.root()));
}

TEST(PrivateFilesTest, SignOutStepEmptiesThePrivateFolder) {
    QTemporaryDir base;
    auto files = std::make_shared<PrivateFiles>(base.filePath(QStringLiteral("private")));
    const QString a = files->write(QStringLiteral("chat_"), QStringLiteral("a.jpg"), "x");
    const QString b = files->write(QStringLiteral("vault_"), QStringLiteral("b.pdf"), "y");
    const QString outside = base.filePath(QStringLiteral("neighbour.txt"));
    QFile(outside).open(QIODevice::WriteOnly);

    // The override makes the sign-out step work on this test's store instead of the one the
    // provider would build.
    di::ProviderContainer container({platform::privateFilesProvider.overrideWithValue(files)});
    std::vector<SignOutStep> steps;
    platform::platformModule().addSignOutSteps(steps);
    // Stops the test if the list is empty, since front() on an empty vector is undefined.
    ASSERT_EQ(steps.size(), 1u);
    test_support::runTask(steps.front().run(container));

    EXPECT_FALSE(QFile::exists(a));
    EXPECT_FALSE(QFile::exists(b));
    // An empty root shows that the chat_ and vault_ folders went too, not just the files in them.
    EXPECT_TRUE(QDir(files->root()).isEmpty());
    EXPECT_TRUE(QFile::exists(outside));
    // The folder is usable again for the next user.
    EXPECT_TRUE(QFile::exists(files->write(QStringLiteral("next_"), QStringLiteral("c.txt"), "z")));
}

}  // namespace
