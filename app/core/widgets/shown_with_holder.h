#pragma once

// A widget made before it is put in a page must not be shown while it has no parent: Qt would
// open it as a window of its own for a moment, which takes the activation from the main window.
// `setShownWithHolder` shows or hides `w` as asked; while `w` has no parent, a show is left to
// the holder (the layout that takes it in shows it, as does its holder's own show).

#include <QWidget>

namespace widgets {

inline void setShownWithHolder(QWidget* w, bool shown) {
    if (!w) return;
    if (shown && !w->parentWidget()) {
        w->setAttribute(Qt::WA_WState_ExplicitShowHide, false);
        return;
    }
    w->setVisible(shown);
}

}  // namespace widgets
