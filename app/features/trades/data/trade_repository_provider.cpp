/*
 * Builds the deal repository: in dev a MockTradeRepository that is handed the sample world before
 * it is returned, otherwise an HttpTradeRepository on the client from dioProvider.
 */
#include "app/features/trades/data/trade_repository_provider.h"

#include "app/core/samples/sample_world.h"

const di::Provider<std::shared_ptr<TradeRepository>> tradeRepositoryProvider{
    "tradeRepositoryProvider", [](di::Ref& ref) -> std::shared_ptr<TradeRepository> {
        if (ref.watch(appConfigProvider).env() == AppEnv::dev) {
            auto mock = std::make_shared<MockTradeRepository>(web_hosts::publicWeb, nullptr, true);
            mock->useWorld(ref.watch(sampleWorldProvider));
            return mock;
        }
        return std::make_shared<HttpTradeRepository>(ref.watch(dioProvider));
    }};
