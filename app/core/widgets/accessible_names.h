#pragma once

// What a screen reader reads for the controls. Qt names a button by its text only, so an
// icon button whose words are in its tool tip reads as nothing. The app style hands every
// control it polishes to `adoptAccessibleName`: a control without a name of its own is named by
// its text (mnemonic marks dropped), else its tool tip (followed when the tip changes), else the
// labels a button is drawn with, else a field's placeholder. `accessibilityFindings` lists what is still missing under a window.

#include <QPointer>
#include <QString>
#include <QWidget>

#include <vector>

namespace a11y {

// "&Save" -> "Save", "R&&D" -> "R&D".
QString withoutMnemonic(const QString& text);
// A control a user acts on: buttons, fields, pickers, sliders, lists (not the parts inside a
// compound control such as a spin box's field or a scroll bar).
bool isInteractive(const QWidget* w);
// Names `w` from what it shows when it has no name of its own (see above); a text box passes
// Tab on to the next control.
void adoptAccessibleName(QWidget* w);
// The name a screen reader reads for `w`, as its accessible interface gives it.
QString accessibleNameOf(QWidget* w);
// Gives the keyboard to the first control under `area` that Tab reaches (in the focus chain's
// order); false when it has none shown.
bool focusFirstControl(QWidget* area);
// A shown text as a reader should speak it: direction marks dropped, a separating "·" as a
// pause, a run of mask dots as "hidden", a leading minus as the word.
QString spoken(const QString& shown);

}  // namespace a11y

struct AccessibilityFinding {
    enum class Problem { noName, noFocus };
    QPointer<QWidget> widget;
    Problem problem;
    // "ScreenClass/ParentClass#objectName/QToolButton": where it is.
    QString path;
};

// Interactive widgets under `root` (shown with it) that have no accessible name, or that Tab
// can never reach while they are enabled and not marked "inactive" (shown dimmed, acting on
// nothing now).
std::vector<AccessibilityFinding> accessibilityFindings(QWidget* root);
// One line per finding, for a failure message.
QString describeAccessibilityFindings(const std::vector<AccessibilityFinding>& findings);
