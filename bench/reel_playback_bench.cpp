// Reels start their video at the player's own speed: opening the viewer on a local clip until
// its first frame arrives, and turning to the next reel until that reel's first frame, against
// a bare QMediaPlayer with a video sink on the same file, set up and played until its first
// frame. The bare player plays through an audio output as a reel does (a reel has sound), so
// both start the same pipeline; a silent bare player is shown beside it. Wall time (the
// decoding runs on the player's threads). Goal: within 1.2 of the bare player for both.

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QAudioOutput>
#include <QMediaPlayer>
#include <QTemporaryDir>
#include <QUrl>
#include <QVideoFrame>
#include <QVideoSink>

#include <algorithm>
#include <cstdio>
#include <functional>

#include "app/features/chat/data/mock_chat_media_samples.h"
#include "app/features/reels/presentation/viewer/reel_viewer.h"
#include "app/platform/network_video_player.h"
#include "host/process_settings.h"

namespace {

constexpr int kReelBenchLimitMs = 20000;

QString reelBenchClip() {
    static QTemporaryDir dir;
    static const QString path = [] {
        const QString p = dir.filePath(QStringLiteral("clip.mkv"));
        QFile f(p);
        if (f.open(QIODevice::WriteOnly)) f.write(mockChatSampleVideoMkv(60));
        return p;
    }();
    return path;
}

std::vector<FeedReel> reelBenchReels(int n) {
    std::vector<FeedReel> out;
    for (int i = 0; i < n; ++i) {
        FeedReel r;
        r.id = QStringLiteral("bench-") + QString::number(i);
        r.videoUrl = QUrl::fromLocalFile(reelBenchClip()).toString();
        out.push_back(r);
    }
    return out;
}

ReelViewerServices reelBenchServices() {
    ReelViewerServices s;
    s.video.players = platform::createQtVideoPlayerFactory();
    s.video.timers = qtReelTimers();
    return s;
}

// False when it did not come within the limit.
bool reelBenchWait(const std::function<bool()>& done) {
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > kReelBenchLimitMs) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
    }
    return true;
}

double medianOf(std::vector<double> v) {
    if (v.empty()) return -1;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Each measure returns its time in ms, or a negative number when no frame came.

// The bare player with the audio output a reel plays its sound through, at full volume as a
// reel starts (the reference of the aims), or silent (no audio output at all).
double barePlayerFirstFrame(bool withSound) {
    const QUrl clip = QUrl::fromLocalFile(reelBenchClip());
    QElapsedTimer t;
    t.start();
    QMediaPlayer player;
    QAudioOutput audio;
    if (withSound) {
        audio.setVolume(1.0f);
        player.setAudioOutput(&audio);
    }
    QVideoSink sink;
    bool frame = false;
    QObject::connect(&sink, &QVideoSink::videoFrameChanged, &sink, [&frame](const QVideoFrame& f) { frame = frame || f.isValid(); });
    player.setVideoSink(&sink);
    player.setSource(clip);
    player.play();
    if (!reelBenchWait([&] { return frame; })) return -1;
    const double ms = double(t.nsecsElapsed()) / 1e6;
    player.stop();
    return ms;
}

double reelOpenToFirstFrame() {
    QWidget window;
    window.resize(420, 760);
    QElapsedTimer t;
    t.start();
    auto* viewer = new ReelViewer(reelBenchServices(), reelBenchReels(3), std::nullopt, nullptr, true, &window);
    viewer->setGeometry(window.rect());
    window.show();
    if (!reelBenchWait([&] { return viewer->pageAt(0) && viewer->pageAt(0)->video()->hasFrame(); })) return -1;
    return double(t.nsecsElapsed()) / 1e6;
}

double reelSwipeToFirstFrame() {
    QWidget window;
    window.resize(420, 760);
    auto* viewer = new ReelViewer(reelBenchServices(), reelBenchReels(3), std::nullopt, nullptr, true, &window);
    viewer->setGeometry(window.rect());
    window.show();
    // The next reel's player is set up while the first one plays.
    const bool ready = reelBenchWait([&] {
        return viewer->pageAt(0) && viewer->pageAt(0)->video()->hasFrame() && viewer->preloadNext() && viewer->pageAt(1) &&
               viewer->pageAt(1)->video()->phase() == ReelVideo::Phase::ready;
    });
    if (!ready) return -1;
    QElapsedTimer t;
    t.start();
    viewer->step(1);
    if (!reelBenchWait([&] { return viewer->pageAt(1) && viewer->pageAt(1)->video()->hasFrame(); })) return -1;
    return double(t.nsecsElapsed()) / 1e6;
}

// What a measure left (players torn down later, deferred deletes) goes before the next one.
void reelBenchSettle() {
    for (int i = 0; i < 4; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
}

}  // namespace

// The measures take turns, round by round, so a load that comes and goes on the machine falls on
// the bare player and on the reels alike; each figure is the median of its rounds (the first
// round, which loads the media libraries, is not counted). REEL_BENCH_ROUNDS sets the rounds.
int main(int argc, char** argv) {
    host::applyProcessSettings();  // as the host does at start
    QApplication app(argc, argv);
    const int rounds = std::max(3, qEnvironmentVariableIntValue("REEL_BENCH_ROUNDS") > 0 ? qEnvironmentVariableIntValue("REEL_BENCH_ROUNDS") : 15);
    struct Measure {
        const char* name;
        std::function<double()> run;
        std::vector<double> ms;
    };
    std::vector<Measure> measures{
        {"bare player with sound, open to first frame", [] { return barePlayerFirstFrame(true); }, {}},
        {"bare player, silent, open to first frame", [] { return barePlayerFirstFrame(false); }, {}},
        {"reel viewer, open to first frame", reelOpenToFirstFrame, {}},
        {"reel viewer, swipe to the next first frame", reelSwipeToFirstFrame, {}},
    };
    for (int round = 0; round <= rounds; ++round)
        for (Measure& m : measures) {
            const double ms = m.run();
            reelBenchSettle();
            if (ms < 0) {
                std::printf("%s: no frame within %d ms\n", m.name, kReelBenchLimitMs);
                return 1;
            }
            if (round > 0) m.ms.push_back(ms);
        }
    for (const Measure& m : measures) {
        std::vector<double> v = m.ms;
        std::sort(v.begin(), v.end());
        std::printf("%-46s median %7.2f ms, quickest %7.2f, slowest %7.2f (%zu rounds)\n", m.name, medianOf(v), v.front(), v.back(), v.size());
    }
    const double bare = medianOf(measures[0].ms), silent = medianOf(measures[1].ms);
    const auto ratio = [bare](const char* what, const std::vector<double>& ms) {
        const double m = medianOf(ms);
        if (m < 0 || bare <= 0) return;
        std::printf("ratio %-44s %6.2f  (median, wall, vs the bare player with sound)\n", what, m / bare);
    };
    ratio("reel open to first frame vs a bare player", measures[2].ms);
    ratio("reel swipe to first frame vs a bare player", measures[3].ms);
    // For reading the open figure: the part of it that the sound's output costs any player.
    if (silent > 0 && bare > 0)
        std::printf("note  a bare player with sound vs a silent one: %.2f; reel open vs a silent bare player: %.2f\n", bare / silent,
                    medianOf(measures[2].ms) / silent);
    std::fflush(stdout);
    return 0;
}
