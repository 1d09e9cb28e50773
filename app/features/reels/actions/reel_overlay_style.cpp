/*
 * Draws the gold text button and the wide rounded button that lie over a reel's video. Both paint
 * themselves from the text, font and enabled state held by QAbstractButton, so the size hints and
 * the painting measure with the same font. The wide button adds its own icon, colours and busy
 * flag, and its setters store a value and then ask for a repaint. While busy, a looping animation
 * feeds an angle to the paint code, which draws an arc where the icon would be.
 */
#include "app/features/reels/actions/reel_overlay_style.h"

#include <QPainter>
#include <QVariantAnimation>

#include "app/core/widgets/app_symbols.h"

// Rounds to whole pixels, so 13.6 gives 14, and stays at 1 or more because Qt rejects a pixel size
// of zero or less.
QFont reel_style::overlayFont(qreal px, int weight) {
    QFont f;
    f.setPixelSize(std::max(1, qRound(px)));
    f.setWeight(QFont::Weight(weight));
    return f;
}

ReelTextButton::ReelTextButton(QWidget* parent) : QAbstractButton(parent) { setCursor(Qt::PointingHandCursor); }

QSize ReelTextButton::sizeHint() const { return {fontMetrics().horizontalAdvance(text()) + 2, fontMetrics().height() + 4}; }

void ReelTextButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setFont(font());
    QColor c = reel_style::kGold;
    if (!isEnabled()) c.setAlpha(150);
    p.setPen(c);
    p.drawText(rect(), Qt::AlignCenter, text());
}

ReelOverlayButton::ReelOverlayButton(Kind kind, QString icon, QString label, QWidget* parent)
    : QAbstractButton(parent), kind_(kind), icon_(std::move(icon)) {
    // The label is moved away here, so the accessible name is read back from text().
    setText(std::move(label));
    setAccessibleName(text());
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFont(reel_style::overlayFont(14, QFont::Bold));
    fill_ = kind_ == Kind::filled ? reel_style::kGold : QColor(0, 0, 0, 90);
    ink_ = kind_ == Kind::filled ? QColor(0x15, 0x13, 0x1A) : QColor(Qt::white);
}

void ReelOverlayButton::setLook(QString icon, QString label) {
    icon_ = std::move(icon);
    setText(std::move(label));
    setAccessibleName(text());
    update();
}

void ReelOverlayButton::setFill(QColor fill, QColor ink) {
    fill_ = fill;
    ink_ = ink;
    update();
}

// The early return keeps a repeated call from restarting the spin. The animation is made on first
// use, owned by the button and reused later; it loops until stopped. The button stays clickable
// unless the caller disables it.
void ReelOverlayButton::setBusy(bool busy) {
    if (busy_ == busy) return;
    busy_ = busy;
    if (busy_ && !spinner_) {
        spinner_ = new QVariantAnimation(this);
        spinner_->setStartValue(0.0);
        spinner_->setEndValue(360.0);
        spinner_->setDuration(900);
        spinner_->setLoopCount(-1);
        connect(spinner_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
            spin_ = v.toDouble();
            update();
        });
    }
    if (spinner_) busy_ ? spinner_->start() : spinner_->stop();
    update();
}

// The paint code reserves 58 pixels beside the label (18 for the icon and 40 for gap and margins),
// so 60 lets a label at its hinted width show uncut.
QSize ReelOverlayButton::sizeHint() const { return {fontMetrics().horizontalAdvance(text()) + 60, 42}; }

void ReelOverlayButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setOpacity(isEnabled() ? 1.0 : 0.5);
    // The outline is 1.2 wide and reaches 0.6 to each side of its path; the 0.75 inset keeps it
    // inside the widget.
    const QRectF r = QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75);
    if (kind_ == Kind::filled) {
        p.setPen(Qt::NoPen);
        p.setBrush(isDown() ? fill_.darker(115) : fill_);
    } else {
        p.setPen(QPen(QColor(255, 255, 255, 170), 1.2));
        p.setBrush(fill_);
    }
    p.drawRoundedRect(r, 12, 12);
    p.setFont(font());
    p.setPen(ink_);
    const int iconPx = 18;
    const int room = width() - iconPx - 40;
    const QString shown = fontMetrics().horizontalAdvance(text()) <= room ? text() : fontMetrics().elidedText(text(), Qt::ElideRight, std::max(0, room));
    const qreal total = iconPx + 8 + fontMetrics().horizontalAdvance(shown);
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const qreal start = (width() - total) / 2;
    // Icon and label are centred as one group and swap sides in right-to-left. At width 200 with a
    // 60 pixel label, total is 86 and start 57: the icon sits at 57 with text from 83, or mirrored
    // at 125 with text from 57.
    const QRectF icon(rtl ? width() - start - iconPx : start, (height() - iconPx) / 2.0, iconPx, iconPx);
    if (busy_) {
        p.save();
        p.setPen(QPen(ink_, 2));
        p.setBrush(Qt::NoBrush);
        // drawArc counts in sixteenths of a degree, and a negative start angle turns the
        // three-quarter arc clockwise.
        p.drawArc(icon.adjusted(2, 2, -2, -2), int(-spin_ * 16), 270 * 16);
        p.restore();
    } else if (!icon_.isEmpty()) {
        symbols::paint(p, icon_, icon, ink_);
    }
    const QRectF textBox(rtl ? start : start + iconPx + 8, 0, total - iconPx - 8 + 2, height());
    p.drawText(textBox, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextDontClip, shown);
}
