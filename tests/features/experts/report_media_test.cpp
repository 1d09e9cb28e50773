/*
 * Covers both halves of report media: sending attachments into a chat with progress for each item,
 * and turning a picked or recorded video into an attachment. The sending tests use a chat that
 * refuses chosen filenames, so what was posted can be compared with what was reported as failed.
 * The video tests queue media on a fake picker or camera, run a source to its end with runTask,
 * then look at the result or error code and at which files remain. Source and compressor share one
 * private folder object. The real clip test needs working ffmpeg and ffprobe programs.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include "app/features/experts/data/expert_report_media.h"
#include "app/platform/fakes/platform_fakes.h"
#include "experts_test_support.h"
#include "support/run_task.h"

using namespace experts;
using experts_test::attachment;
using test_support::runTask;

namespace {

struct ReportMediaProgressLog {
    std::vector<std::pair<int, double>> calls;
    // The callback captures this, so the log has to stay alive and in place until the send has
    // finished.
    ReportMediaProgress fn() {
        return [this](int i, double f) { calls.emplace_back(i, f); };
    }
    // Looks for the exact pair anywhere in the log and says nothing about order. Exact comparison
    // works for 0.0, 0.5 and 1.0, which a double holds without rounding.
    bool reached(int index, double f) const {
        return std::any_of(calls.begin(), calls.end(), [&](auto c) { return c.first == index && c.second == f; });
    }
};

}  // namespace

TEST(ReportMedia, OneRefusedUploadCountsAndTheRestArrive) {
    auto chat = std::make_shared<experts_test::RefusingChat>();
    chat->refuseUpload.insert(QStringLiteral("b.jpg"));
    ReportMediaProgressLog log;
    const int failed = runTask(sendReportMedia(chat, QStringLiteral("conv-9"),
                                               {attachment("a.jpg"), attachment("b.jpg"), attachment("c.m4a", ChatMessageType::audio)},
                                               log.fn()));
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(chat->posted, (QStringList{QStringLiteral("a.jpg"), QStringLiteral("c.m4a")}));
    // The index is the position in the list passed in, not among the items that arrived: c.m4a is
    // the second one posted but reports as 2.
    EXPECT_TRUE(log.reached(0, 0.5) && log.reached(0, 1.0) && log.reached(2, 1.0));
    EXPECT_TRUE(log.reached(1, 0.0));
    // A refused item starts at 0.0 but must not reach 1.0, or it would look finished.
    EXPECT_FALSE(log.reached(1, 1.0));
    // Only the voice note carries a length, and each keeps its own type.
    EXPECT_EQ(chat->durations, (QList<std::optional<qint64>>{std::nullopt, 12400}));
    EXPECT_EQ(chat->mimes.last(), QStringLiteral("audio/wav"));
}

TEST(ReportMedia, AFailedMessageAfterItsUploadCountsAndEmptyListsSayNothing) {
    auto chat = std::make_shared<experts_test::RefusingChat>();
    chat->refuseMessage.insert(QStringLiteral("a.jpg"));
    ReportMediaProgressLog log;
    // This variant returns the positions of the failed items instead of their number, so {0} names
    // a.jpg. Here the upload is accepted and the message after it is refused, which still counts
    // as a failure and does not stop b.jpg.
    EXPECT_EQ(runTask(sendReportMediaEach(chat, QStringLiteral("c"), {attachment("a.jpg"), attachment("b.jpg")}, log.fn())),
              std::vector<int>{0});
    EXPECT_EQ(chat->posted, QStringList{"b.jpg"});

    ReportMediaProgressLog none;
    EXPECT_EQ(runTask(sendReportMedia(chat, QStringLiteral("c"), {}, none.fn())), 0);
    EXPECT_TRUE(none.calls.empty());
}

class ReportVideoSourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        files = std::make_shared<platform::PrivateFiles>(dir.path() + QStringLiteral("/private"));
        picker = std::make_shared<platform::fakes::FakeFilePicker>();
        camera = std::make_shared<platform::fakes::FakeCameraCapture>();
        compressor = std::make_shared<experts_test::ScriptedCompressor>();
        compressor->files = files;
    }
    // Without an argument the source gets the scripted compressor; the last clip test passes a
    // real one. The fixed clock makes the generated filename predictable. The camera is looked up
    // through the fixture at call time, so the source must not outlive the fixture.
    CompressingReportVideoSource source(std::shared_ptr<platform::VideoCompressor> c = {}) {
        return CompressingReportVideoSource(picker, [this] { return camera; }, c ? c : compressor, files,
                                            [] { return qint64(1736500000000); });
    }
    // A camera recording in the private folder, queued for the next capture.
    QString queueRecording() {
        // Written through the same PrivateFiles the source receives, which makes this a file the
        // source is expected to delete.
        const QString path = files->write(QStringLiteral("rec"), QStringLiteral("take.mp4"), QByteArray("raw"));
        camera->captures.append(platform::CapturedMedia{path, QStringLiteral("take.mp4"), QStringLiteral("video/mp4")});
        return path;
    }
    // A gallery file outside the private folder, queued for the next pick.
    QString queuePick() {
        // Sits beside the private folder, not in it. The name is the same on every call, so
        // opening it for writing replaces the earlier content. The declared size of 4 matches the
        // bytes of "mine".
        const QString path = dir.path() + QStringLiteral("/mine.mp4");
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write("mine");
        f.close();
        picker->picks.append({platform::PickedFile{path, QStringLiteral("mine.mp4"), QStringLiteral("video/mp4"), 4, std::nullopt}});
        return path;
    }
    // Returns the code of an ExpertReportMediaException. Nullopt means that none was thrown, which
    // covers a cancel as well as a finished attachment. Other exception types pass through and
    // fail the test.
    std::optional<QString> failureOf(QCoro::Task<std::optional<PickedAttachment>> t) {
        try {
            runTask(std::move(t));
        } catch (const ExpertReportMediaException& e) {
            return e.code();
        }
        return std::nullopt;
    }

    // Declared first and so destroyed last: the folder outlasts the fixture's own hold on the
    // objects that work in it.
    QTemporaryDir dir;
    std::shared_ptr<platform::PrivateFiles> files;
    std::shared_ptr<platform::fakes::FakeFilePicker> picker;
    std::shared_ptr<platform::fakes::FakeCameraCapture> camera;
    std::shared_ptr<experts_test::ScriptedCompressor> compressor;
};

TEST_F(ReportVideoSourceTest, LengthCheckRoundsToTheNearestMillisecond) {
    struct Row {
        std::optional<double> durationMs;
        bool passes;
    };
    // The length is rounded before it is compared: 301000.4 becomes 301000 and passes, 301000.5
    // becomes 301001 and is refused. A missing or infinite length cannot be judged and does not
    // block the video.
    const Row rows[] = {{301000.4, true}, {301000.5, false}, {std::nullopt, true}, {std::numeric_limits<double>::infinity(), true}};
    // A small, non-empty output, so that only the length decides each row.
    compressor->outputBytes = 2048;
    for (const Row& row : rows) {
        compressor->info = platform::VideoMediaInfo{row.durationMs};
        const QString recording = queueRecording();
        CompressingReportVideoSource s = source();
        const std::optional<QString> code = failureOf(s.recordVideo(nullptr, {}));
        EXPECT_EQ(code, row.passes ? std::nullopt : std::optional<QString>(QStringLiteral("video_too_long"))) << row.durationMs.value_or(-1);
        // The camera's file goes whether or not the video passed.
        EXPECT_FALSE(QFileInfo::exists(recording));
    }
    // Unreadable information: compressed without the check.
    compressor->info.reset();
    queuePick();
    // The temporary source lives until the end of the full expression, so it is still there while
    // runTask drives its coroutine.
    EXPECT_TRUE(runTask(source().pickVideo(nullptr, {})));
}

TEST_F(ReportVideoSourceTest, SizeLimitsAndWhatIsRemoved) {
    struct Row {
        std::optional<qint64> bytes;
        std::optional<QString> code;
    };
    // The first row is 67108865 bytes, one more than 64 MiB. An empty output gets the same code as
    // one that is too large, while no output size at all is reported as a failed attachment.
    const Row rows[] = {{qint64(64) * 1024 * 1024 + 1, QStringLiteral("attachment_too_large")},
                        {0, QStringLiteral("attachment_too_large")},
                        {std::nullopt, QStringLiteral("attachment_failed")}};
    // One second is far below the length limit, so only the output decides.
    compressor->info = platform::VideoMediaInfo{1000.0};
    for (const Row& row : rows) {
        compressor->outputBytes = row.bytes;
        const QString recording = queueRecording();
        CompressingReportVideoSource s = source();
        EXPECT_EQ(failureOf(s.recordVideo(nullptr, {})), row.code);
        EXPECT_FALSE(QFileInfo::exists(recording));
        // A refused output must be deleted too, not just the recording. The row without a size has
        // no output to look for.
        if (row.bytes) { EXPECT_FALSE(QFileInfo::exists(compressor->lastOutput)); }

        const QString mine = queuePick();
        EXPECT_EQ(failureOf(source().pickVideo(nullptr, {})), row.code);
        EXPECT_TRUE(QFileInfo::exists(mine)) << "a picked file is never removed";
    }
}

TEST_F(ReportVideoSourceTest, CancelsGiveNothingAndNoCameraFailsPreparation) {
    // An empty pick list and an empty capture are how the fakes express a cancel: the result is no
    // attachment, and no exception.
    picker->picks.append(QList<platform::PickedFile>());
    EXPECT_FALSE(runTask(source().pickVideo(nullptr, {})));
    camera->captures.append(std::nullopt);
    EXPECT_FALSE(runTask(source().recordVideo(nullptr, {})));
    // No camera at all on this desktop.
    EXPECT_EQ(failureOf(source().recordVideo(nullptr, {})), QStringLiteral("attachment_failed"));
    picker->failNext = true;
    EXPECT_EQ(failureOf(source().pickVideo(nullptr, {})), QStringLiteral("attachment_failed"));
    // None of the four calls above may get as far as compression.
    EXPECT_TRUE(compressor->compressed.isEmpty());
}

TEST_F(ReportVideoSourceTest, ARealClipIsCompressedIntoTheBoxWithProgressAndNothingLeftBehind) {
    const QString clip = dir.path() + QStringLiteral("/clip.mp4");
    ASSERT_TRUE(experts_test::makeClip(clip, 2, QStringLiteral("1280x720")));
    picker->picks.append({platform::PickedFile{clip, QStringLiteral("clip.mp4"), QStringLiteral("video/mp4"), 0, std::nullopt}});
    // Built on the fixture's private folder, so anything it leaves there shows up in the listing
    // below.
    auto real = std::make_shared<platform::FfmpegVideoCompressor>(files);
    std::vector<double> progress;
    const std::optional<PickedAttachment> a =
        runTask(source(real).pickVideo(nullptr, [&progress](double p) { progress.push_back(p); }), 60000);
    ASSERT_TRUE(a);
    EXPECT_EQ(a->filename, QStringLiteral("report_1736500000000.mp4"));
    EXPECT_EQ(a->mime, QStringLiteral("video/mp4"));
    EXPECT_EQ(a->kind, ChatMessageType::video);
    // The pick declared 0 bytes, so a correct size can only come from the compressed result.
    EXPECT_EQ(a->byteSize, a->bytes.size());
    EXPECT_FALSE(a->durationMs);
    ASSERT_FALSE(progress.empty());
    EXPECT_DOUBLE_EQ(progress.back(), 100.0);
    // Repeated values are allowed, but progress must not go backwards.
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_TRUE(QFileInfo::exists(clip));
    // Nothing is left in the private folder.
    QStringList left;
    for (const QFileInfo& f : QDir(files->root()).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot)) left << f.fileName();
    EXPECT_TRUE(left.isEmpty()) << left.join(u',').toStdString();

    // The result reads back as a 640 x 360 video.
    const QString back = dir.path() + QStringLiteral("/back.mp4");
    QFile out(back);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(a->bytes);
    out.close();
    QProcess probe;
    probe.start(QStringLiteral("ffprobe"), {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-select_streams"), QStringLiteral("v:0"),
                                            QStringLiteral("-show_entries"), QStringLiteral("stream=width,height"), QStringLiteral("-of"),
                                            QStringLiteral("csv=p=0"), back});
    ASSERT_TRUE(probe.waitForFinished(20000));
    // 1280 x 720 has to shrink by half to fit the width of a 640 x 480 box, which gives 640 x 360
    // with the shape kept.
    EXPECT_EQ(QString::fromUtf8(probe.readAllStandardOutput()).trimmed(), QStringLiteral("640,360"));
}

TEST(VideoCompressorArguments, InputsAreLocalFilesOnly) {
    const QStringList args = platform::videoCompressArguments(QStringLiteral("/v/-x.mp4"), QStringLiteral("/o/out.mp4"),
                                                              platform::VideoPreset::box640x480);
    const qsizetype i = args.indexOf(QStringLiteral("-i"));
    // indexOf gives -1 when the option is missing, so this check also protects the at(i + 1)
    // below.
    ASSERT_GT(i, 0);
    EXPECT_EQ(args.at(i + 1), QStringLiteral("file:/v/-x.mp4"));
    EXPECT_EQ(args.at(args.indexOf(QStringLiteral("-protocol_whitelist")) + 1), QStringLiteral("file"));
    // ffmpeg applies an option to the next file named after it, so the whitelist only covers the
    // input if it comes before -i.
    EXPECT_LT(args.indexOf(QStringLiteral("-protocol_whitelist")), i);
    EXPECT_EQ(args.last(), QStringLiteral("file:/o/out.mp4"));
    // 1500000 microseconds are 1500 ms, half of 3000. The next line's 9000 ms would be 300 percent
    // and is capped at 100. Without a total length, or on a line with another key, there is no
    // percentage.
    EXPECT_EQ(platform::ffmpegProgressPercent(u"out_time_us=1500000", 3000.0), 50.0);
    EXPECT_EQ(platform::ffmpegProgressPercent(u"out_time_us=9000000", 3000.0), 100.0);
    EXPECT_FALSE(platform::ffmpegProgressPercent(u"out_time_us=1", std::nullopt));
    EXPECT_FALSE(platform::ffmpegProgressPercent(u"frame=20", 3000.0));
}
