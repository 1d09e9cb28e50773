#pragma once

#include <QMap>
#include <QString>

#include <optional>

#include "app/core/json/json_value.h"

// A push or notification payload: a flat object of text keys. Values may be of any JSON
// type; readers take their text form.
using PushPayload = json::Object;

namespace push_payload {

// The value's text form, trimmed; none when absent, null, not a scalar, or empty.
std::optional<QString> str(const PushPayload& payload, QStringView key);
// The same for a lone value.
std::optional<QString> textOf(const json::Value& value);
bool has(const PushPayload& payload, QStringView key);

// Query parameters of a push link as a payload of texts.
PushPayload fromQuery(const QMap<QString, QString>& params);
// Notification payload text back to a map: a JSON object, else none.
std::optional<PushPayload> decode(const QString& text);
QString encode(const PushPayload& payload);

// The stable 31-bit hash of a text key that every notification id comes from.
int notificationHash(const QString& key);

}  // namespace push_payload
