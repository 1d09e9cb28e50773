#pragma once

// Awaits a dialog opened with open(): resumes once with its result when it finishes, or
// with Rejected when it is destroyed first (its window went away), always on a later turn
// of the event loop.

#include <QDialog>
#include <QPointer>

#include <coroutine>
#include <memory>

namespace platform {

class DialogFinished {
public:
    explicit DialogFinished(QDialog* dialog) : dialog_(dialog) {}
    bool await_ready() const noexcept { return dialog_.isNull(); }
    void await_suspend(std::coroutine_handle<> h);
    int await_resume() const { return dialog_.isNull() && !state_->finished ? int(QDialog::Rejected) : state_->result; }

private:
    struct State {
        bool done = false;
        bool finished = false;
        int result = QDialog::Rejected;
        QMetaObject::Connection onFinished, onDestroyed;
    };
    QPointer<QDialog> dialog_;
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

inline DialogFinished dialogFinished(QDialog* dialog) { return DialogFinished(dialog); }

}  // namespace platform
