/*
 * Wires the identity document flow together: picker, repository, temporary file disposer and
 * verified hook all feed the controller. Picker and repository choose between real and mock by the
 * same test on the app's configuration, so the sample image is not paired with the real backend,
 * nor camera photos with the mock repository.
 */
#include "app/features/identity/data/kyc_document_providers.h"

const di::Provider<std::shared_ptr<KycDocumentPicker>> kycDocumentPickerProvider{
    "kycDocumentPickerProvider", [](di::Ref& ref) -> std::shared_ptr<KycDocumentPicker> {
        if (!kycDocumentsUseBackend(ref.watch(appConfigProvider))) return std::make_shared<MockKycDocumentPicker>();
        return std::make_shared<ImagePickerKycDocumentPicker>(
            ref.watch(platform::cameraCaptureProvider), ref.watch(platform::imageEncoderProvider), ref.watch(platform::privateFilesProvider));
    }};

const di::Provider<std::shared_ptr<KycDocumentRepository>> kycDocumentRepositoryProvider{
    "kycDocumentRepositoryProvider", [](di::Ref& ref) -> std::shared_ptr<KycDocumentRepository> {
        if (!kycDocumentsUseBackend(ref.watch(appConfigProvider))) return std::make_shared<MockKycDocumentRepository>();
        // Two separate clients: the shared one talks to the backend, and a plain one with default
        // options sends the images to the addresses the backend hands out.
        return std::make_shared<HttpKycDocumentRepository>(ref.watch(dioProvider), buildPlainClient(HttpOptions{}));
    }};

const di::Provider<std::shared_ptr<KycTempFileDisposer>> kycTempFileDisposerProvider{
    "kycTempFileDisposerProvider", [](di::Ref& ref) -> std::shared_ptr<KycTempFileDisposer> {
        return std::make_shared<IoKycTempFileDisposer>(ref.watch(platform::privateFilesProvider));
    }};

const di::Provider<std::function<void()>> kycIdentityVerifiedHookProvider{
    "kycIdentityVerifiedHookProvider", [](di::Ref& ref) -> std::function<void()> {
        // The hook runs later than this function, so it captures the container and not `ref`. The
        // container must outlive every copy of the hook.
        di::ProviderContainer* c = &ref.container();
        return [c] {
            // Both providers are looked up when the hook is called, not when it is built, so it
            // acts on the controller current at that time.
            c->read(authControllerProvider.notifier)->markIdentityVerified();
            c->invalidate(accountProfileControllerProvider);
        };
    }};

const di::StateNotifierProvider<KycDocumentController> kycDocumentControllerProvider{
    "kycDocumentControllerProvider",
    [](di::Ref& ref) {
        return std::make_shared<KycDocumentController>(ref.watch(kycDocumentPickerProvider),
                                                       ref.watch(kycDocumentRepositoryProvider),
                                                       ref.watch(kycTempFileDisposerProvider),
                                                       ref.watch(kycIdentityVerifiedHookProvider));
    },
    true};
