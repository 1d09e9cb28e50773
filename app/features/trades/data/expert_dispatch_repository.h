#pragma once

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

#include "app/core/network/http_client.h"

// The server's view of the seller's dispatch of the item to the inspecting expert.
struct DispatchState {
    std::optional<QString> inspectionRequestId;
    bool waitingOnCarrier = false;
    bool mayShipDirectToBuyer = false;

    static DispatchState fromJson(const json::Object& json);  // throws on a non-text request id
    bool operator==(const DispatchState&) const = default;
};

// Transport failures pass through unchanged.
class ExpertDispatchRepository {
public:
    explicit ExpertDispatchRepository(std::shared_ptr<HttpClient> client) : client_(std::move(client)) {}
    virtual ~ExpertDispatchRepository() = default;

    QCoro::Task<void> dispatch(QString tradeId, QString inspectionRequestId, std::optional<QString> note);
    QCoro::Task<DispatchState> state(QString tradeId);

private:
    std::shared_ptr<HttpClient> client_;
};
