#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <atomic>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <new>
#include <optional>
#include <utility>
#include <cstring>
#include <vector>

class QJsonValue;

namespace json {

class Value;
class Object;

namespace detail {
// The number of a key kept for the program's life (as the parser keeps a reply's keys), by the
// address of its characters; -1 for any other text.
int keyId(QStringView key);
inline constexpr std::size_t kKeptKeys = 4096;
// Where the kept keys are, as of now: each key's characters follow its number and length, and
// `starts` holds each number's characters. Taken once for many look-ups.
struct KeptKeys {
    const char* begin = nullptr;
    const char* end = nullptr;
    const QChar* const* starts = nullptr;
    int idOf(const QChar* chars, qsizetype size) const {
        // As addresses: before any key is kept there is no store, and an offset from its
        // null start would be undefined.
        const auto p = reinterpret_cast<std::uintptr_t>(chars);
        const auto first = reinterpret_cast<std::uintptr_t>(begin);
        if (first == 0 || p < first + 8 || p >= reinterpret_cast<std::uintptr_t>(end)) return -1;
        std::uint32_t header[2];
        std::memcpy(header, reinterpret_cast<const char*>(chars) - 8, sizeof header);
        if (header[0] >= kKeptKeys || header[1] != std::uint32_t(size) || starts[header[0]] != chars) return -1;
        return int(header[0]);
    }
};
KeptKeys keptKeys();

// What keeps a value's out-of-line part alive: the arena of the reply it was read from (one
// count for the whole reply), or the part's own heap block when code made the value.
struct Owner {
    std::atomic<std::size_t> refs{1};
    void (*destroy)(Owner*) = nullptr;
    void hold() noexcept { refs.fetch_add(1, std::memory_order_relaxed); }
    void release() noexcept {
        if (refs.fetch_sub(1, std::memory_order_acq_rel) == 1) destroy(this);
    }
};
// An out-of-line part (a text, a long number, a list, an object) starts with its owner.
struct Node {
    Owner* owner;
};
}  // namespace detail

using Array = std::vector<Value>;

// A JSON number as its exact text, so integers beyond 64 bits and the integer/real
// distinction survive (a Qt JSON number silently becomes a double).
struct Number {
    QByteArray text;
    bool integer = true;  // no fraction part and no exponent in the text
};

// An immutable JSON value; copies share their data. Sixteen bytes: null, booleans and numbers
// of up to 13 characters sit in the value itself, anything else in a part it points to. The
// values inside a parsed reply point into the reply's arena and hold nothing (the arena goes
// with the last value copied out of it, which holds it).
class alignas(8) Value {
public:
    enum class Type { Null, Bool, Number, String, Array, Object };

    Value() noexcept = default;
    Value(std::nullptr_t) noexcept {}
    Value(bool b) noexcept : kind_(kBoolKind), flags_(b ? kTrue : 0) {}
    Value(int n);
    Value(qint64 n);
    Value(double d);
    Value(Number n);
    Value(const char* s);
    Value(QString s);
    Value(Array a);
    Value(Object o);
    Value(const Value& other) noexcept : kind_(other.kind_), flags_(other.flags_), size_(other.size_) {
        std::memcpy(text_, other.text_, sizeof text_);
        if (outOfLine()) {
            node()->owner->hold();
            flags_ &= std::uint8_t(~kBorrowed);
        }
    }
    Value(Value&& other) noexcept : kind_(other.kind_), flags_(other.flags_), size_(other.size_) {
        std::memcpy(text_, other.text_, sizeof text_);
        other.kind_ = kNullKind;
        other.flags_ = 0;
    }
    Value& operator=(const Value& other) noexcept {
        Value copy(other);
        swap(copy);
        return *this;
    }
    Value& operator=(Value&& other) noexcept {
        Value taken(std::move(other));
        swap(taken);
        return *this;
    }
    ~Value() {
        if (outOfLine() && !(flags_ & kBorrowed)) node()->owner->release();
    }

    Type type() const {
        switch (kind_) {
        case kBoolKind: return Type::Bool;
        case kShortNumberKind: case kNumberKind: return Type::Number;
        case kStringKind: return Type::String;
        case kArrayKind: return Type::Array;
        case kObjectKind: return Type::Object;
        default: return Type::Null;
        }
    }
    bool isNull() const { return kind_ == kNullKind; }
    bool isBool() const { return kind_ == kBoolKind; }
    bool isNumber() const { return kind_ == kShortNumberKind || kind_ == kNumberKind; }
    bool isInteger() const { return isNumber() && (flags_ & kInteger); }  // written without fraction or exponent
    bool isString() const { return kind_ == kStringKind; }
    bool isArray() const { return kind_ == kArrayKind; }
    bool isObject() const { return kind_ == kObjectKind; }

    bool toBool(bool fallback = false) const { return kind_ == kBoolKind ? (flags_ & kTrue) != 0 : fallback; }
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
    friend struct ValueBuilding;
    enum Kind : std::uint8_t { kNullKind, kBoolKind, kShortNumberKind, kNumberKind, kStringKind, kArrayKind, kObjectKind };
    enum Flag : std::uint8_t { kTrue = 1, kInteger = 2, kBorrowed = 4 };
    static constexpr std::size_t kShortNumberCapacity = 13;
    static constexpr std::size_t kNodeAt = 5;  // the part's address, at offset 8 of the value
    bool outOfLine() const { return kind_ >= kNumberKind; }
    detail::Node* node() const {
        detail::Node* n;
        std::memcpy(&n, text_ + kNodeAt, sizeof n);
        return n;
    }
    void setNode(Kind kind, detail::Node* n, std::uint8_t flags = 0) {
        kind_ = kind;
        flags_ = flags;
        std::memcpy(text_ + kNodeAt, &n, sizeof n);
    }
    void setShortNumber(const char* s, std::size_t n, bool integer) {
        kind_ = kShortNumberKind;
        flags_ = integer ? kInteger : 0;
        size_ = std::uint8_t(n);
        std::memcpy(text_, s, n);
    }
    void swap(Value& other) noexcept {
        Value* a = this;
        unsigned char t[sizeof(Value)];
        std::memcpy(t, static_cast<void*>(a), sizeof t);
        std::memcpy(static_cast<void*>(a), static_cast<const void*>(&other), sizeof t);
        std::memcpy(static_cast<void*>(&other), t, sizeof t);
    }
    std::uint8_t kind_ = kNullKind;
    std::uint8_t flags_ = 0;
    std::uint8_t size_ = 0;  // a short number's length
    char text_[13] = {};     // a short number's characters, or (from offset 8) the part's address
};
static_assert(sizeof(Value) == 16);

namespace detail {
// An object's members: on the heap when code makes or copies the object; in the reply's arena,
// filled once by the parser, for a parsed one (which is never changed, and never frees its block).
class MemberList {
public:
    using Member = std::pair<QString, Value>;
    MemberList() noexcept = default;
    MemberList(const MemberList& other) { copyFrom(other); }
    // An arena list is copied to the heap: a moved-to object may outlive the reply.
    MemberList(MemberList&& other) {
        if (other.inArena_) copyFrom(other);
        else steal(other);
    }
    MemberList& operator=(const MemberList& other) {
        if (this != &other) {
            MemberList copy(other);
            clear();
            steal(copy);
        }
        return *this;
    }
    MemberList& operator=(MemberList&& other) {
        if (this != &other) {
            MemberList taken(std::move(other));
            clear();
            steal(taken);
        }
        return *this;
    }
    ~MemberList() { clear(); }

    // The parser's list: members the caller built in place in arena memory.
    struct InArena {};
    MemberList(InArena, Member* data, std::uint32_t size) noexcept
        : data_(data), size_(size), capacity_(size), inArena_(true) {}

    Member* begin() noexcept { return data_; }
    Member* end() noexcept { return data_ + size_; }
    const Member* begin() const noexcept { return data_; }
    const Member* end() const noexcept { return data_ + size_; }
    std::size_t size() const noexcept { return size_; }
    bool empty() const noexcept { return size_ == 0; }
    void reserve(std::size_t n) {
        if (n > capacity_) grow(n);
    }
    template <class K, class V>
    void emplace_back(K&& key, V&& value) {
        if (size_ == capacity_) grow(capacity_ ? std::size_t(capacity_) * 2 : 4);
        new (data_ + size_) Member(std::forward<K>(key), std::forward<V>(value));
        ++size_;
    }
    template <class P>
    void eraseIf(P pred) {
        Member* out = data_;
        for (Member* m = data_; m != end(); ++m) {
            if (pred(*m)) continue;
            if (out != m) *out = std::move(*m);
            ++out;
        }
        for (Member* m = out; m != end(); ++m) m->~Member();
        size_ = std::uint32_t(out - data_);
    }
    bool operator==(const MemberList& other) const {
        if (size_ != other.size_) return false;
        for (std::uint32_t i = 0; i < size_; ++i)
            if (data_[i] != other.data_[i]) return false;
        return true;
    }

private:
    void copyFrom(const MemberList& other) {
        reserve(other.size_);
        for (const Member& m : other) emplace_back(m.first, m.second);
    }
    void steal(MemberList& other) noexcept {
        data_ = other.data_;
        size_ = other.size_;
        capacity_ = other.capacity_;
        inArena_ = other.inArena_;
        other.data_ = nullptr;
        other.size_ = other.capacity_ = 0;
        other.inArena_ = false;
    }
    void grow(std::size_t n);
    void clear() noexcept;
    Member* data_ = nullptr;
    std::uint32_t size_ = 0;
    std::uint32_t capacity_ = 0;
    bool inArena_ = false;
};
}  // namespace detail

// An object keeps its members in insertion order; lookups are linear, which is
// fastest for the small records replies carry.
class Object {
public:
    using Member = detail::MemberList::Member;
    Object() = default;
    Object(std::initializer_list<Member> members);
    // Copies keep their members on the heap, whatever the original used.
    Object(const Object&) = default;
    Object(Object&&) = default;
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
    const Member* begin() const { return members_.begin(); }
    const Member* end() const { return members_.end(); }
    bool operator==(const Object& other) const { return members_ == other.members_; }

    // Appends without looking for an existing key (the parser's fast path).
    void appendUnchecked(QString key, Value v) { members_.emplace_back(std::move(key), std::move(v)); }
    void reserve(std::size_t n) { members_.reserve(n); }

private:
    friend struct ValueBuilding;
    Object(Member* arenaMembers, std::uint32_t size) : members_(detail::MemberList::InArena{}, arenaMembers, size) {}
    detail::MemberList members_;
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
    // The place of a kept key by its number.
    int indexOfKept(int id, QStringView key) const {
        const int at = byKeyId_[std::size_t(id)].load(std::memory_order_relaxed);
        return at != -2 ? at : learn(id, key);
    }

private:
    struct Slot {
        const char* key = nullptr;
        std::uint32_t size = 0;
        int index = -1;
    };
    int indexOfText(QStringView key) const;
    int learn(int id, QStringView key) const;
    std::vector<Slot> slots_;  // open addressing, a power of two at most half full
    std::vector<const char*> byIndex_;
    std::size_t size_ = 0;
    // A kept key's place by its number, learnt on first sight: -2 not yet known, -1 absent.
    std::unique_ptr<std::atomic<std::int16_t>[]> byKeyId_;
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
