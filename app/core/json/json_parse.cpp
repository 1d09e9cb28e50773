// Parsing and writing over RapidJSON's SAX reader and writer; numbers arrive as raw text.
#include "app/core/json/json_value.h"

// The in-place string scan skips plain runs sixteen bytes at a time (every x86-64 has SSE2).
#if defined(__SSE2__) && !defined(RAPIDJSON_SSE2)
#define RAPIDJSON_SSE2
#endif
#include <rapidjson/error/en.h>
#include <rapidjson/memorystream.h>
#include <rapidjson/reader.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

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

namespace json {

namespace {

// A reply's objects and lists, with their members, share one arena: a pointer bump each
// instead of a heap block each, and nothing to free one by one. The arena goes with the last
// value that holds a part of the reply.
// Where arenas take their blocks: blocks of finished replies are kept (up to a cap) for the
// next ones, so a reply does not fault fresh pages in and hand them back to the system each time.
class ArenaBlocks : public std::pmr::memory_resource {
public:
    static ArenaBlocks& instance() {
        static ArenaBlocks* blocks = new ArenaBlocks;  // never destroyed: an arena may outlive any order of exit
        return *blocks;
    }

private:
    static constexpr std::size_t kKeptBytes = std::size_t(16) << 20;
    static constexpr std::size_t kKeptBlocks = 16;
    static constexpr std::size_t kSmallest = std::size_t(64) << 10;  // smaller blocks are the heap's business
    // Each block starts with its own size, so a kept block can serve a smaller request.
    static constexpr std::size_t kHeader = alignof(std::max_align_t);
    void* do_allocate(std::size_t bytes, std::size_t align) override {
        if (align > kHeader) throw std::bad_alloc();
        if (bytes >= kSmallest) {
            const std::lock_guard<std::mutex> lock(mutex_);
            std::size_t best = kept_.size();
            for (std::size_t i = 0; i < kept_.size(); ++i)
                if (kept_[i].size >= bytes && kept_[i].size <= bytes * 2 &&
                    (best == kept_.size() || kept_[i].size < kept_[best].size))
                    best = i;
            if (best < kept_.size()) {
                char* block = kept_[best].block;
                keptBytes_ -= kept_[best].size;
                kept_.erase(kept_.begin() + std::ptrdiff_t(best));
                return block + kHeader;
            }
        }
        char* block = static_cast<char*>(::operator new(bytes + kHeader));
        std::memcpy(block, &bytes, sizeof bytes);
        return block + kHeader;
    }
    void do_deallocate(void* p, std::size_t, std::size_t) override {
        char* block = static_cast<char*>(p) - kHeader;
        std::size_t size;
        std::memcpy(&size, block, sizeof size);
        if (size >= kSmallest) {
            const std::lock_guard<std::mutex> lock(mutex_);
            if (keptBytes_ + size <= kKeptBytes && kept_.size() < kKeptBlocks) {
                kept_.push_back(Kept{block, size});
                keptBytes_ += size;
                return;
            }
        }
        ::operator delete(block);
    }
    bool do_is_equal(const std::pmr::memory_resource& other) const noexcept override { return this == &other; }

    struct Kept {
        char* block;
        std::size_t size;
    };
    std::mutex mutex_;
    std::vector<Kept> kept_;
    std::size_t keptBytes_ = 0;
};

class ReplyArena {
public:
    explicit ReplyArena(std::size_t firstBlock) : resource_(firstBlock, &ArenaBlocks::instance()) {}
    std::pmr::memory_resource* resource() { return &resource_; }
    // While the parse builds the reply, no other thread sees it: its holds are counted plainly
    // and added to the shared count once at the end.
    void hold() {
        if (building_) ++buildingRefs_;
        else refs_.fetch_add(1, std::memory_order_relaxed);
    }
    void release() {
        if (building_) {
            --buildingRefs_;
            return;
        }
        if (refs_.fetch_sub(1, std::memory_order_acq_rel) == 1) destroy(this);
    }
    // Before any value of the reply leaves the parse.
    void finishBuilding() {
        if (!building_) return;
        refs_.fetch_add(buildingRefs_, std::memory_order_relaxed);
        buildingRefs_ = 0;
        building_ = false;
    }

private:
    // Out of line: inlined, the compiler takes a later hold of a live arena for a use after free.
    [[gnu::noinline]] static void destroy(ReplyArena* arena) { delete arena; }
    std::atomic<std::size_t> refs_{1};
    std::size_t buildingRefs_ = 0;
    bool building_ = true;
    std::pmr::monotonic_buffer_resource resource_;
};

// The allocator of a reply's shared values: each one holds the arena.
template <class T>
struct ArenaAllocator {
    using value_type = T;
    ReplyArena* arena;
    explicit ArenaAllocator(ReplyArena* a) : arena(a) { arena->hold(); }
    ArenaAllocator(const ArenaAllocator& o) : arena(o.arena) { arena->hold(); }
    template <class U>
    ArenaAllocator(const ArenaAllocator<U>& o) : arena(o.arena) {
        arena->hold();
    }
    ArenaAllocator& operator=(const ArenaAllocator&) = delete;
    ~ArenaAllocator() { arena->release(); }
    T* allocate(std::size_t n) { return static_cast<T*>(arena->resource()->allocate(n * sizeof(T), alignof(T))); }
    void deallocate(T*, std::size_t) noexcept {}
    template <class U>
    bool operator==(const ArenaAllocator<U>& o) const {
        return arena == o.arena;
    }
};

}  // namespace

// The parser's own ways of making values.
struct ValueBuilding {
    // An object of keys[i] -> values[i], its members in the arena.
    static Value object(ReplyArena* arena, QString* keys, Value* values, std::size_t n) {
        Object o(arena->resource());
        o.members_.reserve(n);
        for (std::size_t i = 0; i < n; ++i) o.members_.emplace_back(std::move(keys[i]), std::move(values[i]));
        Value v;
        v.data_ = std::allocate_shared<const Object>(ArenaAllocator<Object>(arena), std::move(o));
        return v;
    }
    static Value array(ReplyArena* arena, Value* first, Value* last) {
        Value v;
        v.data_ = std::allocate_shared<const Array>(ArenaAllocator<Array>(arena), std::make_move_iterator(first),
                                                    std::make_move_iterator(last));
        return v;
    }
    static Value number(const char* s, std::size_t n, bool integer) {
        if (n > Value::ShortNumber::kCapacity) return Value(Number{QByteArray(s, qsizetype(n)), integer});
        Value v;
        Value::ShortNumber& shortNumber = v.data_.emplace<Value::ShortNumber>();
        std::memcpy(shortNumber.text, s, n);
        shortNumber.size = std::uint8_t(n);
        shortNumber.integer = integer;
        return v;
    }
};

namespace {

constexpr int kMaxDepth = 512;

bool textIsInteger(const char* s, rapidjson::SizeType n) {
    for (rapidjson::SizeType i = 0; i < n; ++i)
        if (s[i] == '.' || s[i] == 'e' || s[i] == 'E') return false;
    return true;
}

// The offset of the first byte that is not standard UTF-8 (RFC 3629: no overlong forms, no
// surrogates, nothing beyond U+10FFFF), or -1. Checked once over the whole text, eight ASCII
// bytes at a time, so the reader need not check every string byte by byte; a byte outside a
// string that this passes is the reader's syntax error as before.
qsizetype firstInvalidUtf8(QByteArrayView text) {
    const auto* u = reinterpret_cast<const unsigned char*>(text.data());
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        if (i + 8 <= n) {
            std::uint64_t w;
            std::memcpy(&w, u + i, 8);
            if ((w & 0x8080808080808080ull) == 0) {
                i += 8;
                continue;
            }
        }
        const unsigned char c = u[i];
        if (c < 0x80) {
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
        i += length;
    }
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
// ones and the empty one are ordinary strings.
class KeyStore {
public:
    static KeyStore& instance() {
        static KeyStore* store = new KeyStore;  // never destroyed: its strings may outlive any order of exit
        return *store;
    }
    QString key(const char* s, std::size_t n) {
        if (n == 0 || n > kMaxLength) return QString::fromUtf8(s, qsizetype(n));
        const std::lock_guard<std::mutex> lock(mutex_);
        if (auto it = keys_.find(std::string_view(s, n)); it != keys_.end()) return it->second;
        if (keys_.size() >= kMaxKeys) return QString::fromUtf8(s, qsizetype(n));
        const QString text = QString::fromUtf8(s, qsizetype(n));
        auto* chars = new QChar[std::size_t(text.size()) + 1];  // kept for good
        std::copy(text.begin(), text.end(), chars);
        chars[text.size()] = QChar();
        QString kept = QString::fromRawData(chars, text.size());
        keys_.emplace(std::string(s, n), kept);
        return kept;
    }

private:
    static constexpr std::size_t kMaxKeys = 4096;
    static constexpr std::size_t kMaxLength = 64;
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view t) const { return std::hash<std::string_view>{}(t); }
    };
    std::mutex mutex_;
    std::unordered_map<std::string, QString, Hash, std::equal_to<>> keys_;
};

// Replies repeat the same keys in every record, and the same short words as values
// ("EG", "wallet", "Completed"): one QString per such text is shared by every value that
// carries it, so a repeated text costs no allocation.
class TextTable {
public:
    static constexpr rapidjson::SizeType kMaxLength = 32;

    // The shared string of a key.
    QString key(const char* s, rapidjson::SizeType n) {
        if (n > kMaxLength * 2) return QString::fromUtf8(s, qsizetype(n));
        return intern(s, n, true);
    }
    // A shared string for word-like texts (no digits: ids, phones and amounts are unique).
    QString value(const char* s, rapidjson::SizeType n) {
        if (n > kMaxLength || hasDigit(s, n)) return QString::fromUtf8(s, qsizetype(n));
        return intern(s, n, false);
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
    QString intern(const char* s, rapidjson::SizeType n, bool isKey) {
        if (used_ * 2 >= slots_.size()) {
            if (slots_.size() >= kMaxSlots) return lookupOnly(s, n, isKey);
            grow();
        }
        const std::uint32_t h = hashOf(s, n);
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t i = h & mask;; i = (i + 1) & mask) {
            Slot& slot = slots_[i];
            if (slot.hash == 0) {
                slot.hash = h;
                slot.length = n;
                slot.text.assign(s, n);
                slot.shared = isKey ? KeyStore::instance().key(s, n) : QString::fromUtf8(s, qsizetype(n));
                ++used_;
                return slot.shared;
            }
            if (slot.hash == h && slot.length == n && sameBytes(slot.text.data(), s, n)) return slot.shared;
        }
    }
    // A full table still shares what it holds.
    QString lookupOnly(const char* s, rapidjson::SizeType n, bool isKey) {
        const std::uint32_t h = hashOf(s, n);
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t i = h & mask; slots_[i].hash != 0; i = (i + 1) & mask)
            if (slots_[i].hash == h && slots_[i].length == n && sameBytes(slots_[i].text.data(), s, n))
                return slots_[i].shared;
        return isKey ? KeyStore::instance().key(s, n) : QString::fromUtf8(s, qsizetype(n));
    }
    std::size_t used_ = 0;
    std::vector<Slot> slots_;
};

// Builds values bottom-up on one flat stack of pending values (and one of pending keys), so
// deep input never recurses and each list or object is allocated once, at its final size.
struct Builder : rapidjson::BaseReaderHandler<rapidjson::UTF8<>, Builder> {
    std::vector<Value>& values;
    std::vector<QString>& keys;
    ReplyArena* arena = nullptr;
    TextTable texts;
    int depth = 0;
    bool depthExceeded = false;

    Builder(std::vector<Value>& valueStack, std::vector<QString>& keyStack) : values(valueStack), keys(keyStack) {
        values.reserve(64);
        keys.reserve(64);
    }
    bool put(Value v) {
        values.push_back(std::move(v));
        return true;
    }
    bool Null() { return put(Value()); }
    bool Bool(bool b) { return put(Value(b)); }
    bool RawNumber(const char* s, rapidjson::SizeType n, bool) {
        return put(ValueBuilding::number(s, n, textIsInteger(s, n)));
    }
    // Only a \u escape can produce a lone surrogate; input without a backslash needs no check.
    bool escapes = true;
    bool String(const char* s, rapidjson::SizeType n, bool) {
        if (escapes && hasEncodedSurrogate(s, n)) return false;
        return put(Value(texts.value(s, n)));
    }
    bool Key(const char* s, rapidjson::SizeType n, bool) {
        if (escapes && hasEncodedSurrogate(s, n)) return false;
        // The records of a list carry the same keys in the same order: the key the last
        // object had at this place is most often this one.
        const std::size_t at = keys.size() - keysOpen.back();
        if (depth > int(kHintDepths)) {
            keys.push_back(texts.key(s, n));
            return true;
        }
        std::vector<Hint>& hints = hintsByDepth[std::size_t(depth - 1)];
        if (at < hints.size()) {
            Hint& h = hints[at];
            if (h.text.size() == n && sameBytes(h.text.data(), s, n)) {
                keys.push_back(h.key);
                return true;
            }
            keys.push_back(texts.key(s, n));
            h.text.assign(s, n);
            h.key = keys.back();
            return true;
        }
        keys.push_back(texts.key(s, n));
        if (at < kMaxHints) hints.push_back(Hint{std::string(s, n), keys.back()});
        return true;
    }
    struct Hint {
        std::string text;
        QString key;
    };
    static constexpr std::size_t kMaxHints = 64;
    static constexpr std::size_t kHintDepths = 8;  // by nesting depth: a sub-record has its own keys
    std::vector<Hint> hintsByDepth[kHintDepths];
    std::vector<std::size_t> keysOpen{0};  // where the keys of each open object start
    bool open() {
        if (depth >= kMaxDepth) {
            depthExceeded = true;
            return false;
        }
        ++depth;
        return true;
    }
    bool StartObject() {
        keysOpen.push_back(keys.size());
        return open();
    }
    bool StartArray() { return open(); }
    bool EndObject(rapidjson::SizeType n) {
        --depth;
        keysOpen.pop_back();
        const std::size_t first = values.size() - n;
        const std::size_t firstKey = keys.size() - n;
        Value o = ValueBuilding::object(arena, keys.data() + firstKey, values.data() + first, n);
        keys.resize(firstKey);
        values.resize(first);
        return put(std::move(o));
    }
    bool EndArray(rapidjson::SizeType n) {
        --depth;
        const std::size_t first = values.size() - n;
        Value a = ValueBuilding::array(arena, values.data() + first, values.data() + values.size());
        values.resize(first);
        return put(std::move(a));
    }
};

// What one parse needs and the next one on the thread can reuse.
struct ParseScratch {
    std::vector<char> text;
    std::vector<Value> values;
    std::vector<QString> keys;
};
thread_local ParseScratch parseScratch;
constexpr std::size_t kKeptText = std::size_t(4) << 20;
constexpr std::size_t kKeptValues = std::size_t(1) << 16;

using Writer = rapidjson::Writer<rapidjson::StringBuffer>;

void write(Writer& w, const Value& v) {
    switch (v.type()) {
    case Value::Type::Null: w.Null(); break;
    case Value::Type::Bool: w.Bool(v.toBool()); break;
    case Value::Type::Number: {
        const QByteArrayView t = v.numberView();
        w.RawValue(t.data(), rapidjson::SizeType(t.size()), rapidjson::kNumberType);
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
    if (const qsizetype bad = firstInvalidUtf8(text); bad >= 0) {
        ParseResult out;
        out.error = QStringLiteral("%1 at offset %2")
                        .arg(QString::fromUtf8(rapidjson::GetParseError_En(rapidjson::kParseErrorStringInvalidEncoding)))
                        .arg(bad);
        return out;
    }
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
    own.assign(text.data(), text.data() + text.size());
    own.push_back('\0');
    rapidjson::InsituStringStream ms(own.data());
    Builder b(scratch.mine.values, scratch.mine.keys);
    // Sized to the text: a reply's values take two to three times the bytes of their text.
    struct HeldArena {
        ReplyArena* arena;
        ~HeldArena() {
            arena->finishBuilding();
            arena->release();
        }
    } held{new ReplyArena(std::clamp<std::size_t>(std::size_t(text.size()) * 2, 1024, std::size_t(4) << 20))};
    b.arena = held.arena;
    b.escapes = !text.isEmpty() && std::memchr(text.data(), '\\', size_t(text.size())) != nullptr;
    rapidjson::Reader reader;
    // Stop after the root value and check the rest ourselves: the reader would take a NUL
    // byte for the end of the input and ignore whatever follows it.
    // The encoding is checked above, once for the whole text.
    constexpr unsigned kFlags = rapidjson::kParseNumbersAsStringsFlag | rapidjson::kParseIterativeFlag |
                                rapidjson::kParseStopWhenDoneFlag | rapidjson::kParseInsituFlag;
    const rapidjson::ParseResult r = reader.Parse<kFlags>(ms, b);
    held.arena->finishBuilding();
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
    return ParseResult{std::move(b.values.front()), {}};
}

QByteArray serialize(const Value& v) {
    rapidjson::StringBuffer buf;
    Writer w(buf);
    write(w, v);
    return QByteArray(buf.GetString(), qsizetype(buf.GetSize()));
}

}  // namespace json
