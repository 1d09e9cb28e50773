/*
 * Decides which requests count as money writes and keeps, by key, whether each one got out. The
 * key comes from the request's header or body, and every client in the process writes to the same
 * record. moneyWriteLeaving runs the watches first and then notes the key as left or stopped,
 * which moneyKeyLeft and moneyKeyStopped read back. No lock guards the record, so its users must
 * stay on one thread.
 */
#include "app/core/network/money_write_transport.h"

#include "app/core/network/money_write_interceptor.h"

#include <algorithm>
#include <deque>
#include <map>
#include <vector>

namespace {
constexpr const char* kMoneyWriteExtraName = "money_write";
}  // namespace

void markMoneyWrite(HttpRequest& request) { request.extras.insert(QString::fromLatin1(kMoneyWriteExtraName), true); }

// A keyed write is one on any client, the bare one (no interceptors to mark it) included.
bool isMarkedMoneyWrite(const HttpRequest& request) {
    if (request.extras.value(QString::fromLatin1(kMoneyWriteExtraName)).toBool()) return true;
    const QByteArray method = request.method.toUpper();
    // Without the mark, a GET or HEAD does not count, even with a key in its header.
    return method != "GET" && method != "HEAD" &&
           (request.headers.contains("Idempotency-Key") || MoneyWriteInterceptor::carriesMoneyKey(request));
}

namespace {
struct MoneyKeyNotes {
    std::map<QString, bool> left;  // key: true once a request carrying it left, false: stopped before
    std::deque<QString> order;     // oldest first, so notes nobody reads stay few
    quint64 keyless = 0;
    // Held weakly, so a watch ends once the token its registrant holds is dropped.
    std::vector<std::weak_ptr<std::function<QCoro::Task<>(QString)>>> watches;
};

MoneyKeyNotes& moneyKeyNotes() {
    static MoneyKeyNotes notes;
    return notes;
}

void moneyKeyNote(const QString& key, bool left) {
    MoneyKeyNotes& n = moneyKeyNotes();
    auto [it, fresh] = n.left.try_emplace(key, left);
    // A key that was sent and then stopped on a later try still reads as left, since the first
    // sending may have reached the server.
    if (!fresh) {
        it->second = it->second || left;  // once left, always left
        return;
    }
    n.order.push_back(key);
    // The 257th distinct key pushes out the oldest, which from then on answers false to both
    // moneyKeyLeft and moneyKeyStopped.
    while (n.order.size() > 256) {
        n.left.erase(n.order.front());
        n.order.pop_front();
    }
}
}  // namespace

QString moneyKeyOf(const HttpRequest& request) {
    // A blank header counts as absent: the body fields are tried next, and the first non-empty one
    // in the listed order wins.
    if (const std::optional<QByteArray> header = request.headers.value("Idempotency-Key"); header && !header->trimmed().isEmpty())
        return QString::fromUtf8(header->trimmed());
    if (!request.body || !request.body->isObject()) return QString();
    for (const char* field : {"idempotency_key", "idempotencyKey", "request_key", "requestKey"})
        if (const QString key = (*request.body)[field].toString().trimmed(); !key.isEmpty()) return key;
    return QString();
}

void noteMoneyWriteLeft(const HttpRequest& request) {
    const QString key = moneyKeyOf(request);
    if (!key.isEmpty()) moneyKeyNote(key, true);
}

std::shared_ptr<void> watchMoneyKeysLeaving(std::function<QCoro::Task<>(QString key)> leaving) {
    auto watch = std::make_shared<std::function<QCoro::Task<>(QString)>>(std::move(leaving));
    moneyKeyNotes().watches.push_back(watch);
    return watch;
}

QCoro::Task<> moneyWriteLeaving(HttpRequest request) {
    const QString key = moneyKeyOf(request);
    if (key.isEmpty()) co_return;
    MoneyKeyNotes& n = moneyKeyNotes();
    std::erase_if(n.watches, [](const auto& w) { return w.expired(); });
    // A watch may end another while it is awaited: each is told from its own reference.
    const auto watches = n.watches;
    try {
        for (const auto& w : watches)
            if (const auto f = w.lock()) {
                // `f` keeps the function and its captures alive across the await, even if the
                // token is dropped meanwhile.
                auto t = (*f)(key);
                co_await std::move(t);
            }
    } catch (const std::exception& e) {
        // Noted before the throw, so whoever catches the failure can already ask moneyKeyStopped.
        noteMoneyWriteStopped(request);
        throw HttpFailure(HttpFailure::Kind::Unknown, request, std::nullopt, QString::fromUtf8(e.what()));
    }
    noteMoneyWriteLeft(request);
}

void noteMoneyWriteStopped(const HttpRequest& request) {
    const QString key = moneyKeyOf(request);
    if (key.isEmpty()) ++moneyKeyNotes().keyless;
    else moneyKeyNote(key, false);
}

bool moneyKeyLeft(const QString& key) {
    const MoneyKeyNotes& n = moneyKeyNotes();
    auto it = n.left.find(key);
    return it != n.left.end() && it->second;
}

bool moneyKeyStopped(const QString& key) {
    const MoneyKeyNotes& n = moneyKeyNotes();
    auto it = n.left.find(key);
    return it != n.left.end() && !it->second;
}

quint64 keylessMoneyWritesStopped() { return moneyKeyNotes().keyless; }

void forgetMoneyKeyNotes(const QString& key) {
    MoneyKeyNotes& n = moneyKeyNotes();
    // Both containers drop the key together: a stale entry in `order` would later evict a newer
    // note of the same key too early.
    if (n.left.erase(key)) n.order.erase(std::remove(n.order.begin(), n.order.end(), key), n.order.end());
}
