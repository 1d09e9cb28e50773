// 500 page turns of the viewer with the full overlay on every page (caption, sound line,
// views, scrubber, call to action, the rail with its author and settings buttons) against the
// same turns over bare pages, in one run: the median time from a turn to its painted frame,
// and the ratio (the aim: within 2x). Run: cmake --build build --target reel_overlay_bench &&
// build/reel_overlay_bench
#include <QApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>

#include "app/core/di/provider_container.h"
#include "app/core/network/image_cache.h"
#include "app/features/reels/data/reel_dev_media.h"
#include "app/features/reels/presentation/controllers/reel_preferences.h"
#include "app/features/reels/presentation/controllers/reel_view_controller.h"
#include "app/features/reels/presentation/viewer/reel_viewer.h"
#include "tests/features/reels/reels_fakes.h"
#include "host/process_settings.h"

namespace {

constexpr int kTurns = 500;
// Both runs draw the same cover on every page, as the viewer does before the first frame.
const QString kOverlayBenchCover = QStringLiteral("https://media.invalid/reels/bench-cover.png");

struct OverlayBenchReporter : ReelViewReporter {
    QCoro::Task<bool> reportView(QString) override { co_return false; }
    QCoro::Task<> reportCompletion(QString) override { co_return; }
};

std::vector<FeedReel> overlayBenchReels() {
    std::vector<FeedReel> reels;
    for (int i = 0; i <= kTurns; ++i) {
        FeedReel r;
        r.id = QStringLiteral("r%1").arg(i);
        r.videoUrl = QStringLiteral("https://v/%1.mp4").arg(i);
        r.thumbnailUrl = kOverlayBenchCover;
        r.source = i % 2 ? ReelSource::user : ReelSource::merchant;
        r.authorUserId = QStringLiteral("u%1").arg(i % 7);
        r.displayName = QStringLiteral("Nile Shop %1").arg(i);
        r.title = QStringLiteral("How escrow protects your deals %1").arg(i);
        r.description = QStringLiteral("Pay into escrow, the seller ships, you confirm and the money moves.");
        r.tags = {QStringLiteral("escrow"), QStringLiteral("deals")};
        r.soundId = QStringLiteral("snd1");
        r.soundTitle = QStringLiteral("Oud at dusk");
        r.viewCount = 1200 + i;
        r.durationSeconds = 30;
        r.reactionCounts = {{QStringLiteral("LIKE"), 12}};
        r.shareText = QStringLiteral("Watch this reel");
        r.publicShareUrl = QStringLiteral("https://share.corvel.example/r/%1").arg(i);
        r.ctaType = ReelCta::showroom;
        r.ctaTargetId = QStringLiteral("shop-%1").arg(i);
        reels.push_back(r);
    }
    return reels;
}

// The median turn-to-frame time in milliseconds.
double overlayBenchTurns(ReelViewerServices s) {
    ReelViewer viewer(s, overlayBenchReels(), std::nullopt, nullptr);
    viewer.resize(420, 800);
    viewer.show();
    QApplication::processEvents();
    std::vector<double> steps;
    QElapsedTimer t;
    for (int i = 0; i < kTurns; ++i) {
        t.start();
        viewer.step(1);
        viewer.repaint();
        steps.push_back(double(t.nsecsElapsed()) / 1e6);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
    }
    std::sort(steps.begin(), steps.end());
    return steps[steps.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    host::applyProcessSettings();  // as the host does at start
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    di::ProviderContainer c;
    auto timers = qtReelTimers();
    const auto videoOf = [&timers] {
        return ReelVideoServices{std::make_shared<QuietVideoPlayers>(), timers, nullptr,
                                 std::make_shared<ReelAudioController>(std::make_shared<FixedReelPrefs>()),
                                 std::make_shared<ReelAutoPlayController>(std::make_shared<FixedReelPrefs>())};
    };
    auto images = std::make_shared<ImageCache>();
    images->insert(kOverlayBenchCover, reelDevCover(QStringLiteral("reel_eg_002"), 420, 800));
    ReelViewerServices bare;
    bare.images = images;
    bare.video = videoOf();
    bare.views = std::make_shared<ReelViewController>(std::make_shared<OverlayBenchReporter>(), timers, nullptr);
    ReelViewerServices full = ReelViewerServices::from(c);
    full.video = videoOf();
    full.images = images;
    full.actions.images = images;
    full.views = bare.views;
    full.overlay.views = bare.views;
    const double bareMs = overlayBenchTurns(bare);
    const double fullMs = overlayBenchTurns(full);
    std::printf("turn to frame, bare pages:   median %8.3f ms (%d turns)\n", bareMs, kTurns);
    std::printf("turn to frame, full overlay: median %8.3f ms (%d turns)\n", fullMs, kTurns);
    std::printf("full overlay / bare: %.2fx (aim: at most 2x)\n", fullMs / bareMs);
    std::printf("ratio %-44s %6.2f\n", "turn to frame, full overlay vs bare pages", fullMs / bareMs);  // for bench/run's table
    return 0;
}
