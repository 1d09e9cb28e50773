/*
 * Stands in for what the wallet code talks to: tests set public fields to script the answers, run
 * the code, then read the lists that recorded what it asked. Calls that are recorded are noted
 * before a scripted failure is thrown, so a refused attempt still shows up. Apart from the
 * optional delay of the device check, the coroutines finish without suspending, so their results
 * come back in the same event loop turn. Scripted queues are used up from the front, while the
 * other settings hold until a test changes them.
 */
#pragma once

// Fakes the wallet's tests share: the device check, the authorization backend and the
// prompt's screen.

#include <QStringList>

#include <qcoro/qcorotimer.h>

#include <chrono>

#include <deque>
#include <optional>

#include "app/features/wallet/data/wallet_auth_repository.h"
#include "app/features/wallet/presentation/controllers/wallet_lock.h"
#include "app/features/wallet/presentation/money_exit_prompt/money_exit_prompt.h"

namespace wallet_test {

// The platform fake plus a user who takes time to answer.
class FakeDeviceCheck : public platform::DeviceAuthenticator {
public:
    bool supported = true;
    bool answer = true;
    QStringList errorCodes;  // one per check, in order; "" lets `answer` through
    QList<platform::DeviceAuthPrompt> prompts;
    int delayMs = 0;  // how long the user takes

    QCoro::Task<bool> isSupported() override { co_return supported; }
    // The prompt is recorded before the wait, so a test can see it while the user is still
    // "thinking". An error code is taken after the wait: with {"", "x"} the first check returns
    // `answer`, the second throws "x", and later ones return `answer` again.
    QCoro::Task<bool> authenticate(platform::DeviceAuthPrompt prompt) override {
        prompts.append(prompt);
        if (delayMs > 0) co_await QCoro::sleepFor(std::chrono::milliseconds(delayMs));
        const QString code = errorCodes.isEmpty() ? QString() : errorCodes.takeFirst();
        if (!code.isEmpty()) throw platform::PlatformError(code);
        co_return answer;
    }
};

// Answers like the backend; every call is logged ("status", "setPin:482913",
// "action:pin:482913", "action:key:<key>", "enrol:482913").
class FakeWalletAuth : public WalletAuthRepository {
public:
    WalletAuthStatus status{true, false, std::nullopt};
    std::optional<QString> statusError;     // a WalletAuthException code
    std::optional<QString> keyRefusal;      // refuses authorizations by key
    std::optional<QString> pinRefusal;      // refuses authorizations by PIN
    std::optional<QString> setPinRefusal;
    bool enrolFails = false;
    QString correctPin = QStringLiteral("482913");
    QString issuedKey = QString(64, QLatin1Char('n'));
    QStringList calls;

    QCoro::Task<WalletAuthStatus> fetchStatus() override {
        calls << QStringLiteral("status");
        if (statusError) throw WalletAuthException(*statusError);
        // Returns a copy, so `status` keeps its value for later calls. setPin() does not alter it
        // either; a test that needs a new status sets it itself.
        co_return WalletAuthStatus(status);
    }
    QCoro::Task<> setPin(QString pin) override {
        calls << QStringLiteral("setPin:") + pin;
        // The refusal comes before the assignment, so a refused change leaves the old PIN in
        // force.
        if (setPinRefusal) throw WalletAuthException(*setPinRefusal);
        correctPin = pin;
        co_return;
    }
    // An amount of 20000 with the default PIN logs "transfer:20000:482913". A mismatch is the one
    // reason for refusal here; `pinRefusal` is not consulted.
    QCoro::Task<QString> issueTransferAuthorization(MinorUnits amount, QString pin) override {
        calls << QStringLiteral("transfer:") + QString::fromStdString(amount.str()) + QLatin1Char(':') + pin;
        if (pin != correctPin) throw WalletAuthException(QStringLiteral("PIN_INCORRECT"));
        co_return QStringLiteral("transfer");
    }
    // Leaves no entry in `calls` and checks no PIN.
    QCoro::Task<QString> issueTradePayAuthorization(MinorUnits, QString, QString) override { co_return QStringLiteral("pay"); }
    // A given PIN takes precedence over a device key. With neither, the call is logged as
    // "action:key:" with nothing after it.
    QCoro::Task<QString> issueActionAuthorization(QString action, QString targetId, std::optional<QString> pin,
                                                  std::optional<QString> deviceKey) override {
        if (pin) {
            calls << QStringLiteral("action:pin:") + *pin;
            // Checked before the PIN itself, so even the correct PIN is refused while this is set.
            if (pinRefusal) throw WalletAuthException(*pinRefusal);
            if (*pin != correctPin) throw WalletAuthException(QStringLiteral("PIN_INCORRECT"));
        } else {
            calls << QStringLiteral("action:key:") + deviceKey.value_or(QString());
            if (keyRefusal) throw WalletAuthException(*keyRefusal);
        }
        // Action "TRADE_RELEASE" on target "T1" gives "token-TRADE_RELEASE-T1", so a test can tell
        // which request a token belongs to.
        co_return QStringLiteral("token-") + action + QLatin1Char('-') + targetId;
    }
    // The PIN is logged but not compared with `correctPin`; `enrolFails` alone decides the
    // outcome.
    QCoro::Task<QString> enrollTrustedDevice(QString pin) override {
        calls << QStringLiteral("enrol:") + pin;
        if (enrolFails) throw WalletAuthException(QStringLiteral("network_error"));
        co_return QString(issuedKey);
    }
};

class FakePromptUi : public MoneyExitPromptUi {
public:
    bool isMounted = true;
    std::deque<std::optional<QString>> pins;  // answers of the PIN sheet, in order
    bool unmountWhileAsking = false;
    QList<WalletPinMode> asked;
    QStringList titles;
    QStringList subtitles;
    QStringList messages;

    bool mounted() const override { return isMounted; }
    // Unmounting takes effect before the answer is returned, so the caller gets a PIN from a
    // screen that is already gone. An empty queue gives no value, like a sheet closed unanswered.
    QCoro::Task<std::optional<QString>> askPin(WalletPinMode mode, QString title, QString subtitle) override {
        asked << mode;
        titles << title;
        subtitles << subtitle;
        if (unmountWhileAsking) isMounted = false;
        std::optional<QString> answer;
        if (!pins.empty()) {
            answer = pins.front();
            pins.pop_front();
        }
        co_return answer;
    }
    void showMessage(const QString& text) override { messages << text; }
};

}  // namespace wallet_test
