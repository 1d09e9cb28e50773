#pragma once

#include <QString>

#include <optional>

#include "app/core/network/http_types.h"

namespace rep_http {
// A failed reply's code: `error.code` when `error` is an object with a text `code`, else
// the body's own text `code`; nothing without a body object.
std::optional<QString> bodyCode(const HttpFailure& failure);
}  // namespace rep_http
