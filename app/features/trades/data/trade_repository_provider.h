#pragma once

#include <memory>

#include "app/core/network/network_providers.h"
#include "app/core/router/web_hosts.h"
#include "app/features/trades/data/http_trade_repository.h"
#include "app/features/trades/data/mock_trade_repository.h"

// The mock only in "dev"; the deal API in every other environment.
inline const di::Provider<std::shared_ptr<TradeRepository>> tradeRepositoryProvider{
    "tradeRepositoryProvider", [](di::Ref& ref) -> std::shared_ptr<TradeRepository> {
        if (ref.watch(appConfigProvider).env() == AppEnv::dev)
            return std::make_shared<MockTradeRepository>(web_hosts::publicWeb);
        return std::make_shared<HttpTradeRepository>(ref.watch(dioProvider));
    }};
