#pragma once

// What a paged reel list shows: the following and lane controllers and search hold an
// asynchronous value of it; the For-you feed holds FeedState.

#include <vector>

#include "app/features/reels/domain/feed_reel.h"

struct ReelListState {
    std::vector<FeedReel> reels;  // no two share an id
    bool hasMore = false;
    qint64 total = 0;
};

struct FeedState {
    std::vector<FeedReel> reels;
    bool hasMore = false;
    bool linkedReelMissing = false;  // a linked reel was asked for and could not be shown
};
