#include "app/core/money/money_write.h"

#include "app/core/l10n/runtime_localizations.h"
#include "app/core/network/http_types.h"
#include "app/core/network/server_refusals.h"

MoneyOutcome moneyOutcomeOf(const HttpFailure& failure) {
    if (failure.kind() != HttpFailure::Kind::BadResponse) return MoneyOutcome::unknown;
    const int status = failure.status();
    if (status >= 200 && status <= 299) return MoneyOutcome::done;
    if (status >= 400 && status <= 499 && status != 408) return MoneyOutcome::refused;
    return MoneyOutcome::unknown;
}

MoneyOutcome moneyOutcomeOf(std::exception_ptr error) {
    if (!error) return MoneyOutcome::unknown;
    try {
        std::rethrow_exception(error);
    } catch (const HttpFailure& f) {
        return moneyOutcomeOf(f);
    } catch (const MoneyOutcomeHint& h) {
        return h.moneyOutcome().value_or(MoneyOutcome::unknown);
    } catch (...) {
    }
    return MoneyOutcome::unknown;
}

bool moneyExitPromptCancelled(std::exception_ptr error) {
    if (!error) return false;
    const QString cancelled = QStringLiteral("ACTION_AUTHORIZATION_CANCELLED");
    try {
        std::rethrow_exception(error);
    } catch (const HttpFailure& f) {
        if (f.status() != 428 || !f.response()) return false;
        const json::Value& body = f.response()->body;
        return body["code"].toString() == cancelled || body["error"]["code"].toString() == cancelled;
    } catch (const CodedError& e) {
        return e.code() == cancelled;
    } catch (...) {
    }
    return false;
}

QCoro::Task<bool> moneyWriteCompleted(QCoro::Task<void> write) {
    co_await std::move(write);
    co_return true;
}

void MoneyWriteState::setBusy(bool on) {
    if (busy == on) return;
    busy = on;
    if (ownerAlive && onBusyChanged) onBusyChanged();
}

QString MoneyWriteState::keyFor(const MoneyIntent& i) {
    if (intent && *intent == i && !key.isEmpty()) return key;
    key = mint ? mint(i) : uuidV4();
    intent = i;
    return key;
}

void MoneyWriteState::settle(MoneyOutcome outcome) {
    if (outcome == MoneyOutcome::unknown) return;
    key.clear();
    intent.reset();
}

QCoro::Task<void> moneyWriteReconcile(std::shared_ptr<MoneyWriteState> state) {
    try {
        auto t = state->reconcile();
        co_await std::move(t);
    } catch (...) {
        di::reportError(std::current_exception(), QStringLiteral("money write reload"));
    }
}

MoneyWrite::MoneyWrite() : state_(std::make_shared<MoneyWriteState>()) {}

MoneyWrite::MoneyWrite(std::function<QString()> mint) : MoneyWrite() {
    if (mint) state_->mint = [mint = std::move(mint)](const MoneyIntent&) { return mint(); };
}

MoneyWrite::MoneyWrite(std::function<QString(const MoneyIntent&)> mint) : MoneyWrite() { state_->mint = std::move(mint); }

QString moneyOutcomeUnknownText() {
    return tr2(QStringLiteral("تعذّر التأكد من نتيجة العملية، وربما تمّت بالفعل. أعدنا تحميل الصفحة، فراجعها قبل أن تحاول من جديد."),
               QStringLiteral("The outcome could not be confirmed — it may already have gone through. The page was "
                              "reloaded; check it before you try again."));
}

MoneyWrite::~MoneyWrite() {
    state_->ownerAlive = false;
    state_->onBusyChanged = nullptr;
    state_->reconcile = nullptr;
}

void MoneyWrite::forget() {
    state_->key.clear();
    state_->intent.reset();
}

QString moneyKeyOr(const QString& given) { return given.isEmpty() ? uuidV4() : given; }
