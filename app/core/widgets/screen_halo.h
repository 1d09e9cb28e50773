#pragma once

#include <QPointF>
#include <QWidget>

// The soft gold glow across the top of a page. It places itself in its parent: full width,
// from `top` for `height` pixels, behind the parent's other children, and lets every
// pointer event through.
struct ScreenHaloGeometry {
    qreal top = -160;
    qreal height = 380;
    QPointF center{0, 0.55};  // alignment within the halo's box
    qreal radius = 1.0;       // times the box's shorter side
    qreal opacity = 0.10;
};

class ScreenHalo : public QWidget {
    Q_OBJECT
public:
    using Geometry = ScreenHaloGeometry;

    explicit ScreenHalo(QWidget* page, const Geometry& geometry = Geometry{});

    const Geometry& haloGeometry() const { return geometry_; }
    // Gold at this alpha at the centre, fading to none at the radius.
    QColor centreColor() const;

protected:
    void paintEvent(QPaintEvent*) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void follow();

    Geometry geometry_;
};
