#pragma once

// What every chat repository over HTTP shares: the network-kind test, the envelope's
// refusal flag and the checked path segment.

#include <QString>

#include "app/core/json/json_value.h"
#include "app/core/network/http_types.h"
#include "app/core/network/path_segment.h"

namespace chatnet {

// Time-outs, a failed connection, no status, or a 5xx status.
inline bool isNetworkKind(const HttpFailure& f) {
    using K = HttpFailure::Kind;
    return f.kind() == K::ConnectTimeout || f.kind() == K::SendTimeout || f.kind() == K::ReceiveTimeout ||
           f.kind() == K::ConnectionError || f.status() == 0 || f.status() >= 500;
}

inline bool is4xx(int status) { return status >= 400 && status <= 499; }

// `success` exactly false; an absent one counts as success.
inline bool isRefusal(const json::Value& body) { return body["success"].isBool() && !body["success"].toBool(); }

// An id as one encoded path segment. Empty, "." and ".." would name another route, so they
// are refused with the operation's own failure.
template <class E>
QString segment(const QString& id, const char* code) {
    if (!isAllowedPathSegment(id)) throw E(QString::fromLatin1(code));
    return pathSegment(id);
}

}  // namespace chatnet
