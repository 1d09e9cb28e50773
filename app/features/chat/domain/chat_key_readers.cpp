/*
 * Writes optional chat fields as JSON, with null for absent ones, and throws the ChatFormatError
 * that the field readers raise.
 */
#include "app/features/chat/domain/chat_key_readers.h"

void refuseChatValue(const char* what) { throw ChatFormatError(QString::fromLatin1(what)); }

json::Value chatWireInstant(const std::optional<QDateTime>& t) {
    // An invalid date would print as empty text, so it becomes null too.
    if (!t || !t->isValid()) return nullptr;
    return t->toString(Qt::ISODateWithMs);
}

json::Value chatWireText(const std::optional<QString>& s) { return s ? json::Value(*s) : json::Value(nullptr); }
