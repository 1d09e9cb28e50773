#pragma once

// The standard binary method codec: values, method calls and reply envelopes, byte-compatible
// with the engine's standard message codec (little-endian, sizes as 1, 3 or 5 bytes, doubles
// aligned to 8 bytes from the start of the message).

#include <QByteArray>
#include <QString>

#include <optional>
#include <stdexcept>

#include "engine/encodable_value.h"

namespace engine {

// Thrown by the decoders on bytes that are not a well-formed message.
class CodecError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct MethodCall {
    QString method;
    EncodableValue arguments;
};

// A reply as the caller sees it.
struct MethodResponse {
    enum class Kind { success, error, notImplemented };
    Kind kind = Kind::notImplemented;
    EncodableValue value;  // success
    QString errorCode;     // error
    QString errorMessage;  // error; empty when none was sent
    EncodableValue errorDetails;

    bool isSuccess() const { return kind == Kind::success; }
    bool isError() const { return kind == Kind::error; }
    bool isNotImplemented() const { return kind == Kind::notImplemented; }

    static MethodResponse success(EncodableValue v) { return {Kind::success, std::move(v), {}, {}, {}}; }
    static MethodResponse error(QString code, QString message = {}, EncodableValue details = {}) {
        return {Kind::error, {}, std::move(code), std::move(message), std::move(details)};
    }
    static MethodResponse notImplemented() { return {}; }
};

namespace codec {

QByteArray encodeMessage(const EncodableValue& value);
EncodableValue decodeMessage(const QByteArray& bytes);  // throws CodecError

QByteArray encodeMethodCall(const MethodCall& call);
MethodCall decodeMethodCall(const QByteArray& bytes);  // throws CodecError

QByteArray encodeSuccessEnvelope(const EncodableValue& result);
QByteArray encodeErrorEnvelope(const QString& code, const QString& message, const EncodableValue& details);
// An empty reply means "not implemented" (no handler on that channel or method).
MethodResponse decodeEnvelope(const QByteArray& bytes);  // throws CodecError

}  // namespace codec
}  // namespace engine
