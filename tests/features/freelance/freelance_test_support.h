/*
 * Inline helpers that turn literal text into parsed JSON, hold a chosen locale for one scope and
 * build an HttpClient from nothing but a base URL.
 */
#pragma once

// What the freelance tests share: JSON from text, the language switch and a plain client.

#include <QString>

#include <memory>

#include "app/core/json/json_value.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/network/dio_client.h"
#include "app/core/network/http_client.h"

namespace freelance_test {

inline json::Object freelanceObject(const char* text) { return json::parse(QByteArray(text)).value.toObject(); }
inline json::Value freelanceValue(const char* text) { return json::parse(QByteArray(text)).value; }

// The old locale is read before the new one is set, so a test that returns early still puts it
// back.
struct FreelanceLanguage {
    explicit FreelanceLanguage(const char* code) : before(RuntimeLocalizations::localeCode()) {
        RuntimeLocalizations::use(QString::fromLatin1(code));
    }
    ~FreelanceLanguage() { RuntimeLocalizations::use(before); }
    QString before;
};

inline std::shared_ptr<HttpClient> freelanceClient(const QString& baseUrl) {
    HttpOptions o;
    o.baseUrl = baseUrl;
    return buildPlainClient(o);
}

}  // namespace freelance_test
