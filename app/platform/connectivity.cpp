#include "app/platform/connectivity.h"

#include "app/platform/on_demand_library.h"

namespace platform {

Connectivity* makeQtConnectivity(QObject* parent) {
    using Factory = Connectivity*(QObject*);
    return onDemandFunction<Factory>(OnDemandLibrary::network, "appNetworkConnectivity")(parent);
}

}  // namespace platform
