/*
 * Each overridden call first logs a string with its arguments, then takes the oldest answer from
 * its own queue and runs it, so a scripted lambda can return a value, throw or make checks of its
 * own. Logout is the exception: its one answer is reused and does nothing by default. The optional
 * gates hold a call open after it was logged, which lets a test look at the state in between.
 */
#pragma once

// A sign-in backend whose answers a test scripts, call by call.

#include <QStringList>

#include <deque>
#include <functional>

#include "app/core/network/async_completion.h"
#include "app/features/auth/data/auth_exceptions.h"
#include "app/features/auth/data/auth_repository.h"

class ScriptedAuthRepository : public AuthRepository {
public:
    using SessionAnswer = std::function<AuthSession()>;
    using RestoreAnswer = std::function<std::optional<AuthSession>()>;

    QStringList calls;
    std::deque<std::function<std::optional<QString>()>> otpAnswers;
    std::deque<SessionAnswer> verifyAnswers, pinAnswers;
    std::deque<RestoreAnswer> restoreAnswers;
    std::function<void()> logoutAnswer = [] {};
    // When set, restoreSession waits for it before answering.
    std::optional<net::SharedCompletion<bool>> restoreGate;
    // When set, submitLoginPin waits for it before answering.
    std::optional<net::SharedCompletion<bool>> pinGate;

    QCoro::Task<std::optional<QString>> requestOtp(CountryCode, QString phone) override {
        calls << QStringLiteral("requestOtp:") + phone;
        co_return next(otpAnswers)();
    }
    QCoro::Task<AuthSession> verifyOtp(QString code, CountryCode, std::optional<RegistrationDraft> draft,
                                       QString phone) override {
        // The draft's name is added only when a draft was passed: verifyOtp:222222:1001234567:Mona
        // Adel with one, verifyOtp:111111:01001234567 without.
        calls << QStringLiteral("verifyOtp:") + code + QLatin1Char(':') + phone +
                     (draft ? QLatin1Char(':') + draft->fullName : QString());
        co_return next(verifyAnswers)();
    }
    QCoro::Task<AuthSession> submitLoginPin(QString challenge, CountryCode, QString pin) override {
        calls << QStringLiteral("submitLoginPin:") + challenge + QLatin1Char(':') + pin;
        if (pinGate) co_await pinGate->wait();
        co_return next(pinAnswers)();
    }
    QCoro::Task<std::optional<AuthSession>> restoreSession() override {
        calls << QStringLiteral("restoreSession");
        if (restoreGate) co_await restoreGate->wait();
        co_return next(restoreAnswers)();
    }
    QCoro::Task<> logout() override {
        calls << QStringLiteral("logout");
        logoutAnswer();
        co_return;
    }

    // The default id u-1 is also the user id under which tests look up stored money keys.
    static AuthUser user(const QString& id = QStringLiteral("u-1")) {
        AuthUser u;
        u.userId = id;
        u.phoneNumber = QStringLiteral("+201001234567");
        u.displayName = QStringLiteral("Mona");
        u.capabilities = signInCapabilities();
        return u;
    }

private:
    // Removes the answer before it runs, so one that throws is used up too. An empty queue throws
    // logic_error, which the controller may turn into an ordinary failure; the call list still
    // shows the extra call.
    template <class F>
    static F next(std::deque<F>& answers) {
        if (answers.empty()) throw std::logic_error("unscripted call");
        F f = answers.front();
        answers.pop_front();
        return f;
    }
};
