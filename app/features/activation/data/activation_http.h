#pragma once

// What the activation repositories read of the shared client's failures.

#include <QString>

#include <optional>

#include "app/core/network/http_types.h"

namespace activation_http {

// A time-out of any kind or a connection failure: nothing usable came back.
bool isTransportFailure(const HttpFailure& failure);
// The server's code of a refusal: `error.code`, else `error` as text, else the top-level
// `code`, each only when not blank, trimmed.
std::optional<QString> bodyErrorCode(const json::Value& body);

}  // namespace activation_http
