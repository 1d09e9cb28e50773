/*
 * Loads the home page's reel sections and the reels of one section, either over HTTP or from
 * built-in samples. Both repositories pass a JSON body to the same readers, which check the
 * envelope, turn format errors into HomeReelSectionsException codes and convert section reels into
 * FeedReel. The sample repository serializes its data and parses it again, so it is held to the
 * same rules as a server answer. Providers choose the repository from the app configuration and
 * cache section reels by slug.
 */
#include "app/features/reels/browse/sections/home_sections_repository.h"

#include <cmath>

#include "app/core/l10n/runtime_localizations.h"
#include "app/core/network/http_client.h"
#include "app/core/network/path_segment.h"
#include "app/core/contracts/contract_read.h"
#include "app/features/reels/browse/reel_browse_failures.h"


// Slug and title go through the required reads, description and cover through the optional ones.
// Format errors are left to the calling reader, which turns them into a repository exception.
HomeSection homeSectionFromJson(const json::Object& m) {
    HomeSection s;
    s.slug = ReelRead::requiredText(m, "slug", "HomeSection");
    s.title = ReelRead::requiredText(m, "title", "HomeSection");
    s.description = ReelRead::text(m, "description", "HomeSection");
    s.coverImageUrl = ReelRead::text(m, "coverImageUrl", "HomeSection");
    return s;
}

// Writes the keys homeSectionFromJson reads, with an absent optional stored as an explicit null,
// so the two functions must change together.
json::Object homeSectionToJson(const HomeSection& s) {
    json::Object o;
    o.insert(QStringLiteral("slug"), s.slug);
    o.insert(QStringLiteral("title"), s.title);
    o.insert(QStringLiteral("description"), s.description ? json::Value(*s.description) : json::Value());
    o.insert(QStringLiteral("coverImageUrl"), s.coverImageUrl ? json::Value(*s.coverImageUrl) : json::Value());
    return o;
}

// Strict about what a reel needs to be shown and played, lenient about counters and the user's own
// state: a badly typed count or reaction is skipped and does not reject the reel.
HomeSectionReel HomeSectionReel::fromJson(const json::Object& m) {
    HomeSectionReel r;
    r.id = ReelRead::requiredText(m, "id", "HomeSectionReel");
    r.title = ReelRead::requiredText(m, "title", "HomeSectionReel");
    r.videoUrl = ReelRead::requiredText(m, "videoUrl", "HomeSectionReel");
    // A url made only of spaces passes the text read, so it is rejected here; one such reel makes
    // readSectionReels fail as a whole.
    if (r.videoUrl.trimmed().isEmpty()) throw ReelFormatError("HomeSectionReel.videoUrl must be a non-empty url");
    r.thumbnailUrl = ReelRead::text(m, "thumbnailUrl", "HomeSectionReel");
    r.durationMs = ReelRead::requiredNumber(m, "durationMs", "HomeSectionReel");
    r.publicShareUrl = ReelRead::text(m, "publicShareUrl", "HomeSectionReel");
    r.deepLink = ReelRead::text(m, "deepLink", "HomeSectionReel");
    // Anything but an object leaves the counts empty, and an entry without a usable whole number
    // is left out while the others are kept.
    const json::Value& counts = m.value(u"reactionCounts");
    if (counts.isObject())
        for (const auto& [key, value] : counts.toObject())
            if (auto n = ContractRead::clampedWholeOf(value)) r.reactionCounts.emplace_back(key, *n);
    const json::Value& mine = m.value(u"myReactions");
    // Entries that are not strings are dropped; order and repeats stay as received.
    if (mine.isArray())
        for (const json::Value& v : mine.toArray())
            if (v.isString()) r.myReactions << v.toString();
    // Accepts a number or a numeric string: " 12.9 " is trimmed and cut to 12, while "abc" leaves
    // the default in place.
    const json::Value& comments = m.value(u"commentCount");
    if (auto n = ContractRead::clampedWholeOf(comments)) {
        r.commentCount = *n;
    } else if (comments.isString()) {
        bool ok = false;
        const double d = comments.toString().trimmed().toDouble(&ok);
        if (ok && std::isfinite(d) && std::fabs(d) < 9.2e18) r.commentCount = qint64(std::trunc(d));
    }
    r.bookmarked = ContractRead::isTrueOf(m.value(u"bookmarked"));
    return r;
}

// Mirrors fromJson key by key, with absent optionals as null. The sample repository depends on
// this round trip, so a new field has to be added on both sides.
json::Object HomeSectionReel::toJson() const {
    const auto opt = [](const std::optional<QString>& v) { return v ? json::Value(*v) : json::Value(); };
    json::Object counts;
    for (const auto& [k, n] : reactionCounts) counts.insert(k, n);
    json::Array mine;
    for (const auto& t : myReactions) mine.push_back(t);
    json::Object o;
    o.insert(QStringLiteral("id"), id);
    o.insert(QStringLiteral("title"), title);
    o.insert(QStringLiteral("videoUrl"), videoUrl);
    o.insert(QStringLiteral("thumbnailUrl"), opt(thumbnailUrl));
    o.insert(QStringLiteral("durationMs"), durationMs);
    o.insert(QStringLiteral("publicShareUrl"), opt(publicShareUrl));
    o.insert(QStringLiteral("deepLink"), opt(deepLink));
    o.insert(QStringLiteral("reactionCounts"), counts);
    o.insert(QStringLiteral("myReactions"), mine);
    o.insert(QStringLiteral("commentCount"), commentCount);
    o.insert(QStringLiteral("bookmarked"), bookmarked);
    return o;
}

FeedReel HomeSectionReel::toFeedReel() const {
    FeedReel r;
    r.id = id;
    r.title = title;
    r.videoUrl = videoUrl;
    r.thumbnailUrl = thumbnailUrl;
    r.publicShareUrl = publicShareUrl;
    r.deepLink = deepLink;
    r.reactionCounts = reactionCounts;
    r.myReactions = myReactions;
    r.commentCount = commentCount;
    r.bookmarked = bookmarked;
    // Rounds to the nearest second with halves going up: 1499 ms gives 1, 1500 ms gives 2, and
    // 95000 ms gives 95.
    r.durationSeconds = std::llround(double(durationMs) / 1000.0);
    // Everything else keeps the record's defaults: a plain organic merchant explainer.
    return r;
}

// Returns the complete list or throws; a format error in one section discards those already read.
// Callers see HomeReelSectionsException instead of ReelFormatError.
std::vector<HomeSection> HomeReelSectionsRepository::readSections(const json::Value& body) {
    if (body.isNull()) throw HomeReelSectionsException(QStringLiteral("malformed_sections: empty response body"));
    bool success = false;
    std::vector<HomeSection> sections;
    try {
        const json::Object& envelope = ReelRead::requiredObjectOf(body, "HomeSectionsResponse");
        success = ReelRead::requiredFlag(envelope, "success", "HomeSectionsResponse");
        const json::Object& data = ReelRead::requiredObject(envelope, "data", "HomeSectionsResponse");
        for (const auto& item : ReelRead::requiredObjects(data, "sections", "HomeSectionsData"))
            sections.push_back(homeSectionFromJson(item));
    } catch (const ReelFormatError& e) {
        throw HomeReelSectionsException(QStringLiteral("malformed_sections: ") + QString::fromUtf8(e.what()));
    }
    // The flag is read first but tested after the data, so a format error in the data is reported
    // as malformed_sections even when success is false.
    if (!success) throw HomeReelSectionsException(QStringLiteral("sections_unavailable"));
    return sections;
}

HomeSectionReelsData HomeReelSectionsRepository::readSectionReels(const json::Value& body) {
    if (body.isNull()) throw HomeReelSectionsException(QStringLiteral("malformed_sections: empty response body"));
    bool success = false;
    HomeSectionReelsData out;
    try {
        const json::Object& envelope = ReelRead::requiredObjectOf(body, "HomeSectionReelsResponse");
        success = ReelRead::requiredFlag(envelope, "success", "HomeSectionReelsResponse");
        const json::Object& data = ReelRead::requiredObject(envelope, "data", "HomeSectionReelsResponse");
        // The section and its reels come from the same data object. Each reel is validated as a
        // HomeSectionReel first and then converted, so out never holds a reel that fromJson
        // refused.
        out.section = homeSectionFromJson(ReelRead::requiredObject(data, "section", "HomeSectionReelsData"));
        for (const auto& item : ReelRead::requiredObjects(data, "reels", "HomeSectionReelsData"))
            out.reels.push_back(HomeSectionReel::fromJson(item).toFeedReel());
    } catch (const ReelFormatError& e) {
        throw HomeReelSectionsException(QStringLiteral("malformed_section_reels: ") + QString::fromUtf8(e.what()));
    }
    // As in readSections, this is tested after parsing, so a partly filled out is dropped when the
    // flag is false.
    if (!success) throw HomeReelSectionsException(QStringLiteral("section_unavailable"));
    return out;
}

// ---- HTTP ---------------------------------------------------------------------------------

QString HttpHomeReelSectionsRepository::sectionReelsPath(const QString& slug) {
    // The slug goes through pathSegment because it becomes a single part of the path.
    return QStringLiteral("/api/v1/home-reel-sections/") + pathSegment(slug) + QStringLiteral("/reels");
}

// Reduces HTTP failures to two codes: sections_unavailable for the unavailable kind and
// sections_network_error for the rest. The section list and section reels share them.
HomeReelSectionsException HttpHomeReelSectionsRepository::mapFailure(const HttpFailure& f) {
    return HomeReelSectionsException(reelBrowseFailureOf(f) == ReelBrowseFailure::unavailable ? QStringLiteral("sections_unavailable")
                                                                                             : QStringLiteral("sections_network_error"));
}

// Client and path are taken by value, so the coroutine frame owns them across the wait. Only
// HttpFailure is translated; other exceptions pass through unchanged.
QCoro::Task<json::Value> HttpHomeReelSectionsRepository::get(std::shared_ptr<HttpClient> client, QString path) {
    try {
        HttpResponse reply = co_await client->get(path);
        co_return reply.body;
    } catch (const HttpFailure& f) {
        throw mapFailure(f);
    }
}

QCoro::Task<std::vector<HomeSection>> HttpHomeReelSectionsRepository::fetchSections() {
    const QString path = QStringLiteral("/api/v1/home-reel-sections");
    const json::Value body = co_await get(client_, path);
    co_return readSections(body);
}

QCoro::Task<HomeSectionReelsData> HttpHomeReelSectionsRepository::fetchSectionReels(QString slug) {
    QString path;
    // The path is built in its own try block, so an HttpFailure raised while encoding the slug is
    // mapped just like one from the request.
    try {
        path = sectionReelsPath(slug);
    } catch (const HttpFailure& f) {
        throw mapFailure(f);
    }
    const json::Value body = co_await get(client_, path);
    co_return readSectionReels(body);
}

// Taking the shared_ptr by value keeps the repository alive until its fetch has finished, even if
// the caller lets go of its own pointer.
QCoro::Task<std::vector<HomeSection>> fetchHomeSectionsThroughRepository(std::shared_ptr<HomeReelSectionsRepository> repository) {
    co_return co_await repository->fetchSections();
}

// ---- samples ------------------------------------------------------------------------------

namespace {

// One sample reel with its title in both languages and its length in milliseconds. The thumbnail
// flag decides whether it gets a cover url.
struct HomeSampleReel {
    const char* id;
    const char* titleEn;
    const char* titleAr;
    int ms;
    bool thumbnail;
};

struct HomeSampleSection {
    const char* slug;
    const char* titleEn;
    const char* titleAr;
    const char* descEn;
    const char* descAr;
    std::vector<HomeSampleReel> reels;
};

const std::vector<HomeSampleSection>& homeSampleSections() {
    // Built on the first call and kept until the program ends, so the returned reference and the
    // string pointers stay valid. The table keeps both languages, since the choice is made later.
    static const std::vector<HomeSampleSection> all = {
        {"start-here", "Start Here", "ابدأ من هنا", "Learn the CorvelPay basics and how to use it with confidence.",
         "تعرّف على أساسيات CorvelPay وخطوات استخدامه بثقة.",
         {{"sec-start-here-001", "How to start your first CorvelPay deal", "كيف تبدأ أول صفقة في CorvelPay", 120000, true},
          {"sec-start-here-002", "How escrow works", "ميزة الضمان — كيف تعمل بالضبط", 135000, false}}},
        {"safety-and-trust", "Safety and Trust", "الأمان والثقة", "Tips and concepts to protect your transactions and understand escrow.",
         "نصائح ومفاهيم تساعدك على حماية معاملاتك وفهم الضمان.",
         {{"sec-safety-001", "How to protect yourself from fraud", "كيف تحمي نفسك من الغش", 95000, true}}},
        {"from-merchants", "From Merchants", "من المتاجر", "Offers and experiences from CorvelPay merchants.", "عروض وتجارب من تجار CorvelPay.",
         {{"sec-merchants-001", "Corvel Basics · Introduction", "أساسيات CorvelPay · مقدمة", 30000, true},
          {"sec-merchants-002", "Corvel Basics · Quick Tips", "أساسيات CorvelPay · نصائح سريعة", 15000, true}}},
    };
    return all;
}

// The parameters are English first, but tr2 takes Arabic first, so they are swapped here. The
// language is chosen at each call and not stored in the static table.
QString homeSampleText(const char* en, const char* ar) { return tr2(QString::fromUtf8(ar), QString::fromUtf8(en)); }

HomeSection homeSampleSection(const HomeSampleSection& s) {
    // Filled by position: slug, title, description, cover. Samples have no section cover, which
    // becomes null in the JSON.
    return {QString::fromLatin1(s.slug), homeSampleText(s.titleEn, s.titleAr), homeSampleText(s.descEn, s.descAr), std::nullopt};
}

}  // namespace

// Ids of the sample section reels, for the drawn covers of "dev".
QStringList homeSectionSampleReelIds() {
    QStringList ids;
    // Uses the same flag that sectionReelsJson checks before setting a cover, so the two agree.
    // "sec-start-here-002" has it off and is left out.
    for (const auto& s : homeSampleSections())
        for (const auto& r : s.reels)
            if (r.thumbnail) ids << QString::fromLatin1(r.id);
    return ids;
}

// Builds the envelope that readSections expects. The limit and offset fill out the answer but are
// not read back by it.
QByteArray MockHomeReelSectionsRepository::sectionsJson() const {
    json::Array sections;
    for (const auto& s : homeSampleSections()) sections.push_back(homeSectionToJson(homeSampleSection(s)));
    json::Object data;
    data.insert(QStringLiteral("sections"), sections);
    data.insert(QStringLiteral("limit"), 50);
    data.insert(QStringLiteral("offset"), 0);
    json::Object envelope;
    envelope.insert(QStringLiteral("success"), true);
    envelope.insert(QStringLiteral("data"), data);
    return json::serialize(envelope);
}

// Builds the answer for one section. An unknown slug falls through to an empty byte array, which
// fetchSectionReels reports as section_unavailable.
QByteArray MockHomeReelSectionsRepository::sectionReelsJson(const QString& slug) const {
    for (const auto& s : homeSampleSections()) {
        if (QString::fromLatin1(s.slug) != slug) continue;
        json::Array reels;
        for (const auto& r : s.reels) {
            HomeSectionReel reel;
            reel.id = QString::fromLatin1(r.id);
            reel.title = homeSampleText(r.titleEn, r.titleAr);
            // media_.clipUrl must be set for the samples to load: without it the url is empty,
            // fromJson rejects the reel, and the fetch ends in malformed_section_reels.
            reel.videoUrl = media_.clipUrl ? media_.clipUrl() : QString();
            // The url stays unset when the sample has no thumbnail or no cover callback is given,
            // and is then written as null.
            if (r.thumbnail && media_.coverUrl) reel.thumbnailUrl = media_.coverUrl(reel.id);
            // The length stays in milliseconds here; toFeedReel makes seconds of it later, so
            // 135000 becomes 135.
            reel.durationMs = r.ms;
            reel.publicShareUrl = QStringLiteral("https://") + web_hosts::publicWeb + QStringLiteral("/reels/") + reel.id;
            reel.deepLink = QStringLiteral("corvelpay://reels/") + reel.id;
            reels.push_back(reel.toJson());
        }
        json::Object data;
        data.insert(QStringLiteral("section"), homeSectionToJson(homeSampleSection(s)));
        data.insert(QStringLiteral("reels"), reels);
        data.insert(QStringLiteral("limit"), 20);
        data.insert(QStringLiteral("offset"), 0);
        json::Object envelope;
        envelope.insert(QStringLiteral("success"), true);
        envelope.insert(QStringLiteral("data"), data);
        return json::serialize(envelope);
    }
    return {};
}

namespace {
// Text that does not parse becomes a null value, which both readers reject as an empty response
// body.
json::Value homeSampleParse(const QByteArray& text) {
    auto parsed = json::parse(text);
    return parsed.ok() ? parsed.value : json::Value();
}
}  // namespace

QCoro::Task<std::vector<HomeSection>> MockHomeReelSectionsRepository::fetchSections() {
    co_return readSections(homeSampleParse(sectionsJson()));
}

QCoro::Task<HomeSectionReelsData> MockHomeReelSectionsRepository::fetchSectionReels(QString slug) {
    const QByteArray text = sectionReelsJson(slug);
    // Checked before parsing, because an empty text would otherwise be reported as a malformed
    // body rather than a missing section.
    if (text.isEmpty()) throw HomeReelSectionsException(QStringLiteral("section_unavailable"));
    co_return readSectionReels(homeSampleParse(text));
}

const di::Provider<std::shared_ptr<HomeReelSectionsRepository>> homeReelSectionsRepositoryProvider{
    "homeReelSectionsRepositoryProvider", [](di::Ref& ref) -> std::shared_ptr<HomeReelSectionsRepository> {
        // The configuration is watched, so a change to it makes the provider choose again. Just
        // the dependency of the chosen branch is watched: the HTTP client or the sample media.
        if (reelsUseBackend(ref.watch(appConfigProvider)))
            return std::make_shared<HttpHomeReelSectionsRepository>(ref.watch(dioProvider));
        return std::make_shared<MockHomeReelSectionsRepository>(ref.watch(reelDevMediaProvider));
    }};

const di::Provider<int> homeSectionReelsGenerationProvider{"homeSectionReelsGenerationProvider", [](di::Ref&) { return 0; }};

const di::FutureProviderFamily<HomeSectionReelsData, QString> homeReelSectionReelsControllerProvider{
    "homeReelSectionReelsControllerProvider", [](di::Ref& ref, const QString& slug) -> QCoro::Task<HomeSectionReelsData> {
        // The number itself is not used. Watching it gives the entries of all slugs one shared
        // dependency besides the repository.
        ref.watch(homeSectionReelsGenerationProvider);
        auto repository = ref.watch(homeReelSectionsRepositoryProvider);
        // The slug arrives as a reference that may not outlive this call, so the captureless inner
        // coroutine takes it and the repository by value and keeps both in its own frame while it
        // waits.
        return [](std::shared_ptr<HomeReelSectionsRepository> r, QString slug) -> QCoro::Task<HomeSectionReelsData> {
            co_return co_await r->fetchSectionReels(slug);
        }(repository, slug);
    }};
