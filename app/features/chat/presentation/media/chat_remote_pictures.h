#pragma once

// Pictures of people (the call page, the call log) fetched from their address once per run
// and shared by every screen that shows them. Only https addresses are fetched, through the
// plain transfer client (never the session's token); any other address fails at once.

#include <QByteArray>
#include <QPixmap>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <map>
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

// An https address with a host.
bool chatRemotePictureAllowed(const QString& url);

extern const di::Provider<std::shared_ptr<ChatRemotePictureFetcher>> chatRemotePictureFetcherProvider;
// Keyed by the address; fails without a request when the address is not allowed.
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
