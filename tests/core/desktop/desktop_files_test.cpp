/*
 * Tests dragging files out of the window and dropping files onto it. For a drag, the source loads
 * the bytes, writes them under a cleaned name into its own folder and hands the path to the host,
 * played here by a fake that records it. For a drop, the area reads the files into name, bytes and
 * type and passes them to a callback. The two meet when the program's own drag comes back over its
 * window, which must send nothing. Written copies are kept per key, so tests that start drags
 * finish with removeCopies.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <qcoro/qcorotimer.h>

#include "app/core/desktop/desktop_file_drag_source.h"
#include "app/core/desktop/desktop_file_drop_area.h"
#include "app/core/desktop/ovalo_desktop_window.h"
#include "app/core/host/host_channel.h"
#include "engine/method_channel.h"

namespace {

// Plays the host's end of "startDrag".
struct FakeDragHost {
    engine::BinaryMessenger messenger;
    engine::MethodChannel channel{&messenger, kDesktopChannel};
    QList<QStringList> drags;
    // Runs inside the host's call, before the reply is sent, so the source still regards its drag
    // as running.
    std::function<void()> duringDrag;
    FakeDragHost() {
        channel.setMethodCallHandler([this](const engine::MethodCall& call, engine::MethodResult r) {
            QStringList paths;
            // Arguments that are no list leave the paths empty, but the call is still recorded and
            // counts as a drag. Items of a list must be texts, since each one is dereferenced
            // directly.
            if (auto* l = call.arguments.get<engine::EncodableList>())
                for (const auto& v : *l) paths << *v.get<QString>();
            drags << paths;
            if (duringDrag) duringDrag();
            r.success(true);
        });
        host_channel::setChannelMessenger(&messenger);
    }
    ~FakeDragHost() { host_channel::setChannelMessenger(nullptr); }
};

// Counts loader calls over all tests in this file, so a test that checks it has to reset it first.
int loads = 0;
QCoro::Task<DesktopDragFile> loadNow(QByteArray bytes, QString name) {
    ++loads;
    co_return DesktopDragFile{bytes, name};
}
QCoro::Task<DesktopDragFile> loadSlowly(int ms) {
    ++loads;
    QTimer t;
    t.setSingleShot(true);
    t.start(ms);
    co_await t;
    co_return DesktopDragFile{QByteArray("late"), QString::fromLatin1("late.txt")};
}
QCoro::Task<DesktopDragFile> loadFails() {
    ++loads;
    throw std::runtime_error("gone");
    // Never reached, but a co_return makes this function a coroutine. The exception is then kept
    // in the task and thrown where the task is awaited, not out of the call to loadFails.
    co_return DesktopDragFile{};
}

QString writeFile(const QTemporaryDir& d, const QString& name, const QByteArray& bytes) {
    QFile f(d.filePath(name));
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    // The file is closed when f goes out of scope, so the bytes are on disk by the time the caller
    // uses the path.
    return f.fileName();
}

}  // namespace

TEST(DesktopFileDrag, SafeNames) {
    EXPECT_EQ(DesktopFileDragSource::safeName("a/b:c?.txt"), "a_b_c_.txt");
    EXPECT_EQ(DesktopFileDragSource::safeName("   "), "file");
    // Outer spaces go and each forbidden character becomes one underscore: the backslash gives
    // one, and the six characters from the star to the control character give six.
    EXPECT_EQ(DesktopFileDragSource::safeName(" x\\y*\"<>|\x01.pdf "), "x_y______.pdf");
    const QString longName = QString(200, 'n') + ".jpeg";
    const QString safe = DesktopFileDragSource::safeName(longName);
    // The name has 205 characters. It is shortened from the middle: 115 letters and the five of
    // ".jpeg" make 120, so the file keeps its type.
    EXPECT_EQ(safe.size(), 120);
    EXPECT_TRUE(safe.endsWith(".jpeg"));
    EXPECT_EQ(DesktopFileDragSource::safeName("..").size(), 2) << "no separator left, so it stays in its folder";
}

TEST(DesktopFileDrag, PressAndMoveRule) {
    struct Case {
        double dx;
        // Microseconds from the press, which happens at 0.
        qint64 afterUs;
        Qt::MouseButtons moveButtons;
        bool starts;
    } cases[] = {
        {13, 100000, Qt::LeftButton, false},
        {14, 100000, Qt::LeftButton, true},
        {10, 350000, Qt::LeftButton, true},  // sqrt(10² + 10²) ≥ 14, and 350 000 µs still counts
        {14, 400000, Qt::LeftButton, false},
        {20, 100000, Qt::LeftButton | Qt::RightButton, false},
    };
    for (const auto& c : cases) {
        // A new gesture for each case, so that a press used up by one row cannot affect the next.
        DesktopDragGesture g;
        g.press(QPointF(100, 100), Qt::LeftButton, Qt::LeftButton, 0);
        // Only the row with 10 also moves down by 10, for a distance of about 14.14. The other
        // rows move sideways, so dx is their whole distance.
        const double dy = c.dx == 10 ? 10 : 0;
        EXPECT_EQ(g.move(QPointF(100 + c.dx, 100 + dy), c.moveButtons, c.afterUs, false), c.starts) << c.dx << " " << c.afterUs;
    }
    DesktopDragGesture right;
    right.press(QPointF(0, 0), Qt::RightButton, Qt::RightButton, 0);
    EXPECT_FALSE(right.pressed());
    DesktopDragGesture slow;
    slow.press(QPointF(0, 0), Qt::LeftButton, Qt::LeftButton, 0);
    EXPECT_FALSE(slow.move(QPointF(30, 0), Qt::LeftButton, 400000, false));
    EXPECT_FALSE(slow.move(QPointF(60, 0), Qt::LeftButton, 400001, false)) << "that press starts no drag any more";
    DesktopDragGesture busy;
    busy.press(QPointF(0, 0), Qt::LeftButton, Qt::LeftButton, 0);
    // Distance and time would both allow this drag, so only the last argument can be what refuses
    // it.
    EXPECT_FALSE(busy.move(QPointF(30, 0), Qt::LeftButton, 1, true)) << "a drag is already starting";
}

TEST(DesktopFileDrag, WritesOnceIntoAnOwnerOnlyFolderAndReuses) {
    FakeDragHost host;
    loads = 0;
    DesktopFileDragSource source("chat-attachment-7", [] { return loadNow("PDFDATA", "a/b:c?.txt"); }, new QWidget);
    QCoro::waitFor(source.start());
    ASSERT_EQ(host.drags.size(), 1);
    const QString path = host.drags[0].value(0);
    const QFileInfo fi(path);
    EXPECT_EQ(fi.fileName(), "a_b_c_.txt");
    EXPECT_TRUE(fi.dir().dirName().startsWith("ovalo_drag_"));
    EXPECT_TRUE(path.startsWith(DesktopFileDragSource::copiesRoot())) << "not the shared temporary folder";
    // Keeps only the bits for reading by group or others and for entering by others. All of them
    // must be clear.
    EXPECT_EQ(QFileInfo(fi.absolutePath()).permissions() & (QFile::ReadOther | QFile::ReadGroup | QFile::ExeOther), 0);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "PDFDATA");

    QCoro::waitFor(source.start());
    EXPECT_EQ(loads, 1) << "the second drag of the same key writes no new file";
    EXPECT_EQ(host.drags.size(), 2);
    // The host is asked again, but with the path of the copy already written for this key.
    EXPECT_EQ(host.drags[1].value(0), path);
    EXPECT_FALSE(ownDragActive());

    DesktopFileDragSource::removeCopies();
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_TRUE(DesktopFileDragSource::writtenPathFor("chat-attachment-7").isEmpty());
}

TEST(DesktopFileDrag, ReleasedWhilePreparingOrFailingStartsNothing) {
    FakeDragHost host;
    auto* child = new QWidget;
    DesktopFileDragSource source("vault-1", [] { return loadSlowly(50); }, child);
    // The task runs at once up to the wait inside the loader, so the release sent below arrives
    // while the file is still being prepared. Waiting for the task before sending it would miss
    // the case.
    auto task = source.start();
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(1, 1), QPointF(1, 1), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(child, &release);
    QCoro::waitFor(std::move(task));
    EXPECT_TRUE(host.drags.isEmpty());
    EXPECT_FALSE(ownDragActive());

    DesktopFileDragSource failing("vault-2", [] { return loadFails(); }, new QWidget);
    // The loader's exception must not come out of start(): the task ends normally and the host is
    // never called.
    QCoro::waitFor(failing.start());
    EXPECT_TRUE(host.drags.isEmpty());
    DesktopFileDragSource::removeCopies();
}

TEST(DesktopFileDrop, ReadsFilesSkipsFoldersAndUnreadable) {
    QTemporaryDir dir;
    const QString text = writeFile(dir, "note.txt", "hello");
    const QString blob = writeFile(dir, "blob.zz9", QByteArray("\x01\x02\x03", 3));
    // Without an extension, only the content can tell the type.
    const QString png = writeFile(dir, "noext", QByteArray::fromHex("89504e470d0a1a0a0000000d49484452"));
    QDir(dir.path()).mkdir("folder");
    const auto files = DesktopFileDropArea::readDroppedFiles(
        {dir.filePath("folder"), text, dir.filePath("missing.txt"), blob, png});
    // The folder and the missing file are left out without an error, and the other three keep the
    // order in which they were dropped.
    ASSERT_EQ(files.size(), 3);
    EXPECT_EQ(files[0].name, "note.txt");
    EXPECT_EQ(files[0].bytes, "hello");
    EXPECT_EQ(files[0].mimeType, "text/plain");
    EXPECT_EQ(files[1].mimeType, "application/octet-stream");
    EXPECT_EQ(files[2].mimeType, "image/png") << "found from the first bytes";
}

TEST(DesktopFileDrop, DropsFromOutsideAreSentOwnDragsAreNot) {
    QTemporaryDir dir;
    const QString text = writeFile(dir, "note.txt", "hello");
    QList<QList<DesktopDroppedFile>> sent;
    DesktopFileDropArea area([&](QList<DesktopDroppedFile> f) { sent << f; }, new QWidget);
    area.resize(300, 300);
    // The events only point to this data and do not own it. It must live until the last event,
    // which is sent during the drag further down, and is deleted by hand after that.
    auto* mime = new QMimeData;
    mime->setUrls({QUrl::fromLocalFile(text), QUrl::fromLocalFile(dir.path())});

    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&area, &enter);
    EXPECT_TRUE(area.dragging());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&area, &drop);
    EXPECT_FALSE(area.dragging());
    // Checked straight after the event, so the files must have been read and sent before the drop
    // handler returns.
    ASSERT_EQ(sent.size(), 1);
    ASSERT_EQ(sent[0].size(), 1) << "the folder is skipped";
    EXPECT_EQ(sent[0][0].name, "note.txt");

    // Dragged out of the window and dropped back on it: no overlay, nothing sent.
    FakeDragHost host;
    // Starts as true so that the check for false also proves that the callback ran.
    bool lit = true;
    host.duringDrag = [&] {
        QDragEnterEvent e(QPoint(10, 10), Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&area, &e);
        lit = area.dragging();
        QDropEvent d(QPointF(10, 10), Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&area, &d);
    };
    DesktopFileDragSource source("chat-attachment-9", [] { return loadNow("x", "x.txt"); }, new QWidget);
    QCoro::waitFor(source.start());
    EXPECT_EQ(host.drags.size(), 1);
    EXPECT_FALSE(lit);
    // Still the one list from the drop that came from outside.
    EXPECT_EQ(sent.size(), 1);
    delete mime;
    DesktopFileDragSource::removeCopies();
}
