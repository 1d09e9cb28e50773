#pragma once

// The tolerant readers every chat record uses. The backend is not consistent about key
// spelling (snake_case, camelCase, synonyms) nor about value types, so each field is read
// from an ordered list of alias keys and a value of an unusable type is passed over.

#include <QDateTime>
#include <QString>

#include <initializer_list>
#include <optional>
#include <stdexcept>

#include "app/core/json/json_value.h"

// A chat record that cannot be read (no usable id, or a number out of range).
class ChatFormatError : public std::runtime_error {
public:
    explicit ChatFormatError(const QString& message) : std::runtime_error(message.toStdString()) {}
};

namespace chatread {

using Keys = std::initializer_list<const char*>;

// The first non-null value, whatever its type; null when all are null or absent.
const json::Value& raw(const json::Value& obj, Keys keys);
// The first text that is not blank, trimmed; values of other types are passed over.
QString string(const json::Value& obj, Keys keys);
std::optional<QString> stringOrNull(const json::Value& obj, Keys keys);
// A boolean decides; a number is true unless 0; "true"/"1"/"yes" and "false"/"0"/"no"
// decide; anything else passes on. False when nothing decides.
bool boolean(const json::Value& obj, Keys keys);
// A number truncated toward zero, or numeric text (integer, hex after "0x", or a decimal
// truncated). Throws ChatFormatError on a non-finite value.
std::optional<qint64> intOrNull(const json::Value& obj, Keys keys);
qint64 integer(const json::Value& obj, Keys keys);
qint64 nonNegativeInt(const json::Value& obj, Keys keys);
// ISO-8601 text (a zone gives UTC, none local time) or an epoch number: seconds up to
// 1e12, milliseconds above. The first number decides. Throws on an unrepresentable instant.
std::optional<QDateTime> dateTime(const json::Value& obj, Keys keys);
// The value when a list; for an object, its first list among "conversations", "items",
// "results", "data"; otherwise empty.
json::Array extractList(const json::Value& value);

// One value's reading, for readers with their own key logic.
std::optional<qint64> intOf(const json::Value& v);
std::optional<QDateTime> dateTimeOf(const json::Value& v);
std::optional<QDateTime> parseIsoDateTime(const QString& text);
// The value's text trimmed when it is a non-blank text.
std::optional<QString> textOf(const json::Value& v);

// Wire form of an optional date: ISO-8601 with milliseconds ("Z" for UTC), or null.
json::Value isoOrNull(const std::optional<QDateTime>& t);
json::Value textOrNull(const std::optional<QString>& s);
// "data" of an envelope, or the envelope itself when "data" is null.
const json::Value& bodyOf(const json::Value& envelope);
// "data" when it is an object, else the envelope.
const json::Value& objectBodyOf(const json::Value& envelope);
// An object view of the value, empty when it is not an object.
const json::Object& objectOrEmpty(const json::Value& v);

}  // namespace chatread
