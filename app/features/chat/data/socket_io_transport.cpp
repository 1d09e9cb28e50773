#include "app/features/chat/data/socket_io_transport.h"

#include "app/platform/on_demand_library.h"

SocketIoTransport* createSocketIoTransport(qint64 maxMessageBytes, QObject* parent) {
    using Factory = SocketIoTransport*(qint64, QObject*);
    return platform::onDemandFunction<Factory>(platform::OnDemandLibrary::websocket, "appWebsocketTransport")(maxMessageBytes, parent);
}
