#include "app/core/storage/encrypted_file_store.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QStandardPaths>
#include <QtConcurrent/QtConcurrentRun>

#include <qcoro/qcorofuture.h>
#include <qcoro/qcorosignal.h>
#include <qcoro/qcorotimer.h>

#include "app/core/storage/file_key_source.h"
#include "app/core/storage/keychain_key_source.h"
#include "app/core/storage/set_aside_file.h"
#include "app/core/storage/storage_log.h"

struct EncryptedFileStore::Disk {
    QString path;
    StoreKey key;
    protected_store_file::Values values;
    quint64 generation = 0;  // counts the jobs run
};

namespace {

[[noreturn]] void storeFail(const QString& message) { throw ProtectedStoreError(message.toStdString()); }

[[noreturn]] void storeFailClosed() { throw ProtectedStoreError("the protected store was closed"); }

using StoreDisk = EncryptedFileStore::Disk;

// What a job hands back to the UI thread; errors travel as text, never as exceptions
// across threads.
// The map as saved once the job ran (the UI thread's own copy) and the job's place in
// the order.
struct StoreJobResult {
    QString error;
    std::shared_ptr<protected_store_file::Values> values;
    quint64 generation = 0;
};

void finishStoreJob(StoreDisk& disk, StoreJobResult& r) {
    r.generation = ++disk.generation;
    r.values = std::make_shared<protected_store_file::Values>(protected_store_file::cloneValues(disk.values));
}

void readStoreFile(StoreDisk& disk) {
    disk.values.clear();
    QFile file(disk.path);
    if (!file.exists()) return;
    if (!file.open(QIODevice::ReadOnly))
        storeFail(QStringLiteral("cannot read %1: %2").arg(disk.path, file.errorString()));
    const QByteArray bytes = file.readAll();
    file.close();

    auto opened = protected_store_file::open(bytes, disk.key->view());
    if (opened.error == protected_store_file::OpenError::None) {
        disk.values = std::move(opened.values);
        return;
    }
    const QString reason = protected_store_file::describe(opened.error);
    const auto aside = setAsideFile(disk.path);
    if (!aside) {
        // Never overwrite what might still be recovered.
        storeFail(QStringLiteral("the protected store file %1 cannot be opened (%2) and cannot be moved aside")
                 .arg(disk.path, reason));
    }
    qCCritical(lcStorage).noquote() << QStringLiteral(
                                           "The protected store file %1 cannot be opened: %2. It was kept aside as "
                                           "%3 and the store starts empty (stored sessions and preferences are lost).")
                                           .arg(disk.path, reason, *aside);
}

StoreJobResult loadStoreJob(std::shared_ptr<StoreDisk> disk, StoreKey key) {
    StoreJobResult r;
    try {
        disk->key = std::move(key);
        const QString folder = QFileInfo(disk->path).absolutePath();
        if (QFileInfo(folder).isDir()) {
            ensureOwnerOnlyFolder(folder, "protected store file");
            removeStaleTemporaryFiles(disk->path, kStaleTemporaryAgeSeconds);
        }
        readStoreFile(*disk);
        finishStoreJob(*disk, r);
    } catch (const std::exception& e) {
        r.error = QString::fromUtf8(e.what());
    }
    return r;
}

// Applies the batch to a copy of what is saved; on disk only when something changed.
StoreJobResult saveStoreJob(std::shared_ptr<StoreDisk> disk, StoreBatch batch) {
    StoreJobResult r;
    try {
        protected_store_file::Values next = protected_store_file::cloneValues(disk->values);
        bool changed = false;
        for (const StoreBatch::Change& c : batch.changes()) {
            auto it = next.find(c.key);
            if (!c.value) {
                if (it == next.end()) continue;
                next.erase(it);
                changed = true;
                continue;
            }
            SecretBytes value = SecretBytes::fromUtf8(*c.value);
            if (it != next.end() && it->second == value) continue;
            next.insert_or_assign(c.key, std::move(value));
            changed = true;
        }
        if (changed) {
            writeOwnerOnlyFile(disk->path, protected_store_file::seal(next, disk->key->view()),
                               "protected store file");
            disk->values = std::move(next);  // the old values are zeroed as they go
        }
    } catch (const std::exception& e) {
        r.error = QString::fromUtf8(e.what());
    }
    finishStoreJob(*disk, r);
    return r;
}

}  // namespace

EncryptedFileStore::EncryptedFileStore(QString filePath, std::shared_ptr<KeySource> keys, QObject* parent)
    : QObject(parent), path_(std::move(filePath)), keys_(std::move(keys)), disk_(std::make_shared<Disk>()) {
    disk_->path = path_;
    worker_.setMaxThreadCount(1);  // one thread: saves land in the order they were asked for
    worker_.setObjectName(QStringLiteral("protected store"));
}

EncryptedFileStore::~EncryptedFileStore() { worker_.waitForDone(); }

QString EncryptedFileStore::defaultFilePath() {
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation))
        .filePath(QStringLiteral("protected_store.bin"));
}

QCoro::Task<> EncryptedFileStore::ensureLoaded() {
    if (loaded_) co_return;
    QPointer<EncryptedFileStore> self(this);
    if (loading_) {
        // Another operation is fetching the key; share its outcome.
        const std::shared_ptr<StoreLoadAttempt> attempt = attempt_;
        co_await qCoro(attempt.get(), &StoreLoadAttempt::ended);
        if (!self) storeFailClosed();
        if (!loaded_) storeFail(lastLoadError_);
        co_return;
    }

    loading_ = true;
    const auto attempt = std::make_shared<StoreLoadAttempt>();
    attempt_ = attempt;
    // A store closed meanwhile still wakes those waiting with it, who then fail as closed.
    const auto closed = [&attempt] {
        Q_EMIT attempt->ended();
        storeFailClosed();
    };
    QString error;
    StoreKey key;
    auto keys = keys_;  // the frame keeps the key source alive while it works
    try {
        key = co_await keys->storeKey();
    } catch (const std::exception& e) {
        error = QStringLiteral("the protected store key is unavailable: %1").arg(QString::fromUtf8(e.what()));
    }
    if (!self) closed();
    if (error.isEmpty() && (!key || key->size() != qsizetype(KeySource::kKeySize)))
        error = QStringLiteral("the protected store key has the wrong size");
    if (error.isEmpty()) {
        QFuture<StoreJobResult> job = QtConcurrent::run(&worker_, loadStoreJob, disk_, key);
        const StoreJobResult loaded = co_await job;
        if (!self) closed();
        error = loaded.error;
        if (error.isEmpty()) {
            adopt(loaded.values, loaded.generation);
            loaded_ = true;
        }
    }
    loading_ = false;
    attempt_.reset();
    lastLoadError_ = error;
    if (!error.isEmpty()) qCWarning(lcStorage).noquote() << "Protected store not loaded:" << error;
    Q_EMIT attempt->ended();
    if (!self) storeFailClosed();
    if (!error.isEmpty()) storeFail(error);
}

void EncryptedFileStore::adopt(const std::shared_ptr<protected_store_file::Values>& values, quint64 generation) {
    // Jobs may be seen out of order (one that finished at once is not waited for); the
    // latest picture of the disk wins.
    if (!values || generation <= adoptedGeneration_) return;
    adoptedGeneration_ = generation;
    values_ = std::move(*values);
}

QCoro::Task<std::optional<QString>> EncryptedFileStore::read(QString key) {
    co_await ensureLoaded();
    auto it = values_.find(key);
    if (it == values_.end()) co_return std::nullopt;
    co_return it->second.toUtf8String();
}

QCoro::Task<> EncryptedFileStore::write(QString key, QString value) {
    return writeBatch(StoreBatch().set(std::move(key), std::move(value)));
}

QCoro::Task<> EncryptedFileStore::remove(QString key) { return writeBatch(StoreBatch().remove(std::move(key))); }

QCoro::Task<> EncryptedFileStore::writeBatch(StoreBatch batch) {
    co_await ensureLoaded();
    QPointer<EncryptedFileStore> self(this);
    QFuture<StoreJobResult> job = QtConcurrent::run(&worker_, saveStoreJob, disk_, std::move(batch));
    // The answer always comes from the event loop, never inside the call that asked for the
    // save, however fast the worker was: what a caller reads right after asking is the same
    // on a slow machine and a fast one.
    co_await QCoro::sleepFor(std::chrono::milliseconds(0));
    if (!self) storeFailClosed();
    const StoreJobResult saved = co_await job;
    if (!self) storeFailClosed();
    adopt(saved.values, saved.generation);  // after a failure, what is still on disk
    if (!saved.error.isEmpty()) storeFail(saved.error);
}

std::shared_ptr<ProtectedStore> createProtectedStore() {
    const QString path = EncryptedFileStore::defaultFilePath();
    auto keys = std::make_shared<KeychainKeySource>(KeychainKeySource::Options::forStore(path));
    return std::make_shared<EncryptedFileStore>(path, std::move(keys));
}
