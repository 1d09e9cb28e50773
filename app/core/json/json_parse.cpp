// Parsing and writing over RapidJSON's SAX reader and writer; numbers arrive as raw text.
#include "app/core/json/json_value.h"
#include "app/core/json/json_nodes.h"

// The in-place string scan skips plain runs sixteen bytes at a time (every x86-64 has SSE2).
#if defined(__SSE2__) && !defined(RAPIDJSON_SSE2)
#define RAPIDJSON_SSE2
#endif
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <QStringDecoder>

#include <rapidjson/error/en.h>
#include <rapidjson/memorystream.h>
#include <rapidjson/reader.h>

#include <algorithm>
#include <atomic>
#include <memory_resource>
#include <mutex>
#include <new>
#include <unordered_map>
#include <cstring>
#include <string>
#include <string_view>
#include <cstdint>
#include <vector>
#include "app/core/json/json_reply_arena.h"

namespace json {
// The reader's stream over the private copy of a reply, read and unescaped in place: the
// reader's own in-place stream, but copied field by field. The reader copies its stream into
// a local at every string and value; loaded as one 16-byte value right after its 8-byte
// stores, the copy missed store forwarding every time.
struct ReplyStream {
    using Ch = char;
    explicit ReplyStream(char* text) noexcept : src_(text), dst_(nullptr), head_(text) {}
    ReplyStream(const ReplyStream& o) noexcept : src_(o.src_), dst_(o.dst_), head_(o.head_) {}
    ReplyStream& operator=(const ReplyStream& o) noexcept {
        src_ = o.src_;
        dst_ = o.dst_;
        head_ = o.head_;
        return *this;
    }
    Ch Peek() const { return *src_; }
    Ch Take() { return *src_++; }
    std::size_t Tell() const { return std::size_t(src_ - head_); }
    void Put(Ch c) { *dst_++ = c; }
    Ch* PutBegin() { return dst_ = src_; }
    std::size_t PutEnd(Ch* begin) const { return std::size_t(dst_ - begin); }
    void Flush() {}
    Ch* Push(std::size_t count) {
        Ch* begin = dst_;
        dst_ += count;
        return begin;
    }
    void Pop(std::size_t count) { dst_ -= count; }
    Ch* src_;
    Ch* dst_;
    Ch* head_;
};
}  // namespace json

namespace rapidjson {
template <>
struct StreamTraits<json::ReplyStream> {
    enum { copyOptimization = 1 };
};

// The plain run of a string (up to a quote, a backslash or a control character), sixteen bytes
// at a time, moved back to where the unescaped text has got to. The private copy has sixteen
// bytes of room past its end, so no load leaves it.
template <>
template <>
inline void GenericReader<UTF8<>, UTF8<>, CrtAllocator>::ScanCopyUnescapedString<json::ReplyStream, json::ReplyStream>(
    json::ReplyStream& is, json::ReplyStream& os) {
    char* const from = is.src_;
    char* p = from;
#if defined(__SSE2__)
    const __m128i quote = _mm_set1_epi8('"');
    const __m128i backslash = _mm_set1_epi8('\\');
    const __m128i control = _mm_set1_epi8(0x1F);
    for (;; p += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i stop = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(bytes, quote), _mm_cmpeq_epi8(bytes, backslash)),
                                          _mm_cmpeq_epi8(_mm_max_epu8(bytes, control), control));
        if (const unsigned mask = unsigned(_mm_movemask_epi8(stop))) {
            p += __builtin_ctz(mask);
            break;
        }
    }
#else
    while (*p != '"' && *p != '\\' && static_cast<unsigned char>(*p) >= 0x20) ++p;
#endif
    const std::size_t length = std::size_t(p - from);
    if (os.dst_ != from) std::memmove(os.dst_, from, length);
    os.dst_ += length;
    is.src_ = p;
}
}  // namespace rapidjson

namespace json {

// The parser's own ways of making values: each points into the reply's arena and holds nothing.
// They fill a null value where it stands (on the builder's stack), field by field: a value made
// elsewhere and copied in would be read back right after its narrow writes, which stalls the
// processor's store forwarding on every value of a reply.
struct ValueBuilding {
    static void borrow(Value& v, Value::Kind kind, detail::Node* node, std::uint8_t flags = 0) {
        v.setNode(kind, node, std::uint8_t(flags | Value::kBorrowed));
    }
    // An object of keys[i] -> values[i], its members in the arena, built in place.
    // The node goes first and its members right after it: a reader that comes to the node
    // finds its first members in the same cache line and the rest in order after it.
    static detail::ObjectNode* object(ReplyArena* arena, QString* keys, Value* values, std::size_t n) {
        bool ownKeys = false;
        for (std::size_t i = 0; i < n; ++i) ownKeys |= keys[i].data_ptr().d_ptr() != nullptr;
        void* at = arena->objectSlot(ownKeys);
        Object::Member* members = nullptr;
        if (n) members = static_cast<Object::Member*>(arena->resource()->allocate(n * sizeof(Object::Member), alignof(Object::Member)));
        for (std::size_t i = 0; i < n; ++i) new (members + i) Object::Member(std::move(keys[i]), std::move(values[i]));
        return new (at) detail::ObjectNode{detail::Node{arena}, Object(members, std::uint32_t(n))};
    }
    static void object(Value& v, detail::ObjectNode* node) { borrow(v, Value::kObjectKind, node); }
    static detail::ArrayNode* array(ReplyArena* arena, Value* first, Value* last) {
        return arena->array(Array(std::make_move_iterator(first), std::make_move_iterator(last)));
    }
    static void array(Value& v, detail::ArrayNode* node) { borrow(v, Value::kArrayKind, node); }
    static void string(Value& v, detail::StringNode* node) { borrow(v, Value::kStringKind, node); }
    static bool isShortNumber(std::size_t n) { return n <= Value::kShortNumberCapacity; }
    static void shortNumber(Value& v, const char* s, std::size_t n, bool integer) { v.setShortNumber(s, n, integer); }
    static void number(Value& v, detail::NumberNode* node, bool integer) {
        borrow(v, Value::kNumberKind, node, integer ? Value::kInteger : 0);
    }
};

namespace {

constexpr int kMaxDepth = 512;

bool textIsInteger(const char* s, rapidjson::SizeType n) {
    for (rapidjson::SizeType i = 0; i < n; ++i)
        if (s[i] == '.' || s[i] == 'e' || s[i] == 'E') return false;
    return true;
}

// Copies the text to `out` and checks it on the way, in one pass: the offset of the first
// byte that is not standard UTF-8 (RFC 3629: no overlong forms, no surrogates, nothing beyond
// U+10FFFF), or -1; `backslash` tells whether the text has one (an escape). ASCII goes sixteen
// bytes at a time, so the reader need not check every string byte by byte; a byte outside a
// string that this passes is the reader's syntax error as before.
qsizetype copyCheckedUtf8(QByteArrayView text, char* out, bool& backslash) {
    const auto* u = reinterpret_cast<const unsigned char*>(text.data());
    const qsizetype n = text.size();
    qsizetype i = 0;
    bool escapes = false;
#if defined(__SSE2__)
    const __m128i slash = _mm_set1_epi8('\\');
#endif
    while (i < n) {
#if defined(__SSE2__)
        if (i + 16 <= n) {
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(u + i));
            const unsigned high = unsigned(_mm_movemask_epi8(bytes));
            if (high == 0) {
                _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), bytes);
                escapes |= _mm_movemask_epi8(_mm_cmpeq_epi8(bytes, slash)) != 0;
                i += 16;
                continue;
            }
            // The ASCII bytes before the first that is not.
            const qsizetype plain = qsizetype(__builtin_ctz(high));
            for (qsizetype k = 0; k < plain; ++k) {
                out[i + k] = char(u[i + k]);
                escapes |= u[i + k] == '\\';
            }
            i += plain;
        }
#else
        if (i + 8 <= n) {
            std::uint64_t w;
            std::memcpy(&w, u + i, 8);
            if ((w & 0x8080808080808080ull) == 0) {
                std::memcpy(out + i, &w, 8);
                for (int k = 0; k < 8; ++k) escapes |= u[i + k] == '\\';
                i += 8;
                continue;
            }
        }
#endif
        const unsigned char c = u[i];
        if (c < 0x80) {
            out[i] = char(c);
            escapes |= c == '\\';
            ++i;
            continue;
        }
        int length = 0;
        unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
        if (c >= 0xC2 && c <= 0xDF) length = 2;
        else if (c == 0xE0) length = 3, low = 0xA0;
        else if ((c >= 0xE1 && c <= 0xEC) || c == 0xEE || c == 0xEF) length = 3;
        else if (c == 0xED) length = 3, high = 0x9F;
        else if (c == 0xF0) length = 4, low = 0x90;
        else if (c >= 0xF1 && c <= 0xF3) length = 4;
        else if (c == 0xF4) length = 4, high = 0x8F;
        else return i;
        if (i + length > n || u[i + 1] < low || u[i + 1] > high) return i;
        for (int k = 2; k < length; ++k)
            if (u[i + k] < 0x80 || u[i + k] > 0xBF) return i;
        for (int k = 0; k < length; ++k) out[i + k] = char(u[i + k]);
        i += length;
    }
    backslash = escapes;
    return -1;
}

// An escape of a lone UTF-16 surrogate reaches us as its 3-byte encoding (ED A0..BF xx),
// which is no valid UTF-8; refuse it rather than let it become U+FFFD.
bool hasEncodedSurrogate(const char* s, rapidjson::SizeType n) {
    const char* end = s + n;
    for (const char* p = s; (p = static_cast<const char*>(std::memchr(p, '\xED', size_t(end - p)))); ++p)
        if (p + 1 < end && static_cast<unsigned char>(p[1]) >= 0xA0) return true;
    return false;
}

// Equal bytes, compared in place: keys and words are short, and a call to memcmp costs more
// than the comparison.
inline bool sameBytes(const char* a, const char* b, std::size_t n) {
    for (; n >= 8; a += 8, b += 8, n -= 8) {
        std::uint64_t x, y;
        std::memcpy(&x, a, 8);
        std::memcpy(&y, b, 8);
        if (x != y) return false;
    }
    for (; n > 0; --n)
        if (*a++ != *b++) return false;
    return true;
}

// The keys of every reply, kept for the life of the process: a program speaks a bounded set of
// keys, and a string that never goes away is copied and dropped without touching a shared count
// (one per member otherwise, made and dropped again with every reply). Keys past the cap, long
// ones and the empty one are ordinary strings. Each kept key has a number, written before its
// characters in one block, so a reader's key set finds a member's key by its number instead of
// comparing its text.
class KeyStore {
public:
    static constexpr std::size_t kMaxKeys = detail::kKeptKeys;
    static constexpr std::size_t kMaxLength = 64;
    static KeyStore& instance() {
        static KeyStore* store = [] {
            auto* made = new KeyStore;  // never destroyed: its strings may outlive any order of exit
            made_.store(made, std::memory_order_release);
            return made;
        }();
        return *store;
    }
    // The store once a key was kept, without the guard of a first use.
    static const KeyStore* ifMade() { return made_.load(std::memory_order_acquire); }
    QString key(const char* s, std::size_t n) {
        if (n == 0 || n > kMaxLength) return QString::fromUtf8(s, qsizetype(n));
        const std::lock_guard<std::mutex> lock(mutex_);
        if (auto it = keys_.find(std::string_view(s, n)); it != keys_.end()) return it->second;
        if (keys_.size() >= kMaxKeys) return QString::fromUtf8(s, qsizetype(n));
        const QString text = QString::fromUtf8(s, qsizetype(n));
        const std::uint32_t id = std::uint32_t(keys_.size());
        // Header (number, length), then the characters and a terminating zero, 8-byte aligned.
        const std::size_t bytes = (kHeader + (std::size_t(text.size()) + 1) * sizeof(QChar) + 7) & ~std::size_t(7);
        char* at = block_ + used_;
        const std::uint32_t header[2] = {id, std::uint32_t(text.size())};
        std::memcpy(at, header, sizeof header);
        auto* chars = reinterpret_cast<QChar*>(at + kHeader);
        std::copy(text.begin(), text.end(), chars);
        chars[text.size()] = QChar();
        starts_[id] = chars;
        used_ += bytes;  // release: a reader that sees the new end sees the header written
        end_.store(block_ + used_, std::memory_order_release);
        QString kept = QString::fromRawData(chars, text.size());
        keys_.emplace(std::string(s, n), kept);
        return kept;
    }
    // The kept keys as of now (see detail::KeptKeys).
    detail::KeptKeys kept() const { return detail::KeptKeys{block_, end_.load(std::memory_order_acquire), starts_}; }

private:
    static constexpr std::size_t kHeader = 8;
    static constexpr std::size_t kBlockBytes = kMaxKeys * ((kHeader + (kMaxLength + 1) * sizeof(QChar) + 7) & ~std::size_t(7));
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view t) const { return std::hash<std::string_view>{}(t); }
    };
    std::mutex mutex_;
    std::unordered_map<std::string, QString, Hash, std::equal_to<>> keys_;
    // One block for every kept key: reserved whole, its pages touched only as keys arrive.
    char* const block_ = static_cast<char*>(::operator new(kBlockBytes));
    std::size_t used_ = 0;
    std::atomic<const char*> end_{block_};
    const QChar* starts_[kMaxKeys] = {};
    static inline std::atomic<const KeyStore*> made_{nullptr};
};

// Replies repeat the same keys in every record, and the same short words as values
// ("EG", "wallet", "Completed"): one QString per such text is shared by every value that
// carries it, so a repeated text costs no allocation.
class TextTable {
public:
    static constexpr rapidjson::SizeType kMaxLength = 32;

    explicit TextTable(ReplyArena* arena) : arena_(arena) {}

    // The shared string of a key.
    QString key(const char* s, rapidjson::SizeType n) {
        if (n > kMaxLength * 2) return QString::fromUtf8(s, qsizetype(n));
        if (Slot* slot = intern(s, n, true)) return slot->shared;
        return KeyStore::instance().key(s, n);
    }
    // A text value: one shared part for word-like texts (no digits: ids, phones and amounts
    // are unique), which every value that carries the text points to.
    detail::StringNode* value(const char* s, rapidjson::SizeType n) {
        if (n > kMaxLength || hasDigit(s, n)) return arena_->text(s, n);
        Slot* slot = intern(s, n, false);
        if (!slot) return arena_->text(s, n);
        if (!slot->node) slot->node = arena_->string(slot->shared);
        return slot->node;
    }

private:
    // Starts small and doubles at half full, so a short reply pays for a short table; a
    // table at its cap stops sharing.
    static constexpr std::size_t kFirstSlots = 64;
    static constexpr std::size_t kMaxSlots = 8192;
    struct Slot {
        std::uint32_t hash = 0;
        std::uint32_t length = 0;
        std::string text;
        QString shared;
        detail::StringNode* node = nullptr;  // the text as a value, once it is one
    };
    static bool hasDigit(const char* s, rapidjson::SizeType n) {
        for (rapidjson::SizeType i = 0; i < n; ++i)
            if (unsigned(s[i] - '0') < 10u) return true;
        return false;
    }
    // Length, the first eight bytes and the last two: enough to tell a reply's keys and
    // words apart; a collision only costs a probe.
    static std::uint32_t hashOf(const char* s, rapidjson::SizeType n) {
        std::uint64_t head = 0;
        std::memcpy(&head, s, std::min<std::size_t>(n, 8));
        std::uint64_t h = head * 0x9E3779B97F4A7C15ull;
        if (n > 8) h ^= (std::uint64_t(static_cast<unsigned char>(s[n - 1])) << 8 | static_cast<unsigned char>(s[n - 2])) *
                        0xC2B2AE3D27D4EB4Full;
        h ^= n;
        return std::uint32_t(h >> 32) | 1u;  // 0 marks an empty slot
    }
    void grow() {
        std::vector<Slot> old = std::move(slots_);
        slots_.clear();
        slots_.resize(old.empty() ? kFirstSlots : old.size() * 2);
        const std::size_t mask = slots_.size() - 1;
        for (Slot& o : old) {
            if (o.hash == 0) continue;
            std::size_t i = o.hash & mask;
            while (slots_[i].hash != 0) i = (i + 1) & mask;
            slots_[i] = std::move(o);
        }
    }
    // The text's slot, made on first sight; none when a full table does not hold it.
    Slot* intern(const char* s, rapidjson::SizeType n, bool isKey) {
        const bool full = used_ * 2 >= slots_.size() && slots_.size() >= kMaxSlots;
        if (!full && used_ * 2 >= slots_.size()) grow();
        const std::uint32_t h = hashOf(s, n);
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t i = h & mask;; i = (i + 1) & mask) {
            Slot& slot = slots_[i];
            if (slot.hash == 0) {
                if (full) return nullptr;  // a full table still shares what it holds
                slot.hash = h;
                slot.length = n;
                slot.text.assign(s, n);
                slot.shared = isKey ? KeyStore::instance().key(s, n) : QString::fromUtf8(s, qsizetype(n));
                ++used_;
                return &slot;
            }
            if (slot.hash == h && slot.length == n && sameBytes(slot.text.data(), s, n)) return &slot;
        }
    }
    ReplyArena* arena_;
    std::size_t used_ = 0;
    std::vector<Slot> slots_;
};

// A stack of pending values or keys. A finished list or object takes its elements off the top
// by moving each out; the moved-from elements hold nothing and are dropped without a destructor.
template <class T>
class BuildStack {
public:
    BuildStack() = default;
    BuildStack(const BuildStack&) = delete;
    BuildStack& operator=(const BuildStack&) = delete;
    BuildStack(BuildStack&& other) noexcept { take(other); }
    BuildStack& operator=(BuildStack&& other) noexcept {
        if (this != &other) {
            release();
            take(other);
        }
        return *this;
    }
    ~BuildStack() { release(); }

    template <class... A>
    T& push(A&&... args) {
        if (size_ == capacity_) grow(capacity_ ? capacity_ * 2 : 64);
        T* at = new (data_ + size_) T(std::forward<A>(args)...);
        ++size_;
        return *at;
    }
    // The top n elements, given up: the caller moves each of them out.
    T* takeTop(std::size_t n) {
        size_ -= n;
        return data_ + size_;
    }
    void reserve(std::size_t n) {
        if (n > capacity_) grow(n);
    }
    void clear() {
        for (std::size_t i = 0; i < size_; ++i) data_[i].~T();
        size_ = 0;
    }
    std::size_t size() const { return size_; }
    std::size_t capacity() const { return capacity_; }
    T& front() { return data_[0]; }
    T& back() { return data_[size_ - 1]; }

private:
    [[gnu::noinline]] void grow(std::size_t n) {
        T* grown = static_cast<T*>(::operator new(n * sizeof(T)));
        for (std::size_t i = 0; i < size_; ++i) {
            new (grown + i) T(std::move(data_[i]));
            data_[i].~T();
        }
        ::operator delete(data_);
        data_ = grown;
        capacity_ = n;
    }
    void take(BuildStack& other) {
        data_ = other.data_;
        size_ = other.size_;
        capacity_ = other.capacity_;
        other.data_ = nullptr;
        other.size_ = other.capacity_ = 0;
    }
    void release() {
        clear();
        ::operator delete(data_);
        data_ = nullptr;
        capacity_ = 0;
    }
    T* data_ = nullptr;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
};

// Builds values bottom-up on one flat stack of pending values (and one of pending keys), so
// each list or object is allocated once, at its final size.
struct Builder : rapidjson::BaseReaderHandler<rapidjson::UTF8<>, Builder> {
    BuildStack<Value>& values;
    BuildStack<QString>& keys;
    ReplyArena* arena;
    TextTable texts;
    bool depthExceeded = false;

    Builder(BuildStack<Value>& valueStack, BuildStack<QString>& keyStack, ReplyArena* replyArena)
        : values(valueStack), keys(keyStack), arena(replyArena), texts(replyArena) {
        values.reserve(64);
        keys.reserve(64);
    }
    bool Null() {
        values.push();
        return true;
    }
    bool Bool(bool b) {
        values.push(b);
        return true;
    }
    bool RawNumber(const char* s, rapidjson::SizeType n, bool) {
        const bool integer = textIsInteger(s, n);
        if (ValueBuilding::isShortNumber(n)) {
            ValueBuilding::shortNumber(values.push(), s, n, integer);
        } else {
            detail::NumberNode* node = arena->number(QByteArray(s, qsizetype(n)));
            ValueBuilding::number(values.push(), node, integer);
        }
        return true;
    }
    // Only a \u escape can produce a lone surrogate; input without a backslash needs no check.
    bool escapes = true;
    bool String(const char* s, rapidjson::SizeType n, bool) {
        if (escapes && hasEncodedSurrogate(s, n)) return false;
        detail::StringNode* node = texts.value(s, n);
        ValueBuilding::string(values.push(), node);
        return true;
    }
    bool Key(const char* s, rapidjson::SizeType n, bool) {
        if (escapes && hasEncodedSurrogate(s, n)) return false;
        // The records of a list carry the same keys in the same order: the key the last
        // object in the same place had at this position is most often this one.
        const Open& object = opened.back();
        const std::size_t at = keys.size() - object.keysStart;
        if (opened.size() > kHintDepths) {
            keys.push(texts.key(s, n));
            return true;
        }
        std::vector<Hint>& hints = hintsByPlace[(opened.size() - 1) * kHintPlaces + object.place];
        if (at < hints.size()) {
            Hint& h = hints[at];
            if (h.text.size() == n && sameBytes(h.text.data(), s, n)) {
                keys.push(h.key);
                return true;
            }
            keys.push(texts.key(s, n));
            h.text.assign(s, n);
            h.key = keys.back();
            return true;
        }
        keys.push(texts.key(s, n));
        if (at < kMaxHints) hints.push_back(Hint{std::string(s, n), keys.back()});
        return true;
    }
    struct Hint {
        std::string text;
        QString key;
    };
    static constexpr std::size_t kMaxHints = 64;
    // Hints by an object's place: its nesting depth, and which child of its parent object it
    // is (the elements of a list share one place). A record's sub-records ("settlement",
    // "follow_up") then each keep their own keys instead of taking turns at one depth.
    static constexpr std::size_t kHintDepths = 8;
    static constexpr std::size_t kHintPlaces = 4;
    std::vector<Hint> hintsByPlace[kHintDepths * kHintPlaces];
    // The open lists and objects, innermost last; their count is the nesting depth.
    struct Open {
        bool list;
        std::size_t place;      // an object's place among its depth's hints
        std::size_t keysStart;  // where an object's keys start on the key stack
        std::size_t children = 0;  // lists and objects begun inside it so far
    };
    std::vector<Open> opened;
    bool open(bool list) {
        if (opened.size() >= std::size_t(kMaxDepth)) {
            depthExceeded = true;
            return false;
        }
        // The elements of a list share one place; an object's children each have their own.
        std::size_t place = 0;
        if (!opened.empty() && !opened.back().list) place = std::min(opened.back().children++, kHintPlaces - 1);
        opened.push_back(Open{list, place, keys.size()});
        return true;
    }
    bool StartObject() { return open(false); }
    bool StartArray() { return open(true); }
    bool EndObject(rapidjson::SizeType n) {
        opened.pop_back();
        QString* k = keys.takeTop(n);
        Value* v = values.takeTop(n);
        detail::ObjectNode* node = ValueBuilding::object(arena, k, v, n);
        ValueBuilding::object(values.push(), node);
        return true;
    }
    bool EndArray(rapidjson::SizeType n) {
        opened.pop_back();
        Value* v = values.takeTop(n);
        detail::ArrayNode* node = ValueBuilding::array(arena, v, v + n);
        ValueBuilding::array(values.push(), node);
        return true;
    }
};

// What one parse needs and the next one on the thread can reuse.
struct ParseScratch {
    std::vector<char> text;
    BuildStack<Value> values;
    BuildStack<QString> keys;
};
thread_local ParseScratch parseScratch;
constexpr std::size_t kKeptText = std::size_t(4) << 20;
constexpr std::size_t kKeptValues = std::size_t(1) << 16;

}  // namespace

detail::KeptKeys detail::keptKeys() {
    const KeyStore* store = KeyStore::ifMade();
    return store ? store->kept() : detail::KeptKeys{};
}

int detail::keyId(QStringView key) { return keptKeys().idOf(key.data(), key.size()); }

ParseResult parse(QByteArrayView text) {
    // Parsed in place in a private copy: strings and numbers are read where they stand
    // instead of being copied out character by character. The copy and the builder's stacks
    // stay with the thread for the next reply (while they are small), so a reply costs no
    // fresh pages and no regrowth.
    struct GiveBack {
        ParseScratch mine = std::move(parseScratch);
        ~GiveBack() {
            mine.values.clear();
            mine.keys.clear();
            if (mine.text.capacity() <= kKeptText) parseScratch.text = std::move(mine.text);
            if (mine.values.capacity() <= kKeptValues) parseScratch.values = std::move(mine.values);
            if (mine.keys.capacity() <= kKeptValues) parseScratch.keys = std::move(mine.keys);
        }
    } scratch;
    std::vector<char>& own = scratch.mine.text;
    // Grown, never shrunk: only new room is filled before the copy writes over it. Sixteen
    // bytes of room follow the end, for the string scan's loads.
    if (own.size() < std::size_t(text.size()) + 17) own.resize(std::size_t(text.size()) + 17);
    bool backslash = false;
    if (const qsizetype bad = copyCheckedUtf8(text, own.data(), backslash); bad >= 0) {
        ParseResult out;
        out.error = QStringLiteral("%1 at offset %2")
                        .arg(QString::fromUtf8(rapidjson::GetParseError_En(rapidjson::kParseErrorStringInvalidEncoding)))
                        .arg(bad);
        return out;
    }
    own[std::size_t(text.size())] = '\0';
    ReplyStream ms(own.data());
    // Sized to the text: a reply's values take about twice the bytes of their text. The
    // values built point into the arena without holding it; the parse holds it until the
    // result, a copy of the root, takes its own hold.
    struct HeldArena {
        ReplyArena* arena;
        ~HeldArena() { arena->release(); }
    } held{new ReplyArena(std::clamp<std::size_t>(std::size_t(text.size()) * 2, 1024, std::size_t(4) << 20), std::size_t(text.size()))};
    Builder b(scratch.mine.values, scratch.mine.keys, held.arena);
    b.escapes = backslash;
    rapidjson::Reader reader;
    // Stop after the root value and check the rest ourselves: the reader would take a NUL
    // byte for the end of the input and ignore whatever follows it.
    // The encoding is checked above, once for the whole text.
    constexpr unsigned kFlags = rapidjson::kParseNumbersAsStringsFlag |
                                rapidjson::kParseStopWhenDoneFlag | rapidjson::kParseInsituFlag;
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
    const Value& root = b.values.front();
    return ParseResult{root, {}};
}

}  // namespace json
