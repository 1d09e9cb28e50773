/*
 * Asks the desktop's screensaver service over D-Bus to stay inactive while at least one hold
 * exists. The first acquire sends the request without waiting; the reply brings a cookie, which
 * the last release or the destructor sends back to end the inhibit. A generation number and a
 * liveness token deal with replies that arrive after the hold or the object has ended.
 */
#include "app/platform/screen_wake_lock.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

namespace platform {

namespace {
const QString kService = QStringLiteral("org.freedesktop.ScreenSaver");
const QString kPath = QStringLiteral("/org/freedesktop/ScreenSaver");
const QString kInterface = QStringLiteral("org.freedesktop.ScreenSaver");

// Needs no lock object, so a late reply can still be undone through its own copy of the
// connection.
void sendUninhibit(QDBusConnection bus, unsigned cookie) {
    if (!bus.isConnected()) return;
    auto msg = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("UnInhibit"));
    msg << cookie;
    bus.asyncCall(msg);  // errors ignored
}
}  // namespace

DBusScreenWakeLock::~DBusScreenWakeLock() { uninhibit(); }

void DBusScreenWakeLock::acquire(const QString& reason) {
    // Counted even when the bus is down, so that later releases still balance.
    if (holds_++ > 0) return;
    QDBusConnection bus = bus_;
    if (!bus.isConnected()) return;
    auto msg = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Inhibit"));
    const QString app = QCoreApplication::applicationName().isEmpty() ? QStringLiteral("Ovalo Brendix")
                                                                      : QCoreApplication::applicationName();
    msg << app << reason;
    // An acquire makes this 1 and a quick release makes it 2; the reply still carries 1 and is
    // recognised as outdated.
    const int generation = ++generation_;
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(msg));
    // The lock may be gone by the time the reply comes: the watcher then only undoes it.
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
                     [this, bus, generation, token = std::weak_ptr<int>(aliveToken_)](QDBusPendingCallWatcher* w) {
                         w->deleteLater();
                         QDBusPendingReply<unsigned> reply = *w;
                         if (reply.isError()) return;
                         // The token comes first: once it has expired, `this` is gone and the
                         // members after it must not be read.
                         if (token.expired() || generation != generation_ || holds_ == 0) {
                             sendUninhibit(bus, reply.value());
                             return;
                         }
                         cookie_ = reply.value();
                     });
}

void DBusScreenWakeLock::release() {
    if (holds_ == 0) return;
    if (--holds_ > 0) return;
    // Marks a reply still on its way as outdated, while uninhibit() handles one that has already
    // arrived.
    ++generation_;
    uninhibit();
}

void DBusScreenWakeLock::uninhibit() {
    if (!cookie_) return;
    sendUninhibit(bus_, *cookie_);
    cookie_.reset();
}

}  // namespace platform
