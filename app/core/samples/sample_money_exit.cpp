#include "app/core/samples/sample_money_exit.h"

#include <optional>

#include "app/core/network/money_exit_interceptor.h"

QCoro::Task<bool> sampleMoneyExitAuthorized(QString action, QString targetId) {
    MoneyExitAuthorizer authorizer = MoneyExitAuthorizerSlot::current();
    if (!authorizer) co_return true;
    std::optional<QString> answer;
    try {
        auto asked = authorizer(std::move(action), std::move(targetId));
        answer = co_await std::move(asked);
    } catch (...) {
        answer.reset();  // a failed prompt counts as no answer, as before a real request
    }
    co_return answer && !answer->isEmpty();
}
