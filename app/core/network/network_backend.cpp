#include "app/core/network/network_backend.h"

#include "app/core/loader/on_demand_library.h"

namespace {
template <class T>
std::shared_ptr<T> make(const char* factory) {
    return std::shared_ptr<T>(loader::onDemandFunction<T*()>(loader::OnDemandLibrary::network, factory)());
}
}  // namespace

std::shared_ptr<HttpExchange> makeHttpExchange() { return make<HttpExchange>("appNetworkHttpExchange"); }

std::shared_ptr<PlainTransfers> makePlainTransfers() { return make<PlainTransfers>("appNetworkPlainTransfers"); }

bool networkBackendLoaded() { return loader::onDemandLibraryLoaded(loader::OnDemandLibrary::network); }
