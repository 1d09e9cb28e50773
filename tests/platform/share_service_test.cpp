/*
 * Tests the desktop share service, which has no share sheet to call: text goes to the clipboard
 * with a short notice, and files are copied into a folder the user picks. The fixture joins the
 * real service to a fake clipboard and a fake picker. Tests queue the picker's answers and then
 * look at the clipboard, the notice or the files on disk.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <sys/stat.h>

#include "app/core/l10n/runtime_localizations.h"
#include "app/core/widgets/app_snack.h"
#include "app/platform/fakes/platform_fakes.h"
#include "app/platform/platform_providers.h"
#include "support/run_task.h"

using platform::ShareOutcome;
using test_support::runTask;

namespace {

class ShareServiceTest : public ::testing::Test {
protected:
    std::shared_ptr<platform::fakes::FakeClipboard> clipboard = std::make_shared<platform::fakes::FakeClipboard>();
    std::shared_ptr<platform::fakes::FakeFilePicker> picker = std::make_shared<platform::fakes::FakeFilePicker>();
    // Built from the two fakes above, so it has to be declared after them: members are initialised
    // in order of declaration.
    std::shared_ptr<platform::ShareService> share = platform::createDesktopShareService(clipboard, picker);
    QTemporaryDir dir;
};

TEST_F(ShareServiceTest, TextGoesToTheClipboardAndTheSnackSaysSo) {
    // The notice is compared word for word, so the language is fixed first. It is set to Arabic at
    // the end, as the setting is shared by the whole process.
    RuntimeLocalizations::use(QStringLiteral("en"));
    QWidget window;
    window.resize(400, 600);
    window.show();
    EXPECT_EQ(runTask(share->shareText(&window, QStringLiteral("https://corvel.example/f/abc"))), ShareOutcome::shared);
    EXPECT_EQ(clipboard->text(), QStringLiteral("https://corvel.example/f/abc"));
    AppSnackBar* bar = AppSnackHost::of(&window)->current();
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->message(), QStringLiteral("Copied to the clipboard"));
    RuntimeLocalizations::use(QStringLiteral("ar"));
}

TEST_F(ShareServiceTest, FilesAreSavedIntoTheChosenFolderWithoutReplacingOrExecBits) {
    const QString src = dir.filePath(QStringLiteral("src.pdf"));
    {
        QFile f(src);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("%PDF-1.7");
    }
    ::chmod(QFile::encodeName(src).constData(), 0755);
    const QString target = dir.filePath(QStringLiteral("out"));
    QDir().mkpath(target);
    {
        // Takes the name Lease.pdf in advance, which forces the service to choose "Lease (2).pdf".
        QFile existing(QDir(target).filePath(QStringLiteral("Lease.pdf")));
        ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
        existing.write("older");
    }
    // Only one folder is queued. The first share uses it up, so the second finds none and acts as
    // if the dialog had been closed.
    picker->folders.append(target);
    // One source is shared under two names, so the saved name must come from the entry and not
    // from the source path. The second name also needs cleaning: a/b:c.pdf becomes a_b_c.pdf.
    const QList<platform::SharedFile> files{{src, QStringLiteral("application/pdf"), QStringLiteral("Lease.pdf")},
                                            {src, QStringLiteral("application/pdf"), QStringLiteral("a/b:c.pdf")}};
    EXPECT_EQ(runTask(share->shareFiles(nullptr, files)), ShareOutcome::shared);

    QFile older(QDir(target).filePath(QStringLiteral("Lease.pdf")));
    ASSERT_TRUE(older.open(QIODevice::ReadOnly));
    EXPECT_EQ(older.readAll(), QByteArray("older"));
    for (const QString& name : {QStringLiteral("Lease (2).pdf"), QStringLiteral("a_b_c.pdf")}) {
        const QString p = QDir(target).filePath(name);
        ASSERT_TRUE(QFile::exists(p)) << name.toStdString();
        struct stat st {};
        ::stat(QFile::encodeName(p).constData(), &st);
        // 0111 covers the execute bits of owner, group and others. The source has mode 0755, so
        // copying its permissions would fail here.
        EXPECT_EQ(st.st_mode & 0111, 0u) << name.toStdString();
    }

    // Closing the folder dialog is reported, not swallowed; nothing to share is an error.
    EXPECT_EQ(runTask(share->shareFiles(nullptr, files)), ShareOutcome::dismissed);
    EXPECT_THROW(runTask(share->shareFiles(nullptr, {})), platform::PlatformError);
}

}  // namespace
