#pragma once

#include <memory>

#include "app/core/config/app_config.h"
#include "app/core/network/network_providers.h"
#include "app/features/contracts/data/custody_repository.h"

// "prod" refuses (custody is not offered there), "staging" talks to the API, and every
// other environment ("dev") gets fresh samples.
inline const di::Provider<std::shared_ptr<CustodyRepository>> custodyRepositoryProvider{
    "custodyRepositoryProvider", [](di::Ref& ref) -> std::shared_ptr<CustodyRepository> {
        switch (ref.watch(appConfigProvider).env()) {
        case AppEnv::prod: return std::make_shared<UnavailableCustodyRepository>();
        case AppEnv::staging: return std::make_shared<HttpCustodyRepository>(ref.watch(dioProvider));
        case AppEnv::dev: break;
        }
        return std::make_shared<MockCustodyRepository>();
    }};
