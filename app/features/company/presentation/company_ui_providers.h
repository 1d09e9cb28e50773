/*
 * Lets other code reach the company paper source without naming the class behind it.
 */
#pragma once

#include <memory>

#include "app/core/di/provider.h"
#include "app/features/company/presentation/company_paper_source.h"
#include "app/platform/platform_providers.h"

extern const di::Provider<std::shared_ptr<CompanyPaperSource>> companyPaperSourceProvider;
