/*
 * Keeps the held page of notifications and its unread count current. A refresh replaces the page,
 * with superseded answers dropped; the two mark methods publish a changed copy first and then call
 * the repository, swallowing failures of that call. The filter function and the unread count
 * provider keep no state of their own: one sorts categories into families, the other reads the
 * held page.
 */
#include "app/features/notifications/presentation/controllers/notifications_controller.h"

#include <QSet>

#include <vector>

std::shared_ptr<NotificationsController> buildNotificationsController(di::Ref& ref) {
    auto c = std::make_shared<NotificationsController>(ref.watch(notificationsRepositoryProvider));
    auto first = c->build();
    Q_UNUSED(first);
    return c;
}

QCoro::Task<> NotificationsController::build() { return refresh(); }

QCoro::Task<> NotificationsController::refresh() {
    std::weak_ptr<void> alive = aliveToken();
    const quint64 seq = ++fetchSeq_;
    std::shared_ptr<NotificationsRepository> repo = repository_;
    try {
        NotificationsPage page = co_await repo->fetch();
        // A newer refresh has raised fetchSeq_ by now if two overlap, so only the last one started
        // may publish.
        if (alive.expired() || seq != fetchSeq_) co_return;
        setState(NotificationsPageValue::data(std::move(page)));
    } catch (const std::exception& e) {
        if (alive.expired() || seq != fetchSeq_) co_return;
        setState(NotificationsPageValue::error(std::current_exception(), QString::fromUtf8(e.what()), state().data()));
    }
}

namespace {
// Takes its arguments by value because the coroutine frame must own them across the wait, and
// swallows a failed send, so one bad id cannot stop markReadMany from awaiting the rest.
QCoro::Task<> notificationsMarkQuietly(std::shared_ptr<NotificationsRepository> repo, QString id) {
    try {
        co_await repo->markRead(id);
    } catch (...) {
    }
}
}  // namespace

QCoro::Task<> NotificationsController::markReadMany(QStringList ids) {
    // The set drops repeated ids, so each is sent once. Ids absent from the held page change
    // nothing locally but are still sent.
    const QSet<QString> set(ids.begin(), ids.end());
    if (set.isEmpty()) co_return;
    if (const NotificationsPage* held = state().valueOrNull()) {
        NotificationsPage next = *held;
        int replaced = 0;
        for (AppNotification& n : next.items) {
            if (!n.isRead && set.contains(n.id)) {
                n = n.copyWith();
                ++replaced;
            }
        }
        if (replaced > 0) {
            // Three replaced items against a count of 2 give 0, not -1.
            next.unreadCount = std::max(0, next.unreadCount - replaced);
            setState(NotificationsPageValue::data(std::move(next)));
        }
    }
    // Started together; QCoro tasks run until their first suspension at once.
    std::vector<QCoro::Task<>> sends;
    for (const QString& id : set) sends.push_back(notificationsMarkQuietly(repository_, id));
    for (QCoro::Task<>& t : sends) co_await std::move(t);
}

QCoro::Task<> NotificationsController::markAllRead() {
    if (const NotificationsPage* held = state().valueOrNull(); held && held->unreadCount > 0) {
        NotificationsPage next = *held;
        for (AppNotification& n : next.items) n = n.copyWith();
        next.unreadCount = 0;
        setState(NotificationsPageValue::data(std::move(next)));
    }
    // Sent even when the held count is already 0 or no page is held.
    std::shared_ptr<NotificationsRepository> repo = repository_;
    try {
        co_await repo->markAllRead();
    } catch (...) {
    }
}

// Each category that categoryLook names falls under exactly one filter besides all. A new one has
// to be added to a list here, or it shows under all alone.
bool notificationFilterMatches(NotificationFilter filter, NotificationCategory c) {
    using C = NotificationCategory;
    switch (filter) {
    case NotificationFilter::all: return true;
    case NotificationFilter::deals:
        return c == C::deal || c == C::dispute || c == C::shipping || c == C::inspection || c == C::contract || c == C::work;
    case NotificationFilter::chat: return c == C::chat;
    case NotificationFilter::money: return c == C::money;
    case NotificationFilter::ratings: return c == C::rating;
    case NotificationFilter::other:
        return c == C::identity || c == C::vault || c == C::security || c == C::social || c == C::marketing ||
               c == C::company || c == C::promotion || c == C::system;
    }
    return false;
}

const di::StateNotifierProvider<NotificationsController> notificationsControllerProvider{
    "notificationsControllerProvider", buildNotificationsController};

const di::Provider<int> notificationsUnreadCountProvider{"notificationsUnreadCountProvider", [](di::Ref& ref) {
    const NotificationsPage* page = ref.watch(notificationsControllerProvider).valueOrNull();
    return page ? page->unreadCount : 0;
}};
