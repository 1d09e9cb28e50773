/*
 * Parses JSON text into the object that model readers take, and holds the app in a chosen language
 * for one scope, restoring the earlier language when that scope ends.
 */
#pragma once

// What the market's tests share.

#include <QString>

#include "app/core/json/json_value.h"
#include "app/core/l10n/runtime_localizations.h"

namespace creator_test {

inline json::Object creatorObject(const char* text) { return json::parse(QByteArray(text)).value.toObject(); }

struct CreatorLanguage {
    explicit CreatorLanguage(const char* code) : before(RuntimeLocalizations::localeCode()) {
        RuntimeLocalizations::use(QString::fromLatin1(code));
    }
    ~CreatorLanguage() { RuntimeLocalizations::use(before); }
    QString before;
};

}  // namespace creator_test
