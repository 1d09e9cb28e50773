#pragma once

// The on-disk form of the protected store: one authenticated, encrypted blob.
//
//   magic "CVPS" | version (1 byte) | key check (8 bytes) | nonce (24 bytes) | ciphertext
//
// The ciphertext is XChaCha20-Poly1305 (IETF) over a CBOR map of text to text; magic,
// version and key check are authenticated as associated data. The key check (a keyed
// hash of the key) tells a file made with another key from a damaged one.

#include <QByteArray>
#include <QString>

#include <map>
#include <optional>

#include "app/core/storage/secret_bytes.h"

namespace protected_store_file {

// Keys in the clear (they name what is stored), values as UTF-8 in secret buffers.
using Values = std::map<QString, SecretBytes>;
Values cloneValues(const Values& values);

enum class OpenError {
    None,
    Truncated,            // shorter than a header and an empty payload
    BadMagic,             // not a protected store file
    UnsupportedVersion,   // written by a newer version of the application
    WrongKey,             // made with a different key
    AuthenticationFailed, // damaged or altered
    BadContent,           // decrypted, but not a map of texts
};

struct OpenResult {
    OpenError error = OpenError::None;
    Values values;
};

// Encrypts `values` with `key` (32 bytes) and a fresh random nonce. Throws
// ProtectedStoreError if the crypto library cannot be used.
QByteArray seal(const Values& values, QByteArrayView key);

// Decrypts a file's bytes; never throws for bad input.
OpenResult open(QByteArrayView bytes, QByteArrayView key);

// The plaintext: a definite-length CBOR map of text strings, encoded and decoded here
// straight from and into secret buffers so no other copy of a value is left behind.
SecretBytes encodeValues(const Values& values);
// Nothing when the bytes are not exactly one such map.
std::optional<Values> decodeValues(QByteArrayView cbor);

// A short English reason for the log.
QString describe(OpenError error);

}  // namespace protected_store_file
