#include "app/features/reels/data/reel_view_reporter.h"

#include "app/core/network/http_client.h"
#include "app/core/network/path_segment.h"
#include "app/core/contracts/contract_read.h"

namespace {

struct SharedReelMarks {
    QHash<QString, QDateTime> marked;
    std::function<QDateTime()> now = [] { return QDateTime::currentDateTime(); };
};

SharedReelMarks& sharedReelMarks() {
    static SharedReelMarks marks;
    return marks;
}

constexpr qint64 kShareWindowMs = 48LL * 60 * 60 * 1000;

}  // namespace

void SharedReelOrigin::mark(const QString& reelId) {
    if (reelId.isEmpty()) return;
    sharedReelMarks().marked.insert(reelId, sharedReelMarks().now());
}

bool SharedReelOrigin::take(const QString& reelId) {
    auto& marks = sharedReelMarks();
    auto it = marks.marked.find(reelId);
    if (it == marks.marked.end()) return false;
    const qint64 elapsed = it->msecsTo(marks.now());
    marks.marked.erase(it);
    return elapsed < kShareWindowMs;
}

void SharedReelOrigin::setClock(std::function<QDateTime()> now) { sharedReelMarks().now = std::move(now); }
void SharedReelOrigin::clearForTest() { sharedReelMarks().marked.clear(); }

QString HttpReelViewReporter::viewPath(const QString& reelId) {
    return QStringLiteral("/api/v1/public/reels/") + pathSegment(reelId) + QStringLiteral("/view");
}

QString HttpReelViewReporter::completePath(const QString& reelId) {
    return QStringLiteral("/api/v1/public/reels/") + pathSegment(reelId) + QStringLiteral("/complete");
}

QCoro::Task<bool> HttpReelViewReporter::reportView(QString reelId) {
    try {
        const bool shared = SharedReelOrigin::take(reelId);
        HttpRequest r;
        r.method = "POST";
        r.path = viewPath(reelId);
        if (shared) r.body = json::Object{{QStringLiteral("source"), QStringLiteral("SHARE")}};
        const HttpResponse reply = co_await client_->send(std::move(r));
        const json::Value& data = reply.body["data"];
        co_return ContractRead::isTrueOf(reply.body["success"]) && data.isObject() && ContractRead::isTrueOf(data["counted"]);
    } catch (...) {
        co_return false;
    }
}

QCoro::Task<> HttpReelViewReporter::reportCompletion(QString reelId) {
    try {
        HttpRequest r;
        r.method = "POST";
        r.path = completePath(reelId);
        co_await client_->send(std::move(r));
    } catch (...) {
    }
}

const di::Provider<std::shared_ptr<ReelViewReporter>> reelViewReporterProvider{
    "reelViewReporterProvider", [](di::Ref& ref) -> std::shared_ptr<ReelViewReporter> {
        if (reelsUseBackend(ref.watch(appConfigProvider))) return std::make_shared<HttpReelViewReporter>(ref.watch(dioProvider));
        return std::make_shared<NoopReelViewReporter>();
    }};
