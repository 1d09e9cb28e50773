#pragma once

#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QSize>
#include <Qt>

// The one place where custom painting turns start/end into left/right. Components lay
// out in logical coordinates (x grows from the start edge) and map through here before
// they paint, so right-to-left mirrors in exactly one way everywhere.
class MirroredGeometry {
public:
    MirroredGeometry(Qt::LayoutDirection direction, const QRectF& bounds) : rtl_(direction == Qt::RightToLeft), bounds_(bounds) {}

    bool isRightToLeft() const { return rtl_; }
    // A logical x (distance from the start edge) as a visual x.
    qreal x(qreal logicalX) const { return rtl_ ? bounds_.right() - (logicalX - bounds_.left()) : logicalX; }
    // A logical rectangle as the visual one.
    QRectF rect(const QRectF& logical) const;
    QPointF point(const QPointF& logical) const { return {x(logical.x()), logical.y()}; }
    // An alignment in (-1..1, -1..1) where -1 on x means the start edge, as a visual point.
    QPointF alignment(qreal startToEnd, qreal topToBottom) const;
    // Qt::AlignLeading / AlignTrailing resolved to an absolute left or right.
    Qt::Alignment horizontal(Qt::Alignment logical) const;

private:
    bool rtl_;
    QRectF bounds_;
};

// An icon and a text as one group in `box`, the icon at the reading start, centred or (when
// `fromStart`) from the start edge: where a push button's icon and label go.
struct IconTextPlaces {
    QRect icon;
    QRect text;
};
IconTextPlaces iconTextPlaces(const QRect& box, QSize icon, int textWidth, int gap, Qt::LayoutDirection direction,
                              bool fromStart = false);
