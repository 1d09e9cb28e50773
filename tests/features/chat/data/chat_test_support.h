#pragma once

// Shared by the chat data tests: a client against the fake backend and failure codes.

#include <gtest/gtest.h>

#include "app/core/network/dio_client.h"
#include "support/fake_backend.h"

namespace chat_test {

inline json::Value parsed(const QByteArray& text) { return json::parse(text).value; }

// The code a task failed with: "ok" when it succeeded, "other: ..." for another error.
template <class E, class T>
QString codeOf(QCoro::Task<T> task) {
    try {
        test_support::runTask<T>(std::move(task), 20000);
    } catch (const E& e) {
        return e.code();
    } catch (const std::exception& e) {
        return QStringLiteral("other: ") + QString::fromUtf8(e.what());
    }
    return QStringLiteral("ok");
}

class BackendTest : public ::testing::Test {
protected:
    void SetUp() override {
        backend = test_support::startFakeBackend();
        HttpOptions o = apiClientOptions(backend->baseUrl());
        o.receiveTimeoutMs = 3000;
        client = buildPlainClient(o);
    }
    // Every request gets this reply from now on.
    void answer(FakeReply reply) {
        backend->fallback([reply](const FakeRequest&) { return reply; });
    }
    const FakeRequest& last() const { return backend->log().back(); }
    json::Value lastBody() const { return parsed(last().body); }

    std::unique_ptr<FakeBackend> backend;
    std::shared_ptr<HttpClient> client;
};

// A reply case of a status table.
struct ReplyCase {
    int status;     // 0: the connection is dropped without a reply
    const char* body;
    const char* code;
};

inline FakeReply replyFor(const ReplyCase& c) {
    if (c.status == 0) return FakeReply::drop();
    if (QByteArray(c.body).isEmpty()) return FakeReply::text(c.status, QByteArray());
    return FakeReply::json(c.status, QByteArray(c.body));
}

}  // namespace chat_test
