#pragma once

// What a screen reader reads for the controls. Qt names a button by its text only, so an
// icon button whose words are in its tool tip reads as nothing. The app style hands every
// control it polishes to `adoptAccessibleName`: a control without a name of its own is named by
// its text (mnemonic marks dropped; an icon font's character is no text), else its tool tip
// (followed when the tip or the language changes), else the labels a button is drawn with,
// else its icon's words; a field by the caption above it, else its placeholder. `accessibilityFindings` lists what is still missing under a window.

#include <QPointer>
#include <QString>
#include <QWidget>

#include <vector>

class QAbstractButton;
class QAbstractScrollArea;

namespace a11y {

// "&Save" -> "Save", "R&&D" -> "R&D".
QString withoutMnemonic(const QString& text);
// A button's words as it draws them: Qt's own buttons take "&" as a shortcut mark, a button
// class of the app's own that paints itself (the gold call to action) draws its text as it stands.
QString shownButtonText(const QAbstractButton* b);
// Whether `text` is only characters of the icon font (pictures with no words of their own).
bool isIconGlyphs(const QString& text);
// A control a user acts on: buttons, fields, pickers, sliders, lists (not the parts inside a
// compound control such as a spin box's field or a scroll bar).
bool isInteractive(const QWidget* w);
// Names `w` from what it shows when it has no name of its own (see above); a text box passes
// Tab on to the next control.
void adoptAccessibleName(QWidget* w);
// The name a screen reader reads for `w`, as its accessible interface gives it.
QString accessibleNameOf(QWidget* w);
// Gives the keyboard to the first control under `area` that Tab reaches (in the focus chain's
// order), or to the one a page marked "takesKeyboardFirst" (the field the page asks for, a
// viewer that turns by the arrows); false when it has none shown.
bool focusFirstControl(QWidget* area);
// Gives the keyboard back to `control` (the one that held it as the page above was opened) when it
// still stands on `area`, shown, enabled and uncovered; false when it does not.
bool focusBackOn(QWidget* control, QWidget* area);
// Scrolls every scroll area holding `w` so that it stands in sight, with `margin` around it where
// there is room; right to left too, where Qt's ensureWidgetVisible counts from the wrong edge
// (a row of chips wider than the window left its far chips out of view).
void scrollIntoSight(QWidget* w, int margin = 0);
// `area` alone scrolled so that `w` stands in its sight.
void scrollIntoSightOf(QAbstractScrollArea* area, QWidget* w, int margin = 0);
// Whether an open surface drawn over `w` hides it (a modal sheet over the page, or a sibling
// marked "coversBelow" that is shown over it), or `w` is faded out to nothing: such a widget
// leaves the accessible tree and Tab passes it by.
bool isCovered(const QWidget* w);
// Puts the Tab stops under `scope` in reading order (line by line from the top, each line
// along the reading direction; side-by-side panes one after the other), as every Tab press
// does for the surface it moves in. A widget marked "keepsTabOrder" keeps the order it built.
void arrangeTabOrder(QWidget* scope);
// Installs the accessible tree's rules (once; done with the application's style): widgets
// covered by an open surface leave it.
void installAccessibleTree();
// Checkable buttons read as what they are: one of a set of choices (a radio button, or a page
// tab where their row is marked "choicesArePages") or a box on or off (done with the tree).
void installChoiceButtons();
// A combo box named by its name with its choice as the value, and a calendar's days by their
// whole dates (done with the tree).
void installFieldViews();
// A pill or badge heard with what it qualifies: `badge` leaves the tree, and `qualified` is
// named by its own words followed by the badge's ("CorvelPay is now in Egypt, Beta").
void hearWith(QWidget* qualified, QWidget* badge);
// The texts shown inside `w` (labels, painted texts, buttons' words), joined as a reader says them.
QString shownWords(const QWidget* w);
// A shown text as a reader should speak it: direction marks dropped, a separating "·" as a
// pause, a run of mask dots as "hidden", a leading minus as the word.
QString spoken(const QString& shown);

}  // namespace a11y

struct AccessibilityFinding {
    // noName: a control or a Tab stop a reader cannot name; noFocus: a control Tab never
    // reaches; glyphName: named by an icon's character, or a field by a pattern with no words
    // ("0.00", "1XXXXXXXXX"); silentText: a painted text a reader hears nothing of; covered:
    // a page hidden under another still in the accessible tree; readingOrder: Tab goes back
    // against the reading order (up, or back along the line) to reach this control;
    // uncleanName: a name a reader stumbles on (a line break, a direction mark, a run of
    // spaces, a space at either end).
    enum class Problem { noName, noFocus, glyphName, silentText, covered, readingOrder, uncleanName };
    QPointer<QWidget> widget;
    Problem problem;
    // "ScreenClass/ParentClass#objectName/QToolButton": where it is.
    QString path;
};

// What a screen reader or a keyboard would find wrong under `root` (shown with it): see the
// problems above. A control marked "inactive" (shown dimmed, acting on nothing now) need not
// take Tab.
std::vector<AccessibilityFinding> accessibilityFindings(QWidget* root);
namespace a11y {
// "no name", "out of reading order": a finding's problem in a report.
QString problemWords(AccessibilityFinding::Problem p);
}  // namespace a11y
// One line per finding, for a failure message.
QString describeAccessibilityFindings(const std::vector<AccessibilityFinding>& findings);
