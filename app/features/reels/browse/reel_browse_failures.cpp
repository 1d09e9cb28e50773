/*
 * Classes a failed request by ordered checks where the first match wins: a plain 429 ends as
 * unavailable, a 503 or no status as network.
 */
#include "app/features/reels/browse/reel_browse_failures.h"

#include "app/core/network/http_types.h"

ReelBrowseFailure reelBrowseFailureOf(const HttpFailure& f) {
    const int status = f.status();
    if (status == 404 || status == 403) return ReelBrowseFailure::unavailable;
    if (f.isTimeout() || f.kind() == HttpFailure::Kind::ConnectionError) return ReelBrowseFailure::network;
    if (status > 0 && status < 500) return ReelBrowseFailure::unavailable;
    return ReelBrowseFailure::network;
}
