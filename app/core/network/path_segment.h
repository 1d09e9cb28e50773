#pragma once

#include <QString>

// The one way an id, slug or token enters a request path: percent-encoded as a single
// segment, so "/", "?", "#", "%" and ".." in outside values cannot change the route.
//   client->get("/api/v1/trades/" + pathSegment(tradeId));
QString pathSegment(const QString& value);
