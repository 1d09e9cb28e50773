#pragma once

// A desktop secret service that answers late or not at all, as a slow or silent keyring does:
// every request waits until `answerAll()` (or, when given, its delay) and then gives `reply`,
// by default the failure of a request that passed its time limit. Its requests keep what they
// wait on alive, so answering after the store, its page and its container went is allowed.

#include <QTimer>

#include <qcoro/qcorosignal.h>
#include <qcoro/qcorotask.h>
#include <qcoro/qcorotimer.h>

#include <chrono>
#include <memory>
#include <optional>

#include "app/core/storage/secret_service.h"

namespace test_support {

class LateSecretService : public SecretService {
public:
    // Without a delay, nothing answers until answerAll().
    explicit LateSecretService(std::optional<std::chrono::milliseconds> after = std::nullopt,
                               SecretReply reply = SecretReply{SecretReply::Failed, {}, QStringLiteral("no answer within 3000 ms")})
        : after_(after), reply_(std::move(reply)) {}

    QCoro::Task<SecretReply> read(QString, QString) override { return wait(gate_, after_, reply_, waiting_); }
    QCoro::Task<SecretReply> write(QString, QString, QString) override { return wait(gate_, after_, reply_, waiting_); }

    // Requests asked and not answered yet.
    int waiting() const { return *waiting_; }
    // The answers come on the next turn of the event loop.
    void answerAll() { gate_->start(0); }

private:
    static QCoro::Task<SecretReply> wait(std::shared_ptr<QTimer> gate, std::optional<std::chrono::milliseconds> after, SecretReply reply,
                                         std::shared_ptr<int> waiting) {
        ++*waiting;
        if (after) co_await QCoro::sleepFor(*after);
        else co_await qCoro(gate.get(), &QTimer::timeout);
        --*waiting;
        co_return reply;
    }

    std::shared_ptr<QTimer> gate_ = [] {
        auto t = std::make_shared<QTimer>();
        t->setSingleShot(true);
        return t;
    }();
    std::shared_ptr<int> waiting_ = std::make_shared<int>(0);
    std::optional<std::chrono::milliseconds> after_;
    SecretReply reply_;
};

}  // namespace test_support
