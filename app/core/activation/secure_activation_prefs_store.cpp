/*
 * Keeps the two activation flags as text under fixed keys in the protected store. The four public
 * methods pick a key and go through readBool or writeBool to two free coroutines, which make the
 * store call and turn its failure into a log line, so no exception of the store reaches the
 * awaiting caller.
 */
#include "app/core/activation/secure_activation_prefs_store.h"

#include "app/core/storage/storage_log.h"

namespace {

const QString kActivationFlagTrue = QStringLiteral("true");

// The store and the key are taken by value so that the coroutine's frame owns them: the
// SecureActivationPrefsStore may go while the read is still suspended.
QCoro::Task<std::optional<bool>> readActivationFlag(std::shared_ptr<ProtectedStore> store, QString key) {
    try {
        const auto value = co_await store->read(key);
        if (!value) co_return std::nullopt;
        // Text other than "true", such as "1" or "TRUE", gives a definite false, unlike the empty
        // result of an unset key.
        co_return *value == kActivationFlagTrue;
    } catch (const std::exception& e) {
        qCWarning(lcStorage) << "An activation flag could not be read:" << e.what();
    } catch (...) {
        qCWarning(lcStorage) << "An activation flag could not be read.";
    }
    co_return std::nullopt;
}

QCoro::Task<> writeActivationFlag(std::shared_ptr<ProtectedStore> store, QString key) {
    try {
        co_await store->write(key, kActivationFlagTrue);
    } catch (const std::exception& e) {
        qCWarning(lcStorage) << "An activation flag could not be saved:" << e.what();
    } catch (...) {
        qCWarning(lcStorage) << "An activation flag could not be saved.";
    }
}

}  // namespace

QCoro::Task<std::optional<bool>> SecureActivationPrefsStore::readBool(QString key) { return readActivationFlag(store_, std::move(key)); }
QCoro::Task<> SecureActivationPrefsStore::writeBool(QString key) { return writeActivationFlag(store_, std::move(key)); }

QCoro::Task<std::optional<bool>> SecureActivationPrefsStore::readHasSeenReels() { return readBool(kHasSeenReelsKey); }
QCoro::Task<std::optional<bool>> SecureActivationPrefsStore::readCardDismissed() { return readBool(kCardDismissedKey); }
QCoro::Task<> SecureActivationPrefsStore::writeHasSeenReels() { return writeBool(kHasSeenReelsKey); }
QCoro::Task<> SecureActivationPrefsStore::writeCardDismissed() { return writeBool(kCardDismissedKey); }

std::shared_ptr<ActivationPrefsStore> createActivationPrefsStore(std::shared_ptr<ProtectedStore> store) {
    return std::make_shared<SecureActivationPrefsStore>(std::move(store));
}
