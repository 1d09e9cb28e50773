/*
 * Answers the SessionStorage coroutines from three optionals. Each override first awaits pause,
 * which logs the call, waits if asked and may throw, so a write changes its fields only once the
 * wait is over.
 */
#pragma once

// A session store in memory for these tests, with an optional delay on every call.

#include <QStringList>

#include <qcoro/qcorotimer.h>

#include <chrono>

#include "app/core/storage/session_storage.h"

class MemorySessionStorage : public SessionStorage {
public:
    std::optional<QString> token, refreshToken, user;
    int delayMs = 0;
    // Touches only the calls whose logged name starts with "read"; writes and clear still succeed.
    bool failReads = false;
    QStringList calls;

    QCoro::Task<std::optional<QString>> readToken() override { co_await pause("readToken"); co_return copyOf(token); }
    QCoro::Task<> writeToken(QString t) override {
        co_await pause("writeToken");
        token = t;
    }
    QCoro::Task<std::optional<QString>> readRefreshToken() override {
        co_await pause("readRefreshToken");
        co_return copyOf(refreshToken);
    }
    QCoro::Task<> writeRefreshToken(QString t) override {
        co_await pause("writeRefreshToken");
        refreshToken = t;
    }
    QCoro::Task<std::optional<QString>> readUser() override { co_await pause("readUser"); co_return copyOf(user); }
    QCoro::Task<> writeUser(QString u) override {
        co_await pause("writeUser");
        user = u;
    }
    // No suspension lies between the three assignments, so a coroutine on the same thread can't
    // see half a session.
    QCoro::Task<> writeSession(QString t, QString r, QString u) override {
        co_await pause("writeSession");
        token = t;
        refreshToken = r;
        user = u;
    }
    QCoro::Task<> writeTokens(QString t, QString r) override {
        co_await pause("writeTokens");
        token = t;
        refreshToken = r;
    }
    QCoro::Task<> clear() override {
        co_await pause("clear");
        token.reset();
        refreshToken.reset();
        user.reset();
    }

    // Sets the fields directly, so it leaves no entry in calls and ignores delayMs.
    void seed(QString access, QString refresh, QString userJson = QStringLiteral(R"({"id":"u1"})")) {
        token = access;
        refreshToken = refresh;
        user = userJson;
    }
    // Tests presence, not content: an empty string still counts.
    bool hasSession() const { return token && refreshToken && user; }

private:
    // GCC 12 moves from a data member named in co_return; hand out a copy.
    static std::optional<QString> copyOf(const std::optional<QString>& v) { return v; }
    // The name is logged before the wait, so calls shows the order in which operations started,
    // not ended. op is a bare pointer kept across the suspension, so callers must pass string
    // literals.
    QCoro::Task<> pause(const char* op) {
        calls.append(QString::fromLatin1(op));
        if (delayMs > 0) co_await QCoro::sleepFor(std::chrono::milliseconds(delayMs));
        if (failReads && QByteArray(op).startsWith("read")) throw std::runtime_error("store unavailable");
    }
};
