#pragma once

// The money intents of the signed-in user's session: for each intent (what, for whom, how much,
// and what else makes it another payment) the key it carries and whether a write of it is under
// way. Pages and sheets come and go; the intent's key stays here until a definite answer, so
// closing a sheet mid-flight or after a lost answer and opening it again can never send the
// same payment under a second key. Keys of lost answers are also kept in the protected store,
// so a restart reuses them. Sign-out empties it.

#include <QObject>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>

#include "app/core/di/provider.h"
#include "app/core/money/money_write.h"

class ProtectedStore;

// One intent's kept key and busy state; shared by every step that runs the intent.
class MoneyIntentRecord : public QObject {
    Q_OBJECT
public:
    MoneyIntent intent;
    QString key;        // empty until the first attempt; dropped by a definite answer
    bool busy = false;  // a write of this intent is under way (or its page is reloading)
    bool unknown = false;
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

class MoneyIntents {
public:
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
    // A definite answer drops the intent's key; an unknown one keeps it (and stores it).
    void settle(const std::shared_ptr<MoneyIntentRecord>& record, MoneyOutcome outcome);
    void forget(const MoneyIntent& intent);
    // Sign-out: forgets every intent and removes the user's stored keys.
    QCoro::Task<> clear();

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
