#include "app/core/money/money_write.h"

#include "app/core/async/signal_within.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/money/money_amount.h"
#include "app/core/money/money_intents.h"
#include "app/core/network/http_types.h"
#include "app/core/network/money_write_transport.h"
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

quint64 moneyEventOrder() {
    static quint64 order = 0;
    return ++order;
}

MoneyWriteState::MoneyWriteState() : openedAt(moneyEventOrder()) {}

QString moneyIntentAmount(QStringView typed) {
    // Grouping is folded: the Arabic thousands separator always, "," when a "." (or the Arabic
    // decimal separator) marks the fraction; a lone "," is the decimal separator, as typed.
    QString text = typed.toString();
    text.remove(QChar(0x066C));
    if (text.contains(u'.') || text.contains(QChar(0x066B))) text.remove(u',');
    const QString cleaned = normalizeAmountInput(text);
    if (const std::optional<MinorUnits> minor = parseMajorToMinorUnits(cleaned)) return QString::fromStdString(minor->str());
    return typed.trimmed().toString();
}

QString moneyIntentPhone(QStringView typed) {
    QString digits;
    for (QChar c : typed)
        if (c.isDigit()) digits += QChar(u'0' + c.digitValue());
    if (digits.isEmpty()) return typed.trimmed().toString();
    if (digits.startsWith(QStringLiteral("00"))) digits.remove(0, 2);
    if (digits.size() == 12 && digits.startsWith(QStringLiteral("20"))) digits.remove(0, 2);
    else if (digits.size() == 11 && digits.startsWith(u'0')) digits.remove(0, 1);
    return digits;
}

QString moneyIntentIban(QStringView typed) {
    QString out;
    for (QChar c : typed) {
        if (c.isSpace()) continue;
        out += c.isDigit() ? QChar(u'0' + c.digitValue()) : c.toUpper();
    }
    return out;
}

QString moneyIntentId(QStringView typed) { return typed.trimmed().toString(); }

void MoneyWriteState::setBusy(bool on) {
    if (busy == on) return;
    busy = on;
    if (ownerAlive && onBusyChanged) onBusyChanged();
}

QString MoneyWriteState::keyFor(const MoneyIntent& i) {
    record = intents->record(i);
    intent = i;
    // A key past the window is never sent again, and a runner's press mints no new one without
    // the user's word: `claim` then refuses, so nothing leaves.
    if (record->unverifiable) return record->key;
    if (record->key.isEmpty()) {
        record->key = mint && ownerAlive ? mint(i) : uuidV4();
        ++record->attempt;
        record->minted << record->key;
    }
    // The window starts when the key leaves the client (the transport tells the intents), never
    // here; a write that reaches no client transport counts from its press.
    pressedAt = intents->now();
    pressedBoot = intents->sinceBootMs();
    return record->key;
}

void MoneyWriteState::settle(MoneyOutcome outcome, std::any value, std::exception_ptr error) {
    if (outcome == MoneyOutcome::unknown && record && !record->key.isEmpty() && record->sentKey != record->key && pressedAt.isValid())
        intents->sentUnseen(record, pressedAt, pressedBoot);
    intents->settle(record, outcome, std::move(value), std::move(error));
}

QString MoneyWriteState::pendingKey() const { return record ? record->key : QString(); }

namespace {
// The same payment, or a new one? Asked only of a page opened after the lost answer was told.
QCoro::Task<std::optional<bool>> moneyWriteAskSame(std::shared_ptr<MoneyWriteState> s, std::shared_ptr<MoneyIntentRecord> rec) {
    const SamePaymentAsk ask = s->intents->samePaymentAsk();
    if (!ask) co_return true;
    const QDateTime at = rec->keptAt.isValid() ? rec->keptAt : s->intents->now();
    SamePaymentQuestion q{rec->intent, at, {}};
    q.words = s->samePaymentWords && s->ownerAlive ? s->samePaymentWords(rec->intent, at) : samePaymentQuestionText(rec->intent, at);
    try {
        auto t = ask(std::move(q));
        co_return co_await std::move(t);
    } catch (...) {
        di::reportError(std::current_exception(), QStringLiteral("same-payment question"));
    }
    co_return std::nullopt;
}

// The earlier attempt can no longer be checked: send a new payment? Only yes mints a new key.
QCoro::Task<bool> moneyWriteAskNew(std::shared_ptr<MoneyWriteState> s, std::shared_ptr<MoneyIntentRecord> rec) {
    const SamePaymentAsk ask = s->intents->samePaymentAsk();
    if (!ask) co_return false;
    const QDateTime at = rec->keptAt.isValid() ? rec->keptAt : s->intents->now();
    SamePaymentQuestion q{rec->intent, at, {}, true};
    q.words = s->newPaymentWords && s->ownerAlive ? s->newPaymentWords(rec->intent, at) : newPaymentQuestionText(rec->intent, at);
    try {
        auto t = ask(std::move(q));
        const std::optional<bool> yes = co_await std::move(t);
        co_return yes.value_or(false);
    } catch (...) {
        di::reportError(std::current_exception(), QStringLiteral("new-payment question"));
    }
    co_return false;
}
}  // namespace

bool moneyWriteSentNothing(const QString& key, std::exception_ptr error, quint64 keylessBefore) {
    if (!error || (!key.isEmpty() && moneyKeyLeft(key))) return false;
    return moneyExitPromptCancelled(error) || (!key.isEmpty() && moneyKeyStopped(key)) ||
           keylessMoneyWritesStopped() != keylessBefore;
}

MoneyWriteUnsent moneyWriteUnsent(std::shared_ptr<MoneyWriteState> s, const MoneyWriteStart& start) {
    std::shared_ptr<MoneyIntentRecord> rec = s->record;
    MoneyWriteUnsent unsent;
    if (rec && start.key && rec->key != *start.key) {
        // Ended by a reload, or replaced, while the write waited to leave: what it is now stays.
        unsent.moved = true;
        if (rec->key.isEmpty() && rec->attempt == start.attempt.attempt && rec->last && rec->last->outcome != MoneyOutcome::unknown)
            unsent.end = rec->last;
    } else if (rec && start.before) {
        s->intents->putBack(rec, *start.before);
        // Its key's window passed while the page's dialogs were open: it was not sent again,
        // and can no longer be checked by repeating it.
        unsent.lapsed = !start.before->unverifiable && s->intents->checkLapsed(rec);
    }
    if (start.key) forgetMoneyKeyNotes(*start.key);
    if (rec) rec->setBusy(false);
    s->setBusy(false);
    return unsent;
}

namespace {
// The user's word was about `was`, and the intent is no longer that attempt unknown: it ended
// (its own end is told) or another attempt took its place (it can no longer be checked by
// repeating it). Nothing is sent.
MoneyWriteStart moneyWriteMovedOn(const std::shared_ptr<MoneyWriteState>& s, const std::shared_ptr<MoneyIntentRecord>& rec,
                                  const MoneyAttempt& was) {
    MoneyWriteStart start;
    if (rec->attempt == was.attempt && rec->key.isEmpty() && rec->last && rec->last->outcome != MoneyOutcome::unknown) {
        start.waited = *rec->last;
        return start;
    }
    s->setBusy(false);
    start.unverifiable = true;
    return start;
}

bool moneyWriteStillLost(const MoneyIntentRecord& rec, const MoneyAttempt& was) {
    return rec.unknown && MoneyAttempt{rec.key, rec.attempt} == was;
}
}  // namespace

QCoro::Task<MoneyWriteStart> moneyWriteBegin(std::shared_ptr<MoneyWriteState> s, MoneyIntent intent) {
    s->setBusy(true);
    std::shared_ptr<MoneyIntents> intents = s->intents;
    auto ready = intents->ready();
    const quint64 session = intents->session();
    co_await std::move(ready);
    MoneyWriteStart none;
    none.silent = true;
    // After every wait: a session that ended (signed out, or the program closed) sends nothing.
    const auto ended = [&] { return intents->session() != session; };
    if (ended()) {
        s->setBusy(false);
        co_return none;
    }
    std::shared_ptr<MoneyIntentRecord> rec = intents->record(intent);
    s->intent = intent;
    s->record = rec;
    const std::optional<MoneyAttempt> checking = std::exchange(s->checking, std::nullopt);
    const std::optional<MoneyAttempt> agreed = std::exchange(s->agreed, std::nullopt);
    MoneyWriteStart start;
    if (rec->busy) {
        // Pressed again from a page opened after the first press: that write decides, and this
        // page tells its end.
        const quint64 ends = rec->ends;
        while (rec->busy) {
            async::NextSignal changed(rec.get(), &MoneyIntentRecord::busyChanged);
            co_await changed;
        }
        if (ended()) {
            s->setBusy(false);
            co_return none;
        }
        // A word about one attempt is not told another attempt's end.
        if (const std::optional<MoneyAttempt> word = checking ? checking : agreed; word && rec->attempt != word->attempt)
            co_return moneyWriteMovedOn(s, rec, *word);
        if (rec->ends != ends && rec->last) start.waited = rec->last;
        else start.waited = MoneyWriteEnded{MoneyOutcome::unknown, {}, {}, intents->now()};
        co_return start;
    }
    // "Check again", or a yes to a new payment given there, of an attempt another page ended
    // or replaced while the page's own dialogs were open: that end is told, nothing is sent
    // (another attempt's key is never sent, nor its receipt shown, as this one's).
    if (checking && !moneyWriteStillLost(*rec, *checking)) co_return moneyWriteMovedOn(s, rec, *checking);
    if (agreed && !(moneyWriteStillLost(*rec, *agreed) && rec->unverifiable)) co_return moneyWriteMovedOn(s, rec, *agreed);
    // A write that sends nothing leaves the intent as it is now: a lost answer stays lost.
    const MoneyIntentBefore before = MoneyIntents::before(*rec);
    bool fresh = false;
    if (rec->unknown && !rec->key.isEmpty() && intents->checkLapsed(rec)) {
        if (checking) {
            s->setBusy(false);
            start.unverifiable = true;
            co_return start;
        }
        // A press of an intent whose earlier attempt can no longer be checked: a new payment only
        // when the user says so (at this press, or at the "Check again" that led to it).
        if (!agreed) {
            rec->setBusy(true);
            const MoneyAttempt asked{rec->key, rec->attempt};
            auto ask = moneyWriteAskNew(s, rec);
            const bool yes = co_await std::move(ask);
            if (!yes || ended()) {
                rec->setBusy(false);
                s->setBusy(false);
                co_return none;
            }
            // The yes is about the attempt it was asked of: one a reload ended meanwhile is told.
            if (!(moneyWriteStillLost(*rec, asked) && rec->unverifiable)) {
                rec->setBusy(false);
                co_return moneyWriteMovedOn(s, rec, asked);
            }
        }
        fresh = true;
    }
    rec->setBusy(true);
    if (!fresh && !checking && !rec->key.isEmpty() && rec->unknown && rec->unknownAt < s->openedAt) {
        const MoneyAttempt asked{rec->key, rec->attempt};
        auto ask = moneyWriteAskSame(s, rec);
        const std::optional<bool> same = co_await std::move(ask);
        if (!same || ended()) {
            rec->setBusy(false);
            s->setBusy(false);
            co_return none;
        }
        if (!moneyWriteStillLost(*rec, asked)) {
            rec->setBusy(false);
            co_return moneyWriteMovedOn(s, rec, asked);
        }
        // The question stayed open past the key's window: the same one can no longer be checked.
        if (*same && intents->checkLapsed(rec)) {
            rec->setBusy(false);
            s->setBusy(false);
            start.unverifiable = true;
            co_return start;
        }
        // Another payment of the same sum: the kept key stays the old one's no longer.
        fresh = !*same;
    }
    // The earlier attempt ends only once the new payment's write leaves.
    if (fresh) intents->startNewAttempt(rec);
    start.before = std::make_shared<MoneyIntentBefore>(before);
    start.keyless = keylessMoneyWritesStopped();
    start.key = s->keyFor(intent);
    start.attempt = MoneyAttempt{*start.key, rec->attempt};
    // What the client notes of this key from here on is this write's alone.
    forgetMoneyKeyNotes(*start.key);
    co_return start;
}

QCoro::Task<MoneyWriteStart> moneyWriteAgain(std::shared_ptr<MoneyWriteState> s, MoneyIntent intent) {
    MoneyWriteStart start;
    std::shared_ptr<MoneyIntentRecord> rec = s->record;
    if (!rec || !rec->busy || MoneyIntents::idOf(rec->intent) != MoneyIntents::idOf(intent)) {
        start.silent = true;
        co_return start;
    }
    const quint64 ends = rec->ends;
    while (rec->busy) {
        async::NextSignal changed(rec.get(), &MoneyIntentRecord::busyChanged);
        co_await changed;
    }
    if (rec->ends != ends && rec->last) start.waited = rec->last;
    else start.waited = MoneyWriteEnded{MoneyOutcome::unknown, {}, {}, s->intents->now()};
    start.again = true;
    co_return start;
}

QCoro::Task<MoneyOutcome> moneyWriteEnd(std::shared_ptr<MoneyWriteState> s, MoneyOutcome outcome, std::any value,
                                        std::exception_ptr error) {
    std::shared_ptr<MoneyIntentRecord> rec = s->record;
    s->settle(outcome, std::move(value), error);
    // An unknown outcome keeps the action blocked until the page has read the truth again.
    if (outcome == MoneyOutcome::unknown && s->reconcile && s->ownerAlive) {
        const quint64 ends = rec ? rec->ends : 0;
        auto again = moneyWriteReconcile(s);
        co_await std::move(again);
        // The reload found the payment made: the page says so, and so do the presses waiting.
        if (rec && rec->ends != ends && rec->last && rec->last->outcome == MoneyOutcome::done) outcome = MoneyOutcome::done;
    }
    if (rec) rec->setBusy(false);
    s->setBusy(false);
    co_return outcome;
}

QCoro::Task<void> moneyWriteWaited(std::shared_ptr<MoneyWriteState> s, MoneyOutcome outcome) {
    if (outcome == MoneyOutcome::unknown && s->reconcile && s->ownerAlive) {
        auto again = moneyWriteReconcile(s);
        co_await std::move(again);
    }
    s->setBusy(false);
}

QCoro::Task<void> moneyWriteReconcile(std::shared_ptr<MoneyWriteState> state) {
    try {
        auto t = state->reconcile();
        co_await std::move(t);
    } catch (...) {
        di::reportError(std::current_exception(), QStringLiteral("money write reload"));
    }
}

MoneyWrite::MoneyWrite() : state_(std::make_shared<MoneyWriteState>()) { state_->intents = std::make_shared<MoneyIntents>(); }

MoneyWrite::MoneyWrite(std::shared_ptr<MoneyIntents> intents, std::function<QString(const MoneyIntent&)> mint) : MoneyWrite() {
    if (intents) state_->intents = std::move(intents);
    state_->mint = std::move(mint);
}

void MoneyWrite::useIntents(std::shared_ptr<MoneyIntents> intents) {
    if (intents) state_->intents = std::move(intents);
}

void MoneyWrite::resolve(const MoneyIntent& intent, bool made) { state_->intents->resolve(intent, made); }

bool MoneyWrite::busyFor(const MoneyIntent& intent) const { return state_->intents->busy(intent); }

QString MoneyWrite::keptKeyFor(const MoneyIntent& intent) const { return state_->intents->keptKey(intent); }

std::optional<MoneyIntent> MoneyWrite::pendingIntent() const {
    if (!state_->record || state_->record->key.isEmpty()) return std::nullopt;
    return state_->intent;
}

MoneyWrite::MoneyWrite(std::function<QString()> mint) : MoneyWrite() {
    if (mint) state_->mint = [mint = std::move(mint)](const MoneyIntent&) { return mint(); };
}

MoneyWrite::MoneyWrite(std::function<QString(const MoneyIntent&)> mint) : MoneyWrite() { state_->mint = std::move(mint); }

QString moneyOutcomeUnknownText() {
    return tr2(QStringLiteral("تعذّر التأكد من نتيجة العملية، وربما تمّت بالفعل. أعدنا تحميل الصفحة، فراجعها قبل أن تحاول من جديد."),
               QStringLiteral("The outcome could not be confirmed — it may already have gone through. The page was "
                              "reloaded; check it before you try again."));
}

QString moneyCheckAgainText() { return tr2(QStringLiteral("تحقّق مرة أخرى"), QStringLiteral("Check again")); }

MoneyWrite::~MoneyWrite() {
    state_->ownerAlive = false;
    state_->mint = nullptr;
    state_->onBusyChanged = nullptr;
    state_->reconcile = nullptr;
}

void MoneyWrite::forget() {
    if (state_->record) state_->intents->settle(state_->record, MoneyOutcome::refused);
}

std::shared_ptr<void> MoneyWrite::claim() {
    std::shared_ptr<MoneyIntentRecord> rec = state_->record;
    if (!rec || rec->busy || rec->unverifiable) return nullptr;
    rec->setBusy(true);
    struct Claim {
        std::shared_ptr<MoneyIntentRecord> rec;
        ~Claim() {
            if (rec) rec->setBusy(false);
        }
    };
    auto claim = std::make_shared<Claim>();
    claim->rec = std::move(rec);
    return claim;
}

QString moneyKeyOr(const QString& given) { return given.isEmpty() ? uuidV4() : given; }
