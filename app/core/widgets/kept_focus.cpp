#include "app/core/widgets/kept_focus.h"

#include <QApplication>

#include "app/core/widgets/accessible_names.h"

KeptFocus::KeptFocus(QWidget* area) : area_(area) {
    QWidget* at = QApplication::focusWidget();
    if (!area || !at || !area->isAncestorOf(at)) return;
    had_ = true;
    for (QWidget* w = at; w && w != area; w = w->parentWidget())
        if (!w->objectName().isEmpty() && !w->objectName().startsWith(QLatin1String("qt_"))) {
            name_ = w->objectName();
            break;
        }
    at->clearFocus();
}

void KeptFocus::restore() {
    if (!had_ || !area_) return;
    had_ = false;
    if (QWidget* now = QApplication::focusWidget(); now && now->isVisible() && now != area_->window()) return;
    if (!name_.isEmpty())
        for (QWidget* w : area_->findChildren<QWidget*>(name_))
            if (w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus)) {
                w->setFocus(Qt::OtherFocusReason);
                return;
            }
    a11y::focusFirstControl(area_);
}
