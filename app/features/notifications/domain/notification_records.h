/*
 * Declares the notification records, their categories and groups, the delivery preferences and the
 * two exception types that carry an error code. Groups are computed views over copied records:
 * unread counts and the read state follow from the items each time they are asked for.
 */
#pragma once

#include <QDateTime>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>
#include <stdexcept>
#include <vector>

#include "app/core/json/json_value.h"
#include "app/core/network/server_refusals.h"

// One notification the backend kept for the user.
struct AppNotification {
    QString id;
    QString eventType;
    std::optional<QString> title;
    std::optional<QString> body;
    json::Object data;  // the payload a tap resolves, completed with "event" and "deep_link"
    bool isRead = false;
    // Local time; the epoch when the backend sent no readable date.
    QDateTime createdAt;

    static AppNotification fromJson(const json::Object& o);
    AppNotification copyWith() const;  // the read copy
};

// The unread count is a field of its own, not derived from the items, so code that changes one has
// to keep the other in step.
struct NotificationsPage {
    std::vector<AppNotification> items;
    int unreadCount = 0;
};

// Related notifications folded into one entry, newest first.
struct AppNotificationGroup {
    // Must hold at least one item, because latest() calls front(). groupNotifications creates each
    // group with its first, newest record and appends older ones.
    std::vector<AppNotification> items;
    const AppNotification& latest() const { return items.front(); }
    QStringList unreadIds() const;
    int unreadCount() const;
    bool isRead() const { return unreadCount() == 0; }
};

// system is also the answer of forEvent for empty or unknown text.
enum class NotificationCategory {
    chat, shipping, inspection, contract, company, work, money, promotion, dispute, security, identity, vault, deal,
    rating, social, marketing, system
};

namespace notification_category {
NotificationCategory forEvent(const QString& text);
NotificationCategory forNotification(const QString& eventType, const json::Object& data);
}  // namespace notification_category

std::vector<AppNotificationGroup> groupNotifications(const std::vector<AppNotification>& list);
// The fold key, none when the notification stands alone.
std::optional<QString> notificationAggregationKey(const AppNotification& n);

class NotificationsException : public std::runtime_error, public CodedError {
public:
    // The bases are initialised before code_, so the message is built while the parameter is still
    // intact and only then is it moved.
    explicit NotificationsException(QString code)
        : std::runtime_error(("NotificationsException(" + code + ")").toStdString()), code_(std::move(code)) {}
    QString code() const override { return code_; }

private:
    QString code_;
};

// Channels default to on, so a value that was not filled in does not silence anything.
struct NotificationChannelPrefs {
    bool push = true;
    bool sms = true;
    bool inApp = true;
    bool operator==(const NotificationChannelPrefs&) const = default;
};

enum class NotificationPrefChannel { push, sms, inApp };

// The mandatory events are kept beside the preferences; of() does not consult them, so a caller
// has to check that set itself.
struct NotificationPrefsSnapshot {
    QMap<QString, NotificationChannelPrefs> prefs;
    QSet<QString> mandatoryEvents;
    // All three on for an event type the backend did not list.
    NotificationChannelPrefs of(const QString& eventType) const { return prefs.value(eventType, NotificationChannelPrefs{}); }
};

// A separate type from NotificationsException, so a handler for one does not catch the other.
class NotificationPrefsException : public std::runtime_error, public CodedError {
public:
    explicit NotificationPrefsException(QString code)
        : std::runtime_error(("NotificationPrefsException(" + code + ")").toStdString()), code_(std::move(code)) {}
    QString code() const override { return code_; }

private:
    QString code_;
};
