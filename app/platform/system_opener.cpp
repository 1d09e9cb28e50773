/*
 * Decides whether a link or file may be handed to the desktop, and hands it over through
 * QDesktopServices when it may. The rules are plain functions in open_rules that touch neither
 * disk nor window, while the opener class in the unnamed namespace does the file work and asks
 * them first. Bytes take one extra step: they are written to a private file, whose path then goes
 * through the same openFile checks. A file judged a launcher is never passed to the desktop; its
 * contents go to the file picker's save dialog instead.
 */
#include "app/platform/system_opener.h"

#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QPointer>
#include <QSet>

#include "app/platform/file_picker.h"
#include "app/platform/platform_error.h"
#include "app/platform/platform_providers.h"

namespace platform {

// The bytes get no check of their own here: openFile judges the stored file by its name, MIME type
// and first bytes, so its outcome is the outcome of this call, including savedInstead. A name that
// yields nothing usable becomes "file". The written file stays in the private folder whatever the
// outcome. When write throws, openFile is never reached and the exception comes out of the awaited
// task.
QCoro::Task<OpenOutcome> SystemOpener::openBytes(QWidget* context, QByteArray bytes, QString name, QString mimeType,
                                                 QString prefix) {
    const QString path = files_->write(prefix, PrivateFiles::safeNameOr(name, QStringLiteral("file")), bytes);
    auto task = openFile(context, path, mimeType);
    co_return co_await std::move(task);
}

namespace open_rules {

namespace {

// Entries are lower-case and have no dot, because isLauncher lower-cases the text after the last
// dot and looks it up exactly. An entry such as "SH" or ".sh" would never match.
const QSet<QString>& deniedExtensions() {
    static const QSet<QString> s{
        // Linux launchers, packages and scripts
        QStringLiteral("desktop"), QStringLiteral("sh"), QStringLiteral("bash"), QStringLiteral("zsh"),
        QStringLiteral("csh"), QStringLiteral("ksh"), QStringLiteral("fish"), QStringLiteral("run"),
        QStringLiteral("bin"), QStringLiteral("appimage"), QStringLiteral("py"), QStringLiteral("pyc"),
        QStringLiteral("pyw"), QStringLiteral("pl"), QStringLiteral("rb"), QStringLiteral("php"),
        QStringLiteral("jar"), QStringLiteral("deb"), QStringLiteral("rpm"), QStringLiteral("flatpakref"),
        QStringLiteral("snap"), QStringLiteral("so"), QStringLiteral("ko"), QStringLiteral("elf"),
        QStringLiteral("out"), QStringLiteral("command"), QStringLiteral("tool"),
        // Windows and macOS launchers and scripts
        QStringLiteral("exe"), QStringLiteral("com"), QStringLiteral("msi"), QStringLiteral("msp"),
        QStringLiteral("bat"), QStringLiteral("cmd"), QStringLiteral("scr"), QStringLiteral("pif"),
        QStringLiteral("cpl"), QStringLiteral("ps1"), QStringLiteral("psm1"), QStringLiteral("vbs"),
        QStringLiteral("vbe"), QStringLiteral("js"), QStringLiteral("jse"), QStringLiteral("wsf"),
        QStringLiteral("wsh"), QStringLiteral("hta"), QStringLiteral("lnk"), QStringLiteral("reg"),
        QStringLiteral("dll"), QStringLiteral("app"), QStringLiteral("apk"), QStringLiteral("dmg"),
        QStringLiteral("pkg"), QStringLiteral("url"), QStringLiteral("scf"), QStringLiteral("inf"),
    };
    return s;
}

// Files a desktop's handlers run rather than show: Java Web Start, Python zip
// applications, interpreters registered for their scripts, Windows installers and scripts
// that Wine takes, application bundles and store packages.
const QSet<QString>& desktopRunsExtensions() {
    static const QSet<QString> s{
        QStringLiteral("jnlp"), QStringLiteral("pyz"), QStringLiteral("pyzw"), QStringLiteral("pyo"),
        QStringLiteral("class"), QStringLiteral("tcl"), QStringLiteral("tk"), QStringLiteral("lua"),
        QStringLiteral("exp"), QStringLiteral("tcsh"), QStringLiteral("mjs"), QStringLiteral("cjs"),
        QStringLiteral("love"), QStringLiteral("kwinscript"), QStringLiteral("plasmoid"), QStringLiteral("flatpak"),
        QStringLiteral("flatpakrepo"), QStringLiteral("appx"), QStringLiteral("appxbundle"), QStringLiteral("msix"),
        QStringLiteral("msixbundle"), QStringLiteral("application"), QStringLiteral("appref-ms"), QStringLiteral("gadget"),
        QStringLiteral("msc"), QStringLiteral("mst"), QStringLiteral("ws"), QStringLiteral("wsc"),
        QStringLiteral("sct"), QStringLiteral("vb"), QStringLiteral("ps1xml"), QStringLiteral("psc1"),
        QStringLiteral("psd1"), QStringLiteral("scpt"), QStringLiteral("applescript"), QStringLiteral("workflow"),
        QStringLiteral("action"), QStringLiteral("ahk"), QStringLiteral("au3"), QStringLiteral("xbe"),
        QStringLiteral("x86_64"), QStringLiteral("aarch64"),
    };
    return s;
}

// MIME counterpart of desktopRunsExtensions; it catches such files when the type is declared by
// the caller or found from the content and the name says nothing.
const QStringList& desktopRunsMimeTypes() {
    static const QStringList l{
        QStringLiteral("application/x-java-jnlp-file"), QStringLiteral("application/x-java"),
        QStringLiteral("application/x-ms-application"), QStringLiteral("application/x-ms-ne-executable"),
        QStringLiteral("application/x-mswinurl"), QStringLiteral("application/vnd.flatpak"),
        QStringLiteral("application/vnd.flatpak.ref"), QStringLiteral("application/vnd.flatpak.repo"),
        QStringLiteral("application/vnd.snap"), QStringLiteral("application/x-love-game"),
        QStringLiteral("text/x-tcl"), QStringLiteral("text/x-lua"), QStringLiteral("application/x-tcl"),
        QStringLiteral("application/x-python-bytecode"),
    };
    return l;
}

const QStringList& deniedMimeTypes() {
    static const QStringList l{
        QStringLiteral("application/x-desktop"), QStringLiteral("application/x-executable"),
        QStringLiteral("application/x-pie-executable"), QStringLiteral("application/x-sharedlib"),
        QStringLiteral("application/x-shellscript"), QStringLiteral("application/x-appimage"),
        QStringLiteral("application/vnd.appimage"), QStringLiteral("application/x-iso9660-appimage"),
        QStringLiteral("application/x-ms-dos-executable"), QStringLiteral("application/x-msdownload"),
        QStringLiteral("application/x-msi"), QStringLiteral("application/x-ms-shortcut"),
        QStringLiteral("application/java-archive"), QStringLiteral("application/x-java-archive"),
        QStringLiteral("text/x-python"), QStringLiteral("text/x-python3"), QStringLiteral("application/x-perl"),
        QStringLiteral("text/x-perl"), QStringLiteral("application/x-ruby"), QStringLiteral("application/x-php"),
        QStringLiteral("application/x-bat"), QStringLiteral("application/x-csh"),
        QStringLiteral("application/vnd.debian.binary-package"), QStringLiteral("application/x-rpm"),
        QStringLiteral("application/x-executable-script"), QStringLiteral("text/javascript"),
        QStringLiteral("application/javascript"), QStringLiteral("application/x-powershell"),
    };
    return l;
}

// An unknown MIME name gives an invalid type, which counts as not denied, so the other checks in
// isLauncher have to decide. inherits also matches subtypes and aliases, so a type derived from a
// listed one is denied without an entry of its own.
bool deniedMime(const QMimeType& type) {
    if (!type.isValid()) return false;
    for (const QStringList* list : {&deniedMimeTypes(), &desktopRunsMimeTypes()})
        for (const QString& denied : *list)
            if (type.inherits(denied)) return true;
    return false;
}

}  // namespace

bool isAllowedLink(const QUrl& url, const QStringList& extraSchemes) {
    if (!url.isValid() || url.isRelative()) return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("https")) return !url.host().isEmpty();
    for (const QString& s : extraSchemes)
        if (s.toLower() == scheme) return true;
    return false;
}

// Each check can only add a denial: a harmless declared MIME type never clears a name or content
// that another check denies. An empty mimeType or head just skips its own check.
bool isLauncher(const QString& name, const QString& mimeType, const QByteArray& head) {
    const QString base = picked::baseName(name);
    // Only the last extension counts: "report.pdf.SH" gives "sh" and is denied, "notes.sh.txt"
    // gives "txt" and goes on to the MIME checks. A name that is all extension, like ".sh", has
    // its dot at 0 and is still looked up, hence >= 0. A trailing dot gives an empty extension,
    // which matches nothing.
    const int dot = base.lastIndexOf(QLatin1Char('.'));
    if (dot >= 0) {
        const QString extension = base.mid(dot + 1).toLower();
        if (deniedExtensions().contains(extension) || desktopRunsExtensions().contains(extension)) return true;
    }
    static const QMimeDatabase db;
    if (!mimeType.isEmpty() && deniedMime(db.mimeTypeForName(mimeType.trimmed().toLower()))) return true;
    // One file name can match several MIME types, so all candidates are tested and a single denied
    // one is enough.
    for (const QMimeType& t : db.mimeTypesForFileName(base))
        if (deniedMime(t)) return true;
    // The content decides for a launcher under an innocent name (xdg-open may sniff it).
    if (!head.isEmpty() && deniedMime(db.mimeTypeForData(head))) return true;
    return false;
}

}  // namespace open_rules

namespace {

class QtSystemOpener : public SystemOpener {
public:
    QtSystemOpener(std::shared_ptr<PrivateFiles> files, std::shared_ptr<FilePicker> picker)
        : SystemOpener(std::move(files)), picker_(std::move(picker)) {}

    // refused means the rules turned the link away and the desktop was never asked; failed means
    // it was asked and did not accept.
    QCoro::Task<OpenOutcome> openLink(QUrl url, QStringList extraSchemes) override {
        if (!open_rules::isAllowedLink(url, extraSchemes)) co_return OpenOutcome::refused;
        co_return QDesktopServices::openUrl(url) ? OpenOutcome::opened : OpenOutcome::failed;
    }

    // The folder check comes before the disk is looked at, so a path outside the private folder
    // gives refused whether or not it exists. After that, a missing file, a directory or an
    // unreadable file gives failed.
    QCoro::Task<OpenOutcome> openFile(QWidget* context, QString path, QString mimeType) override {
        if (!privateFiles()->contains(path)) co_return OpenOutcome::refused;
        const QFileInfo info(path);
        // isFile follows symbolic links, so a link inside the folder that points to a file
        // elsewhere would pass it; the separate isSymLink test stops that.
        if (info.isSymLink() || !info.isFile()) co_return OpenOutcome::failed;
        QFile in(path);
        if (!in.open(QIODevice::ReadOnly)) co_return OpenOutcome::failed;
        // peek leaves the read position at the start, so the readAll below still returns the whole
        // file and not just what follows the first 4096 bytes. For an empty file the head is
        // empty, and name and MIME type decide alone.
        if (open_rules::isLauncher(info.fileName(), mimeType, in.peek(4096))) {
            // Never run: the user may keep it, and run it later on purpose.
            const QByteArray bytes = in.readAll();
            in.close();
            // The local copy keeps the picker alive while the dialog is open, even if this opener
            // is destroyed meanwhile. No member is used after the wait.
            auto picker = picker_;
            const auto saved = co_await picker->saveFile(context, info.fileName(), bytes, mimeType);
            co_return saved ? OpenOutcome::savedInstead : OpenOutcome::saveCancelled;
        }
        in.close();
        // A file URL needs an absolute path, so a relative one is resolved first. opened only says
        // that the desktop took the request, not that an application showed the file.
        co_return QDesktopServices::openUrl(QUrl::fromLocalFile(info.absoluteFilePath())) ? OpenOutcome::opened
                                                                                          : OpenOutcome::failed;
    }

private:
    std::shared_ptr<FilePicker> picker_;
};

}  // namespace

// The only way to get the Qt opener from outside, as its class is local to this source. The picker
// is used only for launchers, but openFile calls it without a null check, so it must be set.
std::shared_ptr<SystemOpener> createQtSystemOpener(std::shared_ptr<PrivateFiles> files,
                                                   std::shared_ptr<FilePicker> picker) {
    return std::make_shared<QtSystemOpener>(std::move(files), std::move(picker));
}

}  // namespace platform
