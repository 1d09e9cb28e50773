#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <algorithm>
#include <initializer_list>
#include <optional>
#include <type_traits>
#include <vector>

#include "app/core/json/json_value.h"

// Tolerant readers for reply objects: the server is loose about types (a number as a
// text, "true" for a boolean, a missing list). Each reader takes a fixed set of forms
// and gives nothing or a fixed default for anything else; none throws. A missing key
// reads like null. json::Value is immutable, so what a reader gives never shares
// mutable data with the reply.
class ContractRead {
public:
    // A text unchanged; a number as its exact JSON text ("5", "5.5", a 30-digit id
    // without loss); a boolean as "true" or "false".
    static std::optional<QString> strOrNull(const json::Object& json, QStringView key);
    static QString str(const json::Object& json, QStringView key);

    // An integer number; a real truncated toward zero; a text of optional blanks,
    // optional sign and decimal digits only (no "0x"). Anything that does not fit in
    // 64 bits gives nothing rather than a clipped or wrapped value.
    static std::optional<qint64> intOrNull(const json::Object& json, QStringView key);
    static qint64 integer(const json::Object& json, QStringView key);

    // A boolean, or exactly "true" / "false".
    static std::optional<bool> boolOrNull(const json::Object& json, QStringView key);
    static bool boolean(const json::Object& json, QStringView key);

    // Any number as a real; a text in decimal real notation (blanks around allowed).
    // Values beyond the range of a double, NaN and infinities give nothing.
    static std::optional<double> numberOrNull(const json::Object& json, QStringView key);

    // An ISO 8601 date or date-time text. With "Z" or an offset the moment is in UTC;
    // without, it is local time. Numbers give nothing.
    static std::optional<QDateTime> dateTime(const json::Object& json, QStringView key);

    // fromJson of the object under key; nothing when it is not an object.
    template <class F>
    static auto object(const json::Object& json, QStringView key, F fromJson)
        -> std::optional<std::invoke_result_t<F, const json::Object&>> {
        const json::Value& v = json.value(key);
        if (!v.isObject()) return std::nullopt;
        return fromJson(v.toObject());
    }

    // fromJson of each object element in order; other elements are skipped.
    template <class F>
    static auto list(const json::Object& json, QStringView key, F fromJson)
        -> std::vector<std::invoke_result_t<F, const json::Object&>> {
        std::vector<std::invoke_result_t<F, const json::Object&>> out;
        const json::Value& v = json.value(key);
        if (!v.isArray()) return out;
        out.reserve(v.toArray().size());
        for (const json::Value& e : v.toArray())
            if (e.isObject()) out.push_back(fromJson(e.toObject()));
        return out;
    }

    // The text form (as strOrNull) of every non-null element, in order.
    static QStringList strings(const json::Object& json, QStringView key);

    // "amendment_proposed_changes" when it is an object.
    static std::optional<json::Object> map(const json::Object& json);
    // "attachments" when it is a list, elements untouched.
    static json::Array raws(const json::Object& json);

    // The same readers over a member's value, for records read in one pass over their
    // members (json::KeyedMembers); an absent member is a null value.
    static std::optional<QString> strOrNullOf(const json::Value& v);
    static QString strOf(const json::Value& v) { return strOrNullOf(v).value_or(QString()); }
    static std::optional<qint64> intOrNullOf(const json::Value& v);
    // A JSON number only, a fraction cut toward zero; nothing for any other kind and for a
    // number that does not fit in 64 bits (1.5e21, 9223372036854775808, 1e308).
    static std::optional<qint64> wholeOf(const json::Value& v);
    static qint64 integerOf(const json::Value& v) { return intOrNullOf(v).value_or(0); }
    static std::optional<bool> boolOrNullOf(const json::Value& v);
    static bool booleanOf(const json::Value& v) { return boolOrNullOf(v).value_or(false); }
    static std::optional<QDateTime> dateTimeOf(const json::Value& v);
    static QStringList stringsOf(const json::Value& v);
    template <class F>
    static auto objectOf(const json::Value& v, F fromJson) -> std::optional<std::invoke_result_t<F, const json::Object&>> {
        if (!v.isObject()) return std::nullopt;
        return fromJson(v.toObject());
    }

    // Loose forms over one value, which never refuse.
    // Only the JSON value true; anything but the JSON value false.
    static bool isTrueOf(const json::Value& v) { return v.isBool() && v.toBool(); }
    static bool isNotFalseOf(const json::Value& v) { return !(v.isBool() && !v.toBool()); }
    // A text that is not blank, trimmed.
    static std::optional<QString> trimmedOf(const json::Value& v);
    // The first of `keys` holding a text that is not blank, trimmed; other values are passed over.
    static std::optional<QString> firstTrimmedOf(const json::Value& obj, std::initializer_list<const char*> keys);
    static std::optional<QString> firstTrimmedOf(const json::Object& obj, std::initializer_list<const char*> keys);
    // The texts of a list that are not blank, trimmed, in order; nothing for any other value.
    static QStringList trimmedTextsOf(const json::Value& v);
    // The text form (strOrNullOf), a list or an object as its JSON text; `fallback` for null.
    static QString anyTextOf(const json::Value& v, const QString& fallback = QString());
    // As anyTextOf, but nothing for null.
    static std::optional<QString> anyTextOrNullOf(const json::Value& v) {
        if (v.isNull()) return std::nullopt;
        return anyTextOf(v);
    }
    // A JSON text as it is; nothing for any other kind.
    static std::optional<QString> textOnlyOf(const json::Value& v);
    // A JSON text that is not empty, as it is.
    static std::optional<QString> filledTextOf(const json::Value& v);
    // The text form (anyTextOf) trimmed; nothing for null and for a blank one.
    static std::optional<QString> trimmedTextOf(const json::Value& v);
    // A JSON text in Qt's ISO form (no blanks around), as local time.
    static std::optional<QDateTime> localDateTimeOf(const json::Value& v);
    // A text of exactly "yyyy-mm-dd"; a month or day beyond its range rolls over, as a
    // calendar date built from parts does ("2024-02-30" is 1 March).
    static std::optional<QDate> calendarDayOf(const json::Value& v);
    // An optional sign and decimal digits with no blanks, within 64 bits; a number by its
    // JSON text, so 5.0 and 1e3 give nothing.
    static std::optional<qint64> integerDigitsOf(const json::Value& v);
    // A number cut toward zero: an integer that fits as it is, a real held at ±9.2e18; nothing
    // for another kind and for a number that is not finite.
    static std::optional<qint64> clampedWholeOf(const json::Value& v);
    // A number's whole part (wholeOf), else the text form read as a decimal integer (blanks
    // around allowed); 0 for anything else and beyond 64 bits.
    static qint64 wholeOrTextOf(const json::Value& v);
    // A number as a real, else the text form read as a finite real; 0 for anything else.
    static double realOrTextOf(const json::Value& v);
    // The text up to its first "T": a date-time's date.
    static QString datePartOf(const QString& text);
    // The object elements of a list, in order; nothing for any other value.
    static std::vector<json::Object> objectsOf(const json::Value& v);
    // fromJson of each object element of a list, in order, read in place.
    template <class F>
    static auto listOf(const json::Value& v, F fromJson) -> std::vector<std::invoke_result_t<F, const json::Object&>> {
        std::vector<std::invoke_result_t<F, const json::Object&>> out;
        if (!v.isArray()) return out;
        out.reserve(v.toArray().size());
        for (const json::Value& e : v.toArray())
            if (e.isObject()) out.push_back(fromJson(e.toObject()));
        return out;
    }
    // Lists that come bare or wrapped: the object elements of the value when it is a list,
    // else of the first of `keys` under which it holds a list; nothing otherwise.
    static std::vector<json::Object> rowsOf(const json::Value& v, std::initializer_list<const char*> keys);
    // The same list itself, every element kept; an empty list otherwise.
    static const json::Array& listIn(const json::Value& v, std::initializer_list<const char*> keys);
    // Into each of `keys` in turn, where the value reached is an object holding that key not
    // null; the value reached.
    static const json::Value& innermostOf(const json::Value& v, std::initializer_list<const char*> keys);
    // A reply body's `data` when the body is an object whose `data` is not null, else the
    // body; an object, or an empty one.
    static const json::Object& dataObjectOf(const json::Value& body);
    // The object itself, else an empty one.
    static const json::Object& objectOrEmptyOf(const json::Value& v);
    // A reply body's `data` when it is an object, else the body itself (whatever its kind).
    static const json::Value& objectDataOf(const json::Value& body);
    // A JSON boolean; nothing for any other kind.
    static std::optional<bool> flagOf(const json::Value& v) {
        if (!v.isBool()) return std::nullopt;
        return v.toBool();
    }
    // A JSON number as a real; nothing for any other kind.
    static std::optional<double> realOf(const json::Value& v) { return v.isNumber() ? v.toDouble() : std::nullopt; }

    // Forms for replies that spell numbers, flags and instants loosely, their keys in
    // several spellings (snake_case, camelCase, synonyms).
    // The first value present and not null among `keys`; null when none is.
    static const json::Value& firstOf(const json::Value& obj, std::initializer_list<const char*> keys);
    static const json::Value& firstOf(const json::Object& obj, std::initializer_list<const char*> keys);
    // A boolean; a number is true unless 0; "true"/"1"/"yes" and "false"/"0"/"no" (any
    // case, blanks around); nothing for anything else.
    static std::optional<bool> decidedOf(const json::Value& v);
    // A number cut toward zero and held to the ends of 64 bits; a text of a decimal or
    // "0x" hexadecimal integer, else of a decimal real, cut and held likewise. NaN and the
    // infinities (numbers, or the texts "NaN", "Infinity", "-Infinity") set `refused`.
    static std::optional<qint64> heldWholeOf(const json::Value& v, bool& refused);
    // A text of an optional sign and decimal digits or "0x" and hexadecimal digits, blanks
    // around allowed; nothing for anything else and for a value beyond 64 bits.
    static std::optional<qint64> integerTextOf(QStringView text);
    // An ISO 8601 text: a date, an optional time after "T" or a blank (colons optional) with
    // any fraction, an optional zone ("Z", "+02", "+0200", "+02:00"); a zone gives UTC, none
    // local time.
    static std::optional<QDateTime> isoInstantOf(const QString& text);
    // An ISO 8601 text as isoInstantOf, or an epoch number: seconds up to 1e12,
    // milliseconds above. A number that is not finite or lies beyond 8.64e15 ms from the
    // epoch sets `refused`.
    static std::optional<QDateTime> instantOf(const json::Value& v, bool& refused);

    // The same readers over a value; a value that is not an object reads as empty.
    static std::optional<QString> strOrNull(const json::Value& json, QStringView key) { return strOrNull(json.toObject(), key); }
    static QString str(const json::Value& json, QStringView key) { return str(json.toObject(), key); }
    static std::optional<qint64> intOrNull(const json::Value& json, QStringView key) { return intOrNull(json.toObject(), key); }
    static qint64 integer(const json::Value& json, QStringView key) { return integer(json.toObject(), key); }
    static std::optional<bool> boolOrNull(const json::Value& json, QStringView key) { return boolOrNull(json.toObject(), key); }
    static bool boolean(const json::Value& json, QStringView key) { return boolean(json.toObject(), key); }
    static std::optional<double> numberOrNull(const json::Value& json, QStringView key) { return numberOrNull(json.toObject(), key); }
    static std::optional<QDateTime> dateTime(const json::Value& json, QStringView key) { return dateTime(json.toObject(), key); }
    template <class F>
    static auto object(const json::Value& json, QStringView key, F fromJson) { return object(json.toObject(), key, fromJson); }
    template <class F>
    static auto list(const json::Value& json, QStringView key, F fromJson) { return list(json.toObject(), key, fromJson); }
    static QStringList strings(const json::Value& json, QStringView key) { return strings(json.toObject(), key); }
    static std::optional<json::Object> map(const json::Value& json) { return map(json.toObject()); }
    static json::Array raws(const json::Value& json) { return raws(json.toObject()); }

};

// Readers for records whose fields each have one kind: absent or null gives nothing, and a
// value of another kind is refused through `Refuse(key)`, which throws the record's own error.
template <void (*Refuse)(QStringView key)>
struct StrictRead {
    static std::optional<QString> text(const json::Object& o, QStringView key) { return textOf(o.value(key), key); }
    // A number, a fraction cut toward zero; one beyond 64 bits is refused too.
    static std::optional<qint64> whole(const json::Object& o, QStringView key) { return wholeOf(o.value(key), key); }
    // A number, a fraction cut toward zero; nothing for one beyond 64 bits, which only the
    // kind is checked for.
    static std::optional<qint64> fittingWhole(const json::Object& o, QStringView key) {
        const json::Value& v = o.value(key);
        if (v.isNull()) return std::nullopt;
        if (!v.isNumber()) Refuse(key);
        return ContractRead::wholeOf(v);
    }
    // A text, or a number by its JSON text; another kind is refused.
    static std::optional<QString> textOrNumber(const json::Object& o, QStringView key) {
        const json::Value& v = o.value(key);
        if (v.isNull()) return std::nullopt;
        if (v.isString()) return v.toString();
        if (!v.isNumber()) Refuse(key);
        return QString::fromLatin1(v.numberText());
    }
    // The first of `keys` present and not null, which must be a text; refused by the key it
    // was found under.
    static std::optional<QString> firstText(const json::Object& o, std::initializer_list<const char*> keys) {
        for (const char* k : keys) {
            const json::Value* v = o.find(k);
            if (!v || v->isNull()) continue;
            if (!v->isString()) Refuse(QString::fromLatin1(k));
            return v->toString();
        }
        return std::nullopt;
    }
    // The same over a value already looked up (under an alias key, say); `key` names it.
    static std::optional<QString> textOf(const json::Value& v, QStringView key) {
        if (v.isNull()) return std::nullopt;
        if (!v.isString()) Refuse(key);
        return v.toString();
    }
    static std::optional<qint64> wholeOf(const json::Value& v, QStringView key) {
        if (v.isNull()) return std::nullopt;
        const std::optional<qint64> n = ContractRead::wholeOf(v);
        if (!n) Refuse(key);
        return n;
    }
    static std::optional<double> real(const json::Object& o, QStringView key) {
        const json::Value& v = o.value(key);
        if (v.isNull()) return std::nullopt;
        if (!v.isNumber()) Refuse(key);
        return v.toDouble();
    }
    static std::optional<bool> flag(const json::Object& o, QStringView key) {
        const json::Value& v = o.value(key);
        if (v.isNull()) return std::nullopt;
        if (!v.isBool()) Refuse(key);
        return v.toBool();
    }
    // The list itself; an empty one when absent or null.
    static const json::Array& list(const json::Object& o, QStringView key) {
        static const json::Array empty;
        const json::Value& v = o.value(key);
        if (v.isNull()) return empty;
        if (!v.isArray()) Refuse(key);
        return v.isArray() ? v.toArray() : empty;
    }
    // The object elements of the list; none when absent or null.
    static std::vector<json::Object> objects(const json::Object& o, QStringView key) {
        std::vector<json::Object> out;
        for (const json::Value& e : list(o, key))
            if (e.isObject()) out.push_back(e.toObject());
        return out;
    }
    // The non-empty text elements of the list; none when absent or null.
    static QStringList filledTexts(const json::Object& o, QStringView key) {
        QStringList out;
        for (const json::Value& e : list(o, key))
            if (e.isString() && !e.toString().isEmpty()) out.append(e.toString());
        return out;
    }
    // The object itself; anything else, null included, is refused.
    static const json::Object& requiredObjectOf(const json::Value& v, QStringView key) {
        if (!v.isObject()) Refuse(key);
        return v.toObject();
    }
    // The object itself; an empty one when absent or null.
    static const json::Object& object(const json::Object& o, QStringView key) {
        const json::Value& v = o.value(key);
        if (!v.isNull() && !v.isObject()) Refuse(key);
        return ContractRead::objectOrEmptyOf(v);
    }
};

// Readers over alias keys for replies that spell a field several ways and its value loosely:
// each takes the first key whose value it can use and passes over the rest. A number or an
// instant that cannot be represented is refused through `Refuse(what)`, which throws the
// record's own error.
template <void (*Refuse)(const char* what)>
struct AliasRead {
    using Keys = std::initializer_list<const char*>;

    // The first text that is not blank, trimmed (trimmedOf).
    template <class Obj>
    static std::optional<QString> textOrNull(const Obj& obj, Keys keys) {
        return ContractRead::firstTrimmedOf(obj, keys);
    }
    template <class Obj>
    static QString text(const Obj& obj, Keys keys) { return textOrNull(obj, keys).value_or(QString()); }
    // The first value that decides (decidedOf).
    template <class Obj>
    static std::optional<bool> flagOrNull(const Obj& obj, Keys keys) {
        for (const char* k : keys)
            if (const std::optional<bool> b = ContractRead::decidedOf(member(obj, k))) return b;
        return std::nullopt;
    }
    template <class Obj>
    static bool flag(const Obj& obj, Keys keys) { return flagOrNull(obj, keys).value_or(false); }
    // A number or numeric text held to 64 bits (heldWholeOf); NaN and the infinities are refused.
    static std::optional<qint64> wholeOf(const json::Value& v) {
        bool refused = false;
        const std::optional<qint64> n = ContractRead::heldWholeOf(v, refused);
        if (refused) Refuse("non-finite number where an integer is wanted");
        return n;
    }
    template <class Obj>
    static std::optional<qint64> wholeOrNull(const Obj& obj, Keys keys) {
        for (const char* k : keys)
            if (std::optional<qint64> n = wholeOf(member(obj, k))) return n;
        return std::nullopt;
    }
    template <class Obj>
    static qint64 whole(const Obj& obj, Keys keys) { return wholeOrNull(obj, keys).value_or(0); }
    // The whole, 0 for a negative one.
    template <class Obj>
    static qint64 count(const Obj& obj, Keys keys) { return std::max<qint64>(0, whole(obj, keys)); }
    // An ISO text or an epoch number (instantOf); an unrepresentable epoch is refused.
    static std::optional<QDateTime> instantOf(const json::Value& v) {
        bool refused = false;
        std::optional<QDateTime> t = ContractRead::instantOf(v, refused);
        if (refused) Refuse("epoch time out of range");
        return t;
    }
    // The first number decides; otherwise the first readable text.
    template <class Obj>
    static std::optional<QDateTime> instant(const Obj& obj, Keys keys) {
        for (const char* k : keys) {
            const json::Value& v = member(obj, k);
            if (v.isNumber()) return instantOf(v);
            if (std::optional<QDateTime> t = instantOf(v)) return t;
        }
        return std::nullopt;
    }

private:
    static const json::Value& member(const json::Value& obj, const char* key) { return obj[key]; }
    static const json::Value& member(const json::Object& obj, const char* key) {
        static const json::Value none;
        const json::Value* v = obj.find(key);
        return v ? *v : none;
    }
};

// Strict readers whose refusal names the record, the key and the kind wanted, for replies whose
// errors say where they went wrong: `Refuse(record, key, kind)` throws the record's own error
// ("FeedReel.title must be a text"); `key` is null when the record itself is of the wrong kind.
template <void (*Refuse)(const char* record, const char* key, const char* kind)>
struct RecordRead {
    // A text; absent or null gives nothing.
    static std::optional<QString> text(const json::Object& o, const char* key, const char* record) {
        const json::Value* v = o.find(key);
        if (!v || v->isNull()) return std::nullopt;
        if (!v->isString()) Refuse(record, key, "a text");
        return v->toString();
    }
    // A text that must be there.
    static QString requiredText(const json::Object& o, const char* key, const char* record) {
        const json::Value* v = o.find(key);
        if (!v || !v->isString()) {
            Refuse(record, key, "a text");
            return QString();
        }
        return v->toString();
    }
    // A number cut toward zero and held at the ends of 64 bits (clampedWholeOf); absent or null
    // gives nothing.
    static std::optional<qint64> number(const json::Object& o, const char* key, const char* record) {
        const json::Value* v = o.find(key);
        if (!v || v->isNull()) return std::nullopt;
        const std::optional<qint64> n = ContractRead::clampedWholeOf(*v);
        if (!n) Refuse(record, key, "a number");
        return n;
    }
    // The same, which must be there.
    static qint64 requiredNumber(const json::Object& o, const char* key, const char* record) {
        const json::Value* v = o.find(key);
        const std::optional<qint64> n = v ? ContractRead::clampedWholeOf(*v) : std::nullopt;
        if (!n) Refuse(record, key, "a number");
        return n.value_or(0);
    }
    static bool requiredFlag(const json::Object& o, const char* key, const char* record) {
        const json::Value* v = o.find(key);
        if (!v || !v->isBool()) Refuse(record, key, "a bool");
        return v && v->toBool();
    }
    static const json::Object& requiredObject(const json::Object& o, const char* key, const char* record) {
        static const json::Object empty;
        const json::Value* v = o.find(key);
        if (!v || !v->isObject()) {
            Refuse(record, key, "an object");
            return empty;
        }
        return v->toObject();
    }
    static const json::Array& requiredList(const json::Object& o, const char* key, const char* record) {
        static const json::Array empty;
        const json::Value* v = o.find(key);
        if (!v || !v->isArray()) Refuse(record, key, "a list");
        return v && v->isArray() ? v->toArray() : empty;
    }
    // A list whose elements must all be objects.
    static std::vector<json::Object> requiredObjects(const json::Object& o, const char* key, const char* record) {
        std::vector<json::Object> out;
        for (const json::Value& e : requiredList(o, key, record)) {
            if (!e.isObject()) Refuse(record, key, "a list of objects");
            out.push_back(e.toObject());
        }
        return out;
    }
    // The reply body, which must be an object.
    static const json::Object& requiredObjectOf(const json::Value& body, const char* record) {
        if (!body.isObject()) Refuse(record, nullptr, "an object");
        return ContractRead::objectOrEmptyOf(body);
    }
};
