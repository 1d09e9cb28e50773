#pragma once

// The on-disk form of the protected store: one authenticated, encrypted blob.
//
//   magic "CVPS" | version (1 byte) | key check (8 bytes) | nonce (24 bytes) | ciphertext
//
// The ciphertext is XChaCha20-Poly1305 (IETF) over a CBOR map of text to text; magic,
// version and key check are authenticated as associated data. The key check (a keyed
// hash of the key) tells a file made with another key from a damaged one.

#include <QByteArray>
#include <QMap>
#include <QString>

namespace protected_store_file {

using Values = QMap<QString, QString>;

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
QByteArray seal(const Values& values, const QByteArray& key);

// Decrypts a file's bytes; never throws for bad input.
OpenResult open(const QByteArray& bytes, const QByteArray& key);

// A short English reason for the log.
QString describe(OpenError error);

}  // namespace protected_store_file
