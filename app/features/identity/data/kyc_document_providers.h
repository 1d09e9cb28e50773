/*
 * Declares the providers of the identity document flow and the test that decides between backend
 * and mock.
 */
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

// Staging and prod are listed by name, so any other environment, including one added later, gets
// the mocks until it is named here.
inline bool kycDocumentsUseBackend(const AppConfig& config) {
    return config.env() == AppEnv::staging || config.env() == AppEnv::prod;
}

extern const di::Provider<std::shared_ptr<KycDocumentPicker>> kycDocumentPickerProvider;

extern const di::Provider<std::shared_ptr<KycDocumentRepository>> kycDocumentRepositoryProvider;

// Does not depend on the environment, unlike the picker and the repository.
extern const di::Provider<std::shared_ptr<KycTempFileDisposer>> kycTempFileDisposerProvider;

// Marks the signed-in user verified and has the account profile read again.
extern const di::Provider<std::function<void()>> kycIdentityVerifiedHookProvider;

// The entry point for screens: reading it builds the controller with the four providers above.
extern const di::StateNotifierProvider<KycDocumentController> kycDocumentControllerProvider;
