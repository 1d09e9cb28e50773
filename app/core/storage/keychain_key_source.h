#pragma once

#include <QObject>
#include <QString>

#include <chrono>
#include <memory>

#include "app/core/storage/file_key_source.h"
#include "app/core/storage/key_source.h"
#include "app/core/storage/secret_service.h"

// Keeps the store key in the desktop's secret service (through QtKeychain). Where none
// answers, the key goes to an owner-only file beside the store, with one warning in the
// log. The key never goes anywhere in the clear beyond that file.
//
// A secret service that is slow or refuses while a store already exists and no key file
// does is a failure (ProtectedStoreError, tried again on the next call): a fresh key
// then would make the existing store unreadable.
class KeychainKeySource : public QObject, public KeySource {
    Q_OBJECT
public:
    struct Options {
        QString service = QStringLiteral("corvelpay");
        QString account = QStringLiteral("protected_store_key");
        QString storeFilePath;  // the store this key opens
        QString keyFilePath;    // the fallback key file
        std::chrono::milliseconds timeout{3000};  // for each request to the default secret service

        // Options for the store at `storeFilePath`, the key file beside it.
        static Options forStore(const QString& storeFilePath);
    };

    // Without `secrets`, the desktop's secret service through QtKeychain.
    explicit KeychainKeySource(Options options, std::shared_ptr<SecretService> secrets = nullptr,
                               QObject* parent = nullptr);
    QCoro::Task<StoreKey> storeKey() override;

    // Where the key ended up; Unknown until storeKey() succeeded.
    enum class Location { Unknown, SecretService, File };
    Location location() const { return location_; }

private:
    StoreKey useFile(const QString& why);
    StoreKey remember(StoreKey key, Location where);

    Options options_;
    std::shared_ptr<SecretService> secrets_;
    FileKeySource file_;
    StoreKey key_;
    Location location_ = Location::Unknown;
};
