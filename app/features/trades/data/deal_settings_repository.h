#pragma once

#include <qcoro/qcorotask.h>

#include <memory>

#include "app/core/network/http_client.h"
#include "app/core/storage/protected_store.h"
#include "app/features/trades/domain/deal_settings.h"
#include "app/features/trades/domain/trade_exception.h"

class DealSettingsRepository {
public:
    virtual ~DealSettingsRepository() = default;
    virtual QCoro::Task<DealSettingsBundle> fetch() = 0;
    virtual QCoro::Task<DealSettings> save(DealSettings settings) = 0;
    virtual QCoro::Task<PayoutAccount> savePayoutAccount(PayoutAccount account) = 0;
};

class HttpDealSettingsRepository : public DealSettingsRepository {
public:
    explicit HttpDealSettingsRepository(std::shared_ptr<HttpClient> client) : client_(std::move(client)) {}

    // `error.code`, then a top-level `code`, then `error.safe.reason` (with its `field`);
    // a 404 is "DEAL_SETTINGS_UNAVAILABLE" whatever the body says.
    static DealSettingsException mapError(const HttpFailure& failure);

    QCoro::Task<DealSettingsBundle> fetch() override;
    QCoro::Task<DealSettings> save(DealSettings settings) override;
    QCoro::Task<PayoutAccount> savePayoutAccount(PayoutAccount account) override;

private:
    QCoro::Task<json::Object> send(HttpRequest request);
    std::shared_ptr<HttpClient> client_;
};

class SampleWorld;

class MockDealSettingsRepository : public DealSettingsRepository {
public:
    // With the run's sample world, the saved payout account is the one the deal wallet sends to.
    // With a keep store the saved preferences outlast a restart, as a server keeps them, so the
    // "set once" page is not offered again at the next start.
    explicit MockDealSettingsRepository(std::shared_ptr<SampleWorld> world = nullptr, std::shared_ptr<ProtectedStore> keep = nullptr)
        : world_(std::move(world)), keep_(std::move(keep)) {}
    static inline const QString kKeptKey = QStringLiteral("dev.dealSettings");
    QCoro::Task<DealSettingsBundle> fetch() override;
    QCoro::Task<DealSettings> save(DealSettings settings) override;
    QCoro::Task<PayoutAccount> savePayoutAccount(PayoutAccount account) override;

private:
    std::shared_ptr<SampleWorld> world_;
    std::shared_ptr<ProtectedStore> keep_;
    bool restored_ = false;
    DealSettings settings_;
    PayoutAccount account_;
};

// Which fee notices the user dismissed for good, one flag per method code.
class DealPrefsStore {
public:
    virtual ~DealPrefsStore() = default;
    virtual QCoro::Task<bool> isFeeNoticeDismissed(QString code) = 0;
    virtual QCoro::Task<void> dismissFeeNotice(QString code) = 0;
};

class SecureDealPrefsStore : public DealPrefsStore {
public:
    static inline const QString kKeyPrefix = QStringLiteral("corvelpay.deals.fee_notice_dismissed.");
    explicit SecureDealPrefsStore(std::shared_ptr<ProtectedStore> store) : store_(std::move(store)) {}
    QCoro::Task<bool> isFeeNoticeDismissed(QString code) override;
    QCoro::Task<void> dismissFeeNotice(QString code) override;

private:
    std::shared_ptr<ProtectedStore> store_;
};
