/*
 * Makes, keeps and serves the login device key, and derives the device id from it. readOrCreate
 * answers from held_ first, then from the protected store, and otherwise makes a new key. The
 * providers at the end build the store and hash its key into the id.
 */
#include "app/features/auth/data/login_device_key_store.h"

#include <QCryptographicHash>
#include <QRegularExpression>

SecretBytes newLoginDeviceKey() {
    const SecretBytes raw = SecretBytes::random(32);
    SecretBytes hex(raw.size() * 2, SecretBytes::Memory::locked);
    static constexpr char kDigits[] = "0123456789abcdef";
    for (qsizetype i = 0; i < raw.size(); ++i) {
        // The high four bits come first: byte 0xa7 at index i puts 'a' at 2*i and '7' at 2*i+1, so
        // 32 bytes fill all 64 places.
        hex.data()[2 * i] = static_cast<unsigned char>(kDigits[raw.data()[i] >> 4]);
        hex.data()[2 * i + 1] = static_cast<unsigned char>(kDigits[raw.data()[i] & 0xf]);
    }
    return hex;
}

QString loginDeviceIdOf(const QString& key) {
    // The hash runs over the text of the key, not over the 32 bytes its digits stand for.
    return QString::fromLatin1(QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha256).toHex());
}

QCoro::Task<QString> SecureLoginDeviceKeyStore::readOrCreate() {
    // Keeps the object alive across the awaits, since held_ and store_ are used after them.
    auto self = shared_from_this();
    if (!held_.isEmpty()) co_return held_.toLatin1String();
    static const QRegularExpression valid(QStringLiteral("^[0-9a-f]{64}$"));
    try {
        std::optional<QString> stored = co_await store_->read(QString::fromLatin1(kKey));
        // Another call may have filled held_ while this one waited for the read. Its key wins, so
        // callers of this object get the same one.
        if (!held_.isEmpty()) co_return held_.toLatin1String();
        // Stored text of another length or with upper-case digits counts as no key and is replaced
        // below.
        if (stored && valid.match(*stored).hasMatch()) {
            held_ = SecretBytes::fromUtf8(*stored, SecretBytes::Memory::locked);
            co_return held_.toLatin1String();
        }
        SecretBytes fresh = newLoginDeviceKey();
        co_await store_->write(QString::fromLatin1(kKey), fresh.toLatin1String());
        if (held_.isEmpty()) held_ = std::move(fresh);
        co_return held_.toLatin1String();
    } catch (...) {
    }
    // Reached only after an exception. A key made here is held but not written, and later calls on
    // this object return it without asking the store again.
    if (held_.isEmpty()) held_ = newLoginDeviceKey();
    co_return held_.toLatin1String();
}

std::optional<QString> readLoginDeviceLabel() { return std::nullopt; }

const di::Provider<std::shared_ptr<LoginDeviceKeyStore>> loginDeviceKeyStoreProvider{
    "loginDeviceKeyStoreProvider", [](di::Ref& ref) -> std::shared_ptr<LoginDeviceKeyStore> {
        return std::make_shared<SecureLoginDeviceKeyStore>(ref.watch(protectedStoreProvider));
    }};

const di::FutureProvider<QString> thisLoginDeviceIdProvider{
    "thisLoginDeviceIdProvider", [](di::Ref& ref) -> QCoro::Task<QString> {
        // The store is a parameter and not a capture: a coroutine frame copies its parameters,
        // while captures would die with this temporary lambda at the first suspension.
        return [](std::shared_ptr<LoginDeviceKeyStore> store) -> QCoro::Task<QString> {
            co_return loginDeviceIdOf(co_await store->readOrCreate());
        }(ref.watch(loginDeviceKeyStoreProvider));
    }};
