#include "app/core/network/network_backend.h"

#include <atomic>

#include "app/platform/on_demand_library.h"

namespace {
std::atomic<bool> made{false};

template <class T>
std::shared_ptr<T> make(const char* factory) {
    std::shared_ptr<T> out(platform::onDemandFunction<T*()>(platform::OnDemandLibrary::network, factory)());
    made.store(true, std::memory_order_relaxed);
    return out;
}
}  // namespace

std::shared_ptr<HttpExchange> makeHttpExchange() { return make<HttpExchange>("appNetworkHttpExchange"); }

std::shared_ptr<PlainTransfers> makePlainTransfers() { return make<PlainTransfers>("appNetworkPlainTransfers"); }

bool networkBackendLoaded() {
    return made.load(std::memory_order_relaxed) || platform::onDemandLibraryLoaded(platform::OnDemandLibrary::network);
}
