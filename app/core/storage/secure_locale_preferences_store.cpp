/*
 * Reads and writes one language code, checking it against AppLanguage in both directions. The work
 * runs in free coroutines that hold their own reference to the store, so they do not depend on
 * this object once started. Exceptions from the store are logged here and go no further.
 */
#include "app/core/storage/secure_locale_preferences_store.h"

#include "app/core/l10n/app_localizations.h"
#include "app/core/storage/storage_log.h"

namespace {

QCoro::Task<std::optional<QString>> readCode(std::shared_ptr<ProtectedStore> store) {
    try {
        auto value = co_await store->read(SecureLocalePreferencesStore::kKey);
        // A stored code that is not supported falls through to the empty result, as if nothing had
        // been saved.
        if (value && AppLanguage::isSupported(*value)) co_return value;
    } catch (const std::exception& e) {
        qCWarning(lcStorage) << "The language choice could not be read:" << e.what();
    } catch (...) {
        qCWarning(lcStorage) << "The language choice could not be read.";
    }
    co_return std::nullopt;
}

QCoro::Task<> writeCode(std::shared_ptr<ProtectedStore> store, QString code) {
    // An unsupported code is dropped without a log line, and the earlier choice stays stored.
    if (!AppLanguage::isSupported(code)) co_return;
    try {
        co_await store->write(SecureLocalePreferencesStore::kKey, code);
    } catch (const std::exception& e) {
        qCWarning(lcStorage) << "The language choice could not be saved:" << e.what();
    } catch (...) {
        qCWarning(lcStorage) << "The language choice could not be saved.";
    }
}

}  // namespace

QCoro::Task<std::optional<QString>> SecureLocalePreferencesStore::readLanguageCode() { return readCode(store_); }

QCoro::Task<> SecureLocalePreferencesStore::writeLanguageCode(QString code) {
    return writeCode(store_, std::move(code));
}

std::shared_ptr<LocalePreferencesStore> createLocalePreferencesStore(std::shared_ptr<ProtectedStore> store) {
    return std::make_shared<SecureLocalePreferencesStore>(std::move(store));
}
