#include "app/core/widgets/kept_focus.h"

#include <QApplication>
#include <QEvent>

#include "app/core/widgets/accessible_names.h"

namespace {
// Lets the keyboard go from the control holding it as that control (or a holder of it) is
// hidden: Qt tells the control first, then passes the keyboard on to the next stop.
class LetGoOnHide final : public QObject {
public:
    explicit LetGoOnHide(QWidget* at) : at_(at) { at->installEventFilter(this); }
    ~LetGoOnHide() override {
        if (at_) at_->removeEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == at_ && event->type() == QEvent::Hide && !event->spontaneous() && at_->hasFocus()) at_->clearFocus();
        return false;
    }

private:
    QPointer<QWidget> at_;
};
}  // namespace

KeptFocus::KeptFocus(QWidget* area) : area_(area) {
    QWidget* at = QApplication::focusWidget();
    if (!area || !at || !area->isAncestorOf(at)) return;
    had_ = true;
    for (QWidget* w = at; w && w != area; w = w->parentWidget())
        if (!w->objectName().isEmpty() && !w->objectName().startsWith(QLatin1String("qt_"))) {
            name_ = w->objectName();
            break;
        }
    letGo_ = std::make_unique<LetGoOnHide>(at);
}

KeptFocus::~KeptFocus() = default;

void KeptFocus::restore() {
    letGo_.reset();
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
