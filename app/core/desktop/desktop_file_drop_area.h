#pragma once

// A drop target around a widget for files from other programs. Dropped files are only read,
// never opened or run; folders are skipped.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QWidget>

#include <functional>

struct DesktopDroppedFile {
    QByteArray bytes;
    QString name;
    QString mimeType;
};

class DesktopFileDropArea : public QWidget {
    Q_OBJECT
public:
    using OnDrop = std::function<void(QList<DesktopDroppedFile>)>;

    DesktopFileDropArea(OnDrop onDrop, QWidget* child, QWidget* parent = nullptr);

    bool dragging() const { return dragging_; }
    // The readable files among the dropped local paths, in order.
    static QList<DesktopDroppedFile> readDroppedFiles(const QStringList& paths);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void setDragging(bool on);

    OnDrop onDrop_;
    QWidget* overlay_ = nullptr;
    bool dragging_ = false;
};
