/*
 * Builds the provider that hands out a platform source for company papers, put together from the
 * watched camera capture, file picker and image encoder.
 */
#include "app/features/company/presentation/company_ui_providers.h"

const di::Provider<std::shared_ptr<CompanyPaperSource>> companyPaperSourceProvider{
    "companyPaperSourceProvider", [](di::Ref& ref) -> std::shared_ptr<CompanyPaperSource> {
        return std::make_shared<PlatformCompanyPaperSource>(ref.watch(platform::cameraCaptureProvider), ref.watch(platform::filePickerProvider),
                                                            ref.watch(platform::imageEncoderProvider));
    }};
