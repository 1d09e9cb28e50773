#include "app/core/storage/protected_store_file.h"

#include <QCborMap>
#include <QCborValue>

#include <sodium.h>

#include <array>
#include <cstring>

#include "app/core/storage/key_source.h"
#include "app/core/storage/protected_store.h"

namespace protected_store_file {
namespace {

constexpr char kMagic[4] = {'C', 'V', 'P', 'S'};
constexpr unsigned char kVersion = 1;
constexpr int kKeyCheckSize = 8;
constexpr int kNonceSize = crypto_aead_xchacha20poly1305_ietf_NPUBBYTES;
constexpr int kTagSize = crypto_aead_xchacha20poly1305_ietf_ABYTES;
constexpr int kAdSize = int(sizeof kMagic) + 1 + kKeyCheckSize;  // authenticated header part
constexpr int kHeaderSize = kAdSize + kNonceSize;

static_assert(crypto_aead_xchacha20poly1305_ietf_KEYBYTES == KeySource::kKeySize);

void ensureSodium() {
    if (sodium_init() < 0) throw ProtectedStoreError("the crypto library could not be initialised");
}

void requireKey(const QByteArray& key) {
    if (key.size() != int(KeySource::kKeySize)) throw ProtectedStoreError("the store key has the wrong size");
}

std::array<unsigned char, kKeyCheckSize> keyCheck(const QByteArray& key) {
    static constexpr char kContext[] = "corvelpay protected store key check";
    unsigned char full[crypto_generichash_BYTES_MIN];
    crypto_generichash(full, sizeof full, reinterpret_cast<const unsigned char*>(kContext), sizeof kContext - 1,
                       reinterpret_cast<const unsigned char*>(key.constData()), size_t(key.size()));
    std::array<unsigned char, kKeyCheckSize> out{};
    std::memcpy(out.data(), full, out.size());
    return out;
}

const unsigned char* bytes(const QByteArray& a) { return reinterpret_cast<const unsigned char*>(a.constData()); }

void wipe(QByteArray& a) {
    if (!a.isEmpty()) sodium_memzero(a.data(), size_t(a.size()));
    a.clear();
}

}  // namespace

QByteArray seal(const Values& values, const QByteArray& key) {
    ensureSodium();
    requireKey(key);

    QCborMap map;
    for (auto it = values.cbegin(); it != values.cend(); ++it) map.insert(it.key(), it.value());
    QByteArray plain = map.toCborValue().toCbor();

    QByteArray out(kHeaderSize + plain.size() + kTagSize, Qt::Uninitialized);
    auto* p = reinterpret_cast<unsigned char*>(out.data());
    std::memcpy(p, kMagic, sizeof kMagic);
    p[sizeof kMagic] = kVersion;
    const auto check = keyCheck(key);
    std::memcpy(p + sizeof kMagic + 1, check.data(), check.size());
    unsigned char* nonce = p + kAdSize;
    randombytes_buf(nonce, kNonceSize);

    unsigned long long cipherLen = 0;
    crypto_aead_xchacha20poly1305_ietf_encrypt(p + kHeaderSize, &cipherLen, bytes(plain), size_t(plain.size()), p,
                                               kAdSize, nullptr, nonce, bytes(key));
    wipe(plain);
    out.resize(kHeaderSize + int(cipherLen));
    return out;
}

OpenResult open(const QByteArray& data, const QByteArray& key) {
    OpenResult r;
    const int n = data.size();
    const int magicLen = int(sizeof kMagic);
    if (std::memcmp(data.constData(), kMagic, size_t(qMin(n, magicLen))) != 0) {
        r.error = OpenError::BadMagic;
        return r;
    }
    if (n <= magicLen) {
        r.error = OpenError::Truncated;
        return r;
    }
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
    if (std::memcmp(data.constData() + magicLen + 1, check.data(), check.size()) != 0) {
        r.error = OpenError::WrongKey;
        return r;
    }

    const unsigned char* p = bytes(data);
    QByteArray plain(n - kHeaderSize - kTagSize, Qt::Uninitialized);
    unsigned long long plainLen = 0;
    if (crypto_aead_xchacha20poly1305_ietf_decrypt(reinterpret_cast<unsigned char*>(plain.data()), &plainLen, nullptr,
                                                   p + kHeaderSize, size_t(n - kHeaderSize), p, kAdSize,
                                                   p + kAdSize, bytes(key)) != 0) {
        r.error = OpenError::AuthenticationFailed;
        return r;
    }
    plain.resize(int(plainLen));

    QCborParserError parseError;
    const QCborValue root = QCborValue::fromCbor(plain, &parseError);
    wipe(plain);
    if (parseError.error != QCborError::NoError || !root.isMap()) {
        r.error = OpenError::BadContent;
        return r;
    }
    const QCborMap map = root.toMap();
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        if (!it.key().isString() || !it.value().isString()) {
            r.error = OpenError::BadContent;
            r.values.clear();
            return r;
        }
        r.values.insert(it.key().toString(), it.value().toString());
    }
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
