#pragma once

#include <memory>

#include "app/core/di/provider.h"
#include "app/features/company/presentation/company_paper_source.h"
#include "app/platform/platform_providers.h"

inline const di::Provider<std::shared_ptr<CompanyPaperSource>> companyPaperSourceProvider{
    "companyPaperSourceProvider", [](di::Ref& ref) -> std::shared_ptr<CompanyPaperSource> {
        return std::make_shared<PlatformCompanyPaperSource>(ref.watch(platform::cameraCaptureProvider), ref.watch(platform::filePickerProvider),
                                                            ref.watch(platform::imageEncoderProvider));
    }};
