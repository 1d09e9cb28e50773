// Writing values as JSON text, with the escapes RapidJSON's writer used.
#include "app/core/json/json_value.h"

#include <QByteArray>

namespace json {

namespace {

// Writes as RapidJSON's writer did (the same escapes, UTF-8 kept as it is), straight into
// the output: its writer keeps a level stack that starts out as a null pointer and is offset
// before its first push.
void appendQuoted(QByteArray& out, const QByteArray& utf8) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    out.append('"');
    for (const char c : utf8) {
        const auto u = static_cast<unsigned char>(c);
        switch (u) {
        case '"': out.append("\\\"", 2); break;
        case '\\': out.append("\\\\", 2); break;
        case '\b': out.append("\\b", 2); break;
        case '\f': out.append("\\f", 2); break;
        case '\n': out.append("\\n", 2); break;
        case '\r': out.append("\\r", 2); break;
        case '\t': out.append("\\t", 2); break;
        default:
            if (u < 0x20) {
                const char esc[6] = {'\\', 'u', '0', '0', kHex[u >> 4], kHex[u & 0xF]};
                out.append(esc, 6);
            } else {
                out.append(c);
            }
        }
    }
    out.append('"');
}

void write(QByteArray& out, const Value& v) {
    switch (v.type()) {
    case Value::Type::Null: out.append("null", 4); break;
    case Value::Type::Bool: v.toBool() ? out.append("true", 4) : out.append("false", 5); break;
    case Value::Type::Number: out.append(v.numberView()); break;
    case Value::Type::String: appendQuoted(out, v.toString().toUtf8()); break;
    case Value::Type::Array: {
        out.append('[');
        bool first = true;
        for (const auto& e : v.toArray()) {
            if (!first) out.append(',');
            first = false;
            write(out, e);
        }
        out.append(']');
        break;
    }
    case Value::Type::Object: {
        out.append('{');
        bool first = true;
        for (const auto& [k, e] : v.toObject()) {
            if (!first) out.append(',');
            first = false;
            appendQuoted(out, k.toUtf8());
            out.append(':');
            write(out, e);
        }
        out.append('}');
        break;
    }
    }
}


}  // namespace

QByteArray serialize(const Value& v) {
    QByteArray out;
    write(out, v);
    return out;
}

}  // namespace json
