#include "app/core/storage/qt_keychain_secret_service.h"

#include <qcoro/qcorosignal.h>
#include <qt6keychain/keychain.h>

namespace {

SecretReply replyOf(QKeychain::Job* job) {
    SecretReply r;
    switch (job->error()) {
    case QKeychain::NoError: r.kind = SecretReply::Ok; break;
    case QKeychain::EntryNotFound: r.kind = SecretReply::NotFound; break;
    case QKeychain::NoBackendAvailable:
    case QKeychain::NotImplemented: r.kind = SecretReply::NoService; break;
    default: r.kind = SecretReply::Failed; break;
    }
    r.message = job->errorString();
    return r;
}

SecretReply timedOut(std::chrono::milliseconds timeout) {
    SecretReply r;
    r.kind = SecretReply::Failed;
    r.message = QStringLiteral("no answer within %1 ms").arg(timeout.count());
    return r;
}

int gPending = 0;  // the main thread's requests only

// Counts a request while its coroutine runs, whichever way it ends.
struct PendingRequest {
    PendingRequest() { ++gPending; }
    ~PendingRequest() { --gPending; }
    PendingRequest(const PendingRequest&) = delete;
    PendingRequest& operator=(const PendingRequest&) = delete;
};

// The jobs delete themselves once finished, also when we stopped waiting for them.
// Listening starts before start(), which may finish the job at once.

QCoro::Task<SecretReply> runRead(QString service, QString account, std::chrono::milliseconds timeout) {
    const PendingRequest pending;
    auto* job = new QKeychain::ReadPasswordJob(service);
    job->setAutoDelete(true);
    job->setInsecureFallback(false);
    job->setKey(account);
    auto finished = qCoro(job, &QKeychain::Job::finished, timeout);
    job->start();
    const auto done = co_await std::move(finished);
    if (!done) co_return timedOut(timeout);
    SecretReply r = replyOf(job);
    if (r.kind == SecretReply::Ok) r.text = job->textData();
    co_return r;
}

QCoro::Task<SecretReply> runWrite(QString service, QString account, QString secret,
                                  std::chrono::milliseconds timeout) {
    const PendingRequest pending;
    auto* job = new QKeychain::WritePasswordJob(service);
    job->setAutoDelete(true);
    job->setInsecureFallback(false);
    job->setKey(account);
    job->setTextData(secret);
    auto finished = qCoro(job, &QKeychain::Job::finished, timeout);
    job->start();
    const auto done = co_await std::move(finished);
    if (!done) co_return timedOut(timeout);
    co_return replyOf(job);
}

}  // namespace

int QtKeychainSecretService::pendingRequests() { return gPending; }

QCoro::Task<SecretReply> QtKeychainSecretService::read(QString service, QString account) {
    return runRead(std::move(service), std::move(account), timeout_);
}

QCoro::Task<SecretReply> QtKeychainSecretService::write(QString service, QString account, QString secret) {
    return runWrite(std::move(service), std::move(account), std::move(secret), timeout_);
}
