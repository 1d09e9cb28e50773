/*
 * Builds values made by code, reads them back as Qt types or `QJsonValue`, and looks members up in
 * objects. A constructor puts a short number inside the value and boxes a longer number, text,
 * list or object in its own counted heap block. Readers return references into that block, or to
 * shared constants when the kind does not match. Lookups take two routes: `Object::find` and
 * `MemberReader` scan the members per key, while `KeyedMembers` makes one pass and files the
 * members under the places a `KeySet` gives their names. A `KeySet` must outlive the
 * `KeyedMembers` that refer to it.
 */
#include "app/core/json/json_value.h"
#include "app/core/json/json_nodes.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>

#include <cmath>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <string>

namespace json {

namespace {
// Lookups return this very object for an absent member, and `KeyedMembers` compares addresses with
// it to tell an unfilled place from a member that was present with a null value.
const Value kNull;
const QString kEmptyString;
const Array kEmptyArray;
const Object kEmptyObject;

// A part made by code: its own heap block, counted by itself.
template <class N>
struct Boxed final : detail::Owner {
    // The node starts with its owner, so a `Value` that stores only the node's address can still
    // reach the count.
    N node;
    template <class T>
    explicit Boxed(T&& payload) : node{{this}, std::forward<T>(payload)} {
        // `Owner` has no virtual destructor, so the block is cast back to its real type before it
        // is deleted; deleting it as an `Owner` would skip the payload's destructor.
        destroy = [](detail::Owner* o) { delete static_cast<Boxed*>(o); };
    }
};

// JSON has no text for infinities or NaN, so they become 0. Whole numbers below 2^53 in magnitude
// are written as integers: 3.0 gives "3". Others get 17 significant digits, enough to read the
// same double back: 0.1 gives "0.10000000000000001".
Number numberFromDouble(double d) {
    if (!std::isfinite(d)) return Number{"0", true};
    if (d == std::trunc(d) && std::fabs(d) < 9007199254740992.0)
        return Number{QByteArray::number(static_cast<qint64>(d)), true};
    return Number{QByteArray::number(d, 'g', 17), false};
}
}  // namespace

Value::Value(int n) : Value(Number{QByteArray::number(n), true}) {}
Value::Value(qint64 n) : Value(Number{QByteArray::number(n), true}) {}
Value::Value(double d) : Value(numberFromDouble(d)) {}
Value::Value(Number n) {
    // "1234567890123" has 13 characters and stays in the value; one more digit sends it to a heap
    // block.
    if (std::size_t(n.text.size()) <= kShortNumberCapacity) {
        setShortNumber(n.text.constData(), std::size_t(n.text.size()), n.integer);
        return;
    }
    // The box's count starts at one and that count is this value's, so nothing is held here; an
    // extra hold would leak the block.
    setNode(kNumberKind, &(new Boxed<detail::NumberNode>(std::move(n.text)))->node, n.integer ? kInteger : 0);
}
Value::Value(const char* s) : Value(QString::fromUtf8(s)) {}
Value::Value(QString s) { setNode(kStringKind, &(new Boxed<detail::StringNode>(std::move(s)))->node); }
Value::Value(Array a) { setNode(kArrayKind, &(new Boxed<detail::ArrayNode>(std::move(a)))->node); }
Value::Value(Object o) { setNode(kObjectKind, &(new Boxed<detail::ObjectNode>(std::move(o)))->node); }

QByteArray Value::numberText() const {
    if (kind_ == kShortNumberKind) return QByteArray(text_, size_);
    if (kind_ == kNumberKind) return static_cast<const detail::NumberNode*>(node())->value;
    return QByteArray();
}

QByteArrayView Value::numberView() const {
    // For a short number the view points into this value's own bytes, so assigning to the value
    // changes what the view shows.
    if (kind_ == kShortNumberKind) return QByteArrayView(text_, size_);
    if (kind_ == kNumberKind) return QByteArrayView(static_cast<const detail::NumberNode*>(node())->value);
    return QByteArrayView();
}

// "1.0" and "1e3" give nothing even though they are whole, because the test is on how the number
// is written. "9223372036854775808" passes that test but is one past the largest qint64, so the
// conversion fails.
std::optional<qint64> Value::toInt64() const {
    if (!isInteger()) return std::nullopt;
    bool ok = false;
    const qint64 v = numberView().toLongLong(&ok, 10);
    if (!ok) return std::nullopt;
    return v;
}

std::optional<double> Value::toDouble() const {
    if (!isNumber()) return std::nullopt;
    bool ok = false;
    const double d = numberView().toDouble(&ok);
    if (!ok) return std::nullopt;
    return d;
}

const QString& Value::toString() const {
    return kind_ == kStringKind ? static_cast<const detail::StringNode*>(node())->value : kEmptyString;
}

const Array& Value::toArray() const {
    return kind_ == kArrayKind ? static_cast<const detail::ArrayNode*>(node())->value : kEmptyArray;
}

const Object& Value::toObject() const {
    return kind_ == kObjectKind ? static_cast<const detail::ObjectNode*>(node())->value : kEmptyObject;
}

const Value& Value::operator[](QStringView key) const { return toObject().value(key); }

const Value& Value::operator[](const char* key) const {
    const Value* v = toObject().find(key);
    return v ? *v : kNull;
}

// Numbers compare by text, so 1 and 1.0 differ. Objects compare member by member in order, so the
// same members inserted in another order are not equal.
bool Value::operator==(const Value& other) const {
    if (type() != other.type()) return false;
    switch (type()) {
    case Type::Null: return true;
    case Type::Bool: return toBool() == other.toBool();
    case Type::Number: return numberView() == other.numberView();
    case Type::String: return toString() == other.toString();
    case Type::Array: return toArray() == other.toArray();
    case Type::Object: return toObject() == other.toObject();
    }
    return false;
}

QJsonValue Value::toQJson() const {
    switch (type()) {
    case Type::Null: return QJsonValue(QJsonValue::Null);
    case Type::Bool: return QJsonValue(toBool());
    case Type::Number: {
        // Integers are tried first because a double would round those beyond 2^53; integers too
        // long for qint64 fall through to the double.
        if (auto i = toInt64()) return QJsonValue(*i);
        return QJsonValue(toDouble().value_or(0.0));
    }
    case Type::String: return QJsonValue(toString());
    case Type::Array: {
        QJsonArray a;
        for (const auto& e : toArray()) a.append(e.toQJson());
        return a;
    }
    case Type::Object: {
        QJsonObject o;
        // With a repeated key the last member wins here, since `QJsonObject::insert` replaces,
        // whereas `find` gives the first.
        for (const auto& [k, v] : toObject()) o.insert(k, v.toQJson());
        return o;
    }
    }
    return {};
}

Value Value::fromQJson(const QJsonValue& v) {
    switch (v.type()) {
    case QJsonValue::Bool: return Value(v.toBool());
    // Qt reports integers as Double too; `numberFromDouble` turns a whole 5 back into the integer
    // "5".
    case QJsonValue::Double: return Value(v.toDouble());
    case QJsonValue::String: return Value(v.toString());
    case QJsonValue::Array: {
        Array a;
        for (const auto& e : v.toArray()) a.push_back(fromQJson(e));
        return Value(std::move(a));
    }
    case QJsonValue::Object: {
        Object o;
        const QJsonObject qo = v.toObject();
        for (auto it = qo.begin(); it != qo.end(); ++it) o.insert(it.key(), fromQJson(it.value()));
        return Value(std::move(o));
    }
    // Null and Undefined both become null.
    default: return Value();
    }
}

// `n` must be at least the current size. The new block is allocated first, so a failed allocation
// leaves the list as it was.
void detail::MemberList::grow(std::size_t n) {
    auto* grown = static_cast<Member*>(::operator new(n * sizeof(Member)));
    for (std::uint32_t i = 0; i < size_; ++i) new (grown + i) Member(std::move(data_[i]));
    // `clear()` zeroes the size, so it is saved first. It also destroys the moved-from members and
    // frees the old block, unless that lies in an arena.
    const std::uint32_t size = size_;
    clear();
    data_ = grown;
    size_ = size;
    capacity_ = std::uint32_t(n);
}

// Leaves an empty heap list, so `grow` and the assignments can install another block straight
// after.
void detail::MemberList::clear() noexcept {
    for (std::uint32_t i = 0; i < size_; ++i) data_[i].~Member();
    if (!inArena_) ::operator delete(data_);
    data_ = nullptr;
    size_ = capacity_ = 0;
    inArena_ = false;
}

Object::Object(std::initializer_list<Member> members) {
    // Going through `insert` means a repeated key keeps its first position but takes the last
    // value.
    for (const auto& m : members) insert(m.first, m.second);
}

// The pointer goes into the member block: an insert that grows the list, or a remove, can
// invalidate it.
const Value* Object::find(QStringView key) const {
    // Lengths first: most members differ in length, and no string is built or converted.
    const qsizetype n = key.size();
    for (const auto& m : members_)
        if (m.first.size() == n && std::char_traits<char16_t>::compare(reinterpret_cast<const char16_t*>(m.first.constData()),
                                                                         key.utf16(), std::size_t(n)) == 0)
            return &m.second;
    return nullptr;
}

const Value* Object::find(const char* key) const {
    const std::size_t n = std::strlen(key);
    // Beyond ASCII the byte count is not the UTF-16 length ("é" is two bytes but one unit), so the
    // length test below would miss; such keys are converted first.
    for (std::size_t i = 0; i < n; ++i)
        if (static_cast<unsigned char>(key[i]) >= 0x80) return find(QString::fromUtf8(key, qsizetype(n)));
    for (const auto& m : members_) {
        if (std::size_t(m.first.size()) != n) continue;
        const QChar* c = m.first.constData();
        std::size_t i = 0;
        while (i < n && c[i].unicode() == char16_t(key[i])) ++i;
        if (i == n) return &m.second;
    }
    return nullptr;
}

// Each byte is matched against one UTF-16 unit, so the key must be ASCII.
const Value& MemberReader::at(const char* key, std::size_t n) const {
    for (const auto& [name, value] : o_) {
        if (std::size_t(name.size()) != n) continue;
        const char16_t* c = reinterpret_cast<const char16_t*>(name.constData());
        std::size_t j = 0;
        while (j < n && c[j] == char16_t(static_cast<unsigned char>(key[j]))) ++j;
        if (j == n) return value;
    }
    return kNull;
}

const Value& nullValue() { return kNull; }

namespace {
// Length and three characters: enough to tell a record's keys apart; a collision costs a probe.
template <class C>
std::size_t keyHash(const C* c, std::size_t n) {
    // Guards the read of `c[n - 1]`. For "name" the characters mixed in are 'n', 'e' and 'm'. The
    // hash is taken over char, unsigned char and char16_t, and these agree for ASCII keys.
    if (n == 0) return 0;
    std::size_t h = n * 0x9E3779B1u;
    h ^= std::size_t(c[0]) * 0x85EBCA77u;
    h ^= std::size_t(c[n - 1]) * 0xC2B2AE3Du;
    h ^= std::size_t(c[n / 2]) * 0x27D4EB2Fu;
    return h ^ (h >> 15);
}

// The caller has already checked that both lengths are `n`.
template <class C>
bool sameAscii(const C* c, const char* key, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i)
        if (c[i] != C(static_cast<unsigned char>(key[i]))) return false;
    return true;
}
}  // namespace

// The set stores the key pointers, not copies, so the strings must live as long as it does;
// literals do.
KeySet::KeySet(std::initializer_list<const char*> keys) : byKeyId_(new std::atomic<std::int16_t>[detail::kKeptKeys]) {
    if (keys.size() > kMaxKeys) throw std::length_error("json::KeySet: too many keys");
    for (std::size_t i = 0; i < detail::kKeptKeys; ++i) byKeyId_[i].store(-2, std::memory_order_relaxed);
    // At least four slots per key: 20 keys get 128 slots. There is thus always an empty slot,
    // which is what ends the probe loops.
    std::size_t slots = 16;
    while (slots < keys.size() * 4) slots *= 2;
    slots_.resize(slots);
    const std::size_t mask = slots - 1;
    for (const char* key : keys) {
        const std::size_t n = std::strlen(key);
        if (indexOf(key, n) >= 0) continue;  // a repeated key keeps its first place
        std::size_t i = keyHash(key, n) & mask;
        while (slots_[i].key) i = (i + 1) & mask;
        slots_[i] = Slot{key, std::uint32_t(n), int(size_++)};
        byIndex_.push_back(key);
    }
}

int KeySet::indexOf(QStringView key) const {
    const int id = detail::keyId(key);
    return id < 0 ? indexOfText(key) : indexOfKept(id, key);
}

// Absence (-1) is stored as well, so a key outside the set is hashed just once in the usual case.
// Relaxed order is enough: threads that race here compute the same place from slots that no longer
// change.
int KeySet::learn(int id, QStringView key) const {
    const int at = indexOfText(key);
    byKeyId_[std::size_t(id)].store(std::int16_t(at), std::memory_order_relaxed);
    return at;
}

int KeySet::indexOfText(QStringView key) const {
    const auto* c = reinterpret_cast<const char16_t*>(key.utf16());
    const std::size_t n = std::size_t(key.size());
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = keyHash(c, n) & mask; slots_[i].key; i = (i + 1) & mask)
        if (slots_[i].size == n && sameAscii(c, slots_[i].key, n)) return slots_[i].index;
    return -1;
}

int KeySet::indexOf(const char* key, std::size_t n) const {
    const auto* c = reinterpret_cast<const unsigned char*>(key);
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = keyHash(c, n) & mask; slots_[i].key; i = (i + 1) & mask)
        if (slots_[i].size == n && std::memcmp(slots_[i].key, key, n) == 0) return slots_[i].index;
    return -1;
}

KeyedMembers::KeyedMembers(const Object& o, const KeySet& keys) : o_(o), keys_(keys) {
    // A list's records are read after the whole reply was parsed, so their members and the
    // parts they point to are mostly out of the cache: all of the members' lines are asked
    // for at once, and each part as its member is passed, for the reader that reads it next.
    const char* const membersEnd = reinterpret_cast<const char*>(o.end());
    // Steps by 64 bytes, one prefetch per step; an empty object asks for nothing.
    for (const char* line = reinterpret_cast<const char*>(o.begin()); line < membersEnd; line += 64) __builtin_prefetch(line);
    const std::size_t n = keys.size();
    for (std::size_t i = 0; i < n; ++i) found_[i] = &kNull;
    // One snapshot serves the whole pass. A key it does not recognise gets -1 and goes through
    // `keys.indexOf`, which finds the same place more slowly.
    const detail::KeptKeys kept = detail::keptKeys();
    for (const auto& [name, value] : o) {
        switch (value.type()) {
        // `toString()` only works out the address from the value, so the part itself is not read
        // here.
        case Value::Type::String: __builtin_prefetch(&value.toString()); break;
        case Value::Type::Object: __builtin_prefetch(&value.toObject()); break;
        case Value::Type::Array: __builtin_prefetch(&value.toArray()); break;
        default: break;
        }
        const int id = kept.idOf(name.constData(), name.size());
        const int at = id >= 0 ? keys.indexOfKept(id, name) : keys.indexOf(name);
        // The address test lets the first member win even if its value is null: {"a":null,"a":1}
        // gives null for "a".
        if (at >= 0 && found_[at] == &kNull) found_[at] = &value;
    }
}

const Value& KeyedMembers::at(const char* key, std::size_t size) const {
    const int i = keys_.indexOf(key, size);
    if (i < 0) return MemberReader(o_).at(key, size);
    // After a key asked out of turn, the guess resumes behind it: in a set a, b, c, asking for b
    // makes c the next one tried. This changes `next_` without a lock, so an instance belongs to
    // one thread.
    next_ = std::size_t(i) + 1;
    return *found_[i];
}

// An absent member and one that is null look alike here; `find` tells them apart.
const Value& Object::value(QStringView key) const {
    const Value* v = find(key);
    return v ? *v : kNull;
}

Object& Object::insert(QString key, Value v) {
    for (auto& m : members_) {
        if (m.first == key) {
            m.second = std::move(v);
            return *this;
        }
    }
    // Growth moves the members to a new block, so references taken earlier from this object stop
    // being valid.
    members_.emplace_back(std::move(key), std::move(v));
    return *this;
}

// Removes every member with this key, including repeats left by `appendUnchecked`; the rest keep
// their order.
Object& Object::remove(QStringView key) {
    members_.eraseIf([&](const Member& m) { return m.first == key; });
    return *this;
}

QStringList Object::keys() const {
    QStringList out;
    out.reserve(qsizetype(members_.size()));
    for (const auto& m : members_) out << m.first;
    return out;
}

}  // namespace json
