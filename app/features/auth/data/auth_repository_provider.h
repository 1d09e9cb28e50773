#pragma once

#include <memory>

#include "app/core/network/network_providers.h"
#include "app/features/auth/data/http_auth_repository.h"
#include "app/features/auth/data/login_device_key_store.h"
#include "app/features/auth/data/mock_auth_repository.h"

enum class AuthBackendMode { mock, staging, production };

// The mock exists only in dev (and in tests, which run with the dev default).
inline AuthBackendMode authBackendModeFor(AppEnv env) {
    switch (env) {
    case AppEnv::dev: return AuthBackendMode::mock;
    case AppEnv::staging: return AuthBackendMode::staging;
    case AppEnv::prod: return AuthBackendMode::production;
    }
    return AuthBackendMode::production;
}

extern const di::Provider<std::shared_ptr<AuthRepository>> authRepositoryProvider;
