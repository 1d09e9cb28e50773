/*
 * Draws a three-quarter arc that a timer turns step by step while the widget is shown, and offers
 * it centred in an area of fixed height.
 */
#include "app/core/widgets/app_spinner.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QTimer>

#include "app/core/widgets/still_motion.h"

AppSpinner::AppSpinner(const Look& look, QWidget* parent) : QWidget(parent), look_(look), timer_(new QTimer(this)) {
    setFixedSize(look.size, look.size);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    timer_->setInterval(look.intervalMs);
    connect(timer_, &QTimer::timeout, this, [this] {
        angle_ = (angle_ + look_.stepDegrees) % 360;
        update();
    });
}

bool AppSpinner::turning() const { return timer_->isActive(); }

// With still motion on, the timer is not started and the arc stands at its current angle.
void AppSpinner::showEvent(QShowEvent*) {
    if (!still_motion::on()) timer_->start();
}
void AppSpinner::hideEvent(QHideEvent*) { timer_->stop(); }

void AppSpinner::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(look_.color, look_.stroke, Qt::SolidLine, Qt::RoundCap));
    const qreal in = look_.inset;
    // Qt counts arc angles in sixteenths of a degree, counterclockwise: the minus makes the
    // growing angle turn clockwise, and 270 * 16 spans three quarters of the circle.
    p.drawArc(QRectF(rect()).adjusted(in, in, -in, -in), -angle_ * 16, 270 * 16);
}

QWidget* centredSpinner(int height, const AppSpinner::Look& look, QWidget* parent) {
    auto* area = new QWidget(parent);
    area->setObjectName(QStringLiteral("centredSpinner"));
    area->setFixedHeight(height);
    auto* row = new QHBoxLayout(area);
    row->setContentsMargins(0, 0, 0, 0);
    row->addStretch(1);
    row->addWidget(new AppSpinner(look, area));
    row->addStretch(1);
    return area;
}
