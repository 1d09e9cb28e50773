#pragma once

// A method channel: method calls and replies in the standard method codec over one named
// channel of the messenger.

#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

#include "engine/binary_messenger.h"
#include "engine/method_codec.h"

namespace engine {

// The handler's way to answer one call; copies share the call, the first answer wins, and a
// call nobody answers is answered "not implemented".
class MethodResult {
public:
    explicit MethodResult(BinaryMessenger::Reply reply);
    void success(const EncodableValue& value = {}) const;
    void error(const QString& code, const QString& message = {}, const EncodableValue& details = {}) const;
    void notImplemented() const;

private:
    std::shared_ptr<BinaryMessenger::Reply> reply_;
};

class MethodChannel {
public:
    using Handler = std::function<void(const MethodCall& call, MethodResult result)>;
    using ResponseCallback = std::function<void(const MethodResponse&)>;

    MethodChannel(BinaryMessenger* messenger, QString name);
    ~MethodChannel();
    MethodChannel(const MethodChannel&) = delete;
    MethodChannel& operator=(const MethodChannel&) = delete;

    const QString& name() const { return name_; }
    void setMethodCallHandler(Handler handler);

    // The callback gets the decoded reply; a reply that cannot be decoded arrives as the error
    // "malformed_reply". Without a messenger the call is answered "not implemented".
    void invokeMethod(const QString& method, const EncodableValue& arguments, ResponseCallback callback) const;

private:
    QPointer<BinaryMessenger> messenger_;
    QString name_;
    bool ownsHandler_ = false;
};

}  // namespace engine
