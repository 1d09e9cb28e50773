/*
 * Carries method calls over one messenger channel by turning them into codec bytes and back. For
 * an incoming call, the registered lambda decodes the bytes and hands the handler a MethodResult,
 * whose answer goes back as an envelope. An outgoing call is encoded, sent, and its reply envelope
 * decoded for the callback. Bytes that cannot be decoded become an error answer in either
 * direction.
 */
#include "engine/method_channel.h"

#include <QTimer>

namespace engine {

MethodResult::MethodResult(BinaryMessenger::Reply reply)
    : reply_(std::make_shared<BinaryMessenger::Reply>(std::move(reply))) {}

namespace {
// Empties the shared slot before calling the reply, so an answer given from within that call finds
// nothing left to call.
void give(const std::shared_ptr<BinaryMessenger::Reply>& slot, const QByteArray& bytes) {
    if (!*slot) return;
    auto r = std::move(*slot);
    *slot = nullptr;
    r(bytes);
}
}  // namespace

void MethodResult::success(const EncodableValue& value) const { give(reply_, codec::encodeSuccessEnvelope(value)); }

void MethodResult::error(const QString& code, const QString& message, const EncodableValue& details) const {
    give(reply_, codec::encodeErrorEnvelope(code, message, details));
}

void MethodResult::notImplemented() const { give(reply_, {}); }

MethodChannel::MethodChannel(BinaryMessenger* messenger, QString name) : messenger_(messenger), name_(std::move(name)) {}

MethodChannel::~MethodChannel() {
    // A channel used just for invoking never sets ownsHandler_, so destroying it leaves the
    // handler of another channel object with the same name in place.
    if (ownsHandler_ && messenger_) messenger_->setMessageHandler(name_, nullptr);
}

void MethodChannel::setMethodCallHandler(Handler handler) {
    if (!messenger_) return;
    if (!handler) {
        messenger_->setMessageHandler(name_, nullptr);
        ownsHandler_ = false;
        return;
    }
    ownsHandler_ = true;
    QString name = name_;
    messenger_->setMessageHandler(name_, [handler = std::move(handler), name](const QByteArray& message,
                                                                            BinaryMessenger::Reply reply) {
        MethodResult result(std::move(reply));
        MethodCall call;
        // Covers the decoding alone; what the handler throws passes on to the messenger, which
        // logs it.
        try {
            call = codec::decodeMethodCall(message);
        } catch (const CodecError& e) {
            result.error(QStringLiteral("malformed_call"), QString::fromUtf8(e.what()));
            return;
        }
        handler(call, result);
    });
}

void MethodChannel::invokeMethod(const QString& method, const EncodableValue& arguments,
                                 ResponseCallback callback) const {
    // Captures the callback and not this, so the reply may arrive after the channel object is
    // gone.
    auto decodeAndCall = [callback](const QByteArray& bytes) {
        if (!callback) return;
        MethodResponse resp;
        try {
            resp = codec::decodeEnvelope(bytes);
        } catch (const CodecError& e) {
            resp = MethodResponse::error(QStringLiteral("malformed_reply"), QString::fromUtf8(e.what()));
        }
        callback(resp);
    };
    if (!messenger_) {
        // Still answer on a later turn, as a real channel would.
        QTimer::singleShot(0, [decodeAndCall]() { decodeAndCall({}); });
        return;
    }
    messenger_->send(name_, codec::encodeMethodCall({method, arguments}), decodeAndCall);
}

}  // namespace engine
