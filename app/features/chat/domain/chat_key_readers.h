#pragma once

// The backend is not consistent about the chat records' key spelling (snake_case, camelCase,
// synonyms) nor about value types, so each field is read from an ordered list of alias keys
// and a value of an unusable type is passed over (core's `AliasRead`).

#include <QDateTime>
#include <QString>

#include <optional>
#include <stdexcept>

#include "app/core/contracts/contract_read.h"
#include "app/core/json/json_value.h"

// A chat record that cannot be read (no usable id, or a number out of range).
class ChatFormatError : public std::runtime_error {
public:
    explicit ChatFormatError(const QString& message) : std::runtime_error(message.toStdString()) {}
};

[[noreturn]] void refuseChatValue(const char* what);
using ChatRead = AliasRead<&refuseChatValue>;

// Wire form of an optional date: ISO-8601 with milliseconds ("Z" for UTC), or null.
json::Value chatWireInstant(const std::optional<QDateTime>& t);
json::Value chatWireText(const std::optional<QString>& s);
