#pragma once

// The pay codes: static counter codes and per-sale codes under "/api/v1/merchant/qr". The
// payload is composed by the backend and shown as received; the fee is the backend's, the
// client only sends the merchant's preference. One HTTP implementation; "dev" puts the
// samples in its place. Failures are MerchantDataException (the body's error.code,
// "not_found" for 404, else "unavailable"; "malformed" for a missing record). Ids enter paths
// as one segment; an empty one is refused, nothing sent.

#include <QString>

#include <memory>
#include <optional>
#include <vector>

#include <qcoro/qcorotask.h>

#include "app/core/di/provider.h"
#include "app/core/network/http_client.h"
#include "app/core/network/network_providers.h"
#include "app/features/merchant/domain/merchant_records.h"
#include "app/features/merchant/ops/domain/ops_records.h"

class MerchantQrRepository {
public:
    static constexpr int kDynamicLimit = 50;
    static constexpr int kDynamicTtlSeconds = 900;
    virtual ~MerchantQrRepository() = default;
    virtual QCoro::Task<std::vector<MerchantStaticCode>> fetchStatic() = 0;
    virtual QCoro::Task<MerchantStaticCode> createStatic(FeePayerSide side, QString shopName) = 0;
    // The new payload ("" when the reply has none).
    virtual QCoro::Task<QString> regenerateStatic(QString codeId) = 0;
    virtual QCoro::Task<void> setStaticActive(QString codeId, bool active) = 0;
    virtual QCoro::Task<std::vector<MerchantDynamicCode>> fetchDynamic() = 0;
    // The reply's keys over what was sent: a reply that leaves the amount, the description
    // or the status out still gives a code waiting for payment of the sent amount.
    virtual QCoro::Task<MerchantDynamicCode> createDynamic(qint64 amountMinor, std::optional<QString> description) = 0;
    virtual QCoro::Task<void> cancelDynamic(QString requestId) = 0;
};

class HttpMerchantQrRepository : public MerchantQrRepository {
public:
    explicit HttpMerchantQrRepository(std::shared_ptr<HttpClient> client) : client_(std::move(client)) {}
    QCoro::Task<std::vector<MerchantStaticCode>> fetchStatic() override;
    QCoro::Task<MerchantStaticCode> createStatic(FeePayerSide side, QString shopName) override;
    QCoro::Task<QString> regenerateStatic(QString codeId) override;
    QCoro::Task<void> setStaticActive(QString codeId, bool active) override;
    QCoro::Task<std::vector<MerchantDynamicCode>> fetchDynamic() override;
    QCoro::Task<MerchantDynamicCode> createDynamic(qint64 amountMinor, std::optional<QString> description) override;
    QCoro::Task<void> cancelDynamic(QString requestId) override;

private:
    QCoro::Task<json::Value> call(HttpRequest request);
    std::shared_ptr<HttpClient> client_;
};

// The code built from a createDynamic reply's `data` laid over what was sent.
MerchantDynamicCode dynamicCodeFromReply(qint64 sentAmountMinor, const std::optional<QString>& sentDescription,
                                         const json::Value& data);

// "dev" and the screenshots: two counter codes and a few per-sale codes that keep what the
// merchant does for the run.
class SampleMerchantQrRepository : public MerchantQrRepository {
public:
    SampleMerchantQrRepository();
    QCoro::Task<std::vector<MerchantStaticCode>> fetchStatic() override;
    QCoro::Task<MerchantStaticCode> createStatic(FeePayerSide side, QString shopName) override;
    QCoro::Task<QString> regenerateStatic(QString codeId) override;
    QCoro::Task<void> setStaticActive(QString codeId, bool active) override;
    QCoro::Task<std::vector<MerchantDynamicCode>> fetchDynamic() override;
    QCoro::Task<MerchantDynamicCode> createDynamic(qint64 amountMinor, std::optional<QString> description) override;
    QCoro::Task<void> cancelDynamic(QString requestId) override;

private:
    std::vector<MerchantStaticCode> statics_;
    std::vector<MerchantDynamicCode> dynamics_;
    int serial_ = 0;
};

extern const di::Provider<std::shared_ptr<MerchantQrRepository>> merchantQrRepositoryProvider;

extern const di::FutureProvider<std::vector<MerchantStaticCode>> merchantStaticCodesProvider;

extern const di::FutureProvider<std::vector<MerchantDynamicCode>> merchantDynamicCodesProvider;
