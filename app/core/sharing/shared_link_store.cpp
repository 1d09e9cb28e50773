/*
 * Keeps a pending link as one text value, made of the write time in milliseconds, a bar and the
 * location, beside a separate flag for the clipboard check. Reads go straight to the protected
 * store, while writes, removals and the flag pass through a queue that a single drain empties in
 * order. The queued steps swallow storage errors, so a failed one does not stop those behind it.
 * Two free functions decide which locations and clipboard texts count as shared links.
 */
#include "app/core/sharing/shared_link_store.h"

#include <QDateTime>
#include <QRegularExpression>

#include "app/core/router/location_uri.h"
#include "app/core/router/web_hosts.h"
#include "app/core/storage/protected_store.h"

SecureSharedLinkStore::SecureSharedLinkStore(std::shared_ptr<ProtectedStore> store, WallClockMs now)
    : store_(std::move(store)), now_(now ? std::move(now) : [] { return QDateTime::currentMSecsSinceEpoch(); }) {}

QCoro::Task<std::optional<QString>> SecureSharedLinkStore::read() {
    std::optional<QString> raw;
    try {
        raw = co_await store_->read(pendingKey);
    } catch (...) {
        co_return std::nullopt;
    }
    if (!raw) co_return std::nullopt;
    // Only the first bar separates, so the location may contain bars itself: "1000|/u/A|b" gives
    // the time 1000 and the location "/u/A|b".
    const qsizetype bar = raw->indexOf(QLatin1Char('|'));
    if (bar < 0) co_return std::nullopt;
    bool ok = false;
    const qint64 writtenAt = raw->left(bar).toLongLong(&ok);
    if (!ok) co_return std::nullopt;  // left in place, as it came
    // A link written at 1,000 is still returned at 172,801,000; one millisecond later it is
    // removed and nothing is returned.
    if (now_() - writtenAt <= maxAgeMs) co_return raw->mid(bar + 1);
    QCoro::Task<> removing = enqueue([this] { return doRemove(); });
    co_await std::move(removing);
    co_return std::nullopt;
}

QCoro::Task<> SecureSharedLinkStore::write(QString location) {
    // The age counts from the moment of the call, not from when the queue gets to the write.
    const QString value = QString::number(now_()) + QLatin1Char('|') + location;
    // Tasks are made before they are awaited: GCC 12 may destroy temporaries of a
    // co_await expression twice.
    QCoro::Task<> writing = enqueue([this, value] { return doWrite(value); });
    co_await std::move(writing);
}

QCoro::Task<> SecureSharedLinkStore::clear() {
    QCoro::Task<> removing = enqueue([this] { return doRemove(); });
    co_await std::move(removing);
}

QCoro::Task<bool> SecureSharedLinkStore::clipboardChecked() {
    try {
        const auto v = co_await store_->read(clipboardKey);
        // A missing flag compares unequal and gives false, so the check is still to be made.
        co_return v == QStringLiteral("true");
    } catch (...) {
        // A store that cannot be read must never lead to reading the clipboard.
        co_return true;
    }
}

QCoro::Task<> SecureSharedLinkStore::markClipboardChecked() {
    QCoro::Task<> marking = enqueue([this] { return doMark(); });
    co_await std::move(marking);
}

QCoro::Task<> SecureSharedLinkStore::doMark() {
    try {
        QCoro::Task<> writing = store_->write(clipboardKey, QStringLiteral("true"));
        co_await std::move(writing);
    } catch (...) {
    }
}

// Storage errors are swallowed here: the link is only a convenience.
QCoro::Task<> SecureSharedLinkStore::doWrite(QString value) {
    try {
        co_await store_->write(pendingKey, value);
    } catch (...) {
    }
}

QCoro::Task<> SecureSharedLinkStore::doRemove() {
    try {
        co_await store_->remove(pendingKey);
    } catch (...) {
    }
}

// Only a caller that finds no drain under way runs the queue, and it also waits for steps added
// meanwhile. Any other caller returns once its step is queued, possibly before that step has run.
QCoro::Task<> SecureSharedLinkStore::enqueue(Op op) {
    queue_.push_back(std::move(op));
    if (!draining_) co_await drain();
}

QCoro::Task<> SecureSharedLinkStore::drain() {
    const std::weak_ptr<int> alive = alive_;
    draining_ = true;
    while (!queue_.empty()) {
        Op op = std::move(queue_.front());
        queue_.pop_front();
        QCoro::Task<> running = op();
        co_await std::move(running);  // never throws
        // The store may be destroyed while a step is suspended. The weak pointer is a local of the
        // coroutine, so it can be tested without touching members, and queue_ and draining_ are
        // left alone once it has expired.
        if (alive.expired()) co_return;
    }
    // A step that threw would skip this line and leave draining_ set, and nothing queued later
    // would run. New steps must therefore catch their own errors, as the present ones do.
    draining_ = false;
}

// The closing slash makes the first segment match as a whole: /u/AB12 passes, /users/AB12 does
// not.
bool isSharedLinkLocation(const QString& location) {
    static const QString prefixes[] = {QStringLiteral("/showroom/"), QStringLiteral("/u/"), QStringLiteral("/deal/"),
                                       QStringLiteral("/contract/"), QStringLiteral("/trades/create?withAccount=")};
    for (const QString& p : prefixes)
        if (location.startsWith(p)) return true;
    return false;
}

std::optional<QUrl> sharedLinkFromClipboard(const std::optional<QString>& text) {
    static const QRegularExpression space(QStringLiteral("\\s"));
    const QString t = text.value_or(QString()).trimmed();
    // The link has to be the entire text apart from outer whitespace; a sentence with a link in it
    // is refused because of its spaces.
    if (t.isEmpty() || t.size() > 400 || space.match(t).hasMatch()) return std::nullopt;
    const QUrl uri(t, QUrl::StrictMode);
    if (!uri.isValid() || uri.scheme() != QStringLiteral("https") || uri.host() != web_hosts::publicWeb)
        return std::nullopt;
    const QStringList segs = location_uri::pathSegments(uri);
    // The size test comes first because it guards both segs[1] and segs[0] below.
    if (segs.size() < 2 || segs[1].isEmpty()) return std::nullopt;
    static const QStringList firsts{QStringLiteral("showroom"), QStringLiteral("u"), QStringLiteral("deal"),
                                    QStringLiteral("contract")};
    if (!firsts.contains(segs[0])) return std::nullopt;
    return uri;
}
