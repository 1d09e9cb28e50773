#pragma once

// The store's side channels: the merchant's alerts, the counter-code stores and collecting
// for one product. One HTTP implementation; "dev" puts the samples in its place. Failures are
// MerchantDataException: "critical_not_muteable" first (a refused mute of a critical kind),
// else the body's error.code, "not_found" for 404, "unavailable"; "malformed" where a record
// is missing. Every id enters its path as one segment; an empty one is refused, nothing sent.

#include <QString>

#include <memory>
#include <optional>
#include <vector>

#include <qcoro/qcorotask.h>

#include "app/core/di/provider.h"
#include "app/core/di/provider_container.h"
#include "app/core/di/state_notifier.h"
#include "app/core/network/http_client.h"
#include "app/core/network/network_providers.h"
#include "app/features/merchant/domain/merchant_records.h"
#include "app/features/merchant/ops/domain/ops_records.h"

class MerchantStoreOpsRepository {
public:
    virtual ~MerchantStoreOpsRepository() = default;
    virtual QCoro::Task<std::vector<MerchantNotification>> fetchNotifications(bool unreadOnly) = 0;
    virtual QCoro::Task<void> setMuted(QString category, bool muted) = 0;
    virtual QCoro::Task<void> markRead(QString notificationId) = 0;
    virtual QCoro::Task<std::vector<MerchantStore>> fetchStores() = 0;
    virtual QCoro::Task<MerchantStore> createStore(QString name, std::optional<QString> description) = 0;
    virtual QCoro::Task<PublicStore> fetchPublicStore(QString storeId) = 0;
    virtual QCoro::Task<CollectResult> collectForProduct(QString templateId, CollectMethod method) = 0;
};

class ApiMerchantStoreOpsRepository : public MerchantStoreOpsRepository {
public:
    explicit ApiMerchantStoreOpsRepository(std::shared_ptr<HttpClient> client) : client_(std::move(client)) {}
    QCoro::Task<std::vector<MerchantNotification>> fetchNotifications(bool unreadOnly) override;
    QCoro::Task<void> setMuted(QString category, bool muted) override;
    QCoro::Task<void> markRead(QString notificationId) override;
    QCoro::Task<std::vector<MerchantStore>> fetchStores() override;
    QCoro::Task<MerchantStore> createStore(QString name, std::optional<QString> description) override;
    QCoro::Task<PublicStore> fetchPublicStore(QString storeId) override;
    QCoro::Task<CollectResult> collectForProduct(QString templateId, CollectMethod method) override;

    // The code of a failed exchange, "critical_not_muteable" first.
    static QString codeOf(const HttpFailure& failure);

private:
    // The reply's `data`; a failure becomes its MerchantDataException.
    QCoro::Task<json::Value> call(HttpRequest request);
    std::shared_ptr<HttpClient> client_;
};

// "dev" and the screenshots: alerts, stores and a public store that keep what the merchant
// does for the run.
class SampleMerchantStoreOpsRepository : public MerchantStoreOpsRepository {
public:
    SampleMerchantStoreOpsRepository();
    QCoro::Task<std::vector<MerchantNotification>> fetchNotifications(bool unreadOnly) override;
    QCoro::Task<void> setMuted(QString category, bool muted) override;
    QCoro::Task<void> markRead(QString notificationId) override;
    QCoro::Task<std::vector<MerchantStore>> fetchStores() override;
    QCoro::Task<MerchantStore> createStore(QString name, std::optional<QString> description) override;
    QCoro::Task<PublicStore> fetchPublicStore(QString storeId) override;
    QCoro::Task<CollectResult> collectForProduct(QString templateId, CollectMethod method) override;

private:
    std::vector<MerchantNotification> alerts_;
    std::vector<MerchantStore> stores_;
};

extern const di::Provider<std::shared_ptr<MerchantStoreOpsRepository>> merchantStoreOpsRepositoryProvider;

// Whether the alerts list shows unread alerts only; kept for the run.
class MerchantUnreadOnly : public di::StateNotifier<bool> {
public:
    MerchantUnreadOnly() : StateNotifier(false) {}
    void set(bool value) { setState(value); }
};
extern const di::StateNotifierProvider<MerchantUnreadOnly> merchantUnreadOnlyProvider;

extern const di::FutureProvider<std::vector<MerchantNotification>> merchantNotificationsProvider;

extern const di::FutureProvider<std::vector<MerchantStore>> merchantStoresProvider;

extern const di::FutureProviderFamily<PublicStore, QString> publicStoreProvider;
