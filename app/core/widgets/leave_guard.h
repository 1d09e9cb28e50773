#pragma once

// A page holding what the user typed asks before a step back throws it away: Esc, the back
// arrow, Alt with the back-pointing arrow and the mouse's back button all go through the shell's
// back step, which asks the shown page's guard first. Leaving by the page's own success (a deal
// created, a note saved) asks nothing.
//
//   leave_guard::install(this, [this] { return !name_->text().trimmed().isEmpty(); });

#include <functional>

#include <qcoro/qcorotask.h>

class QWidget;

namespace leave_guard {

// `unsaved` says whether leaving `page` now would lose input; the guard lives as long as the page.
void install(QWidget* page, std::function<bool()> unsaved);
// Whether a shown page inside `within` holds input its guard says would be lost.
bool unsavedIn(const QWidget* within);
// Asks whether to throw the typed input away: true to leave, false to stay (also on Esc).
QCoro::Task<bool> askToDiscard(QWidget* context);

}  // namespace leave_guard
