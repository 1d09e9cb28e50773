#pragma once

#include <memory>

#include "app/core/di/provider_container.h"

namespace ccash_ui {

// The container a step began in, for its work after a co_await: the root (and its container)
// may be rebuilt while a reply is on its way, and a reply that comes after that refreshes
// nothing rather than touching the old container.
class LiveContainer {
public:
    explicit LiveContainer(di::ProviderContainer* c) : container_(c), life_(c->lifetime()) {}
    // Null once the container is gone.
    di::ProviderContainer* get() const { return life_.expired() ? nullptr : container_; }
    // Invalidates the providers in order while the container lives.
    template <class... P>
    void invalidate(const P&... providers) const {
        if (di::ProviderContainer* c = get()) (c->invalidate(providers), ...);
    }

private:
    di::ProviderContainer* container_;
    std::weak_ptr<const void> life_;
};

}  // namespace ccash_ui
