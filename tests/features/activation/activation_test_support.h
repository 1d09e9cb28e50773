/*
 * Fakes for the journey tests: a repository and a location service whose answers are set through
 * public fields. Most repository calls follow one order: note the call, throw the next queued
 * failure if there is one, give the scripted answer if one is set, and otherwise pass on to the
 * sample repository. Since the fields are read at each call, a test can change them between two
 * actions on the same controller.
 */
#pragma once

// A free-line backend whose answers a test scripts, and a container over it.

#include <deque>
#include <memory>
#include <optional>

#include "app/features/activation/data/free_plan_line_repository.h"
#include "app/features/activation/data/journey_services.h"
#include "app/features/activation/presentation/controllers/activation_journey_controller.h"

// The samples, with failures queued per operation and every call recorded.
class ScriptedFreePlanLineRepository : public MockFreePlanLineRepository {
public:
    // One queue per operation, used from the front, one entry a call. An empty entry lets its call
    // through, so {nullopt, "x"} fails the second call and not the first.
    std::deque<std::optional<QString>> statusFailures, reserveFailures, confirmFailures, receivedFailures, locationFailures;
    std::optional<FreePlanLineStatus> status;  // what fetchStatus answers, when set
    std::optional<FreePlanReservation> reservation;  // what createReservation answers, when set
    // When set, confirmLocation answers with this value; when empty, the sample repository
    // decides.
    std::optional<bool> locationConfirmed;
    QStringList calls;

    QCoro::Task<FreePlanLineStatus> fetchStatus() override {
        // Noted before the failure check, so refused calls are in the log too and tests can count
        // tries.
        calls << QStringLiteral("status");
        failIfQueued(statusFailures);
        // Returns a copy and leaves the script in place, so the same status answers until the test
        // changes it.
        if (status) co_return FreePlanLineStatus(*status);
        co_return co_await MockFreePlanLineRepository::fetchStatus();
    }
    QCoro::Task<FreePlanReservation> createReservation(std::optional<QString> holderId, QString key, QString inventoryId,
                                                       std::optional<QString> draftId, FreePlanFulfillmentPath path) override {
        // Puts the arguments into one line for exact comparison, with a dash for a missing holder
        // or draft, as in "reserve:KEY:-:-:esim".
        calls << QStringLiteral("reserve:%1:%2:%3:%4").arg(key, holderId.value_or(QStringLiteral("-")), draftId.value_or(QStringLiteral("-")),
                                                            freePlanFulfillmentPathWire(path));
        failIfQueued(reserveFailures);
        if (reservation) co_return FreePlanReservation(*reservation);
        co_return co_await MockFreePlanLineRepository::createReservation(holderId, key, inventoryId, draftId, path);
    }
    QCoro::Task<> confirmReservation(QString id) override {
        calls << QStringLiteral("confirm:") + id;
        failIfQueued(confirmFailures);
        // Does not pass on to the sample repository: a confirmation succeeds unless a failure is
        // queued.
        co_return;
    }
    QCoro::Task<FreePlanReservation> acknowledgeCustomerReceived(QString key, QString id) override {
        calls << QStringLiteral("received:") + key;
        failIfQueued(receivedFailures);
        co_return co_await MockFreePlanLineRepository::acknowledgeCustomerReceived(key, id);
    }
    QCoro::Task<FreePlanLocationDraft> saveLocationDraft(std::optional<QString> text, std::optional<double> lat, std::optional<double> lng,
                                                         bool gps) override {
        calls << QStringLiteral("location:%1").arg(gps ? QStringLiteral("gps") : text.value_or(QString()));
        failIfQueued(locationFailures);
        co_return co_await MockFreePlanLineRepository::saveLocationDraft(text, lat, lng, gps);
    }
    QCoro::Task<FreePlanLocationConfirmation> confirmLocation(QString id) override {
        // This call is neither logged nor tied to a failure queue; a refusal is scripted as an
        // answer of false.
        if (locationConfirmed) co_return FreePlanLocationConfirmation{*locationConfirmed, std::nullopt};
        co_return co_await MockFreePlanLineRepository::confirmLocation(id);
    }

private:
    static void failIfQueued(std::deque<std::optional<QString>>& q) {
        if (q.empty()) return;
        // Copied out first, because pop_front destroys the entry. Removing it before the throw
        // makes each failure count once, so a retry can succeed.
        auto code = q.front();
        q.pop_front();
        if (code) throw FreePlanLineException(*code);
    }
};

class ScriptedLocationService : public ActivationLocationService {
public:
    ActivationLocationResult result{ActivationLocationStatus::granted, std::nullopt, std::nullopt};
    bool unavailable = false;
    QCoro::Task<ActivationLocationResult> captureCurrentLocation() override {
        // The body is a coroutine, so the exception reaches the caller when the task is awaited.
        if (unavailable) throw ActivationServiceUnavailableException(QStringLiteral("ActivationLocationService"));
        co_return ActivationLocationResult(result);
    }
    QCoro::Task<bool> openLocationSettings() override { co_return false; }
    QCoro::Task<bool> openAppSettings() override { co_return false; }
};
