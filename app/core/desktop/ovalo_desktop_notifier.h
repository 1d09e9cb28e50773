#pragma once

// Desktop alerts for new chat messages: the taskbar entry flashes, and when the window is not
// in front a desktop notification shows the sender and the text; clicking it brings the window
// up on that conversation.

#include <QPointer>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

#include "app/core/desktop/local_notification_service.h"
#include "app/core/desktop/ovalo_desktop_window.h"
#include "app/core/di/provider.h"

// One new message from the realtime connection.
struct DesktopChatMessage {
    QString conversationId;
    QString senderId;
    std::optional<QString> body;
};

// What the notifier reads from the rest of the application; each may be left empty.
struct DesktopAlertContext {
    std::function<std::optional<QString>()> signedInUserId;
    std::function<QString()> currentLocation;           // the router's path, "" when unknown
    std::function<void(const QString& path)> pushRoute;  // on top of the current page
    // The first non-blank of title, display name, phone and public id of a live conversation
    // list's conversation; empty when there is none.
    std::function<QString(const QString& conversationId)> conversationTitle;
};

// The notification id of a text key: a stable hash masked to 31 bits, the same in every run.
int desktopNotificationId(const QString& key);

class OvaloDesktopNotifier : public QObject {
    Q_OBJECT
public:
    static constexpr const char* kProductName = "Ovalo Brendix";
    static constexpr const char* kAppUserModelId = "CorvelPay.OvaloBrendix.Desktop";
    static constexpr const char* kActivatorId = "{6F1B6D1E-2C64-4B8E-9C8B-0A5D3E7F4C21}";

    explicit OvaloDesktopNotifier(std::shared_ptr<LocalNotificationService> notifications, QObject* parent = nullptr);

    void setContext(DesktopAlertContext context) { context_ = std::move(context); }
    // Initialises the notification service; toasts stay off when that fails.
    void start();
    void dispose();
    bool ready() const { return ready_; }

    // Entry for every new message of the realtime connection.
    QCoro::Task<void> onMessage(DesktopChatMessage message);
    // The user clicked a notification.
    QCoro::Task<void> open(QString payload);

    QString titleOf(const QString& conversationId) const;
    static QString notificationIconPath();

private:
    QString currentLocation() const;

    std::shared_ptr<LocalNotificationService> notifications_;
    OvaloDesktopWindow window_;
    DesktopAlertContext context_;
    bool ready_ = false;
};

extern const di::Provider<std::shared_ptr<OvaloDesktopNotifier>> ovaloDesktopNotifierProvider;
