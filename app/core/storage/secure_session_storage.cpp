/*
 * Maps the session's three values to three keys of the protected store. Single reads and writes
 * hand back the store's own task, so its result or exception reaches whoever awaits it. The
 * combined writes collect their values in a StoreBatch and pass it on in a single call, while
 * clearing is a series of separate removals.
 */
#include "app/core/storage/secure_session_storage.h"

namespace {

// Free coroutines holding the store, so an operation outlives a released storage object.
QCoro::Task<> removeInOrder(std::shared_ptr<ProtectedStore> store, QStringList keys) {
    // Each removal is awaited before the next begins: if the second one throws, the token is
    // already gone while the refresh token and the user remain. The key list is taken by value, as
    // the caller's list does not outlive the call.
    for (const QString& key : keys) co_await store->remove(key);
}

}  // namespace

QCoro::Task<std::optional<QString>> SecureSessionStorage::readToken() { return store_->read(kTokenKey); }
QCoro::Task<> SecureSessionStorage::writeToken(QString token) { return store_->write(kTokenKey, std::move(token)); }

QCoro::Task<std::optional<QString>> SecureSessionStorage::readRefreshToken() {
    return store_->read(kRefreshTokenKey);
}
QCoro::Task<> SecureSessionStorage::writeRefreshToken(QString token) {
    return store_->write(kRefreshTokenKey, std::move(token));
}

QCoro::Task<std::optional<QString>> SecureSessionStorage::readUser() { return store_->read(kUserKey); }
QCoro::Task<> SecureSessionStorage::writeUser(QString userJson) {
    return store_->write(kUserKey, std::move(userJson));
}

QCoro::Task<> SecureSessionStorage::writeSession(QString token, QString refreshToken, QString userJson) {
    return store_->writeBatch(StoreBatch()
                                  .set(kTokenKey, std::move(token))
                                  .set(kRefreshTokenKey, std::move(refreshToken))
                                  .set(kUserKey, std::move(userJson)));
}

QCoro::Task<> SecureSessionStorage::writeTokens(QString token, QString refreshToken) {
    return store_->writeBatch(
        StoreBatch().set(kTokenKey, std::move(token)).set(kRefreshTokenKey, std::move(refreshToken)));
}

QCoro::Task<> SecureSessionStorage::clear() {
    return removeInOrder(store_, {kTokenKey, kRefreshTokenKey, kUserKey});
}

std::shared_ptr<SessionStorage> createSessionStorage(std::shared_ptr<ProtectedStore> store) {
    return std::make_shared<SecureSessionStorage>(std::move(store));
}
