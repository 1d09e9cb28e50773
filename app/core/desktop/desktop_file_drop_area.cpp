/*
 * Wraps a widget so that files dragged in from other programs are read and handed to a callback.
 * Entering with URLs shows an overlay, and leaving or dropping hides it. A drop first checks
 * ownDragActive() from the drag source, then narrows the URLs to local paths, reads those files
 * and calls the callback with the result. Reading happens inside the drop event, so it is finished
 * before the event returns.
 */
#include "app/core/desktop/desktop_file_drop_area.h"

#include <QDragEnterEvent>
#include <QFile>
#include <QFileInfo>
#include <QMimeData>
#include <QMimeDatabase>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include "app/core/desktop/desktop_file_drag_source.h"

namespace {

const QColor kGold = QColor::fromRgba(0xFFC9A04E);

// Lets pointers through and paints the tint, the border and a download arrow.
class DropOverlay : public QWidget {
public:
    explicit DropOverlay(QWidget* parent) : QWidget(parent) {
        setObjectName(QStringLiteral("desktopDropOverlay"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        hide();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QColor tint = kGold;
        tint.setAlphaF(0.10);
        p.fillRect(rect(), tint);
        p.setPen(QPen(kGold, 3));
        // The pen is 3 wide and centred on its line, so an inset of 1.5 keeps the whole stroke
        // inside the widget, covering 0 to 3 at the left edge.
        p.drawRect(QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5));
        // Download icon, 64 across, centred.
        const QPointF c = QRectF(rect()).center();
        QPainterPath arrow;
        arrow.moveTo(c.x(), c.y() - 24);
        arrow.lineTo(c.x(), c.y() + 8);
        arrow.moveTo(c.x() - 14, c.y() - 6);
        arrow.lineTo(c.x(), c.y() + 8);
        arrow.lineTo(c.x() + 14, c.y() - 6);
        arrow.moveTo(c.x() - 22, c.y() + 24);
        arrow.lineTo(c.x() + 22, c.y() + 24);
        p.setPen(QPen(kGold, 6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPath(arrow);
    }
};

QStringList localPaths(const QMimeData* mime) {
    QStringList out;
    if (!mime) return out;
    for (const QUrl& u : mime->urls())
        if (u.isLocalFile()) out << u.toLocalFile();
    return out;
}

}  // namespace

DesktopFileDropArea::DesktopFileDropArea(OnDrop onDrop, QWidget* child, QWidget* parent)
    : QWidget(parent), onDrop_(std::move(onDrop)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (child) layout->addWidget(child);
    // Deliberately kept out of the layout so that it can lie over the child; its geometry
    // therefore has to be set by hand.
    overlay_ = new DropOverlay(this);
    setAcceptDrops(true);
}

void DesktopFileDropArea::setDragging(bool on) {
    dragging_ = on;
    overlay_->setGeometry(rect());
    overlay_->setVisible(on);
    // Child widgets created after the overlay would otherwise be stacked above it.
    if (on) overlay_->raise();
}

void DesktopFileDropArea::resizeEvent(QResizeEvent* event) {
    overlay_->setGeometry(rect());
    QWidget::resizeEvent(event);
}

void DesktopFileDropArea::dragEnterEvent(QDragEnterEvent* event) {
    // Any URL is enough to be accepted here, web links included; dropping only those later yields
    // no files and no callback.
    if (!event->mimeData() || !event->mimeData()->hasUrls()) return;
    event->acceptProposedAction();
    // The application's own drag-out never lights the overlay.
    if (!ownDragActive()) setDragging(true);
}

void DesktopFileDropArea::dragLeaveEvent(QDragLeaveEvent* event) {
    setDragging(false);
    QWidget::dragLeaveEvent(event);
}

void DesktopFileDropArea::dropEvent(QDropEvent* event) {
    // Done first, so that the overlay is hidden on every way out of this method.
    setDragging(false);
    // A file dragged out of this window and dropped back on it.
    if (ownDragActive()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    QList<DesktopDroppedFile> files = readDroppedFiles(localPaths(event->mimeData()));
    if (!files.isEmpty() && onDrop_) onDrop_(std::move(files));
}

// Folders and files that cannot be opened or fully read are skipped without a report, so the
// result can be shorter than the input.
QList<DesktopDroppedFile> DesktopFileDropArea::readDroppedFiles(const QStringList& paths) {
    QList<DesktopDroppedFile> out;
    static const QMimeDatabase mimeDb;
    for (const QString& path : paths) {
        QFileInfo fi(path);
        if (fi.isDir()) continue;
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly)) continue;
        DesktopDroppedFile d;
        d.bytes = f.readAll();
        // readAll() returns whatever it got when reading fails midway; only the error state
        // reveals that the bytes are incomplete.
        if (f.error() != QFileDevice::NoError) continue;
        d.name = fi.fileName();
        // The type is judged from the name together with at most the first 32 bytes, not from the
        // whole content.
        const QMimeType type = mimeDb.mimeTypeForFileNameAndData(d.name, d.bytes.left(32));
        d.mimeType = type.isDefault() ? QStringLiteral("application/octet-stream") : type.name();
        out << d;
    }
    return out;
}
