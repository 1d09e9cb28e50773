/*
 * Keeps temporary files below a single root folder and refuses to write or delete outside it. A
 * write goes from makeFolder, which has root() create and check the root, to writeFile, which
 * cleans the name, compares resolved paths and creates the file. The root path is the only state,
 * so two objects with the same root act on the same folder; the clearing at exit relies on that.
 * Queries and deletions use the stored path and never create the root.
 */
#include "app/platform/private_files.h"
#include "app/platform/platform_failure.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cerrno>

#include "app/platform/exclusive_file.h"
#include "app/platform/platform_error.h"

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace platform {

namespace {

// The home folder is used only when Qt reports no cache location. A cache of "/home/u/.cache/app"
// gives "/home/u/.cache/app/private".
QString defaultRoot() {
    QString base = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    if (base.isEmpty()) base = QDir::home().filePath(QStringLiteral(".cache/ovalo"));
    return QDir(base).filePath(QStringLiteral("private"));
}

[[noreturn]] void failPrivate(const QString& what, const FailurePlace& at = FailurePlace::current()) {
    throwServiceFailure(what, at);
}

// The resolved form of a path, also for one that does not exist yet.
QString resolvedPath(const QString& path) {
    // canonicalFilePath returns an empty string for a path that does not exist, which is what
    // sends such a path on to the search below.
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    if (!canonical.isEmpty()) return canonical;
    // Resolve the nearest existing parent, then append the rest.
    QString abs = QDir::cleanPath(info.absoluteFilePath());
    QString rest;
    QString cur = abs;
    // Each round moves the last part of the path from `cur` to `rest`. With "/c/private" present
    // and "/c/private/a/b.txt" asked for, `rest` becomes "/b.txt", then "/a/b.txt", and `cur`
    // stops at "/c/private", whose resolved form gets `rest` appended.
    while (!cur.isEmpty() && !QFileInfo::exists(cur)) {
        const int slash = cur.lastIndexOf(QLatin1Char('/'));
        if (slash < 0) return abs;
        rest = cur.mid(slash) + rest;
        cur = cur.left(slash);
        // An empty `cur` means that nothing below "/" exists, so there is no link to resolve.
        if (cur.isEmpty()) return abs;
    }
    const QString base = QFileInfo(cur).canonicalFilePath();
    return base.isEmpty() ? abs : QDir::cleanPath(base + rest);
}

}  // namespace

PrivateFiles::PrivateFiles(QString root) : root_(root.isEmpty() ? defaultRoot() : QDir::cleanPath(std::move(root))) {}

// Works in a fixed order: trim, replace, shorten, then test. " a/b:c.txt " becomes "a_b_c.txt",
// and "../x" becomes ".._x", one plain name instead of a path.
std::optional<QString> PrivateFiles::safeName(const QString& name) {
    QString out = name.trimmed();
    static const QString reserved = QStringLiteral("\\/:*?\"<>|");
    for (QChar& c : out)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F || reserved.contains(c)) c = QLatin1Char('_');
    // A name of 130 characters loses its first 10. The cut can expose a blank at the new start,
    // hence the second trim.
    if (out.size() > kMaxNameLength) out = out.right(kMaxNameLength).trimmed();
    if (out.isEmpty() || out == QLatin1String(".") || out == QLatin1String("..")) return std::nullopt;
    return out;
}

QString PrivateFiles::safeNameOr(const QString& name, const QString& fallback) {
    if (auto s = safeName(name)) return *s;
    // The fallback passes the same rules as the name, so a refused fallback ends as "file".
    return safeName(fallback).value_or(QStringLiteral("file"));
}

QString PrivateFiles::root() const {
#ifdef Q_OS_UNIX
    // mkdir makes one level only, so the parents must exist first.
    QDir().mkpath(QFileInfo(root_).absolutePath());
    const QByteArray native = QFile::encodeName(root_);
    // An existing entry is no error here; the lstat check that follows decides whether it is
    // acceptable.
    if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST) failPrivate(QStringLiteral("cannot create %1").arg(root_));
    struct stat st {};
    // A link or someone else's folder in our place is not ours to write into.
    if (::lstat(native.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid())
        failPrivate(QStringLiteral("%1 is not an owner-only folder").arg(root_));
    // An own folder that is too open, 0755 for example, is tightened to 0700 and then used.
    if ((st.st_mode & 0777) != 0700 && ::chmod(native.constData(), 0700) != 0)
        failPrivate(QStringLiteral("cannot restrict %1").arg(root_));
#else
    if (!QDir().mkpath(root_)) failPrivate(QStringLiteral("cannot create %1").arg(root_));
    QFile::setPermissions(root_, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
#endif
    return root_;
}

QString PrivateFiles::makeFolder(const QString& prefix) const {
    const QString r = root();
    // Cleaning the prefix keeps a slash in it from pointing the template at another folder.
    const QString stem = safeNameOr(prefix, QStringLiteral("f"));
    // QTemporaryDir makes the folder with mode 0700 and a name no one else picked.
    QTemporaryDir dir(QDir(r).filePath(stem + QStringLiteral("XXXXXX")));
    if (!dir.isValid()) failPrivate(QStringLiteral("cannot create a folder in %1").arg(r));
    // Without this the destructor of `dir` would delete the new folder as the method returns.
    dir.setAutoRemove(false);
    return dir.path();
}

QString PrivateFiles::writeFile(const QString& folder, const QString& name, const QByteArray& bytes) const {
    const auto safe = safeName(name);
    if (!safe) throw PlatformError(QString::fromLatin1(codes::kRefused), QStringLiteral("bad file name"));
    // Both sides are resolved, so a link somewhere in the cache path does not make a valid folder
    // look foreign.
    const QString r = resolvedPath(root());
    const QString f = resolvedPath(folder);
    // The added slash stops "/c/private2" from passing as part of "/c/private". The root itself is
    // accepted here, while contains() rejects it.
    if (f != r && !f.startsWith(r + QLatin1Char('/')))
        throw PlatformError(QString::fromLatin1(codes::kRefused), QStringLiteral("folder outside the private folder"));
    return writeExclusiveFile(f, *safe, bytes, 0600);
}

QString PrivateFiles::write(const QString& prefix, const QString& name, const QByteArray& bytes) const {
    const QString folder = makeFolder(prefix);
    try {
        return writeFile(folder, name, bytes);
    } catch (...) {
        // The folder was made for this one file, so a failed write takes it away again before the
        // error goes on to the caller.
        QDir(folder).removeRecursively();
        throw;
    }
}

bool PrivateFiles::contains(const QString& path) const {
    if (path.isEmpty()) return false;
    // Uses root_ and not root(), so that asking about a path does not create the folder.
    const QString r = resolvedPath(root_);
    const QString p = resolvedPath(path);
    return p.startsWith(r + QLatin1Char('/'));
}

bool PrivateFiles::remove(const QString& path) const {
    if (!contains(path)) return false;
    const QString r = resolvedPath(root_);
    const QString p = resolvedPath(path);
    const QFileInfo info(p);
    bool removed = false;
    if (info.isDir() && !info.isSymLink())
        removed = QDir(p).removeRecursively();
    else
        removed = QFile::remove(p);
    // The per-action folder goes with its last file.
    const QString parent = info.absolutePath();
    // rmdir removes empty folders only, so a folder that still holds other files stays. After the
    // removal of a folder directly below the root, `parent` equals `r` and nothing more happens.
    if (removed && parent != r && contains(parent)) QDir(r).rmdir(parent);
    return removed;
}

void PrivateFiles::clear() const {
    const QFileInfo info(root_);
    // A root that is a link is left alone, because emptying it would delete the files of the
    // folder it points to.
    if (!info.exists() || info.isSymLink()) return;
    QDir dir(root_);
    // Hidden and System widen the listing to dot files and to links whose target is gone.
    const auto entries = dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& e : entries) {
        // A link to a folder is removed as a link; descending into it would delete files outside
        // the root.
        if (e.isDir() && !e.isSymLink())
            QDir(e.absoluteFilePath()).removeRecursively();
        else
            QFile::remove(e.absoluteFilePath());
    }
}

std::shared_ptr<PrivateFiles> createPrivateFiles() {
    auto files = std::make_shared<PrivateFiles>();
    // Shared by all calls in the process: three calls with the same root give three objects but
    // one exit hook.
    static QSet<QString> hooked;
    const QString root = files->rootPathUnchecked();
    if (auto* app = QCoreApplication::instance(); app && !hooked.contains(root)) {
        hooked.insert(root);
        // The handler captures the path by value and builds its own object from it, so the hook
        // does not keep `files` alive.
        QObject::connect(app, &QCoreApplication::aboutToQuit, app, [root] { PrivateFiles(root).clear(); });
    }
    return files;
}

}  // namespace platform
