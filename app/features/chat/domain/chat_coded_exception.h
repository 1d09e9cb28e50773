#pragma once

#include <QString>

#include <stdexcept>

#include "app/core/network/server_refusals.h"

// A chat failure that carries one code and prints as "Name(code)".
#define CHAT_CODED_EXCEPTION(Name)                                                                 \
    class Name : public std::runtime_error, public CodedError {                                    \
    public:                                                                                        \
        explicit Name(QString code)                                                                \
            : std::runtime_error((#Name "(" + code + ")").toStdString()), code_(std::move(code)) {} \
        QString code() const override { return code_; }                                            \
                                                                                                   \
    private:                                                                                       \
        QString code_;                                                                             \
    };
