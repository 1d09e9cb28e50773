/*
 * Mirrors logical start-to-end coordinates inside the bounds for right-to-left layouts and passes
 * them through unchanged otherwise. The icon and text placement lays its group out logically
 * first, then sends both rectangles through the same mapping.
 */
#include "app/core/theme/mirrored_geometry.h"

QRectF MirroredGeometry::rect(const QRectF& logical) const {
    if (!rtl_) return logical;
    // The logical right edge becomes the visual left: in bounds 0 to 100, a box from 10 to 30
    // lands at 70 to 90.
    const qreal left = bounds_.right() - (logical.right() - bounds_.left());
    return {left, logical.top(), logical.width(), logical.height()};
}

QPointF MirroredGeometry::alignment(qreal startToEnd, qreal topToBottom) const {
    const qreal dx = rtl_ ? -startToEnd : startToEnd;
    return {bounds_.center().x() + dx * bounds_.width() / 2.0, bounds_.center().y() + topToBottom * bounds_.height() / 2.0};
}

Qt::Alignment MirroredGeometry::horizontal(Qt::Alignment logical) const {
    Qt::Alignment out = logical & ~Qt::AlignHorizontal_Mask;
    const Qt::Alignment h = logical & Qt::AlignHorizontal_Mask;
    if (h & Qt::AlignLeading) out |= (rtl_ ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute;
    else if (h & Qt::AlignTrailing) out |= (rtl_ ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignAbsolute;
    else if (h & Qt::AlignLeft) out |= Qt::AlignLeft;
    else if (h & Qt::AlignRight) out |= Qt::AlignRight;
    else out |= h;
    // Absolute, so the text engine does not flip it again for right-to-left text.
    if (out & (Qt::AlignLeft | Qt::AlignRight)) out |= Qt::AlignAbsolute;
    return out;
}

IconTextPlaces iconTextPlaces(const QRect& box, QSize icon, int textWidth, int gap, Qt::LayoutDirection direction, bool fromStart) {
    const int group = icon.width() + gap + textWidth;
    // Negative when the group is wider than the box, so a centred group overflows both sides.
    const int start = fromStart ? 0 : (box.width() - group) / 2;
    // QRectF's right edge is left plus width, whereas QRect's is one less, which would shift
    // mirrored results by a pixel.
    const MirroredGeometry geo(direction, QRectF(box));
    IconTextPlaces out;
    if (icon.width() > 0)
        out.icon = geo.rect(QRectF(box.left() + start, box.top() + (box.height() - icon.height()) / 2, icon.width(), icon.height())).toRect();
    out.text = geo.rect(QRectF(box.left() + start + icon.width() + gap, box.top(), textWidth, box.height())).toRect();
    return out;
}
