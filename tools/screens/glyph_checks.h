#pragma once

#include <QStringList>

class QWidget;

// Icons shown as a label's or button's text (symbols::setGlyph) that are not drawn at the size
// they were given: one "glyph<TAB>widget "name" drawn at N px, given M" line each. It reads the
// widget's font, the size the font database matched for it, and the height of the icon as that
// font paints it against the same icon painted from the icon font's file.
QStringList checkGlyphSizes(QWidget* page);
