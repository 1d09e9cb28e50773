#pragma once

#include <QObject>
#include <QString>
#include <QThreadPool>

#include <memory>

#include "app/core/storage/key_source.h"
#include "app/core/storage/protected_store.h"
#include "app/core/storage/protected_store_file.h"

// The protected store as one encrypted file (see protected_store_file.h), loaded on first
// use and cached; every change re-encrypts the whole map and replaces the file
// atomically, so a crash leaves either the old or the new file. A file that cannot be
// opened is kept aside and the store starts empty.
//
// Used from the UI thread. Reads answer from the cached map; loading, encryption and file
// writes run on one worker thread of the store's own, in the order they were asked for,
// and a change reaches the cache once it is on disk. Opening removes temporary files
// that an interrupted save left behind.
// One attempt to load the store, shared with the operations that wait for it. It outlives the
// store, so a waiter hears the attempt end even when the store closed meanwhile.
class StoreLoadAttempt : public QObject {
    Q_OBJECT
Q_SIGNALS:
    void ended();
};

class EncryptedFileStore : public QObject, public ProtectedStore {
    Q_OBJECT
public:
    EncryptedFileStore(QString filePath, std::shared_ptr<KeySource> keys, QObject* parent = nullptr);
    // Waits for the saves under way.
    ~EncryptedFileStore() override;

    // "<application data folder>/protected_store.bin"
    static QString defaultFilePath();

    QCoro::Task<std::optional<QString>> read(QString key) override;
    QCoro::Task<> write(QString key, QString value) override;
    QCoro::Task<> remove(QString key) override;
    QCoro::Task<> writeBatch(StoreBatch batch) override;

    const QString& filePath() const { return path_; }

    // What only the worker thread touches: the file's path, the key and the map as saved.
    struct Disk;

private:
    QCoro::Task<> ensureLoaded();
    void adopt(const std::shared_ptr<protected_store_file::Values>& values, quint64 generation);

    QString path_;
    std::shared_ptr<KeySource> keys_;
    std::shared_ptr<Disk> disk_;
    protected_store_file::Values values_;
    quint64 adoptedGeneration_ = 0;
    bool loaded_ = false;
    bool loading_ = false;
    std::shared_ptr<StoreLoadAttempt> attempt_;  // while loading_
    QString lastLoadError_;
    QThreadPool worker_;  // last member: it is stopped (and waited for) first
};
