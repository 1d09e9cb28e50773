#pragma once

// A page holding what the user typed asks before a step back throws it away: Esc, the back
// arrow, Alt with the back-pointing arrow and the mouse's back button all go through the shell's
// back step, which asks the shown page's guard first. Leaving by the page's own success (a deal
// created, a note saved) asks nothing.
//
//   leave_guard::install(this, [this] { return !name_->text().trimmed().isEmpty(); });

#include <QString>

#include <functional>

#include <qcoro/qcorotask.h>

class QWidget;

namespace leave_guard {

// What the question says when the input is not typed text (a chosen video): its title and line.
struct Question {
    QString title;
    QString message;
};

// `unsaved` says whether leaving `page` now would lose input; the guard lives as long as the page.
// `question`, when given, words the question in the language of the moment it is asked.
void install(QWidget* page, std::function<bool()> unsaved, std::function<Question()> question = {});
// Whether a shown page inside `within` holds input its guard says would be lost.
bool unsavedIn(const QWidget* within);
// Asks whether to throw the typed input away: true to leave, false to stay (also on Esc).
QCoro::Task<bool> askToDiscard(QWidget* context);
// The same question in the words of the guard inside `within` that holds input, if it has its own.
QCoro::Task<bool> askToLeave(QWidget* context, const QWidget* within);

}  // namespace leave_guard
