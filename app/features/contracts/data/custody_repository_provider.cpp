/*
 * Picks the custody repository by the watched environment and hands the HTTP client to the staging
 * one alone; dev breaks out of the switch to the final mock.
 */
#include "app/features/contracts/data/custody_repository_provider.h"

const di::Provider<std::shared_ptr<CustodyRepository>> custodyRepositoryProvider{
    "custodyRepositoryProvider", [](di::Ref& ref) -> std::shared_ptr<CustodyRepository> {
        switch (ref.watch(appConfigProvider).env()) {
        case AppEnv::prod: return std::make_shared<UnavailableCustodyRepository>();
        case AppEnv::staging: return std::make_shared<HttpCustodyRepository>(ref.watch(dioProvider));
        case AppEnv::dev: break;
        }
        return std::make_shared<MockCustodyRepository>();
    }};
