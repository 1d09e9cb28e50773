/*
 * Builds the proof-file repository behind the provider by environment: the mock in dev, otherwise
 * an HTTP one that works through the client from dioProvider.
 */
#include "app/features/contracts/presentation/controllers/contract_page_providers.h"

const di::Provider<std::shared_ptr<ContractProofFileRepository>> contractProofFileRepositoryProvider{
    "contractProofFileRepositoryProvider", [](di::Ref& ref) -> std::shared_ptr<ContractProofFileRepository> {
        if (ref.watch(appConfigProvider).env() == AppEnv::dev) return std::make_shared<MockContractProofFileRepository>();
        return std::make_shared<HttpContractProofFileRepository>(ref.watch(dioProvider));
    }};
