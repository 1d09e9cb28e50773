/*
 * A single application-wide event filter keeps two facts: whether the keyboard was used last, and
 * which focused widget may carry a ring. Key presses, mouse presses and touches change the first,
 * QApplication::focusChanged the second, and a change to either repaints the widget concerned.
 * When that widget paints, the filter lets it finish and then draws the ring on top. The free
 * functions read or change this shared state, and before install they find no painter and report
 * false or do nothing.
 */
#include "app/core/widgets/focus_ring.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>

namespace {

// Drawn after the focused control's own paint event, so its fill never covers the ring.
class FocusRingPainter : public QObject {
public:
    using QObject::QObject;

    bool keyboard = false;  // the last thing the person did was a key press
    // Null when nothing is focused or the control marks itself; QPointer also clears it when the
    // widget is destroyed.
    QPointer<QWidget> ringed;

    // The old widget is repainted before it is forgotten, otherwise its ring would stay on screen.
    // The new one needs a repaint only in keyboard mode.
    void follow(QWidget* now) {
        if (ringed == now) return;
        if (ringed) ringed->update();
        ringed = now && !focus_ring::marksItsOwnFocus(now) ? now : nullptr;
        if (ringed && keyboard) ringed->update();
    }

protected:
    // Watches every event of the application: key and mouse presses say which hands are in
    // use, and the focused control's paint event is let through before the ring is drawn.
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
            case QEvent::KeyPress:
            case QEvent::ShortcutOverride:
                // Acts only on the change of mode, so typing does not repaint the control at each
                // key.
                if (!keyboard) {
                    keyboard = true;
                    if (ringed) ringed->update();
                }
                break;
            case QEvent::MouseButtonPress:
            case QEvent::TouchBegin:
                if (keyboard) {
                    keyboard = false;
                    if (ringed) ringed->update();
                }
                break;
            case QEvent::Paint:
                if (watched == ringed && keyboard && !painting_) {
                    QWidget* w = ringed;
                    // sendEvent passes through this same filter again. The flag makes that inner
                    // pass fall through to the control's own painting instead of recursing without
                    // end.
                    painting_ = true;
                    QCoreApplication::sendEvent(w, event);
                    painting_ = false;
                    if (w->hasFocus()) {
                        QPainter p(w);
                        focus_ring::paint(p, QRectF(w->rect()), w);
                    }
                    // The control has already painted in the nested call; letting the event
                    // continue would paint it a second time over the ring.
                    return true;
                }
                break;
            default: break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool painting_ = false;
};

FocusRingPainter* focusRingPainter = nullptr;

}  // namespace

namespace focus_ring {

void install() {
    if (focusRingPainter || !qApp) return;
    focusRingPainter = new FocusRingPainter(qApp);
    qApp->installEventFilter(focusRingPainter);
    QObject::connect(qApp, &QApplication::focusChanged, focusRingPainter,
                     [](QWidget*, QWidget* now) { focusRingPainter->follow(now); });
    // focusChanged reports only later moves, so a widget focused before the install is picked up
    // here.
    focusRingPainter->follow(QApplication::focusWidget());
}

void windowStarts() {
    if (!focusRingPainter || focusRingPainter->keyboard) return;
    focusRingPainter->keyboard = true;
    if (focusRingPainter->ringed) focusRingPainter->ringed->update();
}

bool keyboardInUse() { return focusRingPainter && focusRingPainter->keyboard; }

bool shownOn(const QWidget* w) {
    return focusRingPainter && w && focusRingPainter->keyboard && focusRingPainter->ringed == w && w->hasFocus();
}

bool marksItsOwnFocus(const QWidget* w) {
    if (w->property("marksOwnFocus").toBool()) return true;
    // A frameless line edit has no frame to show focus with, so it takes the ring, unless it is an
    // AppNameLineEdit.
    if (auto* edit = qobject_cast<const QLineEdit*>(w)) return edit->hasFrame() || w->inherits("AppNameLineEdit");
    return qobject_cast<const QTextEdit*>(w) || qobject_cast<const QPlainTextEdit*>(w) ||
           qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QComboBox*>(w) ||
           qobject_cast<const QAbstractItemView*>(w);
}

QColor color(const QWidget* w) { return w->palette().color(QPalette::Highlight); }

void paint(QPainter& painter, const QRectF& box, const QWidget* w, qreal radius) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(color(w), 2));
    QPainterPath ring;
    // A pen 2 wide reaches 1 pixel to each side of its path, so the inset of 1 keeps the whole
    // stroke inside the box.
    ring.addRoundedRect(box.adjusted(1, 1, -1, -1), radius, radius);
    painter.drawPath(ring);
    painter.restore();
}

}  // namespace focus_ring
