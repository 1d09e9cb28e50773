/*
 * Keeps unfinished reels on disk, one folder per draft under a common root, holding draft.json and
 * the draft's own copies of its media. Saving copies the media in first and writes the JSON last,
 * so the paths it records point at files already in place. Listing trusts nothing it reads: a
 * folder counts only if its name, JSON, id and media paths agree, and others are passed over.
 * Removal resolves the folder again and deletes it only when it lies directly under the root.
 * Failures surface as ReelDraftError.
 */
#include "app/features/reels/upload/reel_draft_store.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSet>
#include <QStandardPaths>

#include <algorithm>

namespace {

json::Value draftOpt(const std::optional<QString>& v) { return v ? json::Value(*v) : json::Value(); }
json::Value draftOptNum(const std::optional<qint64>& v) { return v ? json::Value(*v) : json::Value(); }

// An absent key and a null both mean "not set"; a value of another type throws, which makes the
// whole draft unreadable rather than dropping one field.
std::optional<QString> draftText(const json::Object& m, const char* key) {
    const json::Value* v = m.find(key);
    if (!v || v->isNull()) return std::nullopt;
    if (!v->isString()) throw ReelDraftError(std::string("draft ") + key + " is not a text");
    return v->toString();
}

std::optional<qint64> draftNumber(const json::Object& m, const char* key) {
    const json::Value* v = m.find(key);
    if (!v || v->isNull()) return std::nullopt;
    if (!v->isNumber()) throw ReelDraftError(std::string("draft ") + key + " is not a number");
    if (auto i = v->toInt64()) return *i;
    // Numbers that do not read as an integer are cut toward zero, so 12.7 gives 12 and -3.9 gives
    // -3. The bound is checked before the cast because converting an infinite or oversized double
    // to an integer is undefined.
    const std::optional<double> d = v->toDouble();
    if (!d || !std::isfinite(*d) || std::abs(*d) > 9.0e15) throw ReelDraftError(std::string("draft ") + key + " is out of range");
    return qint64(std::trunc(*d));
}

// The extension of the file's own name, from its last "."; nothing when it has none.
QString draftExtension(const QString& path) {
    const QString name = QFileInfo(path).fileName();
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? QString() : name.mid(dot);
}

// Canonical folder path of a draft, or nothing when it is not a direct child of the root.
std::optional<QString> draftFolderInside(const QString& root, const QString& id) {
    // The id is checked before it is joined to the root; the pattern admits no slash or dot, so an
    // id like ".." cannot lead out.
    if (!isReelDraftId(id)) return std::nullopt;
    const QString canonicalRoot = QFileInfo(root).canonicalFilePath();
    const QFileInfo folder(root + u'/' + id);
    if (canonicalRoot.isEmpty() || !folder.exists()) return std::nullopt;
    const QString canonical = folder.canonicalFilePath();
    // Resolving links first means a folder that is a link to somewhere else ends up with a
    // different parent and is refused.
    if (canonical.isEmpty() || QFileInfo(canonical).dir().canonicalPath() != canonicalRoot) return std::nullopt;
    return canonical;
}

// True when `path` names a plain file (no link) directly inside `folder`, spelled as the
// store writes it: the folder, "/", and a bare name.
bool draftFileIn(const QString& folder, const QString& path) {
    // The character after the folder must be the slash: for folder /r/d1, the path
    // /r/d12/video.mp4 shares the prefix but is rejected here.
    if (path.size() <= folder.size() + 1 || !path.startsWith(folder) || path[folder.size()] != u'/') return false;
    const QStringView name = QStringView(path).mid(folder.size() + 1);
    if (name.contains(u'/') || name == u"." || name == u"..") return false;
    const QFileInfo f(path);
    return !f.isSymLink() && f.isFile();
}

}  // namespace

bool isReelDraftId(const QString& id) {
    static const QRegularExpression rule(QStringLiteral("^d[0-9]{1,24}$"));
    return rule.match(id).hasMatch();
}

QString newReelDraftId() {
    // Milliseconds times 1000 gives 16 digits for present-day clocks, well within the 24 that
    // isReelDraftId accepts.
    return QStringLiteral("d") + QString::number(QDateTime::currentDateTimeUtc().toMSecsSinceEpoch() * 1000);
}

QString reelDraftTimeText(const QDateTime& t) {
    const QDateTime local = t.toLocalTime();
    // Local time is written without an offset, for example a time part of T09:05:00.007, and
    // fromJson reads such a text back as local time.
    return local.date().toString(Qt::ISODate) + u'T' + local.time().toString(QStringLiteral("HH:mm:ss.zzz"));
}

json::Object ReelDraft::toJson() const {
    // Unset fields are written as null, which draftText and draftNumber read back as not set. The
    // key names must stay in step with fromJson.
    json::Array photos;
    for (const QString& p : photoPaths) photos.push_back(json::Value(p));
    return json::Object{{"id", id},
                        {"savedAt", reelDraftTimeText(savedAt)},
                        {"videoPath", draftOpt(videoPath)},
                        {"photoPaths", json::Value(std::move(photos))},
                        {"durationSeconds", durationSeconds},
                        {"title", draftOpt(title)},
                        {"description", draftOpt(description)},
                        {"tags", draftOpt(tags)},
                        {"category", draftOpt(category)},
                        {"placeCode", draftOpt(placeCode)},
                        {"postKind", draftOpt(postKind)},
                        {"template", draftOpt(templateCode)},
                        {"overlayText", draftOpt(overlayText)},
                        {"overlayPos", draftOpt(overlayPos)},
                        {"seriesId", draftOpt(seriesId)},
                        {"trimStart", draftOptNum(trimStart)},
                        {"trimEnd", draftOptNum(trimEnd)},
                        {"coverMs", draftOptNum(coverMs)}};
}

// Only the id is required. Optional fields of a wrong type throw, while photoPaths is lenient: a
// value that is no array gives no photos, and entries that are not texts are dropped.
ReelDraft ReelDraft::fromJson(const json::Object& m) {
    ReelDraft d;
    const json::Value& id = m.value(u"id");
    if (!id.isString()) throw ReelDraftError("draft id is not a text");
    d.id = id.toString();
    const std::optional<QString> saved = draftText(m, "savedAt");
    d.savedAt = saved ? QDateTime::fromString(*saved, Qt::ISODateWithMs) : QDateTime();
    // A missing or unreadable time becomes the moment of reading, so such a draft sorts among the
    // newest.
    if (!d.savedAt.isValid()) d.savedAt = QDateTime::currentDateTime();
    d.videoPath = draftText(m, "videoPath");
    if (const json::Value& photos = m.value(u"photoPaths"); photos.isArray())
        for (const auto& p : photos.toArray())
            if (p.isString()) d.photoPaths << p.toString();
    d.durationSeconds = draftNumber(m, "durationSeconds").value_or(0);
    d.title = draftText(m, "title");
    d.description = draftText(m, "description");
    d.tags = draftText(m, "tags");
    d.category = draftText(m, "category");
    d.placeCode = draftText(m, "placeCode");
    d.postKind = draftText(m, "postKind");
    d.templateCode = draftText(m, "template");
    d.overlayText = draftText(m, "overlayText");
    d.overlayPos = draftText(m, "overlayPos");
    d.seriesId = draftText(m, "seriesId");
    d.trimStart = draftNumber(m, "trimStart");
    d.trimEnd = draftNumber(m, "trimEnd");
    d.coverMs = draftNumber(m, "coverMs");
    return d;
}

QString defaultReelDraftRoot() {
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/zenvar_drafts");
}

QString ReelDraftStore::root() const {
    const QString r = root_();
    // mkpath also succeeds when the folder already exists, so every call may go through here and
    // the first one creates it.
    if (r.isEmpty() || !QDir().mkpath(r)) throw ReelDraftError("the drafts folder cannot be made");
    return r;
}

QCoro::Task<std::vector<ReelDraft>> ReelDraftStore::list() {
    const QString r = root();
    // Without this check an unreadable folder would iterate as empty and look like a member with
    // no drafts.
    if (!QFileInfo(r).isReadable()) throw ReelDraftError("the drafts folder cannot be read");
    std::vector<ReelDraft> out;
    QDirIterator it(r, QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks);
    while (it.hasNext()) {
        const QString folder = it.next();
        const QString name = it.fileName();
        if (!isReelDraftId(name)) continue;
        QFile file(folder + QStringLiteral("/draft.json"));
        if (!file.open(QIODevice::ReadOnly)) continue;
        const json::ParseResult parsed = json::parse(file.readAll());
        // One damaged draft is skipped so that it does not hide the others.
        if (!parsed.ok() || !parsed.value.isObject()) continue;
        ReelDraft d;
        try {
            d = ReelDraft::fromJson(parsed.value.toObject());
        } catch (const std::exception&) {
            continue;
        }
        // Removal finds the folder by id, so a draft whose id differs from its folder's name would
        // act on another folder.
        if (d.id != name) continue;
        QStringList media;
        if (d.videoPath) media << *d.videoPath;
        media << d.photoPaths;
        if (media.isEmpty()) continue;
        // Media must be the draft's own copies: a hand-edited path elsewhere is not opened.
        if (!std::all_of(media.cbegin(), media.cend(), [&](const QString& p) { return draftFileIn(folder, p); })) continue;
        out.push_back(std::move(d));
    }
    // Newest first; drafts with equal times keep the order in which they were found.
    std::stable_sort(out.begin(), out.end(), [](const ReelDraft& a, const ReelDraft& b) { return a.savedAt > b.savedAt; });
    co_return out;
}

QCoro::Task<ReelDraft> ReelDraftStore::save(ReelDraft draft) {
    if (!isReelDraftId(draft.id)) throw ReelDraftError("a draft id is \"d\" and digits");
    const QString folder = root() + u'/' + draft.id;
    if (!QDir().mkpath(folder)) throw ReelDraftError("the draft folder cannot be made");
    const QString prefix = folder + u'/';
    // Copies already in the folder stay where they are; a new copy never takes their name.
    QSet<QString> taken;
    // All kept copies are gathered before anything is placed, because a new file handled early
    // could otherwise overwrite one that appears later in the list.
    if (draft.videoPath && draft.videoPath->startsWith(prefix)) taken.insert(*draft.videoPath);
    for (const QString& p : draft.photoPaths)
        if (p.startsWith(prefix)) taken.insert(p);
    const auto place = [&](const QString& source, const QString& base) -> QString {
        if (source.startsWith(prefix)) return source;
        const QString ext = draftExtension(source);
        QString target = prefix + base + ext;
        // If photo1.jpg was kept but now comes first, a new .jpg in second place also wants
        // photo1.jpg and becomes photo1_2.jpg.
        for (int n = 2; taken.contains(target); ++n) target = prefix + base + u'_' + QString::number(n) + ext;
        taken.insert(target);
        // A source that reaches the target by another spelling or a link is the same file, and
        // removing the target would destroy it. The existence test is needed because two missing
        // files both have an empty canonical path and would compare equal.
        if (QFileInfo(source).canonicalFilePath() == QFileInfo(target).canonicalFilePath() && QFileInfo(target).exists())
            return target;
        // QFile::copy does not overwrite, so a leftover from an earlier save has to go first.
        QFile::remove(target);
        if (!QFile::copy(source, target)) throw ReelDraftError("a media file cannot be copied into the draft");
        return target;
    };
    ReelDraft stored = draft;
    stored.savedAt = QDateTime::currentDateTime();
    if (draft.videoPath) stored.videoPath = place(*draft.videoPath, QStringLiteral("video"));
    // The list is refilled in the draft's order, with each source replaced by its path in the
    // folder.
    stored.photoPaths.clear();
    for (qsizetype i = 0; i < draft.photoPaths.size(); ++i)
        stored.photoPaths << place(draft.photoPaths[i], QStringLiteral("photo") + QString::number(i));
    // Read back as a stored draft is read, then written in one step.
    stored = ReelDraft::fromJson(stored.toJson());
    // QSaveFile writes to a temporary file and replaces the target on commit, so a failed write
    // leaves the previous draft.json intact.
    QSaveFile out(prefix + QStringLiteral("draft.json"));
    if (!out.open(QIODevice::WriteOnly) || out.write(json::serialize(json::Value(stored.toJson()))) < 0 || !out.commit())
        throw ReelDraftError("the draft cannot be written");
    co_return stored;
}

QCoro::Task<> ReelDraftStore::remove(QString id) {
    const QString r = root();
    const std::optional<QString> folder = draftFolderInside(r, id);
    // An unknown or malformed id ends quietly, so removing a draft twice is no error.
    if (!folder) co_return;
    if (!QDir(*folder).removeRecursively()) throw ReelDraftError("the draft cannot be removed");
}

const di::Provider<std::shared_ptr<ReelDraftStore>> reelDraftStoreProvider{
    "reelDraftStoreProvider", [](di::Ref&) { return std::make_shared<ReelDraftStore>(defaultReelDraftRoot); }};

const di::FutureProvider<std::vector<ReelDraft>> reelDraftsProvider{
    "reelDraftsProvider",
    [](di::Ref& ref) {
        // The store is a parameter, not a capture: the lambda object is gone once the call
        // returns, while parameters live in the coroutine's frame until it finishes.
        return [](std::shared_ptr<ReelDraftStore> store) -> QCoro::Task<std::vector<ReelDraft>> {
            co_return co_await store->list();
        }(ref.watch(reelDraftStoreProvider));
    },
    true};
