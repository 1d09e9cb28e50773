// The chat home with 1,000 conversations: time to the first frame and the time of one scroll
// frame, each next to a bare QListView over the same rows (the ratio is what to watch). The
// chats tab lists the 857 that are not deal chats.

#include <benchmark/benchmark.h>

#include "bench/bench_ratio.h"

#include <QApplication>
#include <QListView>
#include <QScrollBar>
#include <QStringListModel>
#include <QWindow>

#include "app/core/config/app_config.h"
#include "app/core/storage/memory_protected_store.h"
#include "app/features/chat/data/chat_providers.h"
#include "app/features/chat/data/mock_chat_repository.h"
#include "app/features/chat/presentation/home/chat_conversation_list.h"
#include "app/features/chat/presentation/home/chat_conversations_screen.h"

namespace {

std::vector<ChatConversation> benchConversations(int n) {
    std::vector<ChatConversation> out;
    out.reserve(std::size_t(n));
    for (int i = 0; i < n; ++i) {
        ChatConversation c;
        c.id = QStringLiteral("c%1").arg(i);
        c.type = i % 7 == 0 ? ChatConversationType::dealChat : ChatConversationType::normalDirect;
        c.state = i % 7 == 0 ? ChatConversationState::awaitingShipment : ChatConversationState::normal;
        c.dealRole = ChatDealRole::seller;
        c.displayName = QStringLiteral("محادثة رقم %1").arg(i);
        c.unreadCount = i % 5;
        c.isPinned = i % 11 == 0;
        c.isMuted = i % 13 == 0;
        // Every third peer has statuses in the dev tray, so its tile paints the sweep ring.
        if (i % 3 == 0) c.publicAccountId = QStringLiteral("KX-7Q4M2B");
        ChatLastMessage m;
        m.previewText = QStringLiteral("آخر رسالة في المحادثة %1 مع بعض النص الإضافي").arg(i);
        m.createdAt = QDateTime::currentDateTime().addSecs(-i * 600);
        m.senderIsMe = i % 2 == 0;
        c.lastMessage = m;
        out.push_back(c);
    }
    return out;
}

// Built once, outside the timed loops, as the bare list's rows are: the records arriving is the
// backend's work, not the screen's. Each fetch still hands out its own copy.
const std::vector<ChatConversation>& sharedConversations() {
    static const std::vector<ChatConversation> list = benchConversations(1000);
    return list;
}

class BenchRepository : public MockChatRepository {
public:
    const std::vector<ChatConversation>& list = sharedConversations();
    QCoro::Task<std::vector<ChatConversation>> fetchConversations() override { co_return std::vector<ChatConversation>(list); }
};

QApplication& benchApp() {
    static int argc = 1;
    static char name[] = "chat_home_bench";
    static char* argv[] = {name, nullptr};
    // Never destroyed: the screens' statics outlive it at exit, and a destroyed application
    // under them crashes the clean-up.
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

std::vector<di::Override> benchOverrides() {
    auto repo = std::make_shared<BenchRepository>();
    return {appConfigProvider.overrideWithValue(AppConfig(QStringLiteral("https://api.example"), AppEnv::dev, true, false, false)),
            protectedStoreProvider.overrideWithValue(std::make_shared<MemoryProtectedStore>()),
            chatRepositoryProvider.overrideWithValue(std::shared_ptr<ChatRepository>(repo))};
}

// The window's first expose has been handled: its backing store is painted.
bool exposed(QWidget* w) { return w->windowHandle() && w->windowHandle()->isExposed(); }

void BM_ChatHomeFirstFrame(benchmark::State& state) {
    benchApp();
    for (auto _ : state) {
        di::ProviderContainer container(benchOverrides());
        auto* screen = new ChatConversationsScreen(container);
        screen->resize(420, 760);
        screen->show();
        while (screen->listView()->model()->rowCount() < 800 || !exposed(screen)) QCoreApplication::processEvents();
        screen->grab();
        delete screen;
    }
}
BENCHMARK(BM_ChatHomeFirstFrame)->Unit(benchmark::kMillisecond);

void BM_BareListFirstFrame(benchmark::State& state) {
    benchApp();
    QStringList rows;
    for (const auto& c : sharedConversations()) rows << *c.displayName;
    for (auto _ : state) {
        auto* view = new QListView();
        auto* model = new QStringListModel(rows, view);
        view->setModel(model);
        view->resize(420, 760);
        view->show();
        // Its window is painted once, as the chat home's is while its rows arrive.
        while (!exposed(view)) QCoreApplication::processEvents();
        view->grab();
        delete view;
    }
}
BENCHMARK(BM_BareListFirstFrame)->Unit(benchmark::kMillisecond);

// Timed once the window is on screen: before its first expose a repaint paints nothing.
void scrollFrames(benchmark::State& state, QAbstractScrollArea* view) {
    while (!exposed(view->window())) QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    QScrollBar* bar = view->verticalScrollBar();
    int step = 0;
    for (auto _ : state) {
        bar->setValue((step += 97) % std::max(1, bar->maximum()));
        view->viewport()->repaint();
    }
}

void BM_ChatHomeScrollFrame(benchmark::State& state) {
    benchApp();
    di::ProviderContainer container(benchOverrides());
    ChatConversationsScreen screen(container);
    screen.resize(420, 760);
    screen.show();
    while (screen.listView()->model()->rowCount() < 800) QCoreApplication::processEvents();
    scrollFrames(state, screen.listView());
}
BENCHMARK(BM_ChatHomeScrollFrame)->Unit(benchmark::kMicrosecond);

void BM_BareListScrollFrame(benchmark::State& state) {
    benchApp();
    QStringList rows;
    for (const auto& c : sharedConversations()) rows << *c.displayName;
    QListView view;
    QStringListModel model(rows);
    view.setModel(&model);
    view.resize(420, 760);
    view.show();
    scrollFrames(state, &view);
}
BENCHMARK(BM_BareListScrollFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCH_MAIN_WITH_RATIOS({"first frame vs a bare list", "BM_ChatHomeFirstFrame", "BM_BareListFirstFrame"},
                       {"scroll frame vs a bare list", "BM_ChatHomeScrollFrame", "BM_BareListScrollFrame"})
