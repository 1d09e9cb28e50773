#pragma once

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QString>
#include <QStringList>

class QAbstractButton;
class QLabel;
class QPainter;

// The program's one icon set: Google's Material Icons font as Debian ships it
// (fonts-material-design-icons-iconfont), icons named as in that set ("mic", "event",
// "more_vert"). Screens draw every icon from here, never from pictographs a text font
// happens to carry: those are missing on most desktops and painted as empty boxes.
namespace symbols {

// The icon font's family, "Material Icons"; loaded from the package's file when fontconfig
// does not list it.
QString family();
// The icon font's TrueType file.
QString fontFile();
bool available();
// The icon font at `px` logical pixels (an icon is one character of it).
QFont font(qreal px);
// The character of the named icon; "" for a name the set does not have (the name is then
// kept in unknownNames()).
QString glyph(QStringView name);
bool has(QStringView name);
// The named icon in one colour, at any size.
QIcon icon(QStringView name, const QColor& color);
// In black, for callers that tint icons themselves (paintTintedIcon, AppIconView).
QIcon icon(QStringView name);
// Whether the icon shows a direction and has no twin in the set (send, reply, forward, the
// call arrows): it is drawn mirrored in a right-to-left layout. Icons that have a twin
// (arrow_back/arrow_forward, chevron_left/chevron_right) are chosen by the caller (backName).
bool mirrorsInRtl(QStringView name);
// Paints the named icon centred in `box` (its side is the icon's size), mirrored when the
// painter's layout is right-to-left and the icon shows a direction.
void paint(QPainter& painter, QStringView name, const QRectF& box, const QColor& color);
// Paints the named icon and `text` (one line, in the painter's font and pen) centred together
// in `box`, the icon at the reading start of `direction`; `iconPx` is the icon's side.
void paintWithText(QPainter& painter, QStringView name, const QString& text, const QRectF& box, qreal iconPx,
                   Qt::LayoutDirection direction);
// The named icon as the whole text of a label or button, which takes the icon font at `px`
// (its colour stays the widget's text colour).
void setGlyph(QLabel* label, QStringView name, qreal px);
void setGlyph(QAbstractButton* button, QStringView name, qreal px);
// A button's icon in the button's own text colour, kept when its look changes; the button
// keeps its text.
void setButtonIcon(QAbstractButton* button, QStringView name);
// Rich text for a label that shows an icon before its text: the icon at the label's text
// size, a space, and the text (escaped; line breaks kept).
QString withIcon(QStringView name, const QString& text);
// The named icon as a piece of rich text, at the size of the text around it.
QString inlineIcon(QStringView name);
// A plain text as rich text whose signs (★ ☆ ▲ ▼ → ⚠) are drawn from the icon set, so a text
// font never draws them as pictographs; the arrow points along `direction`.
QString signsAsIcons(const QString& text, Qt::LayoutDirection direction);
// Makes `label` rich text showing withIcon(name, text).
void setWithIcon(QLabel* label, QStringView name, const QString& text);

// The back arrow for a page of that direction: it points to the reading start.
QStringView backName(Qt::LayoutDirection direction);
// A back button's icon in `color`, pointing to the reading start of the button's direction
// and turning when that direction changes.
void setBackIcon(QAbstractButton* button, const QColor& color);

// Names asked for that the set does not have, so the screenshot tool can fail on them.
QStringList unknownNames();

}  // namespace symbols
