/*
 * An event filter on the text field sees key presses before the field does and turns a plain Enter
 * into a call of the given function; what it does not take goes on to the field.
 */
#include "app/core/widgets/enter_sends.h"

#include <QKeyEvent>
#include <QPlainTextEdit>

namespace {
class EnterSends : public QObject {
public:
    EnterSends(QPlainTextEdit* field, std::function<void()> send) : QObject(field), send_(std::move(send)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return QObject::eventFilter(watched, event);
        auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) || key->isAutoRepeat()) return false;
        if (key->modifiers() & Qt::ShiftModifier) return false;  // a line break
        if (send_) send_();
        // Consumes the key even when send_ is empty, so the field adds no line break of its own.
        return true;
    }

private:
    std::function<void()> send_;
};
}  // namespace

void sendOnEnter(QPlainTextEdit* field, std::function<void()> send) {
    if (!field) return;
    field->installEventFilter(new EnterSends(field, std::move(send)));
}
