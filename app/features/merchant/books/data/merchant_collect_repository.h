#pragma once

// The merchant's collections: for now the debtors list in the order the merchant picks.
// HTTP in "staging" and "prod", fixed samples otherwise.

#include <qcoro/qcorotask.h>

#include <memory>
#include <vector>

#include "app/core/config/app_config.h"
#include "app/core/di/provider_container.h"
#include "app/core/network/http_client.h"
#include "app/core/network/network_providers.h"
#include "app/features/merchant/books/domain/collect_records.h"
#include "app/features/merchant/books/presentation/ledger_providers.h"

class MerchantCollectRepository {
public:
    virtual ~MerchantCollectRepository() = default;
    // Rows of `data` (or of `data.clients`), in the server's order for that sort.
    virtual QCoro::Task<std::vector<MerchantClient>> fetchClients(ClientSort sort) = 0;
};

class HttpMerchantCollectRepository : public MerchantCollectRepository {
public:
    explicit HttpMerchantCollectRepository(std::shared_ptr<HttpClient> client) : client_(std::move(client)) {}
    QCoro::Task<std::vector<MerchantClient>> fetchClients(ClientSort sort) override;

private:
    std::shared_ptr<HttpClient> client_;
};

class MockMerchantCollectRepository : public MerchantCollectRepository {
public:
    QCoro::Task<std::vector<MerchantClient>> fetchClients(ClientSort sort) override;
};

inline const di::Provider<std::shared_ptr<MerchantCollectRepository>> merchantCollectRepositoryProvider{
    "merchantCollectRepositoryProvider", [](di::Ref& ref) -> std::shared_ptr<MerchantCollectRepository> {
        const AppEnv env = ref.watch(appConfigProvider).env();
        if (env == AppEnv::staging || env == AppEnv::prod) return std::make_shared<HttpMerchantCollectRepository>(ref.watch(dioProvider));
        return std::make_shared<MockMerchantCollectRepository>();
    }};

// The debtors' order, kept for the run; the sort chips set it.
inline const di::StateNotifierProvider<BooksChoice<ClientSort>> clientSortProvider{
    "clientSortProvider", [](di::Ref&) { return std::make_shared<BooksChoice<ClientSort>>(ClientSort::overdueFirst); }};

inline const di::FutureProvider<std::vector<MerchantClient>> merchantClientsProvider{
    "merchantClientsProvider",
    [](di::Ref& ref) { return ref.watch(merchantCollectRepositoryProvider)->fetchClients(ref.watch(clientSortProvider)); }, true};
