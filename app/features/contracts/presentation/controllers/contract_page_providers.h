#pragma once

#include <QString>

#include <qcoro/qcorotask.h>

#include <memory>

#include "app/core/config/app_config.h"
#include "app/core/network/network_providers.h"
#include "app/core/router/web_hosts.h"
#include "app/features/contracts/data/contract_proof_files.h"

// The proof-file samples only in "dev"; the contract API everywhere else.
inline const di::Provider<std::shared_ptr<ContractProofFileRepository>> contractProofFileRepositoryProvider{
    "contractProofFileRepositoryProvider", [](di::Ref& ref) -> std::shared_ptr<ContractProofFileRepository> {
        if (ref.watch(appConfigProvider).env() == AppEnv::dev) return std::make_shared<MockContractProofFileRepository>();
        return std::make_shared<HttpContractProofFileRepository>(ref.watch(dioProvider));
    }};

// The public web host of contract links, without a scheme.
inline QString contractPublicWebHost() { return web_hosts::publicWeb; }

// Runs a page step to its end without anyone awaiting it; a failure goes to the error report.
void startContractPageStep(QCoro::Task<void> step);
