#pragma once

// A street map of raster tiles with one pin: drag to pan, the wheel or the buttons to zoom
// (within the limits), a tap or a long press moves the pin (never the view). Tiles that have
// not arrived, or never will, are grey. The map data's credit sits in the bottom-start corner.

#include <QElapsedTimer>
#include <QPointF>
#include <QWidget>

#include <memory>

#include "app/features/agents/map/tile_map_math.h"

class MapTileCache;
class QTimer;
class QToolButton;

class TileMapWidget : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMinZoom = 3;
    static constexpr int kMaxZoom = 18;
    static constexpr int kLongPressMs = 500;
    // A press that moves less than this is a tap.
    static constexpr int kTapSlop = 6;

    explicit TileMapWidget(MapTileCache* tiles, QWidget* parent = nullptr);

    void setView(tile_map::GeoPoint center, int zoom);
    tile_map::GeoPoint center() const;
    int zoom() const { return zoom_; }
    void setZoom(int zoom);
    void setPin(tile_map::GeoPoint pin);
    tile_map::GeoPoint pin() const { return pin_; }
    // Moves the view by whole screen pixels (a drag does the same).
    void panBy(QPointF delta);

    // Where a point shows on the widget, and the point under a widget position.
    QPointF screenPointOf(tile_map::GeoPoint p) const;
    tile_map::GeoPoint pointAt(QPointF pos) const;
    QString attributionText() const;

Q_SIGNALS:
    void pinMoved(double lat, double lng);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void movePinTo(QPointF pos);
    void placeButtons();
    MapTileCache* tiles_;
    QPointF centerWorld_;  // world pixels of the view's centre at zoom_
    int zoom_ = 15;
    tile_map::GeoPoint pin_;
    QPointF pressPos_;
    QPointF lastPos_;
    bool pressed_ = false;
    bool dragging_ = false;
    bool longPressed_ = false;
    QTimer* longPress_;
    QToolButton* zoomIn_;
    QToolButton* zoomOut_;
};
