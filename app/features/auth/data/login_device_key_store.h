#pragma once

#include <QString>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

#include "app/core/di/provider_container.h"
#include "app/core/storage/protected_store.h"
#include "app/core/storage/secret_bytes.h"

// The per-install key (64 lower-case hex digits) that tells the backend this device.
class LoginDeviceKeyStore {
public:
    virtual ~LoginDeviceKeyStore() = default;
    // Never fails.
    virtual QCoro::Task<QString> readOrCreate() = 0;
};

// 32 random bytes as 64 lower-case hex digits, in a locked buffer.
SecretBytes newLoginDeviceKey();
// The id shown for a key: the lower-case hex SHA-256 of its UTF-8 bytes.
QString loginDeviceIdOf(const QString& key);

class SecureLoginDeviceKeyStore : public LoginDeviceKeyStore, public std::enable_shared_from_this<SecureLoginDeviceKeyStore> {
public:
    static constexpr const char* kKey = "corvelpay.login.device_key";
    explicit SecureLoginDeviceKeyStore(std::shared_ptr<ProtectedStore> store) : store_(std::move(store)) {}
    QCoro::Task<QString> readOrCreate() override;

private:
    std::shared_ptr<ProtectedStore> store_;
    SecretBytes held_;  // the hex digits; empty until read or made
};

class InMemoryLoginDeviceKeyStore : public LoginDeviceKeyStore {
public:
    InMemoryLoginDeviceKeyStore() : key_(newLoginDeviceKey()) {}
    QCoro::Task<QString> readOrCreate() override { co_return key_.toLatin1String(); }

private:
    SecretBytes key_;
};

extern const di::Provider<std::shared_ptr<LoginDeviceKeyStore>> loginDeviceKeyStoreProvider;

// The login device id of this installation.
extern const di::FutureProvider<QString> thisLoginDeviceIdProvider;

// This edition sends no device label.
std::optional<QString> readLoginDeviceLabel();
