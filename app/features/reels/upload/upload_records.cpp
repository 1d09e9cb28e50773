/*
 * Turns the fields of a new post into the JSON bodies the server is sent, and reads library sounds
 * back from its JSON. Both body builders start from an empty object, write an optional field only
 * when it holds something, and finish by copying in the creator extras. They share the same small
 * helpers, so a clip and a photo post mark an absent field alike: its key is left out. The
 * remaining functions turn typed tags, dates and durations into lists and text without keeping
 * anything between calls except a compiled pattern.
 */
#include "app/features/reels/upload/upload_records.h"
#include "app/core/contracts/contract_read.h"

#include <QRegularExpression>
#include <QTimeZone>

namespace {


// An unset value leaves the key out instead of writing null. A set but empty string is still
// written, so a caller with nothing to say must leave the optional unset.
void uploadPutOpt(json::Object& o, const char* key, const std::optional<QString>& v) {
    if (v) o.insert(QString::fromLatin1(key), *v);
}

json::Value uploadTagList(const QStringList& tags) {
    json::Array a;
    for (const QString& t : tags) a.push_back(json::Value(t));
    return json::Value(std::move(a));
}

// The extras land at the top level of the body, not in an object of their own, so their keys must
// stay different from those the two body builders write.
void uploadAddExtras(json::Object& body, const ReelCreatorExtras& extras) {
    const json::Object e = extras.toJson();
    for (const auto& [k, v] : e) body.insert(k, v);
}

}  // namespace

json::Object ReelCreatorExtras::toJson() const {
    json::Object o;
    const QString overlay = overlayText.value_or(QString()).trimmed();
    if (!overlay.isEmpty()) {
        o.insert(QStringLiteral("overlayText"), overlay);
        // An overlay without a chosen position still sends this key, with a default value, unlike
        // the fields below, whose keys are dropped when unset.
        o.insert(QStringLiteral("overlayPos"), overlayPos ? json::Value(*overlayPos) : json::Value());
    }
    uploadPutOpt(o, "coverKey", coverKey);
    uploadPutOpt(o, "replyToReelId", replyToReelId);
    uploadPutOpt(o, "seriesId", seriesId);
    uploadPutOpt(o, "soundId", soundId);
    return o;
}

// Follows the conditions of toJson: overlayPos is not counted, because a position without overlay
// text is not written. A field added to one must be added to the other.
bool ReelCreatorExtras::isEmpty() const {
    return overlayText.value_or(QString()).trimmed().isEmpty() && !coverKey && !replyToReelId && !seriesId && !soundId;
}

// Converting first makes the text end in Z whatever zone the value carries: 18:00 at UTC+2 gives
// 16:00:00.000Z.
QString reelUtcText(const QDateTime& t) { return t.toUTC().toString(Qt::ISODateWithMs); }

json::Object reelCommitBody(const QString& objectKey, const ReelCommitFields& f) {
    json::Object b;
    b.insert(QStringLiteral("objectKey"), objectKey);
    uploadPutOpt(b, "title", f.title);
    b.insert(QStringLiteral("durationSeconds"), f.durationSeconds);
    // The declarations are fixed: the member is not asked.
    b.insert(QStringLiteral("contentPolicyAccepted"), true);
    b.insert(QStringLiteral("containsMusic"), false);
    b.insert(QStringLiteral("containsNudity"), false);
    // A description of white space alone counts as none; the title above is sent as it was given.
    if (f.description && !f.description->trimmed().isEmpty()) b.insert(QStringLiteral("description"), f.description->trimmed());
    if (!f.tags.isEmpty()) b.insert(QStringLiteral("tags"), uploadTagList(f.tags));
    if (f.publishAt) b.insert(QStringLiteral("scheduledAt"), reelUtcText(*f.publishAt));
    uploadPutOpt(b, "category", f.category);
    uploadPutOpt(b, "placeCode", f.placeCode);
    uploadPutOpt(b, "postKind", f.postKind);
    uploadPutOpt(b, "testimonialTradeId", f.testimonialTradeId);
    uploadAddExtras(b, f.extras);
    return b;
}

json::Object reelPhotoPostBody(const QStringList& imageKeys, const ReelPhotoFields& f) {
    json::Object b;
    b.insert(QStringLiteral("imageKeys"), uploadTagList(imageKeys));
    uploadPutOpt(b, "title", f.title);
    if (f.description && !f.description->trimmed().isEmpty()) b.insert(QStringLiteral("description"), f.description->trimmed());
    if (!f.tags.isEmpty()) b.insert(QStringLiteral("tags"), uploadTagList(f.tags));
    uploadPutOpt(b, "category", f.category);
    uploadPutOpt(b, "placeCode", f.placeCode);
    uploadPutOpt(b, "postKind", f.postKind);
    if (f.publishAt) b.insert(QStringLiteral("scheduledAt"), reelUtcText(*f.publishAt));
    uploadAddExtras(b, f.extras);
    return b;
}

ReelSound ReelSound::fromJson(const json::Object& m) {
    static const char* what = "ReelSound";
    ReelSound s;
    // Only the id is demanded; the other fields fall back to empty text or 0 when the reader
    // yields nothing.
    s.id = ReelRead::requiredText(m, "id", what);
    s.title = ReelRead::text(m, "title", what).value_or(QString());
    s.audioUrl = ReelRead::text(m, "audioUrl", what).value_or(QString());
    s.durationSeconds = ReelRead::number(m, "durationSeconds", what).value_or(0);
    s.useCount = ReelRead::number(m, "useCount", what).value_or(0);
    return s;
}

SoundMomentsPage SoundMomentsPage::fromJson(const json::Object& data) {
    const json::Value& sound = data.value(u"sound");
    // Checked before toObject, so a wrong shape ends in an error that names the field.
    if (!sound.isObject()) throw ReelFormatError("SoundMomentsPage.sound must be an object");
    SoundMomentsPage p;
    p.sound = ReelSound::fromJson(sound.toObject());
    p.reels = ContractRead::listOf(data.value(u"reels"), &FeedReel::fromJson);
    p.total = ReelRead::number(data, "total", "SoundMomentsPage").value_or(0);
    return p;
}

QStringList parseTagInput(const QString& text) {
    // The plus makes a run of separators one split point, so "a1, b2" has no empty piece between
    // its tags.
    static const QRegularExpression split(QStringLiteral("[,\u060C\\s]+"));
    QStringList out;
    for (const QString& raw : text.split(split, Qt::SkipEmptyParts)) {
        QString piece = raw;
        qsizetype hashes = 0;
        while (hashes < piece.size() && piece[hashes] == u'#') ++hashes;
        // Only leading hashes go: "##Food" becomes "food", while "a#b" keeps its inner one.
        piece = piece.mid(hashes).trimmed().toLower();
        // Length and repeats are judged on the finished piece: "#a" is too short, and "Food #food"
        // gives one tag.
        if (piece.size() < 2 || piece.size() > 30 || out.contains(piece)) continue;
        out << piece;
        // The limit counts kept tags, so rejected pieces do not use it up.
        if (out.size() == 10) break;
    }
    return out;
}

QString reelWhenLabel(const QDateTime& local) {
    const QDateTime t = local.toLocalTime();
    return QStringLiteral("%1/%2/%3  %4:%5")
        .arg(t.date().day())
        .arg(t.date().month())
        .arg(t.date().year(), 4, 10, QChar(u'0'))
        .arg(t.time().hour(), 2, 10, QChar(u'0'))
        .arg(t.time().minute(), 2, 10, QChar(u'0'));
}

QString reelMmss(qint64 seconds) {
    if (seconds < 0) seconds = 0;
    // There is no hours part: 3725 seconds give 62:05. A negative count shows as 0:00.
    return QStringLiteral("%1:%2").arg(seconds / 60).arg(seconds % 60, 2, 10, QChar(u'0'));
}
