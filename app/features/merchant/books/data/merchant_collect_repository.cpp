#include "app/features/merchant/books/data/merchant_collect_repository.h"

#include "app/features/merchant/books/data/merchant_repository.h"
#include "app/features/merchant/domain/merchant_records.h"

QCoro::Task<std::vector<MerchantClient>> HttpMerchantCollectRepository::fetchClients(ClientSort sort) {
    auto t = merchantBooksGet(client_, QStringLiteral("/api/v1/merchant/clients"), {{QStringLiteral("sortBy"), clientSortWire(sort)}});
    const json::Value body = co_await std::move(t);
    const json::Value& data = body[u"data"];
    const json::Value& rows = data.isObject() ? data[u"clients"] : data;
    std::vector<MerchantClient> out;
    if (rows.isArray()) {
        for (const json::Value& row : rows.toArray()) {
            if (row.isObject()) out.push_back(MerchantClient::fromJson(row.toObject()));
        }
    }
    co_return out;
}

QCoro::Task<std::vector<MerchantClient>> MockMerchantCollectRepository::fetchClients(ClientSort) {
    MerchantClient late;
    late.totalOpen = QStringLiteral("400000");
    late.totalPlans = 1;
    late.activePlans = 1;
    late.overdueCount = 1;
    late.health = QStringLiteral("YELLOW");
    late.buyerName = QStringLiteral("Karim Nabil");
    late.buyerPhone = QStringLiteral("01012345678");
    late.buyerUserId = QStringLiteral("user-karim");
    late.nextDue = QStringLiteral("2026-12-20");
    co_return std::vector<MerchantClient>{late};
}
