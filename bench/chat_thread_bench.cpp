// The thread's message list with 10,000 messages against a bare QListView of 10,000 strings:
// open to first frame, scroll frame time (median and 99th percentile over a scripted scroll),
// resident memory; and processor use while idle with a thread open and its poll running.
// Prints one line per figure with the ratio to the bare list.

#include <QApplication>
#include <QEventLoop>
#include <QElapsedTimer>
#include <QFile>
#include <QListView>
#include <QScrollBar>
#include <QWindow>
#include <QStringListModel>
#include <QTimer>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

#include "app/core/di/provider_container.h"
#include "app/core/di/provider_scope.h"
#include "app/features/auth/presentation/controllers/auth_controller.h"
#include "app/features/chat/presentation/thread/chat_message_list.h"
#include "app/features/chat/presentation/thread/chat_thread_screen.h"
#include "host/process_settings.h"

namespace {

long benchRssKb() {
    QFile f(QStringLiteral("/proc/self/statm"));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    const QList<QByteArray> parts = f.readAll().split(' ');
    return parts.size() > 1 ? parts[1].toLong() * 4 : 0;
}

double benchCpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

ChatThreadState benchState(int n) {
    ChatThreadState s;
    s.status = ChatThreadStatus::loaded;
    s.messages.reserve(std::size_t(n));
    const QDateTime start = QDateTime::currentDateTime().addSecs(-qint64(n) * 97);
    for (int i = 0; i < n; ++i) {
        ChatMessage m;
        m.id = QStringLiteral("m") + QString::number(i);
        m.conversationId = QStringLiteral("c1");
        m.senderId = i % 3 == 0 ? QStringLiteral("me") : QStringLiteral("peer");
        m.body = QStringLiteral("Message number %1 with a little text, sometimes a link https://corvelpay.com/deal/T%1 and more words")
                     .arg(i)
                     .left(30 + (i * 37) % 90);
        m.seq = i + 1;
        m.sentAt = start.addSecs(qint64(i) * 97);
        if (i % 11 == 0) m.reactions = {{QStringLiteral("👍"), 1 + i % 3, i % 2 == 0}};
        s.messages.push_back(std::move(m));
    }
    return s;
}

struct Frames {
    double median = 0, p99 = 0;
};

// Timed once the window is on screen: before its first expose a repaint paints nothing.
Frames benchScroll(QAbstractItemView* view) {
    while (!view->window()->windowHandle() || !view->window()->windowHandle()->isExposed()) QApplication::processEvents();
    std::vector<double> ms;
    QScrollBar* bar = view->verticalScrollBar();
    bar->setValue(bar->maximum());
    QApplication::processEvents();
    QElapsedTimer t;
    for (int i = 0; i < 400; ++i) {
        bar->setValue(std::max(0, bar->value() - 90));
        t.restart();
        view->viewport()->repaint();
        ms.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    std::sort(ms.begin(), ms.end());
    return {ms[ms.size() / 2], ms[std::size_t(double(ms.size()) * 0.99)]};
}

void benchLine(const char* what, double ours, double bare, const char* unit) {
    std::printf("%-34s %10.3f %-4s bare %10.3f %-4s ratio %6.2f\n", what, ours, unit, bare, unit, bare > 0 ? ours / bare : 0.0);
    // Also in the form bench/run gathers into its table.
    if (bare > 0) std::printf("ratio %-44s %6.2f\n", what, ours / bare);
}

}  // namespace

int main(int argc, char** argv) {
    host::applyProcessSettings();  // as the host does at start
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    constexpr int kMessages = 10000;

    // Bare list first.
    const long rss0 = benchRssKb();
    QElapsedTimer t;
    t.start();
    QStringList strings;
    for (int i = 0; i < kMessages; ++i) strings << QStringLiteral("Message number %1").arg(i);
    auto* bareModel = new QStringListModel(strings);
    auto* bare = new QListView;
    bare->setModel(bareModel);
    bare->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);  // as the thread scrolls
    bare->resize(420, 800);
    bare->show();
    bare->grab();
    const double bareOpen = double(t.nsecsElapsed()) / 1e6;
    const long bareRss = benchRssKb() - rss0;
    const Frames bareFrames = benchScroll(bare);

    const long rss1 = benchRssKb();
    t.restart();
    auto* list = new ChatMessageListView;
    list->chatModel()->setOwnTest([](const ChatMessage& m) { return m.senderId == QLatin1String("me"); });
    list->resize(420, 800);
    list->chatModel()->setState(benchState(kMessages));
    list->show();
    list->scrollToBottom();
    list->grab();
    const double ourOpen = double(t.nsecsElapsed()) / 1e6;
    const long ourRss = benchRssKb() - rss1;
    const Frames ourFrames = benchScroll(list);

    benchLine("open to first frame", ourOpen, bareOpen, "ms");
    benchLine("scroll frame, median", ourFrames.median, bareFrames.median, "ms");
    benchLine("scroll frame, 99th percentile", ourFrames.p99, bareFrames.p99, "ms");
    benchLine("resident memory added", double(ourRss) / 1024.0, double(bareRss) / 1024.0, "MB");
    std::printf("%-34s %10.1f MB\n", "resident memory, whole process", double(benchRssKb()) / 1024.0);
    delete list;
    delete bare;
    delete bareModel;

    // Idle: a thread open in a dev container (mock data), its 2 s poll running.
    AuthUser me;
    me.userId = QStringLiteral("mock-user-1");
    di::ProviderContainer container({currentUserProvider.overrideWithValue(std::optional<AuthUser>(me))});
    auto* screen = new ChatThreadScreen(container, QStringLiteral("conv-1"), std::nullopt);
    di::ProviderScope::attach(screen, &container);
    screen->resize(420, 800);
    screen->show();
    screen->start();
    for (int i = 0; i < 20; ++i) QApplication::processEvents();
    const double cpu0 = benchCpuSeconds();
    QElapsedTimer wall;
    wall.start();
    // A real event loop: processEvents with a time limit never sleeps, so it would measure itself.
    QEventLoop idle;
    QTimer::singleShot(10000, &idle, &QEventLoop::quit);
    idle.exec();
    const double idlePercent = (benchCpuSeconds() - cpu0) / (double(wall.elapsed()) / 1000.0) * 100.0;
    std::printf("%-34s %10.3f %% of one core (aim: under 0.5)\n", "idle with a thread open", idlePercent);
    delete screen;
    return 0;
}
