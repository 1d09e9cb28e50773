#pragma once

#include <QString>

#include "app/core/storage/key_source.h"

// Keeps the store key in an owner-only (0600) file. Used where no secret service
// answers; the key is then only as safe as the user's account.
class FileKeySource : public KeySource {
public:
    explicit FileKeySource(QString path) : path_(std::move(path)) {}

    QCoro::Task<QByteArray> storeKey() override;

    // Reads the key, or creates the file with a new random key. A file that holds no
    // valid key is set aside and replaced. Throws ProtectedStoreError.
    QByteArray loadOrCreate();
    bool exists() const;
    const QString& path() const { return path_; }

private:
    QString path_;
};

// Writes `data` to `path` atomically with owner-only permissions. Throws
// ProtectedStoreError naming `what` on failure.
void writeOwnerOnlyFile(const QString& path, const QByteArray& data, const char* what);
