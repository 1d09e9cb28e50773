#pragma once

#include <chrono>
#include <functional>

#include "app/core/storage/secret_service.h"

namespace QKeychain {
class Job;
}

// The secret service through QtKeychain (Secret Service / KWallet on Linux, the
// platform keychain elsewhere), each request bounded by `timeout`. QtKeychain's
// plain-text fallback stays off.
class QtKeychainSecretService : public SecretService {
public:
    // Starts a job that is ready to go; by default QtKeychain's own start(). A test hands one
    // that finishes the job itself, when it chooses.
    using JobStart = std::function<void(QKeychain::Job*)>;

    explicit QtKeychainSecretService(std::chrono::milliseconds timeout = std::chrono::milliseconds(3000),
                                     JobStart start = {})
        : timeout_(timeout), start_(std::move(start)) {}

    QCoro::Task<SecretReply> read(QString service, QString account) override;
    QCoro::Task<SecretReply> write(QString service, QString account, QString secret) override;

    // Requests still waiting for the secret service (each ends by its timeout at the latest):
    // a process that ends on purpose, such as a test run, waits for them first.
    static int pendingRequests();

private:
    std::chrono::milliseconds timeout_;
    JobStart start_;
};
