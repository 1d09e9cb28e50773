#pragma once

#include <memory>

#include "app/features/wallet/data/bills_repository.h"
#include "app/features/wallet/data/loyalty_repository.h"

// Fixed answers for the screenshot scenes of the screens that always talk to the backend.
std::shared_ptr<BillsRepository> walletSceneBills();
std::shared_ptr<LoyaltyRepository> walletSceneLoyalty();
