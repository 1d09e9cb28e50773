#pragma once

// The fonts a start reads: fontconfig lists and matches every installed font for each new
// family, size and weight, and reading and matching over a few hundred fonts was most of the
// start page's work above a bare window's. A start reads only the faces the program ships
// with (its text families, the icon font, the emoji font); the system's fonts, for user texts
// in other scripts, join once the first page is drawn.
namespace program_fonts {

// Before the first text is measured (Qt reads fontconfig's list once, at the first font it
// needs): fontconfig's configuration is the program's own, limited to the shipped faces.
// Leaves fontconfig alone when that configuration cannot be read.
void startWithShippedFaces();

// Once the first page is drawn: the whole configuration again, and Qt's font database read
// anew from it. Does nothing unless startWithShippedFaces limited this run's fonts.
void addSystemFonts();

// Counts the changes of the font set in this run. A text shaped while the set had another
// count shapes again before it is drawn: its glyphs from a fallback font are numbered in the
// old set's fallback order.
int fontSetGeneration();

}  // namespace program_fonts
