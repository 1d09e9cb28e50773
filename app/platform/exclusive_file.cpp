/*
 * Writes bytes to a file that did not exist before. writeExclusiveFile tries the names from
 * numberedName in turn, and tryWrite claims each with one exclusive create: a taken name leads to
 * the next, any other failure throws at once. A file whose write fails is removed again.
 */
#include "app/platform/exclusive_file.h"
#include "app/platform/platform_failure.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>

#include "app/platform/platform_error.h"

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace platform {

QString numberedName(const QString& name, int n) {
    if (n <= 1) return name;
    // For n = 2, "a.pdf" gives "a (2).pdf", "a.tar.gz" gives "a.tar (2).gz" and ".env" gives ".env
    // (2)".
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    const QString suffix = QStringLiteral(" (%1)").arg(n);
    // A leading dot is part of the name, not an extension.
    if (dot <= 0) return name + suffix;
    return name.left(dot) + suffix + name.mid(dot);
}

namespace {

#ifdef Q_OS_UNIX
// -1: the name is taken; 0: written; throws on other failures.
int tryWrite(const QString& path, const QByteArray& bytes, unsigned mode) {
    const QByteArray native = QFile::encodeName(path);
    // O_EXCL makes the existence check and the creation one step, so two writers cannot both claim
    // a name. A symlink there counts as taken.
    const int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd < 0) {
        if (errno == EEXIST) return -1;
        throwServiceFailure(QStringLiteral("cannot create %1").arg(path));
    }
    // The umask may have taken bits away; the mode asked for is the mode kept.
    bool ok = ::fchmod(fd, mode) == 0;
    const char* p = bytes.constData();
    qint64 left = bytes.size();
    while (ok && left > 0) {
        // write() may take only part of the data, so p and left advance by what was accepted; an
        // interrupted call is repeated.
        const ssize_t n = ::write(fd, p, size_t(left));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ok = false;
            break;
        }
        p += n;
        left -= n;
    }
    if (ok) ok = ::fsync(fd) == 0;
    ::close(fd);
    if (!ok) {
        ::unlink(native.constData());
        throwServiceFailure(QStringLiteral("cannot write %1").arg(path));
    }
    return 0;
}
#else
int tryWrite(const QString& path, const QByteArray& bytes, unsigned mode) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        // QFile does not tell why open() failed, so a file now present is read as a taken name.
        if (QFileInfo::exists(path)) return -1;
        throwServiceFailure(QStringLiteral("cannot create %1").arg(path));
    }
    QFileDevice::Permissions perms = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    // 0600 has none of these bits and stays with the owner; 0644 adds reading for group and
    // others.
    if (mode & 0044) perms |= QFileDevice::ReadGroup | QFileDevice::ReadOther;
    f.setPermissions(perms);
    if (f.write(bytes) != bytes.size() || !f.flush()) {
        f.close();
        f.remove();
        throwServiceFailure(QStringLiteral("cannot write %1").arg(path));
    }
    return 0;
}
#endif

}  // namespace

QString writeExclusiveFile(const QString& dir, const QString& name, const QByteArray& bytes, unsigned mode) {
    const QDir d(dir);
    for (int n = 1; n <= 999; ++n) {
        const QString path = d.filePath(numberedName(name, n));
        if (tryWrite(path, bytes, mode) == 0) return path;
    }
    throwServiceFailure(QStringLiteral("no free name for %1").arg(name));
}

}  // namespace platform
