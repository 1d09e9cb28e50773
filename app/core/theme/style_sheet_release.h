#pragma once

// Qt keeps each parsed style sheet by the address of the widget that carries it, and forgets it
// when that widget is destroyed only if the style sheet style has taken the widget up (shown it,
// or answered a style question about it). A widget with a sheet of its own that is destroyed
// before that, after its children read its sheet (a page built and replaced before it was
// shown), leaves the parse behind, and the next widget with a sheet at the same address is
// styled by the old sheet: a glyph given 22 px drawn at 12, a different one each run as the
// addresses fall. Installed, every widget with a sheet of its own is taken up as soon as it has
// children or its style changes, so its parse goes with it.
namespace style_sheet_release {
void install();
}
