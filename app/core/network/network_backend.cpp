#include "app/core/network/network_backend.h"

#include <QCoreApplication>

#include "app/core/loader/on_demand_library.h"

namespace {
template <class T>
std::shared_ptr<T> make(const char* factory) {
    return std::shared_ptr<T>(loader::onDemandFunction<T*()>(loader::OnDemandLibrary::network, factory)());
}
}  // namespace

std::shared_ptr<HttpExchange> makeHttpExchange() { return make<HttpExchange>("appNetworkHttpExchange"); }

namespace {
std::shared_ptr<PlainTransfers> gPlainTransfers;
}  // namespace

std::shared_ptr<PlainTransfers> plainTransfers() {
    if (!gPlainTransfers) {
        gPlainTransfers = make<PlainTransfers>("appNetworkPlainTransfers");
        // With the application object, not among the statics after Qt's own are gone.
        qAddPostRoutine([] { gPlainTransfers.reset(); });
    }
    return gPlainTransfers;
}

bool networkBackendLoaded() { return loader::onDemandLibraryLoaded(loader::OnDemandLibrary::network); }
