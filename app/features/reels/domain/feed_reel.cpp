/*
 * Turns JSON replies into reel, feed and member records, and turns the feed records back into
 * JSON. FeedResponse reads the envelope and hands its data object to FeedData, which passes each
 * list item to FeedReel; KnightMomentsPage reads a KnightIdentity first and then its reels through
 * the same FeedReel reader. Enums with a wire form go through one constant table each, which
 * serves reading, writing and log text. A missing required field throws ReelFormatError and ends
 * the whole read, while unknown enum texts and unreadable counts fall back to a default or to
 * nothing.
 */
#include "app/features/reels/domain/feed_reel.h"
#include "app/core/contracts/contract_read.h"

#include <QUrl>

#include <array>
#include <cmath>
#include <limits>

namespace {

// The two arrays follow different rules. `wire` is searched by value, so its order is free;
// `names` is indexed by the enum's number and must keep the order of the declaration in the
// header. A new enum value needs an entry in both and a larger N.
template <class E, std::size_t N>
struct FeedReelWireTable {
    const char* enumName;
    std::array<std::pair<E, const char*>, N> wire;
    std::array<const char*, N> names;

    // Compares the whole text, case and spaces included, so "merchant" finds nothing in kSource. A
    // value that is not text, null among them, finds nothing either; each tryFromWire decides what
    // that means for its enum.
    std::optional<E> find(const json::Value& v) const {
        if (!v.isString()) return std::nullopt;
        for (const auto& [e, w] : wire)
            if (v.toString() == QLatin1String(w)) return e;
        return std::nullopt;
    }
    // The empty text is for a value without a `wire` entry; every value the header declares has
    // one.
    QString wireOf(E e) const {
        for (const auto& [value, w] : wire)
            if (value == e) return QString::fromLatin1(w);
        return {};
    }
    // The index is not checked, so `e` must be a declared value: ReelCta::dealTemplate is number 2
    // and takes names[2].
    QString text(E e) const { return QString::fromLatin1(enumName) + u'.' + QString::fromLatin1(names[std::size_t(e)]); }
};

const FeedReelWireTable<ReelSource, 3> kSource{
    "ReelSource",
    {{{ReelSource::merchant, "MERCHANT"}, {ReelSource::guidance, "GUIDANCE"}, {ReelSource::user, "USER"}}},
    {"merchant", "guidance", "user"}};
const FeedReelWireTable<ReelType, 3> kType{
    "ReelType",
    {{{ReelType::product, "PRODUCT"}, {ReelType::testimonial, "TESTIMONIAL"}, {ReelType::explainer, "EXPLAINER"}}},
    {"product", "testimonial", "explainer"}};
// This enum is lower case on the wire, unlike the other tables. As find() compares case, "ORGANIC"
// is not recognised.
const FeedReelWireTable<FeedType, 2> kFeedType{
    "FeedType", {{{FeedType::organic, "organic"}, {FeedType::promoted, "promoted"}}}, {"organic", "promoted"}};
const FeedReelWireTable<ReelCta, 3> kCta{
    "ReelCta",
    {{{ReelCta::none, "NONE"}, {ReelCta::showroom, "SHOWROOM"}, {ReelCta::dealTemplate, "DEAL_TEMPLATE"}}},
    {"none", "showroom", "dealTemplate"}};
const FeedReelWireTable<ReelPostKind, 4> kPostKind{"ReelPostKind",
                                                   {{{ReelPostKind::normal, "NORMAL"},
                                                     {ReelPostKind::buyRequest, "BUY_REQUEST"},
                                                     {ReelPostKind::opportunity, "OPPORTUNITY"},
                                                     {ReelPostKind::testimonial, "TESTIMONIAL"}}},
                                                   {"normal", "buyRequest", "opportunity", "testimonial"}};
const FeedReelWireTable<ReelOverlayPos, 3> kOverlay{
    "ReelOverlayPos",
    {{{ReelOverlayPos::top, "TOP"}, {ReelOverlayPos::center, "CENTER"}, {ReelOverlayPos::bottom, "BOTTOM"}}},
    {"top", "center", "bottom"}};

// Fixes the record name, so an error about an optional text names FeedReel and the key.
std::optional<QString> feedReelOpt(const json::Object& m, const char* key) {
    return ReelRead::text(m, key, "FeedReel");
}

// The 0 hides whether a count was unreadable or really zero. A field that needs the difference,
// such as durationSeconds, calls clampedWholeOf itself.
qint64 feedReelCount(const json::Value& v) { return ContractRead::clampedWholeOf(v).value_or(0); }

// commentCount also accepts a text that holds a number.
qint64 feedReelLooseCount(const json::Value& v) {
    if (v.isString()) {
        bool ok = false;
        const double d = v.toString().trimmed().toDouble(&ok);
        if (!ok || !std::isfinite(d)) return 0;
        return ContractRead::clampedWholeOf(json::Value(d)).value_or(0);
    }
    return feedReelCount(v);
}

json::Value feedReelTextOrNull(const std::optional<QString>& v) { return v ? json::Value(*v) : json::Value(); }

// The host must equal the root domain in full, so a subdomain of it does not match. An empty root
// domain refuses nothing, and the path needs the slash after the r: "/r" alone passes.
bool feedReelRefusedShareHost(const QUrl& url, const QString& rootDomain) {
    return !rootDomain.isEmpty() && url.host().compare(rootDomain, Qt::CaseInsensitive) == 0 &&
           url.path().startsWith(QStringLiteral("/r/"));
}

}  // namespace

// The merchant fallback also covers a null source, so FeedReel::fromJson must look for a member's
// own reel before it calls this.
template <>
ReelSource tryFromWire<ReelSource>(const json::Value& v) {
    return kSource.find(v).value_or(ReelSource::merchant);
}
// Gives nothing for an unknown type, so the reader can tell it from a known one; the record then
// holds no type.
template <>
std::optional<ReelType> tryFromWire<ReelType>(const json::Value& v) {
    return kType.find(v);
}
template <>
std::optional<FeedType> tryFromWire<FeedType>(const json::Value& v) {
    return kFeedType.find(v);
}
// An unknown call to action becomes none, which toJson leaves out, so the unknown text is not
// carried through a read and a write.
template <>
ReelCta tryFromWire<ReelCta>(const json::Value& v) {
    return kCta.find(v).value_or(ReelCta::none);
}
template <>
ReelPostKind tryFromWire<ReelPostKind>(const json::Value& v) {
    return kPostKind.find(v).value_or(ReelPostKind::normal);
}
template <>
ReelOverlayPos tryFromWire<ReelOverlayPos>(const json::Value& v) {
    // Only "TOP" and "CENTER" move the text; anything else, "BOTTOM" included, is the bottom.
    return kOverlay.find(v).value_or(ReelOverlayPos::bottom);
}

QString wireOf(ReelSource v) { return kSource.wireOf(v); }
QString wireOf(ReelType v) { return kType.wireOf(v); }
QString wireOf(FeedType v) { return kFeedType.wireOf(v); }
QString wireOf(ReelCta v) { return kCta.wireOf(v); }
QString wireOf(ReelPostKind v) { return kPostKind.wireOf(v); }
QString wireOf(ReelOverlayPos v) { return kOverlay.wireOf(v); }
QString enumText(ReelSource v) { return kSource.text(v); }
QString enumText(ReelType v) { return kType.text(v); }
QString enumText(FeedType v) { return kFeedType.text(v); }
QString enumText(ReelCta v) { return kCta.text(v); }
QString enumText(ReelPostKind v) { return kPostKind.text(v); }
QString enumText(ReelOverlayPos v) { return kOverlay.text(v); }

// The key may be null when the record as a whole is refused: "FeedReel" and "title" start the text
// with "FeedReel.title must be", a null key with "FeedReel must be".
void refuseReelValue(const char* record, const char* key, const char* kind) {
    throw ReelFormatError(std::string(record) + (key ? std::string(".") + key : std::string()) + " must be " + kind);
}

// Two fields are required, the video address and the id. The optional texts go through ReelRead,
// which can refuse a mistyped one, whereas enums, flags and most counts are read leniently, so one
// odd value there does not cost the reel.
FeedReel FeedReel::fromJson(const json::Object& m) {
    FeedReel r;
    r.videoUrl = ReelRead::requiredText(m, "videoUrl", "FeedReel");
    // Trimming is for the test only; the address is stored as it came.
    if (r.videoUrl.trimmed().isEmpty()) throw ReelFormatError("FeedReel.videoUrl must be a non-empty url");
    r.id = ReelRead::requiredText(m, "id", "FeedReel");
    r.sellerId = feedReelOpt(m, "sellerId");
    r.authorUserId = feedReelOpt(m, "authorUserId");
    const json::Value& source = m.value(u"source");
    // Needs sellerId and authorUserId, so both are read above. A null source with an author and no
    // seller is a member's reel; a null source with a seller goes through the table and ends as
    // merchant. A source that is present but unknown is merchant too, whatever the author.
    r.source = source.isNull() && !r.sellerId && r.authorUserId ? ReelSource::user : tryFromWire<ReelSource>(source);
    r.authorAvatarUrl = feedReelOpt(m, "authorAvatarUrl");
    r.businessSlug = feedReelOpt(m, "businessSlug");
    r.displayName = feedReelOpt(m, "displayName");
    r.trustLevel = feedReelOpt(m, "trustLevel");
    r.title = feedReelOpt(m, "title");
    r.streamUrl = feedReelOpt(m, "streamUrl");
    r.soundId = feedReelOpt(m, "soundId");
    r.soundTitle = feedReelOpt(m, "soundTitle");
    r.thumbnailUrl = feedReelOpt(m, "thumbnailUrl");
    // Stays empty when no whole number can be read, so an unknown length is not shown as 0
    // seconds.
    r.durationSeconds = ContractRead::clampedWholeOf(m.value(u"durationSeconds"));
    // Overwrites the member's default: an unknown type leaves the field empty, not explainer.
    r.reelType = tryFromWire<ReelType>(m.value(u"reelType"));
    r.viewCount = feedReelCount(m.value(u"viewCount"));
    // Only a JSON number counts here; a score sent as text becomes 0.
    r.feedScore = m.value(u"feedScore").isNumber() ? m.value(u"feedScore").toDouble().value_or(0) : 0;
    r.feedType = tryFromWire<FeedType>(m.value(u"feedType")).value_or(FeedType::organic);
    r.campaignId = feedReelOpt(m, "campaignId");
    r.publicShareUrl = feedReelOpt(m, "publicShareUrl");
    r.deepLink = feedReelOpt(m, "deepLink");
    r.shareText = feedReelOpt(m, "shareText");
    // An entry without a readable whole number is dropped, and the rest keep their order. With
    // LIKE 3 and HELPFUL null, only LIKE 3 is stored.
    if (const json::Value& counts = m.value(u"reactionCounts"); counts.isObject())
        for (const auto& [key, value] : counts.toObject())
            if (auto n = ContractRead::clampedWholeOf(value)) r.reactionCounts.emplace_back(key, *n);
    // Items that are not text are skipped. Texts are kept untrimmed, because isLikedByMe() looks
    // for an exact match.
    if (const json::Value& mine = m.value(u"myReactions"); mine.isArray())
        for (const auto& item : mine.toArray())
            if (item.isString()) r.myReactions << item.toString();
    r.commentCount = feedReelLooseCount(m.value(u"commentCount"));
    r.bookmarked = ContractRead::isTrueOf(m.value(u"bookmarked"));
    r.saveCount = feedReelCount(m.value(u"saveCount"));
    r.shareCount = feedReelCount(m.value(u"shareCount"));
    r.repostCount = feedReelCount(m.value(u"repostCount"));
    r.isReposted = ContractRead::isTrueOf(m.value(u"isReposted"));
    r.isRepost = ContractRead::isTrueOf(m.value(u"isRepost"));
    r.description = feedReelOpt(m, "description");
    // Blank tags are dropped and the others stored trimmed, so " tea " becomes "tea". Repeated
    // tags are kept.
    if (const json::Value& tags = m.value(u"tags"); tags.isArray())
        for (const auto& item : tags.toArray())
            if (item.isString() && !item.toString().trimmed().isEmpty()) r.tags << item.toString().trimmed();
    r.ctaType = tryFromWire<ReelCta>(m.value(u"ctaType"));
    r.ctaTargetId = feedReelOpt(m, "ctaTargetId");
    r.ctaLabel = feedReelOpt(m, "ctaLabel");
    r.isPinned = ContractRead::isTrueOf(m.value(u"isPinned"));
    r.postKind = tryFromWire<ReelPostKind>(m.value(u"postKind"));
    r.verifiedDealSellerId = feedReelOpt(m, "verifiedDealSellerId");
    r.overlayText = feedReelOpt(m, "overlayText");
    r.overlayPos = tryFromWire<ReelOverlayPos>(m.value(u"overlayPos"));
    r.seriesId = feedReelOpt(m, "seriesId");
    r.seriesTitle = feedReelOpt(m, "seriesTitle");
    r.seriesPos = ReelRead::number(m, "seriesPos", "FeedReel");
    r.replyToReelId = feedReelOpt(m, "replyToReelId");
    // Goes through ReelRead like seriesPos, so a mistyped value can be refused here, unlike the
    // counts above, which fall back to 0.
    r.replyCount = ReelRead::number(m, "replyCount", "FeedReel").value_or(0);
    return r;
}

// Absence is written in two ways. Keys written with put() are there every time, with null for a
// missing value; keys written with putIf() or behind a condition are left out when the field is
// empty or at its default. Moving a field from one group to the other changes the output for
// whoever reads it.
json::Object FeedReel::toJson() const {
    json::Object o;
    // Each key passed here is used once in this method; a new field needs a key of its own.
    const auto put = [&o](const char* key, json::Value v) { o.appendUnchecked(QString::fromLatin1(key), std::move(v)); };
    const auto putIf = [&put](const char* key, const std::optional<QString>& v) {
        if (v) put(key, *v);
    };
    put("id", id);
    put("source", wireOf(source));
    put("sellerId", feedReelTextOrNull(sellerId));
    putIf("authorUserId", authorUserId);
    putIf("authorAvatarUrl", authorAvatarUrl);
    put("businessSlug", feedReelTextOrNull(businessSlug));
    put("displayName", feedReelTextOrNull(displayName));
    put("trustLevel", feedReelTextOrNull(trustLevel));
    put("title", feedReelTextOrNull(title));
    put("videoUrl", videoUrl);
    putIf("streamUrl", streamUrl);
    putIf("soundId", soundId);
    putIf("soundTitle", soundTitle);
    put("thumbnailUrl", feedReelTextOrNull(thumbnailUrl));
    put("durationSeconds", durationSeconds ? json::Value(*durationSeconds) : json::Value());
    // The null keeps an unknown type unknown when the record is read again.
    put("reelType", reelType ? json::Value(wireOf(*reelType)) : json::Value());
    put("viewCount", viewCount);
    put("feedScore", feedScore);
    put("feedType", wireOf(feedType));
    put("campaignId", feedReelTextOrNull(campaignId));
    put("publicShareUrl", feedReelTextOrNull(publicShareUrl));
    put("deepLink", feedReelTextOrNull(deepLink));
    put("shareText", feedReelTextOrNull(shareText));
    json::Object counts;
    // These keys come from the reply and not from this code, hence insert() and not the unchecked
    // append.
    for (const auto& [key, n] : reactionCounts) counts.insert(key, n);
    put("reactionCounts", counts);
    json::Array mine;
    for (const auto& r : myReactions) mine.emplace_back(r);
    put("myReactions", mine);
    put("commentCount", commentCount);
    put("bookmarked", bookmarked);
    put("saveCount", saveCount);
    put("shareCount", shareCount);
    put("repostCount", repostCount);
    put("isReposted", isReposted);
    put("isRepost", isRepost);
    putIf("description", description);
    if (!tags.isEmpty()) {
        json::Array t;
        for (const auto& tag : tags) t.emplace_back(tag);
        put("tags", t);
    }
    if (ctaType != ReelCta::none) put("ctaType", wireOf(ctaType));
    putIf("ctaTargetId", ctaTargetId);
    putIf("ctaLabel", ctaLabel);
    if (isPinned) put("isPinned", true);
    if (postKind != ReelPostKind::normal) put("postKind", wireOf(postKind));
    putIf("verifiedDealSellerId", verifiedDealSellerId);
    // The position is written only along with a text, since it has no meaning alone.
    if (overlayText) {
        put("overlayText", *overlayText);
        put("overlayPos", wireOf(overlayPos));
    }
    putIf("seriesId", seriesId);
    putIf("seriesTitle", seriesTitle);
    if (seriesPos) put("seriesPos", *seriesPos);
    putIf("replyToReelId", replyToReelId);
    // Zero is left out, and reading falls back to 0 when no number is there.
    if (replyCount > 0) put("replyCount", replyCount);
    return o;
}

QString FeedReel::playbackUrl() const {
    // The prefix test is case-sensitive and nothing is trimmed, so a stream address with a leading
    // space falls back to the video address.
    if (streamUrl && streamUrl->startsWith(QStringLiteral("https://"))) return *streamUrl;
    return videoUrl;
}

// Returns the first LIKE entry, or 0 when the reply counted none. The key is matched exactly.
qint64 FeedReel::likeCount() const {
    for (const auto& [key, n] : reactionCounts)
        if (key == QStringLiteral("LIKE")) return n;
    return 0;
}

bool FeedReel::isLikedByMe() const { return myReactions.contains(QStringLiteral("LIKE")); }

// Text and address are checked separately, so either can be shared alone. With the text " Look "
// and a refused address the result is just "Look"; with an accepted one, a blank line stands
// between them.
std::optional<QString> FeedReel::shareMessage(const QString& refusedRootDomain) const {
    QStringList parts;
    if (shareText && !shareText->trimmed().isEmpty()) parts << shareText->trimmed();
    if (publicShareUrl) {
        const QString url = publicShareUrl->trimmed();
        const QUrl parsed(url, QUrl::StrictMode);
        // StrictMode makes QUrl reject malformed input instead of repairing it. The prefix is
        // tested on the trimmed text, the host on the parsed form, and what gets shared is the
        // text.
        if (!url.isEmpty() && url.startsWith(QStringLiteral("https://")) && parsed.isValid() && !parsed.host().isEmpty() &&
            !feedReelRefusedShareHost(parsed, refusedRootDomain))
            parts << url;
    }
    if (parts.isEmpty()) return std::nullopt;
    return parts.join(QStringLiteral("\n\n"));
}

// All three fields must be present with the right type. One item that is no object, or one reel
// that FeedReel refuses, throws and gives up the whole page.
FeedData FeedData::fromJson(const json::Object& m) {
    const json::Value* reels = m.find("reels");
    const json::Value* total = m.find("total");
    const json::Value* more = m.find("hasMore");
    if (!reels || !reels->isArray()) throw ReelFormatError("FeedData.reels must be a list");
    if (!total || !total->isNumber()) throw ReelFormatError("FeedData.total must be a number");
    if (!more || !more->isBool()) throw ReelFormatError("FeedData.hasMore must be a bool");
    FeedData d;
    d.reels.reserve(reels->toArray().size());
    for (const auto& item : reels->toArray()) {
        if (!item.isObject()) throw ReelFormatError("FeedData.reels must hold objects");
        d.reels.push_back(FeedReel::fromJson(item.toObject()));
    }
    // The type was checked above; the 0 covers a number from which no whole value can be taken.
    d.total = ContractRead::clampedWholeOf(*total).value_or(0);
    d.hasMore = more->toBool();
    return d;
}

json::Object FeedData::toJson() const {
    json::Array list;
    list.reserve(reels.size());
    for (const auto& r : reels) list.emplace_back(r.toJson());
    return json::Object{{QStringLiteral("reels"), list}, {QStringLiteral("total"), total}, {QStringLiteral("hasMore"), hasMore}};
}

// Does not look at the value of `success`: a reply with false still needs a readable data object,
// and the caller must test the flag.
FeedResponse FeedResponse::fromJson(const json::Object& m) {
    const json::Value* success = m.find("success");
    const json::Value* data = m.find("data");
    if (!success || !success->isBool()) throw ReelFormatError("FeedResponse.success must be a bool");
    if (!data || !data->isObject()) throw ReelFormatError("FeedResponse.data must be an object");
    return FeedResponse{success->toBool(), FeedData::fromJson(data->toObject())};
}

json::Object FeedResponse::toJson() const {
    return json::Object{{QStringLiteral("success"), success}, {QStringLiteral("data"), data.toJson()}};
}

KnightIdentity KnightIdentity::fromJson(const json::Object& m) {
    KnightIdentity k;
    k.userId = ReelRead::requiredText(m, "userId", "KnightIdentity");
    k.displayName = ReelRead::text(m, "displayName", "KnightIdentity");
    k.avatarUrl = ReelRead::text(m, "avatarUrl", "KnightIdentity");
    k.followerCount = feedReelCount(m.value(u"followerCount"));
    k.isFollowing = ContractRead::isTrueOf(m.value(u"isFollowing"));
    k.connectionCount = feedReelCount(m.value(u"connectionCount"));
    // Any other text leaves the connection at its default, none.
    const QString state = m.value(u"connectionState").toString();
    if (state == QStringLiteral("REQUESTED")) k.connection = KnightConnection::requested;
    else if (state == QStringLiteral("INCOMING")) k.connection = KnightConnection::incoming;
    else if (state == QStringLiteral("CONNECTED")) k.connection = KnightConnection::connected;
    k.publicAccountId = ReelRead::text(m, "publicAccountId", "KnightIdentity");
    k.isPro = ContractRead::isTrueOf(m.value(u"isPro"));
    return k;
}

// An empty argument keeps the current value. The test is whether an argument was given, so
// `following` holding false does set isFollowing to false.
KnightIdentity KnightIdentity::copyWith(std::optional<KnightConnection> c, std::optional<qint64> connections,
                                        std::optional<qint64> followers, std::optional<bool> following) const {
    KnightIdentity k = *this;
    if (c) k.connection = *c;
    if (connections) k.connectionCount = *connections;
    if (followers) k.followerCount = *followers;
    if (following) k.isFollowing = *following;
    return k;
}

// Only the member is required here. The two totals also accept numbers sent as text, and a missing
// hasMore does not throw as it does in FeedData.
KnightMomentsPage KnightMomentsPage::fromJson(const json::Object& m) {
    const json::Value& knight = m.value(u"knight");
    if (!knight.isObject()) throw ReelFormatError("KnightMomentsPage.knight must be an object");
    KnightMomentsPage p;
    p.knight = KnightIdentity::fromJson(knight.toObject());
    p.reels = ContractRead::listOf(m.value(u"reels"), &FeedReel::fromJson);
    p.total = feedReelLooseCount(m.value(u"total"));
    p.totalViews = feedReelLooseCount(m.value(u"totalViews"));
    p.hasMore = ContractRead::isTrueOf(m.value(u"hasMore"));
    return p;
}

// The newer page supplies the member, the totals and hasMore; only the list is joined, old reels
// first. A page of 20 followed by one of 5 gives 25 reels with the second page's hasMore. Ids are
// not compared.
KnightMomentsPage KnightMomentsPage::appending(const KnightMomentsPage& next) const {
    KnightMomentsPage p = next;
    p.reels = reels;
    p.reels.insert(p.reels.end(), next.reels.begin(), next.reels.end());
    return p;
}

KnightMomentsPage KnightMomentsPage::withKnight(KnightIdentity identity) const {
    KnightMomentsPage p = *this;
    p.knight = std::move(identity);
    return p;
}
