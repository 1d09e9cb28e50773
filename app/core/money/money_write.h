#pragma once

// The one way to move money: a write with a key kept for its intent until the server gives a
// definite answer, and an outcome the page can speak truthfully about.
//
//   MoneyWrite pay_;                                   // one per page action (or per page)
//   auto r = co_await pay_.run<Trade>({"fund", tradeId, amount}, [repo, tradeId](QString key) {
//       return repo->fundTrade(tradeId, key);           // every attempt carries `key`
//   });
//   switch (r.outcome) { done: ...; refused: show the server's text; unknown: say so, reload }

#include <QString>

#include <qcoro/qcorotask.h>

#include <exception>
#include <functional>
#include <memory>
#include <optional>

#include "app/core/di/error_report.h"
#include "app/core/money/idempotency_key.h"

class HttpFailure;

// How a money write ended, as the user must be told.
enum class MoneyOutcome {
    done,     // any 2xx, readable or not: the money moved
    refused,  // the server said no (a 4xx, or nothing was sent): nothing moved
    unknown,  // no definite answer (time-out, dropped connection, 5xx): it may have moved
};

// By the reply's status: 2xx done, 4xx refused (408 aside), anything else unknown.
MoneyOutcome moneyOutcomeOf(const HttpFailure& failure);

// A feature failure that wraps an HTTP failure keeps its class, so the step can tell a refusal
// from a lost answer behind the feature's own code. Empty: the feature does not know.
class MoneyOutcomeHint {
public:
    virtual ~MoneyOutcomeHint() = default;
    virtual std::optional<MoneyOutcome> moneyOutcome() const = 0;
};

// Any failure of a money write: HttpFailure by its status, a MoneyOutcomeHint by its hint,
// anything else unknown (the write may have reached the server).
MoneyOutcome moneyOutcomeOf(std::exception_ptr error);

// The user closed the money-exit prompt: nothing was sent and nothing needs saying.
bool moneyExitPromptCancelled(std::exception_ptr error);

// What the user asked for. Two presses of the same intent are one payment and carry one key;
// any change (another amount, another recipient) is another payment with a new key.
struct MoneyIntent {
    QString action;  // what
    QString target;  // for whom or on what
    QString amount;  // how much
    QString detail;  // whatever else makes it another payment (a note, a milestone)
    bool operator==(const MoneyIntent&) const = default;
};

template <class T>
struct MoneyWriteResult {
    MoneyOutcome outcome = MoneyOutcome::unknown;
    std::optional<T> value;    // the write's result, when it gave one
    std::exception_ptr error;  // the failure, also for a done write whose reply was unreadable
    QString key;               // the key the write carried
    bool started = true;       // false: a write was already running and nothing was sent

    bool done() const { return started && outcome == MoneyOutcome::done; }
    bool refused() const { return started && outcome == MoneyOutcome::refused; }
    bool unknown() const { return started && outcome == MoneyOutcome::unknown; }
};

// Says that the outcome could not be confirmed and that the page shows what is true now.
QString moneyOutcomeUnknownText();

// For writes whose result is nothing.
QCoro::Task<bool> moneyWriteCompleted(QCoro::Task<void> write);

class MoneyIntents;
class MoneyIntentRecord;

// One step's own state; the intent's key and busy flag live in the session's `MoneyIntents`.
struct MoneyWriteState {
    std::function<QString(const MoneyIntent&)> mint;
    std::shared_ptr<MoneyIntents> intents;
    std::optional<MoneyIntent> intent;          // the intent this step ran last
    std::shared_ptr<MoneyIntentRecord> record;  // its record
    bool busy = false;
    bool ownerAlive = true;
    std::function<void()> onBusyChanged;
    std::function<QCoro::Task<void>()> reconcile;

    void setBusy(bool on);
    QString keyFor(const MoneyIntent& i);
    void settle(MoneyOutcome outcome);
    QString pendingKey() const;
};

QCoro::Task<void> moneyWriteReconcile(std::shared_ptr<MoneyWriteState> state);
// The intent's key, or nothing when a press of the same intent (from this or another page) is
// under way: that one is waited for and nothing is sent.
QCoro::Task<std::optional<QString>> moneyWriteBegin(std::shared_ptr<MoneyWriteState> state, MoneyIntent intent);
// Keeps or drops the key by the outcome, reloads the page after an unknown one, frees the intent.
QCoro::Task<void> moneyWriteEnd(std::shared_ptr<MoneyWriteState> state, MoneyOutcome outcome);

template <class T>
QCoro::Task<MoneyWriteResult<T>> moneyWriteRun(std::shared_ptr<MoneyWriteState> s, MoneyIntent intent,
                                               std::function<QCoro::Task<T>(QString)> write,
                                               std::function<MoneyOutcome(std::exception_ptr)> classify) {
    MoneyWriteResult<T> r;
    if (s->busy) {
        r.started = false;
        r.outcome = MoneyOutcome::refused;
        co_return r;
    }
    auto begin = moneyWriteBegin(s, std::move(intent));
    const std::optional<QString> key = co_await std::move(begin);
    if (!key) {
        r.started = false;
        r.outcome = MoneyOutcome::refused;
        co_return r;
    }
    r.key = *key;
    try {
        auto t = write(r.key);
        r.value = co_await std::move(t);
        r.outcome = MoneyOutcome::done;
    } catch (...) {
        r.error = std::current_exception();
        r.outcome = classify ? classify(r.error) : moneyOutcomeOf(r.error);
    }
    auto end = moneyWriteEnd(s, r.outcome);
    co_await std::move(end);
    co_return r;
}

// One money action's step: the kept key, the busy flag and the outcome. Owned by the page (or
// its state); a write under way finishes safely when the owner goes.
// The key a repository sends: the one its caller's money-write step holds for the intent, or,
// for a caller outside the step, a fresh version-4 UUID from here (one place mints them).
QString moneyKeyOr(const QString& given);

class MoneyWrite {
public:
    using Classify = std::function<MoneyOutcome(std::exception_ptr)>;

    // `mint` makes a key for a new intent (a version-4 UUID unless a format is given).
    // Without `useIntents`, the step keeps its intents to itself.
    MoneyWrite();
    explicit MoneyWrite(std::function<QString()> mint);
    explicit MoneyWrite(std::function<QString(const MoneyIntent&)> mint);
    explicit MoneyWrite(std::shared_ptr<MoneyIntents> intents, std::function<QString(const MoneyIntent&)> mint = {});
    ~MoneyWrite();
    MoneyWrite(const MoneyWrite&) = delete;
    MoneyWrite& operator=(const MoneyWrite&) = delete;

    // Shares the session's intents: a page or sheet opened again finds the key and the busy
    // state of an intent pressed before. Call before the first run.
    void useIntents(std::shared_ptr<MoneyIntents> intents);
    const std::shared_ptr<MoneyIntents>& intents() const { return state_->intents; }

    // This step is running (or waiting for another page's press of the same intent).
    bool busy() const { return state_->busy; }
    // A write of `intent` is under way anywhere in the session.
    bool busyFor(const MoneyIntent& intent) const;
    // The key kept for the intent this step ran last, until a definite answer; empty when none.
    QString pendingKey() const { return state_->pendingKey(); }
    // The key kept for `intent` in the session; empty when none.
    QString keptKeyFor(const MoneyIntent& intent) const;
    std::optional<MoneyIntent> pendingIntent() const;
    // Drops the kept key (the user abandoned the intent).
    void forget();
    // For a runner that sends and classifies by itself (one generic loop for many actions):
    // the intent's key, then the outcome it learned. `run` does both.
    QString keyFor(const MoneyIntent& intent) { return state_->keyFor(intent); }
    void settle(MoneyOutcome outcome) { state_->settle(outcome); }
    // Such a runner marks the intent last keyed as under way for the whole session while it
    // sends: the token frees it when dropped (also after the page went). Empty when a press of
    // it from another page is under way: send nothing then.
    std::shared_ptr<void> claim();

    // Called whenever the busy flag changes (the page enables or disables its button).
    void setOnBusyChanged(std::function<void()> f) { state_->onBusyChanged = std::move(f); }
    // Run after an unknown outcome while the action is still blocked: reloads the page's truth.
    void setReconcile(std::function<QCoro::Task<void>()> f) { state_->reconcile = std::move(f); }

    // Sends `write` with the intent's key. A second run while one is under way sends nothing
    // (`started` false). Done and refused drop the key; unknown keeps it for the next press.
    template <class T>
    QCoro::Task<MoneyWriteResult<T>> run(MoneyIntent intent, std::function<QCoro::Task<T>(QString key)> write,
                                         Classify classify = {}) {
        return moneyWriteRun<T>(state_, std::move(intent), std::move(write), std::move(classify));
    }

private:
    std::shared_ptr<MoneyWriteState> state_;
};
