/*
 * Holds the notification switches as an async value and keeps it in step with the repository. The
 * provider builds the controller and starts the first fetch; after that, refresh publishes the
 * newest answer and groupEnabled derives a single switch from the held snapshot. toggleGroup
 * publishes the changed snapshot first and saves afterwards, going back through refresh when the
 * save fails. A fetch counter and an alive token decide whether a fetched answer may still touch
 * the controller.
 */
#include "app/features/notifications/presentation/controllers/notification_prefs_controller.h"

#include <algorithm>

// Built on first use and kept for the whole run, so the returned reference stays valid.
// prefsGroupLook in the preferences screen matches these keys and gives an unlisted one its last
// look, so a new group needs an entry there too.
const std::vector<NotificationPrefGroup>& notificationPrefGroups() {
    static const std::vector<NotificationPrefGroup> groups = [] {
        const auto set = [](std::initializer_list<const char*> types) {
            QSet<QString> s;
            for (const char* t : types) s.insert(QString::fromLatin1(t));
            return s;
        };
        return std::vector<NotificationPrefGroup>{
            {QStringLiteral("deals"),
             set({"TRADE_CREATED", "TRADE_ACCEPTED", "TRADE_JOINED", "TRADE_INVITED", "TRADE_INVITE_EXPIRING",
                  "SELLER_COMMITTED", "SELLER_SHIPPED", "SELLER_DELIVERED", "BUYER_INSPECTION_STARTED",
                  "TRADE_DEADLINE_SELLER", "TRADE_DEADLINE_BUYER", "TRADE_MERCY_CHOICE", "TRADE_ACTIVATED",
                  "TRADE_IN_DELIVERY", "TRADE_DELIVERY_OVERDUE", "TRADE_EXPIRED", "TRADE_UNDER_REVIEW",
                  "TRADE_AUTO_CONFIRMED", "DELIVERY_MARKED", "DEAL_CANCELLED", "TRADE_CANCELLED",
                  "TRADE_INSPECTION_REMINDER", "TRADE_AMENDMENT_PROPOSED", "PENDING_ADMIN_APPROVAL",
                  "TRADE_PAY_REMINDER", "TRADE_ACCEPT_REMINDER"})},
            {QStringLiteral("ratings"),
             set({"SELLER_RATING_OPENED", "SELLER_RATING_REMINDER", "RATING_RECEIVED", "RATING_EDITED",
                  "RATING_REVIEW_DECIDED", "RATING_CONTENT_WARNING", "RATING_UNDER_REVIEW", "RATING_REJECTED",
                  "RATING_APPROVED_AFTER_REVIEW", "RATING_APPEAL_DECIDED", "RECORD_GREW"})},
            {QStringLiteral("social"),
             set({"REEL_COMMENT_RECEIVED", "REEL_COMMENT_REPLY", "REEL_COMMENT_LIKED", "REEL_LIKED",
                  "FAMILY_SHOPPING_STARTED", "FAMILY_ITEM_ADDED", "FAMILY_ITEM_REMOVED", "FAMILY_BUDGET_EXCEEDED"})},
            {QStringLiteral("marketing"),
             set({"PROMO_BROADCAST", "POINTS_EARNED", "POINTS_EXPIRING_SOON", "TIER_UPGRADE", "TIER_DOWNGRADE_WARNING",
                  "REDEMPTION_APPLIED", "REFERRAL_SUCCESS", "SUBSCRIPTION_EXPIRING", "SUBSCRIPTION_EXPIRED",
                  "MERCHANT_VISITS_WEEKLY"})},
        };
    }();
    return groups;
}

std::shared_ptr<NotificationPrefsController> buildNotificationPrefsController(di::Ref& ref) {
    auto c = std::make_shared<NotificationPrefsController>(ref.watch(notificationPrefsRepositoryProvider));
    // Dropping the task does not cancel the load: a QCoro task starts at once and runs on without
    // its handle.
    auto first = c->build();
    Q_UNUSED(first);
    return c;
}

QCoro::Task<> NotificationPrefsController::build() { return refresh(); }

QCoro::Task<> NotificationPrefsController::refresh() {
    std::weak_ptr<void> alive = aliveToken();
    // With two refreshes under way the first holds 1 and the second 2; the first answer then finds
    // fetchSeq_ at 2 and is dropped, whichever arrives last.
    const quint64 seq = ++fetchSeq_;
    std::shared_ptr<NotificationPrefsRepository> repo = repository_;
    try {
        NotificationPrefsSnapshot s = co_await repo->fetch();
        // expired() has to be tested first, since fetchSeq_ is a member and must not be read once
        // the controller is gone.
        if (alive.expired() || seq != fetchSeq_) co_return;
        setState(NotificationPrefsValue::data(std::move(s)));
    } catch (const std::exception& e) {
        if (alive.expired() || seq != fetchSeq_) co_return;
        setState(NotificationPrefsValue::error(std::current_exception(), QString::fromUtf8(e.what())));
    }
}

namespace {
bool prefsChannelOf(const NotificationChannelPrefs& p, NotificationPrefChannel c) {
    switch (c) {
    case NotificationPrefChannel::push: return p.push;
    case NotificationPrefChannel::sms: return p.sms;
    case NotificationPrefChannel::inApp: return p.inApp;
    }
    return true;
}
}  // namespace

// A group counts as on when at least one of its types is on: with seven of the eight social types
// off for sms, the switch still shows on. With nothing loaded the answer is true.
bool NotificationPrefsController::groupEnabled(const NotificationPrefGroup& group, NotificationPrefChannel channel) const {
    const NotificationPrefsSnapshot* s = state().valueOrNull();
    if (!s) return true;
    for (const QString& t : group.eventTypes)
        if (prefsChannelOf(s->of(t), channel)) return true;
    return false;
}

QCoro::Task<> NotificationPrefsController::toggleGroup(NotificationPrefGroup group, NotificationPrefChannel channel,
                                                       bool enabled) {
    std::weak_ptr<void> alive = aliveToken();
    // Before a snapshot is held there is nothing to publish, but the save below still goes out.
    if (const NotificationPrefsSnapshot* held = state().valueOrNull()) {
        // Changes go into a copy, because held points into the state that setState replaces.
        NotificationPrefsSnapshot next = *held;
        for (const QString& t : group.eventTypes) {
            NotificationChannelPrefs p = next.of(t);
            if (channel == NotificationPrefChannel::push) p.push = enabled;
            if (channel == NotificationPrefChannel::sms) p.sms = enabled;
            if (channel == NotificationPrefChannel::inApp) p.inApp = enabled;
            next.prefs.insert(t, p);
        }
        setState(NotificationPrefsValue::data(std::move(next)));
    }
    QStringList types(group.eventTypes.begin(), group.eventTypes.end());
    // A QSet has no fixed order; sorting gives the same list for the same group.
    std::sort(types.begin(), types.end());
    // Turning sms off gives nullopt for inApp and push and false for sms, so the other channels
    // carry no value.
    const auto only = [&](NotificationPrefChannel c) { return channel == c ? std::optional<bool>(enabled) : std::nullopt; };
    std::shared_ptr<NotificationPrefsRepository> repo = repository_;
    // co_await is not allowed inside a catch block, so the failure is stored and the reload
    // happens after it.
    std::exception_ptr failure;
    try {
        co_await repo->updateMany(types, only(NotificationPrefChannel::inApp), only(NotificationPrefChannel::push),
                                  only(NotificationPrefChannel::sms));
    } catch (...) {
        failure = std::current_exception();
    }
    if (!failure) co_return;
    if (!alive.expired()) {
        auto reload = refresh();
        co_await std::move(reload);
    }
    std::rethrow_exception(failure);
}

const di::StateNotifierProvider<NotificationPrefsController> notificationPrefsControllerProvider{
    "notificationPrefsControllerProvider", buildNotificationPrefsController};
