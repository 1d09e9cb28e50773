#pragma once

#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

// The chosen application language ("ar" or "en"); failures are absorbed.
class LocalePreferencesStore {
public:
    virtual ~LocalePreferencesStore() = default;
    virtual QCoro::Task<std::optional<QString>> readLanguageCode() = 0;
    virtual QCoro::Task<> writeLanguageCode(QString code) = 0;
};
