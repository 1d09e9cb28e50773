/*
 * Checks the rules around picked files (base name, media type, kind, start folder) and the Qt
 * image encoder, mostly with real bytes and real temporary folders. The helpers feed one another:
 * noisy() draws a picture, encoded() turns it into file bytes, and writeFile() puts bytes on disk
 * for readPicked() to examine. The encoder tests skip the disk and decode the encoder's output
 * again to measure it. The start-folder test changes the environment and the current folder of the
 * whole process, so it saves both first and puts them back at its end.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QTemporaryDir>

#include "app/platform/fakes/platform_fakes.h"
#include "app/platform/file_picker.h"
#include "app/platform/image_encoder.h"
#include "support/run_task.h"

namespace picked = platform::picked;

namespace {

// Saves through a QBuffer that writes straight into the returned array, so tests get the bytes of
// a real image file without touching the disk. The format name picks the Qt image writer.
QByteArray encoded(const QImage& image, const char* format) {
    QByteArray out;
    QBuffer b(&out);
    b.open(QIODevice::WriteOnly);
    image.save(&b, format);
    return out;
}

// Every pixel follows from its position: at x = 1, y = 2 the colour is (7 + 6, 2, 1 + 10) = (13,
// 2, 11). The result is the same on each run, and the busy content makes JPEG quality show in the
// file size, which a plain picture would hardly do.
QImage noisy(int w, int h) {
    QImage img(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) img.setPixel(x, y, qRgb((x * 7 + y * 3) % 256, (x * y) % 256, (x + y * 5) % 256));
    return img;
}

// The file is closed when f goes out of scope on return, so the bytes are flushed before the
// caller opens the path. Writing a name again replaces the earlier content.
QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes) {
    const QString path = dir.filePath(name);
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    return path;
}

TEST(PickerRulesTest, BaseNameOnBothSeparators) {
    const std::vector<std::pair<QString, QString>> cases{
        {QStringLiteral("C:\\Users\\mona\\Pictures\\photo.jpg"), QStringLiteral("photo.jpg")},
        {QStringLiteral("/home/mona/scan.pdf"), QStringLiteral("scan.pdf")},
        {QStringLiteral("mixed/dir\\inner/last\\  name.txt "), QStringLiteral("name.txt")},
        {QStringLiteral("..\\..\\x.png"), QStringLiteral("x.png")},
        {QStringLiteral("plain.txt"), QStringLiteral("plain.txt")},
        {QStringLiteral("trailing/"), QString()},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(picked::baseName(in), out) << in.toStdString();
}

TEST(PickerRulesTest, TypeComesFromNameAndContentOfRealFiles) {
    QTemporaryDir dir;
    const QByteArray png = encoded(noisy(8, 8), "png");
    const QByteArray pdf("%PDF-1.7\n1 0 obj\n<<>>\nendobj\n");
    struct Case {
        QString name;
        QByteArray bytes;
        QString mime;
    };
    // The same PNG bytes appear with a lower-case, an upper-case and no extension, so both name
    // and content have to lead to the type. The blob row passes its length of 6 because its first
    // byte is zero and would otherwise end the string at once.
    const std::vector<Case> cases{
        {QStringLiteral("scan.png"), png, QStringLiteral("image/png")},
        {QStringLiteral("SCAN.PNG"), png, QStringLiteral("image/png")},
        {QStringLiteral("no-extension"), png, QStringLiteral("image/png")},
        {QStringLiteral("paper"), pdf, QStringLiteral("application/pdf")},
        {QStringLiteral("report.pdf"), pdf, QStringLiteral("application/pdf")},
        {QStringLiteral("notes.txt"), "plain words\n", QStringLiteral("text/plain")},
        {QStringLiteral("blob"), QByteArray("\x00\x01\x02\x03\xfe\xff", 6), QStringLiteral("application/octet-stream")},
    };
    for (const auto& c : cases) {
        const QString path = writeFile(dir, c.name, c.bytes);
        const auto f = picked::readPicked(path, true);
        ASSERT_TRUE(f) << c.name.toStdString();
        EXPECT_EQ(f->mimeType, c.mime) << c.name.toStdString();
        EXPECT_EQ(f->name, c.name);
        EXPECT_EQ(f->size, c.bytes.size());
        EXPECT_EQ(f->bytes, c.bytes);
        // Without reading the bytes the type is the same.
        EXPECT_EQ(picked::readPicked(path, false)->mimeType, c.mime) << c.name.toStdString();
    }
    // A missing file and a folder both give an empty result instead of a file with no bytes.
    EXPECT_FALSE(picked::readPicked(dir.filePath(QStringLiteral("missing.txt")), true));
    EXPECT_FALSE(picked::readPicked(dir.path(), true));

    EXPECT_TRUE(picked::matchesKind(platform::PickKind::images, QStringLiteral("image/heic")));
    EXPECT_FALSE(picked::matchesKind(platform::PickKind::images, QStringLiteral("video/mp4")));
    EXPECT_TRUE(picked::matchesKind(platform::PickKind::imagesAndVideos, QStringLiteral("video/mp4")));
    EXPECT_TRUE(picked::matchesKind(platform::PickKind::any, QStringLiteral("application/pdf")));
}

TEST(PickerRulesTest, PickImagesAsksForPicturesUpToN) {
    platform::fakes::FakeFilePicker picker;
    // The fake has no files queued, so the answer is empty; what matters is the request it
    // recorded, with the kind, the limit and the wish for bytes.
    const auto none = test_support::runTask(picker.pickImages(nullptr, 20));
    EXPECT_TRUE(none.isEmpty());
    ASSERT_EQ(picker.requests.size(), 1);
    EXPECT_EQ(picker.requests[0].kind, platform::PickKind::images);
    EXPECT_EQ(picker.requests[0].maxCount, 20);
    EXPECT_TRUE(picker.requests[0].readBytes);
}

TEST(ImageEncoderTest, SizeFromHeaderAndJpegAtSizeAndQuality) {
    platform::QtImageEncoder encoder;
    const QByteArray png = encoded(noisy(400, 300), "png");
    EXPECT_EQ(encoder.imageSize(png), QSize(400, 300));
    // Data that can't be read as an image, or no data, gives 0 x 0 and not QSize(), which is -1 x
    // -1 and would compare unequal.
    EXPECT_EQ(encoder.imageSize("not a picture"), QSize(0, 0));
    EXPECT_EQ(encoder.imageSize({}), QSize(0, 0));

    // Source and target size are equal in both calls, so the difference in length comes from the
    // quality alone.
    const QByteArray low = encoder.encodeJpeg(png, QSize(200, 150), 20);
    const QByteArray high = encoder.encodeJpeg(png, QSize(200, 150), 95);
    ASSERT_FALSE(low.isEmpty());
    EXPECT_LT(low.size(), high.size());
    QImage back = QImage::fromData(low);
    EXPECT_EQ(back.size(), QSize(200, 150));
    // FF D8 is the marker that opens a JPEG stream.
    EXPECT_TRUE(low.startsWith("\xff\xd8"));
    // A default QSize is invalid and means no scaling, so the source's 400 x 300 comes back.
    EXPECT_EQ(QImage::fromData(encoder.encodeJpeg(png, QSize(), 80)).size(), QSize(400, 300));
    EXPECT_TRUE(encoder.encodeJpeg("garbage", QSize(10, 10), 80).isEmpty());

    // Transparent parts turn white, not black.
    QImage clear(20, 20, QImage::Format_ARGB32);
    // Qt::transparent is black with zero alpha. JPEG has no alpha, so merely dropping it would
    // give a grey value of 0; painting over white gives about 255, and the limit of 240 leaves
    // room for lossy rounding.
    clear.fill(Qt::transparent);
    const QImage flat = QImage::fromData(encoder.encodeJpeg(encoded(clear, "png"), QSize(), 90));
    EXPECT_GT(qGray(flat.pixel(10, 10)), 240);

    const QImage p = QImage::fromData(encoder.encodePng(png, QSize(40, 30)), "png");
    EXPECT_EQ(p.size(), QSize(40, 30));
}

}  // namespace

namespace {

// A dialog opens in the user's Pictures (Videos for videos) or home, never in the folder the
// program happened to start in.
TEST(PickerStartFolder, PicturesOrVideosElseHomeNeverTheWorkingFolder) {
    QTemporaryDir home, elsewhere;
    ASSERT_TRUE(home.isValid() && elsewhere.isValid());
    // qgetenv() returns a null array for an unset variable, which the restore step below uses to
    // tell unset from empty.
    const QByteArray oldHome = qgetenv("HOME"), oldConfig = qgetenv("XDG_CONFIG_HOME");
    const QString oldCurrent = QDir::currentPath();
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/.config")).toLocal8Bit());  // no user-dirs file: the defaults
    QDir::setCurrent(elsewhere.path());
    // Both sides of each comparison are canonical, because the temporary folder may itself be
    // reached through a link. A path that doesn't exist becomes an empty string and so can't match
    // root.
    const QString root = QDir(home.path()).canonicalPath();
    const auto canon = [](const QString& p) { return QDir(p).canonicalPath(); };
    // This must run before the two folders are made: it covers the fallback to home.
    EXPECT_EQ(canon(picked::startFolder(platform::PickKind::images)), root) << "no Pictures folder yet";
    ASSERT_TRUE(QDir(home.path()).mkpath(QStringLiteral("Pictures")));
    ASSERT_TRUE(QDir(home.path()).mkpath(QStringLiteral("Videos")));
    EXPECT_EQ(canon(picked::startFolder(platform::PickKind::images)), root + QStringLiteral("/Pictures"));
    EXPECT_EQ(canon(picked::startFolder(platform::PickKind::imagesAndVideos)), root + QStringLiteral("/Pictures"));
    EXPECT_EQ(canon(picked::startFolder(platform::PickKind::videos)), root + QStringLiteral("/Videos"));
    EXPECT_EQ(canon(picked::startFolder(platform::PickKind::any)), root);
    // Leaves the temporary folder before the destructor of elsewhere deletes it.
    QDir::setCurrent(oldCurrent);
    qputenv("HOME", oldHome);
    // A variable that was unset is removed again, since an empty value is not the same to programs
    // that test for its presence.
    if (oldConfig.isNull()) qunsetenv("XDG_CONFIG_HOME");
    else qputenv("XDG_CONFIG_HOME", oldConfig);
}

}  // namespace
