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
    const qsizetype bar = raw->indexOf(QLatin1Char('|'));
    if (bar < 0) co_return std::nullopt;
    bool ok = false;
    const qint64 writtenAt = raw->left(bar).toLongLong(&ok);
    if (!ok) co_return std::nullopt;  // left in place, as it came
    if (now_() - writtenAt <= maxAgeMs) co_return raw->mid(bar + 1);
    try {
        co_await enqueue([this] { return doRemove(); });
    } catch (...) {
    }
    co_return std::nullopt;
}

QCoro::Task<> SecureSharedLinkStore::write(QString location) {
    const QString value = QString::number(now_()) + QLatin1Char('|') + location;
    co_await enqueue([this, value] { return doWrite(value); });
}

QCoro::Task<> SecureSharedLinkStore::clear() { co_await enqueue([this] { return doRemove(); }); }

QCoro::Task<bool> SecureSharedLinkStore::clipboardChecked() {
    try {
        const auto v = co_await store_->read(clipboardKey);
        co_return v == QStringLiteral("true");
    } catch (...) {
        // A store that cannot be read must never lead to reading the clipboard.
        co_return true;
    }
}

QCoro::Task<> SecureSharedLinkStore::markClipboardChecked() {
    co_await enqueue([this] { return doMark(); });
}

QCoro::Task<> SecureSharedLinkStore::doMark() { co_await store_->write(clipboardKey, QStringLiteral("true")); }

QCoro::Task<> SecureSharedLinkStore::doWrite(QString value) { co_await store_->write(pendingKey, value); }

QCoro::Task<> SecureSharedLinkStore::doRemove() { co_await store_->remove(pendingKey); }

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
        try {
            co_await op();
        } catch (...) {
            // Storage errors are swallowed: the link is only a convenience.
        }
        if (alive.expired()) co_return;
    }
    draining_ = false;
}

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
    if (t.isEmpty() || t.size() > 400 || space.match(t).hasMatch()) return std::nullopt;
    const QUrl uri(t, QUrl::StrictMode);
    if (!uri.isValid() || uri.scheme() != QStringLiteral("https") || uri.host() != web_hosts::publicWeb)
        return std::nullopt;
    const QStringList segs = location_uri::pathSegments(uri);
    if (segs.size() < 2 || segs[1].isEmpty()) return std::nullopt;
    static const QStringList firsts{QStringLiteral("showroom"), QStringLiteral("u"), QStringLiteral("deal"),
                                    QStringLiteral("contract")};
    if (!firsts.contains(segs[0])) return std::nullopt;
    return uri;
}
