/*
 * Runs ffprobe to learn a video's length and ffmpeg to shrink it, each as a child process awaited
 * with a time limit. compress first awaits mediaInfo, because the length is what turns ffmpeg's
 * progress times into percentages. It then makes a private folder, starts ffmpeg and reads
 * progress lines from its standard output until it exits. Failures after the folder was made
 * remove it again, so a folder is left behind only with a finished file in it.
 */
#include "app/platform/video_compressor.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <QCoroProcess>

#include <algorithm>
#include <chrono>
#include <cmath>

#include "app/platform/platform_providers.h"

namespace platform {

namespace {

constexpr int kVideoProbeLimitMs = 20000;

// A given program is used as it stands and not searched on the PATH, so a bare name would be taken
// relative to the working directory. An empty result means there is no executable, which both
// callers answer with nothing.
QString videoToolPath(const QString& given, const char* name) {
    const QString path = given.isEmpty() ? QStandardPaths::findExecutable(QString::fromLatin1(name)) : given;
    if (path.isEmpty() || !QFileInfo(path).isExecutable()) return {};
    return path;
}

// Stops a child that outlived its limit and waits for it to go.
void stopVideoTool(QProcess& process) {
    // The wait blocks the calling thread for up to two seconds. It lets the child end before
    // compress removes the folder it was writing to.
    if (process.state() == QProcess::NotRunning) return;
    process.kill();
    process.waitForFinished(2000);
}

}  // namespace

// A file "-y.mp4" in /tmp becomes "file:/tmp/-y.mp4", which cannot be taken for the option -y.
QString ffmpegInputOf(const QString& path) { return QStringLiteral("file:") + QFileInfo(path).absoluteFilePath(); }

QStringList videoCompressArguments(const QString& input, const QString& output, VideoPreset preset) {
    (void)preset;  // one preset so far: the 640 x 480 box
    // The box is the smaller of 640x480 and the video's own size, and the aspect ratio is kept
    // inside it: 1920x1080 becomes 640x360, 1080x1920 becomes 270x480, and 320x240 stays as it is.
    // yuv420p needs even sides, hence the division by 2. "-progress pipe:1" writes the key=value
    // lines that compress parses, so nothing else may be sent to standard output.
    return {QStringLiteral("-hide_banner"), QStringLiteral("-nostdin"), QStringLiteral("-v"), QStringLiteral("error"),
            QStringLiteral("-y"), QStringLiteral("-protocol_whitelist"), QStringLiteral("file"), QStringLiteral("-i"),
            ffmpegInputOf(input),
            // Scaled down into the box, never up; even sides for the encoder.
            QStringLiteral("-vf"),
            QStringLiteral("scale=w='min(640,iw)':h='min(480,ih)':force_original_aspect_ratio=decrease:force_divisible_by=2"),
            QStringLiteral("-c:v"), QStringLiteral("libx264"), QStringLiteral("-preset"), QStringLiteral("veryfast"),
            QStringLiteral("-crf"), QStringLiteral("28"), QStringLiteral("-pix_fmt"), QStringLiteral("yuv420p"),
            QStringLiteral("-c:a"), QStringLiteral("aac"), QStringLiteral("-b:a"), QStringLiteral("96k"),
            QStringLiteral("-movflags"), QStringLiteral("+faststart"), QStringLiteral("-progress"), QStringLiteral("pipe:1"),
            QStringLiteral("-nostats"), ffmpegInputOf(output)};
}

// With a length of 6000 ms, "out_time_us=1500000" is 1500 ms and gives 25. The negated comparison
// also rejects a NaN length, and a value that is no number, such as "N/A", gives nothing. The
// clamp covers times below zero or past the stated length.
std::optional<double> ffmpegProgressPercent(QStringView line, std::optional<double> durationMs) {
    static const QLatin1StringView key("out_time_us=");
    if (!durationMs || !(*durationMs > 0) || !line.startsWith(key)) return std::nullopt;
    bool ok = false;
    const qint64 us = line.mid(key.size()).trimmed().toLongLong(&ok);
    if (!ok) return std::nullopt;
    const double percent = double(us) / 1000.0 / *durationMs * 100.0;
    return std::clamp(percent, 0.0, 100.0);
}

// An empty answer means the probe failed; an answer without durationMs means the file was read but
// gave no usable length. ffprobe prints only the seconds, so "12.5" becomes 12500 ms.
QCoro::Task<std::optional<VideoMediaInfo>> FfmpegVideoCompressor::mediaInfo(QString path) {
    const QString ffprobe = videoToolPath(ffprobe_, "ffprobe");
    if (ffprobe.isEmpty() || !QFileInfo(path).isFile()) co_return std::nullopt;
    QProcess process;
    process.setProgram(ffprobe);
    process.setArguments({QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-protocol_whitelist"),
                          QStringLiteral("file"), QStringLiteral("-show_entries"), QStringLiteral("format=duration"),
                          QStringLiteral("-of"), QStringLiteral("default=noprint_wrappers=1:nokey=1"), ffmpegInputOf(path)});
    process.setStandardErrorFile(QProcess::nullDevice());
    const bool started = co_await qCoro(process).start();
    if (!started) co_return std::nullopt;
    const bool finished = co_await qCoro(process).waitForFinished(std::chrono::milliseconds(kVideoProbeLimitMs));
    if (!finished) {
        stopVideoTool(process);
        co_return std::nullopt;
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) co_return std::nullopt;
    const QString text = QString::fromUtf8(process.readAllStandardOutput()).trimmed();
    VideoMediaInfo info;
    bool ok = false;
    const double seconds = text.toDouble(&ok);
    // "N/A" or nothing: the file reads, its length does not.
    if (ok && std::isfinite(seconds)) info.durationMs = seconds * 1000.0;
    co_return info;
}

QCoro::Task<std::optional<QString>> FfmpegVideoCompressor::compress(QString path, VideoPreset preset,
                                                                    std::function<void(double)> onProgress) {
    // Files and program path are copied to locals before the first wait, so the rest of compress
    // does not depend on this object's members.
    auto files = files_;
    const QString ffmpeg = videoToolPath(ffmpeg_, "ffmpeg");
    if (ffmpeg.isEmpty() || !files || !QFileInfo(path).isFile()) co_return std::nullopt;
    auto probing = mediaInfo(path);
    const std::optional<VideoMediaInfo> info = co_await std::move(probing);
    // A failed probe does not stop the compression; it only leaves the callback without
    // percentages until the final 100.
    const std::optional<double> durationMs = info ? info->durationMs : std::nullopt;
    QString folder;
    try {
        folder = files->makeFolder(QStringLiteral("video_compress"));
    } catch (...) {
        co_return std::nullopt;
    }
    const QString output = folder + QStringLiteral("/compressed.mp4");
    QProcess process;
    process.setProgram(ffmpeg);
    process.setArguments(videoCompressArguments(path, output, preset));
    process.setStandardErrorFile(QProcess::nullDevice());
    QByteArray pending;
    // Output arrives in chunks that can end mid-line, so pending keeps the tail until its newline
    // comes: "out_time_us=15" followed by "00000\n" is parsed once, as 1500000. Lines are removed
    // even without a callback, so the buffer does not grow. The 100 sent at "progress=end" comes
    // before the exit code is checked, so only the returned path tells success.
    QObject::connect(&process, &QProcess::readyReadStandardOutput, &process, [&process, &pending, durationMs, onProgress] {
        pending += process.readAllStandardOutput();
        qsizetype end = -1;
        while ((end = pending.indexOf('\n')) >= 0) {
            const QString line = QString::fromLatin1(pending.left(end)).trimmed();
            pending.remove(0, end + 1);
            if (!onProgress) continue;
            if (line == u"progress=end") onProgress(100.0);
            else if (const std::optional<double> p = ffmpegProgressPercent(line, durationMs)) onProgress(*p);
        }
    });
    const bool started = co_await qCoro(process).start();
    if (!started) {
        files->remove(folder);
        co_return std::nullopt;
    }
    const bool finished = co_await qCoro(process).waitForFinished(std::chrono::milliseconds(kCompressLimitMs));
    if (!finished) stopVideoTool(process);
    // The handler refers to pending, which is destroyed before process; cutting the connection
    // keeps a late signal from reaching a dead buffer.
    QObject::disconnect(&process, nullptr, nullptr, nullptr);
    if (!finished || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0 || !QFileInfo(output).isFile()) {
        files->remove(folder);
        co_return std::nullopt;
    }
    co_return output;
}

const di::Provider<std::shared_ptr<VideoCompressor>> videoCompressorProvider{
    "videoCompressorProvider", [](di::Ref& ref) -> std::shared_ptr<VideoCompressor> {
        return std::make_shared<FfmpegVideoCompressor>(ref.watch(privateFilesProvider));
    }};

}  // namespace platform
