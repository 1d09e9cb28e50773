#pragma once

#include <memory>

#include "app/core/network/network_providers.h"
#include "app/core/router/web_hosts.h"
#include "app/features/trades/data/http_trade_repository.h"
#include "app/features/trades/data/mock_trade_repository.h"

// The mock only in "dev"; the deal API in every other environment.
extern const di::Provider<std::shared_ptr<TradeRepository>> tradeRepositoryProvider;
