/*
 * Owns secret bytes in one buffer and zeroes them before the memory is released. Every way of
 * making a non-empty buffer goes through the sized constructor, and so through allocateSecret,
 * except a move, which only takes over another object's pointer. The memory kind chosen there has
 * to stay with the pointer, because wipe uses it to pick the matching release. An empty object has
 * a null pointer and size 0.
 */
#include "app/core/storage/secret_bytes.h"

#include <sodium.h>

#include <cstring>
#include <new>
#include <utility>

namespace {

unsigned char* allocateSecret(qsizetype size, SecretBytes::Memory memory) {
    if (size <= 0) return nullptr;
    if (memory == SecretBytes::Memory::locked) {
        if (sodium_init() < 0) throw std::bad_alloc();
        // Guard pages around the bytes, kept out of swap where the system allows.
        void* p = sodium_malloc(size_t(size));
        if (!p) throw std::bad_alloc();
        return static_cast<unsigned char*>(p);
    }
    return new unsigned char[size_t(size)];
}

}  // namespace

SecretBytes::SecretBytes(qsizetype size, Memory memory)
    : data_(allocateSecret(size, memory)), size_(size > 0 ? size : 0), memory_(memory) {
    // Neither allocator hands back zeroed memory.
    if (data_) std::memset(data_, 0, size_t(size_));
}

SecretBytes::SecretBytes(SecretBytes&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)), size_(std::exchange(other.size_, 0)), memory_(other.memory_) {}

SecretBytes& SecretBytes::operator=(SecretBytes&& other) noexcept {
    if (this != &other) {
        // The old bytes are zeroed before their pointer is overwritten; without the self check
        // this would destroy the value being moved.
        wipe();
        data_ = std::exchange(other.data_, nullptr);
        size_ = std::exchange(other.size_, 0);
        memory_ = other.memory_;
    }
    return *this;
}

SecretBytes SecretBytes::copyOf(QByteArrayView bytes, Memory memory) {
    SecretBytes out(bytes.size(), memory);
    if (!bytes.isEmpty()) std::memcpy(out.data_, bytes.data(), size_t(bytes.size()));
    return out;
}

SecretBytes SecretBytes::fromUtf8(QStringView text, Memory memory) {
    QByteArray utf8 = text.toUtf8();
    SecretBytes out = copyOf(utf8, memory);
    wipeUnshared(utf8);
    return out;
}

SecretBytes SecretBytes::random(qsizetype size, Memory memory) {
    // Needed here too, since a plain buffer is allocated without initialising libsodium.
    if (sodium_init() < 0) throw std::bad_alloc();
    SecretBytes out(size, memory);
    if (out.data_) randombytes_buf(out.data_, size_t(out.size_));
    return out;
}

SecretBytes SecretBytes::clone() const { return copyOf(view(), memory_); }

void SecretBytes::wipe() noexcept {
    if (!data_) return;
    if (memory_ == Memory::locked) {
        sodium_free(data_);  // zeroes, unlocks and frees
    } else {
        sodium_memzero(data_, size_t(size_));
        delete[] data_;
    }
    data_ = nullptr;
    size_ = 0;
}

bool SecretBytes::operator==(const SecretBytes& other) const {
    // Only the comparison of contents is constant-time; a length mismatch returns at once, and the
    // memory kind is not compared.
    if (size_ != other.size_) return false;
    if (size_ == 0) return true;
    return sodium_memcmp(data_, other.data_, size_t(size_)) == 0;
}

void wipeUnshared(QByteArray& bytes) noexcept {
    if (!bytes.isEmpty() && !bytes.isDetached()) {
        bytes.clear();  // someone else holds these bytes; wiping ours would copy them first
        return;
    }
    if (!bytes.isEmpty()) sodium_memzero(bytes.data(), size_t(bytes.size()));
    bytes.clear();
}

void wipeUnshared(QString& text) noexcept {
    // The size counts UTF-16 units of two bytes each, so 10 units zero 20 bytes.
    if (!text.isEmpty() && text.isDetached()) sodium_memzero(text.data(), size_t(text.size()) * sizeof(QChar));
    text.clear();
}
