#include "app/features/auth/data/auth_repository_provider.h"

const di::Provider<std::shared_ptr<AuthRepository>> authRepositoryProvider{
    "authRepositoryProvider", [](di::Ref& ref) -> std::shared_ptr<AuthRepository> {
        const AuthBackendMode mode = authBackendModeFor(ref.watch(appConfigProvider).env());
        if (mode == AuthBackendMode::mock) return std::make_shared<MockAuthRepository>(ref.watch(sessionStorageProvider));
        return std::make_shared<HttpAuthRepository>(ref.watch(dioProvider), ref.watch(sessionStorageProvider),
                                                    ref.watch(loginDeviceKeyStoreProvider),
                                                    ref.watch(sessionRefreshGateProvider));
    }};
