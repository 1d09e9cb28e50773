/*
 * Reads a local clip's length, grabs a still from it, or cuts it with ffmpeg. Length and still
 * share one path: a helper opens the file in a player and hands back either a ready player or
 * null, and the caller owns that player until its coroutine ends. A cut runs a separate process
 * and then measures its own output through the length method. Waits on the player rest on a
 * single-shot timer that either an event or a time limit fires.
 */
#include "app/features/reels/upload/reel_media_tools.h"

#include <QBuffer>
#include <QCoroProcess>
#include <QCoroSignal>
#include <QFileInfo>
#include <QImage>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>
#include <QUrl>

#include <algorithm>

namespace {

constexpr int kMediaOpenLimitMs = 15000;
constexpr int kMediaFrameLimitMs = 8000;
// A cut re-encodes; a long clip on a slow machine takes minutes.
constexpr int kMediaTrimLimitMs = 30 * 60 * 1000;

// Waits until the player is set up or has failed (or the limit passed); true when set up.
QCoro::Task<bool> mediaOpen(platform::NetworkVideoPlayer* player) {
    // The player belongs to the caller and may be gone when the wait ends, so it is looked at
    // again only through this guard.
    QPointer<platform::NetworkVideoPlayer> p = player;
    auto* latch = new QTimer(player);
    latch->setSingleShot(true);
    // Both outcomes restart the same timer with 0 instead of resuming directly. The timeout then
    // comes on a later turn of the event loop, so a signal sent from inside initialize() is not
    // lost before the wait below has begun.
    QObject::connect(player, &platform::NetworkVideoPlayer::initialized, latch, [latch] { latch->start(0); });
    QObject::connect(player, &platform::NetworkVideoPlayer::failed, latch, [latch] { latch->start(0); });
    latch->start(kMediaOpenLimitMs);
    player->initialize();
    if (!player->isInitialized()) co_await qCoro(latch, &QTimer::timeout);
    co_return p && p->isInitialized();
}

// A player set up on a local file, or none when the file does not open.
QCoro::Task<std::unique_ptr<platform::NetworkVideoPlayer>> mediaOpenFile(std::shared_ptr<platform::NetworkVideoPlayerFactory> players,
                                                                         QString path) {
    std::unique_ptr<platform::NetworkVideoPlayer> player;
    // A folder or a missing path ends here, before a player is made.
    if (!players || !QFileInfo(path).isFile()) co_return player;
    try {
        // The path is made absolute first, because a relative one would not give a complete file
        // address.
        player = players->create(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()), platform::VideoFormatHint::none);
    } catch (...) {
        player.reset();
    }
    if (!player) co_return player;
    auto awaited15 = mediaOpen(player.get());
    const bool open = co_await std::move(awaited15);
    // A player that failed or ran out of time is dropped here, so callers need only test for null.
    if (!open) player.reset();
    co_return player;
}

}  // namespace

// With total 30, start 5 and end 20, 10 seconds go at the end and 30 - 10 - 5 = 15 are kept from
// second 5. An end of 40 counts as no cut at the end, so 25 are kept.
QStringList reelTrimArguments(const QString& input, const QString& output, int start, int end, int total) {
    const int cutAtEnd = std::clamp(total - end, 0, std::max(total, 0));
    const int from = std::max(start, 0);
    // At least one second is kept, even when start and end meet or cross.
    const int keep = std::max(total - cutAtEnd - from, 1);
    // The start stands before the input, so ffmpeg seeks first and the kept length counts from
    // there. Input from the terminal is off and overwriting is agreed to, so no question can stall
    // the run.
    return {QStringLiteral("-nostdin"), QStringLiteral("-hide_banner"), QStringLiteral("-loglevel"), QStringLiteral("error"),
            QStringLiteral("-y"),       QStringLiteral("-ss"),          QString::number(from),      QStringLiteral("-i"),
            input,                      QStringLiteral("-t"),           QString::number(keep),      QStringLiteral("-c:v"),
            QStringLiteral("libx264"),  QStringLiteral("-preset"),      QStringLiteral("veryfast"), QStringLiteral("-c:a"),
            QStringLiteral("aac"),      QStringLiteral("-movflags"),    QStringLiteral("+faststart"), output};
}

QCoro::Task<std::optional<qint64>> DesktopReelMediaTools::durationSeconds(QString path) {
    auto awaited16 = mediaOpenFile(players_, path);
    std::unique_ptr<platform::NetworkVideoPlayer> player = co_await std::move(awaited16);
    if (!player) co_return std::nullopt;
    const std::optional<qint64> ms = player->durationMs();
    if (!ms || *ms <= 0) co_return std::nullopt;
    // 1999 ms gives 1, and a clip shorter than a second gives 0, which differs from nothing.
    co_return *ms / 1000;
}

QCoro::Task<std::optional<QByteArray>> DesktopReelMediaTools::frameAt(QString path, qint64 positionMs) {
    auto awaited17 = mediaOpenFile(players_, path);
    std::unique_ptr<platform::NetworkVideoPlayer> player = co_await std::move(awaited17);
    if (!player) co_return std::nullopt;
    auto frame = std::make_shared<QImage>();
    auto* latch = new QTimer(player.get());
    latch->setSingleShot(true);
    platform::NetworkVideoPlayer* raw = player.get();
    const qint64 target = std::max<qint64>(positionMs, 0);
    // The first picture at (or just before) the asked position; earlier ones are the
    // player's start before the seek lands.
    raw->setFrameReceiver([frame, latch, raw, target](const QImage& image) {
        // Only the first fitting picture is kept; later ones arriving before the pause are
        // ignored.
        if (!frame->isNull() || image.isNull()) return;
        // For a target of 5000 ms, pictures count from position 4750 on.
        if (raw->positionMs() + 250 < target) return;
        *frame = image.copy();
        latch->start(0);
    });
    // Pictures come from playback, so the clip has to run for a moment; it is muted first.
    raw->setVolume(0);
    raw->seekTo(target);
    raw->play();
    latch->start(kMediaFrameLimitMs);
    co_await qCoro(latch, &QTimer::timeout);
    raw->pause();
    // The receiver holds bare pointers to the player and its timer, so it is taken off before they
    // go.
    raw->setFrameReceiver({});
    if (frame->isNull()) co_return std::nullopt;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!frame->save(&buffer, "JPEG", 80)) co_return std::nullopt;
    co_return bytes;
}

QCoro::Task<std::optional<ReelTrimmedClip>> DesktopReelMediaTools::trim(QString path, int start, int end, int total) {
    auto files = files_;
    const QString ffmpeg = ffmpeg_.isEmpty() ? QStandardPaths::findExecutable(QStringLiteral("ffmpeg")) : ffmpeg_;
    if (ffmpeg.isEmpty() || !QFileInfo(ffmpeg).isExecutable() || !QFileInfo(path).isFile() || !files) co_return std::nullopt;
    QString output;
    try {
        output = files->makeFolder(QStringLiteral("reel_trim")) + QStringLiteral("/clip.mp4");
    } catch (...) {
        co_return std::nullopt;
    }
    QProcess process;
    process.setProgram(ffmpeg);
    // An absolute path cannot be read as an option.
    process.setArguments(reelTrimArguments(QFileInfo(path).absoluteFilePath(), output, start, end, total));
    process.setProcessChannelMode(QProcess::MergedChannels);
    // Nobody reads ffmpeg's output here, so it is discarded rather than gathered in memory.
    process.setStandardOutputFile(QProcess::nullDevice());
    const bool started = co_await qCoro(process).start();
    if (!started) {
        files->remove(output);
        co_return std::nullopt;
    }
    const bool finished = co_await qCoro(process).waitForFinished(std::chrono::milliseconds(kMediaTrimLimitMs));
    if (!finished) {
        // The process is given up to two seconds to end before its output is removed.
        process.kill();
        process.waitForFinished(2000);
    }
    if (!finished || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0 || !QFileInfo(output).isFile()) {
        files->remove(output);
        co_return std::nullopt;
    }
    // The length reported is measured from the new file, not worked out from the request. It also
    // shows that the result opens as a video; if it does not, the file is removed.
    auto awaited20 = durationSeconds(output);
    const std::optional<qint64> seconds = co_await std::move(awaited20);
    if (!seconds) {
        files->remove(output);
        co_return std::nullopt;
    }
    co_return ReelTrimmedClip{output, *seconds};
}

const di::Provider<std::shared_ptr<ReelMediaTools>> reelMediaToolsProvider{
    "reelMediaToolsProvider", [](di::Ref& ref) -> std::shared_ptr<ReelMediaTools> {
        return std::make_shared<DesktopReelMediaTools>(ref.watch(platform::networkVideoPlayerFactoryProvider),
                                                       ref.watch(platform::privateFilesProvider));
    }};
