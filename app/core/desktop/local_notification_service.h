#pragma once

// Desktop notifications (toasts): the operations the desktop alerts use, and an
// implementation over the freedesktop notification service on the session bus.

#include <QHash>
#include <QObject>
#include <QString>

#include <functional>

struct LocalNotificationSettings {
    QString appName;
    QString appUserModelId;
    QString activatorId;
    QString iconPath;
};

class LocalNotificationService : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    // The handler gets the payload of the notification the user clicked.
    virtual bool initialize(const LocalNotificationSettings& settings, std::function<void(QString)> onTap) = 0;
    virtual bool show(int id, const QString& title, const QString& body, const QString& payload) = 0;
    virtual void cancel(int id) = 0;
};

class DBusNotificationService : public LocalNotificationService {
    Q_OBJECT
public:
    using LocalNotificationService::LocalNotificationService;
    bool initialize(const LocalNotificationSettings& settings, std::function<void(QString)> onTap) override;
    bool show(int id, const QString& title, const QString& body, const QString& payload) override;
    void cancel(int id) override;

private Q_SLOTS:
    void onActionInvoked(uint serverId, const QString& actionKey);
    void onClosed(uint serverId, uint reason);

private:
    LocalNotificationSettings settings_;
    std::function<void(QString)> onTap_;
    QHash<int, uint> serverIds_;      // our id -> the service's id, so a new toast replaces the old
    QHash<uint, QString> payloads_;   // the service's id -> payload
};
