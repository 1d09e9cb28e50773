#pragma once

class QStyle;
class QWidget;

// Qt keeps what a style sheet gave a widget (its parsed sheet, the font it set) by the widget's
// address, and does not always forget it when the widget goes: not for a widget with a sheet that
// is destroyed before it was ever shown (a page built and replaced unshown), and never for a
// scroll area's viewport. The next widget made at that address was then styled by the old sheet,
// or had the sizes its own font was given taken back: an icon given 22 px drawn at 13, a
// different one each run as the addresses fall.
namespace style_sheet_release {
// Takes up every widget with a sheet of its own as soon as it has children or its style changes,
// so Qt forgets its sheet with it.
void install();
// For the application's style to call first in its polish: the first time a sheet styles a
// widget, lets go of whatever Qt kept for its address and keeps the widget's own font.
void beforePolish(QWidget* widget, const QStyle* applicationStyle);
}  // namespace style_sheet_release
