/*
 * Builds the exception that ends a strict reply read, its message naming the offending key.
 */
#include "app/features/profile/reputation/domain/reputation_read.h"

ReplyTypeError::ReplyTypeError(const QString& key)
    : std::runtime_error(("unexpected JSON type at \"" + key + "\"").toStdString()) {}

void refuseReplyValue(QStringView key) { throw ReplyTypeError(key.toString()); }
