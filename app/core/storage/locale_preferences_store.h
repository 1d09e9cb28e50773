/*
 * Declares an interface that reads and saves the language code, with a provider that builds it
 * over the protected store.
 */
#pragma once

#include <QString>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

#include "app/core/di/provider_container.h"
#include "app/core/storage/protected_store.h"

// The chosen application language ("ar" or "en"); failures are absorbed.
class LocalePreferencesStore {
public:
    virtual ~LocalePreferencesStore() = default;
    // The result may be empty, so callers need a language to fall back on.
    virtual QCoro::Task<std::optional<QString>> readLanguageCode() = 0;
    virtual QCoro::Task<> writeLanguageCode(QString code) = 0;
};

std::shared_ptr<LocalePreferencesStore> createLocalePreferencesStore(std::shared_ptr<ProtectedStore> store);
extern const di::Provider<std::shared_ptr<LocalePreferencesStore>> localePreferencesStoreProvider;
