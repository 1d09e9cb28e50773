#pragma once

// The keyboard's place, drawn one way for every control. A control that paints itself (a
// card, a round action, a bar's tab, a chip, a text button with a style sheet) shows nothing
// when it takes the keyboard; this draws the look's ring over whatever holds the keyboard,
// after the control's own painting, while the person is using the keyboard (a click gives no
// ring). Fields and lists keep their own marks: a field its gold frame, a painted list the
// ring around its current row.

#include <QtGlobal>

class QColor;
class QPainter;
class QRectF;
class QWidget;

namespace focus_ring {

// Follows the keyboard from now on (once; done with the application's style).
void install();
// Whether the person's last press was a key (not a click or a touch).
bool keyboardInUse();
// A window that opens shows where its keyboard starts, until the person's first click.
void windowStarts();
// Whether the ring is drawn on `w` now.
bool shownOn(const QWidget* w);
// Whether `w` marks its own focus and takes no ring over it.
bool marksItsOwnFocus(const QWidget* w);
// The ring itself, inside `box`, in the colour of the look around `w`.
void paint(QPainter& painter, const QRectF& box, const QWidget* w, qreal radius = 8);
QColor color(const QWidget* w);

}  // namespace focus_ring
