/*
 * Declares how the app obtains an eSIM number: list what is available, reserve one by its
 * inventory id, then confirm the reservation by its own id. The abstract interface has an HTTP
 * implementation and a mock, so callers can hold either. The calls are coroutines and take their
 * strings by value, because a reference could dangle once the caller's temporaries are gone.
 */
#pragma once

#include <QDateTime>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <vector>

#include "app/features/identity/domain/esim_number_records.h"

class HttpClient;
class HttpFailure;

class EsimNumberRepository {
public:
    virtual ~EsimNumberRepository() = default;
    virtual QCoro::Task<std::vector<AvailableEsimNumber>> listAvailableEsimNumbers() = 0;
    // The idempotency key comes first and the inventory id second; the compiler cannot catch a
    // swap.
    virtual QCoro::Task<EsimNumberReservation> reserveEsimNumber(QString idempotencyKey, QString inventoryId) = 0;
    virtual QCoro::Task<EsimNumberReservation> confirmReservation(QString reservationId) = 0;
};

class HttpEsimNumberRepository : public EsimNumberRepository {
public:
    explicit HttpEsimNumberRepository(std::shared_ptr<HttpClient> client) : client_(std::move(client)) {}
    QCoro::Task<std::vector<AvailableEsimNumber>> listAvailableEsimNumbers() override;
    QCoro::Task<EsimNumberReservation> reserveEsimNumber(QString idempotencyKey, QString inventoryId) override;
    QCoro::Task<EsimNumberReservation> confirmReservation(QString reservationId) override;

    // The three map functions are static and depend only on the failure, so they can be called
    // without a repository or a client.
    static QString mapReadError(const HttpFailure& f);
    static QString mapReserveError(const HttpFailure& f);
    static QString mapConfirmError(const HttpFailure& f);

private:
    std::shared_ptr<HttpClient> client_;
};

// Three fixed samples; times from the clock (the system's by default).
class MockEsimNumberRepository : public EsimNumberRepository {
public:
    // The clock can be replaced to get fixed times. It is called in reserveEsimNumber and
    // confirmReservation, so it must not be an empty function.
    explicit MockEsimNumberRepository(std::function<QDateTime()> clock = [] { return QDateTime::currentDateTimeUtc(); })
        : clock_(std::move(clock)) {}
    static std::vector<AvailableEsimNumber> samples();
    QCoro::Task<std::vector<AvailableEsimNumber>> listAvailableEsimNumbers() override;
    QCoro::Task<EsimNumberReservation> reserveEsimNumber(QString idempotencyKey, QString inventoryId) override;
    QCoro::Task<EsimNumberReservation> confirmReservation(QString reservationId) override;

private:
    std::function<QDateTime()> clock_;
};

json::Value reserveEsimNumberRequestBody(const QString& inventoryId, const QString& idempotencyKey);
