#pragma once

#include <memory>

#include "app/core/network/network_providers.h"
#include "app/features/auth/presentation/controllers/auth_controller.h"
#include "app/features/contracts/data/contract_escrow_deals.h"
#include "app/features/contracts/data/http_contract_repository.h"
#include "app/features/contracts/data/mock_contract_repository.h"
#include "app/features/trades/data/trade_repository_provider.h"

// The escrow deals the "dev" samples open.
inline const di::Provider<std::shared_ptr<MockContractEscrowDeals>> contractDevEscrowDealsProvider{
    "contractDevEscrowDealsProvider", [](di::Ref&) { return std::make_shared<MockContractEscrowDeals>(); }};

// The in-memory samples only in "dev"; the contract API everywhere else.
inline const di::Provider<std::shared_ptr<ContractRepository>> contractRepositoryProvider{
    "contractRepositoryProvider", [](di::Ref& ref) -> std::shared_ptr<ContractRepository> {
        const bool dev = ref.watch(appConfigProvider).env() == AppEnv::dev;
        if (dev) {
            auto mock = std::make_shared<MockContractRepository>();
            mock->useEscrowDeals(ref.read(contractDevEscrowDealsProvider));
            di::ProviderContainer* container = &ref.container();
            mock->useSignedInUser([container]() -> std::pair<QString, QString> {
                try {
                    const std::optional<AuthUser> user = container->read(currentUserProvider);
                    if (user) return {user->userId, user->phoneNumber};
                } catch (...) {
                    // No sign-in in this container: the samples keep their own user.
                }
                return {};
            });
            return mock;
        }
        return std::make_shared<HttpContractRepository>(ref.watch(dioProvider), dev);
    }};

inline const di::Provider<std::shared_ptr<ContractEscrowDeals>> contractEscrowDealsProvider{
    "contractEscrowDealsProvider", [](di::Ref& ref) -> std::shared_ptr<ContractEscrowDeals> {
        if (ref.watch(appConfigProvider).env() == AppEnv::dev) return ref.read(contractDevEscrowDealsProvider);
        return std::make_shared<TradeApiEscrowDeals>(ref.watch(tradeRepositoryProvider));
    }};
