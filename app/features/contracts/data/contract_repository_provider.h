#pragma once

#include <memory>

#include "app/core/network/network_providers.h"
#include "app/features/contracts/data/http_contract_repository.h"
#include "app/features/contracts/data/mock_contract_repository.h"

// The in-memory samples only in "dev"; the contract API everywhere else.
inline const di::Provider<std::shared_ptr<ContractRepository>> contractRepositoryProvider{
    "contractRepositoryProvider", [](di::Ref& ref) -> std::shared_ptr<ContractRepository> {
        const bool dev = ref.watch(appConfigProvider).env() == AppEnv::dev;
        if (dev) return std::make_shared<MockContractRepository>();
        return std::make_shared<HttpContractRepository>(ref.watch(dioProvider), dev);
    }};
