/*
 * Turns the server's JSON for a member's own reels into typed records and builds the body for
 * editing one. The field reads go through shared helpers that fill in defaults for absent values,
 * while a mistyped text or number raises an error that ends the whole read. Lists are more
 * forgiving: unusable entries are dropped and the rest kept. Sales and the per-item counts fall
 * back to zero, so a bad one does not cost the caller the other figures.
 */
#include "app/features/reels/actions/own_reels.h"

#include <QDateTime>

#include "app/core/contracts/contract_read.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/features/reels/domain/feed_reel.h"

namespace feed {

namespace {

constexpr const char* kOwnReelWhat = "MyUserReel";
constexpr const char* kOwnReelFiguresWhat = "MyUserReelAnalytics";

// Keeps order and duplicates while dropping what is not text or is blank after trimming: [" a ",
// "", 5] gives just "a". A value that is no array gives an empty list rather than an error.
QStringList ownReelTags(const json::Value& v) {
    QStringList out;
    if (!v.isArray()) return out;
    for (const json::Value& item : v.toArray()) {
        if (!item.isString()) continue;
        const QString t = item.toString().trimmed();
        if (!t.isEmpty()) out << t;
    }
    return out;
}

// Absent and null give 0, but a mistyped figure throws, unlike the sales amount, which is read by
// the function below.
qint64 ownReelFigure(const json::Object& m, const char* key) { return ReelRead::number(m, key, kOwnReelFiguresWhat).value_or(0); }

// The value's text read as a whole number: 1500 and "1500" give 1500; 1500.5, 2500.0 and
// anything else give 0.
qint64 ownReelWholeFromText(const json::Value& v) {
    QString text;
    if (v.isString()) text = v.toString();
    else if (v.isNumber()) text = QString::fromLatin1(v.numberText());
    else return 0;
    bool ok = false;
    // A number too large for 64 bits also clears `ok` and so ends up as 0.
    const qint64 n = text.toLongLong(&ok);
    return ok ? n : 0;
}

// Items that are maps with a text under `key`; the others are skipped.
template <class Item, class Make>
std::vector<Item> ownReelKeyedList(const json::Value& v, const char* key, Make make) {
    std::vector<Item> out;
    if (!v.isArray()) return out;
    for (const json::Value& item : v.toArray()) {
        if (!item.isObject() || !item[key].isString()) continue;
        out.push_back(make(item[key].toString(), item.toObject()));
    }
    return out;
}

}  // namespace

MyUserReel MyUserReel::fromJson(const json::Object& m) {
    MyUserReel r;
    r.id = ReelRead::requiredText(m, "id", kOwnReelWhat);
    r.title = ReelRead::text(m, "title", kOwnReelWhat);
    r.videoUrl = ReelRead::requiredText(m, "videoUrl", kOwnReelWhat);
    r.thumbnailUrl = ReelRead::text(m, "thumbnailUrl", kOwnReelWhat);
    r.durationSeconds = ReelRead::number(m, "durationSeconds", kOwnReelWhat).value_or(0);
    r.status = ReelRead::text(m, "status", kOwnReelWhat).value_or(QStringLiteral("PENDING"));
    r.rejectionReason = ReelRead::text(m, "rejectionReason", kOwnReelWhat);
    r.viewCount = ReelRead::number(m, "viewCount", kOwnReelWhat).value_or(0);
    r.createdAt = ReelRead::text(m, "createdAt", kOwnReelWhat).value_or(QString());
    r.description = ReelRead::text(m, "description", kOwnReelWhat);
    // Unlike the text fields around it, a mistyped tag list does not fail the reel; it comes out
    // empty.
    r.tags = ownReelTags(m.value(u"tags"));
    r.pinnedAt = ReelRead::text(m, "pinnedAt", kOwnReelWhat);
    r.editedAt = ReelRead::text(m, "editedAt", kOwnReelWhat);
    r.scheduledAt = ReelRead::text(m, "scheduledAt", kOwnReelWhat);
    r.isScheduled = ContractRead::isTrueOf(m.value(u"isScheduled"));
    r.ctaType = ReelRead::text(m, "ctaType", kOwnReelWhat).value_or(QStringLiteral("NONE"));
    r.ctaTargetId = ReelRead::text(m, "ctaTargetId", kOwnReelWhat);
    r.madeFromProduct = ContractRead::isTrueOf(m.value(u"madeFromProduct"));
    return r;
}

// The target id alone is not enough, because it belongs to whatever the type says: a target under
// the type "NONE" gives no product. An empty target counts as none too, so a returned id has at
// least one character.
std::optional<QString> MyUserReel::linkedProductId() const {
    if (ctaType == QLatin1String("DEAL_TEMPLATE") && ctaTargetId && !ctaTargetId->isEmpty()) return ctaTargetId;
    return std::nullopt;
}

MyUserReelsPage MyUserReelsPage::fromJson(const json::Object& data) {
    MyUserReelsPage page;
    page.reels = ContractRead::listOf(data.value(u"reels"), &MyUserReel::fromJson);
    return page;
}

MyUserReelAnalytics MyUserReelAnalytics::fromJson(const json::Object& m) {
    MyUserReelAnalytics a;
    a.viewCount = ownReelFigure(m, "viewCount");
    // Absent and null leave the rate at its default of 0.0, while any other value that is not a
    // number fails the read of all the figures.
    if (const json::Value* rate = m.find("completionRate"); rate && !rate->isNull()) {
        if (!rate->isNumber()) throw ReelFormatError("MyUserReelAnalytics.completionRate must be a number");
        a.completionRate = rate->toDouble().value_or(0.0);
    }
    a.saveCount = ownReelFigure(m, "saveCount");
    a.likeCount = ownReelFigure(m, "likeCount");
    a.commentCount = ownReelFigure(m, "commentCount");
    a.shareCount = ownReelFigure(m, "shareCount");
    a.repostCount = ownReelFigure(m, "repostCount");
    a.ctaClickCount = ownReelFigure(m, "ctaClickCount");
    a.dealsOpened = ownReelFigure(m, "dealsOpened");
    a.dealsCompleted = ownReelFigure(m, "dealsCompleted");
    a.salesMinor = ownReelWholeFromText(m.value(u"salesMinor"));
    // A missing or unreadable count becomes 0, so the place or interest stays in its list instead
    // of being dropped.
    const auto count = [](const json::Object& item) { return ContractRead::clampedWholeOf(item.value(u"count")).value_or(0); };
    a.topPlaces = ownReelKeyedList<ReelPlaceCount>(m.value(u"topPlaces"), "code",
                                            [&](QString code, const json::Object& item) { return ReelPlaceCount{code, count(item)}; });
    a.topInterests = ownReelKeyedList<ReelInterestCount>(m.value(u"topInterests"), "category", [&](QString category, const json::Object& item) {
        return ReelInterestCount{category, count(item)};
    });
    a.tips = ownReelKeyedList<ReelAnalyticsTip>(m.value(u"tips"), "code", [](QString code, const json::Object& item) {
        const json::Value& v = item.value(u"value");
        // A tip without a numeric value keeps an empty optional, so it can be told apart from a
        // tip whose value is 0.
        return ReelAnalyticsTip{code, v.isNumber() ? v.toDouble() : std::nullopt};
    });
    return a;
}

// All three keys are present in the body whatever the input, so an empty tag list is sent as an
// empty array. A title of "  Hi " becomes "Hi"; tags go out as given, without trimming.
// Description comes first and title last, and both are QString, so swapping them still compiles.
json::Object myUserReelEditBody(const QString& description, const QStringList& tags, const QString& title) {
    const auto textOrNull = [](const QString& s) { return s.trimmed().isEmpty() ? json::Value() : json::Value(s.trimmed()); };
    json::Array tagList;
    for (const QString& t : tags) tagList.emplace_back(t);
    return json::Object{{QStringLiteral("title"), textOrNull(title)},
                        {QStringLiteral("description"), textOrNull(description)},
                        {QStringLiteral("tags"), json::Value(std::move(tagList))}};
}

}  // namespace feed
