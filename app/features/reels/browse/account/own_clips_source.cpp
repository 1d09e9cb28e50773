#include "app/features/reels/browse/account/own_clips_source.h"

FeedReel ownClipFeedReel(const OwnClip& clip) {
    FeedReel r;
    r.id = clip.id;
    r.title = clip.title;
    r.videoUrl = clip.videoUrl;
    r.thumbnailUrl = clip.thumbnailUrl;
    r.durationSeconds = clip.durationSeconds;
    r.viewCount = clip.viewCount;
    // What the member typed shows under the clip as they wrote it.
    r.description = clip.description;
    r.tags = clip.tags;
    // Everything else keeps the record's defaults: a plain organic merchant explainer.
    return r;
}

OwnClipStatus ownClipStatusOf(const QString& s) {
    if (s == QLatin1String("APPROVED") || s == QLatin1String("PROFILE_ONLY")) return OwnClipStatus::published;
    if (s == QLatin1String("REJECTED")) return OwnClipStatus::rejected;
    return OwnClipStatus::inReview;
}

const di::Provider<ReelIdentitySheetOpener> reelIdentitySheetOpenerProvider{"reelIdentitySheetOpenerProvider",
                                                                                   [](di::Ref&) { return ReelIdentitySheetOpener(); }};
