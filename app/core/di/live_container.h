#pragma once

#include <memory>

#include "app/core/di/provider_container.h"

namespace di {

// The container a step began in, for its work after a co_await: the root (and its container)
// may be rebuilt or torn down while a reply or a page is still on its way, and a step that
// resumes after that touches nothing rather than the freed container.
class LiveContainer {
public:
    explicit LiveContainer(ProviderContainer* c) : container_(c), life_(c ? c->lifetime() : std::weak_ptr<const void>()) {}
    explicit LiveContainer(ProviderContainer& c) : LiveContainer(&c) {}
    // GCC sees the pointer read after the container's delete; it is handed out only while the
    // container's lifetime token lives.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wuse-after-free"
#endif
    // Null once the container is gone.
    ProviderContainer* get() const { return life_.expired() ? nullptr : container_; }
    explicit operator bool() const { return get() != nullptr; }
    // Invalidates the providers in order while the container lives.
    template <class... P>
    void invalidate(const P&... providers) const {
        if (ProviderContainer* c = get()) (c->invalidate(providers), ...);
    }
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

private:
    ProviderContainer* container_;
    std::weak_ptr<const void> life_;
};

}  // namespace di
