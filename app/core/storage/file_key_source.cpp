/*
 * Keeps the store key in a file and supplies file helpers for owner-only access. loadOrCreate()
 * reads a valid key back, or moves an invalid file aside, makes a random key and saves it through
 * writeOwnerOnlyFile() before handing it out. That writer first prepares the folder with
 * ensureOwnerOnlyFolder(), then replaces the file atomically. Failures that leave no usable key or
 * file are thrown as ProtectedStoreError, while an existing folder that cannot be tightened is
 * only logged.
 */
#include "app/core/storage/file_key_source.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>

#include <sodium.h>

#include "app/core/storage/protected_store.h"
#include "app/core/storage/set_aside_file.h"
#include "app/core/storage/storage_log.h"

namespace {

constexpr QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
constexpr QFileDevice::Permissions kOwnerOnlyFolder =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
constexpr QFileDevice::Permissions kOthersMayEnter = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                                     QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                                     QFileDevice::WriteOther | QFileDevice::ExeOther;

[[noreturn]] void keyFileFail(const QString& message) { throw ProtectedStoreError(message.toStdString()); }

}  // namespace

void ensureOwnerOnlyFolder(const QString& dir, const char* what) {
    const QFileInfo info(dir);
    if (info.isDir()) {
        // Made by an earlier version with the default mode: tighten it, or say so.
        if ((info.permissions() & kOthersMayEnter) && !QFile::setPermissions(dir, kOwnerOnlyFolder))
            qCWarning(lcStorage) << "The folder of the" << what << dir << "stays open to other users.";
        return;
    }
    // Missing parents get the default mode. The last level is made separately, with its mode given
    // at creation, so it does not start out open to others.
    const QString parent = info.absolutePath();
    if (!QDir().mkpath(parent) || !QDir().mkdir(dir, kOwnerOnlyFolder))
        keyFileFail(QStringLiteral("cannot create the folder of the %1: %2").arg(QLatin1String(what), dir));
}

void writeOwnerOnlyFile(const QString& path, QByteArrayView data, const char* what) {
    ensureOwnerOnlyFolder(QFileInfo(path).absolutePath(), what);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        keyFileFail(QStringLiteral("cannot write the %1 %2: %3").arg(QLatin1String(what), path, file.errorString()));
    // Before any byte is written, so the temporary file is never readable by others.
    if (!file.setPermissions(kOwnerOnly)) {
        file.cancelWriting();
        keyFileFail(QStringLiteral("cannot make the %1 %2 owner-only").arg(QLatin1String(what), path));
    }
    if (file.write(data.data(), data.size()) != data.size()) {
        // cancelWriting() sets an error text of its own, so the real reason is taken first.
        const QString err = file.errorString();
        file.cancelWriting();
        keyFileFail(QStringLiteral("cannot write the %1 %2: %3").arg(QLatin1String(what), path, err));
    }
    // Until commit() renames the temporary file over the target, the old file stays as it was.
    if (!file.commit())
        keyFileFail(QStringLiteral("cannot save the %1 %2: %3").arg(QLatin1String(what), path, file.errorString()));
}

// Matches in two steps: the name filter gives candidates, then the expression checks the whole
// rest of the name. For "store.bin", "store.bin.aB3xYz" leaves ".aB3xYz" and qualifies, while
// "store.bin.old" is kept.
int removeStaleTemporaryFiles(const QString& path, int minAgeSeconds) {
    const QFileInfo target(path);
    // QSaveFile's temporary beside the file: "<name>." and six random letters.
    static const QRegularExpression temporary(QStringLiteral("\\A\\.[A-Za-z0-9]{6}\\z"));
    const QString name = target.fileName();
    const QDateTime cutoff = QDateTime::currentDateTimeUtc().addSecs(-minAgeSeconds);
    int removed = 0;
    const QFileInfoList entries =
        target.dir().entryInfoList({name + QStringLiteral(".*")}, QDir::Files | QDir::Hidden | QDir::System);
    for (const QFileInfo& entry : entries) {
        if (entry.isSymLink() || !temporary.match(entry.fileName().mid(name.size())).hasMatch()) continue;
        // With a minimum age of 60 seconds, a file changed 30 seconds ago is newer than the cutoff
        // and stays, as a save may still be writing it.
        if (entry.lastModified() > cutoff) continue;
        if (QFile::remove(entry.absoluteFilePath())) {
            ++removed;
            qCWarning(lcStorage) << "Removed" << entry.absoluteFilePath() << "left by an interrupted save.";
        }
    }
    return removed;
}

QCoro::Task<StoreKey> FileKeySource::storeKey() { co_return loadOrCreate(); }

bool FileKeySource::exists() const { return QFileInfo::exists(path_); }

StoreKey FileKeySource::loadOrCreate() {
    QFile file(path_);
    if (file.exists()) {
        if (!file.open(QIODevice::ReadOnly))
            keyFileFail(QStringLiteral("cannot read the store key file %1: %2").arg(path_, file.errorString()));
        // Read straight into the locked buffer: no other copy of the key is made.
        SecretBytes key(KeySource::kKeySize + 1, SecretBytes::Memory::locked);
        // The buffer has one spare byte to expose files that are too long: 33 bytes or more read
        // as 33, a short file gives fewer and a read error gives -1, so only exactly 32 bytes
        // pass.
        const qint64 got = file.read(reinterpret_cast<char*>(key.data()), key.size());
        file.close();
        if (got == qint64(KeySource::kKeySize)) {
            constexpr QFileDevice::Permissions kOthers = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                                         QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                                         QFileDevice::WriteOther | QFileDevice::ExeOther;
            // A key file with a looser mode is still used, since a new key could not open the
            // existing store.
            if (file.permissions() & kOthers) {
                qCWarning(lcStorage) << "The store key file" << path_
                                     << "was readable by others; it is now owner-only.";
                file.setPermissions(kOwnerOnly);
            }
            return makeStoreKey(SecretBytes::copyOf(key.view().first(KeySource::kKeySize),
                                                    SecretBytes::Memory::locked));
        }
        // The bad file must be out of the way before the new key is written, as the commit would
        // overwrite it; when it cannot be moved, throwing keeps it.
        const auto aside = setAsideFile(path_);
        if (!aside) keyFileFail(QStringLiteral("the store key file %1 holds no valid key and cannot be moved aside").arg(path_));
        qCCritical(lcStorage) << "The store key file" << path_ << "holds no valid key; it was kept aside as" << *aside
                              << "and a new key was made. A store made with the old key will not open.";
    }
    if (sodium_init() < 0) keyFileFail(QStringLiteral("the crypto library could not be initialised"));
    SecretBytes key = SecretBytes::random(KeySource::kKeySize, SecretBytes::Memory::locked);
    removeStaleTemporaryFiles(path_, kStaleTemporaryAgeSeconds);
    // Saved before it is returned: if writing throws, no caller gets a key that the next run could
    // not find again.
    writeOwnerOnlyFile(path_, key.view(), "store key file");
    return makeStoreKey(std::move(key));
}
