#pragma once

// The shared client against the loopback backend with the real money-exit rows and a faked
// payment prompt: it answers "pin-ok", or nothing when the test cancels it.

#include <QStringList>

#include "app/core/network/money_exit_interceptor.h"
#include "app/features/wallet/domain/money_exit_table.h"
#include "tests/features/trades/trades_test_support.h"
#include "tests/support/fake_backend.h"

struct LivePrompt {
    QStringList asked;
    bool cancel = false;
};

inline QCoro::Task<std::optional<QString>> livePromptAnswer(bool cancel) {
    if (cancel) co_return std::nullopt;
    co_return QStringLiteral("pin-ok");
}

inline std::shared_ptr<HttpClient> livePromptedClient(const QString& baseUrl, std::shared_ptr<LivePrompt> prompt) {
    const auto exits = [](const QByteArray& method, const QString& path) { return moneyExitFor(method, path, walletMoneyExitRoutes()); };
    return sharedClientFor(baseUrl, exits, [prompt]() -> MoneyExitAuthorizer {
        return [prompt](QString action, QString target) -> QCoro::Task<std::optional<QString>> {
            prompt->asked << action + QLatin1Char(':') + target;
            return livePromptAnswer(prompt->cancel);
        };
    });
}
