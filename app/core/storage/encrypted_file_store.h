#pragma once

#include <QMap>
#include <QObject>
#include <QString>

#include <memory>

#include "app/core/storage/key_source.h"
#include "app/core/storage/protected_store.h"

// The protected store as one encrypted file (see protected_store_file.h), loaded on first
// use and cached; every change re-encrypts the whole map and replaces the file
// atomically, so a crash leaves either the old or the new file. A file that cannot be
// opened is kept aside and the store starts empty. Lives on the UI thread.
class EncryptedFileStore : public QObject, public ProtectedStore {
    Q_OBJECT
public:
    EncryptedFileStore(QString filePath, std::shared_ptr<KeySource> keys, QObject* parent = nullptr);
    ~EncryptedFileStore() override;

    // "<application data folder>/protected_store.bin"
    static QString defaultFilePath();

    QCoro::Task<std::optional<QString>> read(QString key) override;
    QCoro::Task<> write(QString key, QString value) override;
    QCoro::Task<> remove(QString key) override;

    const QString& filePath() const { return path_; }

Q_SIGNALS:
    // A load attempt ended (successfully or not); wakes operations that waited for it.
    void loadAttemptEnded();

private:
    QCoro::Task<> ensureLoaded();
    void loadFromDisk();
    void save(const QMap<QString, QString>& values);

    QString path_;
    std::shared_ptr<KeySource> keys_;
    QByteArray key_;
    QMap<QString, QString> values_;
    bool loaded_ = false;
    bool loading_ = false;
    QString lastLoadError_;
};
