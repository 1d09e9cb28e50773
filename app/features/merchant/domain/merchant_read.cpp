/*
 * Builds the error that names the key of a badly typed merchant value, and trims optional text.
 */
#include "app/features/merchant/domain/merchant_read.h"

MerchantReadError::MerchantReadError(const QString& key)
    : std::runtime_error(("merchant reply: unexpected kind for \"" + key + "\"").toStdString()) {}

void refuseMerchantValue(QStringView key) { throw MerchantReadError(key.toString()); }

std::optional<QString> merchantTrimmedOrNone(const std::optional<QString>& text) {
    if (!text) return std::nullopt;
    // Wrapped as a JSON value so that the trimming rule of replies applies here too.
    return ContractRead::trimmedOf(json::Value(*text));
}
