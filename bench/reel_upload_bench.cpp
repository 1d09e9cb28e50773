// Making reels: a cut through the media tools against the same ffmpeg command run alone (wall
// time, since the work is another process's), and listing 200 drafts against a bare
// QDirIterator walk that parses each draft.json. Prints the ratios as counters.

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QDirIterator>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <limits>

#include "app/core/json/json_value.h"
#include "app/features/reels/upload/reel_draft_store.h"
#include "app/features/reels/upload/reel_media_tools.h"
#include "host/process_settings.h"
#include "bench/bench_ratio.h"

namespace {

// Runs a task to its end from ordinary code. A small driver coroutine awaits it, stores the result
// and quits a local event loop, which meanwhile delivers the events the task waits for.
template <class T>
T benchRun(QCoro::Task<T> task) {
    std::optional<T> out;
    QEventLoop loop;
    // The result and the loop are passed as parameters, not captured. Parameters are copied into
    // the coroutine's frame, while captures would live in the lambda object, which is gone after
    // this statement.
    auto drive = [](QCoro::Task<T> t, std::optional<T>* o, QEventLoop* l) -> QCoro::Task<> {
        *o = co_await std::move(t);
        l->quit();
    }(std::move(task), &out, &loop);
    // A task that finishes without suspending has already set the result and called quit() on a
    // loop that was not running. Entering exec() then would never return.
    if (!out) loop.exec();
    return std::move(*out);
}

QString benchFfmpeg() { return QStandardPaths::findExecutable(QStringLiteral("ffmpeg")); }

void BM_TrimVersusFfmpegAlone(benchmark::State& state) {
    const QString ffmpeg = benchFfmpeg();
    if (ffmpeg.isEmpty()) {
        state.SkipWithError("no ffmpeg");
        return;
    }
    QTemporaryDir dir;
    const QString clip = dir.filePath("src.mp4");
    QProcess make;
    // Makes a 60 second 720p source with a tone, before the timed loop. The wait of -1 below means
    // no time limit.
    make.start(ffmpeg, {"-nostdin", "-loglevel", "error", "-y", "-f", "lavfi", "-i", "testsrc=size=1280x720:rate=30:duration=60",
                        "-f", "lavfi", "-i", "sine=duration=60", "-c:v", "libx264", "-preset", "ultrafast", "-pix_fmt", "yuv420p",
                        "-c:a", "aac", "-shortest", clip});
    make.waitForFinished(-1);
    auto files = std::make_shared<platform::PrivateFiles>(dir.filePath("private"));
    DesktopReelMediaTools tools(platform::createQtVideoPlayerFactory(), files);
    // Both start at the largest value, so the first pass replaces them. Keeping the quickest pass
    // leaves out passes slowed by other load.
    qint64 bestTool = std::numeric_limits<qint64>::max(), bestBare = bestTool;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        QProcess bare;
        // Uses the same argument builder and the same 5, 55 and 60 as the trim call below, so both
        // sides do the same cut.
        bare.start(ffmpeg, reelTrimArguments(clip, dir.filePath("bare.mp4"), 5, 55, 60));
        bare.waitForFinished(-1);
        bestBare = std::min(bestBare, t.nsecsElapsed());
        t.restart();
        auto cut = benchRun(tools.trim(clip, 5, 55, 60));
        bestTool = std::min(bestTool, t.nsecsElapsed());
        // Comes after the clock is read, so deleting the result costs nothing in the figure.
        if (cut) files->remove(cut->path);
    }
    state.counters["ffmpeg_ms"] = double(bestBare) / 1e6;
    state.counters["trim_ms"] = double(bestTool) / 1e6;
    state.counters["ratio"] = double(bestTool) / double(bestBare);  // goal: within 1.3
}
// The time shown for an iteration covers both cuts; the comparison is in the counters.
BENCHMARK(BM_TrimVersusFfmpegAlone)->Iterations(2)->Unit(benchmark::kMillisecond);

void BM_ListDraftsVersusBareWalk(benchmark::State& state) {
    QTemporaryDir dir;
    const QString root = dir.filePath("zenvar_drafts");
    ReelDraftStore store([root] { return root; });
    QFile media(dir.filePath("clip.mp4"));
    media.open(QIODevice::WriteOnly);
    media.write("clip");
    // Closing writes the four bytes to disk before the store is given the path.
    media.close();
    for (int i = 0; i < 200; ++i) {
        ReelDraft d;
        d.id = QStringLiteral("d%1").arg(1000 + i);
        d.videoPath = media.fileName();
        d.title = QStringLiteral("Draft %1").arg(i);
        // Saves run one after another and finish before the timing starts, so both readers see 200
        // complete drafts.
        benchRun(store.save(d));
    }
    qint64 bestStore = std::numeric_limits<qint64>::max(), bestBare = bestStore;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        int parsed = 0;
        // Without the subdirectories flag this visits only the direct children of the root, one
        // folder per draft.
        QDirIterator it(root, QDir::Dirs | QDir::NoDotAndDotDot);
        while (it.hasNext()) {
            QFile f(it.next() + QStringLiteral("/draft.json"));
            if (f.open(QIODevice::ReadOnly) && json::parse(f.readAll()).ok()) ++parsed;
        }
        // Keeps the optimizer from dropping work whose result is not used otherwise.
        benchmark::DoNotOptimize(parsed);
        bestBare = std::min(bestBare, t.nsecsElapsed());
        t.restart();
        auto listed = benchRun(store.list());
        benchmark::DoNotOptimize(listed.size());
        bestStore = std::min(bestStore, t.nsecsElapsed());
    }
    state.counters["walk_ms"] = double(bestBare) / 1e6;
    state.counters["list_ms"] = double(bestStore) / 1e6;
    state.counters["ratio"] = double(bestStore) / double(bestBare);  // goal: within 2
}
BENCHMARK(BM_ListDraftsVersusBareWalk)->Iterations(20)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    host::applyProcessSettings();  // as the host does at start
    QCoreApplication app(argc, argv);
    // These rows name no reference benchmark: each one times both sides itself and leaves the
    // result in its ratio counter.
    return bench::runWithRatios(argc, argv, {{"trim vs ffmpeg alone", "BM_TrimVersusFfmpegAlone"}, {"drafts listed vs a bare folder walk", "BM_ListDraftsVersusBareWalk"}});
}
