/*
 * Supplies the notification list and the per-event channel preferences, each from the server over
 * HTTP or from samples held in memory. The providers at the end choose between the two by the
 * application config, with the same test for both. The HTTP classes turn failures and malformed
 * replies into exceptions carrying a short code. The sample list first restores its kept read
 * marks, then takes dates from the sample chat, and only then builds a page; marking also restores
 * first, because saving rewrites the whole set of marks.
 */
#include "app/features/notifications/data/notifications_repository.h"
#include "app/features/chat/data/chat_providers.h"
#include "app/features/chat/data/mock_chat_repository.h"
#include "app/core/contracts/contract_read.h"

#include <algorithm>

#include "app/core/l10n/runtime_localizations.h"
#include "app/core/network/http_client.h"
#include "app/core/network/path_segment.h"
#include "app/features/notifications/domain/app_family_notifications.h"
#include "app/features/notifications/domain/push_payload.h"
#include "app/core/network/mapped_send.h"

// The order decides the code: 403 and 404 are taken out first, then time-outs, connection errors,
// a missing status (0) and server errors count as network trouble. So 404 gives
// notifications_unavailable, 503 notifications_network_error and 422 notifications_failed.
NotificationsException HttpNotificationsRepository::mapError(const HttpFailure& f) {
    const int status = f.status();
    if (status == 404 || status == 403) return NotificationsException(QStringLiteral("notifications_unavailable"));
    if (f.isTimeout() || f.kind() == HttpFailure::Kind::ConnectionError || status == 0 || status >= 500)
        return NotificationsException(QStringLiteral("notifications_network_error"));
    return NotificationsException(QStringLiteral("notifications_failed"));
}

QString HttpNotificationsRepository::readPath(const QString& id) {
    return QStringLiteral("/api/v1/notifications/") + pathSegment(id) + QStringLiteral("/read");
}

QCoro::Task<NotificationsPage> HttpNotificationsRepository::fetch() {
    HttpRequest request;
    request.path = QStringLiteral("/api/v1/notifications");
    request.query.emplace_back(QStringLiteral("limit"), QStringLiteral("30"));
    // The lambda refers to this object, which must therefore live until the reply has come.
    auto sending = sendMapped(client_, std::move(request), [&](const HttpFailure& f) { return mapError(f); });
    HttpResponse reply = co_await std::move(sending);
    const json::Value& body = reply.body;
    // Only an explicit false in "success" refuses the reply; a missing or non-boolean value passes
    // and leaves the decision to "data".
    if (!body.isObject() || (body["success"].isBool() && !body["success"].toBool()))
        throw NotificationsException(QStringLiteral("notifications_unavailable"));
    const json::Value& data = body["data"];
    if (!data.isObject()) throw NotificationsException(QStringLiteral("notifications_failed"));
    NotificationsPage page;
    page.items = ContractRead::listOf(data["notifications"], &AppNotification::fromJson);
    // A count that is missing, negative or too large for int is ignored and the page keeps its
    // default. 3000000000, for one, would not survive the cast.
    if (const auto count = ContractRead::wholeOf(data["unread_count"]); count && *count >= 0 && *count <= std::numeric_limits<int>::max())
        page.unreadCount = int(*count);
    co_return page;
}

// The id is taken by value because a coroutine can outlast its caller's string. The reply's body
// is not looked at: a send that does not throw counts as done.
QCoro::Task<> HttpNotificationsRepository::markRead(QString id) {
    HttpRequest request;
    request.method = "POST";
    request.path = readPath(id);
    try {
        co_await client_->send(std::move(request));
    } catch (const HttpFailure& f) {
        throw mapError(f);
    }
}

QCoro::Task<> HttpNotificationsRepository::markAllRead() {
    HttpRequest request;
    request.method = "POST";
    request.path = QStringLiteral("/api/v1/notifications/read-all");
    try {
        co_await client_->send(std::move(request));
    } catch (const HttpFailure& f) {
        throw mapError(f);
    }
}

MockNotificationsRepository::MockNotificationsRepository() {
    // The dev samples' story: each row opens what it names (the conversation, the deal, the contract).
    const auto sample = [this](const char* id, const char* event, const char* key, const char* idKey, const char* target,
                               SampleWords words, qint64 agoSeconds) {
        // Times count back from now, so the samples look recent at every start: 10200 s is 2 h 50
        // min ago, just ahead of the deal at 3 h and the contract at 26 h.
        AppNotification n;
        n.id = QString::fromLatin1(id);
        n.eventType = QString::fromLatin1(event);
        n.title = tr2(words.titleAr, words.titleEn);
        n.body = tr2(words.bodyAr, words.bodyEn);
        n.data.insert(QStringLiteral("templateKey"), QString::fromLatin1(key));
        n.data.insert(QStringLiteral("event"), QString::fromLatin1(event));
        n.data.insert(QString::fromLatin1(idKey), QString::fromLatin1(target));
        n.createdAt = QDateTime::currentDateTime().addSecs(-agoSeconds);
        items_.push_back(n);
        // The words are moved away last, after title and body were read from them. They are kept
        // under the notification's id so that fetch can choose the language again.
        words_.insert(n.id, std::move(words));
    };
    // The chat sample's message "m-3", stamped as the chat stamps it (see dateMessagesBy).
    sample("mock-notification-1", "CHAT_NEW_MESSAGE", "chat.new_message", "conversationId", "conv-1",
           {QStringLiteral("منى عادل"), QStringLiteral("Mona Adel"), QStringLiteral("تم، أرسلت لك الصفقة لتقبلها."),
            QStringLiteral("Done, I sent you the deal to accept.")},
           10200);
    // Must directly follow the first sample, while that one is still the last item; together with
    // its conversationId this lets dateByMessages find the message.
    items_.back().data.insert(QStringLiteral("messageId"), QStringLiteral("m-3"));
    sample("mock-notification-2", "TRADE_CREATED", "trade.created", "tradeId", "trade-demo-1",
           {QStringLiteral("صفقة جديدة بانتظار قبولك"), QStringLiteral("A new deal awaits your acceptance"),
            QStringLiteral("KX-20260702-5203"), QStringLiteral("KX-20260702-5203")},
           3 * 3600);
    sample("mock-notification-3", "CONTRACT_SIGNED", "contract.signed", "contractId", "contract-demo-3",
           {QStringLiteral("اكتملت توقيعات العقد"), QStringLiteral("The contract is fully signed"), QStringLiteral("KC-2026-000103"),
            QStringLiteral("KC-2026-000103")},
           26 * 3600);
}

namespace {
const QString kMockNotificationsReadKey = QStringLiteral("corvelpay.dev.notifications_read");
}  // namespace

// Reads the kept marks once. The flag is set before the await, so a call arriving meanwhile starts
// no second read, and a failed read is not tried again. Without a store the flag stays down, so
// one given later is still read.
QCoro::Task<> MockNotificationsRepository::restoreRead() {
    if (readRestored_ || !keepStore_) co_return;
    readRestored_ = true;
    std::optional<QString> kept;
    try {
        auto t = keepStore_->read(kMockNotificationsReadKey);
        kept = co_await std::move(t);
    } catch (...) {
    }
    if (!kept) co_return;
    // The kept text is one id per line, as saveRead joins them; an empty text yields no ids. Ids
    // that match no sample are ignored.
    const QStringList ids = kept->split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (AppNotification& n : items_)
        if (!n.isRead && ids.contains(n.id)) n = n.copyWith();
}

// Writes every read id, not just the new one, so the text replaces what was kept before. Hence
// restoreRead has to run first, or marks from an earlier run would be lost. Without a store the
// marks last as long as this object.
void MockNotificationsRepository::saveRead() {
    if (!keepStore_) return;
    QStringList ids;
    for (const AppNotification& n : items_)
        if (n.isRead) ids.push_back(n.id);
    // The store writes in the order asked; nothing waits for it.
    auto t = keepStore_->write(kMockNotificationsReadKey, ids.join(QLatin1Char('\n')));
    Q_UNUSED(t);
}

// Gives a sample the time of the chat message it names, so that list and chat agree. It runs once;
// samples without both ids, and those whose message has no valid time, keep the time from the
// constructor.
QCoro::Task<> MockNotificationsRepository::dateByMessages() {
    if (dated_ || !stampOf_) co_return;
    dated_ = true;
    for (std::size_t i = 0; i < items_.size(); ++i) {
        const json::Value& conversation = items_[i].data.value(QStringLiteral("conversationId"));
        const json::Value& message = items_[i].data.value(QStringLiteral("messageId"));
        if (!conversation.isString() || !message.isString()) continue;
        auto asked = stampOf_(conversation.toString(), message.toString());
        const std::optional<QDateTime> at = co_await std::move(asked);
        // The list is reached by index and its size checked again, because other code may run
        // during the await and a reference or iterator held across it could dangle.
        if (at && at->isValid() && i < items_.size()) items_[i].createdAt = *at;
    }
}

QCoro::Task<NotificationsPage> MockNotificationsRepository::fetch() {
    co_await restoreRead();
    co_await dateByMessages();
    NotificationsPage page;
    for (std::size_t i = 0; i < items_.size() && i < 30; ++i) {
        // A copy is translated, so the stored item is left as it is and a later fetch can show
        // another language.
        AppNotification n = items_[i];
        // in the language shown now, as a server writes them for the language asked
        if (const auto w = words_.constFind(n.id); w != words_.cend()) {
            n.title = tr2(w->titleAr, w->titleEn);
            n.body = tr2(w->bodyAr, w->bodyEn);
        }
        page.items.push_back(std::move(n));
    }
    // Counts over all items, not just the page of at most 30, so the number can exceed the unread
    // rows returned.
    page.unreadCount = int(std::count_if(items_.begin(), items_.end(), [](const AppNotification& n) { return !n.isRead; }));
    co_return page;
}

// An unknown id changes nothing and raises no error; the marks are written all the same.
QCoro::Task<> MockNotificationsRepository::markRead(QString id) {
    co_await restoreRead();
    for (AppNotification& n : items_)
        if (n.id == id) n = n.copyWith();
    saveRead();
}

QCoro::Task<> MockNotificationsRepository::markAllRead() {
    co_await restoreRead();
    for (AppNotification& n : items_) n = n.copyWith();
    saveRead();
}

// Unlike the list, every HTTP failure gets the one code prefs_network_error, whatever its status;
// a reply of the wrong shape gives prefs_failed.
QCoro::Task<NotificationPrefsSnapshot> HttpNotificationPrefsRepository::fetch() {
    const QString path = QStringLiteral("/api/v1/notifications/preferences");
    HttpResponse reply;
    try {
        reply = co_await client_->get(path);
    } catch (const HttpFailure&) {
        throw NotificationPrefsException(QStringLiteral("prefs_network_error"));
    }
    const json::Value& body = reply.body;
    if (!body.isObject() || (body["success"].isBool() && !body["success"].toBool()) || !body["data"].isObject())
        throw NotificationPrefsException(QStringLiteral("prefs_failed"));
    const json::Value& data = body["data"];
    NotificationPrefsSnapshot s;
    if (const json::Value& list = data["preferences"]; list.isArray()) {
        for (const json::Value& item : list.toArray()) {
            if (!item.isObject()) continue;
            const QString type = ContractRead::strOrNullOf(item["event_type"]).value_or(QString()).trimmed();
            if (type.isEmpty()) continue;
            // A channel is off only when the server says false. A row with just "sms_enabled":
            // false gives push on, SMS off and in-app on.
            const auto on = [&](const char* key) { return !(item[key].isBool() && !item[key].toBool()); };
            // The values are matched by position: push, SMS, in-app. This differs from the
            // parameter order of updateMany.
            s.prefs.insert(type, NotificationChannelPrefs{on("push_enabled"), on("sms_enabled"), on("inapp_enabled")});
        }
    }
    if (const json::Value& list = data["mandatoryEvents"]; list.isArray())
        for (const json::Value& item : list.toArray())
            if (auto t = push_payload::textOf(item)) s.mandatoryEvents.insert(*t);
    co_return s;
}

// The channels share one type, so swapped arguments would compile unnoticed: the order is in-app,
// push, SMS. An empty list of events returns without a request.
QCoro::Task<> HttpNotificationPrefsRepository::updateMany(QStringList eventTypes, std::optional<bool> inApp,
                                                          std::optional<bool> push, std::optional<bool> sms) {
    if (eventTypes.isEmpty()) co_return;
    json::Array types;
    for (const QString& t : eventTypes) types.push_back(t);
    json::Object body{{QStringLiteral("eventTypes"), json::Value(types)}};
    // A channel without a value is left out of the body, which keeps "not asked" apart from "off".
    // Turning off push alone sends eventTypes and "pushEnabled": false. These keys are spelled
    // differently from those read in fetch, such as "push_enabled".
    if (push) body.insert(QStringLiteral("pushEnabled"), *push);
    if (sms) body.insert(QStringLiteral("smsEnabled"), *sms);
    if (inApp) body.insert(QStringLiteral("inappEnabled"), *inApp);
    HttpRequest request;
    request.method = "PATCH";
    request.path = QStringLiteral("/api/v1/notifications/preferences");
    request.body = json::Value(body);
    try {
        co_await client_->send(std::move(request));
    } catch (const HttpFailure&) {
        throw NotificationPrefsException(QStringLiteral("prefs_save_failed"));
    }
}

QCoro::Task<NotificationPrefsSnapshot> MockNotificationPrefsRepository::fetch() { co_return NotificationPrefsSnapshot(snapshot_); }

QCoro::Task<> MockNotificationPrefsRepository::updateMany(QStringList eventTypes, std::optional<bool> inApp,
                                                          std::optional<bool> push, std::optional<bool> sms) {
    for (const QString& t : eventTypes) {
        // Starts from the event's present settings, so channels without a value keep theirs: with
        // push and SMS on, sms = false leaves push on.
        NotificationChannelPrefs p = snapshot_.of(t);
        if (push) p.push = *push;
        if (sms) p.sms = *sms;
        if (inApp) p.inApp = *inApp;
        snapshot_.prefs.insert(t, p);
    }
    co_return;
}

namespace {
// A free coroutine: its frame holds what it needs, whatever happens to the caller's lambda.
QCoro::Task<std::optional<QDateTime>> mockChatSentAt(std::weak_ptr<MockChatRepository> weak, QString conversationId, QString messageId) {
    // The strong pointer stays in the frame and keeps the chat alive until it has answered. If the
    // chat is already gone there is no time, and the sample keeps its own.
    const std::shared_ptr<MockChatRepository> chat = weak.lock();
    if (!chat) co_return std::nullopt;
    auto at = chat->sentAtOf(std::move(conversationId), std::move(messageId));
    co_return co_await std::move(at);
}
}  // namespace

const di::Provider<std::shared_ptr<NotificationsRepository>> notificationsRepositoryProvider{
    "notificationsRepositoryProvider", [](di::Ref& ref) -> std::shared_ptr<NotificationsRepository> {
        if (notificationsUseMocks(ref.watch(appConfigProvider))) {
            auto mock = std::make_shared<MockNotificationsRepository>();
            // Set before the repository is handed out, so the first fetch already finds the store
            // to restore from.
            mock->keepIn(ref.watch(notificationsDevKeepStoreProvider));
            // Sample messages exist only in the sample chat; with any other chat repository no
            // lookup is set and dateByMessages returns at once.
            if (const auto chat = std::dynamic_pointer_cast<MockChatRepository>(ref.watch(chatRepositoryProvider))) {
                std::weak_ptr<MockChatRepository> weak = chat;
                mock->dateMessagesBy([weak](QString conversationId, QString messageId) {
                    return mockChatSentAt(weak, std::move(conversationId), std::move(messageId));
                });
            }
            return mock;
        }
        return std::make_shared<HttpNotificationsRepository>(ref.watch(dioProvider));
    }};

// Empty here, which makes restoreRead and saveRead return early: read marks are then not kept
// beyond the repository's life.
const di::Provider<std::shared_ptr<ProtectedStore>> notificationsDevKeepStoreProvider{
    "notificationsDevKeepStoreProvider", [](di::Ref&) { return std::shared_ptr<ProtectedStore>(); }};

const di::Provider<std::shared_ptr<NotificationPrefsRepository>> notificationPrefsRepositoryProvider{
    "notificationPrefsRepositoryProvider", [](di::Ref& ref) -> std::shared_ptr<NotificationPrefsRepository> {
        if (notificationsUseMocks(ref.watch(appConfigProvider))) return std::make_shared<MockNotificationPrefsRepository>();
        return std::make_shared<HttpNotificationPrefsRepository>(ref.watch(dioProvider));
    }};
