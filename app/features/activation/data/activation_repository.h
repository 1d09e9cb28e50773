#pragma once

// The activation state, read from the server in "staging" and "prod", a fixed fresh
// account otherwise.

#include <qcoro/qcorotask.h>

#include <memory>

#include "app/core/config/app_config.h"
#include "app/core/di/provider_container.h"
#include "app/core/network/network_providers.h"
#include "app/features/activation/domain/activation_state.h"

class ActivationRepository {
public:
    virtual ~ActivationRepository() = default;
    // Fails with ActivationException.
    virtual QCoro::Task<ActivationState> fetchState() = 0;
};

class HttpActivationRepository : public ActivationRepository {
public:
    explicit HttpActivationRepository(std::shared_ptr<HttpClient> client) : client_(std::move(client)) {}
    QCoro::Task<ActivationState> fetchState() override;
    // The code of a failed request.
    static QString mapError(const HttpFailure& failure);

private:
    std::shared_ptr<HttpClient> client_;
};

class MockActivationRepository : public ActivationRepository {
public:
    QCoro::Task<ActivationState> fetchState() override;
};

extern const di::Provider<std::shared_ptr<ActivationRepository>> activationRepositoryProvider;

// Shared by the home card and the activation screen; fetched again on the next watch.
extern const di::FutureProvider<ActivationState> activationStateControllerProvider;

// Fetches the state anew; completes once the new value or error has arrived, never throws.
QCoro::Task<> refreshActivationState(di::ProviderContainer& container);
