#pragma once

#include <QString>

#include <optional>

#include "app/core/json/json_value.h"
#include "app/core/network/http_types.h"

// The refusal body the wallet's repositories read: {"error": {"code", "message",
// "meta": {"reason"}}}. Each value in its text form; an empty text counts as none.
namespace wallet_refusal {

// The `error` object of a reply body that is an object; nothing otherwise.
std::optional<json::Object> errBody(const HttpFailure& failure);
std::optional<QString> serverCode(const HttpFailure& failure);
std::optional<QString> serverMessage(const HttpFailure& failure);
// `error.meta.reason`, only when `meta` is an object.
std::optional<QString> serverReason(const HttpFailure& failure);
// The reply's status; nothing when no reply (or a reply without a status) came.
std::optional<int> statusOf(const HttpFailure& failure);

}  // namespace wallet_refusal
