#pragma once

// The one way to move money: a write with a key kept for its intent until the server gives a
// definite answer, and an outcome the page can speak truthfully about.
//
//   MoneyWrite pay_;                                   // one per page action (or per page)
//   auto r = co_await pay_.run<Trade>({"fund", tradeId, amount}, [repo, tradeId](QString key) {
//       return repo->fundTrade(tradeId, key);           // every attempt carries `key`
//   });
//   switch (r.outcome) { done: ...; refused: show the server's text; unknown: say so, reload }

#include <QDateTime>
#include <QString>
#include <QStringView>

#include <qcoro/qcorotask.h>

#include <any>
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
    QString amount;  // how much, in minor units (`moneyIntentAmount` for a typed amount)
    QString detail{};  // whatever else makes it another payment (a note, a milestone)
    bool operator==(const MoneyIntent&) const = default;
};

// A typed amount ("200", "200.00", "٢٠٠٫٠٠", "1,500.50") as an intent's amount: its value in
// minor units, so every way of typing one sum names one intent. A text that is no amount
// stays as typed (trimmed).
QString moneyIntentAmount(QStringView typed);
// An intent's target as the server names it, so every way of typing one names one intent:
// a phone as its ten national digits ("+20 100 123 4567", "01001234567" and "٠١٠٠١٢٣٤٥٦٧" are
// "1001234567"; a number of another shape keeps its digits only), an IBAN without spaces in
// capitals, an id trimmed.
QString moneyIntentPhone(QStringView typed);
QString moneyIntentIban(QStringView typed);
QString moneyIntentId(QStringView typed);

// How a press ended. A press that waited for another page's write of the same intent gets that
// write's outcome (`waited`), to be shown as the page's own: done, refused with its reason, or
// unknown. Only `silent` has nothing to say.
template <class T>
struct MoneyWriteResult {
    MoneyOutcome outcome = MoneyOutcome::unknown;
    std::optional<T> value;    // the write's result, when it gave one
    std::exception_ptr error;  // the failure, also for a done write whose reply was unreadable
    QString key;               // the key the write carried
    bool waited = false;       // another page's press of the intent was under way: its outcome
    // Nothing was sent and nothing needs saying: the step was pressed for another intent while
    // it runs, or the user closed the same-payment question.
    bool silent = false;
    // Nothing left the client (the money-exit prompt closed, a keyless write refused, no request
    // started): the intent is as it was before the press, a lost answer's kept key still kept.
    bool sentNothing = false;
    // "Check again" found the kept key past the client's window: nothing was sent, and the
    // earlier attempt can no longer be checked by repeating it.
    bool unverifiable = false;

    bool done() const { return !silent && outcome == MoneyOutcome::done; }
    bool refused() const { return !silent && outcome == MoneyOutcome::refused; }
    bool unknown() const { return !silent && outcome == MoneyOutcome::unknown; }
};

// The last end of an intent's write: what a press that waited for it is told.
struct MoneyWriteEnded {
    MoneyOutcome outcome = MoneyOutcome::unknown;
    std::any value;  // the write's result, when it gave one
    std::exception_ptr error;
    QDateTime at;
};

// Says that the outcome could not be confirmed and that the page shows what is true now.
QString moneyOutcomeUnknownText();
// The action that repeats a write whose answer was lost, under the key it kept.
QString moneyCheckAgainText();

// For writes whose result is nothing.
QCoro::Task<bool> moneyWriteCompleted(QCoro::Task<void> write);

class MoneyIntents;
class MoneyIntentRecord;
struct MoneyIntentBefore;

// One attempt of an intent: its key and its place among the intent's keys. A user's word (a yes
// to a new payment, "Check again") is about one attempt; once the intent moved on to another
// (or the attempt ended), the word sends nothing.
struct MoneyAttempt {
    QString key;
    quint64 attempt = 0;
    bool operator==(const MoneyAttempt&) const = default;
};

// The session-wide order of money events (a step made, a lost answer told): tells whether a page
// was opened after a lost answer was shown.
quint64 moneyEventOrder();

// One step's own state; the intent's key and busy flag live in the session's `MoneyIntents`.
struct MoneyWriteState {
    MoneyWriteState();
    quint64 openedAt = 0;  // the session-wide order of events when the step was made
    std::function<QString(const MoneyIntent&)> mint;
    std::shared_ptr<MoneyIntents> intents;
    std::optional<MoneyIntent> intent;          // the intent this step ran last
    std::shared_ptr<MoneyIntentRecord> record;  // its record
    bool busy = false;
    bool ownerAlive = true;
    std::function<void()> onBusyChanged;
    std::function<QCoro::Task<void>()> reconcile;
    std::function<QString(const MoneyIntent&, const QDateTime&)> samePaymentWords;
    std::function<QString(const MoneyIntent&, const QDateTime&)> newPaymentWords;
    // The next press is "Check again" of this attempt: it sends only its key, never a new one.
    std::optional<MoneyAttempt> checking;
    // The user said yes to a new payment instead of this attempt at "Check again": the next
    // press asks it no more (while the attempt is still the unverifiable one it was).
    std::optional<MoneyAttempt> agreed;
    // The clocks at the press that took the key.
    QDateTime pressedAt;
    qint64 pressedBoot = 0;

    void setBusy(bool on);
    QString keyFor(const MoneyIntent& i);
    void settle(MoneyOutcome outcome, std::any value = {}, std::exception_ptr error = {});
    QString pendingKey() const;
};

QCoro::Task<void> moneyWriteReconcile(std::shared_ptr<MoneyWriteState> state);

// How a press starts: with the key to send, or with nothing to send (a press of the same intent
// was under way: `waited` holds how it ended; or `silent`).
struct MoneyWriteStart {
    std::optional<QString> key;
    std::optional<MoneyWriteEnded> waited;
    bool again = false;  // waited for this very step's press: that one reloaded the page
    bool silent = false;
    bool unverifiable = false;  // "Check again" of a key past the window: nothing to send
    std::shared_ptr<MoneyIntentBefore> before;  // the record before the press, put back if nothing leaves
    MoneyAttempt attempt;                        // the attempt the key is of
    quint64 keyless = 0;                        // keyless writes refused so far
};
// Nothing of this write left the client: its key never went out and the client stopped it.
bool moneyWriteSentNothing(const QString& key, std::exception_ptr error, quint64 keylessBefore);
// A write that sent nothing: the intent is put back as it was, and the step is free again. When
// its attempt ended or was replaced meanwhile (the wire refused its key), nothing is put back:
// `moved`, with that attempt's own end when it had one (else it can no longer be checked).
struct MoneyWriteUnsent {
    bool moved = false;
    bool lapsed = false;  // its attempt's window passed before the key left: not sent again
    std::optional<MoneyWriteEnded> end;
};
MoneyWriteUnsent moneyWriteUnsent(std::shared_ptr<MoneyWriteState> state, const MoneyWriteStart& start);
// The intent's key; when a press of the same intent (from this or another page) is under way,
// waits for it and sends nothing. A key kept from a lost answer that a page opened since then
// would send is first put to the user as the same payment or a new one.
QCoro::Task<MoneyWriteStart> moneyWriteBegin(std::shared_ptr<MoneyWriteState> state, MoneyIntent intent);
// The step is pressed again while it runs: for the same intent the press waits for the one under
// way and is told its end (a step shared by pages); otherwise it is silent.
QCoro::Task<MoneyWriteStart> moneyWriteAgain(std::shared_ptr<MoneyWriteState> state, MoneyIntent intent);
// Keeps or drops the key by the outcome, reloads the page after an unknown one, frees the intent.
// Gives the outcome the page speaks: a reload that found the payment made turns unknown to done.
QCoro::Task<MoneyOutcome> moneyWriteEnd(std::shared_ptr<MoneyWriteState> state, MoneyOutcome outcome, std::any value,
                                        std::exception_ptr error);
// A press that waited: the other write's end, reloaded by this page too when it was unknown.
QCoro::Task<void> moneyWriteWaited(std::shared_ptr<MoneyWriteState> state, MoneyOutcome outcome);

template <class T>
QCoro::Task<MoneyWriteResult<T>> moneyWriteRun(std::shared_ptr<MoneyWriteState> s, MoneyIntent intent,
                                               std::function<QCoro::Task<T>(QString)> write,
                                               std::function<MoneyOutcome(std::exception_ptr)> classify) {
    MoneyWriteResult<T> r;
    auto begin = s->busy ? moneyWriteAgain(s, std::move(intent)) : moneyWriteBegin(s, std::move(intent));
    MoneyWriteStart start = co_await std::move(begin);
    if (start.silent) {
        r.silent = true;
        r.outcome = MoneyOutcome::refused;
        co_return r;
    }
    if (start.unverifiable) {
        r.unverifiable = true;
        r.sentNothing = true;
        r.outcome = MoneyOutcome::unknown;
        co_return r;
    }
    if (start.waited) {
        r.waited = true;
        r.outcome = start.waited->outcome;
        r.error = start.waited->error;
        // An intent ended without the server's word (forgotten, or declared another payment)
        // has no reason to show: what the waited press can truthfully say is unknown.
        if (r.outcome == MoneyOutcome::refused && !r.error) r.outcome = MoneyOutcome::unknown;
        if (const T* v = std::any_cast<T>(&start.waited->value)) r.value = *v;
        if (!start.again) {
            auto end = moneyWriteWaited(s, r.outcome);
            co_await std::move(end);
        }
        co_return r;
    }
    r.key = *start.key;
    try {
        auto t = write(r.key);
        r.value = co_await std::move(t);
        r.outcome = MoneyOutcome::done;
    } catch (...) {
        r.error = std::current_exception();
        r.outcome = classify ? classify(r.error) : moneyOutcomeOf(r.error);
    }
    if (r.error && moneyWriteSentNothing(r.key, r.error, start.keyless)) {
        // Nothing went: a lost answer stays lost, with its key; the page still offers to check.
        const MoneyWriteUnsent unsent = moneyWriteUnsent(s, start);
        r.sentNothing = true;
        r.outcome = MoneyOutcome::refused;
        if (unsent.lapsed) {
            r.error = {};
            r.outcome = MoneyOutcome::unknown;
            r.unverifiable = true;
        } else if (unsent.moved) {
            // The attempt ended meanwhile: its end is told as this press's, and nothing went.
            r.value.reset();
            r.error = {};
            r.outcome = MoneyOutcome::unknown;
            if (unsent.end) {
                r.waited = true;
                r.sentNothing = false;
                r.outcome = unsent.end->outcome;
                r.error = unsent.end->error;
                if (const T* v = std::any_cast<T>(&unsent.end->value)) r.value = *v;
            } else {
                r.unverifiable = true;
            }
        }
        co_return r;
    }
    std::any value;
    if (r.value) value = *r.value;
    auto end = moneyWriteEnd(s, r.outcome, std::move(value), r.error);
    r.outcome = co_await std::move(end);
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
    // A reload that finds the payment made or proves it absent says so through `resolve`.
    void setReconcile(std::function<QCoro::Task<void>()> f) { state_->reconcile = std::move(f); }
    // The page's reload found the lost answer's payment made (true: done) or proved it absent
    // (false): either way the kept key is settled and the next press is a new payment.
    void resolve(const MoneyIntent& intent, bool made);
    // The words of the same-payment question for this step's intents (the default names the
    // amount and the time).
    void setSamePaymentWords(std::function<QString(const MoneyIntent&, const QDateTime&)> f) {
        state_->samePaymentWords = std::move(f);
    }
    // The words of the new-payment question (an earlier attempt that can no longer be checked).
    void setNewPaymentWords(std::function<QString(const MoneyIntent&, const QDateTime&)> f) { state_->newPaymentWords = std::move(f); }
    // The step's own state, for the lost answer that repeats it.
    const std::shared_ptr<MoneyWriteState>& state() const { return state_; }

    // Sends `write` with the intent's key. A second run of the intent while one is under way
    // sends nothing and is told the first one's end. Done and refused drop the key; unknown keeps
    // it for the next press.
    template <class T>
    QCoro::Task<MoneyWriteResult<T>> run(MoneyIntent intent, std::function<QCoro::Task<T>(QString key)> write,
                                         Classify classify = {}) {
        return moneyWriteRun<T>(state_, std::move(intent), std::move(write), std::move(classify));
    }

private:
    std::shared_ptr<MoneyWriteState> state_;
};
