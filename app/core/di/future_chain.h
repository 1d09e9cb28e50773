#pragma once

// Future providers whose task needs another future's value: watch the upstream, and while it
// has no answer return the task `pendingOn` gives. The upstream's answer rebuilds the
// provider, which ends that task unpublished; an upstream failure fails it the same way.
//
//   [](di::Ref& ref) -> QCoro::Task<R> {
//       const auto& up = ref.watch(upstreamProvider);
//       if (auto pending = di::pendingOn<R>(ref, up)) return std::move(*pending);
//       return repository->call(*up.valueOrNull());
//   }

#include <qcoro/qcorotask.h>

#include <exception>
#include <optional>

#include "app/core/di/async_value.h"
#include "app/core/di/provider.h"
#include "app/core/network/async_completion.h"

namespace di {

namespace detail {
struct UpstreamRebuilt : std::exception {
    const char* what() const noexcept override { return "rebuilt before the upstream answered"; }
};

template <class R>
QCoro::Task<R> untilRebuilt(net::SharedCompletion<bool> gone) {
    co_await gone.wait();
    throw UpstreamRebuilt();
}

template <class R>
QCoro::Task<R> failedLike(std::exception_ptr e) {
    if (e) std::rethrow_exception(e);
    co_return R{};
}
}  // namespace detail

// A task that already has its value.
template <class R>
QCoro::Task<R> readyTask(R value) {
    co_return value;
}

template <class R, class T>
std::optional<QCoro::Task<R>> pendingOn(Ref& ref, const AsyncValue<T>& upstream) {
    if (upstream.isLoading()) {
        net::SharedCompletion<bool> gone;
        ref.onDispose([gone]() mutable { gone.complete(true); });
        return detail::untilRebuilt<R>(gone);
    }
    if (upstream.hasError()) return detail::failedLike<R>(upstream.error());
    return std::nullopt;
}

}  // namespace di
