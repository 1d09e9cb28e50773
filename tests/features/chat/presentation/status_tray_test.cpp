#include <gtest/gtest.h>

#include <QTest>

#include "app/core/network/dio_client.h"
#include "app/core/router/app_router.h"
#include "app/core/router/router_provider.h"
#include "app/core/session/sign_in_status.h"
#include "app/features/chat/presentation/home/chat_conversation_list.h"
#include "app/features/chat/presentation/home/chat_conversations_screen.h"
#include "app/features/chat/presentation/home/chat_status_controller.h"
#include "chat_presentation_support.h"
#include "support/fake_backend.h"
#include "support/run_task.h"

using namespace chat_presentation_test;
using test_support::runTask;
using test_support::spinUntil;

namespace {

json::Value statusJson(const char* text) { return json::parse(QByteArray(text)).value; }

TEST(ChatStatusTray, ReadsGroupsAndTheirRingColours) {
    const ChatStatusTray tray = ChatStatusTray::fromJson(statusJson(R"({"success":true,"data":{"contacts":[
        {"author":{"public_account_id":"KX-AAAAAA","display_name":"A"},"ring":{"code":"gold","colors":["#AF8B3A","#80FF0000","0xFF00FF00",4278190335,"junk"]},
         "statuses":[{"id":"s1","seen":true},{"id":"s2","seen":false}]},
        {"author":{"publicAccountId":"KX-BBBBBB"},"ring":{"colors":["nope"]},"statuses":[{"id":"s3","seen":true}]},
        {"author":{"public_account_id":"KX-CCCCCC"},"statuses":[{"id":"s4","seen":false}],"all_seen":true},
        {"author":{"display_name":"no id"},"statuses":[{"id":"s5"}]},
        {"author":{"public_account_id":"KX-DDDDDD"},"statuses":[]}
    ]}})"));
    ASSERT_EQ(tray.contacts.size(), 3u) << "groups without an author id or without statuses are left out";
    const ChatStatusGroup& a = tray.contacts[0];
    EXPECT_EQ(a.ring.code, QStringLiteral("gold"));
    EXPECT_EQ(a.ring.colors, (std::vector<QRgb>{0xFFAF8B3A, 0x80FF0000, 0xFF00FF00, 0xFF0000FF}));
    EXPECT_FALSE(a.allSeen) << "one status is unseen";
    const ChatStatusGroup& b = tray.contacts[1];
    EXPECT_EQ(b.ring.code, QStringLiteral("green"));
    EXPECT_EQ(b.ring.colors, std::vector<QRgb>{StatusRing::kGreen});
    EXPECT_TRUE(b.allSeen);
    EXPECT_TRUE(tray.contacts[2].allSeen) << "the server's flag wins over the statuses";
    EXPECT_EQ(tray.indexOf(QStringLiteral("KX-BBBBBB")), 1);
    EXPECT_EQ(tray.indexOf(QString()), -1);
    EXPECT_TRUE(tray.anyUnseen());
}

TEST(ChatStatusTray, RingColoursAndSweepStops) {
    ChatStatusGroup g;
    g.statuses = {{QStringLiteral("s"), false}};
    g.ring = StatusRing{QStringLiteral("x"), {0xFF111111, 0xFF222222, 0xFF333333}};
    EXPECT_EQ(chatStatusRingColors(g).size(), 3u);
    const QGradientStops stops = chatStatusRingStops(chatStatusRingColors(g));
    ASSERT_EQ(stops.size(), 4) << "three colours close the ring with the first repeated";
    EXPECT_DOUBLE_EQ(stops[1].first, 1.0 / 3.0);
    EXPECT_EQ(stops.last().first, 1.0);
    EXPECT_EQ(stops.last().second, QColor::fromRgba(0xFF111111));
    EXPECT_EQ(chatStatusRingStops({0xFF111111}).size(), 1);

    g.allSeen = true;
    EXPECT_EQ(chatStatusRingColors(g), std::vector<QRgb>{kChatStatusSeenGrey}) << "seen is grey whatever the colours";
    g.allSeen = false;
    g.ring.colors.clear();
    EXPECT_EQ(chatStatusRingColors(g), std::vector<QRgb>{StatusRing::kGreen});
}

TEST(ChatStatusTray, OnlyDirectChatsOfAnAuthorWearTheRing) {
    ChatStatusTray tray;
    ChatStatusGroup g;
    g.author.publicAccountId = QStringLiteral("KX-AAAAAA");
    g.statuses = {{QStringLiteral("s"), false}};
    tray.contacts = {g};
    struct Case {
        ChatConversationType type;
        std::optional<QString> peer;
        bool ring;
    };
    const Case cases[] = {
        {ChatConversationType::normalDirect, QStringLiteral("KX-AAAAAA"), true},
        {ChatConversationType::normalDirect, QStringLiteral("KX-OTHER1"), false},
        {ChatConversationType::normalDirect, std::nullopt, false},
        {ChatConversationType::normalGroup, QStringLiteral("KX-AAAAAA"), false},
        {ChatConversationType::dealChat, QStringLiteral("KX-AAAAAA"), false},
    };
    for (const Case& c : cases) {
        ChatConversation conv = conversation("c", c.type);
        conv.publicAccountId = c.peer;
        const ChatStatusGroup* group = chatTileStatusGroup(conv, &tray);
        EXPECT_EQ(group != nullptr, c.ring) << int(c.type) << " " << c.peer.value_or(QStringLiteral("-")).toStdString();
        EXPECT_EQ(!chatTileView(conv, false, group).ring.empty(), c.ring);
    }
    EXPECT_EQ(chatTileStatusGroup(conversation("c"), nullptr), nullptr) << "no tray while it loads";
}

// The tray over HTTP against the loopback backend: a failed refresh keeps what was there.
TEST(ChatStatusController, RefreshReplacesTheTrayAndAFailureKeepsIt) {
    auto backend = test_support::startFakeBackend();
    backend->queue("GET", QString::fromLatin1(HttpChatStatusRepository::kTrayPath),
                   FakeReply::json(200, R"({"success":true,"data":{"contacts":[
                       {"author":{"public_account_id":"KX-AAAAAA"},"statuses":[{"id":"s1","seen":false}]}]}})"));
    backend->queue("GET", QString::fromLatin1(HttpChatStatusRepository::kTrayPath), FakeReply::json(500, "{}"));
    backend->queue("GET", QString::fromLatin1(HttpChatStatusRepository::kTrayPath),
                   FakeReply::json(200, R"({"success":false,"error":{"code":"nope"}})"));
    HttpOptions o = apiClientOptions(backend->baseUrl());
    o.receiveTimeoutMs = 3000;
    auto controller = std::make_shared<ChatStatusController>(std::make_shared<HttpChatStatusRepository>(buildPlainClient(o)));
    EXPECT_FALSE(controller->state().has_value());
    runTask(controller->refresh(), 10000);
    ASSERT_TRUE(controller->state().has_value());
    ASSERT_EQ(controller->state()->contacts.size(), 1u);
    runTask(controller->refresh(), 10000);
    runTask(controller->refresh(), 10000);
    ASSERT_TRUE(controller->state().has_value());
    EXPECT_EQ(controller->state()->contacts.size(), 1u) << "errors leave the old tray";
    EXPECT_EQ(backend->count("GET", QString::fromLatin1(HttpChatStatusRepository::kTrayPath)), 3);
}

struct StatusHomeFixture {
    std::shared_ptr<ScriptedChatRepository> repo = std::make_shared<ScriptedChatRepository>();
    std::unique_ptr<di::ProviderContainer> container;
    std::unique_ptr<QWidget> window;
    ChatConversationsScreen* screen = nullptr;
    std::vector<int> opened;  // indexes the viewer was opened at

    explicit StatusHomeFixture(bool withViewer = true) {
        ChatConversation mona = conversation("c1");
        mona.displayName = QStringLiteral("Mona");
        mona.publicAccountId = QStringLiteral("KX-7Q4M2B");  // the dev tray's first author
        ChatConversation plain = conversation("c2");
        plain.displayName = QStringLiteral("Sara");
        repo->list = {mona, plain};
        auto overrides = devOverrides();
        overrides.push_back(chatRepositoryProvider.overrideWithValue(std::shared_ptr<ChatRepository>(repo)));
        overrides.push_back(signInStatusProvider.overrideWithValue(AuthStatus::authenticated));
        if (withViewer)
            overrides.push_back(chatStatusViewerProvider.overrideWith([this](di::Ref&) -> ChatStatusViewerOpener {
                return [this](QWidget*, std::vector<ChatStatusGroup>, int index) -> QCoro::Task<> {
                    opened.push_back(index);
                    return statusNoop();
                };
            }));
        container = std::make_unique<di::ProviderContainer>(overrides);
        window = std::make_unique<QWidget>();
        di::ProviderScope::attach(window.get(), container.get());
        screen = new ChatConversationsScreen(*container, window.get());
        window->resize(420, 760);
        screen->resize(420, 760);
        window->show();
        spinUntil([&] { return screen->statusTray().has_value() && screen->listView()->listModel()->rowCount() == 2; });
    }
    ~StatusHomeFixture() {
        window.reset();
        container.reset();
    }
    static QCoro::Task<> statusNoop() { co_return; }
    int rowOf(const QString& id) const {
        ChatConversationListModel* m = screen->listView()->listModel();
        for (int i = 0; i < m->rowCount(); ++i)
            if (m->rowAt(i).conversation.id == id) return i;
        return -1;
    }
    QRect rowRect(const QString& id) const {
        return screen->listView()->visualRect(screen->listView()->listModel()->index(rowOf(id)));
    }
};

TEST(ChatHomeStatuses, TheTrayLoadsAtStartAndRingsThePeersTile) {
    StatusHomeFixture f;
    ChatConversationListModel* m = f.screen->listView()->listModel();
    EXPECT_EQ(m->rowAt(f.rowOf(QStringLiteral("c1"))).view.ring, (std::vector<QRgb>{0xFFAF8B3A, 0xFFE58A2B}));
    EXPECT_TRUE(m->rowAt(f.rowOf(QStringLiteral("c2"))).view.ring.empty());
}

TEST(ChatHomeStatuses, TappingTheRingedAvatarOpensTheStatusesAndTheRestOpensTheThread) {
    StatusHomeFixture f;
    auto router = f.container->read(goRouterProvider);
    const QRect r = f.rowRect(QStringLiteral("c1"));
    const QPoint avatar = ChatConversationDelegate::avatarRect(r, f.screen->listView()->layoutDirection()).center();
    QTest::mouseClick(f.screen->listView()->viewport(), Qt::LeftButton, {}, avatar);
    ASSERT_EQ(f.opened, std::vector<int>{0});
    EXPECT_NE(router->currentPath(), QStringLiteral("/chat/c1"));

    // An avatar without a ring is part of the tile.
    const QRect plain = f.rowRect(QStringLiteral("c2"));
    QTest::mouseClick(f.screen->listView()->viewport(), Qt::LeftButton, {},
                      ChatConversationDelegate::avatarRect(plain, f.screen->listView()->layoutDirection()).center());
    EXPECT_EQ(router->currentPath(), QStringLiteral("/chat/c2"));
    EXPECT_EQ(f.opened.size(), 1u);
}

TEST(ChatHomeStatuses, WithoutAViewerTheRingSaysComingSoon) {
    StatusHomeFixture f(false);
    auto router = f.container->read(goRouterProvider);
    const QString before = router->currentPath();
    const QRect r = f.rowRect(QStringLiteral("c1"));
    QTest::mouseClick(f.screen->listView()->viewport(), Qt::LeftButton, {},
                      ChatConversationDelegate::avatarRect(r, f.screen->listView()->layoutDirection()).center());
    EXPECT_EQ(router->currentPath(), before) << "no thread opens either";
}

}  // namespace
