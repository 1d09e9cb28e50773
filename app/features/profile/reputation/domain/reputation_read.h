#pragma once

#include <QString>

#include <stdexcept>

#include "app/core/contracts/contract_read.h"
#include "app/core/json/json_value.h"

// The trust and rating replies are read strictly: a missing or null value takes its
// default, while a value of the wrong JSON type fails the whole read with ReplyTypeError,
// which reaches the caller as it is (it is not a transport failure).
class ReplyTypeError : public std::runtime_error {
public:
    explicit ReplyTypeError(const QString& key);
};

[[noreturn]] void refuseReplyValue(QStringView key);
using ReplyStrict = StrictRead<&refuseReplyValue>;
