/*
 * Gives the rest of the feature one way to read, build and convert payloads; every text value goes
 * through textOf, so absent and blank look the same to readers.
 */
#include "app/features/notifications/domain/push_payload.h"

#include "app/core/desktop/ovalo_desktop_notifier.h"
#include "app/core/contracts/contract_read.h"

namespace push_payload {

std::optional<QString> textOf(const json::Value& value) {
    std::optional<QString> t = ContractRead::strOrNullOf(value);
    if (!t) return std::nullopt;
    QString trimmed = t->trimmed();
    if (trimmed.isEmpty()) return std::nullopt;
    return trimmed;
}

std::optional<QString> str(const PushPayload& payload, QStringView key) {
    const json::Value* v = payload.find(key);
    return v ? textOf(*v) : std::nullopt;
}

bool has(const PushPayload& payload, QStringView key) { return payload.contains(key); }

// The values stay texts, so a payload from a link is read by the same str() calls as one from a
// push.
PushPayload fromQuery(const QMap<QString, QString>& params) {
    PushPayload out;
    for (auto it = params.begin(); it != params.end(); ++it) out.insert(it.key(), it.value());
    return out;
}

std::optional<PushPayload> decode(const QString& text) {
    if (text.trimmed().isEmpty()) return std::nullopt;
    const json::ParseResult r = json::parse(text.toUtf8());
    // Valid JSON that is not an object, such as [1], is refused too.
    if (!r.ok() || !r.value.isObject()) return std::nullopt;
    return r.value.toObject();
}

QString encode(const PushPayload& payload) { return QString::fromUtf8(json::serialize(payload)); }

int notificationHash(const QString& key) { return desktopNotificationId(key); }

}  // namespace push_payload
