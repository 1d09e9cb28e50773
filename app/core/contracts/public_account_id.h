#pragma once

#include <QString>

#include <optional>

// The public account number members type, share and search for: "KX-" and six symbols of
// an alphabet without vowels, L, 0 and 1. Shared by the account lookup, the chat's
// participant search and every field that takes an account number.
class PublicAccountId {
public:
    PublicAccountId() = delete;

    // Anchored at both ends, case-sensitive.
    static const QString& pattern();
    // Trimmed and upper-cased; never fails.
    static QString normalize(const QString& text);
    // The normalised text when the whole of it is a valid number, else nothing.
    static std::optional<QString> normalizeValid(const QString& text);
};
