/*
 * A trim bar with two handles on one groove. Each handle is a real QSlider that holds its value
 * and takes the keys, while TrimRange turns values into points and back, places the handles and
 * paints the groove with the kept part in gold. A drag asks valueAt for a value and sets it on the
 * slider; the slider's valueChanged then calls place, which moves the handle and repaints. Both
 * sliders must share one range, because the conversions read only the start's.
 */
#include "app/features/reels/upload/trim_range.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace {
constexpr int kTrimGroove = 6;
const QColor kTrimGold(0xD9, 0xB4, 0x5A);
const QColor kTrimGrey(0x4A, 0x45, 0x50);
const QColor kTrimGrip(0x1B, 0x12, 0x06);

// One handle: a slider for the keys and the screen reader, drawn and moved by the range it
// stands on.
class TrimHandle : public QSlider {
public:
    TrimHandle(bool start, TrimRange* range) : QSlider(Qt::Horizontal, range), start_(start), range_(range) {
        setFocusPolicy(Qt::StrongFocus);
        setFixedSize(TrimRange::kHandleWidth, TrimRange::kHeight);
        setCursor(Qt::SizeHorCursor);
        setPageStep(5);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QColor fill = isEnabled() ? kTrimGold : kTrimGold.darker(180);
        const QRectF body = QRectF(rect()).adjusted(1, 1, -1, -1);
        p.setPen(hasFocus() ? QPen(Qt::white, 2) : QPen(kTrimGrip, 1));
        p.setBrush(fill);
        // Square on the side that meets the gold, round on the outer one.
        const bool outerIsLeft = start_ != isRightToLeft();
        QPainterPath path;
        path.addRoundedRect(body, 5, 5);
        QPainterPath inner;
        // This rectangle covers the inner half, so uniting it with the rounded body squares off
        // the two corners there.
        inner.addRect(outerIsLeft ? body.adjusted(body.width() / 2, 0, 0, 0) : body.adjusted(0, 0, -body.width() / 2, 0));
        p.drawPath(path.united(inner));
        p.setPen(QPen(kTrimGrip, 2, Qt::SolidLine, Qt::RoundCap));
        const qreal cx = body.center().x();
        p.drawLine(QPointF(cx, body.center().y() - 6), QPointF(cx, body.center().y() + 6));
    }
    void mousePressEvent(QMouseEvent* e) override {
        if (e->button() != Qt::LeftButton) {
            e->ignore();
            return;
        }
        // Taken where it was grabbed: a press alone leaves the value where it is.
        grab_ = onRange(e) - range_->pointOf(value());
        setFocus(Qt::MouseFocusReason);
        setSliderDown(true);
        e->accept();
    }
    void mouseMoveEvent(QMouseEvent* e) override {
        if (!isSliderDown()) {
            e->ignore();
            return;
        }
        setValue(range_->valueAt(onRange(e) - grab_));
        e->accept();
    }
    void mouseReleaseEvent(QMouseEvent* e) override {
        if (e->button() != Qt::LeftButton || !isSliderDown()) {
            e->ignore();
            return;
        }
        setSliderDown(false);
        e->accept();
    }

private:
    // Measured on the range and not on the handle, because the handle itself moves during the drag
    // and its own coordinates would shift with it.
    int onRange(const QMouseEvent* e) const { return mapTo(range_, e->position().toPoint()).x(); }
    bool start_;
    TrimRange* range_;
    int grab_ = 0;
};
}  // namespace

TrimRange::TrimRange(QWidget* parent) : QWidget(parent), start_(new TrimHandle(true, this)), end_(new TrimHandle(false, this)) {
    setFocusPolicy(Qt::NoFocus);
    setMinimumHeight(kHeight);
    for (QSlider* s : {start_, end_}) {
        connect(s, &QSlider::valueChanged, this, [this] { place(); });
        connect(s, &QSlider::rangeChanged, this, [this] { place(); });
    }
}

void TrimRange::setRange(int minimum, int maximum) {
    for (QSlider* s : {start_, end_}) {
        // With signals blocked, the place calls connected in the constructor do not run and
        // outside listeners hear nothing, so place is called once by hand after both sliders have
        // changed.
        const bool blocked = s->blockSignals(true);
        s->setRange(minimum, maximum);
        s->blockSignals(blocked);
    }
    place();
}

void TrimRange::setValues(int start, int end) {
    for (auto [s, v] : {std::pair{start_, start}, std::pair{end_, end}}) {
        const bool blocked = s->blockSignals(true);
        s->setValue(v);
        s->blockSignals(blocked);
    }
    place();
}

// Gives the x at which a value lies on the groove, which leaves one handle's width free at each
// end. With a span of 300 and a range of 0 to 60, value 15 lies 75 points in from the left, or 225
// in right-to-left. An empty range gives offset 0 and avoids a division by zero.
int TrimRange::pointOf(int value) const {
    const int from = kHandleWidth;
    const int span = std::max(0, width() - 2 * kHandleWidth);
    const int lo = start_->minimum();
    const int hi = start_->maximum();
    const int offset = hi > lo ? int(std::lround(double(std::clamp(value, lo, hi) - lo) * span / (hi - lo))) : 0;
    return isRightToLeft() ? from + span - offset : from + offset;
}

// The inverse of pointOf, rounded to the nearest value: with the same span and range, an offset of
// 77 gives 15.4 and so 15. Points beyond the groove give the nearest limit, and a span of at least
// 1 keeps the division valid on a very narrow widget.
int TrimRange::valueAt(int x) const {
    const int from = kHandleWidth;
    const int span = std::max(1, width() - 2 * kHandleWidth);
    const int lo = start_->minimum();
    const int hi = start_->maximum();
    const int offset = std::clamp(isRightToLeft() ? from + span - x : x - from, 0, span);
    return lo + int(std::lround(double(offset) * (hi - lo) / span));
}

QRect TrimRange::keptPart() const {
    const int a = pointOf(start_->value());
    const int b = pointOf(end_->value());
    // In right-to-left the start's point lies to the right of the end's, so min and abs are needed
    // for a rectangle of positive width.
    return QRect(std::min(a, b), (height() - kTrimGroove) / 2, std::abs(b - a), kTrimGroove);
}

QSize TrimRange::sizeHint() const { return {240, kHeight}; }
QSize TrimRange::minimumSizeHint() const { return {4 * kHandleWidth, kHeight}; }

void TrimRange::place() {
    const int y = (height() - kHeight) / 2;
    const bool rtl = isRightToLeft();
    // The start's handle lies before its point, the end's after it, in the reading direction.
    const int a = pointOf(start_->value());
    const int b = pointOf(end_->value());
    // Since the handles lie on opposite sides of their points, equal values leave them side by
    // side and not on top of each other.
    start_->move(rtl ? a : a - kHandleWidth, y);
    end_->move(rtl ? b - kHandleWidth : b, y);
    update();
}

void TrimRange::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    place();
}

void TrimRange::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // A new direction mirrors the points, and a change of enabled state needs the repaint at the
    // end of place for the darker gold.
    if (event->type() == QEvent::LayoutDirectionChange || event->type() == QEvent::EnabledChange) place();
}

void TrimRange::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    const qreal y = (height() - kTrimGroove) / 2.0;
    p.setBrush(kTrimGrey);
    // The groove covers the same stretch that pointOf maps to, so the two have to change together.
    p.drawRoundedRect(QRectF(kHandleWidth, y, std::max(0, width() - 2 * kHandleWidth), kTrimGroove), kTrimGroove / 2.0, kTrimGroove / 2.0);
    p.setBrush(isEnabled() ? kTrimGold : kTrimGold.darker(180));
    p.drawRect(keptPart());
}
