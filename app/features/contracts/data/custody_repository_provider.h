#pragma once

#include <memory>

#include "app/core/config/app_config.h"
#include "app/core/network/network_providers.h"
#include "app/features/contracts/data/custody_repository.h"

// "prod" refuses (custody is not offered there), "staging" talks to the API, and every
// other environment ("dev") gets fresh samples.
extern const di::Provider<std::shared_ptr<CustodyRepository>> custodyRepositoryProvider;
