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
// Never destroyed by a static destructor: those run after Qt Network's statics are gone.
std::shared_ptr<PlainTransfers>& processPlainTransfers() {
    static auto* held = new std::shared_ptr<PlainTransfers>;
    return *held;
}
}  // namespace

std::shared_ptr<PlainTransfers> plainTransfers() {
    std::shared_ptr<PlainTransfers>& held = processPlainTransfers();
    if (!held) {
        held = make<PlainTransfers>("appNetworkPlainTransfers");
        // With the application object, while Qt's statics bound to it (the pool of host
        // lookups) still stand. A fetch holds the transfers while it runs: cancelled, the
        // fetches end and let go of them, and the manager with its thread goes here, not
        // later from inside the last fetch's reply.
        qAddPostRoutine([] {
            std::shared_ptr<PlainTransfers>& ending = processPlainTransfers();
            if (ending) ending->cancelAll();
            ending.reset();
        });
    }
    return held;
}

bool networkBackendLoaded() { return loader::onDemandLibraryLoaded(loader::OnDemandLibrary::network); }
