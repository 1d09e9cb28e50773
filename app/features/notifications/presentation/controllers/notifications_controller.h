#pragma once

#include <QStringList>

#include <qcoro/qcorotask.h>

#include <memory>

#include "app/core/di/async_value.h"
#include "app/core/di/provider_container.h"
#include "app/core/di/state_notifier.h"
#include "app/features/notifications/data/notifications_repository.h"

using NotificationsPageValue = di::AsyncValue<NotificationsPage>;

// The newest page of notifications, held for the whole run. A failed refresh keeps the
// page it had beside the error, so screens keep showing it and say the refresh failed.
class NotificationsController : public di::StateNotifier<NotificationsPageValue> {
public:
    explicit NotificationsController(std::shared_ptr<NotificationsRepository> repository)
        : StateNotifier(NotificationsPageValue::loading()), repository_(std::move(repository)) {}

    // The first load; the provider starts it.
    QCoro::Task<> build();
    // Fetches again; no loading state in between.
    QCoro::Task<> refresh();
    // Marks read at once, then tells the server; failures leave the local marks.
    QCoro::Task<> markReadMany(QStringList ids);
    QCoro::Task<> markAllRead();

private:
    std::shared_ptr<NotificationsRepository> repository_;
    quint64 fetchSeq_ = 0;
};

std::shared_ptr<NotificationsController> buildNotificationsController(di::Ref& ref);

extern const di::StateNotifierProvider<NotificationsController> notificationsControllerProvider;

// The held page's unread count, 0 while none is held.
extern const di::Provider<int> notificationsUnreadCountProvider;

// The families the centre can be narrowed to.
enum class NotificationFilter { all, deals, chat, money, ratings, other };
bool notificationFilterMatches(NotificationFilter filter, NotificationCategory category);
