/*
 * Shows desktop notifications through the freedesktop service on the D-Bus session bus and reports
 * clicks on them. initialize() has to succeed first, since it stores the settings that show()
 * sends and connects the two signals. Two maps link the sides: serverIds_ leads from the caller's
 * id to the service's id, and payloads_ leads from the service's id to the text handed to the tap
 * callback.
 */
#include "app/core/desktop/local_notification_service.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusReply>
#include <QVariantMap>

namespace {
const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kInterface = QStringLiteral("org.freedesktop.Notifications");
}  // namespace

// Returns false before storing or connecting anything when the bus or the service is unavailable.
bool DBusNotificationService::initialize(const LocalNotificationSettings& settings, std::function<void(QString)> onTap) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !bus.interface()) return false;
    if (!bus.interface()->isServiceRegistered(kService).value()) {
        // The service may start on demand; it only counts when it can be activated.
        const QStringList activatable = bus.interface()->activatableServiceNames().value();
        if (!activatable.contains(kService)) return false;
    }
    settings_ = settings;
    onTap_ = std::move(onTap);
    bus.connect(kService, kPath, kInterface, QStringLiteral("ActionInvoked"), this,
                SLOT(onActionInvoked(uint, QString)));
    bus.connect(kService, kPath, kInterface, QStringLiteral("NotificationClosed"), this, SLOT(onClosed(uint, uint)));
    return true;
}

// True means the request was sent, not that anything appeared; a later failure is only logged.
bool DBusNotificationService::show(int id, const QString& title, const QString& body, const QString& payload) {
    QDBusMessage msg = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Notify"));
    QVariantMap hints;
    hints.insert(QStringLiteral("desktop-entry"), settings_.appUserModelId);
    // An id of 0 asks for a new notification, a known one replaces it: the first show(7) sends 0,
    // and if the service answers 42, the next show(7) sends 42. The final -1 leaves the display
    // time to the service.
    msg << settings_.appName << uint(serverIds_.value(id, 0)) << settings_.iconPath << title << body
        << QStringList{QStringLiteral("default"), settings_.appName} << hints << int(-1);
    // Asynchronous: a slow notification service never holds up the window.
    auto* watcher = new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(msg, 5000), this);
    // The id and payload are captured by value because the reply arrives after show() has
    // returned. The service's id is known only then, so both maps are filled here.
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher, id, payload]() {
        watcher->deleteLater();
        QDBusPendingReply<uint> reply = *watcher;
        if (reply.isError()) {
            qWarning("desktop notification not shown: %s", qPrintable(reply.error().message()));
            return;
        }
        serverIds_.insert(id, reply.value());
        payloads_.insert(reply.value(), payload);
    });
    return true;
}

void DBusNotificationService::cancel(int id) {
    auto it = serverIds_.find(id);
    if (it == serverIds_.end()) return;
    QDBusMessage msg = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("CloseNotification"));
    msg << it.value();
    // Does not wait for an answer. The iterator is still needed for the payload, so its entry is
    // erased last.
    QDBusConnection::sessionBus().call(msg, QDBus::NoBlock);
    payloads_.remove(it.value());
    serverIds_.erase(it);
}

void DBusNotificationService::onActionInvoked(uint serverId, const QString& actionKey) {
    // The signal can also concern notifications of other programs; an id without a payload here is
    // ignored.
    if (actionKey != QLatin1String("default") || !payloads_.contains(serverId)) return;
    if (onTap_) onTap_(payloads_.value(serverId));
}

void DBusNotificationService::onClosed(uint serverId, uint) {
    // Kept until closed so a click still finds its payload.
    payloads_.remove(serverId);
}
