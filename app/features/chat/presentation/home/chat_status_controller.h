#pragma once

// The statuses tray the chat home reads: the contacts' status groups (who posted, the ring
// colours, whether all were seen). The tray comes from the backend through the chat HTTP
// client; dev gets a fixed sample.

#include <QColor>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "app/core/di/provider.h"
#include "app/core/di/state_notifier.h"
#include "app/core/json/json_value.h"
#include "app/core/network/http_client.h"

struct ChatStatusAuthor {
    QString publicAccountId;
    std::optional<QString> displayName, avatarUrl;
};

struct StatusRing {
    QString code;
    std::vector<QRgb> colors;
    static constexpr QRgb kGreen = 0xFF25D366;
    // "green" with the one green colour: what a ring without usable colours becomes.
    static StatusRing green() { return StatusRing{QStringLiteral("green"), {kGreen}}; }
    // Reads {"code", "colors"}; colours are "#RRGGBB", "#AARRGGBB", "0xAARRGGBB" or numbers.
    static StatusRing fromJson(const json::Value& v);
};

struct ChatStatusItem {
    QString id;
    bool seen = false;
};

struct ChatStatusGroup {
    ChatStatusAuthor author;
    StatusRing ring = StatusRing::green();
    std::vector<ChatStatusItem> statuses;
    bool allSeen = false;
    // None without an author id or without statuses.
    static std::optional<ChatStatusGroup> fromJson(const json::Value& v);
};

struct ChatStatusTray {
    std::vector<ChatStatusGroup> contacts;
    static ChatStatusTray fromJson(const json::Value& envelope);
    // The first group of that author, or null; an empty id matches none.
    const ChatStatusGroup* groupOf(const QString& publicAccountId) const;
    int indexOf(const QString& publicAccountId) const;
    bool anyUnseen() const;
};

class ChatStatusRepository {
public:
    virtual ~ChatStatusRepository() = default;
    virtual QCoro::Task<ChatStatusTray> fetchTray() = 0;
};

class HttpChatStatusRepository : public ChatStatusRepository,
                                 public std::enable_shared_from_this<HttpChatStatusRepository> {
public:
    static constexpr const char* kTrayPath = "/api/v1/chat/statuses";
    explicit HttpChatStatusRepository(std::shared_ptr<HttpClient> client) : client_(std::move(client)) {}
    QCoro::Task<ChatStatusTray> fetchTray() override;

private:
    std::shared_ptr<HttpClient> client_;
};

class MockChatStatusRepository : public ChatStatusRepository {
public:
    QCoro::Task<ChatStatusTray> fetchTray() override;
};

std::shared_ptr<ChatStatusRepository> buildChatStatusRepository(di::Ref& ref);
extern const di::Provider<std::shared_ptr<ChatStatusRepository>> chatStatusRepositoryProvider;

// The tray's current value, none until the first answer. A failed refresh keeps the old one.
class ChatStatusController : public di::StateNotifier<std::optional<ChatStatusTray>> {
public:
    explicit ChatStatusController(std::shared_ptr<ChatStatusRepository> repository)
        : StateNotifier(std::nullopt), repository_(std::move(repository)) {}
    QCoro::Task<> refresh();

private:
    std::shared_ptr<ChatStatusRepository> repository_;
};

std::shared_ptr<ChatStatusController> buildChatStatusController(di::Ref& ref);
extern const di::StateNotifierProvider<ChatStatusController> chatStatusControllerProvider;

// The colours a ring is drawn with: grey once all is seen, else the ring's, else green.
std::vector<QRgb> chatStatusRingColors(const ChatStatusGroup& group);
inline constexpr QRgb kChatStatusSeenGrey = 0xFFB8B8B8;

// The contacts' statuses viewer (groups, the one to start at) belongs to the statuses
// feature; left empty, the chat home says "coming soon" instead.
class QWidget;
using ChatStatusViewerOpener = std::function<QCoro::Task<>(QWidget* context, std::vector<ChatStatusGroup> groups, int index)>;
extern const di::Provider<ChatStatusViewerOpener> chatStatusViewerProvider;
