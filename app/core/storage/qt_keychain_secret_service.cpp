#include "app/core/storage/qt_keychain_secret_service.h"

#include <qcoro/qcorotask.h>
#include <qt6keychain/keychain.h>

#include <memory>

#include "app/core/async/signal_within.h"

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

// A job is ours until its request has its answer. A job that deletes itself once finished can be
// swept by a pass of deferred deletes before its queued "finished" reaches the waiting request, and
// the wait would end without the answer. A job we stopped waiting for deletes itself when it
// finishes.
struct JobEnd {
    explicit JobEnd(QKeychain::Job* job) : job_(job), finished_(std::make_shared<bool>(false)) {
        job->setAutoDelete(false);
        QObject::connect(job, &QKeychain::Job::finished, job, [f = finished_] { *f = true; }, Qt::DirectConnection);
    }
    ~JobEnd() {
        if (*finished_) job_->deleteLater();
        else QObject::connect(job_, &QKeychain::Job::finished, job_, &QObject::deleteLater);
    }
    JobEnd(const JobEnd&) = delete;
    JobEnd& operator=(const JobEnd&) = delete;

private:
    QKeychain::Job* job_;
    std::shared_ptr<bool> finished_;
};

void startJob(const QtKeychainSecretService::JobStart& start, QKeychain::Job* job) {
    if (start) start(job);
    else job->start();
}

// Listening starts before start(), which may finish the job at once.

QCoro::Task<SecretReply> runRead(QString service, QString account, std::chrono::milliseconds timeout,
                                 QtKeychainSecretService::JobStart start) {
    const PendingRequest pending;
    auto* job = new QKeychain::ReadPasswordJob(service);
    const JobEnd end(job);
    job->setInsecureFallback(false);
    job->setKey(account);
    async::SignalWithin finished(job, &QKeychain::Job::finished, timeout);
    startJob(start, job);
    if (!co_await finished) co_return timedOut(timeout);
    SecretReply r = replyOf(job);
    if (r.kind == SecretReply::Ok) r.text = job->textData();
    co_return r;
}

QCoro::Task<SecretReply> runWrite(QString service, QString account, QString secret,
                                  std::chrono::milliseconds timeout, QtKeychainSecretService::JobStart start) {
    const PendingRequest pending;
    auto* job = new QKeychain::WritePasswordJob(service);
    const JobEnd end(job);
    job->setInsecureFallback(false);
    job->setKey(account);
    job->setTextData(secret);
    async::SignalWithin finished(job, &QKeychain::Job::finished, timeout);
    startJob(start, job);
    if (!co_await finished) co_return timedOut(timeout);
    co_return replyOf(job);
}

}  // namespace

int QtKeychainSecretService::pendingRequests() { return gPending; }

QCoro::Task<SecretReply> QtKeychainSecretService::read(QString service, QString account) {
    return runRead(std::move(service), std::move(account), timeout_, start_);
}

QCoro::Task<SecretReply> QtKeychainSecretService::write(QString service, QString account, QString secret) {
    return runWrite(std::move(service), std::move(account), std::move(secret), timeout_, start_);
}
