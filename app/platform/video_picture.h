#pragma once

// The current frame of a player or camera painted in the widget itself, kept to its shape on
// black. Qt's video widget draws through a window of its own whose picture buffer is never
// freed when no GPU drawing is at hand, so every view opened kept a window-sized image.
// Part of the on-demand media library only.
#include <QPainter>
#include <QVideoFrame>
#include <QVideoSink>
#include <QWidget>

namespace platform {

class VideoPicture : public QWidget {
public:
    explicit VideoPicture(QWidget* parent) : QWidget(parent), sink_(new QVideoSink(this)) {
        setAttribute(Qt::WA_OpaquePaintEvent);
        connect(sink_, &QVideoSink::videoFrameChanged, this, [this](const QVideoFrame& frame) {
            frame_ = frame;
            update();
        });
    }
    QVideoSink* sink() const { return sink_; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), Qt::black);
        if (frame_.isValid()) frame_.paint(&p, QRectF(rect()), {Qt::black, Qt::KeepAspectRatio, {}});
    }

private:
    QVideoSink* sink_;
    QVideoFrame frame_;
};

}  // namespace platform
