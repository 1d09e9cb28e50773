#include "app/core/storage/encrypted_file_store.h"

#include <QDir>
#include <QFile>
#include <QPointer>
#include <QStandardPaths>

#include <qcoro/qcorosignal.h>

#include <sodium.h>

#include "app/core/storage/file_key_source.h"
#include "app/core/storage/keychain_key_source.h"
#include "app/core/storage/protected_store_file.h"
#include "app/core/storage/set_aside_file.h"
#include "app/core/storage/storage_log.h"

namespace {

[[noreturn]] void fail(const QString& message) { throw ProtectedStoreError(message.toStdString()); }

[[noreturn]] void failClosed() { throw ProtectedStoreError("the protected store was closed"); }

}  // namespace

EncryptedFileStore::EncryptedFileStore(QString filePath, std::shared_ptr<KeySource> keys, QObject* parent)
    : QObject(parent), path_(std::move(filePath)), keys_(std::move(keys)) {}

EncryptedFileStore::~EncryptedFileStore() {
    if (!key_.isEmpty()) sodium_memzero(key_.data(), size_t(key_.size()));
}

QString EncryptedFileStore::defaultFilePath() {
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation))
        .filePath(QStringLiteral("protected_store.bin"));
}

QCoro::Task<> EncryptedFileStore::ensureLoaded() {
    if (loaded_) co_return;
    QPointer<EncryptedFileStore> self(this);
    if (loading_) {
        // Another operation is fetching the key; share its outcome.
        co_await qCoro(this, &EncryptedFileStore::loadAttemptEnded);
        if (!self) failClosed();
        if (!loaded_) fail(lastLoadError_);
        co_return;
    }

    loading_ = true;
    QString error;
    QByteArray key;
    auto keys = keys_;  // the frame keeps the key source alive while it works
    try {
        key = co_await keys->storeKey();
    } catch (const std::exception& e) {
        error = QStringLiteral("the protected store key is unavailable: %1").arg(QString::fromUtf8(e.what()));
    }
    if (!self) failClosed();
    if (error.isEmpty() && key.size() != int(KeySource::kKeySize))
        error = QStringLiteral("the protected store key has the wrong size");
    if (error.isEmpty()) {
        key_ = key;
        try {
            loadFromDisk();
            loaded_ = true;
        } catch (const std::exception& e) {
            error = QString::fromUtf8(e.what());
        }
    }
    loading_ = false;
    lastLoadError_ = error;
    if (!error.isEmpty()) qCWarning(lcStorage).noquote() << "Protected store not loaded:" << error;
    Q_EMIT loadAttemptEnded();
    if (!self) failClosed();
    if (!error.isEmpty()) fail(error);
}

void EncryptedFileStore::loadFromDisk() {
    values_.clear();
    QFile file(path_);
    if (!file.exists()) return;
    if (!file.open(QIODevice::ReadOnly)) fail(QStringLiteral("cannot read %1: %2").arg(path_, file.errorString()));
    const QByteArray bytes = file.readAll();
    file.close();

    auto opened = protected_store_file::open(bytes, key_);
    if (opened.error == protected_store_file::OpenError::None) {
        values_ = std::move(opened.values);
        return;
    }
    const QString reason = protected_store_file::describe(opened.error);
    const auto aside = setAsideFile(path_);
    if (!aside) {
        // Never overwrite what might still be recovered.
        fail(QStringLiteral("the protected store file %1 cannot be opened (%2) and cannot be moved aside")
                 .arg(path_, reason));
    }
    qCCritical(lcStorage).noquote() << QStringLiteral(
                                           "The protected store file %1 cannot be opened: %2. It was kept aside as "
                                           "%3 and the store starts empty (stored sessions and preferences are lost).")
                                           .arg(path_, reason, *aside);
}

void EncryptedFileStore::save(const QMap<QString, QString>& values) {
    writeOwnerOnlyFile(path_, protected_store_file::seal(values, key_), "protected store file");
}

QCoro::Task<std::optional<QString>> EncryptedFileStore::read(QString key) {
    co_await ensureLoaded();
    auto it = values_.constFind(key);
    if (it == values_.cend()) co_return std::nullopt;
    co_return *it;
}

QCoro::Task<> EncryptedFileStore::write(QString key, QString value) {
    co_await ensureLoaded();
    auto it = values_.constFind(key);
    if (it != values_.cend() && *it == value) co_return;
    auto next = values_;
    next.insert(key, value);
    save(next);  // throws; the cache keeps what is on disk
    values_ = std::move(next);
}

QCoro::Task<> EncryptedFileStore::remove(QString key) {
    co_await ensureLoaded();
    if (!values_.contains(key)) co_return;
    auto next = values_;
    next.remove(key);
    save(next);
    values_ = std::move(next);
}

std::shared_ptr<ProtectedStore> createProtectedStore() {
    const QString path = EncryptedFileStore::defaultFilePath();
    auto keys = std::make_shared<KeychainKeySource>(KeychainKeySource::Options::forStore(path));
    return std::make_shared<EncryptedFileStore>(path, std::move(keys));
}
