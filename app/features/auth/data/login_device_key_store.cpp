#include "app/features/auth/data/login_device_key_store.h"

#include <QCryptographicHash>
#include <QRandomGenerator>
#include <QRegularExpression>

QString newLoginDeviceKey() {
    QByteArray bytes(32, '\0');
    for (char& b : bytes) b = char(QRandomGenerator::system()->bounded(256));
    return QString::fromLatin1(bytes.toHex());
}

QString loginDeviceIdOf(const QString& key) {
    return QString::fromLatin1(QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha256).toHex());
}

QCoro::Task<QString> SecureLoginDeviceKeyStore::readOrCreate() {
    auto self = shared_from_this();
    if (held_) co_return QString(*held_);
    static const QRegularExpression valid(QStringLiteral("^[0-9a-f]{64}$"));
    try {
        const std::optional<QString> stored = co_await store_->read(QString::fromLatin1(kKey));
        if (held_) co_return QString(*held_);
        if (stored && valid.match(*stored).hasMatch()) {
            held_ = *stored;
            co_return QString(*held_);
        }
        const QString fresh = newLoginDeviceKey();
        co_await store_->write(QString::fromLatin1(kKey), fresh);
        held_ = fresh;
        co_return fresh;
    } catch (...) {
    }
    if (!held_) held_ = newLoginDeviceKey();
    co_return QString(*held_);
}

std::optional<QString> readLoginDeviceLabel() { return std::nullopt; }
