#pragma once

// What the rail's "⋯" opens for a reel. Until the full settings sheet is here, a sheet with
// the reel's own actions: sending it in a chat and, for members' clips, downloading it.

#include <QPointer>

#include <functional>
#include <memory>

#include "app/core/di/provider.h"
#include "app/features/reels/actions/reel_download.h"
#include "app/features/reels/domain/feed_reel.h"

class QWidget;
class ModalOverlay;

using ReelSettingsSheetOpener = std::function<void(QWidget* context, const FeedReel& reel)>;

// The rows of the sheet; `done` closes it with the row's number.
enum class ReelSettingsEntryRow { sendToChat = 1, download = 2 };
QWidget* buildReelSettingsPanel(const FeedReel& reel, std::function<void(ReelSettingsEntryRow)> done);

// The download as the sheet runs it: a snack while the clip is prepared, then the outcome.
QCoro::Task<ReelDownloadResult> runReelDownload(QPointer<QWidget> context, std::shared_ptr<ReelDownloadRepository> downloads, QString reelId);

void openReelSettingsSheet(QWidget* context, const FeedReel& reel);

extern const di::Provider<ReelSettingsSheetOpener> reelSettingsSheetOpenerProvider;
