#pragma once

#include <QString>

#include <optional>

#include "app/core/network/http_types.h"

// A request of the feature's repositories: method, path (ids already through pathSegment)
// and an optional JSON body.
inline HttpRequest featureHttpRequest(const char* method, QString path, std::optional<json::Value> body = std::nullopt) {
    HttpRequest r;
    r.method = method;
    r.path = std::move(path);
    r.body = std::move(body);
    return r;
}
