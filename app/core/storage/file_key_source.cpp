#include "app/core/storage/file_key_source.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <sodium.h>

#include "app/core/storage/protected_store.h"
#include "app/core/storage/set_aside_file.h"
#include "app/core/storage/storage_log.h"

namespace {

constexpr QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

[[noreturn]] void keyFileFail(const QString& message) { throw ProtectedStoreError(message.toStdString()); }

}  // namespace

void writeOwnerOnlyFile(const QString& path, const QByteArray& data, const char* what) {
    const QString dir = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(dir)) keyFileFail(QStringLiteral("cannot create the folder of the %1: %2").arg(QLatin1String(what), dir));
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        keyFileFail(QStringLiteral("cannot write the %1 %2: %3").arg(QLatin1String(what), path, file.errorString()));
    // Before any byte is written, so the temporary file is never readable by others.
    if (!file.setPermissions(kOwnerOnly)) {
        file.cancelWriting();
        keyFileFail(QStringLiteral("cannot make the %1 %2 owner-only").arg(QLatin1String(what), path));
    }
    if (file.write(data) != data.size()) {
        const QString err = file.errorString();
        file.cancelWriting();
        keyFileFail(QStringLiteral("cannot write the %1 %2: %3").arg(QLatin1String(what), path, err));
    }
    if (!file.commit())
        keyFileFail(QStringLiteral("cannot save the %1 %2: %3").arg(QLatin1String(what), path, file.errorString()));
}

QCoro::Task<QByteArray> FileKeySource::storeKey() { co_return loadOrCreate(); }

bool FileKeySource::exists() const { return QFileInfo::exists(path_); }

QByteArray FileKeySource::loadOrCreate() {
    QFile file(path_);
    if (file.exists()) {
        if (!file.open(QIODevice::ReadOnly))
            keyFileFail(QStringLiteral("cannot read the store key file %1: %2").arg(path_, file.errorString()));
        QByteArray key = file.read(KeySource::kKeySize + 1);
        file.close();
        if (key.size() == int(KeySource::kKeySize)) {
            constexpr QFileDevice::Permissions kOthers = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                                         QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                                         QFileDevice::WriteOther | QFileDevice::ExeOther;
            if (file.permissions() & kOthers) {
                qCWarning(lcStorage) << "The store key file" << path_
                                     << "was readable by others; it is now owner-only.";
                file.setPermissions(kOwnerOnly);
            }
            return key;
        }
        const auto aside = setAsideFile(path_);
        if (!aside) keyFileFail(QStringLiteral("the store key file %1 holds no valid key and cannot be moved aside").arg(path_));
        qCCritical(lcStorage) << "The store key file" << path_ << "holds no valid key; it was kept aside as" << *aside
                              << "and a new key was made. A store made with the old key will not open.";
    }
    if (sodium_init() < 0) keyFileFail(QStringLiteral("the crypto library could not be initialised"));
    QByteArray key(int(KeySource::kKeySize), Qt::Uninitialized);
    randombytes_buf(key.data(), size_t(key.size()));
    writeOwnerOnlyFile(path_, key, "store key file");
    return key;
}
