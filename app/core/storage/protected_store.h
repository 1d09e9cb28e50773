#pragma once

#include <QString>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

#include "app/core/di/provider.h"

// Several changes that a store makes together or not at all:
//   store->writeBatch(StoreBatch().set(kTokenKey, token).set(kRefreshTokenKey, refresh));
class StoreBatch {
public:
    struct Change {
        QString key;
        std::optional<QString> value;  // nothing removes the key
    };

    StoreBatch& set(QString key, QString value) {
        changes_.push_back({std::move(key), std::move(value)});
        return *this;
    }
    StoreBatch& remove(QString key) {
        changes_.push_back({std::move(key), std::nullopt});
        return *this;
    }
    // In the order given; a later change of the same key wins.
    const std::vector<Change>& changes() const { return changes_; }
    bool isEmpty() const { return changes_.empty(); }

private:
    std::vector<Change> changes_;
};

// The protected key-value store of texts that all features share (tokens, preferences,
// drafts). Failures are thrown as ProtectedStoreError.
class ProtectedStore {
public:
    virtual ~ProtectedStore() = default;
    virtual QCoro::Task<std::optional<QString>> read(QString key) = 0;
    virtual QCoro::Task<> write(QString key, QString value) = 0;
    virtual QCoro::Task<> remove(QString key) = 0;
    // All of the batch's changes in one save: after a failure (or a crash) the store holds
    // either all of them or none.
    virtual QCoro::Task<> writeBatch(StoreBatch batch) = 0;
};

class ProtectedStoreError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The application's one protected store (an encrypted file in the application data
// folder, its key in the secret service), for the whole run.
std::shared_ptr<ProtectedStore> createProtectedStore();
extern const di::Provider<std::shared_ptr<ProtectedStore>> protectedStoreProvider;
