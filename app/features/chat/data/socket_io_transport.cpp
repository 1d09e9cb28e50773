/*
 * Creates the websocket transport by calling a factory looked up by name in the on-demand library,
 * loading it if needed.
 */
#include "app/features/chat/data/socket_io_transport.h"

#include "app/core/loader/on_demand_library.h"

SocketIoTransport* createSocketIoTransport(qint64 maxMessageBytes, QObject* parent) {
    using Factory = SocketIoTransport*(qint64, QObject*);
    return loader::onDemandFunction<Factory>(loader::OnDemandLibrary::websocket, "appWebsocketTransport")(maxMessageBytes, parent);
}
