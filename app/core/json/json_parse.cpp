// Parsing and writing over RapidJSON's SAX reader and writer; numbers arrive as raw text.
#include "app/core/json/json_value.h"

#include <rapidjson/error/en.h>
#include <rapidjson/memorystream.h>
#include <rapidjson/reader.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cstring>
#include <string>
#include <string_view>
#include <unordered_map>

namespace json {

namespace {

constexpr int kMaxDepth = 512;

bool textIsInteger(const char* s, rapidjson::SizeType n) {
    for (rapidjson::SizeType i = 0; i < n; ++i)
        if (s[i] == '.' || s[i] == 'e' || s[i] == 'E') return false;
    return true;
}

// An escape of a lone UTF-16 surrogate reaches us as its 3-byte encoding (ED A0..BF xx),
// which is no valid UTF-8; refuse it rather than let it become U+FFFD.
bool hasEncodedSurrogate(const char* s, rapidjson::SizeType n) {
    const char* end = s + n;
    for (const char* p = s; (p = static_cast<const char*>(std::memchr(p, '\xED', size_t(end - p)))); ++p)
        if (p + 1 < end && static_cast<unsigned char>(p[1]) >= 0xA0) return true;
    return false;
}

struct StringViewHash {
    using is_transparent = void;
    size_t operator()(std::string_view v) const { return std::hash<std::string_view>{}(v); }
};

// Builds values bottom-up on explicit stacks so deep input never recurses.
struct Builder : rapidjson::BaseReaderHandler<rapidjson::UTF8<>, Builder> {
    struct Frame {
        bool isObject = false;
        Object object;
        Array array;
        QString pendingKey;
    };
    std::vector<Frame> stack;
    Value root;
    bool depthExceeded = false;

    bool put(Value v) {
        if (stack.empty()) {
            root = std::move(v);
            return true;
        }
        Frame& f = stack.back();
        if (f.isObject)
            f.object.appendUnchecked(std::move(f.pendingKey), std::move(v));
        else
            f.array.push_back(std::move(v));
        return true;
    }
    bool Null() { return put(Value()); }
    bool Bool(bool b) { return put(Value(b)); }
    bool RawNumber(const char* s, rapidjson::SizeType n, bool) {
        return put(Value(Number{QByteArray(s, qsizetype(n)), textIsInteger(s, n)}));
    }
    bool String(const char* s, rapidjson::SizeType n, bool) {
        if (hasEncodedSurrogate(s, n)) return false;
        return put(Value(QString::fromUtf8(s, qsizetype(n))));
    }
    // Replies repeat the same keys in every record: share one QString per key text.
    std::unordered_map<std::string, QString, StringViewHash, std::equal_to<>> keys;
    bool Key(const char* s, rapidjson::SizeType n, bool) {
        if (hasEncodedSurrogate(s, n)) return false;
        const std::string_view k(s, n);
        if (n > 64) {
            stack.back().pendingKey = QString::fromUtf8(s, qsizetype(n));
            return true;
        }
        auto it = keys.find(k);
        if (it == keys.end()) it = keys.emplace(std::string(k), QString::fromUtf8(s, qsizetype(n))).first;
        stack.back().pendingKey = it->second;
        return true;
    }
    bool open(bool isObject) {
        if (int(stack.size()) >= kMaxDepth) {
            depthExceeded = true;
            return false;
        }
        stack.emplace_back();
        stack.back().isObject = isObject;
        return true;
    }
    bool StartObject() { return open(true); }
    bool StartArray() { return open(false); }
    bool EndObject(rapidjson::SizeType) {
        Object o = std::move(stack.back().object);
        stack.pop_back();
        return put(Value(std::move(o)));
    }
    bool EndArray(rapidjson::SizeType) {
        Array a = std::move(stack.back().array);
        stack.pop_back();
        return put(Value(std::move(a)));
    }
};

using Writer = rapidjson::Writer<rapidjson::StringBuffer>;

void write(Writer& w, const Value& v) {
    switch (v.type()) {
    case Value::Type::Null: w.Null(); break;
    case Value::Type::Bool: w.Bool(v.toBool()); break;
    case Value::Type::Number: {
        const QByteArray t = v.numberText();
        w.RawValue(t.constData(), rapidjson::SizeType(t.size()), rapidjson::kNumberType);
        break;
    }
    case Value::Type::String: {
        const QByteArray u = v.toString().toUtf8();
        w.String(u.constData(), rapidjson::SizeType(u.size()));
        break;
    }
    case Value::Type::Array:
        w.StartArray();
        for (const auto& e : v.toArray()) write(w, e);
        w.EndArray();
        break;
    case Value::Type::Object:
        w.StartObject();
        for (const auto& [k, e] : v.toObject()) {
            const QByteArray u = k.toUtf8();
            w.Key(u.constData(), rapidjson::SizeType(u.size()));
            write(w, e);
        }
        w.EndObject();
        break;
    }
}

}  // namespace

ParseResult parse(QByteArrayView text) {
    rapidjson::MemoryStream ms(text.data(), size_t(text.size()));
    Builder b;
    rapidjson::Reader reader;
    // Stop after the root value and check the rest ourselves: the reader would take a NUL
    // byte for the end of the input and ignore whatever follows it.
    constexpr unsigned kFlags = rapidjson::kParseNumbersAsStringsFlag | rapidjson::kParseIterativeFlag |
                                rapidjson::kParseValidateEncodingFlag | rapidjson::kParseStopWhenDoneFlag;
    const rapidjson::ParseResult r = reader.Parse<kFlags>(ms, b);
    if (!r.IsError()) {
        for (qsizetype i = qsizetype(ms.Tell()); i < text.size(); ++i) {
            const char c = text[i];
            if (c != ' ' && c != '\t' && c != '\n' && c != '\r') {
                ParseResult out;
                out.error = QStringLiteral("unexpected text after the value at offset %1").arg(i);
                return out;
            }
        }
    }
    if (r.IsError()) {
        ParseResult out;
        out.error = b.depthExceeded ? QStringLiteral("nesting too deep")
                                    : QStringLiteral("%1 at offset %2")
                                          .arg(QString::fromUtf8(rapidjson::GetParseError_En(r.Code())))
                                          .arg(r.Offset());
        return out;
    }
    return ParseResult{std::move(b.root), {}};
}

QByteArray serialize(const Value& v) {
    rapidjson::StringBuffer buf;
    Writer w(buf);
    write(w, v);
    return QByteArray(buf.GetString(), qsizetype(buf.GetSize()));
}

}  // namespace json
