#include "app/core/network/network_backend.h"

#include "app/platform/on_demand_library.h"

namespace {
template <class T>
std::shared_ptr<T> make(const char* factory) {
    return std::shared_ptr<T>(platform::onDemandFunction<T*()>(platform::OnDemandLibrary::network, factory)());
}
}  // namespace

std::shared_ptr<HttpExchange> makeHttpExchange() { return make<HttpExchange>("appNetworkHttpExchange"); }

std::shared_ptr<PlainTransfers> makePlainTransfers() { return make<PlainTransfers>("appNetworkPlainTransfers"); }

bool networkBackendLoaded() { return platform::onDemandLibraryLoaded(platform::OnDemandLibrary::network); }
