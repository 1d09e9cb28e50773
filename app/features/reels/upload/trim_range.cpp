#include "app/features/reels/upload/trim_range.h"

#include <QEvent>
#include <QPainter>
#include <QStyle>

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace {
constexpr int kHandle = 20;
constexpr int kGroove = 4;
const QColor kRangeGold(0xD9, 0xB4, 0x5A);
const QColor kGrooveGrey(0x4A, 0x45, 0x50);

QSlider* trimHandle(QWidget* parent) {
    auto* s = new QSlider(Qt::Horizontal, parent);
    // Only the handle is drawn: the groove and the range under it are the range's own.
    s->setStyleSheet(QStringLiteral("QSlider{background:transparent;}"
                                    "QSlider::groove:horizontal{background:transparent;height:%1px;}"
                                    "QSlider::sub-page:horizontal,QSlider::add-page:horizontal{background:transparent;}"
                                    "QSlider::handle:horizontal{background:#D9B45A;border:2px solid #1B1206;width:%2px;"
                                    "margin:-%3px 0;border-radius:%4px;}"
                                    "QSlider::handle:horizontal:focus{border:2px solid #FFFFFF;}")
                         .arg(kGroove)
                         .arg(kHandle - 4)
                         .arg((kHandle - kGroove) / 2)
                         .arg(kHandle / 2));
    return s;
}
}  // namespace

TrimRange::TrimRange(QWidget* parent) : QWidget(parent), start_(trimHandle(this)), end_(trimHandle(this)) {
    setFocusPolicy(Qt::NoFocus);
    for (QSlider* s : {start_, end_}) {
        connect(s, &QSlider::valueChanged, this, [this] { follow(); });
        connect(s, &QSlider::rangeChanged, this, [this] { follow(); });
    }
}

void TrimRange::setRange(int minimum, int maximum) {
    for (QSlider* s : {start_, end_}) {
        const bool blocked = s->blockSignals(true);
        s->setRange(minimum, maximum);
        s->blockSignals(blocked);
    }
    follow();
}

void TrimRange::setValues(int start, int end) {
    for (auto [s, v] : {std::pair{start_, start}, std::pair{end_, end}}) {
        const bool blocked = s->blockSignals(true);
        s->setValue(v);
        s->blockSignals(blocked);
    }
    follow();
}

QSize TrimRange::sizeHint() const { return {200, kHandle + 12}; }

int TrimRange::centreOf(const QSlider* s) const {
    // As the slider's style places its handle: right to left, the smallest value at the right.
    const int span = std::max(0, width() - kHandle);
    const bool flipped = (s->layoutDirection() == Qt::RightToLeft) != s->invertedAppearance();
    return kHandle / 2 + QStyle::sliderPositionFromValue(s->minimum(), s->maximum(), s->value(), span, flipped);
}

void TrimRange::follow() {
    for (QSlider* s : {start_, end_}) {
        const int c = centreOf(s);
        s->setMask(QRegion(c - kHandle / 2 - 4, 0, kHandle + 8, height()));
    }
    update();
}

void TrimRange::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    start_->setGeometry(rect());
    end_->setGeometry(rect());
    follow();
}

bool TrimRange::event(QEvent* event) {
    if (event->type() == QEvent::LayoutDirectionChange) follow();
    return QWidget::event(event);
}

void TrimRange::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    const qreal y = height() / 2.0 - kGroove / 2.0;
    p.setBrush(kGrooveGrey);
    p.drawRoundedRect(QRectF(kHandle / 2.0, y, std::max(0, width() - kHandle), kGroove), kGroove / 2.0, kGroove / 2.0);
    const int a = centreOf(start_);
    const int b = centreOf(end_);
    p.setBrush(isEnabled() ? kRangeGold : kRangeGold.darker(180));
    p.drawRoundedRect(QRectF(std::min(a, b), y, std::abs(b - a), kGroove), kGroove / 2.0, kGroove / 2.0);
}
