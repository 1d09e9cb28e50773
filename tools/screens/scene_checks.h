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
// The accessibility check, one "access<TAB>widget "problem"" line a finding: walking the
// page's accessible tree as a reader does, a control or Tab stop without a name or named by an
// icon's character, a control Tab never reaches, a painted text that reads as nothing, a page
// covered by another still in the tree, and Tab going against the reading order.
QStringList checkAccess(QWidget* page);
// Emoji that are content (the reactions people send), allowed wherever they are drawn.
void allowContentEmoji(const QStringList& emoji);
// The palette Qt's style gives a widget nobody themed; captured before the application's
// own palette is set.
void rememberDefaultPalette();
// True for a character that is a picture rather than a letter (arrows, dingbats, emoji).
bool isPictograph(char32_t ucs4);
