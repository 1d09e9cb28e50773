#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>
#include <stdexcept>
#include <vector>

#include "app/core/json/json_value.h"

// Strict readers of the merchant records: a missing or null key takes its default, while a
// present value of another JSON kind fails the whole read with MerchantReadError. That error
// is a reading error of ours, never a MerchantDataException, so a screen shows its generic
// failure and the error reporting hears of it. Only the minor-unit reader is tolerant.
class MerchantReadError : public std::runtime_error {
public:
    explicit MerchantReadError(const QString& key);
};

namespace merchant_read {

// A text; the fallback when missing.
QString text(const json::Object& o, QStringView key, const QString& fallback = QString());
std::optional<QString> optText(const json::Object& o, QStringView key);
// A number truncated toward zero; the fallback when missing.
qint64 integer(const json::Object& o, QStringView key, qint64 fallback = 0);
std::optional<qint64> optInteger(const json::Object& o, QStringView key);
// Any number as a real.
std::optional<double> optReal(const json::Object& o, QStringView key);
// A boolean; other kinds are not an error for flags: only the exact JSON value counts.
bool isTrue(const json::Object& o, QStringView key);
bool isNotFalse(const json::Object& o, QStringView key);
std::optional<bool> optBool(const json::Object& o, QStringView key);
// A list of texts: only the non-empty text entries; a present non-list fails.
QStringList nonEmptyTexts(const json::Object& o, QStringView key);
// An ISO 8601 date-time in local time; nothing when missing or unreadable (never fails).
std::optional<QDateTime> localDateTime(const json::Object& o, QStringView key);
// The object under key; an empty object when missing or of another kind.
const json::Object& objectOrEmpty(const json::Object& o, QStringView key);

// Minor units: a number truncated; a text trimmed and read as a signed integer (no point),
// 0 when it does not parse; 0 for anything else.
qint64 minor(const json::Value& v);
inline qint64 minor(const json::Object& o, QStringView key) { return minor(o.value(key)); }

// The list reader of the store replies: the object entries of a list, in order; nothing
// when it is not a list.
std::vector<json::Object> objects(const json::Value& v);

// Trimmed text, nothing when missing or blank (request bodies leave such texts out).
std::optional<QString> trimmed(const std::optional<QString>& text);

}  // namespace merchant_read
