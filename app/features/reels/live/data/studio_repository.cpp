/*
 * Reads and changes a member's own reels and series, over HTTP or in memory, and keeps a list of
 * device drafts in memory. The HTTP calls all pass through studioSend(), which returns the "data"
 * part of the reply for the fromJson() readers to turn into records. The in-memory repository
 * answers from public vectors that its own writes change, so a later read shows an earlier edit.
 * Providers pick the implementation from the app configuration, and the future providers load
 * through small functions that hold the repository or store for the length of the call.
 */
#include "app/features/reels/live/data/studio_repository.h"

#include "app/core/l10n/runtime_localizations.h"
#include "app/core/network/http_client.h"
#include "app/core/network/path_segment.h"
#include "app/core/contracts/contract_read.h"
#include "app/features/reels/domain/feed_reel.h"
#include "app/features/reels/domain/zenvar_records.h"

// The target counts as a product only for one call-to-action type: DEAL_TEMPLATE with target "p1"
// gives "p1", while another type, a missing target or an empty one gives nothing.
std::optional<QString> MyUserReel::linkedProductId() const {
    if (ctaType == QStringLiteral("DEAL_TEMPLATE") && ctaTargetId && !ctaTargetId->isEmpty()) return ctaTargetId;
    return std::nullopt;
}

MyUserReel MyUserReel::fromJson(const json::Object& m) {
    MyUserReel r;
    r.id = ReelRead::requiredText(m, "id", "MyUserReel");
    r.title = ReelRead::text(m, "title", "MyUserReel");
    r.thumbnailUrl = ReelRead::text(m, "thumbnailUrl", "MyUserReel");
    // A reel without a count shows 0, whereas the absent texts around it stay unset, so a screen
    // can tell "no title" from an empty one.
    r.viewCount = ReelRead::number(m, "viewCount", "MyUserReel").value_or(0);
    r.isScheduled = ContractRead::isTrueOf(m.value(u"isScheduled"));
    r.scheduledAt = ReelRead::text(m, "scheduledAt", "MyUserReel");
    r.madeFromProduct = ContractRead::isTrueOf(m.value(u"madeFromProduct"));
    r.ctaType = ReelRead::text(m, "ctaType", "MyUserReel");
    r.ctaTargetId = ReelRead::text(m, "ctaTargetId", "MyUserReel");
    r.overlayText = ReelRead::text(m, "overlayText", "MyUserReel");
    r.overlayPos = ReelRead::text(m, "overlayPos", "MyUserReel");
    return r;
}

KnightSeries KnightSeries::fromJson(const json::Object& m) {
    KnightSeries s;
    s.id = ReelRead::requiredText(m, "id", "KnightSeries");
    s.title = ReelRead::text(m, "title", "KnightSeries").value_or(QString());
    s.episodeCount = ReelRead::number(m, "episodeCount", "KnightSeries").value_or(0);
    ReelRead::text(m, "coverUrl", "KnightSeries");
    return s;
}

// Builds the PATCH body so that a null value means "clear" and an absent key means the edit says
// nothing about that field. With clearOverlay set and overlayText "Sale", the result holds only
// overlayText: null, because the clear is tested first.
json::Object CreatorEdit::body() const {
    json::Object b;
    if (clearOverlay) b.insert(QStringLiteral("overlayText"), json::Value());
    else if (overlayText) {
        b.insert(QStringLiteral("overlayText"), *overlayText);
        // Text given without a position sends an explicit null position. A position given without
        // text is not sent at all, since this branch needs overlayText.
        b.insert(QStringLiteral("overlayPos"), overlayPos ? json::Value(*overlayPos) : json::Value());
    }
    if (clearSeries) b.insert(QStringLiteral("seriesId"), json::Value());
    else if (seriesId) b.insert(QStringLiteral("seriesId"), *seriesId);
    return b;
}

namespace {

// The arguments are taken by value because they must live in the coroutine's own frame while the
// request is under way; references to a caller's temporaries could dangle after the first
// suspension. Failures are not caught here, so they reach whoever awaits the repository method.
QCoro::Task<json::Value> studioSend(std::shared_ptr<HttpClient> client, QByteArray method, QString path,
                                    std::optional<json::Value> body, std::vector<std::pair<QString, QString>> query = {}) {
    HttpRequest r;
    r.method = std::move(method);
    r.path = std::move(path);
    r.body = std::move(body);
    r.query = std::move(query);
    auto task = client->send(std::move(r));
    const HttpResponse reply = co_await std::move(task);
    co_return reply.body["data"];
}

QString seriesPath(const QString& id) { return QStringLiteral("/api/v1/reels/series/") + pathSegment(id); }

}  // namespace

QCoro::Task<std::vector<MyUserReel>> HttpCreatorStudioRepository::myReels() {
    // One page is requested, so a member with 60 reels gets at most the 50 the server puts first.
    auto task = studioSend(client_, "GET", QStringLiteral("/api/v1/reels/mine"), std::nullopt,
                           {{QStringLiteral("limit"), QStringLiteral("50")}, {QStringLiteral("offset"), QStringLiteral("0")}});
    const json::Value data = co_await std::move(task);
    // Data that is not an object reads as an empty list rather than as an error, here and in
    // mySeries().
    co_return data.isObject() ? zenvarList<MyUserReel>(data.toObject(), "reels") : std::vector<MyUserReel>{};
}

QCoro::Task<std::vector<KnightSeries>> HttpCreatorStudioRepository::mySeries() {
    auto task = studioSend(client_, "GET", QStringLiteral("/api/v1/reels/series/mine"), std::nullopt);
    const json::Value data = co_await std::move(task);
    co_return data.isObject() ? zenvarList<KnightSeries>(data.toObject(), "series") : std::vector<KnightSeries>{};
}

QCoro::Task<KnightSeries> HttpCreatorStudioRepository::createSeries(QString title) {
    const json::Value body = json::Object{{QStringLiteral("title"), title.trimmed()}};
    auto task = studioSend(client_, "POST", QStringLiteral("/api/v1/reels/series"), body);
    const json::Value data = co_await std::move(task);
    // Unlike the list calls, a reply without a "series" object is an error: the caller needs the
    // id of the series just created, and there is no sensible empty value to return.
    if (!data["series"].isObject()) throw ReelFormatError("KnightSeries must be an object");
    co_return KnightSeries::fromJson(data["series"].toObject());
}

QCoro::Task<> HttpCreatorStudioRepository::renameSeries(QString seriesId, QString title) {
    const json::Value body = json::Object{{QStringLiteral("title"), title.trimmed()}};
    auto task = studioSend(client_, "PATCH", seriesPath(seriesId), body);
    // The reply carries nothing this method uses, but it must still be awaited so that a failed
    // request throws to the caller.
    co_await std::move(task);
}

QCoro::Task<> HttpCreatorStudioRepository::deleteSeries(QString seriesId) {
    auto task = studioSend(client_, "DELETE", seriesPath(seriesId), std::nullopt);
    co_await std::move(task);
}

QCoro::Task<> HttpCreatorStudioRepository::editCreator(QString reelId, CreatorEdit edit) {
    const QString path = QStringLiteral("/api/v1/reels/mine/") + pathSegment(reelId) + QStringLiteral("/creator");
    // An edit with nothing set gives an empty object, and the request is sent all the same.
    auto task = studioSend(client_, "PATCH", path, json::Value(edit.body()));
    co_await std::move(task);
}

// ---- dev --------------------------------------------------------------------------------

MockCreatorStudioRepository::MockCreatorStudioRepository() {
    // The two samples cover different states: this one is published, has an overlay and, through
    // DEAL_TEMPLATE and "p1", a linked product; the second is scheduled and has no linked product.
    MyUserReel r;
    r.id = QStringLiteral("reel_eg_001");
    r.title = tr2(QStringLiteral(u"آيفون 13 برو، كالجديد"), QStringLiteral("iPhone 13 Pro, like new"));
    r.viewCount = 1280;
    r.ctaType = QStringLiteral("DEAL_TEMPLATE");
    r.ctaTargetId = QStringLiteral("p1");
    r.madeFromProduct = true;
    r.overlayText = QStringLiteral("20% off today");
    r.overlayPos = QStringLiteral("TOP");
    MyUserReel s;
    s.id = QStringLiteral("reel_eg_002");
    s.title = tr2(QStringLiteral(u"فوانيس رمضان"), QStringLiteral("Ramadan lanterns"));
    s.isScheduled = true;
    // Taken from the current time, so the sample is still in the future on whatever day the app
    // starts.
    s.scheduledAt = QDateTime::currentDateTimeUtc().addDays(2).toString(Qt::ISODate);
    reels = {r, s};
    KnightSeries tips;
    tips.id = QStringLiteral("series-1");
    tips.title = tr2(QStringLiteral(u"نصائح للعناية بالهاتف"), QStringLiteral("Phone care tips"));
    tips.episodeCount = 3;
    series.push_back(tips);
}

QCoro::Task<std::vector<MyUserReel>> MockCreatorStudioRepository::myReels() {
    if (failReels) throw ReelFormatError("unavailable");
    // Returns a copy, so what a caller does to its list leaves the stored samples alone.
    co_return std::vector<MyUserReel>(reels);
}

QCoro::Task<std::vector<KnightSeries>> MockCreatorStudioRepository::mySeries() {
    if (failSeries) throw ReelFormatError("unavailable");
    co_return std::vector<KnightSeries>(series);
}

QCoro::Task<KnightSeries> MockCreatorStudioRepository::createSeries(QString title) {
    if (failWrites) throw ReelFormatError("unavailable");
    // The id comes from the current size: with the one seeded series, the first new one becomes
    // "series-2". It goes to the front of the list, so the next mySeries() shows it first.
    KnightSeries s{QStringLiteral("series-") + QString::number(series.size() + 1), title, 0};
    series.insert(series.begin(), s);
    co_return s;
}

QCoro::Task<> MockCreatorStudioRepository::renameSeries(QString seriesId, QString title) {
    if (failWrites) throw ReelFormatError("unavailable");
    for (auto& s : series)
        if (s.id == seriesId) {
            s.title = title;
            break;
        }
    co_return;
}

QCoro::Task<> MockCreatorStudioRepository::deleteSeries(QString seriesId) {
    if (failWrites) throw ReelFormatError("unavailable");
    // An unknown id removes nothing and is not an error, as renameSeries() also ignores one.
    std::erase_if(series, [&](const KnightSeries& s) { return s.id == seriesId; });
    co_return;
}

QCoro::Task<> MockCreatorStudioRepository::editCreator(QString reelId, CreatorEdit edit) {
    if (failWrites) throw ReelFormatError("unavailable");
    // The edit is recorded before the samples are touched, so edits also holds those whose reel id
    // matches no sample.
    edits.emplace_back(reelId, edit);
    // The sample keeps what a reader of the reel would see again.
    for (auto& r : reels)
        if (r.id == reelId) {
            if (edit.clearOverlay) r.overlayText.reset();
            else if (edit.overlayText) {
                r.overlayText = edit.overlayText;
                // Text and position are replaced together: new text without a position removes the
                // old one, which matches the null that CreatorEdit::body() sends.
                r.overlayPos = edit.overlayPos;
            }
        }
    // MyUserReel has no field for its series, so the episode count is the only trace of the
    // assignment in the samples.
    if (edit.seriesId)
        for (auto& s : series)
            if (s.id == *edit.seriesId) ++s.episodeCount;
    co_return;
}

// The repository is held by value on purpose: its coroutine methods work through a plain this
// pointer, and this share keeps the object alive until the awaited call ends, even if the provider
// has let go of it meanwhile.
QCoro::Task<std::vector<MyUserReel>> loadMyUserReels(std::shared_ptr<CreatorStudioRepository> repository) {
    co_return co_await repository->myReels();
}

QCoro::Task<std::vector<KnightSeries>> loadMySeries(std::shared_ptr<CreatorStudioRepository> repository) {
    co_return co_await repository->mySeries();
}

QCoro::Task<std::vector<StudioDraft>> MemoryStudioDraftStore::list() {
    if (fail) throw ReelFormatError("unavailable");
    co_return std::vector<StudioDraft>(drafts);
}

QCoro::Task<> MemoryStudioDraftStore::remove(QString draftId) {
    // The fail flag affects list() only; removal goes ahead whatever its value, and an unknown id
    // changes nothing.
    std::erase_if(drafts, [&](const StudioDraft& d) { return d.id == draftId; });
    co_return;
}

QCoro::Task<std::vector<StudioDraft>> loadStudioDrafts(std::shared_ptr<StudioDraftStore> store) {
    co_return co_await store->list();
}

// Both branches watch the configuration, so the choice between HTTP and samples is made again if
// it changes.
const di::Provider<std::shared_ptr<CreatorStudioRepository>> creatorStudioRepositoryProvider{
    "creatorStudioRepositoryProvider", [](di::Ref& ref) -> std::shared_ptr<CreatorStudioRepository> {
        if (reelsUseBackend(ref.watch(appConfigProvider))) return std::make_shared<HttpCreatorStudioRepository>(ref.watch(dioProvider));
        return std::make_shared<MockCreatorStudioRepository>();
    }};

const di::FutureProvider<std::vector<MyUserReel>> studioReelsProvider{
    "studioReelsProvider", [](di::Ref& ref) { return loadMyUserReels(ref.watch(creatorStudioRepositoryProvider)); },
    /*autoDispose=*/true};

const di::FutureProvider<std::vector<KnightSeries>> mySeriesProvider{
    "mySeriesProvider", [](di::Ref& ref) { return loadMySeries(ref.watch(creatorStudioRepositoryProvider)); },
    /*autoDispose=*/true};

const di::Provider<std::shared_ptr<StudioDraftStore>> studioDraftStoreProvider{
    "studioDraftStoreProvider", [](di::Ref& ref) -> std::shared_ptr<StudioDraftStore> {
        auto store = std::make_shared<MemoryStudioDraftStore>();
        // With a backend the store starts empty; the sample draft, dated one hour back, is added
        // only without one.
        if (!reelsUseBackend(ref.watch(appConfigProvider))) {
            StudioDraft d;
            d.id = QStringLiteral("draft-1");
            d.title = tr2(QStringLiteral(u"إعلان تخفيضات العيد"), QStringLiteral("Eid sale teaser"));
            d.savedAt = QDateTime::currentDateTime().addSecs(-3600);
            store->drafts.push_back(d);
        }
        return store;
    }};

const di::FutureProvider<std::vector<StudioDraft>> studioDraftsProvider{
    "studioDraftsProvider", [](di::Ref& ref) { return loadStudioDrafts(ref.watch(studioDraftStoreProvider)); },
    /*autoDispose=*/true};

// The default is an empty std::function, and calling that throws std::bad_function_call, so users
// must test it before opening anything.
const di::Provider<StudioUploadOpener> studioUploadOpenerProvider{"studioUploadOpenerProvider",
                                                                         [](di::Ref&) { return StudioUploadOpener(); }};
