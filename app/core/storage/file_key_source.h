#pragma once

#include <QString>

#include "app/core/storage/key_source.h"

// Keeps the store key in an owner-only (0600) file. Used where no secret service
// answers; the key is then only as safe as the user's account.
class FileKeySource : public KeySource {
public:
    explicit FileKeySource(QString path) : path_(std::move(path)) {}

    QCoro::Task<StoreKey> storeKey() override;

    // Reads the key, or creates the file with a new random key. A file that holds no
    // valid key is set aside and replaced. Throws ProtectedStoreError.
    StoreKey loadOrCreate();
    bool exists() const;
    const QString& path() const { return path_; }

private:
    QString path_;
};

// Writes `data` to `path` atomically with owner-only permissions, making its folder
// owner-only (0700) when it has to create it. Throws ProtectedStoreError naming `what`
// on failure.
void writeOwnerOnlyFile(const QString& path, QByteArrayView data, const char* what);

// Creates `dir` (and missing parents) with the last level owner-only; an existing
// folder that others may enter is tightened where the system lets us. Throws
// ProtectedStoreError when the folder cannot be made.
void ensureOwnerOnlyFolder(const QString& dir, const char* what);

// Removes what a save killed half-way left beside `path` ("<name>.XXXXXX" temporary
// files) once it is older than `minAgeSeconds`, so a save under way elsewhere is left
// alone. Gives how many were removed.
int removeStaleTemporaryFiles(const QString& path, int minAgeSeconds);
// Older than this, a temporary file beside the store is taken for a crash's leftover.
constexpr int kStaleTemporaryAgeSeconds = 60;
