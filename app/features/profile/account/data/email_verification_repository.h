#pragma once

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

#include "app/core/di/provider_container.h"
#include "app/core/network/http_client.h"
#include "app/features/profile/account/domain/profile_exception.h"

struct EmailVerificationRequest {
    QString email;  // where the code went, as the server wrote it back
    bool alreadyVerified = false;
    std::optional<QString> devCode;  // a non-production helper; shown only outside "prod"
    bool operator==(const EmailVerificationRequest&) const = default;
};

// Asks for a six-digit code at an address, then checks it. Failures are ProfileException.
class EmailVerificationRepository {
public:
    virtual ~EmailVerificationRepository() = default;
    virtual QCoro::Task<EmailVerificationRequest> request(QString email) = 0;
    virtual QCoro::Task<> verify(QString code) = 0;
};

namespace email_errors {
QString mapError(const HttpFailure& failure);
}

class HttpEmailVerificationRepository : public EmailVerificationRepository {
public:
    explicit HttpEmailVerificationRepository(std::shared_ptr<HttpClient> client) : client_(std::move(client)) {}
    QCoro::Task<EmailVerificationRequest> request(QString email) override;
    QCoro::Task<> verify(QString code) override;

private:
    std::shared_ptr<HttpClient> client_;
};

class MockProfileEditStore;

// Development: the code "907315" comes back and any code verifies; with a store and an account,
// the development profile then shows the address as pending, and verified after the code.
class MockEmailVerificationRepository : public EmailVerificationRepository {
public:
    static inline const QString kDevCode = QStringLiteral("907315");
    MockEmailVerificationRepository() = default;
    MockEmailVerificationRepository(std::shared_ptr<MockProfileEditStore> store, QString accountId)
        : store_(std::move(store)), accountId_(std::move(accountId)) {}
    QCoro::Task<EmailVerificationRequest> request(QString email) override;
    QCoro::Task<> verify(QString code) override;

private:
    std::shared_ptr<MockProfileEditStore> store_;
    QString accountId_;
};

std::shared_ptr<EmailVerificationRepository> buildEmailVerificationRepository(di::Ref& ref);
extern const di::Provider<std::shared_ptr<EmailVerificationRepository>> emailVerificationRepositoryProvider;
