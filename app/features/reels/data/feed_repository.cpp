/*
 * Reads reels from the server or builds them from sample tables, and gives both the same result
 * types. On the HTTP side a method builds a GET, sends it through one helper that turns client
 * failures into FeedException, then checks the envelope and parses the body. The sample side
 * writes its five reels as a JSON envelope and reads them back through the same page reader, so
 * samples and server pages meet the same parsing rules. A knight's sample page is put together
 * from those reels and a second table of clips. The provider at the end picks the side from the
 * app config.
 */
#include "app/features/reels/data/feed_repository.h"

#include "app/features/reels/actions/reel_action_samples.h"

#include <algorithm>

#include "app/core/l10n/runtime_localizations.h"
#include "app/core/network/http_client.h"
#include "app/core/network/path_segment.h"
#include "app/core/network/reply_envelope.h"

namespace feed_replies {

// The order decides: a 403 or 404 is unavailable even if the failure's kind is a time-out. After
// the time-outs, a 401 gives unavailable, while a 503 or a failure with no status gives the
// network code.
FeedException failureOf(const HttpFailure& f) {
    const int status = f.status();
    if (status == 404 || status == 403) return FeedException::unavailable();
    switch (f.kind()) {
        case HttpFailure::Kind::ConnectTimeout:
        case HttpFailure::Kind::SendTimeout:
        case HttpFailure::Kind::ReceiveTimeout:
        case HttpFailure::Kind::ConnectionError: return FeedException::network();
        default: break;
    }
    if (status > 0 && status < 500) return FeedException::unavailable();
    return FeedException::network();
}

FeedData readPage(const json::Value& body) {
    // A null body gets its own detail text, as it would otherwise be reported as a reply of the
    // wrong shape.
    if (body.isNull()) throw FeedException::malformed(QStringLiteral("empty response body"));
    FeedResponse response;
    try {
        // Thrown inside the try on purpose: the catch below turns it, like a field error from
        // fromJson, into one malformed_feed code with the detail after it.
        if (!body.isObject()) throw ReelFormatError("FeedResponse must be an object");
        response = FeedResponse::fromJson(body.toObject());
    } catch (const ReelFormatError& e) {
        throw FeedException::malformed(QString::fromUtf8(e.what()));
    }
    // A well-formed reply that says it did not succeed is a refusal, not a malformed body, so it
    // gets the unavailable code.
    if (!response.success) throw FeedException::unavailable();
    // The move is needed because a member of a local is not moved implicitly on return; without it
    // the list of reels would be copied.
    return std::move(response.data);
}

}  // namespace feed_replies

namespace {

// Runs a request and maps the client's failure by the family table; a 404 comes back as
// nothing where `notFoundIsEmpty`.
QCoro::Task<std::optional<HttpResponse>> feedRepoSend(std::shared_ptr<HttpClient> client, HttpRequest request,
                                                      bool notFoundIsEmpty) {
    // The await has to stay inside this try, since a failure of the send is rethrown at the
    // co_await. The client is taken by value, so the coroutine's frame keeps it alive while the
    // request runs.
    try {
        co_return co_await client->send(std::move(request));
    } catch (const HttpFailure& f) {
        if (notFoundIsEmpty && f.status() == 404) co_return std::nullopt;
        throw feed_replies::failureOf(f);
    }
}

// T needs a static fromJson that takes an object and throws ReelFormatError on bad fields. The
// envelope is checked first, and its failure carries the caller's text, for example
// "malformed_feed: bad single-reel envelope"; a bad field carries the parser's text instead.
template <class T>
T feedRepoReadData(const json::Value& body, const char* envelopeCode) {
    if (!envelope::isSuccessful(body) || !body["data"].isObject())
        throw FeedException::malformed(QString::fromLatin1(envelopeCode));
    try {
        return T::fromJson(body["data"].toObject());
    } catch (const ReelFormatError& e) {
        throw FeedException::malformed(QString::fromUtf8(e.what()));
    }
}

// Limit and offset travel together: with the default limit of -1 no query is set at all, so a
// caller that passes a limit must pass an offset too, or -1 is sent as the offset. A limit of 0 is
// still sent.
HttpRequest feedRepoGet(QString path, int limit = -1, int offset = -1) {
    HttpRequest r;
    r.path = std::move(path);
    if (limit >= 0) r.query = {{QStringLiteral("limit"), QString::number(limit)}, {QStringLiteral("offset"), QString::number(offset)}};
    return r;
}

}  // namespace

QCoro::Task<FeedData> HttpFeedRepository::fetchFeed(int limit, int offset) {
    auto request = feedRepoGet(QStringLiteral("/api/v1/public/reels"), limit, offset);
    // With false a 404 is thrown rather than returned as nothing, so the reply holds a value here
    // and can be read without a test.
    auto reply = co_await feedRepoSend(client_, std::move(request), false);
    co_return feed_replies::readPage(reply->body);
}

QCoro::Task<std::optional<FeedReel>> HttpFeedRepository::fetchReelById(QString id) {
    // A refused id fails before any request goes out. As this is a coroutine, the exception
    // reaches the caller when it awaits the task.
    if (!isAllowedPathSegment(id)) throw FeedException::unavailable();
    auto request = feedRepoGet(QStringLiteral("/api/v1/reels/") + pathSegment(id));
    auto reply = co_await feedRepoSend(client_, std::move(request), true);
    // Nothing here means a 404 only; a 403 has already been thrown as unavailable.
    if (!reply) co_return std::nullopt;
    co_return feedRepoReadData<FeedReel>(reply->body, "bad single-reel envelope");
}

QCoro::Task<std::optional<KnightMomentsPage>> HttpFeedRepository::fetchKnightMoments(QString userId, int limit, int offset) {
    if (!isAllowedPathSegment(userId)) throw FeedException::unavailable();
    auto request = feedRepoGet(QStringLiteral("/api/v1/public/knights/") + pathSegment(userId) + QStringLiteral("/moments"),
                               limit, offset);
    auto reply = co_await feedRepoSend(client_, std::move(request), true);
    if (!reply) co_return std::nullopt;
    co_return feedRepoReadData<KnightMomentsPage>(reply->body, "bad knight-page envelope");
}

// ---- the sample feed -----------------------------------------------------------------

QByteArray MockFeedRepository::sampleJson() const {
    // One row of the sample feed. A null title or campaign, a zero length or a false cover leaves
    // the key out of the JSON, so the parser also meets reels with optional fields missing.
    struct Sample {
        const char* id;
        const char* trust;
        const char* titleEn;
        const char* titleAr;
        const char* type;
        const char* feedType;
        double score;
        int seconds;  // 0: none
        bool cover;
        const char* campaign;
    };
    // Rows are paired by index with the businesses table below, so a row added here needs one
    // there, or the loop reads past its end.
    static const Sample samples[] = {
        {"reel_eg_001", "VERIFIED", "How escrow protects your deals", "كيف تحمي صفقاتك عبر الضمان", "EXPLAINER", "organic", 0.94, 48, true, nullptr},
        {"reel_eg_002", "TRUSTED", "A tour of the new autumn collection", "جولة في تشكيلة الخريف الجديدة", "PRODUCT", "promoted", 0.88, 32, true, "camp_77"},
        {"reel_eg_003", "VERIFIED", nullptr, nullptr, "TESTIMONIAL", "organic", 0.81, 27, true, nullptr},
        {"reel_eg_004", "NEW", "Why we use verified contracts", "لماذا نعتمد العقود الموثّقة", "EXPLAINER", "organic", 0.55, 0, false, nullptr},
        {"reel_eg_005", "VERIFIED", "How to receive a transfer safely", "خطوات استلام تحويل بأمان", "EXPLAINER", "organic", 0.90, 41, true, nullptr},
    };
    // The columns are the English name, the Arabic name and the slug, read below as 0, 1 and 2.
    static const char* businesses[][3] = {{"Nile Escrow Desk", "مكتب النيل للضمان", "nile-escrow"},
                                          {"Zamalek Threads", "خيوط الزمالك", "zamalek-threads"},
                                          {"Delta Home Goods", "أدوات دلتا المنزلية", "delta-home"},
                                          {"Cairo Contracts Co.", "شركة القاهرة للعقود", "cairo-contracts"},
                                          {"Giza Transfers", "تحويلات الجيزة", "giza-transfers"}};
    // Without a clip function the address is an empty string, but the videoUrl key is still
    // written.
    const QString clip = clipUrl_ ? clipUrl_() : QString();
    json::Array reels;
    int i = 0;
    for (const auto& s : samples) {
        const QString id = QString::fromLatin1(s.id);
        json::Object r;
        r.insert(QStringLiteral("id"), id);
        // Numbered from one while i starts at zero: the first row becomes seller_1.
        r.insert(QStringLiteral("sellerId"), QStringLiteral("seller_") + QString::number(i + 1));
        r.insert(QStringLiteral("businessSlug"), QString::fromLatin1(businesses[i][2]));
        // tr2 takes the Arabic text first, the tables hold the English first, hence the swapped
        // columns.
        r.insert(QStringLiteral("displayName"), tr2(QString::fromUtf8(businesses[i][1]), QString::fromUtf8(businesses[i][0])));
        r.insert(QStringLiteral("trustLevel"), QString::fromLatin1(s.trust));
        if (s.titleEn) r.insert(QStringLiteral("title"), tr2(QString::fromUtf8(s.titleAr), QString::fromUtf8(s.titleEn)));
        r.insert(QStringLiteral("videoUrl"), clip);
        // Calling an empty std::function throws, so the cover needs both the row's flag and a
        // function.
        if (s.cover && coverUrl_) r.insert(QStringLiteral("thumbnailUrl"), coverUrl_(id));
        if (s.seconds > 0) r.insert(QStringLiteral("durationSeconds"), s.seconds);
        r.insert(QStringLiteral("reelType"), QString::fromLatin1(s.type));
        r.insert(QStringLiteral("viewCount"), 0);
        r.insert(QStringLiteral("feedScore"), s.score);
        r.insert(QStringLiteral("feedType"), QString::fromLatin1(s.feedType));
        if (s.campaign) r.insert(QStringLiteral("campaignId"), QString::fromLatin1(s.campaign));
        r.insert(QStringLiteral("deepLink"), QStringLiteral("corvelpay://reel/") + id);
        r.insert(QStringLiteral("shareText"), tr2(QStringLiteral("شاهد هذا الريل على CorvelPay"), QStringLiteral("Watch this reel on Corvel")));
        // Gets the row's index, so it has to run before i is advanced.
        addReelActionSampleFields(r, i);
        reels.emplace_back(std::move(r));
        ++i;
    }
    const json::Object data{{QStringLiteral("reels"), reels}, {QStringLiteral("total"), qint64(reels.size())}, {QStringLiteral("hasMore"), false}};
    // The success flag and data object are what readPage asks for; without the flag the samples
    // would be refused as unavailable.
    return json::serialize(json::Object{{QStringLiteral("success"), true}, {QStringLiteral("data"), data}});
}

// Builds and parses the samples anew on each call, so the texts follow the language in use at that
// moment, then cuts out the window asked for.
FeedData MockFeedRepository::page(int limit, int offset) const {
    auto parsed = json::parse(sampleJson());
    if (!parsed.ok()) throw FeedException::malformed(parsed.error);
    FeedData all = feed_replies::readPage(parsed.value);
    const int n = int(all.reels.size());
    // An offset below zero starts at the first reel, and one past the end gives an empty page.
    // With five reels, offset 1 and limit 2 give indexes 1 and 2, end is 3 and hasMore is true;
    // offset 3 and limit 10 stop at 5 with hasMore false.
    const int start = std::clamp(offset, 0, n);
    // The sum is done in 64 bits so that a very large limit cannot overflow int before it is cut
    // to n. A negative limit counts as zero.
    const int end = int(std::min<qint64>(qint64(start) + std::max(limit, 0), n));
    FeedData out;
    out.reels.assign(all.reels.begin() + start, all.reels.begin() + end);
    out.total = n;
    out.hasMore = end < n;
    return out;
}

QCoro::Task<FeedData> MockFeedRepository::fetchFeed(int limit, int offset) { co_return page(limit, offset); }

QCoro::Task<std::optional<FeedReel>> MockFeedRepository::fetchReelById(QString id) {
    // The limit is far above the sample count, so the page holds every reel. The loop binds to a
    // member of the returned page, which keeps that temporary alive until the loop ends.
    for (auto& r : page(1 << 20, 0).reels)
        if (r.id == id) co_return r;
    co_return std::nullopt;
}

namespace {
// The dev story's people's own clips: a person's page lists what they posted, never the
// businesses' clips of the feed.
struct KnightSampleClip {
    const char* userId;
    const char* id;
    // Arabic comes before English here, the reverse of the feed's sample rows.
    const char* titleAr;
    const char* titleEn;
    int seconds;
    int views;
};
// A person's rows appear on their page in this order, and each id also goes into the cover request
// and the deep link, so ids must stay unique.
constexpr KnightSampleClip kKnightSampleClips[] = {
    {"user-mona", "reel_mona_1", "كيف أغلّف الكاميرا للشحن", "How I pack a camera for shipping", 36, 840},
    {"user-mona", "reel_mona_2", "صور تبيع الهاتف المستعمل", "Photos that sell a used phone", 29, 515},
    {"user-karim", "reel_karim_1", "ما أفحصه قبل أن أدفع في صفقة", "What I check before I pay in a deal", 44, 1210},
};
}  // namespace

QStringList MockFeedRepository::knightSampleClipIds() {
    QStringList ids;
    for (const KnightSampleClip& k : kKnightSampleClips) ids << QString::fromLatin1(k.id);
    return ids;
}

// Collects the feed reels this user wrote, settles the name, adds the user's rows from the clip
// table and returns a window of the whole. It gives a page for an unknown id too, with a general
// name and no reels, and never the empty result.
QCoro::Task<std::optional<KnightMomentsPage>> MockFeedRepository::fetchKnightMoments(QString userId, int /*limit*/, int offset) {
    const FeedData all = page(1 << 20, 0);
    KnightMomentsPage p;
    p.knight.userId = userId;
    // The dev story's people by their own names; a member of the feed by the name their clip shows;
    // anyone else is a sample knight.
    std::vector<FeedReel> own;
    for (const FeedReel& r : all.reels)
        if (r.authorUserId == userId) own.push_back(r);
    if (userId == u"user-mona") p.knight.displayName = tr2(QStringLiteral("منى عادل"), QStringLiteral("Mona Adel"));
    else if (userId == u"user-karim") p.knight.displayName = tr2(QStringLiteral("كريم نبيل"), QStringLiteral("Karim Nabil"));
    else if (!own.empty() && own.front().displayName) p.knight.displayName = *own.front().displayName;
    else p.knight.displayName = tr2(QStringLiteral("فارس CorvelPay"), QStringLiteral("Corvel Knight"));
    // The name must be settled before this loop, because each clip copies it. Until here own holds
    // feed reels only, which the name choice above relies on.
    for (const KnightSampleClip& k : kKnightSampleClips) {
        if (userId != QLatin1String(k.userId) || all.reels.empty()) continue;
        // Copying a whole reel fills the fields not set below; the lines that follow must then
        // clear whatever ties it to a business, such as the seller, campaign and call to action.
        FeedReel r = all.reels.front();  // the sample clip and its fields, as the person's own
        r.id = QString::fromLatin1(k.id);
        r.source = ReelSource::user;
        r.sellerId.reset();
        r.businessSlug.reset();
        r.authorUserId = userId;
        r.displayName = p.knight.displayName;
        r.title = tr2(QString::fromUtf8(k.titleAr), QString::fromUtf8(k.titleEn));
        r.durationSeconds = k.seconds;
        r.viewCount = k.views;
        // Built from the clip's new id, so it must follow the id's change. Without a cover
        // function it is cleared, or the copied reel's cover would remain.
        r.thumbnailUrl = coverUrl_ ? std::optional<QString>(coverUrl_(r.id)) : std::nullopt;
        r.deepLink = QStringLiteral("corvelpay://reel/") + r.id;
        r.ctaType = ReelCta::none;
        r.ctaTargetId.reset();
        r.ctaLabel.reset();
        r.campaignId.reset();
        r.feedType = FeedType::organic;
        r.postKind = ReelPostKind::normal;
        r.verifiedDealSellerId.reset();
        own.push_back(std::move(r));
    }
    const int n = int(own.size());
    const int start = std::clamp(offset, 0, n);
    // The page size is fixed at 18 whatever limit the caller passes. With two reels and offset 0
    // the end is 2 and hasMore is false; offset 5 is pulled back to 2 and gives an empty page.
    const int end = std::min(n, start + 18);
    p.reels.assign(own.begin() + start, own.begin() + end);
    p.total = n;
    // Summed over all the person's reels, not just this page, so the total is the same at every
    // offset: two clips with 840 and 515 views add 1355.
    for (const FeedReel& r : own) p.totalViews += r.viewCount;
    p.hasMore = end < n;
    co_return p;
}

// The default addresses sit under a top-level name reserved never to resolve, so they serve as
// placeholders until the provider is filled with real media.
const di::Provider<ReelDevMedia> reelDevMediaProvider{"reelDevMediaProvider", [](di::Ref&) {
                                                                 return ReelDevMedia{
                                                                     [] { return QStringLiteral("https://media.invalid/reels/sample.mkv"); },
                                                                     [](const QString& id) {
                                                                         return QStringLiteral("https://media.invalid/reels/") + id + QStringLiteral(".png");
                                                                     }};
                                                             }};

const di::Provider<QString> reelShareRootDomainProvider{"reelShareRootDomainProvider",
                                                               [](di::Ref&) { return web_hosts::publicWeb; }};

const di::Provider<std::shared_ptr<FeedRepository>> feedRepositoryProvider{
    "feedRepositoryProvider", [](di::Ref& ref) -> std::shared_ptr<FeedRepository> {
        if (reelsUseBackend(ref.watch(appConfigProvider))) return std::make_shared<HttpFeedRepository>(ref.watch(dioProvider));
        // Read on the sample branch only. The repository copies both functions, so this reference
        // is not needed after the call.
        const ReelDevMedia& media = ref.watch(reelDevMediaProvider);
        return std::make_shared<MockFeedRepository>(media.clipUrl, media.coverUrl);
    }};
