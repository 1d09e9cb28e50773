#pragma once

#include <QString>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

#include "app/core/config/app_config.h"
#include "app/core/di/provider.h"
#include "app/core/storage/protected_store.h"
#include "app/features/app_update/data/app_update_manifest.h"

class HttpClient;

// Where the update manifest is published; never fails.
class AppUpdateRepository {
public:
    virtual ~AppUpdateRepository() = default;
    virtual QCoro::Task<std::optional<AppUpdateManifest>> fetchManifest() = 0;
};

// Reads the manifest with a client of its own: no session, no interceptors, 6 s limits.
class HttpAppUpdateRepository : public AppUpdateRepository, public std::enable_shared_from_this<HttpAppUpdateRepository> {
public:
    static QString defaultManifestUrl();
    explicit HttpAppUpdateRepository(QString manifestUrl = defaultManifestUrl());
    QCoro::Task<std::optional<AppUpdateManifest>> fetchManifest() override;
    const QString& manifestUrl() const { return url_; }

private:
    QString url_;
    std::shared_ptr<HttpClient> client_;
};

// Never reports an update (the Ovalo brand, and every environment but staging and prod).
class NoopAppUpdateRepository : public AppUpdateRepository {
public:
    QCoro::Task<std::optional<AppUpdateManifest>> fetchManifest() override { co_return std::nullopt; }
};

extern const di::Provider<std::shared_ptr<AppUpdateRepository>> appUpdateRepositoryProvider;

// The latest version code the user put off with "Later".
class UpdateDismissalStore {
public:
    virtual ~UpdateDismissalStore() = default;
    virtual QCoro::Task<std::optional<qint64>> readDismissedVersionCode() = 0;
    virtual QCoro::Task<> writeDismissedVersionCode(qint64 code) = 0;
};

class SecureUpdateDismissalStore : public UpdateDismissalStore,
                                   public std::enable_shared_from_this<SecureUpdateDismissalStore> {
public:
    static inline const QString kKey = QStringLiteral("corvelpay.app_update.dismissed_version_code");
    explicit SecureUpdateDismissalStore(std::shared_ptr<ProtectedStore> store) : store_(std::move(store)) {}
    // A failed read or a text that is not an integer counts as never dismissed.
    QCoro::Task<std::optional<qint64>> readDismissedVersionCode() override;
    QCoro::Task<> writeDismissedVersionCode(qint64 code) override;

private:
    std::shared_ptr<ProtectedStore> store_;
};

extern const di::Provider<std::shared_ptr<UpdateDismissalStore>> updateDismissalStoreProvider;
