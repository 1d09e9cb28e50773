#include "app/core/host/host_channel.h"

#include <QPointer>

#include "app/core/observability/client_error_reporter.h"

namespace host_channel {

namespace {
QPointer<engine::BinaryMessenger>& messengerSlot() {
    static QPointer<engine::BinaryMessenger> m;
    return m;
}
}  // namespace

void setChannelMessenger(engine::BinaryMessenger* messenger) { messengerSlot() = messenger; }
engine::BinaryMessenger* channelMessenger() { return messengerSlot(); }

MethodCallAwaiter::MethodCallAwaiter(QString channel, QString method, engine::EncodableValue arguments)
    : channel_(std::move(channel)), method_(std::move(method)), arguments_(std::move(arguments)) {}

void MethodCallAwaiter::await_suspend(std::coroutine_handle<> h) {
    // The channel object only frames the call; the reply is delivered on a later turn and the
    // messenger answers every call exactly once, so the coroutine always resumes.
    engine::MethodChannel channel(channelMessenger(), channel_);
    auto state = state_;
    const QString where = channel_ + QLatin1Char('#') + method_;
    channel.invokeMethod(method_, arguments_, [state, h, where](const engine::MethodResponse& r) {
        // The caller still gets the reply and its own fallback; the failure is reported once here.
        if (r.isError())
            ClientErrorReporter::report(HostChannelError((where + QLatin1Char(' ') + r.errorCode).toStdString()),
                                        QStringLiteral(__FILE__ ":") + QString::number(__LINE__), ClientErrorReporter::Kind::Platform);
        state->response = r;
        h.resume();
    });
}

}  // namespace host_channel
