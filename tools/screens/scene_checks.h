#pragma once

#include <QString>
#include <QStringList>

class QWidget;

// What the screenshot tool refuses in a rendered page: a character no installed font can
// draw (painted as an empty box), a pictograph taken from a text font rather than the
// program's icon set, and a control still in Qt's default grey instead of the look.
struct SceneFindings {
    QStringList missingGlyphs;  // "U+1F3A4 🎤 in "…""
    // Colour emoji (other than the reactions people send), arrows and dingbats drawn from
    // the text fonts where an icon of the set belongs.
    QStringList emojiIcons;
    QStringList strayPictographs;
    QStringList unstyledWidgets;  // class and object name
    bool clean() const {
        return missingGlyphs.isEmpty() && unstyledWidgets.isEmpty() && emojiIcons.isEmpty() && strayPictographs.isEmpty();
    }
};

// Paints `page` once more into a recording device and reads every text it draws, then
// walks its visible controls. Call after the page has been shown and laid out.
SceneFindings checkScene(QWidget* page);
// The accessibility check, one "access<TAB>widget" line a finding: an interactive control
// without an accessible name, or one that Tab can never reach while it is enabled.
QStringList checkAccess(QWidget* page);
// Emoji that are content (the reactions people send), allowed wherever they are drawn.
void allowContentEmoji(const QStringList& emoji);
// The palette Qt's style gives a widget nobody themed; captured before the application's
// own palette is set.
void rememberDefaultPalette();
// True for a character that is a picture rather than a letter (arrows, dingbats, emoji).
bool isPictograph(char32_t ucs4);
