#include "engine/binary_messenger.h"

#include <QPointer>
#include <QTimer>

#include <exception>

namespace engine {

namespace {
// Makes sure a reply is given exactly once, also when a handler drops it without answering.
struct OnceReply {
    explicit OnceReply(BinaryMessenger::Reply r) : reply(std::move(r)) {}
    ~OnceReply() { give({}); }
    void give(const QByteArray& bytes) {
        if (!reply) return;
        auto r = std::move(reply);
        reply = nullptr;
        r(bytes);
    }
    BinaryMessenger::Reply reply;
};
}  // namespace

BinaryMessenger::~BinaryMessenger() = default;

void BinaryMessenger::setMessageHandler(const QString& channel, Handler handler) {
    if (handler)
        handlers_.insert(channel, std::make_shared<Handler>(std::move(handler)));
    else
        handlers_.remove(channel);
}

void BinaryMessenger::send(const QString& channel, const QByteArray& message, Reply reply) {
    // Held from here on, so that even a call dropped with the messenger is answered.
    auto once = std::make_shared<OnceReply>(std::move(reply));
    QPointer<BinaryMessenger> self(this);
    QTimer::singleShot(0, this, [self, channel, message, once]() {
        if (self) self->deliver(channel, message, once);
    });
}

void BinaryMessenger::deliver(const QString& channel, const QByteArray& message, std::shared_ptr<void> onceErased) {
    auto once = std::static_pointer_cast<OnceReply>(onceErased);
    auto handler = handlers_.value(channel);
    if (!handler) return;  // `once` answers empty: not implemented
    try {
        (*handler)(message, [once](const QByteArray& bytes) { once->give(bytes); });
    } catch (const std::exception& e) {
        qWarning("channel %s handler failed: %s", qPrintable(channel), e.what());
    } catch (...) {
        qWarning("channel %s handler failed", qPrintable(channel));
    }
}

}  // namespace engine
