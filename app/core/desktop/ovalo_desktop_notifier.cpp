/*
 * Turns an incoming chat message into a taskbar flash and, when the window is not in front, a
 * toast as well. start() decides through ready_ whether toasts may appear; flashing does not
 * depend on it. The conversation id goes out as the toast's payload and comes back through open(),
 * which builds the same path that onMessage compares with the current location. Context callbacks
 * may be empty or throw, so each use has a fallback.
 */
#include "app/core/desktop/ovalo_desktop_notifier.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace {
// The conversation's in-app path, its id as one encoded segment.
QString chatThreadPath(const QString& id) { return QString::fromLatin1("/chat/") + QString::fromLatin1(QUrl::toPercentEncoding(id)); }
}  // namespace

int desktopNotificationId(const QString& key) {
    // FNV-1a over the UTF-8 bytes: deterministic across processes and runs.
    quint32 h = 2166136261u;
    for (char c : key.toUtf8()) {
        // char may be signed; without the cast, a byte above 0x7F would sign-extend and disturb
        // the upper 24 bits too.
        h ^= quint8(c);
        h *= 16777619u;
    }
    // Dropping the top bit keeps the id non-negative as an int: an empty key leaves 2166136261,
    // which becomes 18652613.
    return int(h & 0x7FFFFFFFu);
}

OvaloDesktopNotifier::OvaloDesktopNotifier(std::shared_ptr<LocalNotificationService> notifications, QObject* parent)
    : QObject(parent), notifications_(std::move(notifications)) {}

QString OvaloDesktopNotifier::notificationIconPath() {
    // The canonical path resolves symbolic links, so a program started through a link still finds
    // the icon beside the real binary.
    const QString program = QFileInfo(QCoreApplication::applicationFilePath()).canonicalPath();
    return QDir(program).filePath(QStringLiteral("data/ovalo_icon.png"));
}

void OvaloDesktopNotifier::start() {
    if (!notifications_) return;
    // The service is shared and can outlive the notifier, so its click handler holds a guarded
    // pointer instead of this.
    QPointer<OvaloDesktopNotifier> self(this);
    LocalNotificationSettings settings{QString::fromLatin1(kProductName), QString::fromLatin1(kAppUserModelId),
                                       QString::fromLatin1(kActivatorId), notificationIconPath()};
    try {
        ready_ = notifications_->initialize(settings, [self](QString payload) {
            if (self) self->open(std::move(payload));
        });
    } catch (...) {
        ready_ = false;
    }
}

void OvaloDesktopNotifier::dispose() { context_ = {}; }

QString OvaloDesktopNotifier::currentLocation() const {
    try {
        return context_.currentLocation ? context_.currentLocation() : QString();
    } catch (...) {
        return {};
    }
}

QString OvaloDesktopNotifier::titleOf(const QString& conversationId) const {
    try {
        if (context_.conversationTitle) {
            const QString t = context_.conversationTitle(conversationId).trimmed();
            if (!t.isEmpty()) return t;
        }
    } catch (...) {
    }
    return QString::fromLatin1(kProductName);
}

QCoro::Task<void> OvaloDesktopNotifier::onMessage(DesktopChatMessage message) {
    std::optional<QString> me;
    try {
        if (context_.signedInUserId) me = context_.signedInUserId();
    } catch (...) {
    }
    // With no known user nothing is filtered, so the message goes on to the alert.
    if (me && *me == message.senderId) co_return;
    const QString path = chatThreadPath(message.conversationId);

    QPointer<OvaloDesktopNotifier> self(this);
    const bool front = co_await window_.isForeground();
    if (!self) co_return;
    // The path holds the id percent-encoded, so "a/b" gives "/chat/a%2Fb"; the router must report
    // that same form to match.
    if (front && currentLocation() == path) co_return;
    co_await window_.flash();
    // In front but on another page, the user gets the flash alone. The notifier may also have gone
    // during the flash, so self is tested before ready_ is read.
    if (!self || front || !ready_) co_return;

    QString body = message.body.value_or(QString()).trimmed();
    if (body.isEmpty()) body = QString::fromUtf8("رسالة جديدة");
    try {
        // One id per conversation makes a newer message replace the toast of the previous one.
        notifications_->show(desktopNotificationId(message.conversationId), titleOf(message.conversationId), body,
                             message.conversationId);
    } catch (...) {
    }
}

QCoro::Task<void> OvaloDesktopNotifier::open(QString payload) {
    QPointer<OvaloDesktopNotifier> self(this);
    co_await window_.show();
    // An empty payload still raises the window, but leads nowhere.
    if (!self || payload.isEmpty()) co_return;
    const QString path = chatThreadPath(payload);
    if (currentLocation() == path) co_return;
    try {
        if (context_.pushRoute) context_.pushRoute(path);
    } catch (...) {
    }
}

const di::Provider<std::shared_ptr<OvaloDesktopNotifier>> ovaloDesktopNotifierProvider{
    "ovaloDesktopNotifierProvider", [](di::Ref& ref) {
        auto notifier = std::make_shared<OvaloDesktopNotifier>(std::make_shared<DBusNotificationService>());
        notifier->start();
        // A strong pointer here would let the clean-up callback itself keep the notifier alive.
        std::weak_ptr<OvaloDesktopNotifier> weak = notifier;
        ref.onDispose([weak]() {
            if (auto n = weak.lock()) n->dispose();
        });
        return notifier;
    }};
