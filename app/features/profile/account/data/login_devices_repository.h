#pragma once

#include <QDateTime>

#include <qcoro/qcorotask.h>

#include <memory>
#include <vector>

#include "app/core/di/provider_container.h"
#include "app/core/network/http_client.h"
#include "app/features/profile/account/domain/profile_exception.h"

// One device signed in to the account; the id is 64 lower-case hexadecimal characters.
struct LoginDevice {
    QString id;
    std::optional<QString> label;
    std::optional<QDateTime> createdAt;
    std::optional<QDateTime> lastSeenAt;
    // Nothing for an entry that is not a map or whose id does not match.
    static std::optional<LoginDevice> fromJson(const json::Value& map);
    static bool isValidId(const QString& id);
    bool operator==(const LoginDevice&) const = default;
};

class LoginDevicesRepository {
public:
    virtual ~LoginDevicesRepository() = default;
    virtual QCoro::Task<std::vector<LoginDevice>> list() = 0;
    virtual QCoro::Task<> signOut(QString id) = 0;
};

class HttpLoginDevicesRepository : public LoginDevicesRepository {
public:
    explicit HttpLoginDevicesRepository(std::shared_ptr<HttpClient> client) : client_(std::move(client)) {}
    QCoro::Task<std::vector<LoginDevice>> list() override;
    // The id is checked and sent as one path segment.
    QCoro::Task<> signOut(QString id) override;

private:
    std::shared_ptr<HttpClient> client_;
};

// Development: an in-memory list, empty at first.
class LoginDeviceKeyStore;

class MockLoginDevicesRepository : public LoginDevicesRepository {
public:
    explicit MockLoginDevicesRepository(std::vector<LoginDevice> devices = {}) : devices_(std::move(devices)) {}
    // "dev": the desktop the person is signed in on is listed first, signed in since `since`,
    // as the server lists the session a request comes from.
    void listThisDevice(std::shared_ptr<LoginDeviceKeyStore> keys, QDateTime since);
    QCoro::Task<std::vector<LoginDevice>> list() override;
    QCoro::Task<> signOut(QString id) override;

private:
    std::vector<LoginDevice> devices_;
    std::shared_ptr<LoginDeviceKeyStore> keys_;
    QDateTime since_;
    bool thisSignedOut_ = false;
};

std::shared_ptr<LoginDevicesRepository> buildLoginDevicesRepository(di::Ref& ref);
extern const di::Provider<std::shared_ptr<LoginDevicesRepository>> loginDevicesRepositoryProvider;

extern const di::FutureProvider<std::vector<LoginDevice>> loginDevicesProvider;
