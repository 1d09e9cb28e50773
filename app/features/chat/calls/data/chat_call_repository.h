/*
 * Puts one abstract interface in front of two call repositories, one sending requests through a
 * shared HttpClient and one keeping a single call in memory. startCall and answerCall return a
 * session, the call together with its media credentials, while decline, hang up and fetch return
 * the call alone. The id of the call that startCall returns is what the later operations take.
 */
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <qcoro/qcorotask.h>

#include "app/core/network/http_client.h"
#include "app/features/chat/calls/domain/chat_call.h"

// The backend's call API: start, answer, decline, hang up, fetch and the call log. Fails
// with ChatCallException.
class ChatCallRepository {
public:
    virtual ~ChatCallRepository() = default;
    virtual QCoro::Task<ChatCallSession> startCall(QString conversationId, ChatCallMedia media) = 0;
    virtual QCoro::Task<ChatCallSession> answerCall(QString callId) = 0;
    virtual QCoro::Task<ChatCall> declineCall(QString callId) = 0;
    virtual QCoro::Task<ChatCall> hangupCall(QString callId) = 0;
    virtual QCoro::Task<ChatCall> fetchCall(QString callId) = 0;
    virtual QCoro::Task<std::vector<ChatCallLogEntry>> listLog() = 0;
};

// Must be owned by a shared_ptr: the request methods call shared_from_this, which throws
// std::bad_weak_ptr on an object that is not.
class HttpChatCallRepository : public ChatCallRepository, public std::enable_shared_from_this<HttpChatCallRepository> {
public:
    explicit HttpChatCallRepository(std::shared_ptr<HttpClient> client) : client_(std::move(client)) {}
    QCoro::Task<ChatCallSession> startCall(QString conversationId, ChatCallMedia media) override;
    QCoro::Task<ChatCallSession> answerCall(QString callId) override;
    QCoro::Task<ChatCall> declineCall(QString callId) override;
    QCoro::Task<ChatCall> hangupCall(QString callId) override;
    QCoro::Task<ChatCall> fetchCall(QString callId) override;
    QCoro::Task<std::vector<ChatCallLogEntry>> listLog() override;

private:
    QCoro::Task<ChatCall> callAction(QString callId, QString action);
    std::shared_ptr<HttpClient> client_;
};

class MockChatCallRepository : public ChatCallRepository {
public:
    // `samplesStart` dates the sample log (the dev world's first start, so a time shown stays
    // the time of its call); without it, the moment the repository was made.
    explicit MockChatCallRepository(std::function<QDateTime()> samplesStart = {})
        : samplesStart_(samplesStart ? std::move(samplesStart) : [made = QDateTime::currentDateTime()] { return made; }) {}
    QCoro::Task<ChatCallSession> startCall(QString conversationId, ChatCallMedia media) override;
    QCoro::Task<ChatCallSession> answerCall(QString callId) override;
    QCoro::Task<ChatCall> declineCall(QString callId) override;
    QCoro::Task<ChatCall> hangupCall(QString callId) override;
    QCoro::Task<ChatCall> fetchCall(QString callId) override;
    QCoro::Task<std::vector<ChatCallLogEntry>> listLog() override;

private:
    ChatCall& currentWithId(const QString& callId);
    // Empty until the first startCall. A finished call stays here and can still be fetched until
    // the next start replaces it.
    std::optional<ChatCall> current_;
    // Not reset between calls, so ids do not repeat within one repository.
    int counter_ = 0;
    // Never empty, because the constructor puts in a fallback; listLog can call it without a
    // check.
    std::function<QDateTime()> samplesStart_;
};

// Gives a code for every failure, with call_failed when neither the body, the status nor the
// failure kind says more.
ChatCallException mapCallFailure(const HttpFailure& failure);
