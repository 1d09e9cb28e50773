#pragma once

// What the merchant's promotion pages use of the marketer API: the merchant's offers to
// marketers, the marketers who promote them, and the marketers' requests. Over the shared
// client in "staging" and "prod"; fixed samples in "dev" (the pages need something to show).
// Every failure is a MarketerException with one code.

#include <QString>

#include <qcoro/qcorotask.h>

#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/core/di/provider.h"
#include "app/core/json/json_value.h"
#include "app/core/network/http_client.h"
#include "app/core/network/server_refusals.h"

class MarketerException : public std::exception, public CodedError {
public:
    explicit MarketerException(QString code) : code_(std::move(code)), what_(code_.toStdString()) {}
    QString code() const override { return code_; }
    const char* what() const noexcept override { return what_.c_str(); }

private:
    QString code_;
    std::string what_;
};

struct PromoteCommission {
    QString mode = QStringLiteral("unknown");  // FIXED, PCT, FIXED_PCT, TIERED_QTY or unknown
    std::optional<qint64> fixedMinor, pctBps;
    static PromoteCommission fromJson(const json::Object& o);
};

struct Promotable {
    QString id, itemId;
    QString itemType = QStringLiteral("DEAL_TEMPLATE");
    QString promotionMode = QStringLiteral("OPEN");
    PromoteCommission commission;
    bool isActive = true;
    std::optional<qint64> remainingQty;
    std::optional<QString> itemTitle;  // filled from the products, never read
    static Promotable fromJson(const json::Object& o);
};

struct Promoter {
    QString id;
    QString status = QStringLiteral("ACTIVE");
    qint64 openCount = 0;
    std::optional<QString> marketerName, itemTitle;
    bool isActive() const { return status == u"ACTIVE"; }
    static Promoter fromJson(const json::Object& o);
};

struct PromotionRequest {
    QString id;
    QString status = QStringLiteral("PENDING");
    std::optional<QString> marketerName, itemTitle;
    bool isPending() const { return status == u"PENDING"; }
    // Strict: a present key holding anything but a text fails the whole list ("malformed").
    static PromotionRequest fromJson(const json::Object& o);
};

class MarketerRepository {
public:
    virtual ~MarketerRepository() = default;
    virtual QCoro::Task<std::vector<Promotable>> fetchMyPromotables() = 0;
    virtual QCoro::Task<std::vector<Promoter>> fetchPromoters() = 0;
    virtual QCoro::Task<std::vector<PromotionRequest>> fetchIncomingRequests() = 0;
    virtual QCoro::Task<void> upsertPromotable(std::optional<qint64> fixedMinor, QString mode, std::optional<qint64> pctBps,
                                               QString itemId, QString promotionMode) = 0;
    virtual QCoro::Task<void> stopPromotable(QString promotableId) = 0;
    virtual QCoro::Task<void> decideRequest(QString requestId, bool accept) = 0;
};

class ApiMarketerRepository : public MarketerRepository {
public:
    explicit ApiMarketerRepository(std::shared_ptr<HttpClient> client) : client_(std::move(client)) {}
    QCoro::Task<std::vector<Promotable>> fetchMyPromotables() override;
    QCoro::Task<std::vector<Promoter>> fetchPromoters() override;
    QCoro::Task<std::vector<PromotionRequest>> fetchIncomingRequests() override;
    QCoro::Task<void> upsertPromotable(std::optional<qint64> fixedMinor, QString mode, std::optional<qint64> pctBps, QString itemId,
                                       QString promotionMode) override;
    QCoro::Task<void> stopPromotable(QString promotableId) override;
    QCoro::Task<void> decideRequest(QString requestId, bool accept) override;

private:
    QCoro::Task<json::Value> call(HttpRequest request);
    std::shared_ptr<HttpClient> client_;
};

// The scenes' samples: two offers, one promoter, two requests (one already decided).
class SampleMarketerRepository : public MarketerRepository {
public:
    QCoro::Task<std::vector<Promotable>> fetchMyPromotables() override;
    QCoro::Task<std::vector<Promoter>> fetchPromoters() override;
    QCoro::Task<std::vector<PromotionRequest>> fetchIncomingRequests() override;
    QCoro::Task<void> upsertPromotable(std::optional<qint64>, QString, std::optional<qint64>, QString, QString) override { co_return; }
    QCoro::Task<void> stopPromotable(QString) override { co_return; }
    QCoro::Task<void> decideRequest(QString, bool) override { co_return; }
};

std::shared_ptr<MarketerRepository> makeMarketerRepository(di::Ref& ref);

extern const di::Provider<std::shared_ptr<MarketerRepository>> marketerRepositoryProvider;
