// Reels start their video at the player's own speed: opening the viewer on a local clip until
// its first frame arrives, and turning to the next reel until that reel's first frame, against
// a bare QMediaPlayer with a video sink on the same file, set up and played until its first
// frame. The bare player plays through an audio output as a reel does (a reel has sound), so
// both start the same pipeline; a silent bare player is shown beside it. Wall time (the
// decoding runs on the player's threads). Goal: within 1.2 of the bare player for both.

#include <benchmark/benchmark.h>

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

std::vector<double> barePlayerMs, bareSilentMs, reelOpenMs, reelSwipeMs;

// The bare player with the audio output a reel plays its sound through, at full volume as a
// reel starts (the reference of the aims), or silent (no audio output at all).
void barePlayerFirstFrame(benchmark::State& state, bool withSound, std::vector<double>& out) {
    const QUrl clip = QUrl::fromLocalFile(reelBenchClip());
    for (auto _ : state) {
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
        if (!reelBenchWait([&] { return frame; })) {
            state.SkipWithError("the bare player showed no frame");
            return;
        }
        const double ms = double(t.nsecsElapsed()) / 1e6;
        state.SetIterationTime(ms / 1e3);
        out.push_back(ms);
        player.stop();
    }
}

void BM_BarePlayerFirstFrame(benchmark::State& state) { barePlayerFirstFrame(state, true, barePlayerMs); }
BENCHMARK(BM_BarePlayerFirstFrame)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_BareSilentPlayerFirstFrame(benchmark::State& state) { barePlayerFirstFrame(state, false, bareSilentMs); }
BENCHMARK(BM_BareSilentPlayerFirstFrame)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_ReelViewerOpenToFirstFrame(benchmark::State& state) {
    for (auto _ : state) {
        QWidget window;
        window.resize(420, 760);
        QElapsedTimer t;
        t.start();
        auto* viewer = new ReelViewer(reelBenchServices(), reelBenchReels(3), std::nullopt, nullptr, true, &window);
        viewer->setGeometry(window.rect());
        window.show();
        if (!reelBenchWait([&] { return viewer->pageAt(0) && viewer->pageAt(0)->video()->hasFrame(); })) {
            state.SkipWithError("the viewer showed no frame");
            return;
        }
        const double ms = double(t.nsecsElapsed()) / 1e6;
        state.SetIterationTime(ms / 1e3);
        reelOpenMs.push_back(ms);
    }
}
BENCHMARK(BM_ReelViewerOpenToFirstFrame)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_ReelViewerSwipeToFirstFrame(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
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
        state.ResumeTiming();
        if (!ready) {
            state.SkipWithError("the next reel was not set up");
            return;
        }
        QElapsedTimer t;
        t.start();
        viewer->step(1);
        if (!reelBenchWait([&] { return viewer->pageAt(1) && viewer->pageAt(1)->video()->hasFrame(); })) {
            state.SkipWithError("the next reel showed no frame");
            return;
        }
        const double ms = double(t.nsecsElapsed()) / 1e6;
        state.SetIterationTime(ms / 1e3);
        reelSwipeMs.push_back(ms);
    }
}
BENCHMARK(BM_ReelViewerSwipeToFirstFrame)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    host::applyProcessSettings();  // as the host does at start
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    const double bare = medianOf(barePlayerMs);
    const auto ratio = [bare](const char* what, const std::vector<double>& ms, const char* name) {
        const double m = medianOf(ms);
        if (m < 0 || bare <= 0) return;
        std::printf("ratio %-44s %6.2f  (%s / BM_BarePlayerFirstFrame, wall)\n", what, m / bare, name);
    };
    ratio("reel open to first frame vs a bare player", reelOpenMs, "BM_ReelViewerOpenToFirstFrame");
    ratio("reel swipe to first frame vs a bare player", reelSwipeMs, "BM_ReelViewerSwipeToFirstFrame");
    // For reading the open figure: the part of it that the sound's output costs any player.
    if (const double silent = medianOf(bareSilentMs); silent > 0 && bare > 0)
        std::printf("note  a bare player with sound vs a silent one: %.2f; reel open vs a silent bare player: %.2f\n", bare / silent,
                    medianOf(reelOpenMs) / silent);
    std::fflush(stdout);
    benchmark::Shutdown();
    return 0;
}
