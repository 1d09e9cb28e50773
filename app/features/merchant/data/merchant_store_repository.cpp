#include "app/features/merchant/data/merchant_store_repository.h"

const di::Provider<std::shared_ptr<MerchantStoreRepository>> merchantStoreRepositoryProvider{
    "merchantStoreRepositoryProvider", [](di::Ref& ref) -> std::shared_ptr<MerchantStoreRepository> {
        if (!merchantStoreUsesBackend(ref.watch(appConfigProvider))) return std::make_shared<MockMerchantStoreRepository>();
        return std::make_shared<HttpMerchantStoreRepository>(ref.watch(dioProvider), buildPlainClient(merchantUploadClientOptions()));
    }};
