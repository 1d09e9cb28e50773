#include "app/core/storage/keychain_key_source.h"

#include <QDir>
#include <QFileInfo>
#include <QPointer>

#include <sodium.h>

#include "app/core/storage/protected_store.h"
#include "app/core/storage/qt_keychain_secret_service.h"
#include "app/core/storage/storage_log.h"

namespace {

QByteArray newKey() {
    if (sodium_init() < 0) throw ProtectedStoreError("the crypto library could not be initialised");
    QByteArray key(int(KeySource::kKeySize), Qt::Uninitialized);
    randombytes_buf(key.data(), size_t(key.size()));
    return key;
}

[[noreturn]] void keychainFailClosed() { throw ProtectedStoreError("the key source was closed"); }

}  // namespace

KeychainKeySource::Options KeychainKeySource::Options::forStore(const QString& storeFilePath) {
    Options o;
    o.storeFilePath = storeFilePath;
    const QFileInfo info(storeFilePath);
    o.keyFilePath = info.dir().filePath(info.completeBaseName() + QStringLiteral(".key"));
    return o;
}

KeychainKeySource::KeychainKeySource(Options options, std::shared_ptr<SecretService> secrets, QObject* parent)
    : QObject(parent),
      options_(std::move(options)),
      secrets_(secrets ? std::move(secrets) : std::make_shared<QtKeychainSecretService>(options_.timeout)),
      file_(options_.keyFilePath) {}

KeychainKeySource::~KeychainKeySource() {
    if (!key_.isEmpty()) sodium_memzero(key_.data(), size_t(key_.size()));
}

QByteArray KeychainKeySource::remember(QByteArray key, Location where) {
    key_ = std::move(key);
    location_ = where;
    return key_;
}

QByteArray KeychainKeySource::useFile(const QString& why) {
    QByteArray key = file_.loadOrCreate();
    qCWarning(lcStorage).noquote()
        << QStringLiteral("The protected store's key is kept in the owner-only file %1, not in a secret service "
                          "(%2), so it is only as safe as this user account.")
               .arg(file_.path(), why);
    return remember(std::move(key), Location::File);
}

QCoro::Task<QByteArray> KeychainKeySource::storeKey() {
    // A copy: GCC 12 moves from a member named alone in co_return.
    if (!key_.isEmpty()) co_return QByteArray(key_);
    // Once a run had to keep the key in the file, the file stays the key's home: the
    // store was made with it.
    if (file_.exists()) co_return useFile(QStringLiteral("no secret service answered when the key was made"));

    QPointer<KeychainKeySource> self(this);
    const Options o = options_;
    auto secrets = secrets_;  // alive while we wait
    const SecretReply found = co_await secrets->read(o.service, o.account);
    if (!self) keychainFailClosed();

    switch (found.kind) {
    case SecretReply::Ok: {
        QByteArray key = QByteArray::fromBase64(found.text.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
        if (key.size() == int(KeySource::kKeySize)) co_return remember(std::move(key), Location::SecretService);
        qCCritical(lcStorage) << "The protected store's key in the secret service is malformed; a new key replaces"
                                 " it, and a store made with the old one will not open.";
        break;
    }
    case SecretReply::NotFound: break;
    case SecretReply::NoService:
        co_return useFile(QStringLiteral("no secret service on this desktop: %1").arg(found.message));
    case SecretReply::Failed:
        if (QFileInfo::exists(o.storeFilePath)) {
            // The existing store's key is in the secret service; a new key would lose it.
            throw ProtectedStoreError(
                QStringLiteral("the secret service did not give the store key: %1").arg(found.message).toStdString());
        }
        co_return useFile(QStringLiteral("the secret service failed: %1").arg(found.message));
    }

    QByteArray key = newKey();
    const SecretReply saved = co_await secrets->write(o.service, o.account, QString::fromLatin1(key.toBase64()));
    if (!self) keychainFailClosed();
    if (saved.kind == SecretReply::Ok) co_return remember(std::move(key), Location::SecretService);
    co_return useFile(QStringLiteral("the secret service could not keep the key: %1").arg(saved.message));
}
