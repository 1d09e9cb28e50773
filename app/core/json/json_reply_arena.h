#pragma once

// The arena a reply's parts live in, and where arenas take their blocks; only the parser
// includes it, so it stays in the parser's optimised translation unit.

#include "app/core/json/json_nodes.h"
#include "app/core/json/json_value.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <QStringDecoder>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <memory_resource>
#include <mutex>
#include <new>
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

// The parts of a reply that own something beyond the arena (a text's characters, a list's
// elements), in chunks of the arena, so that the arena's end releases them without a walk over
// the reply's tree.
template <class T>
class PartList {
public:
    template <class... A>
    T* add(std::pmr::memory_resource* resource, A&&... args) {
        return new (slot(resource)) T{std::forward<A>(args)...};
    }
    // Room for one part, which the caller builds there at once.
    void* slot(std::pmr::memory_resource* resource) {
        if (!head_ || head_->used == kPerChunk) {
            auto* chunk = static_cast<Chunk*>(resource->allocate(sizeof(Chunk), alignof(Chunk)));
            chunk->next = head_;
            chunk->used = 0;
            head_ = chunk;
        }
        return head_->slots[head_->used++];
    }
    void destroyAll() {
        for (Chunk* c = head_; c; c = c->next)
            for (std::size_t i = 0; i < c->used; ++i) std::launder(reinterpret_cast<T*>(c->slots[i]))->~T();
        head_ = nullptr;
    }

private:
    static constexpr std::size_t kPerChunk = 64;
    struct Chunk {
        Chunk* next;
        std::size_t used;
        alignas(T) unsigned char slots[kPerChunk][sizeof(T)];
    };
    Chunk* head_ = nullptr;
};

// UTF-8 to UTF-16 at `out`, ASCII sixteen bytes at a time; the end of what was written.
char16_t* widenUtf8(const char* s, std::size_t n, char16_t* out) {
    std::size_t i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    for (; i + 16 <= n; i += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
        if (_mm_movemask_epi8(bytes)) break;
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_unpacklo_epi8(bytes, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i + 8), _mm_unpackhi_epi8(bytes, zero));
    }
#endif
    for (; i < n && static_cast<unsigned char>(s[i]) < 0x80; ++i) out[i] = char16_t(s[i]);
    if (i == n) return out + n;
    // The rest starts at a character's first byte. As with QString::fromUtf8, a U+FEFF that
    // begins the text is dropped and any later one kept.
    QStringDecoder decoder(QStringDecoder::Utf8, i == 0 ? QStringConverter::Flag::Stateless
                                                        : QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
    QChar* end = decoder.appendToBuffer(reinterpret_cast<QChar*>(out + i), QByteArrayView(s + i, qsizetype(n - i)));
    return reinterpret_cast<char16_t*>(end);
}

class ReplyArena : public detail::Owner {
public:
    ReplyArena(std::size_t firstBlock, std::size_t replyBytes)
        : resource_(firstBlock, &ArenaBlocks::instance()), firstTextBlock_(std::min(kTextBlockChars, replyBytes + 1)) {
        destroy = &end;
    }
    std::pmr::memory_resource* resource() { return &resource_; }
    detail::StringNode* string(QString text) { return strings_.add(&resource_, detail::Node{this}, std::move(text)); }
    // A text of the reply. Its characters go into the reply's current text block, which the
    // text and every copy of it share, one count on the block each, instead of a heap block
    // per text. The text in the reply itself holds no count: the arena holds one per block
    // and never destroys these texts. Empty and long texts are ordinary strings.
    detail::StringNode* text(const char* s, std::size_t n) {
        if (n == 0 || n > kLongText) return string(QString::fromUtf8(s, qsizetype(n)));
        if (std::size_t(blockEnd_ - blockAt_) < n + 1) newTextBlock(n + 1);
        char16_t* at = blockAt_;
        char16_t* end = widenUtf8(s, n, at);
        *end = u'\0';  // QString's characters end in a zero
        blockAt_ = end + 1;
        void* slot = resource_.allocate(sizeof(detail::StringNode), alignof(detail::StringNode));
        return new (slot) detail::StringNode{detail::Node{this}, QString(QStringPrivate(block_, at, qsizetype(end - at)))};
    }
    detail::NumberNode* number(QByteArray text) { return numbers_.add(&resource_, detail::Node{this}, std::move(text)); }
    detail::ArrayNode* array(Array items) { return arrays_.add(&resource_, detail::Node{this}, std::move(items)); }
    // Objects live in the arena with nothing to release, unless a key of theirs is an ordinary string.
    void* objectSlot(bool ownKeys) {
        if (ownKeys) return objectsWithKeys_.slot(&resource_);
        return resource_.allocate(sizeof(detail::ObjectNode), alignof(detail::ObjectNode));
    }

private:
    // Out of line: inlined, the compiler takes a later hold of a live arena for a use after free.
    [[gnu::noinline]] static void end(detail::Owner* owner) {
        auto* arena = static_cast<ReplyArena*>(owner);
        arena->objectsWithKeys_.destroyAll();
        arena->arrays_.destroyAll();
        arena->strings_.destroyAll();
        arena->numbers_.destroyAll();
        arena->textBlocks_.destroyAll();
        delete arena;
    }
    // Texts up to this many bytes share blocks of this many characters, which is at most what
    // one kept text holds alive. The first block is no larger than the reply: its texts
    // never need more characters than it has bytes.
    static constexpr std::size_t kLongText = 1024;
    static constexpr std::size_t kTextBlockChars = 8192;
    void newTextBlock(std::size_t atLeast) {
        const std::size_t chars = std::max(atLeast, block_ ? kTextBlockChars : firstTextBlock_);
        auto [header, data] = QTypedArrayData<char16_t>::allocate(qsizetype(chars));
        if (!header) throw std::bad_alloc();
        textBlocks_.add(&resource_, header);
        block_ = header;
        blockAt_ = data;
        blockEnd_ = data + chars;
    }
    // The arena's count on a text block, dropped at its end: the block goes with the last
    // text that shares it.
    struct TextBlock {
        QTypedArrayData<char16_t>* header;
        ~TextBlock() {
            if (!header->deref()) QTypedArrayData<char16_t>::deallocate(header);
        }
    };
    std::pmr::monotonic_buffer_resource resource_;
    std::size_t firstTextBlock_;
    QTypedArrayData<char16_t>* block_ = nullptr;
    char16_t* blockAt_ = nullptr;
    char16_t* blockEnd_ = nullptr;
    PartList<TextBlock> textBlocks_;
    PartList<detail::StringNode> strings_;
    PartList<detail::NumberNode> numbers_;
    PartList<detail::ArrayNode> arrays_;
    PartList<detail::ObjectNode> objectsWithKeys_;
};

}  // namespace

}  // namespace json
