// The program the outbox reliability test kills at random points and starts again:
//   chat_outbox_child --db FILE --base URL --progress FILE --total N
// It queues the texts "msg-1" .. "msg-N" into one conversation through the outbox over a
// SQLite store, and exits 0 once every text was queued and the outbox is empty.

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QSaveFile>
#include <QSet>
#include <QTimer>

#include <qcoro/qcorotimer.h>

#include <chrono>

#include "app/core/network/dio_client.h"
#include "app/features/chat/data/chat_outbox_service.h"
#include "app/features/chat/data/http_chat_repository.h"
#include "app/features/chat/data/sqlite_chat_local_store.h"

namespace {

const QString kConversation = QStringLiteral("c1");

int readProgress(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return 0;
    return f.readAll().trimmed().toInt();
}

void writeProgress(const QString& path, int n) {
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly)) return;
    f.write(QByteArray::number(n));
    f.commit();
}

QCoro::Task<> run(std::shared_ptr<ChatOutboxService> outbox, QString progressPath, int total) {
    co_await outbox->hydrated();
    QSet<QString> waiting;
    for (const auto& r : outbox->entriesFor(kConversation)) waiting.insert(r.body);
    for (int i = readProgress(progressPath) + 1; i <= total; ++i) {
        const QString body = QStringLiteral("msg-") + QString::number(i);
        if (!waiting.contains(body)) co_await outbox->enqueueText(kConversation, body, std::nullopt);
        writeProgress(progressPath, i);
    }
    outbox->flush(kConversation);  // records hydrated before anything was queued
    while (!outbox->entriesFor(kConversation).empty()) {
        co_await QCoro::sleepFor(std::chrono::milliseconds(20));
        outbox->flush(kConversation);
    }
    QCoreApplication::exit(0);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addOptions({{"db", "database", "file"}, {"base", "backend", "url"}, {"progress", "progress", "file"},
                       {"total", "texts", "n"}});
    parser.process(app);
    const QString db = parser.value("db");
    auto store = std::make_shared<SqliteChatLocalStore>([db]() -> std::optional<QString> { return db; });
    auto repository = std::make_shared<HttpChatRepository>(buildPlainClient(apiClientOptions(parser.value("base"))), nullptr);
    auto outbox = std::make_shared<ChatOutboxService>(nullptr, repository, store);
    auto task = run(outbox, parser.value("progress"), parser.value("total").toInt());
    Q_UNUSED(task);
    return app.exec();
}
