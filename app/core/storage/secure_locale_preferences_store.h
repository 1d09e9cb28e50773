#pragma once

#include <memory>

#include "app/core/storage/locale_preferences_store.h"
#include "app/core/storage/protected_store.h"

// The chosen language over the protected store. Only supported codes ("ar", "en") are
// read or written; store failures read as no stored language and lose a choice.
class SecureLocalePreferencesStore : public LocalePreferencesStore {
public:
    static inline const QString kKey = QStringLiteral("corvelpay.app.language_code");

    explicit SecureLocalePreferencesStore(std::shared_ptr<ProtectedStore> store) : store_(std::move(store)) {}

    QCoro::Task<std::optional<QString>> readLanguageCode() override;
    QCoro::Task<> writeLanguageCode(QString code) override;

private:
    std::shared_ptr<ProtectedStore> store_;
};
