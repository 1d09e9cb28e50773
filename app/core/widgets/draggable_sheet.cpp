/*
 * Turns vertical mouse drags into a share of the parent's height. A press records the pointer and
 * the current fraction, each move adds the distance travelled since then, and the release settles
 * on a stop. After construction the fraction changes only in setFraction, which clamps it, passes
 * it to a ModalOverlay parent and emits the signal.
 */
#include "app/core/widgets/draggable_sheet.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include "app/core/widgets/app_sheets.h"
#include "app/core/widgets/modal_overlay.h"

DraggableSheet::DraggableSheet(QWidget* content, QColor background, qreal topRadius, std::vector<qreal> stops, qreal start, QWidget* parent)
    : QWidget(parent), background_(background), radius_(topRadius), stops_(std::move(stops)), fraction_(start) {
    setObjectName(QStringLiteral("draggableSheet"));
    // snapped and setFraction read front() and back(), which need at least one stop.
    if (stops_.empty()) stops_ = {start};
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    if (content) l->addWidget(content);
}

qreal DraggableSheet::snapped(qreal f) const {
    qreal best = stops_.front();
    for (qreal s : stops_)
        if (std::abs(s - f) < std::abs(best - f)) best = s;
    return best;
}

void DraggableSheet::setFraction(qreal f) {
    fraction_ = std::clamp(f, stops_.front(), stops_.back());
    if (auto* overlay = qobject_cast<ModalOverlay*>(parentWidget())) overlay->setMaxHeightFraction(fraction_);
    Q_EMIT sizeChanged(fraction_);
}

void DraggableSheet::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    const QRectF r = rect();
    // The box reaches radius_ below the widget, so the bottom corners are clipped away and only
    // the top ones look round.
    path.addRoundedRect(r.adjusted(0, 0, 0, radius_), radius_, radius_);
    p.fillPath(path, background_);
}

void DraggableSheet::mousePressEvent(QMouseEvent* event) {
    dragging_ = true;
    pressY_ = event->globalPosition().y();
    pressFraction_ = fraction_;
}

void DraggableSheet::mouseMoveEvent(QMouseEvent* event) {
    if (!dragging_ || !parentWidget() || parentWidget()->height() <= 0) return;
    // Measured from the press in global coordinates, because local ones would shift as the sheet
    // resizes. Pressed at 600 with 0.5 in a parent 800 high, a move up to 440 gives 0.5 + 160/800
    // = 0.7.
    setFraction(pressFraction_ + (pressY_ - event->globalPosition().y()) / parentWidget()->height());
}

void DraggableSheet::mouseReleaseEvent(QMouseEvent*) {
    if (!dragging_) return;
    dragging_ = false;
    setFraction(snapped(fraction_));
}

ModalOverlay* openDraggableSheet(QWidget* context, DraggableSheet* sheet) {
    auto* overlay = new ModalOverlay(context, ModalOverlay::Placement::bottom, QColor::fromRgba(kDefaultBarrierColor));
    overlay->setPanel(sheet, sheet->fraction());
    overlay->open();
    return overlay;
}
