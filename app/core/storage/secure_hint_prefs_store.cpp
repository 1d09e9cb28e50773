/*
 * Stores a dismissed hint as a fixed text under the prefix plus the hint id. The member functions
 * pass a shared pointer to the store into free coroutines, which therefore keep it alive even if
 * this object is released before they finish.
 */
#include "app/core/storage/secure_hint_prefs_store.h"

#include "app/core/storage/storage_log.h"

namespace {

const QString kDismissed = QStringLiteral("true");

QCoro::Task<bool> readDismissed(std::shared_ptr<ProtectedStore> store, QString key) {
    try {
        const auto value = co_await store->read(key);
        // A missing value and any other text both count as not dismissed.
        co_return value && *value == kDismissed;
    } catch (const std::exception& e) {
        qCWarning(lcStorage) << "A hint flag could not be read:" << e.what();
    } catch (...) {
        qCWarning(lcStorage) << "A hint flag could not be read.";
    }
    co_return false;
}

QCoro::Task<> writeDismissed(std::shared_ptr<ProtectedStore> store, QString key) {
    try {
        // An exception ends in this function, so awaiting dismiss does not tell the caller whether
        // the flag was kept.
        co_await store->write(key, kDismissed);
    } catch (const std::exception& e) {
        qCWarning(lcStorage) << "A hint flag could not be saved:" << e.what();
    } catch (...) {
        qCWarning(lcStorage) << "A hint flag could not be saved.";
    }
}

}  // namespace

QCoro::Task<bool> SecureHintPrefsStore::isDismissed(QString hintId) {
    return readDismissed(store_, kKeyPrefix + hintId);
}

QCoro::Task<> SecureHintPrefsStore::dismiss(QString hintId) { return writeDismissed(store_, kKeyPrefix + hintId); }

std::shared_ptr<HintPrefsStore> createHintPrefsStore(std::shared_ptr<ProtectedStore> store) {
    return std::make_shared<SecureHintPrefsStore>(std::move(store));
}
