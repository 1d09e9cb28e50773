#include "app/core/money/lost_answer.h"

#include <QPointer>

#include "app/core/async/signal_within.h"
#include "app/core/di/error_report.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/money/money_intents.h"

LostAnswer::LostAnswer(QObject* parent) : QObject(parent) {}

LostAnswer::~LostAnswer() {
    disconnect(sessionEnded_);
    disconnect(busyChanged_);
    disconnect(recordChanged_);
}

void LostAnswer::attach(const std::shared_ptr<MoneyWriteState>& state) {
    if (state_ == state) return;
    disconnect(sessionEnded_);
    state_ = state;
    // Sign-out (or another user) takes the words down: the next user never sees them.
    if (state_ && state_->intents)
        sessionEnded_ = connect(state_->intents->sessionEvents(), &MoneyIntentsLoad::sessionEnded, this, &LostAnswer::clear);
}

void LostAnswer::set(Shows shows) {
    shows_ = shows;
    disconnect(busyChanged_);
    disconnect(recordChanged_);
    if (record_) {
        // An end told while a write of it was under way (a reload's word) is seen once it is free.
        busyChanged_ = connect(record_.get(), &MoneyIntentRecord::busyChanged, this, [this] {
            recordChanged();
            Q_EMIT changed();
        });
        recordChanged_ = connect(record_.get(), &MoneyIntentRecord::changed, this, &LostAnswer::recordChanged);
    }
    Q_EMIT changed();
}

// Another page (or this page's reload) ended the intent while its lost answer shows: that end
// is told here, and "Check again" goes.
void LostAnswer::recordChanged() {
    if (!record_ || checking_ || record_->busy || shows_ == Shows::nothing || shows_ == Shows::ended) return;
    if (!stillLost()) tellEnd();
}

bool LostAnswer::stillLost() const {
    return record_ && record_->unknown && !record_->key.isEmpty() && MoneyAttempt{record_->key, record_->attempt} == attempt_;
}

void LostAnswer::tellEnd() {
    const MoneyWriteEnded end =
        record_ && record_->last ? *record_->last : MoneyWriteEnded{MoneyOutcome::refused, {}, {}, QDateTime()};
    QString said;
    if (endWordsOf_) said = endWordsOf_(end);
    if (said.isEmpty()) said = end.outcome == MoneyOutcome::done ? lostAnswerDoneText() : lostAnswerRefusedText();
    // Another attempt went under a new key since (the same sum taken as a new payment), or the
    // key was given up: the lost one can no longer be checked by repeating it.
    if (end.outcome == MoneyOutcome::unknown || !record_ || record_->attempt != attempt_.attempt ||
        (!end.error && end.outcome == MoneyOutcome::refused))
        said = lostAnswerUnverifiableText();
    endWords_ = said;
    hint_.reset();
    set(Shows::ended);
}

void LostAnswer::follow(const MoneyWrite& write, bool unchanged, MoneyOutcome outcome, Repeat repeat) {
    if (unchanged) {
        // A repeat that found the key past the window says so.
        if (shows_ == Shows::unknown && record_ && record_->unverifiable) set(Shows::unverifiable);
        else Q_EMIT changed();
        return;
    }
    if (outcome != MoneyOutcome::unknown) {
        // Another payment of the page ended: this one's lost answer stays, words and all.
        const std::shared_ptr<MoneyIntentRecord>& ended = write.state()->record;
        if (record_ && ended && MoneyIntents::idOf(ended->intent) != MoneyIntents::idOf(record_->intent)) {
            Q_EMIT changed();
            return;
        }
        clear();
        return;
    }
    // The end of a write of a session that ended is kept for its user, never shown after it.
    const std::shared_ptr<MoneyIntentRecord>& lostRec = write.state()->record;
    if (lostRec && write.state()->intents && lostRec->generation != write.state()->intents->session()) {
        clear();
        return;
    }
    attach(write.state());
    record_ = write.state()->record;
    attempt_ = record_ ? MoneyAttempt{record_->key, record_->attempt} : MoneyAttempt{};
    repeat_ = std::move(repeat);
    set(record_ && record_->unverifiable ? Shows::unverifiable : Shows::unknown);
}

bool LostAnswer::showIfLost(const MoneyWrite& write, const MoneyIntent& intent, Repeat repeat) {
    const std::shared_ptr<MoneyWriteState>& state = write.state();
    if (!state || !state->intents || state->intents->keptKey(intent).isEmpty()) return false;
    std::shared_ptr<MoneyIntentRecord> rec = state->intents->record(intent);
    if (!rec->unknown) return false;
    attach(state);
    state->intent = intent;
    state->record = rec;
    record_ = rec;
    attempt_ = MoneyAttempt{rec->key, rec->attempt};
    repeat_ = std::move(repeat);
    set(rec->unverifiable ? Shows::unverifiable : Shows::unknown);
    return true;
}

void LostAnswer::setWords(QString words) {
    words_ = std::move(words);
    Q_EMIT changed();
}

void LostAnswer::setHint(std::optional<QString> hint) {
    hint_ = std::move(hint);
    Q_EMIT changed();
}

void LostAnswer::setEndWords(std::function<QString(const MoneyWriteEnded&)> words) { endWordsOf_ = std::move(words); }

void LostAnswer::clear() {
    disconnect(busyChanged_);
    disconnect(recordChanged_);
    record_.reset();
    repeat_ = nullptr;
    words_.clear();
    hint_.reset();
    endWords_.clear();
    checking_ = false;
    if (shows_ == Shows::nothing) return;
    shows_ = Shows::nothing;
    Q_EMIT changed();
}

QString LostAnswer::words() const {
    switch (shows_) {
    case Shows::nothing: return QString();
    case Shows::unknown: return words_.isEmpty() ? moneyOutcomeUnknownText() : words_;
    case Shows::unverifiable: return lostAnswerUnverifiableText();
    case Shows::ended: return endWords_;
    }
    return QString();
}

bool LostAnswer::canCheck() const {
    return (shows_ == Shows::unknown || shows_ == Shows::unverifiable) && !checking_ && record_ && !record_->busy &&
           !(state_ && state_->busy);
}

std::optional<MoneyIntent> LostAnswer::intent() const {
    if (!record_) return std::nullopt;
    return record_->intent;
}

QCoro::Task<> LostAnswer::check() {
    if (!record_ || checking_ || !state_ || shows_ == Shows::nothing || shows_ == Shows::ended) co_return;
    QPointer<LostAnswer> self(this);
    std::shared_ptr<MoneyWriteState> state = state_;
    std::shared_ptr<MoneyIntentRecord> rec = record_;
    std::shared_ptr<MoneyIntents> intents = state->intents;
    const quint64 session = intents->session();
    // Another page's write of it is under way: its end decides.
    while (rec->busy) {
        async::NextSignal changed(rec.get(), &MoneyIntentRecord::busyChanged);
        co_await changed;
        if (!self || intents->session() != session) co_return;
    }
    if (!self || record_ != rec) co_return;
    if (!stillLost()) {
        // Ended by a page meanwhile: that end is the answer; nothing is sent.
        tellEnd();
        co_return;
    }
    if (intents->checkLapsed(rec)) {
        if (shows_ != Shows::unverifiable) {
            // The key may have passed the server's window: a repeat could book it again.
            set(Shows::unverifiable);
            co_return;
        }
        // A later press: only a new payment can go, and only when the user says so.
        const SamePaymentAsk ask = intents->samePaymentAsk();
        if (!ask || !repeat_) co_return;
        const QDateTime at = rec->keptAt.isValid() ? rec->keptAt : intents->now();
        SamePaymentQuestion q{rec->intent, at, {}, true};
        q.words = state->newPaymentWords ? state->newPaymentWords(rec->intent, at) : newPaymentQuestionText(rec->intent, at);
        checking_ = true;
        Q_EMIT changed();
        std::optional<bool> yes;
        try {
            auto t = ask(std::move(q));
            yes = co_await std::move(t);
        } catch (...) {
            di::reportError(std::current_exception(), QStringLiteral("new-payment question"));
        }
        if (!self) co_return;
        if (!yes.value_or(false) || rec->busy || intents->session() != session || record_ != rec || !stillLost()) {
            checking_ = false;
            Q_EMIT changed();
            // A yes to an attempt that ended or was replaced meanwhile sends nothing: that is told.
            recordChanged();
            co_return;
        }
        // The earlier attempt stays as it is until the new payment's write leaves: a prompt
        // closed on the way leaves it unverifiable and stored, to be asked about again.
        Repeat repeat = repeat_;
        state->checking.reset();
        state->agreed = attempt_;
        try {
            auto t = repeat();
            co_await std::move(t);
        } catch (...) {
            state->agreed.reset();
            if (self) {
                checking_ = false;
                Q_EMIT changed();
            }
            throw;
        }
        state->agreed.reset();
        if (!self) co_return;
        checking_ = false;
        Q_EMIT changed();
        recordChanged();
        co_return;
    }
    // The kept key, and only it: the step refuses to mint for this press.
    checking_ = true;
    Q_EMIT changed();
    Repeat repeat = repeat_;
    state->checking = attempt_;
    try {
        auto t = repeat();
        co_await std::move(t);
    } catch (...) {
        state->checking.reset();
        if (self) {
            checking_ = false;
            Q_EMIT changed();
        }
        throw;
    }
    // The page's steps stopped before its write (a prompt closed): the next press checks again.
    state->checking.reset();
    if (!self) co_return;
    checking_ = false;
    Q_EMIT changed();
    // An end told while the repeat ran (the page's reload found it) is told now.
    recordChanged();
}

QString lostAnswerUnverifiableText() {
    return tr2(QStringLiteral("لم يعد ممكنًا التحقق من هذه المحاولة السابقة بتكرارها. تُظهر حركاتك ما إذا كانت قد تمّت."),
               QStringLiteral("This earlier attempt can no longer be checked by repeating it. Your movements show whether it "
                              "went through."));
}

QString lostAnswerDoneText() { return tr2(QStringLiteral("تمّت العملية."), QStringLiteral("It went through.")); }

QString lostAnswerRefusedText() { return tr2(QStringLiteral("لم تتمّ العملية، ولم يتحرّك أيّ مال."), QStringLiteral("It did not go through; no money moved.")); }

namespace {
QCoro::Task<> lostAnswerRunReported(QCoro::Task<> step, QString where) {
    try {
        co_await std::move(step);
    } catch (...) {
        if (std::exception_ptr e = std::current_exception()) di::reportError(e, where);
    }
}
}  // namespace

void runMoneyStep(QCoro::Task<> step, const QString& where) {
    auto t = lostAnswerRunReported(std::move(step), where);
    Q_UNUSED(t);
}
