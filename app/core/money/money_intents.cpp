#include "app/core/money/money_intents.h"

#include <QCoro/QCoroSignal>
#include <QElapsedTimer>
#include <QTimeZone>

#include "app/core/di/error_report.h"
#include "app/core/di/live_container.h"
#include "app/core/di/provider_container.h"
#include "app/core/json/json_value.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/money/display_formats.h"
#include "app/core/money/money_amount.h"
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
    SamePaymentAsk ask;
    std::function<QDateTime()> now;
    std::function<qint64()> monotonic;
    QElapsedTimer steady;
};

namespace {

// Integer texts name the same money whatever their zeros or sign ("+0150" is "150").
QString moneyIntentsAmountId(const QString& amount) {
    const QString trimmed = amount.trimmed();
    if (const std::optional<MinorUnits> minor = tryParseMinorUnits(json::Value(trimmed))) return formatMinorUnits(*minor);
    return trimmed;
}

QDateTime moneyIntentsNow(const MoneyIntents::State& s) { return s.now ? s.now() : QDateTime::currentDateTimeUtc(); }

qint64 moneyIntentsMono(const MoneyIntents::State& s) { return s.monotonic ? s.monotonic() : s.steady.elapsed(); }

constexpr qint64 kMoneyIntentsKeepMs = (MoneyIntents::kKeyWindowSecs + MoneyIntents::kKeyMarginSecs) * 1000;

// By the wall clock alone (a stored key read at start): lapsed only when window and margin have
// passed and the stored time is not in the future (a clock set back says nothing).
bool moneyIntentsWallLapsed(const MoneyIntents::State& s, const QDateTime& at) {
    const QDateTime now = moneyIntentsNow(s);
    return at.isValid() && at <= now && at.msecsTo(now) >= kMoneyIntentsKeepMs;
}

// Within a run the window is measured on the monotonic reading: a wall clock that jumps either
// way lapses nothing.
bool moneyIntentsLapsed(const MoneyIntents::State& s, const MoneyIntentRecord& r) {
    if (r.sentMono) return moneyIntentsMono(s) - *r.sentMono >= kMoneyIntentsKeepMs;
    return moneyIntentsWallLapsed(s, r.keptAt);
}

QString moneyIntentsStoredValue(const MoneyIntents::State& s) {
    json::Array list;
    for (const auto& [id, r] : s.records) {
        if (!r->unknown || r->key.isEmpty()) continue;
        list.push_back(json::Object{{QStringLiteral("action"), r->intent.action},
                                    {QStringLiteral("target"), r->intent.target},
                                    {QStringLiteral("amount"), r->intent.amount},
                                    {QStringLiteral("detail"), r->intent.detail},
                                    {QStringLiteral("key"), r->key},
                                    {QStringLiteral("at"), r->keptAt.toMSecsSinceEpoch()}});
    }
    return QString::fromUtf8(json::serialize(json::Value(std::move(list))));
}

QCoro::Task<> moneyIntentsSave(std::shared_ptr<MoneyIntents::State> s) {
    if (s->saving || !s->store || s->loadedUser.isEmpty()) co_return;
    s->saving = true;
    while (s->dirty) {
        s->dirty = false;
        const QString user = s->loadedUser;
        const QString value = moneyIntentsStoredValue(*s);
        try {
            if (value == QStringLiteral("[]")) {
                auto t = s->store->remove(MoneyIntents::storeKeyOf(user));
                co_await std::move(t);
            } else {
                auto t = s->store->write(MoneyIntents::storeKeyOf(user), value);
                co_await std::move(t);
            }
        } catch (...) {
            di::reportError(std::current_exception(), QStringLiteral("keeping money intents"));
        }
        if (s->loadedUser != user) break;
    }
    s->saving = false;
    // The next user's keys changed while the last user's were written.
    if (s->dirty) {
        auto again = moneyIntentsSave(s);
        Q_UNUSED(again);
    }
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
            // A key stored before keys were timed counts from now.
            const std::optional<qint64> at = e["at"].toInt64();
            const QDateTime now = moneyIntentsNow(*s);
            const QDateTime keptAt = at ? QDateTime::fromMSecsSinceEpoch(*at, QTimeZone::utc()) : now;
            if (moneyIntentsWallLapsed(*s, keptAt)) continue;
            // From here on its age goes by the monotonic reading; a time in the future counts from now.
            const qint64 age = keptAt <= now ? keptAt.msecsTo(now) : 0;
            auto& r = s->records[MoneyIntents::idOf(intent)];
            if (!r) {
                r = std::make_shared<MoneyIntentRecord>();
                r->intent = intent;
                r->generation = generation;
            }
            // An intent pressed while the keys were read keeps the stored key all the same.
            if (!r->busy) {
                r->key = key;
                r->keptAt = keptAt;
                r->sentMono = moneyIntentsMono(*s) - age;
                r->unknown = true;
            }
        }
    }
    s->loading = false;
    Q_EMIT s->loadSignal.ended();
}

// Follows the signed-in user: another user finds none of the last one's intents.
void moneyIntentsSync(const std::shared_ptr<MoneyIntents::State>& s) {
    const QString user = s->user ? s->user() : QString();
    if (s->synced && user == s->loadedUser) return;
    s->synced = true;
    s->loadedUser = user;
    ++s->generation;
    s->records.clear();
    s->dirty = false;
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

MoneyIntents::MoneyIntents() : s_(std::make_shared<State>()) { s_->steady.start(); }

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
    while (s->loading) co_await qCoro(&s->loadSignal, &MoneyIntentsLoad::ended);
}

std::shared_ptr<MoneyIntentRecord> MoneyIntents::record(const MoneyIntent& intent) {
    moneyIntentsSync(s_);
    auto& r = s_->records[idOf(intent)];
    if (!r) {
        r = std::make_shared<MoneyIntentRecord>();
        r->intent = intent;
        r->generation = s_->generation;
    }
    // Past the server's key window the key would be taken for a new request: it names nothing.
    if (!r->busy && !r->key.isEmpty() && moneyIntentsLapsed(*s_, *r)) settle(r, MoneyOutcome::refused);
    return r;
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
    const bool wasStored = r->unknown;
    r->last = MoneyWriteEnded{outcome, std::move(value), std::move(error), moneyIntentsNow(*s_)};
    ++r->ends;
    if (outcome == MoneyOutcome::unknown) {
        r->unknown = true;
        r->unknownAt = moneyEventOrder();
    } else {
        r->key.clear();
        r->unknown = false;
    }
    if (r->generation != s_->generation) return;  // a session that ended
    if (outcome == MoneyOutcome::unknown || wasStored) {
        s_->dirty = true;
        auto t = moneyIntentsSave(s_);
        Q_UNUSED(t);
    }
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
    if (it == s_->records.end() || it->second->key.isEmpty() || !it->second->unknown) return;
    settle(it->second, made ? MoneyOutcome::done : MoneyOutcome::refused);
}

bool MoneyIntents::hasUnknown() {
    moneyIntentsSync(s_);
    for (const auto& [id, r] : s_->records)
        if (r->unknown && !r->key.isEmpty() && !moneyIntentsLapsed(*s_, *r)) return true;
    return false;
}

std::vector<std::pair<MoneyIntent, QDateTime>> MoneyIntents::lostAnswers(const QString& action) {
    moneyIntentsSync(s_);
    std::vector<std::pair<MoneyIntent, QDateTime>> lost;
    for (const auto& [id, r] : s_->records)
        if (r->intent.action == action && r->unknown && !r->key.isEmpty() && !moneyIntentsLapsed(*s_, *r))
            lost.emplace_back(r->intent, r->keptAt);
    return lost;
}

void MoneyIntents::setSamePaymentAsk(SamePaymentAsk ask) { s_->ask = std::move(ask); }

const SamePaymentAsk& MoneyIntents::samePaymentAsk() const { return s_->ask; }

void MoneyIntents::setClock(std::function<QDateTime()> now, std::function<qint64()> monotonicMs) {
    s_->now = std::move(now);
    s_->monotonic = std::move(monotonicMs);
}

QDateTime MoneyIntents::now() const { return moneyIntentsNow(*s_); }

qint64 MoneyIntents::monotonicMs() const { return moneyIntentsMono(*s_); }

void MoneyIntents::markSent(const std::shared_ptr<MoneyIntentRecord>& r) {
    if (!r) return;
    r->keptAt = moneyIntentsNow(*s_);
    r->sentMono = moneyIntentsMono(*s_);
    // A stored key keeps the time of its last send, so a restart measures from it too.
    if (r->unknown && r->generation == s_->generation) {
        s_->dirty = true;
        auto t = moneyIntentsSave(s_);
        Q_UNUSED(t);
    }
}

QCoro::Task<> MoneyIntents::clear() {
    std::shared_ptr<State> s = s_;
    moneyIntentsSync(s);
    // The stored keys stay: only they tell a lost answer's payment from a new one when the user
    // signs in again (a forced sign-out as much as the user's own). The next sign-in reads them.
    ++s->generation;
    s->records.clear();
    s->dirty = false;
    s->synced = false;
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
