/*
 * Reads reel collections and the reels of one collection, either over HTTP or from built-in
 * samples. Both sources pass their JSON through the same two static readers, so an envelope is
 * checked the same way wherever it came from. Failures reach callers as ReelCollectionsException
 * with a short text code. The providers at the end choose the source from the app's configuration
 * and load through it, one result per slug for a collection's reels.
 */
#include "app/features/reels/browse/collections/reel_collections_repository.h"

#include "app/core/l10n/runtime_localizations.h"
#include "app/core/network/http_client.h"
#include "app/core/network/path_segment.h"
#include "app/features/reels/browse/reel_browse_failures.h"
#include "app/features/reels/data/reel_dev_media.h"


// Reads one collection from its JSON. Id, slug, title and both numbers must be there, while
// description and cover may be missing and then stay empty.
ReelCollection ReelCollection::fromJson(const json::Object& m) {
    ReelCollection c;
    c.id = ReelRead::requiredText(m, "id", "ReelCollection");
    c.slug = ReelRead::requiredText(m, "slug", "ReelCollection");
    c.title = ReelRead::requiredText(m, "title", "ReelCollection");
    c.description = ReelRead::text(m, "description", "ReelCollection");
    c.coverImageUrl = ReelRead::text(m, "coverImageUrl", "ReelCollection");
    c.sortOrder = ReelRead::requiredNumber(m, "sortOrder", "ReelCollection");
    c.reelCount = ReelRead::requiredNumber(m, "reelCount", "ReelCollection");
    return c;
}

json::Object ReelCollection::toJson() const {
    json::Object o;
    o.insert(QStringLiteral("id"), id);
    o.insert(QStringLiteral("slug"), slug);
    o.insert(QStringLiteral("title"), title);
    // A missing description is written as an explicit null, so the key is present in the output
    // either way; the cover below follows the same rule.
    o.insert(QStringLiteral("description"), description ? json::Value(*description) : json::Value());
    o.insert(QStringLiteral("coverImageUrl"), coverImageUrl ? json::Value(*coverImageUrl) : json::Value());
    o.insert(QStringLiteral("sortOrder"), sortOrder);
    o.insert(QStringLiteral("reelCount"), reelCount);
    return o;
}

// Reads the collection together with its reels. One reel that throws ends the whole read, so a
// caller does not get a partly filled list.
CollectionReelsData CollectionReelsData::fromJson(const json::Object& m) {
    CollectionReelsData d;
    for (const auto& item : ReelRead::requiredObjects(m, "reels", "CollectionReelsData")) d.reels.push_back(FeedReel::fromJson(item));
    d.collection = ReelCollection::fromJson(ReelRead::requiredObject(m, "collection", "CollectionReelsData"));
    return d;
}

// Writes the same two keys that fromJson reads, which lets the sample repository feed its own
// output back to the readers.
json::Object CollectionReelsData::toJson() const {
    json::Array list;
    for (const auto& r : reels) list.push_back(r.toJson());
    json::Object o;
    o.insert(QStringLiteral("collection"), collection.toJson());
    o.insert(QStringLiteral("reels"), list);
    return o;
}

namespace {

// The envelope's `success` and its `data` object; throws ReelFormatError.
const json::Object& collectionsEnvelope(const json::Value& body, const char* what, bool& success) {
    // The returned object belongs to the body passed in, so the caller must keep the body alive
    // while reading it.
    const json::Object& envelope = ReelRead::requiredObjectOf(body, what);
    success = ReelRead::requiredFlag(envelope, "success", what);
    // Data is demanded even when success is false. A body of {"success": false} alone therefore
    // counts as malformed, not as unavailable.
    return ReelRead::requiredObject(envelope, "data", what);
}

}  // namespace

// Turns a response body into collections, or throws with a code. The checks run in order: null
// body, then shape, then the success flag.
std::vector<ReelCollection> ReelCollectionsRepository::readCollections(const json::Value& body) {
    // Also catches sample text that could not be parsed, since collectionSampleParse returns null
    // for it.
    if (body.isNull()) throw ReelCollectionsException(QStringLiteral("malformed_collections: empty response body"));
    bool success = false;
    std::vector<ReelCollection> out;
    try {
        const json::Object& data = collectionsEnvelope(body, "ReelCollectionsResponse", success);
        for (const auto& item : ReelRead::requiredObjects(data, "collections", "ReelCollectionsData"))
            out.push_back(ReelCollection::fromJson(item));
    } catch (const ReelFormatError& e) {
        // The code stays at the front and the parser's detail follows the colon, so the two can
        // still be told apart.
        throw ReelCollectionsException(QStringLiteral("malformed_collections: ") + QString::fromUtf8(e.what()));
    }
    // Checked after the parse, so this code means a well-formed reply that reports failure. The
    // list read so far is dropped.
    if (!success) throw ReelCollectionsException(QStringLiteral("collections_unavailable"));
    return out;
}

// The same checks for one collection with its reels, using codes of its own for a bad shape and
// for a refused request.
CollectionReelsData ReelCollectionsRepository::readCollectionReels(const json::Value& body) {
    if (body.isNull()) throw ReelCollectionsException(QStringLiteral("malformed_collections: empty response body"));
    bool success = false;
    CollectionReelsData out;
    try {
        // The envelope call runs first, as the argument, so success is already set when the data
        // is read.
        out = CollectionReelsData::fromJson(collectionsEnvelope(body, "CollectionReelsResponse", success));
    } catch (const ReelFormatError& e) {
        throw ReelCollectionsException(QStringLiteral("malformed_collection_reels: ") + QString::fromUtf8(e.what()));
    }
    if (!success) throw ReelCollectionsException(QStringLiteral("collection_unavailable"));
    return out;
}

// ---- HTTP ---------------------------------------------------------------------------------

QString HttpReelCollectionsRepository::collectionReelsPath(const QString& slug) {
    // A slug of seller-stories gives /api/v1/reel-collections/seller-stories/reels. Going through
    // pathSegment keeps the slug a single part of the path.
    return QStringLiteral("/api/v1/reel-collections/") + pathSegment(slug) + QStringLiteral("/reels");
}

// Reduces every HTTP failure to two codes: unavailable, or a network error for all the rest. It
// returns the exception and leaves the throwing to the caller.
ReelCollectionsException HttpReelCollectionsRepository::mapFailure(const HttpFailure& f) {
    return ReelCollectionsException(reelBrowseFailureOf(f) == ReelBrowseFailure::unavailable ? QStringLiteral("collections_unavailable")
                                                                                            : QStringLiteral("collections_network_error"));
}

// Fetches a body and translates HTTP failures. Client and path are taken by value because the
// coroutine needs them after it suspends, when the caller's own may be gone.
QCoro::Task<json::Value> HttpReelCollectionsRepository::get(std::shared_ptr<HttpClient> client, QString path) {
    try {
        HttpResponse reply = co_await client->get(path);
        co_return reply.body;
    } catch (const HttpFailure& f) {
        throw mapFailure(f);
    }
}

QCoro::Task<std::vector<ReelCollection>> HttpReelCollectionsRepository::fetchCollections() {
    const QString path = QStringLiteral("/api/v1/reel-collections");
    const json::Value body = co_await get(client_, path);
    // Read outside get, so a malformed body keeps its own code and is not turned into a network
    // error.
    co_return readCollections(body);
}

QCoro::Task<CollectionReelsData> HttpReelCollectionsRepository::fetchCollectionReels(QString slug) {
    QString path;
    // Building the path can itself throw an HttpFailure, before any request is made. Mapping it
    // here means callers see the same exception type as for a failed request.
    try {
        path = collectionReelsPath(slug);
    } catch (const HttpFailure& f) {
        throw mapFailure(f);
    }
    const json::Value body = co_await get(client_, path);
    co_return readCollectionReels(body);
}

// ---- samples ------------------------------------------------------------------------------

namespace {

// One built-in collection in both languages. The texts are UTF-8 literals, and descEn decides for
// both languages whether there is a description.
struct CollectionSample {
    const char* id;
    const char* slug;
    const char* titleEn;
    const char* titleAr;
    const char* descEn;  // null: none
    const char* descAr;
    bool cover;
    int sortOrder;
    // Reel ids, looked up in the sample feed when the collection is opened; their order here is
    // the order shown.
    std::vector<const char*> reels;
};

// Built on the first call and kept for the rest of the program, so the returned reference stays
// valid.
const std::vector<CollectionSample>& collectionSamples() {
    static const std::vector<CollectionSample> all = {
        {"col_protect_deals", "protect-your-deals", "Protect Your Deals", "احمِ صفقاتك", "The basics of protection and safe transfers through Corvel",
         "أساسيات الحماية والتحويل الآمن عبر CorvelPay", true, 1, {"reel_eg_001", "reel_eg_004", "reel_eg_005"}},
        {"col_seller_stories", "seller-stories", "Merchant Stories", "قصص التجار", "Real experiences from merchants using Corvel",
         "تجارب حقيقية من تجار يستخدمون CorvelPay", true, 2, {"reel_eg_002", "reel_eg_003"}},
        {"col_corvel_basics", "corvel-basics", "Corvel Basics", "أساسيات CorvelPay", nullptr, nullptr, false, 3, {"reel_eg_001", "reel_eg_005"}},
    };
    return all;
}

ReelCollection collectionOfSample(const CollectionSample& s) {
    ReelCollection c;
    c.id = QString::fromLatin1(s.id);
    c.slug = QString::fromLatin1(s.slug);
    // The language is chosen at each call, so a fetch after a language change gives the new texts.
    c.title = tr2(QString::fromUtf8(s.titleAr), QString::fromUtf8(s.titleEn));
    if (s.descEn) c.description = tr2(QString::fromUtf8(s.descAr), QString::fromUtf8(s.descEn));
    if (s.cover) c.coverImageUrl = reelDevCoverUrl(c.id);
    c.sortOrder = s.sortOrder;
    // Counts the ids listed in the sample, not the reels found for them. The first sample reports
    // 3 even if the feed holds fewer of them.
    c.reelCount = qint64(s.reels.size());
    return c;
}

// Wraps data the way the readers expect it, with success set to true; the samples have no refused
// reply of this kind.
json::Value collectionSampleEnvelope(json::Object data) {
    json::Object envelope;
    envelope.insert(QStringLiteral("success"), true);
    envelope.insert(QStringLiteral("data"), std::move(data));
    return envelope;
}

// Text that fails to parse becomes null, which the readers report as an empty body.
json::Value collectionSampleParse(const QByteArray& text) {
    auto parsed = json::parse(text);
    return parsed.ok() ? parsed.value : json::Value();
}

}  // namespace

// Lists the covers of the samples that have one, which is the first two of the three. The address
// is made from the id just as in collectionOfSample, so both give the same one.
QStringList reelCollectionSampleCoverUrls() {
    QStringList out;
    for (const auto& s : collectionSamples())
        if (s.cover) out << reelDevCoverUrl(QString::fromLatin1(s.id));
    return out;
}

QByteArray MockReelCollectionsRepository::collectionsJson() const {
    json::Array list;
    for (const auto& s : collectionSamples()) list.push_back(collectionOfSample(s).toJson());
    json::Object data;
    data.insert(QStringLiteral("collections"), list);
    return json::serialize(collectionSampleEnvelope(std::move(data)));
}

// Builds the reply for one slug, matched exactly and with case. An unknown slug gives empty bytes,
// which fetchCollectionReels turns into an exception.
QByteArray MockReelCollectionsRepository::collectionReelsJson(const QString& slug) const {
    for (const auto& s : collectionSamples()) {
        if (QString::fromLatin1(s.slug) != slug) continue;
        // The reel source is optional; without one the collection is still returned, with no
        // reels.
        const std::vector<FeedReel> feed = sampleReels_ ? sampleReels_() : std::vector<FeedReel>{};
        CollectionReelsData d;
        d.collection = collectionOfSample(s);
        // The outer loop runs over the ids, so reels follow the collection's order and not the
        // feed's. An id that the feed lacks is skipped without an error.
        for (const char* id : s.reels)
            for (const auto& r : feed)
                if (r.id == QLatin1String(id)) d.reels.push_back(r);
        return json::serialize(collectionSampleEnvelope(d.toJson()));
    }
    return {};
}

// Goes through text and back instead of returning the objects directly, so the samples exercise
// the same reader as a server reply.
QCoro::Task<std::vector<ReelCollection>> MockReelCollectionsRepository::fetchCollections() {
    co_return readCollections(collectionSampleParse(collectionsJson()));
}

QCoro::Task<CollectionReelsData> MockReelCollectionsRepository::fetchCollectionReels(QString slug) {
    const QByteArray text = collectionReelsJson(slug);
    // An unknown slug ends with the same code as a server reply whose success is false.
    if (text.isEmpty()) throw ReelCollectionsException(QStringLiteral("collection_unavailable"));
    co_return readCollectionReels(collectionSampleParse(text));
}

const di::Provider<std::shared_ptr<ReelCollectionsRepository>> reelCollectionsRepositoryProvider{
    "reelCollectionsRepositoryProvider", [](di::Ref& ref) -> std::shared_ptr<ReelCollectionsRepository> {
        // Both the configuration and the client are watched, so a change in either builds the
        // repository anew.
        if (reelsUseBackend(ref.watch(appConfigProvider)))
            return std::make_shared<HttpReelCollectionsRepository>(ref.watch(dioProvider));
        const ReelDevMedia media = ref.watch(reelDevMediaProvider);
        // media is captured by value, so the callback can run long after ref is gone. The feed is
        // made on each call and not stored.
        return std::make_shared<MockReelCollectionsRepository>([media] { return MockFeedRepository(media.clipUrl, media.coverUrl).page(1 << 20, 0).reels; });
    }};

const di::FutureProvider<std::vector<ReelCollection>> reelCollectionsControllerProvider{
    "reelCollectionsControllerProvider", [](di::Ref& ref) -> QCoro::Task<std::vector<ReelCollection>> {
        auto repository = ref.watch(reelCollectionsRepositoryProvider);
        // The repository is a parameter, not a capture: parameters are kept in the coroutine,
        // while captures would die with this temporary lambda at the first suspension.
        return [](std::shared_ptr<ReelCollectionsRepository> r) -> QCoro::Task<std::vector<ReelCollection>> {
            co_return co_await r->fetchCollections();
        }(repository);
    }};

// A common dependency for the reels of every collection. They watch it whatever their slug and
// ignore its value.
const di::Provider<int> collectionReelsGenerationProvider{"collectionReelsGenerationProvider", [](di::Ref&) { return 0; }};

// Loads one collection's reels, with a separate entry for each slug.
const di::FutureProviderFamily<CollectionReelsData, QString> collectionReelsControllerProvider{
    "collectionReelsControllerProvider", [](di::Ref& ref, const QString& slug) -> QCoro::Task<CollectionReelsData> {
        ref.watch(collectionReelsGenerationProvider);
        auto repository = ref.watch(reelCollectionsRepositoryProvider);
        // slug is copied into the inner coroutine for the same lifetime reason, since the outer
        // one is only a reference.
        return [](std::shared_ptr<ReelCollectionsRepository> r, QString slug) -> QCoro::Task<CollectionReelsData> {
            co_return co_await r->fetchCollectionReels(slug);
        }(repository, slug);
    }};
