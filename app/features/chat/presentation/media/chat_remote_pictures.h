#pragma once

// Pictures of people (the call page, the call log) fetched from their address once per run
// and shared by every screen that shows them. Only https addresses are fetched, through the
// plain transfer client (never the session's token); any other address fails at once.

#include <QByteArray>
#include <QPixmap>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <list>
#include <map>
#include <optional>
#include <memory>

#include "app/core/di/provider.h"
#include "app/core/di/provider_container.h"

class PresignedTransferClient;

class ChatRemotePictureFetcher {
public:
    virtual ~ChatRemotePictureFetcher() = default;
    // The bytes at `url`; throws on any failure.
    virtual QCoro::Task<QByteArray> fetch(QString url) = 0;
};

class TransferChatRemotePictureFetcher : public ChatRemotePictureFetcher {
public:
    TransferChatRemotePictureFetcher();
    QCoro::Task<QByteArray> fetch(QString url) override;

private:
    std::shared_ptr<PresignedTransferClient> transfer_;
};

// An https address with a host (the core transfer check).
bool chatRemotePictureAllowed(const QString& url);

// The fetched pictures of the run, bounded by count and bytes: the least recently used go
// first. A picture larger than the whole budget is not kept.
class ChatRemotePictureCache {
public:
    static constexpr int kMaxEntries = 64;
    static constexpr qint64 kMaxBytes = 16LL * 1024 * 1024;

    explicit ChatRemotePictureCache(int maxEntries = kMaxEntries, qint64 maxBytes = kMaxBytes)
        : maxEntries_(maxEntries), maxBytes_(maxBytes) {}
    // The bytes of `url`, which then count as used most recently.
    std::optional<QByteArray> take(const QString& url);
    void put(const QString& url, QByteArray bytes);
    int entries() const { return int(order_.size()); }
    qint64 bytes() const { return bytes_; }

private:
    int maxEntries_;
    qint64 maxBytes_;
    qint64 bytes_ = 0;
    std::list<std::pair<QString, QByteArray>> order_;  // most recently used first
    std::map<QString, std::list<std::pair<QString, QByteArray>>::iterator> index_;
};

extern const di::Provider<std::shared_ptr<ChatRemotePictureFetcher>> chatRemotePictureFetcherProvider;
extern const di::Provider<std::shared_ptr<ChatRemotePictureCache>> chatRemotePictureCacheProvider;
// Keyed by the address; fails without a request when the address is not allowed. Members
// live while a widget watches them; the bytes stay in the bounded cache.
extern const di::FutureProviderFamily<QByteArray, QString> chatRemotePictureProvider;

// A circle of `diameter` pixels cut from the middle of the picture; null when the bytes are
// no picture.
QPixmap chatRoundPicture(const QByteArray& bytes, int diameter, qreal devicePixelRatio = 1.0);

// Follows the pictures one widget shows: the first ask of an address starts its fetch, and
// `changed` runs whenever one of them arrives or fails.
class ChatRemotePictureWatch {
public:
    ChatRemotePictureWatch(di::ProviderContainer& container, std::function<void()> changed)
        : container_(container), changed_(std::move(changed)) {}
    // The loaded bytes, or empty while loading, after a failure and for a refused address.
    QByteArray bytes(const QString& url);

private:
    di::ProviderContainer& container_;
    std::function<void()> changed_;
    std::map<QString, di::Subscription> watched_;
};
