#pragma once

// The engine's messenger: named channels between the host and the application, which share
// one thread. Messages are delivered on a later turn of the event loop, like a real engine's
// platform messages, so a caller never re-enters itself.

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

namespace engine {

class BinaryMessenger : public QObject {
    Q_OBJECT
public:
    // Called exactly once with the reply bytes; an empty reply means nobody handled it.
    using Reply = std::function<void(const QByteArray&)>;
    using Handler = std::function<void(const QByteArray& message, Reply reply)>;

    explicit BinaryMessenger(QObject* parent = nullptr) : QObject(parent) {}
    ~BinaryMessenger() override;

    // A null handler removes the channel's handler.
    void setMessageHandler(const QString& channel, Handler handler);
    bool hasHandler(const QString& channel) const { return handlers_.contains(channel); }

    void send(const QString& channel, const QByteArray& message, Reply reply = {});

private:
    void deliver(const QString& channel, const QByteArray& message, std::shared_ptr<void> once);
    QHash<QString, std::shared_ptr<Handler>> handlers_;
};

}  // namespace engine
