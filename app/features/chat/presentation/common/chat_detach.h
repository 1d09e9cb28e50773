#pragma once

#include <qcoro/qcorotask.h>

#include <utility>

namespace chat_detail {
inline QCoro::Task<> chatRunSwallowing(QCoro::Task<> step) {
    try {
        co_await std::move(step);
    } catch (...) {
    }
}
}  // namespace chat_detail

// Starts a step nobody awaits; its failures are dropped (the step reports what matters).
inline void chatDetach(QCoro::Task<> step) { chat_detail::chatRunSwallowing(std::move(step)); }
