#pragma once

// Lets a file be dragged out of the window: the wrapped widget keeps its own pointer events;
// a quick press-and-move writes the file once to an owner-only folder of the application and
// asks the host to run the system drag with it.

#include <QByteArray>
#include <QHash>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

struct DesktopDragFile {
    QByteArray bytes;
    QString name;
};

// The press-then-move rule, apart from widgets and clocks (times in microseconds).
class DesktopDragGesture {
public:
    static constexpr double kStartDistance = 14.0;
    static constexpr qint64 kMaxDelayUs = 350000;

    void press(QPointF pos, Qt::MouseButton button, Qt::MouseButtons buttons, qint64 nowUs);
    // True when this move starts the drag.
    bool move(QPointF pos, Qt::MouseButtons buttons, qint64 nowUs, bool starting);
    void release() { origin_.reset(); }
    void cancel() { origin_.reset(); }
    bool pressed() const { return origin_.has_value(); }

private:
    std::optional<QPointF> origin_;
    qint64 pressTimeUs_ = 0;
};

// True while the application's own drag-out is being prepared or runs.
bool ownDragActive();
// Asks the host to drag `paths` out as the application's own drag (so a drop back on the
// window is ignored); the host's answer, false on any failure.
QCoro::Task<bool> runOwnFileDrag(QStringList paths);

class DesktopFileDragSource : public QWidget {
    Q_OBJECT
public:
    using Loader = std::function<QCoro::Task<DesktopDragFile>()>;

    DesktopFileDragSource(QString cacheKey, Loader loader, QWidget* child, QWidget* parent = nullptr);

    // The file name as written: no path separators, reserved or control characters, never
    // empty, at most 120 characters (the end kept, so the extension survives).
    static QString safeName(const QString& name);
    // The owner-only folder that holds every drag-out copy of this run.
    static QString copiesRoot();
    // Deletes every copy; run at sign-out and at exit.
    static void removeCopies();
    static QString writtenPathFor(const QString& cacheKey);

    // Runs the drag-out now (what a qualifying gesture does).
    QCoro::Task<void> start();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void watch(QWidget* w);
    static std::optional<QString> writeCopy(const QString& cacheKey, const DesktopDragFile& file);

    QString cacheKey_;
    Loader loader_;
    DesktopDragGesture gesture_;
    bool starting_ = false;
    bool released_ = false;
};
