// Preparing a report video: a 60 s 1280x720 clip (made here) brought into the 640 x 480 box
// by the report's video source (length probe, compression with progress, the result read
// into memory and removed), against the ffmpeg program run alone with the same arguments.
// Wall time, one run each: the work is another process's. Goal: within 1.3 of ffmpeg alone.

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "app/features/experts/data/expert_report_media.h"
#include "host/process_settings.h"
#include "bench/bench_ratio.h"

namespace {

template <class T>
T expertBenchRun(QCoro::Task<T> task) {
    std::optional<T> out;
    bool done = false;
    QEventLoop loop;
    auto drive = [](QCoro::Task<T> t, std::optional<T>* o, bool* d, QEventLoop* l) -> QCoro::Task<> {
        try {
            *o = co_await std::move(t);
        } catch (...) {
        }
        *d = true;
        l->quit();
    }(std::move(task), &out, &done, &loop);
    if (!done) loop.exec();
    return out ? std::move(*out) : T();
}

// The gallery's answer: always the bench's clip.
class ExpertBenchPicker : public platform::FilePicker {
public:
    explicit ExpertBenchPicker(QString path) : path_(std::move(path)) {}
    QCoro::Task<QList<platform::PickedFile>> pickFiles(QWidget*, platform::PickRequest) override {
        co_return QList<platform::PickedFile>{platform::PickedFile{path_, QStringLiteral("clip.mp4"), QStringLiteral("video/mp4"), 0, std::nullopt}};
    }
    QCoro::Task<std::optional<QString>> saveFile(QWidget*, QString, QByteArray, QString) override { co_return std::nullopt; }
    QCoro::Task<std::optional<QString>> pickFolder(QWidget*, QString) override { co_return std::nullopt; }

private:
    QString path_;
};

void BM_PrepareReportVideoVersusFfmpegAlone(benchmark::State& state) {
    const QString ffmpeg = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
    if (ffmpeg.isEmpty()) {
        state.SkipWithError("no ffmpeg");
        return;
    }
    QTemporaryDir dir;
    const QString clip = dir.filePath("src.mp4");
    QProcess make;
    make.start(ffmpeg, {"-nostdin", "-loglevel", "error", "-y", "-f", "lavfi", "-i", "testsrc=size=1280x720:rate=30:duration=60", "-f",
                        "lavfi", "-i", "sine=duration=60", "-c:v", "libx264", "-preset", "ultrafast", "-pix_fmt", "yuv420p", "-c:a", "aac",
                        "-shortest", clip});
    make.waitForFinished(-1);
    auto files = std::make_shared<platform::PrivateFiles>(dir.filePath("private"));
    experts::CompressingReportVideoSource source(std::make_shared<ExpertBenchPicker>(clip), {},
                                                 std::make_shared<platform::FfmpegVideoCompressor>(files), files);
    qint64 prepared = 0, bare = 0, bytes = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        QProcess alone;
        alone.start(ffmpeg, platform::videoCompressArguments(clip, dir.filePath("bare.mp4"), platform::VideoPreset::box640x480));
        alone.waitForFinished(-1);
        bare = t.nsecsElapsed();
        t.restart();
        const std::optional<PickedAttachment> a = expertBenchRun(source.pickVideo(nullptr, [](double) {}));
        prepared = t.nsecsElapsed();
        bytes = a ? a->byteSize : 0;
    }
    state.counters["ffmpeg_ms"] = double(bare) / 1e6;
    state.counters["prepare_ms"] = double(prepared) / 1e6;
    state.counters["bytes"] = double(bytes);
    state.counters["ratio"] = bare > 0 ? double(prepared) / double(bare) : 0.0;  // goal: within 1.3
}
BENCHMARK(BM_PrepareReportVideoVersusFfmpegAlone)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    host::applyProcessSettings();  // as the host does at start
    QCoreApplication app(argc, argv);
    return bench::runWithRatios(argc, argv, {{"report video prepared vs ffmpeg alone", "BM_PrepareReportVideoVersusFfmpegAlone"}});
}
