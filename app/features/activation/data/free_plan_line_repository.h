/*
 * Declares the contract for getting a free line and the implementations that fulfil it. The usual
 * path is to save and confirm a location where one is needed, list holders and numbers, create a
 * reservation, then confirm it or acknowledge receipt. Ids returned by one step are passed by the
 * caller into the next, and the interface itself stores nothing. Callers get an implementation
 * through the provider at the end and work with the base class alone.
 */
#pragma once

// The free line's backend: HTTP in "staging", refusing every call in "prod", fixed sample
// data otherwise. Every failure is one FreePlanLineException key.

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>
#include <vector>

#include "app/core/config/app_config.h"
#include "app/core/di/provider_container.h"
#include "app/core/network/network_providers.h"
#include "app/features/activation/domain/free_plan_line.h"

// Every operation is asynchronous and reports failure by exception when its task is awaited, so a
// caller needs its try block around the co_await. Optional arguments mean the step they come from
// was skipped or does not apply to the chosen path.
class FreePlanLineRepository {
public:
    virtual ~FreePlanLineRepository() = default;
    // May succeed with an empty list, which callers should treat like the "free_plan_no_numbers"
    // failure.
    virtual QCoro::Task<std::vector<FreePlanNumberOption>> listNumbers(FreePlanFulfillmentPath path, std::optional<QString> holderId,
                                                                       std::optional<QString> locationDraftId) = 0;
    // inventoryId names the chosen number, as listed by listNumbers(). The idempotency key travels
    // in the request body, so a caller repeating the same attempt should pass the same key again.
    virtual QCoro::Task<FreePlanReservation> createReservation(std::optional<QString> holderId, QString idempotencyKey, QString inventoryId,
                                                               std::optional<QString> locationDraftId, FreePlanFulfillmentPath path) = 0;
    // Takes the id of the reservation from createReservation(). There is no result to inspect;
    // completion means success.
    virtual QCoro::Task<> confirmReservation(QString reservationId) = 0;
    virtual QCoro::Task<FreePlanLineStatus> fetchStatus() = 0;
    // The parameter order is the reverse of listNumbers(), where the path comes first.
    virtual QCoro::Task<std::vector<FreePlanFulfillmentHolder>> listFulfillmentHolders(std::optional<QString> locationDraftId,
                                                                                       FreePlanFulfillmentPath path) = 0;
    // Returns a draft whose id is what confirmLocation() takes and what the list and reservation
    // calls accept as locationDraftId.
    virtual QCoro::Task<FreePlanLocationDraft> saveLocationDraft(std::optional<QString> addressText, std::optional<double> latitude,
                                                                 std::optional<double> longitude, bool fromGps) = 0;
    virtual QCoro::Task<FreePlanLocationConfirmation> confirmLocation(QString draftId) = 0;
    // Here the idempotency key comes before the reservation id. Both are strings, so the compiler
    // will not notice a swap.
    virtual QCoro::Task<FreePlanReservation> acknowledgeCustomerReceived(QString idempotencyKey, QString reservationId) = 0;
};

// Holds just the client, so one instance can have several requests pending at once without them
// affecting each other.
class HttpFreePlanLineRepository : public FreePlanLineRepository {
public:
    // Each call's own reading of a failure (server codes, sign-in statuses, fallback).
    enum class Mapper { read, reserve, holders, location, received };
    // Static and free of side effects: the result depends on the mapper and the failure alone, so
    // it can be called without a client or an instance.
    static QString mapError(Mapper mapper, const HttpFailure& failure);

    // The client is shared, not owned outright, and a pending request keeps its own reference to
    // it.
    explicit HttpFreePlanLineRepository(std::shared_ptr<HttpClient> client) : client_(std::move(client)) {}
    QCoro::Task<std::vector<FreePlanNumberOption>> listNumbers(FreePlanFulfillmentPath path, std::optional<QString> holderId,
                                                               std::optional<QString> locationDraftId) override;
    QCoro::Task<FreePlanReservation> createReservation(std::optional<QString> holderId, QString idempotencyKey, QString inventoryId,
                                                       std::optional<QString> locationDraftId, FreePlanFulfillmentPath path) override;
    QCoro::Task<> confirmReservation(QString reservationId) override;
    QCoro::Task<FreePlanLineStatus> fetchStatus() override;
    QCoro::Task<std::vector<FreePlanFulfillmentHolder>> listFulfillmentHolders(std::optional<QString> locationDraftId,
                                                                               FreePlanFulfillmentPath path) override;
    QCoro::Task<FreePlanLocationDraft> saveLocationDraft(std::optional<QString> addressText, std::optional<double> latitude,
                                                         std::optional<double> longitude, bool fromGps) override;
    QCoro::Task<FreePlanLocationConfirmation> confirmLocation(QString draftId) override;
    QCoro::Task<FreePlanReservation> acknowledgeCustomerReceived(QString idempotencyKey, QString reservationId) override;

private:
    // Every request of this class goes through here. An empty fallbackKey skips the payload check
    // and yields an empty object.
    QCoro::Task<json::Object> call(HttpRequest request, Mapper mapper, QString fallbackKey);
    // Read at the start of call() and not changed after construction.
    std::shared_ptr<HttpClient> client_;
};

// Sample numbers, agents and couriers that answer at once.
class MockFreePlanLineRepository : public FreePlanLineRepository {
public:
    // The path alone decides the result; the holder and draft ids are ignored.
    QCoro::Task<std::vector<FreePlanNumberOption>> listNumbers(FreePlanFulfillmentPath path, std::optional<QString> holderId,
                                                               std::optional<QString> locationDraftId) override;
    QCoro::Task<FreePlanReservation> createReservation(std::optional<QString> holderId, QString idempotencyKey, QString inventoryId,
                                                       std::optional<QString> locationDraftId, FreePlanFulfillmentPath path) override;
    QCoro::Task<> confirmReservation(QString reservationId) override;
    QCoro::Task<FreePlanLineStatus> fetchStatus() override;
    QCoro::Task<std::vector<FreePlanFulfillmentHolder>> listFulfillmentHolders(std::optional<QString> locationDraftId,
                                                                               FreePlanFulfillmentPath path) override;
    QCoro::Task<FreePlanLocationDraft> saveLocationDraft(std::optional<QString> addressText, std::optional<double> latitude,
                                                         std::optional<double> longitude, bool fromGps) override;
    QCoro::Task<FreePlanLocationConfirmation> confirmLocation(QString draftId) override;
    QCoro::Task<FreePlanReservation> acknowledgeCustomerReceived(QString idempotencyKey, QString reservationId) override;
};
// Free functions, so the sample holders can also be used without a repository. Each call builds a
// new vector, which the caller may change freely.
std::vector<FreePlanFulfillmentHolder> mockFreePlanAgentHolders();
std::vector<FreePlanFulfillmentHolder> mockFreePlanRepresentativeHolders();

// Refuses every call at once with "free_plan_temporary_error"; sends nothing.
class UnavailableFreePlanLineRepository : public FreePlanLineRepository {
public:
    // Parameters are unnamed because none is read: the outcome is the same for any input.
    QCoro::Task<std::vector<FreePlanNumberOption>> listNumbers(FreePlanFulfillmentPath, std::optional<QString>, std::optional<QString>) override;
    QCoro::Task<FreePlanReservation> createReservation(std::optional<QString>, QString, QString, std::optional<QString>,
                                                       FreePlanFulfillmentPath) override;
    QCoro::Task<> confirmReservation(QString) override;
    QCoro::Task<FreePlanLineStatus> fetchStatus() override;
    QCoro::Task<std::vector<FreePlanFulfillmentHolder>> listFulfillmentHolders(std::optional<QString>, FreePlanFulfillmentPath) override;
    QCoro::Task<FreePlanLocationDraft> saveLocationDraft(std::optional<QString>, std::optional<double>, std::optional<double>, bool) override;
    QCoro::Task<FreePlanLocationConfirmation> confirmLocation(QString) override;
    QCoro::Task<FreePlanReservation> acknowledgeCustomerReceived(QString, QString) override;
};

// Only declared here and defined in the source file, so including this header does not create
// another provider.
extern const di::Provider<std::shared_ptr<FreePlanLineRepository>> freePlanLineRepositoryProvider;
