/*
 * Turns a quick left-button press and move on a wrapped widget into a system drag of a file copy.
 * An event filter feeds the gesture object, and a qualifying move runs start(), which reuses a
 * copy already on disk or awaits the loader and writes one, then asks the host window to drag it.
 * The map of written copies and the own-drag flag are shared by the whole process; the drop area
 * reads the flag through ownDragActive(). Copies stay on disk after a drag and go when
 * removeCopies() runs.
 */
#include "app/core/desktop/desktop_file_drag_source.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMouseEvent>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <cmath>

#include "app/core/desktop/ovalo_desktop_window.h"

namespace {

// Thrown inside start() to reach its catch block, so that an abandoned attempt passes through the
// same flag resets as a finished one.
struct DragAborted {};

bool& ownDragFlag() {
    static bool active = false;
    return active;
}

// Maps a cache key to the path of its copy. An entry does not prove that the file still exists, so
// start() checks the disk as well.
QHash<QString, QString>& written() {
    static QHash<QString, QString> map;
    return map;
}

// Counts from the first call, so only differences between two readings mean anything. 350,000,000
// ns become 350000, which is exactly kMaxDelayUs.
qint64 nowUs() {
    static QElapsedTimer clock = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return clock.nsecsElapsed() / 1000;
}

void ensureCleanupAtExit() {
    static bool hooked = false;
    // Without an application object the flag stays unset, so a later call can still make the
    // connection.
    if (hooked || !QCoreApplication::instance()) return;
    hooked = true;
    QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit,
                     [] { DesktopFileDragSource::removeCopies(); });
}

}  // namespace

bool ownDragActive() { return ownDragFlag(); }

// The paths are taken by value because the coroutine can outlive the caller's own list. Catching
// everything makes sure the flag is cleared after a failure too.
QCoro::Task<bool> runOwnFileDrag(QStringList paths) {
    ownDragFlag() = true;
    bool dropped = false;
    try {
        dropped = co_await OvaloDesktopWindow().startDrag(std::move(paths));
    } catch (...) {
        dropped = false;
    }
    ownDragFlag() = false;
    co_return dropped;
}

void DesktopDragGesture::press(QPointF pos, Qt::MouseButton button, Qt::MouseButtons buttons, qint64 now) {
    // The left button must be the only one held; pressing it while the right one is down starts
    // nothing.
    if (button != Qt::LeftButton || buttons != Qt::LeftButton) return;
    origin_ = pos;
    pressTimeUs_ = now;
}

// Each press gets one chance. From (0,0), a move to (9,9) covers about 12.7 and keeps waiting;
// (10,10) covers about 14.1 and decides. The origin is dropped at that point whether or not the
// move was quick, so a slow press, such as a text selection, cannot turn into a drag later. A
// delay of exactly kMaxDelayUs still counts as quick.
bool DesktopDragGesture::move(QPointF pos, Qt::MouseButtons buttons, qint64 now, bool starting) {
    if (!origin_ || starting || buttons != Qt::LeftButton) return false;
    const double dx = pos.x() - origin_->x(), dy = pos.y() - origin_->y();
    if (std::sqrt(dx * dx + dy * dy) < kStartDistance) return false;
    const bool quick = now - pressTimeUs_ <= kMaxDelayUs;
    origin_.reset();
    return quick;
}

DesktopFileDragSource::DesktopFileDragSource(QString cacheKey, Loader loader, QWidget* child, QWidget* parent)
    : QWidget(parent), cacheKey_(std::move(cacheKey)), loader_(std::move(loader)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (child) {
        layout->addWidget(child);
        watch(child);
    }
    setCursor(Qt::OpenHandCursor);
}

void DesktopFileDragSource::watch(QWidget* w) {
    // Only listens: the child and its descendants keep every event.
    w->installEventFilter(this);
    for (QWidget* c : w->findChildren<QWidget*>()) c->installEventFilter(this);
}

bool DesktopFileDragSource::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::ChildAdded:
        // Widgets added after construction are watched as well, together with their descendants.
        if (auto* c = qobject_cast<QWidget*>(static_cast<QChildEvent*>(event)->child())) watch(c);
        break;
    case QEvent::MouseButtonPress: {
        auto* e = static_cast<QMouseEvent*>(event);
        // Global positions are mapped into this widget, so that events from different descendants
        // share one coordinate system and distances stay comparable.
        gesture_.press(mapFromGlobal(e->globalPosition()), e->button(), e->buttons(), nowUs());
        break;
    }
    case QEvent::MouseMove: {
        auto* e = static_cast<QMouseEvent*>(event);
        // The returned task is not awaited; the coroutine carries on by itself, possibly beyond
        // the life of this widget.
        if (gesture_.move(mapFromGlobal(e->globalPosition()), e->buttons(), nowUs(), starting_)) start();
        break;
    }
    case QEvent::MouseButtonRelease:
        gesture_.release();
        // Tells a start() that is still waiting for its loader that the button has come up.
        released_ = true;
        break;
    case QEvent::TouchCancel:
        gesture_.cancel();
        break;
    default: break;
    }
    return QWidget::eventFilter(watched, event);
}

// " a/b:c.pdf " becomes "a_b_c.pdf", a name of spaces alone becomes "file", and a name of 130
// characters loses its first 10.
QString DesktopFileDragSource::safeName(const QString& name) {
    QString out = name.trimmed();
    static const QString reserved = QStringLiteral("\\/:*?\"<>|");
    for (QChar& c : out)
        if (c.unicode() < 0x20 || reserved.contains(c)) c = QLatin1Char('_');
    if (out.isEmpty()) return QStringLiteral("file");
    if (out.size() > 120) out = out.right(120);
    return out;
}

QString DesktopFileDragSource::copiesRoot() {
    QString base = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    if (base.isEmpty()) base = QDir::home().filePath(QStringLiteral(".cache/ovalo"));
    return QDir(base).filePath(QStringLiteral("drag"));
}

void DesktopFileDragSource::removeCopies() {
    written().clear();
    QDir(copiesRoot()).removeRecursively();
}

QString DesktopFileDragSource::writtenPathFor(const QString& cacheKey) { return written().value(cacheKey); }

std::optional<QString> DesktopFileDragSource::writeCopy(const QString& cacheKey, const DesktopDragFile& file) {
    ensureCleanupAtExit();
    const QString root = copiesRoot();
    if (!QDir().mkpath(root)) return std::nullopt;
    QFile::setPermissions(root, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // QTemporaryDir makes the folder owner-only.
    QTemporaryDir dir(QDir(root).filePath(QStringLiteral("ovalo_drag_XXXXXX")));
    if (!dir.isValid()) return std::nullopt;
    // The directory object is local, and its destructor would otherwise delete the copy before the
    // host could read it.
    dir.setAutoRemove(false);
    const QString path = QDir(dir.path()).filePath(safeName(file.name));
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly)) return std::nullopt;
    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // A short write or failed flush removes the partial file. The path is recorded only after this
    // check, so an incomplete copy is never reused.
    if (f.write(file.bytes) != file.bytes.size() || !f.flush()) {
        f.close();
        QFile::remove(path);
        return std::nullopt;
    }
    f.close();
    written().insert(cacheKey, path);
    return path;
}

QCoro::Task<void> DesktopFileDragSource::start() {
    // The widget can be destroyed during either wait, so its members may be touched afterwards
    // only if this pointer is still set.
    QPointer<DesktopFileDragSource> self(this);
    starting_ = true;
    released_ = false;
    const QString key = cacheKey_;
    try {
        QString path = written().value(key);
        if (path.isEmpty() || !QFile::exists(path)) {
            if (!loader_) throw DragAborted{};
            DesktopDragFile file = co_await loader_();
            if (!self) co_return;
            auto copy = writeCopy(key, file);
            if (!copy) throw DragAborted{};
            path = *copy;
        }
        // The button came up while the file was loading, so no system drag begins. The copy
        // remains recorded, and the next gesture can start without loading.
        if (released_) {
            starting_ = false;
            ownDragFlag() = false;
            co_return;
        }
        ownDragFlag() = true;
        QStringList paths;
        paths << path;  // not a braced list: GCC 12 cannot keep one across the suspension
        co_await OvaloDesktopWindow().startDrag(paths);
    } catch (...) {
        // A failing loader, write or channel ends the attempt quietly.
    }
    ownDragFlag() = false;
    if (self) starting_ = false;
}
