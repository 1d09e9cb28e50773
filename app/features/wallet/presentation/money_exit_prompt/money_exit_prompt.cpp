/*
 * Gets the authorization token for an action the user must confirm, or nothing when it is refused,
 * cancelled or fails. The backend's status decides the route: a locked PIN ends the prompt, a
 * missing one is created first, and otherwise a key stored on this device is tried behind the
 * device's own check before the PIN is asked for. A token obtained with a PIN can also enrol the
 * device, so that a later request finds a key. The screen may vanish during any wait, so it is
 * tested again before it is used and before a token is handed back. The last function connects
 * this flow to the slot through which requests ask for authorization.
 */
#include "app/features/wallet/presentation/money_exit_prompt/money_exit_prompt.h"

#include "app/core/l10n/runtime_localizations.h"
#include "app/core/network/money_exit_interceptor.h"
#include "app/core/network/server_refusals.h"
#include "app/core/widgets/app_snack.h"
#include "app/core/widgets/modal_overlay.h"
#include "app/features/wallet/data/wallet_auth_repository.h"
#include "app/features/wallet/data/wallet_device_stores.h"
#include "app/features/wallet/presentation/controllers/wallet_lock.h"
#include "app/features/wallet/presentation/widgets/wallet_pin_sheet.h"

namespace {
// A finished task with no token, for functions that return a task without being coroutines
// themselves.
QCoro::Task<std::optional<QString>> moneyExitNoAnswer() { co_return std::nullopt; }
}  // namespace

// The overlay session is noted now and compared later by mounted().
WidgetMoneyExitPromptUi::WidgetMoneyExitPromptUi(QWidget* context) : context_(context), session_(ModalOverlay::session()) {}

// False once the widget is destroyed, which empties the guarded pointer, or once the overlay
// session differs from the one noted at construction.
bool WidgetMoneyExitPromptUi::mounted() const { return !context_.isNull() && session_ == ModalOverlay::session(); }

QCoro::Task<std::optional<QString>> WidgetMoneyExitPromptUi::askPin(WalletPinMode mode, QString title, QString subtitle) {
    // The widget may be gone by now; answering nothing looks to the caller like a closed sheet.
    if (!mounted()) return moneyExitNoAnswer();
    return showWalletPinSheet(context_.data(), mode, std::move(title), std::move(subtitle));
}

void WidgetMoneyExitPromptUi::showMessage(const QString& text) {
    if (mounted()) showAppSnack(context_.data(), text);
}

// Maps a refusal code to its text; a code not listed gets the general text at the end, so no
// refusal is silent. The fifteen minutes are fixed wording, not a time taken from the reply.
QString walletAuthMessageFor(const QString& code) {
    if (code == QStringLiteral("PIN_INCORRECT"))
        return tr2(QStringLiteral("الرقم السرّي غير صحيح."), QStringLiteral("Incorrect PIN."));
    if (code == QStringLiteral("LOCKED"))
        return tr2(QStringLiteral("أُقفل الرقم السرّي مؤقّتًا بعد محاولات خاطئة. حاول بعد ربع ساعة."),
                   QStringLiteral("Your PIN is locked for a while after wrong attempts. Try again in 15 minutes."));
    if (code == QStringLiteral("WEAK_PIN"))
        return tr2(QStringLiteral("اختر رقمًا سرّيًّا أقوى — لا تكرار ولا تسلسل"),
                   QStringLiteral("Choose a stronger passcode — avoid repeated or sequential digits"));
    if (code == QStringLiteral("INVALID_PIN_FORMAT") || code == QStringLiteral("validation"))
        return tr2(QStringLiteral("الرقم السرّي يجب أن يكون ٦ أرقام"), QStringLiteral("The passcode must be 6 digits"));
    return tr2(QStringLiteral("تعذّر التأكيد. حاول مرة أخرى."), QStringLiteral("Couldn't confirm. Please try again."));
}

namespace {
// The shared refusal text of an error, else the generic one.
QString moneyExitRefusalText(std::exception_ptr error) {
    return ServerRefusals::forError(error, RuntimeLocalizations::localeCode())
        .value_or(walletAuthMessageFor(QStringLiteral("unknown")));
}

void moneyExitSay(MoneyExitPromptUi& ui, const QString& text) {
    // Tests the screen itself, so it can be called straight after a wait.
    if (ui.mounted()) ui.showMessage(text);
}

// After the token: enrol this device when it can check the user itself. Every failure is
// ignored; the token stands.
QCoro::Task<> moneyExitTrustThisPhone(QString pin, std::shared_ptr<MoneyExitKeyStore> keys,
                                      std::shared_ptr<WalletLockService> lock, std::shared_ptr<WalletAuthRepository> auth) {
    try {
        auto supported = lock->isSupported();
        // moneyExitRun uses a stored key only when the device check is supported, so enrolling
        // without it would store a key that is not used.
        if (!co_await std::move(supported)) co_return;
        auto enrol = auth->enrollTrustedDevice(std::move(pin));
        QString key = co_await std::move(enrol);
        // Written only after enrolment has succeeded; a failure before this leaves the store as it
        // was.
        auto write = keys->write(std::move(key));
        co_await std::move(write);
    } catch (...) {
    }
}

// Trades a PIN for a token and, when trust is set, enrols this device with the same PIN. Returns
// nothing after a refusal, an error or the loss of the screen.
QCoro::Task<std::optional<QString>> moneyExitWithPin(QString action, QString targetId, QString pin, bool trust,
                                                     std::shared_ptr<MoneyExitPromptUi> ui,
                                                     std::shared_ptr<MoneyExitKeyStore> keys,
                                                     std::shared_ptr<WalletLockService> lock,
                                                     std::shared_ptr<WalletAuthRepository> auth) {
    std::optional<QString> token;
    std::optional<QString> refusedCode;
    std::exception_ptr other;
    try {
        // The PIN is passed without being moved because enrolment below may need it. Each request
        // carries either a PIN or a device key, never both; here the key is the empty one.
        auto t = auth->issueActionAuthorization(action, targetId, pin, std::nullopt);
        token = co_await std::move(t);
    } catch (const WalletAuthException& e) {
        refusedCode = e.code();
    } catch (...) {
        other = std::current_exception();
    }
    if (refusedCode) {
        moneyExitSay(*ui, walletAuthMessageFor(*refusedCode));
        co_return std::nullopt;
    }
    if (other) {
        moneyExitSay(*ui, moneyExitRefusalText(other));
        co_return std::nullopt;
    }
    // Runs only once a token exists, so a refused PIN never enrols the device. The wait delays the
    // token but cannot lose it through a failed enrolment.
    if (trust) {
        auto t = moneyExitTrustThisPhone(std::move(pin), keys, lock, auth);
        co_await std::move(t);
    }
    // With the screen gone the token is dropped, so the action does not go ahead unseen.
    if (!ui->mounted()) co_return std::nullopt;
    co_return token;
}

// Some steps pass the same check though no money leaves the user's wallet: a salary coming
// in, an item reaching the expert or the courier's recipient, a report handed over (its fee
// reaches the expert). Their words say what the step does, never that money leaves.
struct MoneyExitWords {
    // Shown by the device's own check; the subtitle below is shown on the PIN sheet, so one action
    // reads alike on both routes.
    QString deviceReason;
    QString pinSubtitle;
};
// The match is exact and case-sensitive. An action not listed gets the wording that money leaves,
// so a new step that moves none needs its own entry.
MoneyExitWords moneyExitWords(const QString& action) {
    if (action == QStringLiteral("PAYROLL_CLAIM"))
        return {tr2(QStringLiteral("أكّد هويّتك للمتابعة"), QStringLiteral("Confirm it's you to continue")),
                tr2(QStringLiteral("مطلوب لتأكيد هذه الخطوة."), QStringLiteral("Required to confirm this step."))};
    if (action == QStringLiteral("CUSTODY_RECEIVED"))
        return {tr2(QStringLiteral("أكّد أنّ الغرض وصلك"), QStringLiteral("Confirm the item reached you")),
                tr2(QStringLiteral("مطلوب لتأكيد أنّ الغرض صار في عهدتك. لا يخرج من محفظتك أيّ مال."),
                    QStringLiteral("Required to confirm the item is now in your hands. No money leaves your wallet."))};
    if (action == QStringLiteral("EXPERT_REPORT_DELIVER"))
        return {tr2(QStringLiteral("أكّد تسليم التقرير"), QStringLiteral("Confirm you deliver the report")),
                tr2(QStringLiteral("مطلوب لتسليم التقرير إلى المشتري. لا يخرج من محفظتك أيّ مال."),
                    QStringLiteral("Required to hand the report to the buyer. No money leaves your wallet."))};
    return {tr2(QStringLiteral("أكّد قبل أن يخرج المال"), QStringLiteral("Confirm before money leaves")),
            tr2(QStringLiteral("مطلوب قبل أن يخرج المال."), QStringLiteral("Required before money leaves."))};
}
QString moneyExitDeviceReason(const QString& action) { return moneyExitWords(action).deviceReason; }
QString moneyExitPinSubtitle(const QString& action) { return moneyExitWords(action).pinSubtitle; }

// Chooses the route and shows its messages. Exceptions it does not catch, such as a failing key
// read, reach promptMoneyExit and end as no token without a message.
QCoro::Task<std::optional<QString>> moneyExitRun(QString action, std::shared_ptr<MoneyExitPromptUi> ui,
                                                 std::shared_ptr<MoneyExitKeyStore> keys,
                                                 std::shared_ptr<WalletLockService> lock,
                                                 std::shared_ptr<WalletAuthRepository> auth, QString targetId) {
    WalletAuthStatus status;
    try {
        // Asked first because the route depends on it; when it fails, the flow stops and does not
        // guess whether a PIN exists.
        auto t = auth->fetchStatus();
        status = co_await std::move(t);
    } catch (...) {
        moneyExitSay(*ui, moneyExitRefusalText(std::current_exception()));
        co_return std::nullopt;
    }
    if (!ui->mounted()) co_return std::nullopt;
    // Tested before both the device key and the PIN sheet, so a locked user is asked for neither.
    if (status.locked) {
        ui->showMessage(walletAuthMessageFor(QStringLiteral("LOCKED")));
        co_return std::nullopt;
    }

    if (!status.hasPin) {
        auto ask = ui->askPin(WalletPinMode::create, tr2(QStringLiteral("أنشئ رقمك السرّي"), QStringLiteral("Create your secret PIN")),
                              tr2(QStringLiteral("يحمي مالك: لا يخرج أيّ مبلغ إلا به أو ببصمتك. لا تشاركه مع أحد."),
                                  QStringLiteral("It protects your money: nothing leaves without it or your fingerprint. "
                                                 "Never share it.")));
        std::optional<QString> pin = co_await std::move(ask);
        // No PIN means the sheet gave none, which ends the prompt without a message.
        if (!pin || !ui->mounted()) co_return std::nullopt;
        std::optional<QString> refusedCode;
        std::exception_ptr other;
        try {
            // The new PIN has to be accepted by the backend before moneyExitWithPin can present it
            // for a token.
            auto t = auth->setPin(*pin);
            co_await std::move(t);
        } catch (const WalletAuthException& e) {
            refusedCode = e.code();
        } catch (...) {
            other = std::current_exception();
        }
        if (refusedCode) {
            moneyExitSay(*ui, walletAuthMessageFor(*refusedCode));
            co_return std::nullopt;
        }
        if (other) {
            moneyExitSay(*ui, moneyExitRefusalText(other));
            co_return std::nullopt;
        }
        if (!ui->mounted()) co_return std::nullopt;
        // The PIN just created is used at once, so the user does not type it again. Trust is set
        // because this route has not looked for a stored key.
        auto t = moneyExitWithPin(action, targetId, std::move(*pin), true, ui, keys, lock, auth);
        co_return co_await std::move(t);
    }

    auto readKey = keys->read();
    std::optional<QString> key = co_await std::move(readKey);
    // The device check guards the use of the key: without a key it is not shown, and without
    // support the key is left alone and the PIN is asked for.
    if (key) {
        auto supported = lock->isSupported();
        if (co_await std::move(supported)) {
            auto check = lock->authenticateDetailed(
                moneyExitDeviceReason(action),
                tr2(QStringLiteral("إلغاء"), QStringLiteral("Cancel")),
                tr2(QStringLiteral("تأكيد هويّتك"), QStringLiteral("Confirm it's you")));
            const WalletAuthResult result = co_await std::move(check);
            // Any other outcome, a cancelled check included, falls through to the PIN sheet with
            // the key kept.
            if (result.outcome == WalletAuthOutcome::success) {
                // The failure is carried out of the handlers because C++ does not allow co_await
                // inside a catch block, and clearing the key below has to wait.
                std::optional<QString> refusedCode;
                std::exception_ptr other;
                try {
                    auto t = auth->issueActionAuthorization(action, targetId, std::nullopt, *key);
                    QString token = co_await std::move(t);
                    if (!ui->mounted()) co_return std::nullopt;
                    co_return token;
                } catch (const WalletAuthException& e) {
                    refusedCode = e.code();
                } catch (...) {
                    other = std::current_exception();
                }
                // A lock is no verdict on the key, so the key is kept and the PIN sheet is not
                // opened. An unset code compares unequal, so other errors pass on to the next
                // test.
                if (refusedCode == QStringLiteral("LOCKED")) {
                    moneyExitSay(*ui, walletAuthMessageFor(*refusedCode));
                    co_return std::nullopt;
                }
                // An error such as a lost connection does not show that the key is bad, so it is
                // kept and the flow ends.
                if (other) {
                    moneyExitSay(*ui, moneyExitRefusalText(other));
                    co_return std::nullopt;
                }
                // The backend no longer takes this key: forget it and trust the phone afresh.
                auto clear = keys->clear();
                co_await std::move(clear);
                // The local copy is reset too, because the last step reads it to decide on
                // enrolment.
                key.reset();
            }
        }
    }
    // Reached without a key, without device support, after a check that did not succeed, or after
    // the key was refused.
    if (!ui->mounted()) co_return std::nullopt;
    auto ask = ui->askPin(WalletPinMode::enter, tr2(QStringLiteral("أدخل رقمك السرّي"), QStringLiteral("Enter your secret PIN")),
                          moneyExitPinSubtitle(action));
    std::optional<QString> pin = co_await std::move(ask);
    if (!pin || !ui->mounted()) co_return std::nullopt;
    // Enrols only when no key is held. After a cancelled fingerprint the key is still there and
    // trust is false; after a refused key it was reset and trust is true.
    auto t = moneyExitWithPin(action, targetId, std::move(*pin), !key.has_value(), ui, keys, lock, auth);
    co_return co_await std::move(t);
}
}  // namespace

QCoro::Task<std::optional<QString>> promptMoneyExit(QString action, std::shared_ptr<MoneyExitPromptUi> ui,
                                                    std::shared_ptr<MoneyExitKeyStore> keys,
                                                    std::shared_ptr<WalletLockService> lock,
                                                    std::shared_ptr<WalletAuthRepository> auth, QString targetId) {
    try {
        // The UI pointer is copied while the other arguments are moved; the inner coroutine owns
        // them all until it ends.
        auto t = moneyExitRun(std::move(action), ui, std::move(keys), std::move(lock), std::move(auth), std::move(targetId));
        co_return co_await std::move(t);
    } catch (...) {
        co_return std::nullopt;  // never throws: the caller turns nothing into a cancelled request
    }
}

namespace {
// Counts installations, so that a closing window can tell whether its authorizer is still the
// latest.
int& moneyExitAuthorizerGeneration() {
    static int generation = 0;
    return generation;
}
}  // namespace

// Keeps the container as a raw pointer, so the container must outlive the installed authorizer.
// With a null window each request is answered with nothing, and no clean-up is connected.
void installWalletMoneyExitAuthorizer(di::ProviderContainer& container, QWidget* window) {
    di::ProviderContainer* c = &container;
    QPointer<QWidget> w(window);
    MoneyExitAuthorizerSlot::install([c, w](QString action, QString targetId) -> QCoro::Task<std::optional<QString>> {
        // The window can be destroyed between installation and a request; the guarded pointer is
        // then null.
        if (!w) return moneyExitNoAnswer();
        // Each request gets its own UI object, which notes the overlay session of that moment. The
        // stores and services are also read per request, not at installation.
        return promptMoneyExit(std::move(action), std::make_shared<WidgetMoneyExitPromptUi>(w.data()),
                               c->read(moneyExitKeyStoreProvider), c->read(walletLockServiceProvider),
                               c->read(walletAuthRepositoryProvider), std::move(targetId));
    });
    // If window A installs as 1 and window B as 2, destroying A finds 2 and leaves the slot alone,
    // while destroying B clears it.
    const int mine = ++moneyExitAuthorizerGeneration();
    if (window)
        QObject::connect(window, &QObject::destroyed, [mine] {
            // A later window's authorizer stays.
            if (moneyExitAuthorizerGeneration() == mine) MoneyExitAuthorizerSlot::clear();
        });
}
