#pragma once

// Local video operations of the upload screen: a clip's length, a still frame for the
// cover and a cut of the clip to a kept range. Lengths and frames come from the desktop
// player; cuts run the system's ffmpeg (an argument list, never a shell) into the private
// folder. None of them fails: each answers nothing instead.

#include <QByteArray>
#include <QString>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

#include "app/core/di/provider.h"
#include "app/platform/network_video_player.h"
#include "app/platform/platform_providers.h"
#include "app/platform/private_files.h"

struct ReelTrimmedClip {
    QString path;
    qint64 seconds = 0;
};

class ReelMediaTools {
public:
    virtual ~ReelMediaTools() = default;
    // Whole seconds (truncated); nothing when the file does not open as a video.
    virtual QCoro::Task<std::optional<qint64>> durationSeconds(QString path) = 0;
    // JPEG (quality 80) of the picture at `positionMs`.
    virtual QCoro::Task<std::optional<QByteArray>> frameAt(QString path, qint64 positionMs) = 0;
    // Keeps seconds start..end of a clip `total` seconds long, as a new MP4 file.
    virtual QCoro::Task<std::optional<ReelTrimmedClip>> trim(QString path, int start, int end, int total) = 0;
};

// The ffmpeg arguments of a cut (exposed for tests): from `start`, keeping end - start
// seconds, where the part removed at the end (total - end) is held within 0..total.
QStringList reelTrimArguments(const QString& input, const QString& output, int start, int end, int total);

class DesktopReelMediaTools : public ReelMediaTools {
public:
    // `ffmpeg` empty: looked up on the PATH at each cut.
    DesktopReelMediaTools(std::shared_ptr<platform::NetworkVideoPlayerFactory> players,
                          std::shared_ptr<platform::PrivateFiles> files, QString ffmpeg = {})
        : players_(std::move(players)), files_(std::move(files)), ffmpeg_(std::move(ffmpeg)) {}
    QCoro::Task<std::optional<qint64>> durationSeconds(QString path) override;
    QCoro::Task<std::optional<QByteArray>> frameAt(QString path, qint64 positionMs) override;
    QCoro::Task<std::optional<ReelTrimmedClip>> trim(QString path, int start, int end, int total) override;

private:
    std::shared_ptr<platform::NetworkVideoPlayerFactory> players_;
    std::shared_ptr<platform::PrivateFiles> files_;
    QString ffmpeg_;
};

extern const di::Provider<std::shared_ptr<ReelMediaTools>> reelMediaToolsProvider;
