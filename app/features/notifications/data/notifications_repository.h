#pragma once

#include <QHash>
#include <functional>

#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

#include "app/core/config/app_config.h"
#include "app/core/network/network_providers.h"
#include "app/core/storage/protected_store.h"
#include "app/features/notifications/domain/notification_records.h"

class HttpClient;
class HttpFailure;

// The notification centre's server side. Failures are NotificationsException.
class NotificationsRepository {
public:
    virtual ~NotificationsRepository() = default;
    virtual QCoro::Task<NotificationsPage> fetch() = 0;
    virtual QCoro::Task<> markRead(QString id) = 0;
    virtual QCoro::Task<> markAllRead() = 0;
};

class HttpNotificationsRepository : public NotificationsRepository {
public:
    explicit HttpNotificationsRepository(std::shared_ptr<HttpClient> client) : client_(std::move(client)) {}
    QCoro::Task<NotificationsPage> fetch() override;
    QCoro::Task<> markRead(QString id) override;
    QCoro::Task<> markAllRead() override;
    // The id is percent-encoded as one segment.
    static QString readPath(const QString& id);
    static NotificationsException mapError(const HttpFailure& failure);

private:
    std::shared_ptr<HttpClient> client_;
};

// The "dev" centre: an in-memory list that starts with one unread chat notification.
class MockNotificationsRepository : public NotificationsRepository {
public:
    MockNotificationsRepository();
    explicit MockNotificationsRepository(std::vector<AppNotification> items) : items_(std::move(items)) {}
    // With a store, what was read stays read after a restart, as a server would keep it.
    void keepIn(std::shared_ptr<ProtectedStore> store) { keepStore_ = std::move(store); }
    QCoro::Task<NotificationsPage> fetch() override;
    QCoro::Task<> markRead(QString id) override;
    QCoro::Task<> markAllRead() override;
    // The dev chat's stamp of a sample message: a notification about that message tells the
    // time the thread shows, on the samples' one clock (kept across restarts by the chat).
    using MessageStampOf = std::function<QCoro::Task<std::optional<QDateTime>>(QString conversationId, QString messageId)>;
    void dateMessagesBy(MessageStampOf of) { stampOf_ = std::move(of); }

private:
    QCoro::Task<> restoreRead();
    QCoro::Task<> dateByMessages();
    void saveRead();

    MessageStampOf stampOf_;
    bool dated_ = false;

    std::vector<AppNotification> items_;
    // The samples' words in both languages, by notification id.
    struct SampleWords {
        QString titleAr, titleEn, bodyAr, bodyEn;
    };
    QHash<QString, SampleWords> words_;
    std::shared_ptr<ProtectedStore> keepStore_;
    bool readRestored_ = false;
};

inline bool notificationsUseMocks(const AppConfig& config) { return config.env() == AppEnv::dev; }

extern const di::Provider<std::shared_ptr<NotificationsRepository>> notificationsRepositoryProvider;
// Where the "dev" centre keeps its read marks; none unless the root hands one over.
extern const di::Provider<std::shared_ptr<ProtectedStore>> notificationsDevKeepStoreProvider;

// The per-event-type channel switches. Failures are NotificationPrefsException.
class NotificationPrefsRepository {
public:
    virtual ~NotificationPrefsRepository() = default;
    virtual QCoro::Task<NotificationPrefsSnapshot> fetch() = 0;
    virtual QCoro::Task<> updateMany(QStringList eventTypes, std::optional<bool> inApp, std::optional<bool> push,
                                     std::optional<bool> sms) = 0;
};

class HttpNotificationPrefsRepository : public NotificationPrefsRepository {
public:
    explicit HttpNotificationPrefsRepository(std::shared_ptr<HttpClient> client) : client_(std::move(client)) {}
    QCoro::Task<NotificationPrefsSnapshot> fetch() override;
    QCoro::Task<> updateMany(QStringList eventTypes, std::optional<bool> inApp, std::optional<bool> push,
                             std::optional<bool> sms) override;

private:
    std::shared_ptr<HttpClient> client_;
};

// "dev" only (there is no backend there): every switch on, changes kept in memory.
class MockNotificationPrefsRepository : public NotificationPrefsRepository {
public:
    QCoro::Task<NotificationPrefsSnapshot> fetch() override;
    QCoro::Task<> updateMany(QStringList eventTypes, std::optional<bool> inApp, std::optional<bool> push,
                             std::optional<bool> sms) override;

private:
    NotificationPrefsSnapshot snapshot_;
};

extern const di::Provider<std::shared_ptr<NotificationPrefsRepository>> notificationPrefsRepositoryProvider;
