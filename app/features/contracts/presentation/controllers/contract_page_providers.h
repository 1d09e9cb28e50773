#pragma once

#include <QString>

#include <qcoro/qcorotask.h>

#include <memory>

#include "app/core/config/app_config.h"
#include "app/core/network/network_providers.h"
#include "app/core/router/web_hosts.h"
#include "app/features/contracts/data/contract_proof_files.h"

// The proof-file samples only in "dev"; the contract API everywhere else.
extern const di::Provider<std::shared_ptr<ContractProofFileRepository>> contractProofFileRepositoryProvider;

// The public web host of contract links, without a scheme.
inline QString contractPublicWebHost() { return web_hosts::publicWeb; }

// Runs a page step to its end without anyone awaiting it; a failure goes to the error report.
void startContractPageStep(QCoro::Task<void> step);
