#pragma once

// How the curated lists (home sections, collections) class a transport failure: 404 and
// 403 first, then time-outs and dropped connections, then by status (below 500 refused,
// none or 500 and above the network).

#include "app/core/json/json_value.h"

class HttpFailure;

enum class ReelBrowseFailure { unavailable, network };
ReelBrowseFailure reelBrowseFailureOf(const HttpFailure& failure);
