#pragma once

#include <vector>

#include "app/core/network/money_exit_routes.h"

// The requests that let money leave the user's control outside a plain transfer, in the
// order they are tried. The action names and ids reach the backend unchanged.
const std::vector<MoneyExitRoute>& walletMoneyExitRoutes();
