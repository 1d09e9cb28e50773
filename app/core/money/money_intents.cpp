#include "app/core/money/money_intents.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTimeZone>

#include <algorithm>
#include <ctime>
#include <limits>
#include <stdexcept>

#include "app/core/async/signal_within.h"
#include "app/core/di/error_report.h"
#include "app/core/di/live_container.h"
#include "app/core/di/provider_container.h"
#include "app/core/json/json_value.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/money/display_formats.h"
#include "app/core/money/money_amount.h"
#include "app/core/network/money_write_transport.h"
#include "app/core/session/sign_in_status.h"
#include "app/core/storage/protected_store.h"

void MoneyIntentRecord::setBusy(bool on) {
    if (busy == on) return;
    busy = on;
    Q_EMIT busyChanged();
}

struct MoneyIntents::State {
    std::function<std::shared_ptr<ProtectedStore>()> storeOf;  // asked only once someone is signed in
    std::shared_ptr<ProtectedStore> store;
    std::function<QString()> user;
    QString loadedUser;
    bool synced = false;
    quint64 generation = 0;
    bool loading = false;
    MoneyIntentsLoad loadSignal;
    std::map<QString, std::shared_ptr<MoneyIntentRecord>> records;
    bool saving = false;
    bool dirty = false;
    // Changes asked to be stored, the last one a write tried and the last one on disk: a write
    // ahead waits for its own.
    quint64 asked = 0;
    quint64 tried = 0;
    quint64 stored = 0;
    SamePaymentAsk ask;
    std::function<QDateTime()> now;
    std::function<qint64()> boot;
    std::function<QString()> bootId;
    QElapsedTimer steady;
    MoneyIntentsLoad sessionEvents;
    // Records of ended sessions whose write was under way at the end: their key may still leave
    // and their end is still stored for their user.
    std::vector<std::weak_ptr<MoneyIntentRecord>> ended;
    std::shared_ptr<void> leaving;  // the transport's word on keys leaving
};

namespace {

// Integer texts name the same money whatever their zeros or sign ("+0150" is "150").
QString moneyIntentsAmountId(const QString& amount) {
    const QString trimmed = amount.trimmed();
    if (const std::optional<MinorUnits> minor = tryParseMinorUnits(json::Value(trimmed))) return formatMinorUnits(*minor);
    return trimmed;
}

QDateTime moneyIntentsNow(const MoneyIntents::State& s) { return s.now ? s.now() : QDateTime::currentDateTimeUtc(); }

// The time since this machine started, suspended time included: a laptop that slept over a
// weekend has its weekend counted, as the server's clock does.
qint64 moneyIntentsBoot(const MoneyIntents::State& s) {
    if (s.boot) return s.boot();
#ifdef CLOCK_BOOTTIME
    timespec ts{};
    if (clock_gettime(CLOCK_BOOTTIME, &ts) == 0) return qint64(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
#endif
    return s.steady.elapsed();
}

QString moneyIntentsBootId(const MoneyIntents::State& s) {
    if (s.bootId) return s.bootId();
    static const QString id = [] {
        QFile f(QStringLiteral("/proc/sys/kernel/random/boot_id"));
        return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll().trimmed()) : QString();
    }();
    return id;
}

constexpr qint64 kMoneyIntentsKeepMs = MoneyIntents::kKeyKeepSecs * 1000;

// No clock tells the age: as old as anything.
constexpr qint64 kMoneyIntentsAgeless = std::numeric_limits<qint64>::max() / 4;

// The two clocks' readings since the key's first send: the wall clock's (negative when the send
// lies ahead of now) and the boot clock's (a key sent before this boot is at least as old as it).
std::pair<qint64, qint64> moneyIntentsAges(const MoneyIntents::State& s, const QDateTime& keptAt, const std::optional<qint64>& sentBoot) {
    const qint64 wall = keptAt.isValid() ? keptAt.msecsTo(moneyIntentsNow(s)) : 0;
    const qint64 boot = sentBoot ? moneyIntentsBoot(s) - *sentBoot : moneyIntentsBoot(s);
    return {wall, boot};
}

// By the larger of the two clocks. A wall clock set back counts nothing on the boot that sent
// the key; a key of another boot whose wall time lies ahead could be of any age.
qint64 moneyIntentsElapsed(const MoneyIntents::State& s, const QDateTime& keptAt, const std::optional<qint64>& sentBoot) {
    const auto [wall, boot] = moneyIntentsAges(s, keptAt, sentBoot);
    if (!sentBoot && wall < 0) return kMoneyIntentsAgeless;
    return std::max({wall, boot, qint64(0)});
}

bool moneyIntentsLapsed(const MoneyIntents::State& s, const MoneyIntentRecord& r) {
    return moneyIntentsElapsed(s, r.keptAt, r.sentBoot) >= kMoneyIntentsKeepMs;
}

// The stored entry of a record whose answer is not known: a lost answer, or a write whose key
// left and whose answer has not come (the earlier attempt while a new payment has not left);
// nothing when it has none. Both read back as a lost answer.
std::optional<json::Object> moneyIntentsEntry(const MoneyIntents::State& s, const MoneyIntentRecord& r) {
    const MoneyIntentBefore kept = r.earlier.value_or(MoneyIntents::before(r));
    if (kept.key.isEmpty() || (!kept.unknown && kept.sentKey != kept.key)) return std::nullopt;
    return json::Object{{QStringLiteral("action"), r.intent.action},
                        {QStringLiteral("target"), r.intent.target},
                        {QStringLiteral("amount"), r.intent.amount},
                        {QStringLiteral("detail"), r.intent.detail},
                        {QStringLiteral("key"), kept.key},
                        {QStringLiteral("at"), kept.keptAt.isValid() ? json::Value(kept.keptAt.toMSecsSinceEpoch()) : json::Value()},
                        {QStringLiteral("boot"), kept.sentBoot ? json::Value(*kept.sentBoot) : json::Value()},
                        {QStringLiteral("bootId"), moneyIntentsBootId(s)},
                        {QStringLiteral("lapsed"), kept.unverifiable}};
}

QString moneyIntentsStoredValue(const MoneyIntents::State& s) {
    json::Array list;
    for (const auto& [id, r] : s.records)
        if (std::optional<json::Object> e = moneyIntentsEntry(s, *r)) list.push_back(std::move(*e));
    return QString::fromUtf8(json::serialize(json::Value(std::move(list))));
}

QCoro::Task<> moneyIntentsSave(std::shared_ptr<MoneyIntents::State> s) {
    if (s->saving || !s->store || s->loadedUser.isEmpty()) co_return;
    s->saving = true;
    while (s->dirty) {
        s->dirty = false;
        const quint64 ticket = s->asked;
        const QString user = s->loadedUser;
        const QString value = moneyIntentsStoredValue(*s);
        bool ok = true;
        try {
            if (value == QStringLiteral("[]")) {
                auto t = s->store->remove(MoneyIntents::storeKeyOf(user));
                co_await std::move(t);
            } else {
                auto t = s->store->write(MoneyIntents::storeKeyOf(user), value);
                co_await std::move(t);
            }
        } catch (...) {
            ok = false;
            di::reportError(std::current_exception(), QStringLiteral("keeping money intents"));
        }
        if (ok) s->stored = std::max(s->stored, ticket);
        s->tried = std::max(s->tried, ticket);
        Q_EMIT s->loadSignal.saved();
        if (s->loadedUser != user) break;
    }
    s->saving = false;
    // What the last user asked for is no longer written: a write waiting for it waits no more.
    if (s->tried < s->asked && !s->dirty) {
        s->tried = s->asked;
        Q_EMIT s->loadSignal.saved();
    }
    // The next user's keys changed while the last user's were written.
    if (s->dirty) {
        auto again = moneyIntentsSave(s);
        Q_UNUSED(again);
    }
}

// The session's records went: what they asked to store is not written, and nobody waits for it.
void moneyIntentsDropUnsaved(MoneyIntents::State& s) {
    s.dirty = false;
    if (s.saving || s.tried >= s.asked) return;
    s.tried = s.asked;
    Q_EMIT s.loadSignal.saved();
}

// The records changed what is stored: written soon, in order. Gives the change's ticket.
quint64 moneyIntentsChanged(const std::shared_ptr<MoneyIntents::State>& s) {
    s->dirty = true;
    const quint64 ticket = ++s->asked;
    auto t = moneyIntentsSave(s);
    Q_UNUSED(t);
    return ticket;
}

// Waits until the change `ticket` is on disk; throws when its write failed.
QCoro::Task<> moneyIntentsWritten(std::shared_ptr<MoneyIntents::State> s, quint64 ticket) {
    while (s->tried < ticket) {
        async::NextSignal saved(&s->loadSignal, &MoneyIntentsLoad::saved);
        co_await saved;
    }
    if (s->stored < ticket) throw ProtectedStoreError("the payment could not be kept before it was sent");
}

QCoro::Task<> moneyIntentsLoad(std::shared_ptr<MoneyIntents::State> s, quint64 generation) {
    std::optional<QString> text;
    try {
        auto t = s->store->read(MoneyIntents::storeKeyOf(s->loadedUser));
        text = co_await std::move(t);
    } catch (...) {
        di::reportError(std::current_exception(), QStringLiteral("reading money intents"));
    }
    if (s->generation != generation) co_return;
    if (text) {
        const json::ParseResult parsed = json::parse(text->toUtf8());
        for (const json::Value& e : parsed.value.toArray()) {
            MoneyIntent intent{e["action"].toString(), e["target"].toString(), e["amount"].toString(), e["detail"].toString()};
            const QString key = e["key"].toString();
            if (key.isEmpty()) continue;
            // A key with no time could be of any age: it is asked about, never sent again.
            const std::optional<qint64> at = e["at"].toInt64();
            const QDateTime keptAt = at ? QDateTime::fromMSecsSinceEpoch(*at, QTimeZone::utc()) : QDateTime();
            // The boot reading counts only on the boot that took it.
            std::optional<qint64> sentBoot;
            if (e["bootId"].toString() == moneyIntentsBootId(*s) && !e["bootId"].toString().isEmpty()) sentBoot = e["boot"].toInt64();
            const qint64 elapsed = at ? moneyIntentsElapsed(*s, keptAt, sentBoot) : kMoneyIntentsAgeless;
            // It goes only when both clocks say it is past keeping: a wall clock set ahead alone
            // never drops a lost answer.
            const auto [wall, boot] = moneyIntentsAges(*s, keptAt, sentBoot);
            constexpr qint64 keepMs = MoneyIntents::kUnverifiableKeepSecs * 1000;
            if (at && wall >= keepMs && boot >= keepMs) continue;
            auto& r = s->records[MoneyIntents::idOf(intent)];
            if (!r) {
                r = std::make_shared<MoneyIntentRecord>();
                r->intent = intent;
                r->generation = generation;
                r->user = s->loadedUser;
            }
            // An intent pressed while the keys were read keeps the stored key all the same.
            if (!r->busy) {
                r->key = key;
                r->keptAt = keptAt;
                r->sentBoot = sentBoot;
                r->sentKey = key;
                if (!r->minted.contains(key)) r->minted << key;
                r->unknown = true;
                r->unverifiable = e["lapsed"].toBool() || elapsed >= kMoneyIntentsKeepMs;
            }
        }
    }
    s->loading = false;
    Q_EMIT s->loadSignal.ended();
}

// The key's first send starts its window; the earlier attempt of a new payment ends with it.
// True when that changed what is stored.
bool moneyIntentsStamp(const std::shared_ptr<MoneyIntents::State>& s, const std::shared_ptr<MoneyIntentRecord>& r, const QDateTime& at,
                       qint64 atBoot) {
    if (r->key.isEmpty() || r->sentKey == r->key) return false;
    r->sentKey = r->key;
    r->keptAt = at;
    r->sentBoot = atBoot;
    r->earlier.reset();
    return true;
}

QCoro::Task<bool> moneyIntentsKeepEnded(std::shared_ptr<MoneyIntents::State> s, std::shared_ptr<MoneyIntentRecord> r);

// A keyed write is about to leave the client. Its record is written ahead, "sent, answer not yet
// known" (a new payment's key replacing the earlier attempt's entry in the same write), and the
// bytes go only once that is on disk. A key of an attempt that ended or was replaced since it was
// taken (a reload found it made while the PIN sheet was open) does not go at all.
QCoro::Task<> moneyIntentsLeaving(std::shared_ptr<MoneyIntents::State> s, QString key) {
    std::shared_ptr<MoneyIntentRecord> found;
    std::shared_ptr<MoneyIntentRecord> stale;
    const auto look = [&](const std::shared_ptr<MoneyIntentRecord>& r) {
        if (r->key == key) found = r;
        else if (r->minted.contains(key)) stale = r;
    };
    for (const auto& [id, r] : s->records) look(r);
    if (!found)
        for (const auto& w : s->ended)
            if (const auto r = w.lock()) look(r);
    if (!found) {
        if (stale) throw std::runtime_error("the payment's attempt ended before it was sent");
        co_return;
    }
    // A kept key sent again once its window passed (a question or a PIN sheet left open that
    // long): the server may have forgotten it and would book it again. It never leaves.
    if (found->sentKey == key && found->unknown && moneyIntentsLapsed(*s, *found)) {
        if (!found->unverifiable) {
            found->unverifiable = true;
            if (found->generation == s->generation) moneyIntentsChanged(s);
        }
        throw std::runtime_error("the payment's key is past its window");
    }
    if (!moneyIntentsStamp(s, found, moneyIntentsNow(*s), moneyIntentsBoot(*s))) co_return;
    if (!s->store || found->user.isEmpty()) co_return;
    if (found->generation != s->generation) {
        // A write of a session that ended: its user's entry.
        auto kept = moneyIntentsKeepEnded(s, found);
        if (!co_await std::move(kept)) throw ProtectedStoreError("the payment could not be kept before it was sent");
    } else {
        if (s->loadedUser.isEmpty()) co_return;
        const quint64 session = s->generation;
        auto written = moneyIntentsWritten(s, moneyIntentsChanged(s));
        co_await std::move(written);
        // Signed out while the store answered late: the bytes never went, and a payment does not
        // leave after its session. Its entry stays for the user's next sign-in, asked about there.
        if (s->generation != session) throw std::runtime_error("the payment's session ended before it was sent");
    }
    // The bytes go now, not when the store was asked (a locked keyring may answer hours later):
    // the window starts here, or a key the server still knows would be told past it. The entry
    // is written again with it, after the bytes went: until then a restart only asks sooner.
    if (found->key != key || found->sentKey != key || found->unknown) co_return;
    const QDateTime now = moneyIntentsNow(*s);
    const bool late = found->keptAt.msecsTo(now) >= 1000;
    found->keptAt = now;
    found->sentBoot = moneyIntentsBoot(*s);
    if (late && found->generation == s->generation) moneyIntentsChanged(s);
}

// The session ends: the records of writes still under way stay reachable by their key.
void moneyIntentsKeepUnderWay(MoneyIntents::State& s) {
    std::erase_if(s.ended, [](const std::weak_ptr<MoneyIntentRecord>& w) { return w.expired(); });
    for (const auto& [id, r] : s.records)
        if (r->busy) s.ended.push_back(r);
}

// The end of a write of an ended session, kept in its user's stored entry: their next sign-in
// finds a lost answer (and a definite end drops it). False when it could not be written.
QCoro::Task<bool> moneyIntentsKeepEnded(std::shared_ptr<MoneyIntents::State> s, std::shared_ptr<MoneyIntentRecord> r) {
    if (!s->store || r->user.isEmpty()) co_return true;
    const QString user = r->user;
    const QString id = MoneyIntents::idOf(r->intent);
    std::optional<QString> text;
    try {
        auto t = s->store->read(MoneyIntents::storeKeyOf(user));
        text = co_await std::move(t);
    } catch (...) {
        di::reportError(std::current_exception(), QStringLiteral("reading money intents"));
    }
    json::Array list;
    // The parsed text outlives the loop: its array is read by reference.
    const json::ParseResult parsed = text ? json::parse(text->toUtf8()) : json::ParseResult{};
    if (text)
        for (const json::Value& e : parsed.value.toArray()) {
            const MoneyIntent i{e["action"].toString(), e["target"].toString(), e["amount"].toString(), e["detail"].toString()};
            if (MoneyIntents::idOf(i) != id) list.push_back(e);
        }
    if (std::optional<json::Object> e = moneyIntentsEntry(*s, *r)) list.push_back(std::move(*e));
    bool ok = true;
    try {
        if (list.empty()) {
            auto t = s->store->remove(MoneyIntents::storeKeyOf(user));
            co_await std::move(t);
        } else {
            auto t = s->store->write(MoneyIntents::storeKeyOf(user), QString::fromUtf8(json::serialize(json::Value(std::move(list)))));
            co_await std::move(t);
        }
    } catch (...) {
        ok = false;
        di::reportError(std::current_exception(), QStringLiteral("keeping money intents"));
    }
    // The user signed in again meanwhile and read the entry before it was written.
    if (s->loadedUser == user && !s->loading) {
        auto& mine = s->records[id];
        if (r->unknown && !r->key.isEmpty() && (!mine || (!mine->busy && mine->key.isEmpty()))) {
            r->generation = s->generation;
            mine = r;
        } else if (!mine) {
            s->records.erase(id);
        }
    }
    co_return ok;
}

// Follows the signed-in user: another user finds none of the last one's intents.
void moneyIntentsSync(const std::shared_ptr<MoneyIntents::State>& s) {
    const QString user = s->user ? s->user() : QString();
    if (s->synced && user == s->loadedUser) return;
    s->synced = true;
    s->loadedUser = user;
    ++s->generation;
    moneyIntentsKeepUnderWay(*s);
    s->records.clear();
    moneyIntentsDropUnsaved(*s);
    Q_EMIT s->sessionEvents.sessionEnded();
    if (!user.isEmpty() && !s->store && s->storeOf) s->store = s->storeOf();
    if (!s->store || user.isEmpty()) {
        if (s->loading) {
            s->loading = false;
            Q_EMIT s->loadSignal.ended();
        }
        return;
    }
    s->loading = true;
    auto t = moneyIntentsLoad(s, s->generation);
    Q_UNUSED(t);
}

}  // namespace

MoneyIntents::MoneyIntents() : s_(std::make_shared<State>()) {
    s_->steady.start();
    std::weak_ptr<State> weak = s_;
    s_->leaving = watchMoneyKeysLeaving([weak](QString key) -> QCoro::Task<> {
        if (const std::shared_ptr<State> s = weak.lock()) {
            auto t = moneyIntentsLeaving(s, std::move(key));
            co_await std::move(t);
        }
    });
}

MoneyIntents::MoneyIntents(std::shared_ptr<ProtectedStore> store, std::function<QString()> user) : MoneyIntents() {
    s_->store = std::move(store);
    s_->user = std::move(user);
}

MoneyIntents::MoneyIntents(std::function<std::shared_ptr<ProtectedStore>()> store, std::function<QString()> user) : MoneyIntents() {
    s_->storeOf = std::move(store);
    s_->user = std::move(user);
}

MoneyIntents::~MoneyIntents() = default;

QString MoneyIntents::idOf(const MoneyIntent& i) {
    const QChar sep(0x1f);
    return i.action.trimmed() + sep + i.target.trimmed() + sep + moneyIntentsAmountId(i.amount) + sep + i.detail;
}

QString MoneyIntents::storeKeyOf(const QString& userId) { return QStringLiteral("corvelpay.money_intents.") + userId; }

QString MoneyIntents::user() {
    moneyIntentsSync(s_);
    return s_->loadedUser;
}

QCoro::Task<> MoneyIntents::ready() {
    std::shared_ptr<State> s = s_;
    moneyIntentsSync(s);
    while (s->loading) {
        async::NextSignal ended(&s->loadSignal, &MoneyIntentsLoad::ended);
        co_await ended;
    }
}

std::shared_ptr<MoneyIntentRecord> MoneyIntents::record(const MoneyIntent& intent) {
    moneyIntentsSync(s_);
    auto& r = s_->records[idOf(intent)];
    if (!r) {
        r = std::make_shared<MoneyIntentRecord>();
        r->intent = intent;
        r->generation = s_->generation;
        r->user = s_->loadedUser;
    }
    if (!r->busy) checkLapsed(r);
    return r;
}

quint64 MoneyIntents::session() {
    moneyIntentsSync(s_);
    return s_->generation;
}

MoneyIntentBefore MoneyIntents::before(const MoneyIntentRecord& r) {
    return MoneyIntentBefore{r.key, r.keptAt, r.sentBoot, r.unknown, r.unverifiable, r.sentKey, r.attempt};
}

void MoneyIntents::startNewAttempt(const std::shared_ptr<MoneyIntentRecord>& r) {
    if (!r) return;
    // The store keeps the earlier attempt's entry: nothing is written until the new write leaves.
    if (!r->earlier && r->unknown && !r->key.isEmpty()) r->earlier = before(*r);
    r->key.clear();
    r->keptAt = QDateTime();
    r->sentBoot.reset();
    r->sentKey.clear();
    r->unknown = false;
    r->unverifiable = false;
}

QCoro::Task<> MoneyIntents::keyLeaving(QString key) { return moneyIntentsLeaving(s_, std::move(key)); }

void MoneyIntents::sentUnseen(const std::shared_ptr<MoneyIntentRecord>& r, const QDateTime& at, qint64 atBoot) {
    if (r && moneyIntentsStamp(s_, r, at, atBoot) && r->generation == s_->generation) moneyIntentsChanged(s_);
}

bool MoneyIntents::checkLapsed(const std::shared_ptr<MoneyIntentRecord>& r) {
    if (!r || !r->unknown || r->key.isEmpty()) return false;
    if (r->unverifiable) return true;
    if (!moneyIntentsLapsed(*s_, *r)) return false;
    // Past the client's window the server may have forgotten the key: a repeat could book it
    // again. It stays unknown, never sent again.
    r->unverifiable = true;
    if (r->generation == s_->generation) moneyIntentsChanged(s_);
    Q_EMIT r->changed();
    return true;
}

void MoneyIntents::putBack(const std::shared_ptr<MoneyIntentRecord>& r, const MoneyIntentBefore& before) {
    if (!r) return;
    const std::optional<json::Object> was = moneyIntentsEntry(*s_, *r);
    r->key = before.key;
    r->keptAt = before.keptAt;
    r->sentBoot = before.sentBoot;
    r->sentKey = before.sentKey;
    r->attempt = before.attempt;
    r->unknown = before.unknown;
    r->unverifiable = before.unverifiable;
    r->earlier.reset();
    if ((was || moneyIntentsEntry(*s_, *r)) && r->generation == s_->generation) moneyIntentsChanged(s_);
}

QString MoneyIntents::keptKey(const MoneyIntent& intent) {
    moneyIntentsSync(s_);
    auto it = s_->records.find(idOf(intent));
    if (it == s_->records.end()) return QString();
    return record(intent)->key;
}

bool MoneyIntents::busy(const MoneyIntent& intent) {
    moneyIntentsSync(s_);
    auto it = s_->records.find(idOf(intent));
    return it != s_->records.end() && it->second->busy;
}

void MoneyIntents::settle(const std::shared_ptr<MoneyIntentRecord>& r, MoneyOutcome outcome, std::any value,
                          std::exception_ptr error) {
    if (!r) return;
    const std::optional<json::Object> was = moneyIntentsEntry(*s_, *r);
    const bool wasStored = was.has_value();
    const QString keyBefore = r->earlier ? r->earlier->key : r->key;
    r->earlier.reset();
    r->last = MoneyWriteEnded{outcome, std::move(value), std::move(error), moneyIntentsNow(*s_)};
    ++r->ends;
    r->unverifiable = false;
    if (outcome == MoneyOutcome::unknown) {
        r->unknown = true;
        r->unknownAt = moneyEventOrder();
    } else {
        r->key.clear();
        r->unknown = false;
    }
    Q_EMIT r->changed();
    if (outcome != MoneyOutcome::unknown && !wasStored) return;
    if (r->generation != s_->generation) {
        // A write of a session that ended: its user's next sign-in finds its end (the user
        // signed in again now finds it at once).
        moneyIntentsSync(s_);
        const QString id = idOf(r->intent);
        auto it = s_->records.find(id);
        const std::shared_ptr<MoneyIntentRecord> mine = it != s_->records.end() ? it->second : nullptr;
        const bool again = r->user == s_->loadedUser && !s_->loading;
        if (again && mine && !mine->busy && !mine->key.isEmpty() && mine->key == keyBefore) {
            // The same write, read again at this sign-in (it was stored as it left): a definite
            // end ends it; a lost one leaves it as read, never told in the session that ended.
            if (outcome != MoneyOutcome::unknown) settle(mine, outcome, r->last->value, r->last->error);
            return;
        }
        if (!again || (mine && (mine->busy || !mine->key.isEmpty()))) {
            auto t = moneyIntentsKeepEnded(s_, r);
            Q_UNUSED(t);
            return;
        }
        if (!r->unknown || r->key.isEmpty()) return;
        r->generation = s_->generation;
        s_->records[id] = r;
        moneyIntentsChanged(s_);
        return;
    }
    // A write whose answer is lost was stored as it left: nothing more to write.
    if (was != moneyIntentsEntry(*s_, *r)) moneyIntentsChanged(s_);
}

void MoneyIntents::forget(const MoneyIntent& intent) {
    moneyIntentsSync(s_);
    auto it = s_->records.find(idOf(intent));
    if (it == s_->records.end()) return;
    settle(it->second, MoneyOutcome::refused);
}

void MoneyIntents::resolve(const MoneyIntent& intent, bool made) {
    moneyIntentsSync(s_);
    auto it = s_->records.find(idOf(intent));
    if (it == s_->records.end()) return;
    // The earlier attempt of a new payment that has not left: its end ends the new one too (the
    // user's yes was to replace that attempt; its key never goes).
    const bool earlier = it->second->earlier && it->second->earlier->unknown;
    if (!earlier && (it->second->key.isEmpty() || !it->second->unknown)) return;
    settle(it->second, made ? MoneyOutcome::done : MoneyOutcome::refused);
}

bool MoneyIntents::hasUnknown() {
    moneyIntentsSync(s_);
    for (const auto& [id, r] : s_->records)
        if (r->unknown && !r->key.isEmpty()) return true;
    return false;
}

std::vector<std::pair<MoneyIntent, QDateTime>> MoneyIntents::lostAnswers(const QString& action) {
    moneyIntentsSync(s_);
    std::vector<std::pair<MoneyIntent, QDateTime>> lost;
    for (const auto& [id, r] : s_->records) {
        if (r->intent.action != action) continue;
        if (r->unknown && !r->key.isEmpty()) lost.emplace_back(r->intent, r->keptAt);
        // A new payment the user agreed to whose key has not left: the earlier attempt is still
        // the lost one, and a truth that shows it made ends both.
        else if (r->earlier && r->earlier->unknown && !r->earlier->key.isEmpty()) lost.emplace_back(r->intent, r->earlier->keptAt);
    }
    return lost;
}

void MoneyIntents::setSamePaymentAsk(SamePaymentAsk ask) { s_->ask = std::move(ask); }

const SamePaymentAsk& MoneyIntents::samePaymentAsk() const { return s_->ask; }

void MoneyIntents::setClock(std::function<QDateTime()> now, std::function<qint64()> sinceBootMs, std::function<QString()> bootId) {
    s_->now = std::move(now);
    s_->boot = std::move(sinceBootMs);
    s_->bootId = std::move(bootId);
}

QDateTime MoneyIntents::now() const { return moneyIntentsNow(*s_); }

qint64 MoneyIntents::sinceBootMs() const { return moneyIntentsBoot(*s_); }

qint64 MoneyIntents::elapsedMs(const MoneyIntentRecord& r) const { return moneyIntentsElapsed(*s_, r.keptAt, r.sentBoot); }

MoneyIntentsLoad* MoneyIntents::sessionEvents() const { return &s_->sessionEvents; }

QCoro::Task<> MoneyIntents::clear() {
    std::shared_ptr<State> s = s_;
    moneyIntentsSync(s);
    // The stored keys stay: only they tell a lost answer's payment from a new one when the user
    // signs in again (a forced sign-out as much as the user's own). The next sign-in reads them.
    ++s->generation;
    moneyIntentsKeepUnderWay(*s);
    s->records.clear();
    moneyIntentsDropUnsaved(*s);
    s->synced = false;
    Q_EMIT s->sessionEvents.sessionEnded();
    // A read still under way belongs to the ended session: nobody waits for it any more.
    if (s->loading) {
        s->loading = false;
        Q_EMIT s->loadSignal.ended();
    }
    co_return;
}

QString samePaymentQuestionText(const MoneyIntent& intent, const QDateTime& at) {
    const QString time = at.toLocalTime().toString(QStringLiteral("HH:mm"));
    const std::optional<MinorUnits> minor = tryParseMinorUnits(json::Value(intent.amount.trimmed()));
    if (!minor)
        return tr2(QStringLiteral("ربما تمّت عملية دفع بدأتها الساعة %1 بالفعل. هل هذه العملية نفسها؟").arg(time),
                   QStringLiteral("A payment started at %1 may already have gone through. Is this the same payment?").arg(time));
    const QString money = moneyInText(*minor);
    return tr2(QStringLiteral("ربما تمّت بالفعل عملية دفع بمبلغ %1 الساعة %2. هل هذه العملية نفسها؟").arg(money, time),
               QStringLiteral("A payment of %1 at %2 may already have gone through. Is this the same payment?").arg(money, time));
}

QString moneyIntentTargetText(const QString& target) {
    const QString t = target.trimmed();
    if (t.size() == 10 && t.at(0) == u'1' && std::all_of(t.begin(), t.end(), [](QChar c) { return c.isDigit(); }))
        return QStringLiteral("0") + t.left(2) + QChar(0x2026);
    return t;
}

QString newPaymentQuestionText(const MoneyIntent& intent, const QDateTime& at) {
    const QString time = at.toLocalTime().toString(QStringLiteral("d/M HH:mm"));
    const QString amount = intent.amount.trimmed();
    const std::optional<MinorUnits> minor = amount.isEmpty() ? std::nullopt : tryParseMinorUnits(json::Value(amount));
    // Only a phone is a target the user knows: an internal one (a deal's id, a reel's, "0/0") is
    // left out, as is an amount the intent does not name. Pages name theirs (`setNewPaymentWords`).
    const QString shown = moneyIntentTargetText(intent.target);
    const QString to = shown.endsWith(QChar(0x2026)) ? shown : QString();
    QString ar, en;
    if (minor) {
        ar += QStringLiteral(" بمبلغ %1").arg(moneyInText(*minor));
        en += QStringLiteral(" of %1").arg(moneyInText(*minor));
    }
    if (!to.isEmpty()) {
        ar += QStringLiteral(" إلى %1").arg(to);
        en += QStringLiteral(" to %1").arg(to);
    }
    return tr2(QStringLiteral("تعذّر التأكد من عملية دفع سابقة%1 الساعة %2، ولم يعد ممكنًا التحقق منها. هل ترسل عملية دفع جديدة%1؟").arg(ar, time),
               QStringLiteral("An earlier payment%1 at %2 could not be confirmed, and it can no longer be checked. Send a new payment%1?").arg(en, time));
}

QString newPaymentYesText() { return tr2(QStringLiteral("أرسل عملية جديدة"), QStringLiteral("Send a new payment")); }

QString newPaymentNoText() { return tr2(QStringLiteral("لا ترسل شيئًا"), QStringLiteral("Send nothing")); }

QString samePaymentYesText() { return tr2(QStringLiteral("نعم، العملية نفسها"), QStringLiteral("Yes, the same one")); }

QString samePaymentNoText() { return tr2(QStringLiteral("لا، عملية جديدة"), QStringLiteral("No, a new one")); }

const di::Provider<std::shared_ptr<MoneyIntents>> moneyIntentsProvider{
    "moneyIntentsProvider", [](di::Ref& ref) {
        // Read at each use, not watched: the store outlives every change of the sign-in state
        // but the user's. A step that resumes after the container went (a store answering
        // late) finds nobody signed in.
        const di::LiveContainer live(&ref.container());
        return std::make_shared<MoneyIntents>(std::function<std::shared_ptr<ProtectedStore>()>([live] {
                                                  di::ProviderContainer* c = live.get();
                                                  return c ? c->read(protectedStoreProvider) : nullptr;
                                              }),
                                              std::function<QString()>([live] {
                                                  di::ProviderContainer* c = live.get();
                                                  return c ? c->read(signedInUserIdProvider) : QString();
                                              }));
    }};
