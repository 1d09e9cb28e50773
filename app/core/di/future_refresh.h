#pragma once

// Invalidates a future provider and waits until its new value or error has arrived (at
// most `limitMs`); never throws. Pull-to-refresh and retry actions await it.

#include <qcoro/qcorotask.h>

#include <optional>

#include "app/core/di/live_container.h"
#include "app/core/di/provider_container.h"
#include "app/core/network/async_completion.h"

namespace di {

template <class T>
QCoro::Task<bool> awaitFutureSettled(net::SharedCompletion<bool> done) {
    co_return co_await done.wait();
}

template <class T>
QCoro::Task<> refreshFuture(ProviderContainer& container, const FutureProvider<T>& provider, int limitMs = 30000) {
    try {
        container.invalidate(provider);
        const auto& now = container.read(provider);
        if (!now.isLoading()) co_return;
        net::SharedCompletion<bool> done;
        Subscription s = container.listen<AsyncValue<T>>(provider, [done](const AsyncValue<T>*, const AsyncValue<T>& next) mutable {
            if (!next.isLoading()) done.complete(true);
        });
        auto waiting = awaitFutureSettled<T>(done);
        auto limited = net::awaitWithin(std::move(waiting), limitMs);
        co_await std::move(limited);
        // When the limit passed, the listener may never answer (its container can go): the
        // wait ends here, so its frame does not stay suspended for the life of the program.
        done.complete(false);
    } catch (...) {
    }
}

// Waits (at most `limitMs`) until the provider is no longer loading, then gives its value;
// absent on an error or when the limit passes. Never throws.
template <class T>
QCoro::Task<std::optional<T>> settledFutureValue(ProviderContainer& container, const FutureProvider<T>& provider, int limitMs = 30000) {
    try {
        if (container.read(provider).isLoading()) {
            // The limit may pass after the container went (sign-out, a rebuilt root).
            const LiveContainer live(container);
            net::SharedCompletion<bool> done;
            Subscription s = container.listen<AsyncValue<T>>(provider, [done](const AsyncValue<T>*, const AsyncValue<T>& next) mutable {
                if (!next.isLoading()) done.complete(true);
            });
            auto waiting = awaitFutureSettled<T>(done);
            auto limited = net::awaitWithin(std::move(waiting), limitMs);
            co_await std::move(limited);
            done.complete(false);  // as in refreshFuture: ends a wait the listener never will
            if (!live) co_return std::nullopt;
        }
        if (const T* v = container.read(provider).valueOrNull()) co_return *v;
    } catch (...) {
    }
    co_return std::nullopt;
}

}  // namespace di
