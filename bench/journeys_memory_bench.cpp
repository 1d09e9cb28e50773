// Resident memory of the long roads walked twice in one process: the chat home with 1,000
// conversations, a chat thread in a dev container and the book's movements with 2,000 entries,
// each opened, scrolled from top to bottom and closed, in containers kept for the run. The first walk fills the caches a run
// keeps (fonts, glyphs, pictures); what the second adds is what grows. Aim: under 5 MB more.

#include <QApplication>
#include <QFile>
#include <QListView>
#include <QScrollBar>
#include <QWindow>

#include <cstdio>
#include <functional>

#include "app/core/config/app_config.h"
#include "app/core/di/provider_container.h"
#include "app/core/di/provider_scope.h"
#include "app/core/storage/memory_protected_store.h"
#include "app/features/auth/presentation/controllers/auth_controller.h"
#include "app/features/chat/data/chat_providers.h"
#include "app/features/chat/data/mock_chat_repository.h"
#include "app/features/chat/presentation/home/chat_conversation_list.h"
#include "app/features/chat/presentation/home/chat_conversations_screen.h"
#include "app/features/chat/presentation/thread/chat_thread_screen.h"
#include "app/features/merchant/books/data/merchant_repository.h"
#include "app/features/merchant/books/presentation/ledger_movements_view.h"
#include "host/process_settings.h"

namespace {

long residentKb() {
    QFile f(QStringLiteral("/proc/self/statm"));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    const QList<QByteArray> parts = f.readAll().split(' ');
    return parts.size() > 1 ? parts[1].toLong() * 4 : 0;
}

bool exposed(QWidget* w) { return w->windowHandle() && w->windowHandle()->isExposed(); }

// Waits for the screen's rows, scrolls its list from top to bottom frame by frame, then closes it.
void walkList(QWidget* screen, const std::function<QAbstractItemView*()>& list, int rows) {
    screen->resize(420, 760);
    screen->show();
    for (int spins = 0; spins < 200000; ++spins) {
        QAbstractItemView* v = list();
        if (exposed(screen) && v && v->model() && v->model()->rowCount() >= rows) break;
        QCoreApplication::processEvents();
    }
    if (QAbstractItemView* v = list()) {
        QScrollBar* bar = v->verticalScrollBar();
        for (int y = 0; y <= bar->maximum(); y += 300) {
            bar->setValue(y);
            v->viewport()->repaint();
        }
    }
    delete screen;
    for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

std::vector<ChatConversation> memoryConversations() {
    std::vector<ChatConversation> out;
    for (int i = 0; i < 1000; ++i) {
        ChatConversation c;
        c.id = QStringLiteral("c%1").arg(i);
        c.type = ChatConversationType::normalDirect;
        c.displayName = QStringLiteral("محادثة رقم %1").arg(i);
        c.unreadCount = i % 5;
        ChatLastMessage m;
        m.previewText = QStringLiteral("آخر رسالة في المحادثة %1 مع بعض النص الإضافي").arg(i);
        m.createdAt = QDateTime::currentDateTime().addSecs(-i * 600);
        c.lastMessage = m;
        out.push_back(c);
    }
    return out;
}

class MemoryChats : public MockChatRepository {
public:
    QCoro::Task<std::vector<ChatConversation>> fetchConversations() override { co_return memoryConversations(); }
};

class MemoryLedger : public MockMerchantRepository {
public:
    QCoro::Task<MerchantLedgerPage> fetchLedger(LedgerQuery) override {
        MerchantLedgerPage page = sampleLedger();
        page.days.clear();
        for (int d = 0; d < 60; ++d) {
            LedgerDay day;
            day.date = QDate(2025, 1, 1).addDays(d).toString(Qt::ISODate);
            for (int i = 0; i < 34; ++i) {
                MerchantLedgerEntry e;
                e.id = QStringLiteral("e%1_%2").arg(d).arg(i);
                e.entryType = QStringLiteral("RELEASE");
                e.category = LedgerCategory::sale;
                e.isIncoming = true;
                e.amountMinor = 1250 + i;
                e.dealTitle = QStringLiteral("ساعة يد كلاسيكية رقم %1").arg(i);
                e.createdAt = day.date + QStringLiteral("T10:00:00.000Z");
                day.entries.push_back(e);
            }
            page.days.push_back(day);
        }
        co_return page;
    }
};

AppConfig devConfig() { return AppConfig(QStringLiteral("https://api.example"), AppEnv::dev, true, false, false); }

// One container per road for the whole run, as the application keeps one: what a road leaves
// in it (a controller per visit) shows as growth, which fresh containers per walk would hide.
struct Roads {
    di::ProviderContainer chats{{appConfigProvider.overrideWithValue(devConfig()),
                                 protectedStoreProvider.overrideWithValue(std::make_shared<MemoryProtectedStore>()),
                                 chatRepositoryProvider.overrideWithValue(std::shared_ptr<ChatRepository>(std::make_shared<MemoryChats>()))}};
    di::ProviderContainer thread{{currentUserProvider.overrideWithValue(std::optional<AuthUser>(me()))}};
    di::ProviderContainer books{{appConfigProvider.overrideWithValue(devConfig()),
                                 protectedStoreProvider.overrideWithValue(std::make_shared<MemoryProtectedStore>()),
                                 merchantRepositoryProvider.overrideWithValue(std::shared_ptr<MerchantRepository>(std::make_shared<MemoryLedger>()))}};
    static AuthUser me() {
        AuthUser u;
        u.userId = QStringLiteral("mock-user-1");
        return u;
    }
};

void walkOnce(Roads& roads) {
    auto* home = new ChatConversationsScreen(roads.chats);
    walkList(home, [home] { return home->listView(); }, 1000);
    auto* thread = new ChatThreadScreen(roads.thread, QStringLiteral("conv-1"), std::nullopt);
    di::ProviderScope::attach(thread, &roads.thread);
    thread->start();
    walkList(thread, [thread] { return thread->findChild<QAbstractItemView*>(); }, 1);
    auto* movements = new LedgerMovementsView(roads.books);
    walkList(movements, [movements] { return movements->list(); }, 2000);
    for (int i = 0; i < 50; ++i) QCoreApplication::processEvents();
}

}  // namespace

int main(int argc, char** argv) {
    host::applyProcessSettings();  // as the host does at start
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const long start = residentKb();
    long once = 0, twice = 0;
    {
        Roads roads;
        walkOnce(roads);
        once = residentKb();
        walkOnce(roads);
        twice = residentKb();
    }
    std::printf("%-44s %8.1f MB\n", "resident memory at start", double(start) / 1024.0);
    std::printf("%-44s %8.1f MB\n", "resident memory after walking the roads once", double(once) / 1024.0);
    std::printf("%-44s %8.1f MB\n", "resident memory after walking them twice", double(twice) / 1024.0);
    std::printf("%-44s %8.1f MB (aim: under 5)\n", "growth of the second walk", double(twice - once) / 1024.0);
    // For the table that ends bench/run.
    std::printf("measure %-42s %6.1f\n", "growth of the second walk, MB", double(twice - once) / 1024.0);
    return 0;
}
