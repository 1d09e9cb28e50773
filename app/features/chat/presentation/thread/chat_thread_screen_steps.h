#pragma once

// How the thread page starts a step of its own: a failure has already been said by the
// step, so it ends here and never reaches the event loop.

#include <QPointer>

#include <qcoro/qcorotask.h>

class ChatThreadScreen;

inline QCoro::Task<> screenRun(QPointer<ChatThreadScreen> self, QCoro::Task<> step) {
    try {
        co_await std::move(step);
    } catch (...) {
    }
    (void)self;
}
