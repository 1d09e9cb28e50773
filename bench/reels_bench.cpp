// Reading a feed page of 1,000 reels into FeedReel records, against a RapidJSON SAX pass over
// the same bytes; then 500 page turns of the viewer: the time of one step and the most video
// players alive at once. Run: cmake --build build --target reels_bench && build/reels_bench
#include <benchmark/benchmark.h>

#include "bench/bench_ratio.h"
#include "bench/sax_pass.h"

#include <QApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <stdexcept>

#include "app/core/json/json_value.h"
#include "app/features/reels/domain/feed_reel.h"
#include "app/features/reels/presentation/controllers/reel_preferences.h"
#include "app/features/reels/presentation/controllers/reel_view_controller.h"
#include "app/features/reels/presentation/viewer/reel_viewer.h"
#include "tests/features/reels/reels_fakes.h"
#include "host/process_settings.h"

namespace {

constexpr int kReels = 1000;

// Built on the first call and kept for the whole run, so both benchmarks read the same bytes and
// building them is not timed after that.
const QByteArray& reelsReply() {
    static const QByteArray bytes = [] {
        QByteArray out = R"({"success":true,"data":{"reels":[)";
        for (int i = 0; i < kReels; ++i) {
            // A comma goes before every reel but the first, which keeps the array valid JSON.
            if (i) out += ',';
            const QByteArray n = QByteArray::number(i);
            out += R"({"id":"reel_)" + n + R"(","source":"MERCHANT","sellerId":"s-)" + n + R"(","businessSlug":"shop-)" + n + R"(",)";
            out += R"("displayName":"متجر النيل )" + n + R"(","trustLevel":"VERIFIED","title":"How escrow protects your deals )" + n + R"(",)";
            out += R"("videoUrl":"https://media.example.com/reels/)" + n + R"(.mp4","thumbnailUrl":"https://media.example.com/reels/)" + n + R"(.jpg",)";
            out += R"("durationSeconds":48,"reelType":"EXPLAINER","viewCount":)" + QByteArray::number(i * 13) + R"(,"feedScore":0.94,)";
            // Every fifth reel, from number 0, is promoted: 200 of the 1,000.
            out += R"("feedType":")" + QByteArray(i % 5 ? "organic" : "promoted") + R"(","deepLink":"corvelpay://reel/)" + n + R"(",)";
            out += R"("shareText":"Watch this reel","reactionCounts":{"LIKE":12,"WOW":3},"myReactions":["LIKE"],"commentCount":4,)";
            out += R"("bookmarked":false,"saveCount":2,"shareCount":1,"repostCount":0,"isReposted":false,"isRepost":false,)";
            out += R"("tags":["escrow","deals"],"ctaType":"DEAL_TEMPLATE","ctaTargetId":"tpl-)" + n + R"("})";
        }
        // The total is written out as text and does not follow kReels; change both together.
        out += R"(],"total":1000,"hasMore":true}})";
        return out;
    }();
    return bytes;
}

void BM_RapidJsonSaxPass(benchmark::State& state) {
    const QByteArray& bytes = reelsReply();
    for (auto _ : state) benchmark::DoNotOptimize(bench::saxPass(bytes));
    // Bytes per pass times passes lets the library report throughput as well as time.
    state.SetBytesProcessed(int64_t(state.iterations()) * bytes.size());
}
BENCHMARK(BM_RapidJsonSaxPass)->Unit(benchmark::kMillisecond);

void BM_ReadFeedPage(benchmark::State& state) {
    const QByteArray& bytes = reelsReply();
    for (auto _ : state) {
        // The timed work is both stages, text to JSON values and values to FeedReel records, plus
        // freeing them at the end of the pass.
        json::ParseResult r = json::parse(bytes);
        FeedResponse page = FeedResponse::fromJson(r.value.toObject());
        // Stops the run when the reel count is wrong, so a reader that drops reels cannot pass as
        // a fast one.
        if (page.data.reels.size() != std::size_t(kReels)) throw std::runtime_error("decode");
        benchmark::DoNotOptimize(page);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * bytes.size());
}
BENCHMARK(BM_ReadFeedPage)->Unit(benchmark::kMillisecond);

// Gives each player it makes pointers to the same two counters, and the peak is read from most at
// the end. The counters live in the factory, so it must outlive the players; benchPageTurns
// creates it before the viewer, which is therefore destroyed first.
struct BenchFactory : platform::NetworkVideoPlayerFactory {
    int alive = 0, most = 0;
    std::unique_ptr<platform::NetworkVideoPlayer> create(const QUrl&, platform::VideoFormatHint) override {
        return std::make_unique<QuietVideoPlayer>(&alive, &most);
    }
};

// Answers at once without sending anything, so reporting views adds no network time to a page
// turn.
struct BenchReporter : ReelViewReporter {
    QCoro::Task<bool> reportView(QString) override { co_return false; }
    QCoro::Task<> reportCompletion(QString) override { co_return; }
};

void benchPageTurns() {
    constexpr int kTurns = 500;
    auto factory = std::make_shared<BenchFactory>();
    auto timers = qtReelTimers();
    ReelViewerServices s;
    s.video = ReelVideoServices{factory, timers, nullptr, std::make_shared<ReelAudioController>(std::make_shared<FixedReelPrefs>()),
                                std::make_shared<ReelAutoPlayController>(std::make_shared<FixedReelPrefs>())};
    s.views = std::make_shared<ReelViewController>(std::make_shared<BenchReporter>(), timers, nullptr);
    std::vector<FeedReel> reels;
    // Runs to kTurns inclusive and makes 501 reels: starting on reel 0, the 500th step lands on
    // reel 500, so no turn hits the end of the list.
    for (int i = 0; i <= kTurns; ++i) {
        FeedReel r;
        r.id = QStringLiteral("r%1").arg(i);
        r.videoUrl = QStringLiteral("https://v/%1.mp4").arg(i);
        reels.push_back(r);
    }
    ReelViewer viewer(s, reels, std::nullopt, nullptr);
    viewer.resize(420, 800);
    viewer.show();
    QApplication::processEvents();
    std::vector<double> steps;
    QElapsedTimer t;
    for (int i = 0; i < kTurns; ++i) {
        // The clock covers step() alone. Painting, deleting old players and settling come after it
        // is read.
        t.start();
        viewer.step(1);
        steps.push_back(double(t.nsecsElapsed()) / 1e6);
        // What the event loop does once the key press is handled: the dropped players go.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Settle now and then, so the next page's player is armed as a user would see it.
        QElapsedTimer settle;
        // The wait below runs on turns 0, 50, 100 and so on up to 450. That is ten waits of about
        // 300 ms, some 3 seconds in total; on other turns its condition is false at once.
        settle.start();
        while (i % 50 == 0 && settle.elapsed() < 300) QApplication::processEvents(QEventLoop::AllEvents, 20);
        QApplication::processEvents();
    }
    std::sort(steps.begin(), steps.end());
    // With 500 sorted times the median is index 250 and the 99th percentile index 495, which
    // leaves four slower turns above it.
    std::printf("page turn, median %8.3f ms, 99th percentile %8.3f ms (%d turns)\n", steps[steps.size() / 2],
                steps[steps.size() * 99 / 100], kTurns);
    std::printf("video players alive at once, at most %d\n", factory->most);
    // Pushes these lines out before the benchmarks start printing.
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    host::applyProcessSettings();  // as the host does at start
    // Must be set before QApplication is constructed, since that is when Qt picks its platform
    // plugin. A value already in the environment is kept, so the run can still be shown on a real
    // screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Runs outside the benchmark library, so its command line options, such as a filter, do not
    // skip it.
    benchPageTurns();
    return bench::runWithRatios(argc, argv, {{"feed page read vs a SAX pass", "BM_ReadFeedPage", "BM_RapidJsonSaxPass"}});
}
