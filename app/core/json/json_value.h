#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <memory_resource>
#include <optional>
#include <utility>
#include <variant>
#include <vector>

class QJsonValue;

namespace json {

class Value;
class Object;
using Array = std::vector<Value>;

// A JSON number as its exact text, so integers beyond 64 bits and the integer/real
// distinction survive (a Qt JSON number silently becomes a double).
struct Number {
    QByteArray text;
    bool integer = true;  // no fraction part and no exponent in the text
};

// An immutable JSON value; copies share their data.
class Value {
public:
    enum class Type { Null, Bool, Number, String, Array, Object };

    Value() = default;
    Value(std::nullptr_t) {}
    Value(bool b) : data_(b) {}
    Value(int n);
    Value(qint64 n);
    Value(double d);
    Value(Number n) : data_(std::move(n)) {}
    Value(const char* s) : data_(QString::fromUtf8(s)) {}
    Value(QString s) : data_(std::move(s)) {}
    Value(Array a);
    Value(Object o);

    Type type() const;
    bool isNull() const { return type() == Type::Null; }
    bool isBool() const { return type() == Type::Bool; }
    bool isNumber() const { return type() == Type::Number; }
    bool isInteger() const;  // a number written without fraction or exponent
    bool isString() const { return type() == Type::String; }
    bool isArray() const { return type() == Type::Array; }
    bool isObject() const { return type() == Type::Object; }

    bool toBool(bool fallback = false) const;
    // The exact number text ("12", "-3.5e2"); empty when not a number.
    QByteArray numberText() const;
    // The same text without a copy, valid while this value lives.
    QByteArrayView numberView() const;
    // Exact when the number is an integer that fits; nothing otherwise.
    std::optional<qint64> toInt64() const;
    std::optional<double> toDouble() const;
    // Strings only; empty otherwise.
    const QString& toString() const;
    const Array& toArray() const;
    const Object& toObject() const;

    // Member lookup on objects; a null value when absent or not an object.
    const Value& operator[](QStringView key) const;
    const Value& operator[](const char* key) const;

    bool operator==(const Value& other) const;

    QJsonValue toQJson() const;  // lossy for big numbers
    static Value fromQJson(const QJsonValue& v);

private:
    // A number read from a reply kept in place: most are short, and a reply has thousands.
    struct ShortNumber {
        static constexpr std::size_t kCapacity = 22;
        char text[kCapacity];
        std::uint8_t size;
        bool integer;
    };
    friend struct ValueBuilding;
    std::variant<std::monostate, bool, Number, QString, std::shared_ptr<const Array>,
                 std::shared_ptr<const Object>, ShortNumber>
        data_;
};

// An object keeps its members in insertion order; lookups are linear, which is
// fastest for the small records replies carry.
class Object {
public:
    using Member = std::pair<QString, Value>;
    Object() = default;
    Object(std::initializer_list<Member> members);
    // Copies keep their members on the heap, whatever the original used.
    Object(const Object& other) : members_(other.members_, std::pmr::get_default_resource()) {}
    Object(Object&&) noexcept = default;
    Object& operator=(const Object&) = default;
    Object& operator=(Object&&) = default;

    bool contains(QStringView key) const { return find(key) != nullptr; }
    const Value* find(QStringView key) const;
    // A UTF-8 key, compared as it is when it is ASCII.
    const Value* find(const char* key) const;
    const Value& value(QStringView key) const;
    const Value& operator[](QStringView key) const { return value(key); }
    // Replaces an existing member or appends a new one.
    Object& insert(QString key, Value v);
    Object& remove(QStringView key);
    QStringList keys() const;
    qsizetype size() const { return qsizetype(members_.size()); }
    bool isEmpty() const { return members_.empty(); }
    auto begin() const { return members_.begin(); }
    auto end() const { return members_.end(); }
    bool operator==(const Object& other) const { return members_ == other.members_; }

    // Appends without looking for an existing key (the parser's fast path).
    void appendUnchecked(QString key, Value v) { members_.emplace_back(std::move(key), std::move(v)); }
    void reserve(std::size_t n) { members_.reserve(n); }

private:
    friend struct ValueBuilding;
    // The parser's objects keep their members in the reply's arena.
    explicit Object(std::pmr::memory_resource* arena) : members_(arena) {}
    std::pmr::vector<Member> members_;
};

// Reads an object's members by ASCII literal keys, their length known where they are written:
// no key string is built and no length counted per look. The first member of a key wins, as
// with `Object::find`.
class MemberReader {
public:
    explicit MemberReader(const Object& o) : o_(o) {}
    // The member's value; a null value when absent.
    template <std::size_t N>
    const Value& operator[](const char (&key)[N]) const {
        return at(key, N - 1);
    }
    const Value& at(const char* key, std::size_t size) const;
    const Object& object() const { return o_; }

private:
    const Object& o_;
};

// The keys a record reader takes from objects, found in one pass over an object's members
// (`KeyedMembers`) instead of one scan of the members per field: most fields of a record are
// absent from most replies, and each absent one would cost a full scan. ASCII keys, at most
// `kMaxKeys`; made once per reader (a function-local static).
class KeySet {
public:
    static constexpr std::size_t kMaxKeys = 96;
    KeySet(std::initializer_list<const char*> keys);
    std::size_t size() const { return size_; }
    // The key's place in the set, or -1.
    int indexOf(QStringView key) const;
    int indexOf(const char* key, std::size_t size) const;
    // The key at a place, as it was given.
    const char* keyAt(std::size_t index) const { return byIndex_[index]; }

private:
    struct Slot {
        const char* key = nullptr;
        std::uint32_t size = 0;
        int index = -1;
    };
    std::vector<Slot> slots_;  // open addressing, a power of two at most half full
    std::vector<const char*> byIndex_;
    std::size_t size_ = 0;
};

// An object's members under the keys of a set, found in one pass; a null value for an absent
// key. The first member of a key wins, as with `Object::find`; a key outside the set is looked
// up in the object.
class KeyedMembers {
public:
    KeyedMembers(const Object& o, const KeySet& keys);
    template <std::size_t N>
    const Value& operator[](const char (&key)[N]) const {
        // Readers mostly ask in the set's order, with the same literals: the next key is
        // tried first, by its address.
        if (next_ < keys_.size() && keys_.keyAt(next_) == key) return *found_[next_++];
        return at(key, N - 1);
    }
    const Value& at(const char* key, std::size_t size) const;
    const Object& object() const { return o_; }

private:
    const Object& o_;
    const KeySet& keys_;
    mutable std::size_t next_ = 0;
    const Value* found_[KeySet::kMaxKeys];
};

// The shared null value that look-ups give for absent members.
const Value& nullValue();

inline bool operator==(const Number& a, const Number& b) { return a.text == b.text; }

struct ParseResult {
    Value value;
    QString error;  // empty on success
    bool ok() const { return error.isEmpty(); }
};

// Strict RFC 8259 parsing; a malformed text gives an error and a null value.
ParseResult parse(QByteArrayView text);
// Compact UTF-8 text; numbers are written exactly as they were read or made.
QByteArray serialize(const Value& v);

}  // namespace json
