/*
 * Looks up the connectivity factory by name in the on-demand network library and calls it with
 * `parent`.
 */
#include "app/platform/connectivity.h"

#include "app/core/loader/on_demand_library.h"

namespace platform {

Connectivity* makeQtConnectivity(QObject* parent) {
    using Factory = Connectivity*(QObject*);
    return loader::onDemandFunction<Factory>(loader::OnDemandLibrary::network, "appNetworkConnectivity")(parent);
}

}  // namespace platform
