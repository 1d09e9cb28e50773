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

inline const di::Provider<std::shared_ptr<AuthRepository>> authRepositoryProvider{
    "authRepositoryProvider", [](di::Ref& ref) -> std::shared_ptr<AuthRepository> {
        const AuthBackendMode mode = authBackendModeFor(ref.watch(appConfigProvider).env());
        if (mode == AuthBackendMode::mock) return std::make_shared<MockAuthRepository>(ref.watch(sessionStorageProvider));
        return std::make_shared<HttpAuthRepository>(ref.watch(dioProvider), ref.watch(sessionStorageProvider),
                                                    ref.watch(loginDeviceKeyStoreProvider),
                                                    ref.watch(sessionRefreshGateProvider));
    }};
