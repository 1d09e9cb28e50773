#pragma once

// What the reels account reads of the member's own clips, and the identity sheet's slot.

#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>
#include <vector>

#include "app/core/di/provider.h"
#include "app/features/reels/actions/own_reels.h"
#include "app/features/reels/data/feed_repository.h"
#include "app/features/reels/data/reel_action_repositories.h"

// The member's own clips are the user reels repository's records and list.
using OwnClip = feed::MyUserReel;
using OwnClipAnalytics = feed::MyUserReelAnalytics;

enum class OwnClipStatus { published, rejected, inReview };
OwnClipStatus ownClipStatusOf(const QString& wireStatus);
// The one-reel record the viewer plays.
FeedReel ownClipFeedReel(const OwnClip& clip);

// The one list of the member's own clips that the account, the studio and the upload renew.
inline const auto& myUserReelsProvider = feed::myUserReelsProvider;

// Opens the member's reels identity sheet; the members part fills it. Until then a notice.
using ReelIdentitySheetOpener = std::function<void(QWidget* context)>;
extern const di::Provider<ReelIdentitySheetOpener> reelIdentitySheetOpenerProvider;
