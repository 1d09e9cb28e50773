#pragma once

// Values that travel over method channels: the types the standard codec can carry.

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <map>
#include <type_traits>
#include <variant>
#include <vector>

namespace engine {

class EncodableValue;
using EncodableList = std::vector<EncodableValue>;
using EncodableMap = std::map<EncodableValue, EncodableValue>;

class EncodableValue {
public:
    using Storage = std::variant<std::monostate, bool, std::int32_t, std::int64_t, double, QString,
                                 QByteArray, EncodableList, EncodableMap>;

    EncodableValue() = default;
    EncodableValue(std::nullptr_t) {}
    EncodableValue(bool v) : v_(v) {}
    EncodableValue(std::int32_t v) : v_(v) {}
    EncodableValue(std::int64_t v) : v_(v) {}
    // qint64 is long long, std::int64_t may be long: accept both without ambiguity.
    template <class T, std::enable_if_t<std::is_same_v<T, long long> && !std::is_same_v<T, std::int64_t>, int> = 0>
    EncodableValue(T v) : v_(std::int64_t(v)) {}
    EncodableValue(double v) : v_(v) {}
    EncodableValue(QString v) : v_(std::move(v)) {}
    EncodableValue(const char* utf8) : v_(QString::fromUtf8(utf8)) {}
    EncodableValue(QByteArray v) : v_(std::move(v)) {}
    EncodableValue(EncodableList v) : v_(std::move(v)) {}
    EncodableValue(EncodableMap v) : v_(std::move(v)) {}

    bool isNull() const { return std::holds_alternative<std::monostate>(v_); }
    template <class T>
    bool is() const { return std::holds_alternative<T>(v_); }
    template <class T>
    const T* get() const { return std::get_if<T>(&v_); }
    const Storage& storage() const { return v_; }

    // An int32 or int64, whichever was sent (the codec picks the smaller that fits).
    bool isInteger() const { return is<std::int32_t>() || is<std::int64_t>(); }
    std::int64_t toInt64() const;

    // Convenience for maps keyed by texts; null when absent or not a map.
    const EncodableValue* find(const QString& key) const;

    bool operator==(const EncodableValue& o) const { return v_ == o.v_; }
    bool operator<(const EncodableValue& o) const { return v_ < o.v_; }

private:
    Storage v_;
};

}  // namespace engine
