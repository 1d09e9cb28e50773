#pragma once

// The money intents of the signed-in user's session: for each intent (what, for whom, how much,
// and what else makes it another payment) the key it carries and whether a write of it is under
// way. Pages and sheets come and go; the intent's key stays here until a definite answer, so
// closing a sheet mid-flight or after a lost answer and opening it again can never send the
// same payment under a second key. Keys of lost answers are also kept in the protected store,
// so a restart and a sign-in again reuse them, until the server's key window has passed.
// Sign-out empties the memory; the stored keys of lost answers stay for that user.

#include <QDateTime>
#include <QObject>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "app/core/di/provider.h"
#include "app/core/money/money_write.h"

class ProtectedStore;

// One intent's kept key and busy state; shared by every step that runs the intent.
class MoneyIntentRecord : public QObject {
    Q_OBJECT
public:
    MoneyIntent intent;
    QString key;        // empty until the first attempt; dropped by a definite answer
    QDateTime keptAt;   // the wall time of the last send under the key (what is stored and said)
    // The monotonic reading of the last send in this run (for a stored key: its wall age when it
    // was read, counted back): the key window runs from it.
    std::optional<qint64> sentMono;
    bool busy = false;  // a write of this intent is under way (or its page is reloading)
    bool unknown = false;
    quint64 unknownAt = 0;  // the order of events when the lost answer was told (0: before this run)
    std::optional<MoneyWriteEnded> last;  // how its last write ended
    quint64 ends = 0;                     // writes ended so far
    quint64 generation = 0;  // the session the record belongs to

    void setBusy(bool on);

Q_SIGNALS:
    void busyChanged();
};

// Says when the stored keys were read.
class MoneyIntentsLoad : public QObject {
    Q_OBJECT
Q_SIGNALS:
    void ended();
};

// Put to the user when a key kept from a lost answer would go with a press from a page opened
// since: is this the same payment? `words` say which one and when.
struct SamePaymentQuestion {
    MoneyIntent intent;
    QDateTime at;
    QString words;
};
// True: the same payment (the kept key goes); false: a new one; nothing: the user closed it.
using SamePaymentAsk = std::function<QCoro::Task<std::optional<bool>>(SamePaymentQuestion)>;

// "A payment of EGP 200 at 14:05 may already have gone through. Is this the same payment?"
QString samePaymentQuestionText(const MoneyIntent& intent, const QDateTime& at);
// The answers of the question: yes, the same; no, a new one.
QString samePaymentYesText();
QString samePaymentNoText();

class MoneyIntents {
public:
    // The server keeps a key's answer this long after the key's last request; a kept key
    // lapses only once this and the margin have passed since its last send, so a client clock
    // that is off never lapses it early.
    static constexpr qint64 kKeyWindowSecs = 24 * 60 * 60;
    static constexpr qint64 kKeyMarginSecs = 60 * 60;

    // Kept in memory only (tests, nobody signed in).
    MoneyIntents();
    // `user` names the signed-in user (empty: nobody); keys of lost answers are kept in `store`
    // under one entry per user.
    MoneyIntents(std::shared_ptr<ProtectedStore> store, std::function<QString()> user);
    // The same, the store asked for only once someone is signed in.
    MoneyIntents(std::function<std::shared_ptr<ProtectedStore>()> store, std::function<QString()> user);
    ~MoneyIntents();
    MoneyIntents(const MoneyIntents&) = delete;
    MoneyIntents& operator=(const MoneyIntents&) = delete;

    // Waits until the signed-in user's kept keys were read from the protected store.
    QCoro::Task<> ready();
    // The signed-in user the intents are of now; empty when nobody is.
    QString user();
    // The intent's record, made on first use.
    std::shared_ptr<MoneyIntentRecord> record(const MoneyIntent& intent);
    // The key kept for an intent; empty when none.
    QString keptKey(const MoneyIntent& intent);
    bool busy(const MoneyIntent& intent);
    // A definite answer drops the intent's key; an unknown one keeps it (and stores it). The
    // end is kept on the record for the presses that waited for it.
    void settle(const std::shared_ptr<MoneyIntentRecord>& record, MoneyOutcome outcome, std::any value = {},
                std::exception_ptr error = {});
    void forget(const MoneyIntent& intent);
    // The server's word on this write: a record that carries this write's key, or the reference
    // the write was given, shows it made (or proves it absent). Never an equal amount, number,
    // type or time in a list: another payment of the same sum is no answer for this one.
    void resolve(const MoneyIntent& intent, bool made);
    // Some payment of the signed-in user has no known outcome yet.
    bool hasUnknown();
    // The intents of `action` whose answer was lost, each with the time of its last send. A
    // reload may settle one only by a record carrying its key or its reference (`resolve`);
    // anything looser is a hint to show, never an answer.
    std::vector<std::pair<MoneyIntent, QDateTime>> lostAnswers(const QString& action);
    // Sign-out: forgets every intent; the stored keys of lost answers stay for the user's next
    // sign-in (they lapse with the key window).
    QCoro::Task<> clear();

    // Asks the same-payment question (the application root installs it). Without one the kept
    // key goes, as the same payment.
    void setSamePaymentAsk(SamePaymentAsk ask);
    const SamePaymentAsk& samePaymentAsk() const;
    // The clock keys are timed by (tests set their own): the wall time, which is stored and
    // said, and a reading in milliseconds that only goes forward within a run, which the window
    // is measured on (the steady clock when none is given).
    void setClock(std::function<QDateTime()> now, std::function<qint64()> monotonicMs = {});
    QDateTime now() const;
    qint64 monotonicMs() const;
    // A write of the record's intent leaves under its key now: the key window starts again.
    void markSent(const std::shared_ptr<MoneyIntentRecord>& record);

    // The identity of an intent: its four parts, the amount as the money value it names.
    static QString idOf(const MoneyIntent& intent);
    // The protected store's entry of a user's kept keys.
    static QString storeKeyOf(const QString& userId);

    struct State;

private:
    std::shared_ptr<State> s_;
};

// The session's money intents. Every money step of a page or sheet reads it
// (`MoneyWrite::useIntents`).
extern const di::Provider<std::shared_ptr<MoneyIntents>> moneyIntentsProvider;
