#pragma once

// A lost answer: a money write whose outcome is unknown, told on the page that made it. It holds
// the intent (through the page's step), its kept key (in the session's intents), the page's
// repeat and what the page says now; `LostAnswerView` shows it inside the page with "Check
// again". Every page that offers "Check again" keeps one, and nothing else decides what the
// button sends:
//   - the intent ended meanwhile (any page, done or refused): its end is told, nothing is sent;
//   - the kept key may have passed the server's window: nothing is sent, the page says the
//     earlier attempt can no longer be checked by repeating it and that the movements show
//     whether it went; a later press asks plainly whether to send a new payment (only yes mints
//     a new key);
//   - otherwise the page's repeat runs, and the step sends the kept key, never a new one.
// A press that sent nothing (the PIN prompt closed) leaves it as it was. Sign-out takes it down.

#include <QMetaObject>
#include <QObject>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

#include "app/core/money/money_write.h"

class LostAnswer : public QObject {
    Q_OBJECT
public:
    // The page's own steps for the same intent (its prompts, its write, its result), run by
    // "Check again"; they end by calling `after` again.
    using Repeat = std::function<QCoro::Task<void>()>;
    enum class Shows { nothing, unknown, unverifiable, ended };

    explicit LostAnswer(QObject* parent = nullptr);
    ~LostAnswer() override;

    // After each press of `write`: an unknown end keeps the lost answer of the intent it ran,
    // with `repeat`; done or refused ends it; a press that sent nothing or was silent leaves it
    // as it was.
    template <class T>
    void after(const MoneyWrite& write, const MoneyWriteResult<T>& r, Repeat repeat) {
        follow(write, r.silent || r.sentNothing, r.outcome, std::move(repeat));
    }
    void follow(const MoneyWrite& write, bool unchanged, MoneyOutcome outcome, Repeat repeat);
    // A page opened later for an intent whose answer is still lost in the session shows it again.
    // True when it does.
    bool showIfLost(const MoneyWrite& write, const MoneyIntent& intent, Repeat repeat);
    // The page's own words for its lost answer (the shared unknown words when none), and what it
    // saw that may be it (never its answer). Both go with the next end.
    void setWords(QString words);
    void setHint(std::optional<QString> hint);
    // The words of an end told at a press (done, refused with its reason); the shared ones when none.
    void setEndWords(std::function<QString(const MoneyWriteEnded&)> words);
    // Another way to repeat it (a payment whose authorization must be asked anew).
    void setRepeat(Repeat repeat) { repeat_ = std::move(repeat); }
    void clear();

    Shows shows() const { return shows_; }
    QString words() const;
    QString hint() const { return hint_.value_or(QString()); }
    // "Check again" can be pressed: the lost answer is shown and nothing of it is under way.
    bool canCheck() const;
    std::optional<MoneyIntent> intent() const;

    // "Check again".
    QCoro::Task<> check();

Q_SIGNALS:
    void changed();

private:
    void attach(const std::shared_ptr<MoneyWriteState>& state);
    void set(Shows shows);
    void recordChanged();
    void tellEnd();
    // The record is still the attempt whose answer was lost, unknown.
    bool stillLost() const;

    std::shared_ptr<MoneyWriteState> state_;
    std::shared_ptr<MoneyIntentRecord> record_;
    Repeat repeat_;
    Shows shows_ = Shows::nothing;
    QString words_;
    std::optional<QString> hint_;
    QString endWords_;
    std::function<QString(const MoneyWriteEnded&)> endWordsOf_;
    bool checking_ = false;
    MoneyAttempt attempt_;  // the attempt whose answer was lost: "Check again" sends its key only
    QMetaObject::Connection sessionEnded_;
    QMetaObject::Connection busyChanged_;
    QMetaObject::Connection recordChanged_;
};

// What a lost answer says when the key can no longer be checked by repeating it.
QString lostAnswerUnverifiableText();
// The ends a press of "Check again" finds.
QString lostAnswerDoneText();
QString lostAnswerRefusedText();
// Runs a page step that nobody awaits, reporting what it throws (a null error is never rethrown).
void runMoneyStep(QCoro::Task<> step, const QString& where);
