/*
 * Turns the map of values into encrypted file bytes and back. seal() encodes the map as CBOR, then
 * encrypts it with XChaCha20-Poly1305 behind a header of magic, version, key check and nonce.
 * open() checks that header in order, decrypts, and decodes the CBOR strictly, reporting file
 * problems as an OpenError; a wrong key size or a failed sodium start throws ProtectedStoreError
 * instead. encodeValues() and decodeValues() must agree on the layout, and so must seal() and
 * open().
 */
#include "app/core/storage/protected_store_file.h"

#include <sodium.h>

#include <array>
#include <cstring>
#include <vector>

#include "app/core/storage/key_source.h"
#include "app/core/storage/protected_store.h"

namespace protected_store_file {
namespace {

constexpr char kMagic[4] = {'C', 'V', 'P', 'S'};
constexpr unsigned char kVersion = 1;
constexpr int kKeyCheckSize = 8;
constexpr int kNonceSize = crypto_aead_xchacha20poly1305_ietf_NPUBBYTES;
constexpr int kTagSize = crypto_aead_xchacha20poly1305_ietf_ABYTES;
// This part is 4 + 1 + 8 = 13 bytes; the 24-byte nonce makes the header 37, and with the 16-byte
// tag no valid file is under 53 bytes.
constexpr int kAdSize = int(sizeof kMagic) + 1 + kKeyCheckSize;  // authenticated header part
constexpr int kHeaderSize = kAdSize + kNonceSize;

static_assert(crypto_aead_xchacha20poly1305_ietf_KEYBYTES == KeySource::kKeySize);

void ensureSodium() {
    if (sodium_init() < 0) throw ProtectedStoreError("the crypto library could not be initialised");
}

void requireKey(QByteArrayView key) {
    if (key.size() != int(KeySource::kKeySize)) throw ProtectedStoreError("the store key has the wrong size");
}

// A keyed hash over a fixed text, cut from 16 to 8 bytes. It lets open() tell a different key from
// a damaged file without the key itself being stored.
std::array<unsigned char, kKeyCheckSize> keyCheck(QByteArrayView key) {
    static constexpr char kContext[] = "corvelpay protected store key check";
    unsigned char full[crypto_generichash_BYTES_MIN];
    crypto_generichash(full, sizeof full, reinterpret_cast<const unsigned char*>(kContext), sizeof kContext - 1,
                       reinterpret_cast<const unsigned char*>(key.data()), size_t(key.size()));
    std::array<unsigned char, kKeyCheckSize> out{};
    std::memcpy(out.data(), full, out.size());
    return out;
}

const unsigned char* bytes(QByteArrayView a) { return reinterpret_cast<const unsigned char*>(a.data()); }

// CBOR major types used here.
constexpr unsigned char kTextString = 3;
constexpr unsigned char kMap = 5;

qsizetype headSize(quint64 n) {
    if (n < 24) return 1;
    if (n <= 0xff) return 2;
    if (n <= 0xffff) return 3;
    if (n <= 0xffffffffULL) return 5;
    return 9;
}

// The shortest head, as CBOR's canonical form (and Qt's writer) has it.
unsigned char* writeHead(unsigned char* p, unsigned char major, quint64 n) {
    const unsigned char type = static_cast<unsigned char>(major << 5);
    const qsizetype size = headSize(n);
    if (size == 1) {
        *p++ = static_cast<unsigned char>(type | n);
        return p;
    }
    const int bytesOfN = int(size - 1);
    *p++ = static_cast<unsigned char>(type | (bytesOfN == 1 ? 24 : bytesOfN == 2 ? 25 : bytesOfN == 4 ? 26 : 27));
    // The highest byte goes first. A text of 300 bytes gets the head 0x79 0x01 0x2c: type 3 in the
    // top three bits, 25 for two length bytes, then 300.
    for (int i = bytesOfN - 1; i >= 0; --i) *p++ = static_cast<unsigned char>(n >> (8 * i));
    return p;
}

// A cursor over the input: each read checks what is left before it advances. After a failed read
// the position may have moved, so the caller must give up.
struct Reader {
    const unsigned char* p;
    const unsigned char* end;

    // A head of the given major type with a definite length; nothing otherwise.
    std::optional<quint64> head(unsigned char major) {
        if (p == end || (*p >> 5) != major) return std::nullopt;
        const unsigned char info = *p++ & 0x1f;
        if (info < 24) return info;
        if (info > 27) return std::nullopt;  // indefinite or reserved
        // Here 24, 25, 26 and 27 stand for 1, 2, 4 and 8 length bytes.
        const int n = 1 << (info - 24);
        if (end - p < n) return std::nullopt;
        quint64 v = 0;
        for (int i = 0; i < n; ++i) v = (v << 8) | *p++;
        return v;
    }

    std::optional<QByteArrayView> text() {
        const auto n = head(kTextString);
        // Compared as a count before the pointer moves, so a huge length cannot carry p past end.
        // The view returned points into the input, which must outlive it.
        if (!n || *n > quint64(end - p)) return std::nullopt;
        const QByteArrayView v(reinterpret_cast<const char*>(p), qsizetype(*n));
        p += *n;
        return v;
    }
};

// Checked separately because QString::fromUtf8() replaces bad sequences silently, which would
// change a key unnoticed.
bool isUtf8(QByteArrayView v) {
    const auto* p = bytes(v);
    const auto* end = p + v.size();
    while (p < end) {
        const unsigned char c = *p++;
        if (c < 0x80) continue;
        int more;
        char32_t cp, min;
        if ((c & 0xe0) == 0xc0) more = 1, cp = c & 0x1f, min = 0x80;
        else if ((c & 0xf0) == 0xe0) more = 2, cp = c & 0x0f, min = 0x800;
        else if ((c & 0xf8) == 0xf0) more = 3, cp = c & 0x07, min = 0x10000;
        else return false;
        if (end - p < more) return false;
        for (int i = 0; i < more; ++i) {
            if ((*p & 0xc0) != 0x80) return false;
            cp = (cp << 6) | (*p++ & 0x3f);
        }
        // Rejects overlong forms, values above Unicode's range and surrogates: 0xC0 0x80 decodes
        // to 0, below the minimum of 0x80 for two bytes.
        if (cp < min || cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff)) return false;
    }
    return true;
}

}  // namespace

Values cloneValues(const Values& values) {
    Values out;
    for (const auto& [key, value] : values) out.emplace(key, value.clone());
    return out;
}

// Works in two passes, measuring and then writing, so the plain text goes into one buffer that
// never has to grow. Both loops must count the same parts: a map of "a" to "xy" takes 1 + 2 + 3 =
// 6 bytes.
SecretBytes encodeValues(const Values& values) {
    std::vector<QByteArray> keys;
    keys.reserve(values.size());
    qsizetype size = headSize(values.size());
    for (const auto& [key, value] : values) {
        keys.push_back(key.toUtf8());
        size += headSize(quint64(keys.back().size())) + keys.back().size();
        size += headSize(quint64(value.size())) + value.size();
    }
    SecretBytes out(size);
    unsigned char* p = writeHead(out.data(), kMap, values.size());
    size_t i = 0;
    for (const auto& [key, value] : values) {
        const QByteArray& k = keys[i++];
        p = writeHead(p, kTextString, quint64(k.size()));
        if (!k.isEmpty()) std::memcpy(p, k.constData(), size_t(k.size()));
        p += k.size();
        p = writeHead(p, kTextString, quint64(value.size()));
        // An empty value may have no buffer, and memcpy() must not get a null pointer even for
        // zero bytes.
        if (!value.isEmpty()) std::memcpy(p, value.data(), size_t(value.size()));
        p += value.size();
    }
    return out;
}

std::optional<Values> decodeValues(QByteArrayView cbor) {
    Reader r{bytes(cbor), bytes(cbor) + cbor.size()};
    const auto count = r.head(kMap);
    if (!count) return std::nullopt;
    Values out;
    // The count is not used to reserve memory: a false, large one ends at the first entry that is
    // missing.
    for (quint64 i = 0; i < *count; ++i) {
        const auto key = r.text();
        if (!key || !isUtf8(*key)) return std::nullopt;
        const auto value = r.text();
        if (!value || !isUtf8(*value)) return std::nullopt;
        // A repeated key keeps its last value.
        out.insert_or_assign(QString::fromUtf8(*key), SecretBytes::copyOf(*value));
    }
    // Left-over bytes mean that count and content disagree, so the whole input is refused.
    if (r.p != r.end) return std::nullopt;
    return out;
}

QByteArray seal(const Values& values, QByteArrayView key) {
    ensureSodium();
    requireKey(key);

    const SecretBytes plain = encodeValues(values);

    QByteArray out(kHeaderSize + plain.size() + kTagSize, Qt::Uninitialized);
    auto* p = reinterpret_cast<unsigned char*>(out.data());
    std::memcpy(p, kMagic, sizeof kMagic);
    p[sizeof kMagic] = kVersion;
    const auto check = keyCheck(key);
    std::memcpy(p + sizeof kMagic + 1, check.data(), check.size());
    unsigned char* nonce = p + kAdSize;
    // Each save needs a new nonce: using one twice with the same key would break the encryption's
    // secrecy.
    randombytes_buf(nonce, kNonceSize);

    unsigned long long cipherLen = 0;
    // The first 13 bytes go in as authenticated data, so they must be filled in before this call.
    crypto_aead_xchacha20poly1305_ietf_encrypt(p + kHeaderSize, &cipherLen, plain.data(), size_t(plain.size()), p,
                                               kAdSize, nullptr, nonce, bytes(key));
    out.resize(kHeaderSize + qsizetype(cipherLen));
    return out;
}

OpenResult open(QByteArrayView data, QByteArrayView key) {
    OpenResult r;
    const qsizetype n = data.size();
    const qsizetype magicLen = qsizetype(sizeof kMagic);
    if (n == 0) {
        r.error = OpenError::Truncated;
        return r;
    }
    // Compares only the bytes present, so a file cut after two correct bytes counts as truncated,
    // not as foreign.
    if (std::memcmp(data.data(), kMagic, size_t(qMin(n, magicLen))) != 0) {
        r.error = OpenError::BadMagic;
        return r;
    }
    if (n <= magicLen) {
        r.error = OpenError::Truncated;
        return r;
    }
    // Checked before the minimum length, because another version could have other sizes.
    if (static_cast<unsigned char>(data[magicLen]) != kVersion) {
        r.error = OpenError::UnsupportedVersion;
        return r;
    }
    if (n < kHeaderSize + kTagSize) {
        r.error = OpenError::Truncated;
        return r;
    }
    ensureSodium();
    requireKey(key);
    const auto check = keyCheck(key);
    if (std::memcmp(data.data() + magicLen + 1, check.data(), check.size()) != 0) {
        r.error = OpenError::WrongKey;
        return r;
    }

    const unsigned char* p = bytes(data);
    SecretBytes plain(n - kHeaderSize - kTagSize);
    unsigned long long plainLen = 0;
    // The tag covers the 13 header bytes and the ciphertext, so nothing is decoded until both have
    // passed.
    if (crypto_aead_xchacha20poly1305_ietf_decrypt(plain.data(), &plainLen, nullptr, p + kHeaderSize,
                                                   size_t(n - kHeaderSize), p, kAdSize, p + kAdSize,
                                                   bytes(key)) != 0) {
        r.error = OpenError::AuthenticationFailed;
        return r;
    }
    auto values = decodeValues(plain.view().first(qsizetype(plainLen)));
    if (!values) {
        r.error = OpenError::BadContent;
        return r;
    }
    r.values = std::move(*values);
    return r;
}

QString describe(OpenError error) {
    switch (error) {
    case OpenError::None: return QStringLiteral("no error");
    case OpenError::Truncated: return QStringLiteral("the file is truncated");
    case OpenError::BadMagic: return QStringLiteral("the file is not a protected store file");
    case OpenError::UnsupportedVersion: return QStringLiteral("the file was written in an unsupported format version");
    case OpenError::WrongKey: return QStringLiteral("the file was encrypted with a different key");
    case OpenError::AuthenticationFailed: return QStringLiteral("the file failed authentication (damaged or altered)");
    case OpenError::BadContent: return QStringLiteral("the decrypted content is not a valid store");
    }
    return {};
}

}  // namespace protected_store_file
