#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <cstddef>

// Bytes that must not linger in memory: keys and tokens. A buffer has one owner and is
// zeroed when it is wiped, replaced or destroyed. It cannot be copied, so a wipe never
// misses a copy sharing the data (as QByteArray's implicit sharing would); where several
// owners need one key they share the one buffer through std::shared_ptr<const SecretBytes>.
//
// A `locked` buffer also sits in its own guarded pages kept out of swap (for the few
// long-lived keys: each takes a few pages); a plain one is ordinary heap memory.
class SecretBytes {
public:
    enum class Memory { plain, locked };

    SecretBytes() = default;
    // `size` zero bytes.
    explicit SecretBytes(qsizetype size, Memory memory = Memory::plain);
    ~SecretBytes() { wipe(); }

    SecretBytes(SecretBytes&& other) noexcept;
    SecretBytes& operator=(SecretBytes&& other) noexcept;
    SecretBytes(const SecretBytes&) = delete;
    SecretBytes& operator=(const SecretBytes&) = delete;

    static SecretBytes copyOf(QByteArrayView bytes, Memory memory = Memory::plain);
    static SecretBytes fromUtf8(QStringView text, Memory memory = Memory::plain);
    static SecretBytes random(qsizetype size, Memory memory = Memory::plain);

    // A second buffer with the same bytes, for the rare place that needs its own.
    SecretBytes clone() const;
    // Zeroes and frees the bytes; the buffer is then empty.
    void wipe() noexcept;

    qsizetype size() const { return size_; }
    bool isEmpty() const { return size_ == 0; }
    unsigned char* data() { return data_; }
    const unsigned char* data() const { return data_; }
    // A view for hashing and encryption; valid while this buffer is unchanged.
    QByteArrayView view() const { return QByteArrayView(reinterpret_cast<const char*>(data_), size_); }

    // Copies out, for APIs that need Qt's types (a request body, a store value). The copy
    // is the caller's to keep short-lived.
    QString toUtf8String() const { return QString::fromUtf8(view()); }
    QString toLatin1String() const { return QString::fromLatin1(view()); }

    // In constant time for equal sizes.
    bool operator==(const SecretBytes& other) const;

private:
    unsigned char* data_ = nullptr;
    qsizetype size_ = 0;
    Memory memory_ = Memory::plain;
};

// Zeroes a QByteArray's own bytes and empties it. Only sound for an array that shares
// its data with no other (one this code made and never handed out).
void wipeUnshared(QByteArray& bytes) noexcept;
void wipeUnshared(QString& text) noexcept;
