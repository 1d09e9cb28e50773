#pragma once

// What both inspection repositories share on the wire: one id as one path segment (a refused id
// fails as the repository's own error, nothing sent), a request under a service's base, the list
// rule, and the code of a failed request.

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

#include "app/core/json/json_value.h"
#include "app/core/network/http_types.h"
#include "app/core/network/path_segment.h"
#include "app/core/contracts/contract_read.h"
#include "app/features/inspections/domain/insp_read.h"

namespace insp {

// The body's `error.code` when a non-empty text, else "not_found" for a 404, else "unavailable".
QString inspErrorCode(const HttpFailure& failure);

template <class E>
QString inspSegment(const QString& id, E (*toError)(const HttpFailure&)) {
    try {
        return pathSegment(id);
    } catch (const HttpFailure& f) {
        throw toError(f);
    }
}

inline HttpRequest inspRequest(QByteArray method, const QString& base, const QString& path, std::optional<json::Object> body = std::nullopt) {
    HttpRequest r;
    r.method = std::move(method);
    r.path = base + path;
    if (body) r.body = json::Value(std::move(*body));
    return r;
}

// Every object of the reply's "data" list read as a T, in order; anything else gives none.
template <class T>
std::vector<T> inspListOf(const json::Value& body) {
    std::vector<T> out;
    for (const json::Object& o : ContractRead::objectsOf(body["data"])) out.push_back(T::fromJson(o));
    return out;
}

}  // namespace insp
