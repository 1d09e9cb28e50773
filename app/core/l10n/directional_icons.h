#pragma once

#include <QColor>
#include <QIcon>

class QWidget;

// The shapes behind DirectionalIcons, rounded line style.
enum class DirectionalGlyph { ChevronLeft, ChevronRight, ArrowDownRight, ArrowDownLeft, ArrowUpLeft, ArrowUpRight };

// Arrows that follow the text direction of the widget they are shown in (the
// application's direction when there is none). Icons take the widget's text colour.
namespace DirectionalIcons {
// "Go on": points left in right-to-left text.
DirectionalGlyph forwardGlyph(Qt::LayoutDirection direction);
// Money coming in: down and towards the reading start.
DirectionalGlyph inboundGlyph(Qt::LayoutDirection direction);
// Money going out: up and towards the reading end.
DirectionalGlyph outboundGlyph(Qt::LayoutDirection direction);

QIcon forward(const QWidget* context);
QIcon inbound(const QWidget* context);
QIcon outbound(const QWidget* context);

// Paints a glyph as an icon of any size in the given colour.
QIcon glyphIcon(DirectionalGlyph glyph, const QColor& color);
}  // namespace DirectionalIcons
