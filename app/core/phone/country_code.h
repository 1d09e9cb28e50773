#pragma once

#include <QString>
#include <QStringView>

#include <array>
#include <optional>

// A supported country: stored by its ISO code, dialled with its prefix.
class CountryCode {
public:
    enum Value : unsigned char { eg, sa };

    constexpr CountryCode(Value v = eg) : value_(v) {}
    constexpr operator Value() const { return value_; }

    QString iso() const;   // "EG", "SA"
    QString dial() const;  // "+20", "+966"

    // Exact match on the ISO code; case matters.
    static std::optional<CountryCode> fromIso(QStringView iso);

    static constexpr std::array<Value, 2> values{eg, sa};

private:
    Value value_;
};
