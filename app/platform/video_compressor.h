#pragma once

// Video transcoding on this desktop: the system's ffmpeg (and ffprobe for the media
// information) run as child processes with a fixed argument list, never through a shell.
// Results go into the private folder; the caller removes them once read. Neither call
// throws: a failure is an empty answer.

#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

#include "app/core/di/provider.h"
#include "app/platform/private_files.h"

namespace platform {

// The sizes a video is brought down to (the longer side scaled into the box, aspect kept).
enum class VideoPreset { box640x480 };

struct VideoMediaInfo {
    // Milliseconds, as a decimal; none when the file gives no length.
    std::optional<double> durationMs;
};

class VideoCompressor {
public:
    virtual ~VideoCompressor() = default;
    // Nothing when the file cannot be read as media.
    virtual QCoro::Task<std::optional<VideoMediaInfo>> mediaInfo(QString path) = 0;
    // The compressed MP4's path inside the private folder, or nothing. `onProgress` gets
    // percentages from 0 to 100 as the work goes on (on the calling thread).
    virtual QCoro::Task<std::optional<QString>> compress(QString path, VideoPreset preset,
                                                         std::function<void(double)> onProgress) = 0;
};

// The input as ffmpeg must read it: the absolute local path behind "file:", so neither an
// option nor another protocol can be read out of a file's name.
QString ffmpegInputOf(const QString& path);
// The ffmpeg arguments of one compression (exposed for tests and the benchmark). Only local
// files may be opened, also from inside the input (playlists, references).
QStringList videoCompressArguments(const QString& input, const QString& output, VideoPreset preset);
// The percentage of an ffmpeg "-progress" line ("out_time_us=..."), given the length;
// nothing for any other line or without a length.
std::optional<double> ffmpegProgressPercent(QStringView line, std::optional<double> durationMs);

class FfmpegVideoCompressor : public VideoCompressor {
public:
    // Empty programs: looked up on the PATH at each call.
    explicit FfmpegVideoCompressor(std::shared_ptr<PrivateFiles> files, QString ffmpeg = {}, QString ffprobe = {})
        : files_(std::move(files)), ffmpeg_(std::move(ffmpeg)), ffprobe_(std::move(ffprobe)) {}
    QCoro::Task<std::optional<VideoMediaInfo>> mediaInfo(QString path) override;
    QCoro::Task<std::optional<QString>> compress(QString path, VideoPreset preset, std::function<void(double)> onProgress) override;

    // Longest a compression may run before it is stopped.
    static constexpr int kCompressLimitMs = 15 * 60 * 1000;

private:
    std::shared_ptr<PrivateFiles> files_;
    QString ffmpeg_;
    QString ffprobe_;
};

extern const di::Provider<std::shared_ptr<VideoCompressor>> videoCompressorProvider;

}  // namespace platform
