#pragma once

#include <QString>

#include <optional>
#include <stdexcept>

#include "app/core/contracts/contract_read.h"
#include "app/core/json/json_value.h"

// The merchant records are read strictly (MerchantStrict): a missing or null key takes its
// default, while a present value of another JSON kind fails the whole read with
// MerchantReadError. That error is a reading error of ours, never a MerchantDataException, so
// a screen shows its generic failure and the error reporting hears of it. Only minor units
// are read tolerantly (ContractRead::integerOf).
class MerchantReadError : public std::runtime_error {
public:
    explicit MerchantReadError(const QString& key);
};

[[noreturn]] void refuseMerchantValue(QStringView key);
using MerchantStrict = StrictRead<&refuseMerchantValue>;

// Trimmed text, nothing when missing or blank (request bodies leave such texts out).
std::optional<QString> merchantTrimmedOrNone(const std::optional<QString>& text);

// A reply whose `data` is not the object the call needs: MerchantDataException "malformed".
[[noreturn]] void refuseMalformedMerchantReply(QStringView key);
using MerchantReply = StrictRead<&refuseMalformedMerchantReply>;
