#pragma once

// The application's side of the method channels to its host. The host's messenger is set once
// at start; without one (tests, a plain widget) every call is answered "not implemented",
// which each caller treats like a missing handler.

#include <QString>

#include <qcoro/qcorotask.h>

#include <coroutine>
#include <memory>
#include <stdexcept>

#include "engine/binary_messenger.h"
#include "engine/method_channel.h"
#include "engine/method_codec.h"

namespace host_channel {

void setChannelMessenger(engine::BinaryMessenger* messenger);
engine::BinaryMessenger* channelMessenger();

// The host answered a call with an error, or with a reply that could not be read; reported
// as a platform failure. A missing handler is no failure: this host serves few channels.
class HostChannelError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A reply that could not be read: the one kind of failure callers let through.
class ChannelReplyError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Resolves when the host answers; never throws. A malformed reply arrives as the error
// "malformed_reply".
class MethodCallAwaiter {
public:
    MethodCallAwaiter(QString channel, QString method, engine::EncodableValue arguments);
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h);
    engine::MethodResponse await_resume() { return std::move(state_->response); }

private:
    struct State {
        engine::MethodResponse response;
    };
    QString channel_;
    QString method_;
    engine::EncodableValue arguments_;
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

inline MethodCallAwaiter invokeChannelMethod(QString channel, QString method, engine::EncodableValue arguments = {}) {
    return MethodCallAwaiter(std::move(channel), std::move(method), std::move(arguments));
}

inline bool isMalformedReply(const engine::MethodResponse& r) {
    return r.isError() && r.errorCode == QStringLiteral("malformed_reply");
}

}  // namespace host_channel
