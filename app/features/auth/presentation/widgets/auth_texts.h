#pragma once

#include <QString>

#include <optional>

// Which page turns an error key into text; each knows its own keys, others show nothing.
enum class AuthErrorPage { login, register_, otp, loginPin };

// The error line of a sign-in page for `key`, or nothing when that page does not list it.
std::optional<QString> authErrorText(AuthErrorPage page, const QString& key);
