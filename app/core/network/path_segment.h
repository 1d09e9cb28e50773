#pragma once

#include <QString>

#include <optional>

// The one way an id, slug or token enters a request path: percent-encoded as a single
// segment, so "/", "?", "#" and "%" in outside values cannot change the route. An empty
// value, "." and ".." would name another route whatever the encoding (servers and proxies
// decode "%2E%2E"), so they are refused: pathSegment throws the client's own HttpFailure
// (kind Unknown, nothing sent), which every repository already maps.
//   client->get("/api/v1/trades/" + pathSegment(tradeId));
QString pathSegment(const QString& value);
// False for "", "." and "..".
bool isAllowedPathSegment(const QString& value);
// The same rule without throwing: the encoded segment, or nothing for a refused value. Links
// to the public web site are built with it (AppRoutes::publicWebUrl).
std::optional<QString> encodedPathSegment(const QString& value);
