#pragma once

// A bottom sheet the user drags between its smallest stop and the full height; a released
// drag settles on the nearest stop. It tells every size it takes (`sizeChanged`), so an
// owner can act when it reaches the top.

#include <QColor>
#include <QWidget>

#include <vector>

class ModalOverlay;

class DraggableSheet : public QWidget {
    Q_OBJECT
public:
    // `stops` ascending, as shares of the window's height.
    DraggableSheet(QWidget* content, QColor background, qreal topRadius, std::vector<qreal> stops, qreal start, QWidget* parent = nullptr);
    qreal fraction() const { return fraction_; }
    // Clamped to the stops' range; relays the sheet out and tells `sizeChanged`.
    void setFraction(qreal fraction);
    // The stop nearest to `fraction`.
    qreal snapped(qreal fraction) const;
    QSize sizeHint() const override { return {420, 100000}; }
    QSize minimumSizeHint() const override { return {0, 0}; }

Q_SIGNALS:
    void sizeChanged(qreal fraction);

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QColor background_;
    qreal radius_;
    std::vector<qreal> stops_;
    qreal fraction_;
    bool dragging_ = false;
    qreal pressY_ = 0;
    qreal pressFraction_ = 0;
};

// Opens `sheet` over the window of `context` at its start size.
ModalOverlay* openDraggableSheet(QWidget* context, DraggableSheet* sheet);
