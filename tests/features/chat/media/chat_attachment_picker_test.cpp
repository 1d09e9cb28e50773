/*
 * Checks how a picked, shared or captured file becomes an attachment and how a received one is
 * opened. Pictures are first run through the JPEG compressor, whose sizes and renaming are tested
 * alone; the picker tests then drive it with fake dialogs and a fake camera held by PickerRig.
 * Refusals surface as ChatAttachmentException, which pickerCode turns into a string for
 * comparison. Fakes keep queued results and switches between calls, so the order of steps within a
 * test matters.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include "app/features/chat/presentation/media/chat_attachment_picker.h"
#include "app/platform/fakes/platform_fakes.h"
#include "support/run_task.h"

using test_support::runTask;

namespace {

QByteArray pickerTestImage(int w, int h, const char* format) {
    // Noise, so the encoded picture is large and its JPEG form is smaller.
    QImage img(w, h, QImage::Format_RGB32);
    // A fixed seed gives the same picture on each run, so size comparisons do not vary.
    quint32 seed = 7;
    for (int y = 0; y < h; ++y) {
        // Rows are fetched through scanLine because a QImage may pad its rows; walking one pointer
        // over the whole picture would depend on there being no padding.
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < w; ++x) {
            // The multiplication is meant to overflow: unsigned 32-bit arithmetic wraps, which is
            // well defined.
            seed = seed * 1664525u + 1013904223u;
            // Format_RGB32 expects the top byte to be 0xFF, so the noise is kept to the three
            // colour bytes.
            line[x] = seed | 0xFF000000u;
        }
    }
    QByteArray out;
    // The buffer writes straight into out, which is declared first and so outlives it.
    QBuffer buf(&out);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, format);
    return out;
}

// Runs the step and returns its error code, or "none" when nothing was thrown. Other exception
// types are not caught here, so they fail the test instead of passing for a code.
std::string pickerCode(const std::function<void()>& f) {
    try {
        f();
    } catch (const ChatAttachmentException& e) {
        return e.code().toStdString();
    }
    return "none";
}

// Wires a picker to fakes that the test can still reach through the shared pointers. Members are
// initialised in the order written, so picker must stay last: it takes compressor and files in its
// constructor.
struct PickerRig {
    std::shared_ptr<platform::fakes::FakeFilePicker> files = std::make_shared<platform::fakes::FakeFilePicker>();
    std::shared_ptr<platform::fakes::FakeCameraCapture> camera = std::make_shared<platform::fakes::FakeCameraCapture>();
    std::shared_ptr<JpegChatImageCompressor> compressor =
        std::make_shared<JpegChatImageCompressor>(std::make_shared<platform::QtImageEncoder>());
    // The camera is looked up through this on request, so a rig must not be copied or moved; the
    // copied lambda would still point at the old rig.
    FilePickerChatAttachmentPicker picker{compressor, files, [this] { return camera; }};
};

// Carries its contents in bytes, so no file of that name has to exist on disk.
platform::PickedFile pickerDiskFile(const QString& name, const QByteArray& bytes) {
    platform::PickedFile f;
    f.name = name;
    f.bytes = bytes;
    f.size = bytes.size();
    return f;
}

}  // namespace

TEST(ChatImageCompression, TargetSizesKeepTheLongerSideWithin1600) {
    // The longer side is brought to 1600 and the other follows: 1000 x 3000 gives 1000 * 1600 /
    // 3000 = 533. Smaller pictures are not enlarged, a side does not shrink below 1 (1601 x 1),
    // and an empty input gives the default, invalid QSize.
    struct Case {
        QSize in, out;
    } cases[] = {
        {{4000, 3000}, {1600, 1200}}, {{1000, 3000}, {533, 1600}}, {{1200, 800}, {1200, 800}},
        {{2000, 2000}, {1600, 1600}}, {{1601, 1}, {1600, 1}},      {{0, 10}, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(chatImageTargetSize(c.in), c.out) << c.in.width() << "x" << c.in.height();
}

TEST(ChatImageCompression, GeneratedPicturesAreReencodedToTheTargetSize) {
    JpegChatImageCompressor compressor(std::make_shared<platform::QtImageEncoder>());
    struct Case {
        int w, h;
        QSize out;
    } cases[] = {{4000, 3000, {1600, 1200}}, {1000, 3000, {533, 1600}}};
    for (const Case& c : cases) {
        const QByteArray png = pickerTestImage(c.w, c.h, "PNG");
        // The bytes are PNG while name and type say HEIC, so the result shows that decoding goes
        // by content and that name and type are rewritten to match the JPEG.
        const CompressedChatImage r = compressor.compress(png, QStringLiteral("photo.heic"), QStringLiteral("image/heic"));
        EXPECT_EQ(r.mime, QStringLiteral("image/jpeg"));
        EXPECT_EQ(r.filename, QStringLiteral("photo.jpg"));
        EXPECT_LT(r.bytes.size(), png.size());
        // The size is read from the decoded result, which also proves that the bytes are a
        // readable picture.
        EXPECT_EQ(QImage::fromData(r.bytes).size(), c.out);
    }
}

TEST(ChatImageCompression, ARencodingThatIsNotSmallerKeepsTheInput) {
    JpegChatImageCompressor compressor(std::make_shared<platform::QtImageEncoder>());
    // A tiny flat picture is a few bytes of PNG, while a JPEG brings larger fixed headers, so
    // re-encoding cannot win. Bytes, type and name must then be kept together; a .jpg name on PNG
    // bytes would mislead the receiver.
    QImage flat(8, 8, QImage::Format_RGB32);
    flat.fill(Qt::white);
    QByteArray png;
    QBuffer buf(&png);
    buf.open(QIODevice::WriteOnly);
    flat.save(&buf, "PNG");
    const CompressedChatImage r = compressor.compress(png, QStringLiteral("dot.png"), QStringLiteral("image/png"));
    EXPECT_EQ(r.bytes, png);
    EXPECT_EQ(r.mime, QStringLiteral("image/png"));
    EXPECT_EQ(r.filename, QStringLiteral("dot.png"));
    // Not a picture at all: unchanged too.
    const CompressedChatImage junk = compressor.compress("not a picture", QStringLiteral("x.png"), QStringLiteral("image/png"));
    EXPECT_EQ(junk.bytes, QByteArray("not a picture"));
}

TEST(ChatImageCompression, RenamingTable) {
    // The last extension is replaced, so "a.b.png" keeps its "a.b". A leading dot does not start
    // an extension, which is why ".hidden" gets .jpg added.
    const std::pair<const char*, const char*> cases[] = {
        {"photo.heic", "photo.jpg"}, {".hidden", ".hidden.jpg"}, {"scan", "scan.jpg"}, {"a.b.png", "a.b.jpg"}};
    for (const auto& [in, out] : cases) EXPECT_EQ(chatJpegNameFor(QString::fromUtf8(in)), QString::fromUtf8(out)) << in;
}

TEST(ChatAttachmentPicking, DiskFilesAreCheckedInOrder) {
    PickerRig rig;
    const QByteArray doc("%PDF-1.4 tiny");
    // The kind of dialog decides about unknown extensions: "notes.zzz" passes as a plain file from
    // the general dialog but is refused by the two media dialogs. Executables are refused even
    // when the whole name is just "exe".
    struct Case {
        platform::PickKind kind;
        const char* name;
        const char* code;  // "none": accepted
    } cases[] = {
        {platform::PickKind::any, "setup.EXE", "attachment_executable_refused"},
        {platform::PickKind::any, "exe", "attachment_executable_refused"},
        {platform::PickKind::any, "run.sh", "attachment_executable_refused"},
        {platform::PickKind::any, "notes.zzz", "none"},
        {platform::PickKind::images, "notes.zzz", "attachment_unsupported"},
        {platform::PickKind::imagesAndVideos, "notes.zzz", "attachment_unsupported"},
        {platform::PickKind::any, "report.pdf", "none"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(pickerCode([&] { rig.picker.finishDiskFile(c.kind, pickerDiskFile(QString::fromUtf8(c.name), doc)); }), c.code)
            << c.name;
    }
    const PickedAttachment unknown = rig.picker.finishDiskFile(platform::PickKind::any, pickerDiskFile(QStringLiteral("notes.zzz"), doc));
    EXPECT_EQ(unknown.mime, QStringLiteral("application/octet-stream"));
    EXPECT_EQ(unknown.kind, ChatMessageType::file);
    platform::PickedFile noBytes = pickerDiskFile(QStringLiteral("a.pdf"), {});
    // An empty byte array still counts as a value, so the optional has to be reset to stand for a
    // file whose contents were not delivered.
    noBytes.bytes.reset();
    EXPECT_EQ(pickerCode([&] { rig.picker.finishDiskFile(platform::PickKind::any, noBytes); }), "attachment_unsupported");
}

TEST(ChatAttachmentPicking, CancelFailureAndPictureLimits) {
    PickerRig rig;
    // Cancelling gives an empty result and a failing dialog throws, so callers can stay silent on
    // the first and report the second.
    EXPECT_FALSE(runTask(rig.picker.pickDocument(nullptr)).has_value());  // nothing queued: cancelled
    rig.files->failNext = true;
    EXPECT_EQ(pickerCode([&] { runTask(rig.picker.pickDocument(nullptr)); }), "attachment_failed");
    // A picture above the limit is accepted when its re-encoding fits.
    const QByteArray big = pickerTestImage(2600, 2000, "PNG");
    // Without this guard a PNG under the 10 MiB image limit would pass anyway, and the test would
    // no longer show that the limit is applied after compression.
    ASSERT_GT(big.size(), 10 * 1024 * 1024);
    rig.files->picks.append({pickerDiskFile(QStringLiteral("big.png"), big)});
    const auto picked = runTask(rig.picker.pickGalleryMedia(nullptr));
    ASSERT_TRUE(picked.has_value());
    EXPECT_EQ(picked->mime, QStringLiteral("image/jpeg"));
    EXPECT_EQ(picked->filename, QStringLiteral("big.jpg"));
    EXPECT_EQ(picked->byteSize, picked->bytes.size());
    EXPECT_EQ(rig.files->requests.last().kind, platform::PickKind::imagesAndVideos);
}

TEST(ChatAttachmentPicking, SharedBytes) {
    PickerRig rig;
    const QByteArray png = pickerTestImage(4, 4, "PNG");
    // The sender's wildcard type is not passed on: the attachment must carry the concrete
    // image/png.
    const PickedAttachment pic = runTask(rig.picker.prepareSharedFile(png, QStringLiteral("a.png"), QStringLiteral("image/*")));
    EXPECT_EQ(pic.kind, ChatMessageType::image);
    EXPECT_EQ(pic.mime, QStringLiteral("image/png"));
    const PickedAttachment unnamed = runTask(rig.picker.prepareSharedFile("hello", QString(), QStringLiteral("text/plain")));
    EXPECT_EQ(unnamed.filename, QStringLiteral("shared-file"));
    EXPECT_EQ(pickerCode([&] { runTask(rig.picker.prepareSharedFile("MZ", QStringLiteral("tool.exe"), QString())); }),
              "attachment_executable_refused");
    // A script is refused by its content whatever it is called.
    EXPECT_EQ(pickerCode([&] { runTask(rig.picker.prepareSharedFile("#!/bin/sh\nrm -rf ~\n", QStringLiteral("readme"), QString())); }),
              "attachment_executable_refused");
    // 21 MiB is 22020096 bytes, above the audio limit of 20971520, and audio has no compression
    // step that could bring it down.
    EXPECT_EQ(pickerCode([&] {
                  runTask(rig.picker.prepareSharedFile(QByteArray(21 * 1024 * 1024, 'a'), QStringLiteral("long.mp3"), QStringLiteral("audio/mpeg")));
              }),
              "attachment_too_large");
}

TEST(ChatAttachmentPicking, CameraCapturesTakeTheirNameFromThePath) {
    PickerRig rig;
    QTemporaryDir dir;
    // A video whose extension maps to an audio type is sent as video/mp4.
    const QString clip = QDir(dir.path()).filePath(QStringLiteral("clip.m4a"));
    QFile f(clip);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("....ftypmp42");
    // Closing flushes the bytes to disk; until then the picker could find an empty file at the
    // path.
    f.close();
    rig.camera->captures.append(platform::CapturedMedia{clip, QStringLiteral("clip.m4a"), QStringLiteral("audio/mp4")});
    const auto video = runTask(rig.picker.pickVideoCamera(nullptr));
    ASSERT_TRUE(video.has_value());
    EXPECT_EQ(video->kind, ChatMessageType::video);
    EXPECT_EQ(video->mime, QStringLiteral("video/mp4"));
    EXPECT_EQ(video->filename, QStringLiteral("clip.m4a"));
    // No camera on this desktop.
    EXPECT_EQ(pickerCode([&] { runTask(rig.picker.pickCamera(nullptr)); }), "attachment_unavailable");
    // The same call now reports a failure instead of a missing camera, so the two codes stay
    // distinct for the user.
    rig.camera->fail = true;
    rig.camera->captures.append(std::nullopt);
    EXPECT_EQ(pickerCode([&] { runTask(rig.picker.pickCamera(nullptr)); }), "attachment_failed");
}

TEST(ChatAttachmentOpening, SafeNamesAndLaunchersGoThroughThePlatform) {
    QTemporaryDir dir;
    auto files = std::make_shared<platform::PrivateFiles>(dir.path() + QStringLiteral("/private"));
    auto opener = std::make_shared<platform::fakes::FakeSystemOpener>(files);
    DeviceChatAttachmentOpener device(opener);
    runTask(device.openBytes(nullptr, "pdf", QStringLiteral("report:final?.pdf"), QStringLiteral("application/pdf")));
    // ASSERT, because last() on an empty list is not allowed.
    ASSERT_EQ(opener->openedFiles.size(), 1);
    const QFileInfo opened(opener->openedFiles.last());
    EXPECT_EQ(opened.fileName(), QStringLiteral("report_final_.pdf"));
    EXPECT_TRUE(opened.dir().dirName().startsWith(QStringLiteral("corvel_chat_att_")));
    // The mask picks three bits, group read, other read and owner execute, and requires them to be
    // off. Other permissions are not checked here.
    EXPECT_EQ(opened.permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::ExeOwner), QFile::Permissions());
    // 300 characters keep their last 120, extension included.
    const QString longName = QString(296, QLatin1Char('n')) + QStringLiteral(".txt");
    runTask(device.openBytes(nullptr, "t", longName, QStringLiteral("text/plain")));
    EXPECT_EQ(QFileInfo(opener->openedFiles.last()).fileName(), longName.right(120));
    // A launcher is never run: the platform offers it for saving, which is no failure.
    const int before = opener->openedFiles.size();
    runTask(device.openBytes(nullptr, "#!/bin/sh", QStringLiteral("install.sh"), QString()));
    EXPECT_EQ(opener->openedFiles.size(), before);
    // From here on the system turns the file down, which does have to reach the caller as an
    // error.
    opener->systemAccepts = false;
    EXPECT_EQ(pickerCode([&] { runTask(device.openBytes(nullptr, "x", QStringLiteral("a.pdf"), QString())); }),
              "attachment_open_failed");
}
