#pragma once

#include <QByteArray>
#include <QDateTime>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <vector>

#include "app/core/network/http_client.h"
#include "app/features/trades/data/presigned_upload.h"
#include "app/features/trades/domain/deal_v2_records.h"
#include "app/features/trades/domain/trade_exception.h"

// The parts of a deal outside its record: timeline, photos, milestones, funding limit,
// share links, invitations, delivery extensions and condition proofs.
class DealV2Repository {
public:
    // Virtual so that deleting an implementation through a DealV2Repository pointer runs the
    // derived destructor and releases its clients.
    virtual ~DealV2Repository() = default;
    // Text parameters are taken by value throughout: a coroutine copies them into its frame,
    // whereas a reference could dangle once the caller's string is gone and the task is still
    // suspended.
    virtual QCoro::Task<std::vector<TradeTimelineEvent>> fetchTimeline(QString tradeId) = 0;
    virtual QCoro::Task<std::vector<TradeProductImage>> fetchProductMedia(QString tradeId) = 0;
    virtual QCoro::Task<std::vector<TradeMilestone>> fetchMilestones(QString tradeId) = 0;
    virtual QCoro::Task<TradeFundingLimit> fetchFundingLimit(QString amount, QString currency, QString tradeType) = 0;
    // Default arguments follow the static type of the call. The overrides below do not repeat
    // these two, so fetchFeesPreview(amount) compiles through this interface but not through a
    // variable of a derived type.
    virtual QCoro::Task<TradeFeesPreview> fetchFeesPreview(QString amount, QString currency = QStringLiteral("EGP"),
                                                           QString tradeType = QStringLiteral("DIRECT_SALE")) = 0;
    virtual QCoro::Task<json::Object> fetchShareSummary(QString token) = 0;
    virtual QCoro::Task<QString> joinByShareToken(QString token) = 0;
    virtual QCoro::Task<void> inviteByPhone(QString tradeId, QString phone) = 0;
    virtual QCoro::Task<void> inviteByAccountNumber(QString tradeId, QString accountNumber) = 0;
    virtual QCoro::Task<void> extendDelivery(QString tradeId, QDateTime deadline) = 0;
    virtual QCoro::Task<void> cancelOverdue(QString tradeId) = 0;
    virtual QCoro::Task<void> deliverMilestone(QString tradeId, qint64 milestone) = 0;
    // `idempotencyKey`: the release intent's key (milestoneKey), made once by the caller.
    virtual QCoro::Task<void> releaseMilestone(QString tradeId, qint64 milestone, QString idempotencyKey = {}) = 0;
    virtual QCoro::Task<QString> uploadConditionProofImage(QString tradeId, QByteArray bytes, QString filename,
                                                           QString contentType) = 0;
    // Takes the key as plain text, so finish uploadConditionProofImage first and pass on the
    // string it gave; the image bytes are not sent again here.
    virtual QCoro::Task<void> submitConditionProof(QString tradeId, QString description, QString storageKey) = 0;
    virtual QCoro::Task<TradeProductImage> uploadProductImage(QString tradeId, QByteArray bytes, QString filename,
                                                              QString contentType) = 0;
    virtual QCoro::Task<void> uploadDisputeEvidence(QString disputeId, QByteArray bytes, QString filename,
                                                    QString contentType) = 0;
};

// Shares ownership of both clients with whoever built them, so they live at least as long as this
// object.
class HttpDealV2Repository : public DealV2Repository {
public:
    using Clock = std::function<qint64()>;
    // An omitted clock arrives as an empty std::function, and calling one of those throws
    // std::bad_function_call; a test can pass a fixed clock to make time-based values repeatable.
    HttpDealV2Repository(std::shared_ptr<HttpClient> api, std::shared_ptr<HttpClient> upload,
                         UploadUrlCheck check = httpsUploadsOnly(), Clock clock = nullptr);

    // The body alone decides: a top-level `code`, then `error.code`, else "deal_v2_failed".
    static QString mapError(const HttpFailure& failure);
    // The deadline sent by extendDelivery: UTC, milliseconds, "Z".
    static QString deadlineText(const QDateTime& deadline);

    QCoro::Task<std::vector<TradeTimelineEvent>> fetchTimeline(QString tradeId) override;
    QCoro::Task<std::vector<TradeProductImage>> fetchProductMedia(QString tradeId) override;
    QCoro::Task<std::vector<TradeMilestone>> fetchMilestones(QString tradeId) override;
    QCoro::Task<TradeFundingLimit> fetchFundingLimit(QString amount, QString currency, QString tradeType) override;
    QCoro::Task<TradeFeesPreview> fetchFeesPreview(QString amount, QString currency, QString tradeType) override;
    QCoro::Task<json::Object> fetchShareSummary(QString token) override;
    QCoro::Task<QString> joinByShareToken(QString token) override;
    QCoro::Task<void> inviteByPhone(QString tradeId, QString phone) override;
    QCoro::Task<void> inviteByAccountNumber(QString tradeId, QString accountNumber) override;
    QCoro::Task<void> extendDelivery(QString tradeId, QDateTime deadline) override;
    QCoro::Task<void> cancelOverdue(QString tradeId) override;
    QCoro::Task<void> deliverMilestone(QString tradeId, qint64 milestone) override;
    // The empty default is repeated because defaults are not inherited by overrides; without it,
    // calls through this concrete type would have to name a key.
    QCoro::Task<void> releaseMilestone(QString tradeId, qint64 milestone, QString idempotencyKey = {}) override;
    // The time is a parameter rather than read inside, which keeps this static and testable. For a
    // retry of the same release, keep the string already made instead of building another with a
    // later nowMs.
    static QString milestoneKey(const QString& tradeId, qint64 milestone, qint64 nowMs);
    QCoro::Task<QString> uploadConditionProofImage(QString tradeId, QByteArray bytes, QString filename,
                                                   QString contentType) override;
    QCoro::Task<void> submitConditionProof(QString tradeId, QString description, QString storageKey) override;
    QCoro::Task<TradeProductImage> uploadProductImage(QString tradeId, QByteArray bytes, QString filename,
                                                      QString contentType) override;
    QCoro::Task<void> uploadDisputeEvidence(QString disputeId, QByteArray bytes, QString filename,
                                            QString contentType) override;

private:
    QCoro::Task<json::Object> send(HttpRequest request);
    QCoro::Task<json::Object> get(QString path);
    QCoro::Task<json::Object> post(QString path, json::Object body, HttpHeaders headers = {});
    // Intent, then the bytes to storage; gives the object key. `prefix` names the codes.
    QCoro::Task<QString> presignedUpload(QString intentPath, QByteArray bytes, QString filename, QString contentType,
                                         QString prefix);
    QCoro::Task<json::Object> preview(QString amount, QString currency, QString tradeType);

    // Kept apart from upload_ so that storage transfers can run on a client configured differently
    // from the API one.
    std::shared_ptr<HttpClient> api_;
    std::shared_ptr<HttpClient> upload_;
    UploadUrlCheck check_;
    Clock clock_;
};

// A forward declaration is enough here, since a weak_ptr member may name an incomplete type; code
// that locks it and uses the deals needs the full class.
class MockTradeRepository;

// Methods with inline bodies finish without suspending and ignore their arguments, so they give
// the same answer for any deal and cannot show a failure path.
class MockDealV2Repository : public DealV2Repository {
public:
    // With the dev deals, dispute pictures are kept with them for the dispute file.
    explicit MockDealV2Repository(std::weak_ptr<MockTradeRepository> deals = {}) : deals_(std::move(deals)) {}
    // Gives an empty vector, which a screen sees as a deal with no events rather than as an error.
    QCoro::Task<std::vector<TradeTimelineEvent>> fetchTimeline(QString) override { co_return {}; }
    QCoro::Task<std::vector<TradeProductImage>> fetchProductMedia(QString) override { co_return {}; }
    QCoro::Task<std::vector<TradeMilestone>> fetchMilestones(QString) override { co_return {}; }
    QCoro::Task<TradeFundingLimit> fetchFundingLimit(QString, QString, QString) override;
    QCoro::Task<TradeFeesPreview> fetchFeesPreview(QString amount, QString currency, QString tradeType) override;
    QCoro::Task<json::Object> fetchShareSummary(QString token) override;
    // Any token, even an empty one, joins the same fixed trade id.
    QCoro::Task<QString> joinByShareToken(QString) override { co_return QStringLiteral("trade-demo-ready"); }
    // The bare co_return is what makes this body a coroutine. Removing it would leave an ordinary
    // function that ends without returning its Task, which is undefined behaviour.
    QCoro::Task<void> inviteByPhone(QString, QString) override { co_return; }
    QCoro::Task<void> inviteByAccountNumber(QString, QString) override { co_return; }
    QCoro::Task<void> extendDelivery(QString, QDateTime) override { co_return; }
    QCoro::Task<void> cancelOverdue(QString) override { co_return; }
    QCoro::Task<void> deliverMilestone(QString, qint64) override { co_return; }
    // Asks for the PIN as the shared client does before this money exit.
    QCoro::Task<void> releaseMilestone(QString tradeId, qint64 milestone, QString idempotencyKey = {}) override;
    QCoro::Task<QString> uploadConditionProofImage(QString, QByteArray, QString, QString) override {
        // A fixed key whatever the bytes are, so two uploads give equal keys; do not use it to
        // tell images apart.
        co_return QStringLiteral("trade-condition/proofs/mock.jpg");
    }
    QCoro::Task<void> submitConditionProof(QString, QString, QString) override { co_return; }
    QCoro::Task<TradeProductImage> uploadProductImage(QString, QByteArray, QString, QString) override;
    QCoro::Task<void> uploadDisputeEvidence(QString disputeId, QByteArray bytes, QString filename, QString contentType) override;

private:
    // Weak, so this mock does not keep the deals alive. Lock it for each use and handle null,
    // which is the result both when no deals were given and when they have since been destroyed.
    std::weak_ptr<MockTradeRepository> deals_;
};
