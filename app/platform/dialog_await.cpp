/*
 * Ties a waiting coroutine to a dialog's finished and destroyed signals; whichever comes first
 * stores the outcome, drops both connections and queues the resume.
 */
#include "app/platform/dialog_await.h"

#include <QCoreApplication>
#include <QTimer>

namespace platform {

void DialogFinished::await_suspend(std::coroutine_handle<> h) {
    auto state = state_;
    auto finish = [state, h](bool finished, int result) {
        // finished is often followed by destroyed; a second resume of the same handle would be
        // undefined behaviour.
        if (state->done) return;
        state->done = true;
        state->finished = finished;
        state->result = result;
        QObject::disconnect(state->onFinished);
        QObject::disconnect(state->onDestroyed);
        // Never resume inside the dialog's own signal or destructor.
        QTimer::singleShot(0, QCoreApplication::instance(), [h] { h.resume(); });
    };
    state->onFinished = QObject::connect(dialog_, &QDialog::finished, [finish](int r) { finish(true, r); });
    state->onDestroyed = QObject::connect(dialog_, &QObject::destroyed, [finish] { finish(false, QDialog::Rejected); });
}

}  // namespace platform
