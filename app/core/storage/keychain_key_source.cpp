/*
 * Finds or creates the store key, preferring the secret service and falling back to a key file.
 * storeKey() tries the key held in memory, then an existing key file, then the secret service; a
 * missing or malformed entry there leads to a new key that is written back. A key found or made
 * passes through remember(), which caches it and records its location. When the service fails
 * while a store exists, storeKey() throws and caches nothing, so a later call asks again.
 */
#include "app/core/storage/keychain_key_source.h"

#include <QDir>
#include <QFileInfo>
#include <QPointer>

#include <sodium.h>

#include <cstring>

#include "app/core/storage/protected_store.h"
#include "app/core/storage/qt_keychain_secret_service.h"
#include "app/core/storage/storage_log.h"

namespace {

StoreKey newStoreKey() {
    if (sodium_init() < 0) throw ProtectedStoreError("the crypto library could not be initialised");
    return makeStoreKey(SecretBytes::random(KeySource::kKeySize, SecretBytes::Memory::locked));
}

// The secret service keeps texts: the key as Base64, decoded straight into a locked buffer.
StoreKey decodeStoreKey(const QString& text) {
    QByteArray latin1 = text.toLatin1();
    SecretBytes decoded(KeySource::kKeySize, SecretBytes::Memory::locked);
    // Strict decoding stops at stray characters instead of skipping them, so damaged text is
    // reported rather than decoded to something else.
    auto r = QByteArray::fromBase64Encoding(std::move(latin1), QByteArray::AbortOnBase64DecodingErrors);
    QByteArray bytes = std::move(r.decoded);
    const bool ok = r.decodingStatus == QByteArray::Base64DecodingStatus::Ok && bytes.size() == decoded.size();
    // The size was compared first, since the target holds exactly 32 bytes.
    if (ok) std::memcpy(decoded.data(), bytes.constData(), size_t(bytes.size()));
    wipeUnshared(bytes);
    if (!ok) return nullptr;
    return makeStoreKey(std::move(decoded));
}

QString encodeStoreKey(const SecretBytes& key) {
    // fromRawData() wraps the key without copying it; the 32 bytes become 44 Base64 characters.
    return QString::fromLatin1(QByteArray::fromRawData(key.view().data(), key.size()).toBase64());
}

[[noreturn]] void keychainFailClosed() { throw ProtectedStoreError("the key source was closed"); }

}  // namespace

KeychainKeySource::Options KeychainKeySource::Options::forStore(const QString& storeFilePath) {
    Options o;
    o.storeFilePath = storeFilePath;
    const QFileInfo info(storeFilePath);
    // Only the last suffix is replaced: "protected_store.bin" gives "protected_store.key" in the
    // same folder.
    o.keyFilePath = info.dir().filePath(info.completeBaseName() + QStringLiteral(".key"));
    return o;
}

KeychainKeySource::KeychainKeySource(Options options, std::shared_ptr<SecretService> secrets, QObject* parent)
    : QObject(parent),
      options_(std::move(options)),
      secrets_(secrets ? std::move(secrets) : std::make_shared<QtKeychainSecretService>(options_.timeout)),
      file_(options_.keyFilePath) {}

StoreKey KeychainKeySource::remember(StoreKey key, Location where) {
    key_ = std::move(key);
    location_ = where;
    return key_;
}

StoreKey KeychainKeySource::useFile(const QString& why) {
    StoreKey key = file_.loadOrCreate();
    qCWarning(lcStorage).noquote()
        << QStringLiteral("The protected store's key is kept in the owner-only file %1, not in a secret service "
                          "(%2), so it is only as safe as this user account.")
               .arg(file_.path(), why);
    return remember(std::move(key), Location::File);
}

QCoro::Task<StoreKey> KeychainKeySource::storeKey() {
    // A copy of the handle: GCC 12 moves from a member named alone in co_return.
    if (key_) co_return StoreKey(key_);
    // Once a run had to keep the key in the file, the file stays the key's home: the
    // store was made with it.
    if (file_.exists()) co_return useFile(QStringLiteral("no secret service answered when the key was made"));

    // This object may be destroyed during a co_await. The guard, and the local copies of options
    // and service, let the coroutine resume and throw without touching freed members.
    QPointer<KeychainKeySource> self(this);
    const Options o = options_;
    auto secrets = secrets_;  // alive while we wait
    const SecretReply found = co_await secrets->read(o.service, o.account);
    if (!self) keychainFailClosed();

    switch (found.kind) {
    case SecretReply::Ok: {
        StoreKey key = decodeStoreKey(found.text);
        if (key) co_return remember(std::move(key), Location::SecretService);
        qCCritical(lcStorage) << "The protected store's key in the secret service is malformed; a new key replaces"
                                 " it, and a store made with the old one will not open.";
        break;
    }
    // Nothing is kept there yet, so control leaves the switch to make a key.
    case SecretReply::NotFound: break;
    case SecretReply::NoService:
        co_return useFile(QStringLiteral("no secret service on this desktop: %1").arg(found.message));
    case SecretReply::Failed:
        if (QFileInfo::exists(o.storeFilePath)) {
            // The existing store's key is in the secret service; a new key would lose it.
            throw ProtectedStoreError(
                QStringLiteral("the secret service did not give the store key: %1").arg(found.message).toStdString());
        }
        // Without a store file there is nothing a new key could lock out, so falling back to the
        // key file is acceptable.
        co_return useFile(QStringLiteral("the secret service failed: %1").arg(found.message));
    }

    StoreKey key = newStoreKey();
    const SecretReply saved = co_await secrets->write(o.service, o.account, encodeStoreKey(*key));
    if (!self) keychainFailClosed();
    if (saved.kind == SecretReply::Ok) co_return remember(std::move(key), Location::SecretService);
    // The key that could not be kept is dropped here; useFile() loads or creates the file's own.
    co_return useFile(QStringLiteral("the secret service could not keep the key: %1").arg(saved.message));
}
