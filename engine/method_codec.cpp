/*
 * Turns EncodableValue trees into tagged little-endian bytes and back, and builds method calls and
 * reply envelopes from such values. Writer puts a type byte before each payload, and Reader takes
 * the parts in the same order, checking the remaining length before it reads. Tags, size prefixes
 * and padding must therefore change in both classes together. Input that breaks the format ends in
 * a CodecError, and so do bytes left over after a complete message.
 */
#include "engine/method_codec.h"

#include <QtEndian>

#include <cstring>
#include <limits>

namespace engine {

std::int64_t EncodableValue::toInt64() const {
    if (auto* i = get<std::int32_t>()) return *i;
    if (auto* l = get<std::int64_t>()) return *l;
    // Null, doubles and texts give 0 too; isInteger() tells them from a real 0.
    return 0;
}

const EncodableValue* EncodableValue::find(const QString& key) const {
    auto* m = get<EncodableMap>();
    if (!m) return nullptr;
    // Keys compare by held type first, so a QByteArray key with the same letters is not found. The
    // returned pointer refers into this map and lasts no longer than its entry.
    auto it = m->find(EncodableValue(key));
    return it == m->end() ? nullptr : &it->second;
}

namespace codec {
namespace {

// These numbers are the wire format, so renumbering one breaks exchange with a peer that keeps the
// old value.
enum Type : quint8 {
    kNull = 0, kTrue = 1, kFalse = 2, kInt32 = 3, kInt64 = 4, kFloat64 = 6,
    kString = 7, kUint8List = 8, kList = 12, kMap = 13,
};
// Nesting deeper than this is refused rather than risking the stack on hostile input.
constexpr int kMaxDepth = 64;

class Writer {
public:
    QByteArray out;

    void byte(quint8 b) { out.append(char(b)); }
    template <class T>
    void raw(T v) {
        T le = qToLittleEndian(v);
        out.append(reinterpret_cast<const char*>(&le), sizeof le);
    }
    // 254 and 255 mark the longer forms, so one byte holds sizes up to 253. Size 200 is the byte
    // 200, while 300 is 254 followed by 2C 01.
    void size(qsizetype n) {
        if (n < 254) {
            byte(quint8(n));
        } else if (n <= 0xFFFF) {
            byte(254);
            raw<quint16>(quint16(n));
        } else {
            byte(255);
            raw<quint32>(quint32(n));
        }
    }
    void align(int a) {
        while (out.size() % a != 0) byte(0);
    }
    void value(const EncodableValue& v) {
        std::visit([this](const auto& x) { write(x); }, v.storage());
    }

private:
    void write(std::monostate) { byte(kNull); }
    void write(bool b) { byte(b ? kTrue : kFalse); }
    void write(std::int32_t i) { byte(kInt32); raw<qint32>(i); }
    // Keeps the width the value was held in: an int64 of 5 takes eight bytes and is read back as
    // an int64.
    void write(std::int64_t i) { byte(kInt64); raw<qint64>(i); }
    void write(double d) {
        byte(kFloat64);
        // Padding counts from the start of the message, not of the value. In a success envelope
        // the tag sits at offset 1, so six zero bytes follow and the number starts at 8.
        align(8);
        quint64 bits;
        std::memcpy(&bits, &d, sizeof bits);
        raw<quint64>(bits);
    }
    void write(const QString& s) {
        byte(kString);
        QByteArray u = s.toUtf8();
        // The size is in UTF-8 bytes, not characters: a single é is written with size 2.
        size(u.size());
        out.append(u);
    }
    void write(const QByteArray& b) {
        byte(kUint8List);
        size(b.size());
        out.append(b);
    }
    void write(const EncodableList& l) {
        byte(kList);
        size(qsizetype(l.size()));
        for (const auto& e : l) value(e);
    }
    void write(const EncodableMap& m) {
        byte(kMap);
        size(qsizetype(m.size()));
        for (const auto& [k, e] : m) {
            value(k);
            value(e);
        }
    }
};

class Reader {
public:
    explicit Reader(const QByteArray& b) : b_(b) {}

    bool atEnd() const { return pos_ == b_.size(); }

    quint8 byte() {
        need(1);
        return quint8(b_[pos_++]);
    }
    template <class T>
    T raw() {
        need(sizeof(T));
        T v;
        // Copied rather than cast, because pos_ may not be aligned for T.
        std::memcpy(&v, b_.constData() + pos_, sizeof v);
        pos_ += sizeof v;
        return qFromLittleEndian(v);
    }
    qsizetype size() {
        quint8 b = byte();
        if (b < 254) return b;
        if (b == 254) return raw<quint16>();
        quint32 n = raw<quint32>();
        // Every element takes at least one byte, so a size beyond the rest is a lie.
        if (n > quint32(b_.size() - pos_)) throw CodecError("size beyond the message");
        return qsizetype(n);
    }
    QByteArray bytes(qsizetype n) {
        // mid() would quietly return fewer bytes at the end of the message, so the length is
        // checked first.
        need(n);
        QByteArray r = b_.mid(pos_, n);
        pos_ += n;
        return r;
    }
    void align(int a) {
        qsizetype m = pos_ % a;
        if (m) {
            need(a - m);
            pos_ += a - m;
        }
    }
    EncodableValue value(int depth = 0) {
        // The outermost value has depth 0, so one inside 64 nested lists still passes and one
        // inside 65 throws.
        if (depth > kMaxDepth) throw CodecError("nesting too deep");
        switch (byte()) {
        case kNull: return {};
        case kTrue: return true;
        case kFalse: return false;
        case kInt32: return std::int32_t(raw<qint32>());
        case kInt64: return std::int64_t(raw<qint64>());
        case kFloat64: {
            align(8);
            quint64 bits = raw<quint64>();
            double d;
            std::memcpy(&d, &bits, sizeof d);
            return d;
        }
        case kString: {
            qsizetype n = size();
            return QString::fromUtf8(bytes(n));
        }
        case kUint8List: {
            qsizetype n = size();
            return bytes(n);
        }
        case kList: {
            qsizetype n = size();
            EncodableList l;
            // The short size forms are not checked against the rest. A list claiming 60000
            // elements with 10 bytes left reserves 10 and then fails while reading.
            l.reserve(std::size_t(std::min<qsizetype>(n, b_.size() - pos_)));
            for (qsizetype i = 0; i < n; ++i) l.push_back(value(depth + 1));
            return l;
        }
        case kMap: {
            qsizetype n = size();
            EncodableMap m;
            for (qsizetype i = 0; i < n; ++i) {
                // The key needs its own statement: both reads advance pos_, and the order in which
                // arguments are evaluated is not fixed. For a repeated key the last value wins.
                EncodableValue k = value(depth + 1);
                m.insert_or_assign(std::move(k), value(depth + 1));
            }
            return m;
        }
        default: throw CodecError("unknown value type");
        }
    }

private:
    void need(qsizetype n) const {
        // Compares with the remaining length instead of adding n to pos_, which could overflow.
        if (n < 0 || b_.size() - pos_ < n) throw CodecError("message ends early");
    }
    // A reference, so the bytes must outlive the Reader.
    const QByteArray& b_;
    qsizetype pos_ = 0;
};

}  // namespace

QByteArray encodeMessage(const EncodableValue& value) {
    Writer w;
    w.value(value);
    return w.out;
}

EncodableValue decodeMessage(const QByteArray& bytes) {
    if (bytes.isEmpty()) return {};
    Reader r(bytes);
    EncodableValue v = r.value();
    if (!r.atEnd()) throw CodecError("trailing bytes after the value");
    return v;
}

QByteArray encodeMethodCall(const MethodCall& call) {
    Writer w;
    // Name and arguments simply follow each other, so padding in the arguments depends on the
    // length of the name.
    w.value(EncodableValue(call.method));
    w.value(call.arguments);
    return w.out;
}

MethodCall decodeMethodCall(const QByteArray& bytes) {
    Reader r(bytes);
    EncodableValue name = r.value();
    auto* method = name.get<QString>();
    if (!method) throw CodecError("method name is not a text");
    MethodCall call{*method, r.value()};
    if (!r.atEnd()) throw CodecError("trailing bytes after the arguments");
    return call;
}

QByteArray encodeSuccessEnvelope(const EncodableValue& result) {
    Writer w;
    // This leading byte keeps a null result (0, 0) distinct from the empty reply that means not
    // implemented.
    w.byte(0);
    w.value(result);
    return w.out;
}

QByteArray encodeErrorEnvelope(const QString& code, const QString& message, const EncodableValue& details) {
    Writer w;
    w.byte(1);
    w.value(EncodableValue(code));
    // An empty message travels as null and is decoded as an empty text again. All three values are
    // written every time because decodeEnvelope() reads three.
    w.value(message.isEmpty() ? EncodableValue() : EncodableValue(message));
    w.value(details);
    return w.out;
}

MethodResponse decodeEnvelope(const QByteArray& bytes) {
    if (bytes.isEmpty()) return MethodResponse::notImplemented();
    Reader r(bytes);
    MethodResponse resp;
    switch (r.byte()) {
    case 0:
        resp = MethodResponse::success(r.value());
        break;
    case 1: {
        EncodableValue code = r.value();
        EncodableValue message = r.value();
        // Must pass before the pointers from get() are dereferenced below, as they are null for
        // other types.
        EncodableValue details = r.value();
        if (!code.is<QString>() || !(message.isNull() || message.is<QString>()))
            throw CodecError("malformed error envelope");
        resp = MethodResponse::error(*code.get<QString>(), message.isNull() ? QString() : *message.get<QString>(),
                                     std::move(details));
        break;
    }
    default: throw CodecError("unknown envelope");
    }
    if (!r.atEnd()) throw CodecError("trailing bytes after the envelope");
    return resp;
}

}  // namespace codec
}  // namespace engine
