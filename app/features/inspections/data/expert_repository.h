/*
 * Separates what callers may ask of the expert service from how it is sent: ExpertRepository is
 * the interface, ApiExpertRepository the implementation over a shared HttpClient. The calls are
 * coroutines, so results and exceptions both reach the caller at co_await. requestInspection and
 * submitInspection belong together: when the first fails after creating a request, the exception
 * carries the id that the second needs. The calls with an idempotencyKey pass it on as a header.
 */
#pragma once

// The one way to the expert service ("/api/v1/expert"): inspection requests, the open board and
// its offers, reports, publishing and the expert's profile. Every request failure becomes an
// ExpertException with one code; a reply that breaks the reading rules fails with InspReadError.

#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

#include "app/core/money/money_write.h"
#include "app/core/network/server_refusals.h"
#include "app/features/inspections/domain/expert_records.h"

// Forward declarations are enough here, since these types appear only as references, pointer
// targets or parameters of functions that are just declared. Code that calls or defines those
// functions needs the full types.
class HttpClient;
class HttpFailure;
struct HttpRequest;
struct HttpResponse;

namespace insp {

// Has three bases, so it can be caught as a std::runtime_error, or have its code and money outcome
// read through CodedError and MoneyOutcomeHint by code that knows nothing of inspections.
class ExpertException : public std::runtime_error, public CodedError, public MoneyOutcomeHint {
public:
    // The outcome stays empty when there is no HttpFailure to take it from, as with the
    // "malformed" errors.
    explicit ExpertException(QString code, std::optional<MoneyOutcome> outcome = std::nullopt);
    QString code() const override { return code_; }
    std::optional<MoneyOutcome> moneyOutcome() const override { return outcome_; }
    // "ExpertException(<code>)"
    QString text() const;
    // Set when a request was created but its submit failed: a retry submits only this one.
    std::optional<QString> createdRequestId;

private:
    QString code_;
    std::optional<MoneyOutcome> outcome_;
};

// The code of a failed request: "error"."code" when a non-empty text, else "not_found" for
// 404, else "unavailable".
QString expertErrorCode(const HttpFailure& failure);
// Also passed as a function pointer to the shared send and segment helpers, so its signature has
// to stay one const HttpFailure& in, one exception out.
ExpertException toExpertException(const HttpFailure& failure);

// The editable profile as saveProfile takes it. Texts are kept as entered; trimming and leaving
// out blanks happen on sending, not here.
struct ExpertProfileInput {
    bool acceptsShipping = false;
    QString availability;
    QString city;
    QString displayName;
    QString freeExperienceText;
    // Empty means that no coordinate is sent. Zero is a real latitude or longitude, so it cannot
    // stand for "not set".
    std::optional<double> latitude;
    std::optional<double> longitude;
    bool goesOnsite = false;
    QString region;
    // Has no default text and is sent as it stands, so the caller has to fill it in.
    QString status;
};

// Callers hold this interface through a shared_ptr, so another implementation can be put in
// without touching them. Arguments are taken by value because a coroutine may still need them
// after it suspends, when a reference to a caller's temporary would dangle.
class ExpertRepository {
public:
    virtual ~ExpertRepository() = default;
    // Requests and the board.
    virtual QCoro::Task<std::vector<InspectionRequest>> fetchMyBuyerRequests() = 0;
    // The requests in which the user is the expert; those made as a buyer come from the method
    // above.
    virtual QCoro::Task<std::vector<InspectionRequest>> fetchMyRequests() = 0;
    // Fails when the request does not exist, unlike fetchReport and fetchProfile, which give an
    // empty optional for a 404.
    virtual QCoro::Task<InspectionDetail> fetchRequest(QString id) = 0;
    // Success does not always mean submitted: when awaitingConsent is true in the result, the
    // request exists but no submit was sent.
    virtual QCoro::Task<InspectionRequested> requestInspection(QString expertUserId, QString type, std::optional<QString> tradeId) = 0;
    // The submit step alone, for a request that was created but not sent.
    virtual QCoro::Task<void> submitInspection(QString id) = 0;
    virtual QCoro::Task<std::vector<ExpertSearchResult>> searchExperts(QString type, std::optional<QString> tradeId) = 0;
    virtual QCoro::Task<QString> publishOpenInspection(QString type, std::optional<QString> tradeId) = 0;
    virtual QCoro::Task<std::vector<OpenInspectionRequest>> fetchBoard() = 0;
    virtual QCoro::Task<void> offerOnRequest(QString id) = 0;
    virtual QCoro::Task<std::vector<ExpertOffer>> fetchOffersFor(QString id) = 0;
    virtual QCoro::Task<void> chooseExpertOffer(QString offerId) = 0;
    virtual QCoro::Task<void> cancelRequest(QString id) = 0;
    virtual QCoro::Task<void> acceptRequest(QString id) = 0;
    virtual QCoro::Task<void> startInspecting(QString id) = 0;
    // Default arguments of virtual functions come from the static type of the caller's pointer,
    // not from the override. The {} here and in ApiExpertRepository must therefore stay the same.
    virtual QCoro::Task<void> markItemReceived(QString id, QString idempotencyKey = {}) = 0;
    virtual QCoro::Task<void> payFee(QString id, QString idempotencyKey = {}) = 0;
    virtual QCoro::Task<void> decide(QString id, QString decision) = 0;
    virtual QCoro::Task<void> setDecisionMinutes(QString id, qint64 minutes) = 0;
    virtual QCoro::Task<std::vector<VisitConsentRequest>> fetchVisitsAwaitingMyConsent(QString tradeId) = 0;
    // allowFilming is ignored when grant is false.
    virtual QCoro::Task<void> answerVisitConsent(QString id, bool allowFilming, bool grant) = 0;
    // Reports, publishing and the profile.
    virtual QCoro::Task<std::optional<InspectionReport>> fetchReport(QString id) = 0;
    virtual QCoro::Task<void> submitReport(QString id, ExpertReportDraft draft) = 0;
    virtual QCoro::Task<void> deliverReport(QString id, QString idempotencyKey = {}) = 0;
    virtual QCoro::Task<void> publishInspection(QString id) = 0;
    virtual QCoro::Task<std::vector<ExpertPublishState>> fetchTradePublishStates(QString tradeId) = 0;
    virtual QCoro::Task<void> setPublishPermission(QString id, bool allow) = 0;
    // An empty optional is the normal answer for a user without a profile, not a failure.
    virtual QCoro::Task<std::optional<ExpertProfile>> fetchProfile() = 0;
    virtual QCoro::Task<void> saveProfile(ExpertProfileInput profile) = 0;
    virtual QCoro::Task<std::vector<ExpertSpecialization>> fetchSpecializationCatalogue() = 0;
    // The codes of the user's own choice; the full records come from fetchSpecializationCatalogue.
    // The list is also empty after a 404.
    virtual QCoro::Task<QStringList> fetchMySpecializations() = 0;
    virtual QCoro::Task<void> saveMySpecializations(QStringList codes) = 0;
    virtual QCoro::Task<std::vector<ExpertInspectionType>> fetchMyInspectionTypes() = 0;
    virtual QCoro::Task<void> saveInspectionType(QString type, qint64 priceMinor, std::optional<qint64> expectedMinutes) = 0;
};

// Keeps no state between calls except the client, so nothing is cached and each fetch asks the
// server again. requestInspection uses the object once more after its first co_await, to submit,
// so the repository must stay alive until that task ends.
class ApiExpertRepository : public ExpertRepository {
public:
    explicit ApiExpertRepository(std::shared_ptr<HttpClient> client) : client_(std::move(client)) {}

    QCoro::Task<std::vector<InspectionRequest>> fetchMyBuyerRequests() override;
    QCoro::Task<std::vector<InspectionRequest>> fetchMyRequests() override;
    QCoro::Task<InspectionDetail> fetchRequest(QString id) override;
    QCoro::Task<InspectionRequested> requestInspection(QString expertUserId, QString type, std::optional<QString> tradeId) override;
    QCoro::Task<void> submitInspection(QString id) override;
    QCoro::Task<std::vector<ExpertSearchResult>> searchExperts(QString type, std::optional<QString> tradeId) override;
    QCoro::Task<QString> publishOpenInspection(QString type, std::optional<QString> tradeId) override;
    QCoro::Task<std::vector<OpenInspectionRequest>> fetchBoard() override;
    QCoro::Task<void> offerOnRequest(QString id) override;
    QCoro::Task<std::vector<ExpertOffer>> fetchOffersFor(QString id) override;
    QCoro::Task<void> chooseExpertOffer(QString offerId) override;
    QCoro::Task<void> cancelRequest(QString id) override;
    QCoro::Task<void> acceptRequest(QString id) override;
    QCoro::Task<void> startInspecting(QString id) override;
    QCoro::Task<void> markItemReceived(QString id, QString idempotencyKey = {}) override;
    QCoro::Task<void> payFee(QString id, QString idempotencyKey = {}) override;
    QCoro::Task<void> decide(QString id, QString decision) override;
    QCoro::Task<void> setDecisionMinutes(QString id, qint64 minutes) override;
    QCoro::Task<std::vector<VisitConsentRequest>> fetchVisitsAwaitingMyConsent(QString tradeId) override;
    QCoro::Task<void> answerVisitConsent(QString id, bool allowFilming, bool grant) override;
    QCoro::Task<std::optional<InspectionReport>> fetchReport(QString id) override;
    QCoro::Task<void> submitReport(QString id, ExpertReportDraft draft) override;
    QCoro::Task<void> deliverReport(QString id, QString idempotencyKey = {}) override;
    QCoro::Task<void> publishInspection(QString id) override;
    QCoro::Task<std::vector<ExpertPublishState>> fetchTradePublishStates(QString tradeId) override;
    QCoro::Task<void> setPublishPermission(QString id, bool allow) override;
    QCoro::Task<std::optional<ExpertProfile>> fetchProfile() override;
    QCoro::Task<void> saveProfile(ExpertProfileInput profile) override;
    QCoro::Task<std::vector<ExpertSpecialization>> fetchSpecializationCatalogue() override;
    QCoro::Task<QStringList> fetchMySpecializations() override;
    QCoro::Task<void> saveMySpecializations(QStringList codes) override;
    QCoro::Task<std::vector<ExpertInspectionType>> fetchMyInspectionTypes() override;
    QCoro::Task<void> saveInspectionType(QString type, qint64 priceMinor, std::optional<qint64> expectedMinutes) override;

private:
    // One request; the reply body. Failures become ExpertException.
    QCoro::Task<json::Value> send(HttpRequest request);
    // Like send, but a 404 gives nothing.
    QCoro::Task<std::optional<json::Value>> sendOrAbsent(HttpRequest request);
    // Shared ownership lets sendOrAbsent and publishInspection hold a copy for as long as their
    // request runs.
    std::shared_ptr<HttpClient> client_;
};

}  // namespace insp
