#pragma once

#include <memory>

#include "app/core/network/network_providers.h"
#include "app/features/auth/presentation/controllers/auth_controller.h"
#include "app/features/contracts/data/contract_escrow_deals.h"
#include "app/features/contracts/data/http_contract_repository.h"
#include "app/features/contracts/data/mock_contract_repository.h"
#include "app/features/trades/data/trade_repository_provider.h"

// The in-memory samples only in "dev"; the contract API everywhere else.
extern const di::Provider<std::shared_ptr<ContractRepository>> contractRepositoryProvider;

// The deal API the contract page drives its escrow and fee deals with; in "dev" the deals' samples.
extern const di::Provider<std::shared_ptr<ContractEscrowDeals>> contractEscrowDealsProvider;
