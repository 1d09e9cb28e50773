#pragma once

#include <functional>
#include <memory>

#include "app/core/config/app_config.h"
#include "app/core/di/provider_container.h"
#include "app/core/network/network_providers.h"
#include "app/features/auth/presentation/controllers/auth_controller.h"
#include "app/features/home/data/home_services.h"
#include "app/features/identity/data/kyc_document_picker.h"
#include "app/features/identity/data/kyc_document_repository.h"
#include "app/features/identity/presentation/controllers/kyc_document_controller.h"
#include "app/platform/platform_providers.h"

inline bool kycDocumentsUseBackend(const AppConfig& config) {
    return config.env() == AppEnv::staging || config.env() == AppEnv::prod;
}

inline const di::Provider<std::shared_ptr<KycDocumentPicker>> kycDocumentPickerProvider{
    "kycDocumentPickerProvider", [](di::Ref& ref) -> std::shared_ptr<KycDocumentPicker> {
        if (!kycDocumentsUseBackend(ref.watch(appConfigProvider))) return std::make_shared<MockKycDocumentPicker>();
        return std::make_shared<ImagePickerKycDocumentPicker>(
            ref.watch(platform::cameraCaptureProvider), ref.watch(platform::filePickerProvider),
            ref.watch(platform::imageEncoderProvider), ref.watch(platform::privateFilesProvider));
    }};

inline const di::Provider<std::shared_ptr<KycDocumentRepository>> kycDocumentRepositoryProvider{
    "kycDocumentRepositoryProvider", [](di::Ref& ref) -> std::shared_ptr<KycDocumentRepository> {
        if (!kycDocumentsUseBackend(ref.watch(appConfigProvider))) return std::make_shared<MockKycDocumentRepository>();
        return std::make_shared<HttpKycDocumentRepository>(ref.watch(dioProvider), buildPlainClient(HttpOptions{}));
    }};

inline const di::Provider<std::shared_ptr<KycTempFileDisposer>> kycTempFileDisposerProvider{
    "kycTempFileDisposerProvider", [](di::Ref& ref) -> std::shared_ptr<KycTempFileDisposer> {
        return std::make_shared<IoKycTempFileDisposer>(ref.watch(platform::privateFilesProvider));
    }};

// Marks the signed-in user verified and has the account profile read again.
inline const di::Provider<std::function<void()>> kycIdentityVerifiedHookProvider{
    "kycIdentityVerifiedHookProvider", [](di::Ref& ref) -> std::function<void()> {
        di::ProviderContainer* c = &ref.container();
        return [c] {
            c->read(authControllerProvider.notifier)->markIdentityVerified();
            c->invalidate(accountProfileControllerProvider);
        };
    }};

inline const di::StateNotifierProvider<KycDocumentController> kycDocumentControllerProvider{
    "kycDocumentControllerProvider",
    [](di::Ref& ref) {
        return std::make_shared<KycDocumentController>(ref.watch(kycDocumentPickerProvider),
                                                       ref.watch(kycDocumentRepositoryProvider),
                                                       ref.watch(kycTempFileDisposerProvider),
                                                       ref.watch(kycIdentityVerifiedHookProvider));
    },
    true};
