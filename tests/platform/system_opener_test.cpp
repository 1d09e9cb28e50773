/*
 * Tests what may be handed to the desktop to open: the launcher and link rules as tables, then the
 * opener that applies them. SchemeHandlers redirects QDesktopServices to a sink, so nothing really
 * opens and the recorded URLs show what got through. Files must lie in the private folder;
 * launcher content goes to a save dialog, played by the fake picker. The tests therefore check the
 * returned outcome together with the sink.
 */
#include <gtest/gtest.h>

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sys/stat.h>

#include "app/platform/fakes/platform_fakes.h"
#include "app/platform/platform_providers.h"
#include "support/run_task.h"

using platform::OpenOutcome;
namespace open_rules = platform::open_rules;

namespace {

// Stands in for the desktop's handlers: records what the system was asked to open.
class UrlSink : public QObject {
    Q_OBJECT
public:
    QList<QUrl> urls;
public Q_SLOTS:
    void open(const QUrl& url) { urls.append(url); }
};

// Handlers are registered for the whole process. Schemes that should be refused are caught as
// well, so a link let through by mistake shows up in the sink and doesn't reach the desktop. The
// destructor body runs before sink is destroyed, so no handler is left pointing at a dead object.
struct SchemeHandlers {
    UrlSink sink;
    SchemeHandlers() {
        for (const char* s : {"https", "http", "file", "tel", "javascript"})
            QDesktopServices::setUrlHandler(QString::fromLatin1(s), &sink, "open");
    }
    ~SchemeHandlers() {
        for (const char* s : {"https", "http", "file", "tel", "javascript"})
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(s));
    }
};

TEST(LauncherRulesTest, DeniedLauncherTable) {
    struct Case {
        const char* name;
        // The first bytes of the file; empty means that only name and type can decide.
        QByteArray head;
        const char* mime;
        bool denied;
    };
    // Any one of name, type or content is enough to deny. Case is ignored and the last extension
    // counts: archive.tar.SH is denied, shell.sh.pdf is not, and a file simply called exe has no
    // extension at all. The ELF bytes are written as two literals because E is a hex digit and
    // would otherwise join the \x7f escape.
    const std::vector<Case> cases{
        {"install.desktop", {}, "", true},
        {"setup.sh", {}, "", true},
        {"driver.run", {}, "", true},
        {"Tool.AppImage", {}, "", true},
        {"tool.py", {}, "", true},
        {"app.jar", {}, "", true},
        {"setup.EXE", {}, "", true},
        {"archive.tar.SH", {}, "", true},
        {"run.bat", {}, "", true},
        {"C:\\Users\\x\\evil.ps1", {}, "", true},
        // What the desktop's handlers would run: Java Web Start, Python zip applications,
        // registered interpreters, Windows bundles under Wine, store packages.
        {"launch.jnlp", {}, "", true},
        {"tool.PYZ", {}, "", true},
        {"gui.pyzw", {}, "", true},
        {"Main.class", {}, "", true},
        {"script.tcl", {}, "", true},
        {"init.lua", {}, "", true},
        {"app.mjs", {}, "", true},
        {"game.love", {}, "", true},
        {"setup.msix", {}, "", true},
        {"deploy.application", {}, "", true},
        {"org.app.flatpakrepo", {}, "", true},
        {"macro.ahk", {}, "", true},
        {"launch", {}, "application/x-java-jnlp-file", true},
        // An innocent name over launcher content, or a launcher type given by the sender.
        {"invoice.pdf", "#!/bin/sh\nrm -rf ~\n", "", true},
        {"photo", QByteArray("\x7f" "ELF\x02\x01\x01", 7), "", true},
        {"report.txt", "hello", "application/x-desktop", true},
        // Papers stay papers.
        {"report.pdf", "%PDF-1.7\n", "application/pdf", false},
        {"photo.jpg", QByteArray("\xff\xd8\xff\xe0", 4), "image/jpeg", false},
        {"notes.txt", "just words", "text/plain", false},
        {"sheet.xlsx", {}, "", false},
        {"exe", {}, "", false},
        {"shell.sh.pdf", "%PDF-1.4", "", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(open_rules::isLauncher(QString::fromUtf8(c.name), QString::fromLatin1(c.mime), c.head), c.denied)
            << c.name;
}

TEST(LauncherRulesTest, LinkSchemeTable) {
    struct Case {
        const char* url;
        // Schemes the caller allows for this link in addition to https.
        QStringList extra;
        bool allowed;
    };
    const std::vector<Case> cases{
        {"https://example.com/a?b=1", {}, true},
        {"HTTPS://EXAMPLE.COM", {}, true},
        {"http://example.com", {}, false},
        {"javascript:alert(1)", {}, false},
        {"file:///etc/passwd", {}, false},
        {"https:///no-host", {}, false},
        {"/relative/path", {}, false},
        {"tel:+201001234567", {}, false},
        {"tel:+201001234567", {QStringLiteral("tel")}, true},
        {"MAILTO:a@b.c", {QStringLiteral("mailto")}, true},
        {"corvelpay://deal/1", {QStringLiteral("tel")}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(open_rules::isAllowedLink(QUrl(QString::fromLatin1(c.url)), c.extra), c.allowed) << c.url;
}

// Members depend on their order: the store needs base, and the opener needs the store and the
// picker. Destruction runs backwards, so the URL handlers are removed first and the temporary
// folder goes last.
class SystemOpenerTest : public ::testing::Test {
protected:
    QTemporaryDir base;
    std::shared_ptr<platform::PrivateFiles> files =
        std::make_shared<platform::PrivateFiles>(base.filePath(QStringLiteral("private")));
    std::shared_ptr<platform::fakes::FakeFilePicker> picker = std::make_shared<platform::fakes::FakeFilePicker>();
    std::shared_ptr<platform::SystemOpener> opener = platform::createQtSystemOpener(files, picker);
    SchemeHandlers handlers;
};

TEST_F(SystemOpenerTest, LinksOpenOnlyWhenAllowed) {
    using test_support::runTask;
    EXPECT_EQ(runTask(opener->openLink(QUrl(QStringLiteral("https://wa.me/?text=hi")))), OpenOutcome::opened);
    EXPECT_EQ(runTask(opener->openLink(QUrl(QStringLiteral("http://wa.me/")))), OpenOutcome::refused);
    EXPECT_EQ(runTask(opener->openLink(QUrl(QStringLiteral("javascript:alert(1)")))), OpenOutcome::refused);
    EXPECT_EQ(runTask(opener->openLink(QUrl(QStringLiteral("tel:+20100")), {QStringLiteral("tel")})), OpenOutcome::opened);
    // Two of the four links were allowed, and only those may have reached the system, in the order
    // of the calls.
    ASSERT_EQ(handlers.sink.urls.size(), 2);
    EXPECT_EQ(handlers.sink.urls[0].host(), QStringLiteral("wa.me"));
    EXPECT_EQ(handlers.sink.urls[1].scheme(), QStringLiteral("tel"));
}

TEST_F(SystemOpenerTest, FilesOpenOnlyFromThePrivateFolder) {
    using test_support::runTask;
    const auto outcome = runTask(opener->openBytes(nullptr, "%PDF-1.7\n", QStringLiteral("report:final?.pdf"),
                                                   QStringLiteral("application/pdf"), QStringLiteral("vault_open_")));
    EXPECT_EQ(outcome, OpenOutcome::opened);
    ASSERT_EQ(handlers.sink.urls.size(), 1);
    // The path is taken from the URL the system received, so the checks below look at the file
    // that would really be opened.
    const QString written = handlers.sink.urls[0].toLocalFile();
    // Both the colon and the question mark became underscores, the same cleaning the private store
    // applies to its names.
    EXPECT_EQ(QFileInfo(written).fileName(), QStringLiteral("report_final_.pdf"));
    EXPECT_TRUE(files->contains(written));

    // A file elsewhere is never handed to the system.
    const QString outside = base.filePath(QStringLiteral("elsewhere.pdf"));
    QFile f(outside);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("%PDF-1.7");
    f.close();
    EXPECT_EQ(runTask(opener->openFile(nullptr, outside, {})), OpenOutcome::refused);
    // The path begins with the private root but resolves to elsewhere.pdf, which exists, so the
    // refusal isn't due to a missing file.
    EXPECT_EQ(runTask(opener->openFile(nullptr, files->root() + QStringLiteral("/../elsewhere.pdf"), {})),
              OpenOutcome::refused);
    // Still the one URL from openBytes(): neither refused file was passed on.
    EXPECT_EQ(handlers.sink.urls.size(), 1);
}

TEST_F(SystemOpenerTest, LaunchersAreOfferedForSavingWithoutTheExecBit) {
    using test_support::runTask;
    const QString target = base.filePath(QStringLiteral("saved-install.sh"));
    // An old executable file at the chosen place must not lend its mode to the new one.
    QFile old(target);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
    old.close();
    ::chmod(QFile::encodeName(target).constData(), 0755);
    // One save path is queued. The first launcher uses it, and the second finds none, which counts
    // as a cancelled dialog.
    picker->savePaths.append(target);

    // No type is given, so the name install.sh and the "#!" at the start are what mark this as a
    // launcher.
    EXPECT_EQ(runTask(opener->openBytes(nullptr, "#!/bin/sh\necho hi\n", QStringLiteral("install.sh"), {})),
              OpenOutcome::savedInstead);
    EXPECT_TRUE(handlers.sink.urls.isEmpty());
    ASSERT_EQ(picker->saved.size(), 1);
    // The dialog is offered the original file name, although the chosen target has another.
    EXPECT_EQ(picker->saved[0].first, QStringLiteral("install.sh"));
    QFile saved(target);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), QByteArray("#!/bin/sh\necho hi\n"));
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(target).constData(), &st), 0);
    // The old file had mode 0755. Writing into it in place would have kept those bits, so this
    // shows that the new file doesn't inherit them.
    EXPECT_EQ(st.st_mode & 0111, 0u);

    // A script disguised as a paper is caught by its content; closing the dialog saves nothing.
    EXPECT_EQ(runTask(opener->openBytes(nullptr, "#!/usr/bin/env python3\nimport os\n", QStringLiteral("invoice.pdf"),
                                        QStringLiteral("application/pdf"))),
              OpenOutcome::saveCancelled);
    // After both launchers the sink is still empty: neither saving nor cancelling falls back to
    // opening.
    EXPECT_TRUE(handlers.sink.urls.isEmpty());
}

}  // namespace

#include "system_opener_test.moc"
