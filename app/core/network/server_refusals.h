#pragma once

#include <QString>

#include <exception>
#include <optional>

#include "app/core/json/json_value.h"
#include "app/core/network/http_types.h"

// The server's own Arabic and English texts for refusal codes, learned from the refusal
// bodies that pass through the shared client. One table for the whole run, never cleared.
class ServerRefusals {
public:
    static void rememberFrom(const json::Value& body);
    // Learns only from 4xx replies; nothing from 5xx or from no reply.
    static void rememberResponse(const HttpResponse* reply);
    // By the whole code, then by the part before its first ":"; Arabic when the language
    // code starts with "ar", else English.
    static std::optional<QString> text(const QString& code, const QString& languageCode);
    // For the client's failure: learns from its body whatever the status, then looks its
    // code up. For any other error: its `code` property (see CodedError).
    static std::optional<QString> forError(const std::exception& error, const QString& languageCode);
    static std::optional<QString> forError(std::exception_ptr error, const QString& languageCode);

    // Tests only.
    static void resetForTests();
};

// Implemented by the features' exceptions that carry the server's code, so
// ServerRefusals::forError can read it.
class CodedError {
public:
    virtual ~CodedError() = default;
    virtual QString code() const = 0;
};
