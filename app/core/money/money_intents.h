#pragma once

// The money intents of the signed-in user's session: for each intent (what, for whom, how much,
// and what else makes it another payment) the key it carries and whether a write of it is under
// way. Pages and sheets come and go; the intent's key stays here until a definite answer, so
// closing a sheet mid-flight or after a lost answer and opening it again can never send the
// same payment under a second key. Keys of lost answers are also kept in the protected store,
// so a restart and a sign-in again reuse them, until the server's key window has passed; so is
// every keyed write as it leaves ("sent, answer not yet known"), before its bytes go, so a
// program ended mid-payment finds it as a lost answer at its next start.
// Sign-out empties the memory; the stored keys of lost answers stay for that user.

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QStringList>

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

// What a write that sent nothing puts back: the record as it was before the press.
struct MoneyIntentBefore {
    QString key;
    QDateTime keptAt;
    std::optional<qint64> sentBoot;
    bool unknown = false;
    bool unverifiable = false;
    QString sentKey;
    quint64 attempt = 0;
};

// One intent's kept key and busy state; shared by every step that runs the intent.
class MoneyIntentRecord : public QObject {
    Q_OBJECT
public:
    MoneyIntent intent;
    QString key;        // empty until the first attempt; dropped by a definite answer
    QDateTime keptAt;   // the wall time of the key's first send (what is stored and said)
    // The reading of the clock that counts a suspended machine at the key's first send, when it
    // was sent since this machine started (a stored key of an earlier boot has none).
    std::optional<qint64> sentBoot;
    QString sentKey;    // the key whose first send set the times above (empty: not sent yet)
    QStringList minted;  // every key of the intent's attempts in this run: an old one never leaves
    QString user;       // the signed-in user whose session made the record
    bool busy = false;  // a write of this intent is under way (or its page is reloading)
    bool unknown = false;
    // Unknown, and its key may have passed the server's window: repeating it could be taken for
    // a new payment, so it is never sent again. Only the movements tell whether it went.
    bool unverifiable = false;
    quint64 unknownAt = 0;  // the order of events when the lost answer was told (0: before this run)
    std::optional<MoneyWriteEnded> last;  // how its last write ended
    quint64 ends = 0;                     // writes ended so far
    quint64 generation = 0;  // the session the record belongs to
    quint64 attempt = 0;     // keys minted for the intent so far: a new key is another attempt
    // A new payment's write that has not left yet: the earlier attempt stays stored (and comes
    // back if nothing leaves) until it does.
    std::optional<MoneyIntentBefore> earlier;

    void setBusy(bool on);

Q_SIGNALS:
    void busyChanged();
    // It ended, lost its answer or became unverifiable.
    void changed();
};

// Says when the stored keys were read, and when the session's intents went (sign-out, another user).
class MoneyIntentsLoad : public QObject {
    Q_OBJECT
Q_SIGNALS:
    void ended();
    void sessionEnded();
    // A write of the stored keys ended (or was given up).
    void saved();
};

// Put to the user when a key kept from a lost answer would go with a press from a page opened
// since: is this the same payment? `words` say which one and when.
struct SamePaymentQuestion {
    MoneyIntent intent;
    QDateTime at;
    QString words;
    // The earlier attempt can no longer be checked: the question is only whether to send a new
    // payment (true: yes, under a new key; false or nothing: send nothing).
    bool newPayment = false;
};
// True: the same payment (the kept key goes); false: a new one; nothing: the user closed it.
using SamePaymentAsk = std::function<QCoro::Task<std::optional<bool>>(SamePaymentQuestion)>;

// "A payment of EGP 200 at 14:05 may already have gone through. Is this the same payment?"
QString samePaymentQuestionText(const MoneyIntent& intent, const QDateTime& at);
// The answers of the question: yes, the same; no, a new one.
QString samePaymentYesText();
QString samePaymentNoText();
// "An earlier payment of EGP 200 to 010… at 29/12 14:05 could not be confirmed, and it can no
// longer be checked. Send a new payment of EGP 200 to 010…?"
QString newPaymentQuestionText(const MoneyIntent& intent, const QDateTime& at);
QString newPaymentYesText();
QString newPaymentNoText();
// A target as the questions name it: a phone's national digits as dialled at home ("010…"),
// anything else as it is.
QString moneyIntentTargetText(const QString& target);

class MoneyIntents {
public:
    // The server keeps a key's answer this long after the key's last request. The client's
    // window ends a margin before it (`kKeyKeepSecs`): past it a repeat of the key could be
    // taken for a new payment, so the key is never sent again and the answer stays unknown.
    // Time is the larger of the wall clock's and the boot clock's (which counts a suspended
    // machine): either one past means past.
    static constexpr qint64 kKeyWindowSecs = 24 * 60 * 60;
    static constexpr qint64 kKeyMarginSecs = 60 * 60;
    static constexpr qint64 kKeyKeepSecs = kKeyWindowSecs - kKeyMarginSecs;
    // An unverifiable lost answer stays stored this long for its page to tell.
    static constexpr qint64 kUnverifiableKeepSecs = 30 * 24 * 60 * 60;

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
    // The key kept for an intent; empty when none (an unverifiable one keeps its key, to be
    // matched by a record that carries it, but it is never sent again).
    QString keptKey(const MoneyIntent& intent);
    // The record's key passed the client's window now: it turns unverifiable. True when it is.
    bool checkLapsed(const std::shared_ptr<MoneyIntentRecord>& record);
    // A write that sent nothing leaves the intent as it was before the press.
    void putBack(const std::shared_ptr<MoneyIntentRecord>& record, const MoneyIntentBefore& before);
    // The record as it is now, for `putBack`.
    static MoneyIntentBefore before(const MoneyIntentRecord& record);
    // The user asked for a new payment of the intent: the next key is a new one, and the earlier
    // attempt stays kept (stored too) until the new write leaves the client.
    void startNewAttempt(const std::shared_ptr<MoneyIntentRecord>& record);
    // The session now: it changes at every sign-out and sign-in. A step that waited (a
    // question, a prompt, a reload) sends nothing when it changed meanwhile.
    quint64 session();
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
    // Some payment of the signed-in user has no known outcome yet (unverifiable ones too).
    bool hasUnknown();
    // The intents of `action` whose answer was lost (unverifiable ones too, and one whose new
    // payment's key has not left yet), each with the time of its last send. A
    // reload may settle one only by a record carrying its key or its reference (`resolve`);
    // anything looser is a hint to show, never an answer.
    std::vector<std::pair<MoneyIntent, QDateTime>> lostAnswers(const QString& action);
    // Sign-out: forgets every intent; the stored keys of lost answers stay for the user's next
    // sign-in (they lapse with the key window). A write still under way keeps its record: a lost
    // answer of it is stored for its user all the same.
    QCoro::Task<> clear();

    // Asks the same-payment question (the application root installs it). Without one the kept
    // key goes, as the same payment.
    void setSamePaymentAsk(SamePaymentAsk ask);
    const SamePaymentAsk& samePaymentAsk() const;
    // The clocks keys are timed by (tests set their own): the wall time, which is stored and
    // said; the milliseconds since this machine started, suspended time included
    // (CLOCK_BOOTTIME when none is given); and the name of this boot, which tells whether a
    // stored boot reading is of this boot.
    void setClock(std::function<QDateTime()> now, std::function<qint64()> sinceBootMs = {}, std::function<QString()> bootId = {});
    QDateTime now() const;
    qint64 sinceBootMs() const;
    // How long ago the record's key was first sent: the larger of the two clocks' readings (a
    // stored key of another boot whose wall time lies ahead has no known age: past every window).
    qint64 elapsedMs(const MoneyIntentRecord& record) const;
    // Says `sessionEnded` when the session's intents go (sign-out, another user).
    MoneyIntentsLoad* sessionEvents() const;
    // A write carrying `key` is leaving the client (the money-write transport awaits it): the
    // key's first send starts its window and is written ahead to the store (a new payment's key
    // replacing the earlier attempt's entry in that one write); the bytes go once it is on disk.
    // Throws when it could not be written, or when the key is of an attempt that ended or was
    // replaced since it was taken: then nothing leaves.
    QCoro::Task<> keyLeaving(QString key);
    // A write of the record ended without the transport seeing its key leave (a repository that
    // does not go through the client): its window starts at the press, `at` and `atBoot`.
    void sentUnseen(const std::shared_ptr<MoneyIntentRecord>& record, const QDateTime& at, qint64 atBoot);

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
