/*
 * Declares the groups of event types, the controller that holds the preferences and the provider
 * that builds it; the preferences screen reads group state and sends each change through them.
 */
#pragma once

#include <QSet>
#include <QString>

#include <qcoro/qcorotask.h>

#include <memory>
#include <vector>

#include "app/core/di/async_value.h"
#include "app/core/di/provider_container.h"
#include "app/core/di/state_notifier.h"
#include "app/features/notifications/data/notifications_repository.h"

// Event types the preferences page switches together.
struct NotificationPrefGroup {
    // Stable id behind the card's look and the switches' object names, not a shown text.
    QString key;
    QSet<QString> eventTypes;
};

// "deals", "ratings", "social", "marketing", in that order.
const std::vector<NotificationPrefGroup>& notificationPrefGroups();

using NotificationPrefsValue = di::AsyncValue<NotificationPrefsSnapshot>;

class NotificationPrefsController : public di::StateNotifier<NotificationPrefsValue> {
public:
    // Starts out loading and fetches nothing itself; buildNotificationPrefsController calls build.
    explicit NotificationPrefsController(std::shared_ptr<NotificationPrefsRepository> repository)
        : StateNotifier(NotificationPrefsValue::loading()), repository_(std::move(repository)) {}

    QCoro::Task<> build();
    QCoro::Task<> refresh();
    bool groupEnabled(const NotificationPrefGroup& group, NotificationPrefChannel channel) const;
    // Publishes the change at once; a refused save reloads the server's state and rethrows.
    QCoro::Task<> toggleGroup(NotificationPrefGroup group, NotificationPrefChannel channel, bool enabled);

private:
    std::shared_ptr<NotificationPrefsRepository> repository_;
    // Number of the newest fetch; an answer with an older number is dropped.
    quint64 fetchSeq_ = 0;
};

std::shared_ptr<NotificationPrefsController> buildNotificationPrefsController(di::Ref& ref);

extern const di::StateNotifierProvider<NotificationPrefsController> notificationPrefsControllerProvider;
