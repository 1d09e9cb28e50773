/*
 * Gives callers one interface for a buyer's inspection, carried out either over HTTP or in memory.
 * The methods are coroutines: a result comes from awaiting the task, and a failure is thrown from
 * that await. The interface itself does not enforce the order of calls; the mock checks the start
 * against its own set, while the HTTP implementation passes on the server's refusal as an
 * exception code.
 */
#pragma once

#include <QSet>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>

#include "app/core/network/http_client.h"
#include "app/features/trades/data/presigned_upload.h"
#include "app/features/trades/domain/trade_exception.h"
#include "app/features/trades/domain/trade_inspection_media.h"

// The buyer's inspection of delivered goods: start once, then per file an upload intent,
// the bytes to storage and the attach call. Failures are TradeInspectionException.
class TradeInspectionRepository {
public:
    virtual ~TradeInspectionRepository() = default;
    virtual QCoro::Task<void> startInspection(QString tradeId) = 0;
    // Size, name and content type describe a file not yet sent; the intent returned carries the
    // address for its bytes and its object key.
    virtual QCoro::Task<TradeInspectionUploadIntent> createUploadIntent(QString tradeId, qint64 sizeBytes,
                                                                        QString filename, TradeInspectionMediaKind kind,
                                                                        QString contentType,
                                                                        TradeInspectionMediaType type) = 0;
    // Takes no deal id: the address alone says where the bytes go, and the deal learns of the file
    // only by the attach call.
    virtual QCoro::Task<void> uploadInspectionMediaBytes(QString uploadUrl, QByteArray bytes, QString contentType) = 0;
    // `storageKey` names the stored object; it is not the upload address.
    virtual QCoro::Task<void> addInspectionMedia(QString tradeId, TradeInspectionMediaKind kind, QString storageKey,
                                                 TradeInspectionMediaType type) = 0;
    // Neither implementation here reads `kind`.
    virtual QCoro::Task<void> skipInspectionMedia(QString tradeId, TradeInspectionMediaKind kind) = 0;
};

// The intent of a reply: `data` or the body, camelCase accepted; an address that is not
// https counts as missing.
TradeInspectionUploadIntent inspectionUploadIntentFromEnvelope(const json::Value& body, const UploadUrlCheck& check);

// Keeps no record of which deals were started, so a call out of order is sent and left to the
// server to refuse.
class HttpTradeInspectionRepository : public TradeInspectionRepository {
public:
    // Neither client may be null, as both are used without a test. They are separate so that the
    // session token stays out of uploads.
    HttpTradeInspectionRepository(std::shared_ptr<HttpClient> api, std::shared_ptr<HttpClient> upload,
                                  UploadUrlCheck check = httpsUploadsOnly());

    // `error.code` (or a text `error`) before a top-level `code`.
    static QString mapError(const HttpFailure& failure);
    // For failures of the byte upload only; those of the API calls go through mapError.
    static QString mapUploadError(const HttpFailure& failure);

    QCoro::Task<void> startInspection(QString tradeId) override;
    QCoro::Task<TradeInspectionUploadIntent> createUploadIntent(QString tradeId, qint64 sizeBytes, QString filename,
                                                                TradeInspectionMediaKind kind, QString contentType,
                                                                TradeInspectionMediaType type) override;
    QCoro::Task<void> uploadInspectionMediaBytes(QString uploadUrl, QByteArray bytes, QString contentType) override;
    QCoro::Task<void> addInspectionMedia(QString tradeId, TradeInspectionMediaKind kind, QString storageKey,
                                         TradeInspectionMediaType type) override;
    QCoro::Task<void> skipInspectionMedia(QString tradeId, TradeInspectionMediaKind kind) override;

private:
    // The API calls all pass through here and so share one error mapping.
    QCoro::Task<HttpResponse> post(QString path, std::optional<json::Value> body);

    std::shared_ptr<HttpClient> api_;
    std::shared_ptr<HttpClient> upload_;
    UploadUrlCheck check_;
};

// Sends nothing and answers without delay; its state lasts as long as the instance.
class MockTradeInspectionRepository : public TradeInspectionRepository {
public:
    using Clock = std::function<qint64()>;
    // The clock gives milliseconds and ends up in the object key, so a fixed one makes the key
    // predictable.
    explicit MockTradeInspectionRepository(Clock clock = nullptr);

    QCoro::Task<void> startInspection(QString tradeId) override;
    QCoro::Task<TradeInspectionUploadIntent> createUploadIntent(QString tradeId, qint64 sizeBytes, QString filename,
                                                                TradeInspectionMediaKind kind, QString contentType,
                                                                TradeInspectionMediaType type) override;
    QCoro::Task<void> uploadInspectionMediaBytes(QString uploadUrl, QByteArray bytes, QString contentType) override;
    QCoro::Task<void> addInspectionMedia(QString tradeId, TradeInspectionMediaKind kind, QString storageKey,
                                         TradeInspectionMediaType type) override;
    QCoro::Task<void> skipInspectionMedia(QString tradeId, TradeInspectionMediaKind kind) override;

private:
    void requireStarted(const QString& tradeId) const;
    // Ids are only added, so a started deal stays started.
    QSet<QString> started_;
    Clock clock_;
};
