/*
 * Takes a reel from the filled-in form to a published post. Setters write form_ and report through
 * changed(), which reaches the screen by way of ui_. submit() copies the services, callbacks and
 * ids it needs, prepares the clip, waits for the controller's job, and then passes the job's last
 * state to the product-link and draft clean-up steps. The free coroutines hold shared services and
 * copied callbacks, and those that touch the flow hold it weakly and lock it after a wait, so work
 * can finish once the screen has gone. Because of weak_from_this(), a shared_ptr must own the flow
 * before start(), loadCover(), createSeries(), submit() or saveDraft() is called.
 */
#include "app/features/reels/upload/reel_upload_flow.h"

#include <QFile>
#include <QFileInfo>
#include <QTimeZone>

#include "app/core/l10n/runtime_localizations.h"
#include "app/features/reels/upload/clip_product_link.h"

namespace {

QString flowTr(const char* ar, const char* en) { return tr2(QString::fromUtf8(ar), QString::fromUtf8(en)); }

// Blank text becomes "no value": "   " leaves a field unset, while " tea " is sent as "tea".
std::optional<QString> flowNonEmpty(const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty()) return std::nullopt;
    return t;
}

// Uploads the voice-over when there is one, then has the server mix; the mixed clip's key.
QCoro::Task<QString> flowMixStep(std::shared_ptr<ReelSoundsRepository> sounds, std::optional<QString> soundId,
                                 std::optional<QString> voice, int clipVolume, int soundVolume, QString key) {
    // Stays empty when a nasheed is mixed without a voice take. If the voice upload throws, the
    // exception leaves this step before any mix is requested.
    std::optional<QString> voiceKey;
    if (voice) {
        auto upload = sounds->uploadVoice(*voice);
        voiceKey = co_await std::move(upload);
    }
    auto awaited22 = sounds->mix(ReelMixRequest{key, soundId, voiceKey, clipVolume, soundVolume});
    co_return co_await std::move(awaited22);
}

// Uploads the photos one at a time so the keys keep the order of the paths. The first unreadable
// file or failed upload throws, and publishPhotos is then not reached. The parameters are taken by
// value because they must live in the coroutine's frame across the waits.
QCoro::Task<UserReelCommitResult> flowPhotoJob(std::shared_ptr<ReelCreatorTools> creator, QStringList paths,
                                               ReelPhotoFields fields, ReelProgress progress) {
    QStringList keys;
    const qsizetype n = paths.size();
    for (qsizetype i = 0; i < n; ++i) {
        QFile f(paths[i]);
        if (!f.open(QIODevice::ReadOnly)) throw std::runtime_error("a photo cannot be read");
        auto awaited23 = creator->uploadImage(f.readAll());
        keys << co_await std::move(awaited23);
        // The extra one in the divisor leaves room for the publish call: three photos report 0.25,
        // 0.5 and 0.75, not 1.0 while the post is still to be made.
        progress(double(i + 1) / double(n + 1));
    }
    auto awaited24 = creator->publishPhotos(keys, fields);
    co_return co_await std::move(awaited24);
}

// After a job: a continued draft is deleted once its post is done, whether or not the
// screen is still there (failures ignored).
QCoro::Task<> flowAfterPublish(std::shared_ptr<ReelDraftStore> drafts, std::function<void()> draftsChanged,
                               std::function<void()> myReelsChanged, std::optional<QString> draftId,
                               std::optional<UserReelUploadState> last) {
    // Any end other than done keeps the draft, so the member can open it again.
    if (!last || !std::holds_alternative<UserReelUploadDone>(*last)) co_return;
    // Comes before the draft removal so that a slow or failing removal does not hold back the
    // reload of the member's clips.
    if (myReelsChanged) myReelsChanged();
    if (!draftId || !drafts) co_return;
    try {
        auto awaited25 = drafts->remove(*draftId);
        co_await std::move(awaited25);
    } catch (...) {
    }
    // Also runs after a failed removal, since the catch above swallows the error.
    if (draftsChanged) draftsChanged();
}

// Puts the chosen product into the clip just published; runs on its own, so the result shows
// at once, and finishes even when the screen has gone.
QCoro::Task<> flowLinkAfterPublish(std::shared_ptr<MerchantStoreRepository> store, QString reelId, QString productId,
                                   std::function<void()> myReelsChanged, std::weak_ptr<ReelUploadFlow> flow) {
    try {
        auto write = store->setUserReelDeal(QStringLiteral("DEAL_TEMPLATE"), reelId, productId,
                                            clip_link::dealLabel());
        co_await std::move(write);
        if (myReelsChanged) myReelsChanged();
    } catch (...) {
        // The flow is needed just for this message. If it has gone, the failure passes silently
        // and the clip stays published without its product.
        if (auto f = flow.lock())
            f->say(flowTr("نُشر المقطع، لكن تعذّر ربط المنتج. اربطه من «مقاطعي».",
                          "The clip is published, but the product could not be linked. Link it from «My clips»."));
    }
}

// Decides whether a link is due: it takes a chosen product, a store, and a done state whose reel
// has an id. In every other case it returns without a message.
void flowStartLink(const ReelUploadServices& s, const std::optional<MerchantProduct>& product,
                   const std::optional<UserReelUploadState>& last, std::weak_ptr<ReelUploadFlow> flow) {
    if (!product || !s.store || !last) return;
    const auto* done = std::get_if<UserReelUploadDone>(&*last);
    if (!done || done->reel.id.isEmpty()) return;
    // The returned task is dropped, not awaited. A QCoro task starts at once and runs on by
    // itself, and its arguments are copied into its frame, so the references passed to this
    // function may end before it does.
    flowLinkAfterPublish(s.store, done->reel.id, product->id, s.myReelsChanged, std::move(flow));
}

}  // namespace

namespace reel_upload {

QString videoTypeOf(const QString& path) {
    return path.toLower().endsWith(QStringLiteral(".webm")) ? QStringLiteral("video/webm") : QStringLiteral("video/mp4");
}

// The limit itself is accepted: 104857600 bytes pass and one byte more gives "size". An unknown
// length arrives as 0 and gives "unreadable", even when the file is also too large.
std::optional<QString> mediaError(qint64 seconds, qint64 bytes) {
    if (seconds <= 0) return QStringLiteral("unreadable");
    if (bytes > kReelMaxVideoBytes) return QStringLiteral("size");
    return std::nullopt;
}

// Counts in units of 1024 * 1024 bytes with one decimal, so the upload limit of 104857600 reads
// "100.0".
QString megabytes(qint64 bytes) { return QString::number(double(bytes) / 1048576.0, 'f', 1); }

// Every key other than "size" gets the unreadable text, so a new key in mediaError() needs its own
// branch here.
QString mediaErrorText(const QString& key) {
    if (key == QLatin1String("size")) return flowTr("حجم الملف أكبر من الحد المسموح.", "The file is larger than the allowed limit.");
    return flowTr("تعذّرت قراءة هذا الفيديو. جرّب ملفًا آخر.", "Couldn't read this video. Try another file.");
}

// Codes with their own text return it whatever the mode. The two general codes break out of the
// switch, and photoMode then picks between the post and the clip wording.
QString errorText(UserReelErrorCode code, bool photoMode) {
    switch (code) {
    case UserReelErrorCode::kycRequired:
        return flowTr("تعذّر فتح النشر لهذا الحساب على الخادم الحالي. حدّث الخدمة وحاول مرة أخرى.",
                      "Publishing could not be opened for this account on the current server. Update the service and try again.");
    case UserReelErrorCode::quotaExceeded:
        return flowTr("وصلت إلى الحد اليومي لرفع المقاطع. عد غدًا!", "You reached today's upload limit. Come back tomorrow!");
    case UserReelErrorCode::durationTooLong:
        return flowTr("المقطع أطول من الحد المسموح.", "The video is longer than the allowed limit.");
    case UserReelErrorCode::featureOff:
        return flowTr("رفع المقاطع غير مفعّل حاليًا.", "Moment uploads aren't enabled right now.");
    case UserReelErrorCode::uploadFailed:
    case UserReelErrorCode::unknown:
        break;
    }
    if (photoMode) return flowTr("تعذّر صنع المنشور الآن. حاول بعد قليل.", "Couldn't make the post right now. Try again shortly.");
    return flowTr("تعذّر رفع المقطع. تأكد من اتصالك وحاول مرة أخرى.", "Upload failed. Check your connection and try again.");
}

// The scheduled flag alone is not enough: without a time that parses as an ISO date, the result
// falls back to live or review according to `published`.
ReelResultKind resultKind(const MyUserReel& reel, bool published) {
    if (reel.isScheduled && reel.scheduledAt && QDateTime::fromString(*reel.scheduledAt, Qt::ISODateWithMs).isValid())
        return ReelResultKind::scheduled;
    return published ? ReelResultKind::live : ReelResultKind::review;
}

// Both ends are calendar days in the zone of `now`, with the last one 60 days on: from 1 March the
// picker reaches 30 April.
std::pair<QDate, QDate> scheduleWindow(const QDateTime& now) { return {now.date(), now.addDays(60).date()}; }

std::optional<QDateTime> scheduleCandidate(QDate day, QTime time, const QDateTime& now) {
    // Seconds are cut off and the zone is taken from `now`, so both sides of the comparison are on
    // the same clock. At 14:30:20 a choice of 14:30 means 14:30:00, which has passed and gives
    // nothing, while 14:31 is accepted.
    const QDateTime candidate(day, QTime(time.hour(), time.minute()), now.timeZone());
    if (candidate.isValid() && candidate > now) return candidate;
    return std::nullopt;
}

// Built once on first use and kept for the program's life, so references to its rows stay valid.
// Order matters at the end: the last row serves as the fallback for unknown codes, so a row
// appended after it changes what they show.
const std::vector<Template>& templates() {
    static const std::vector<Template> rows{
        {"PRODUCT", "SHOPPING", "عرض منتج", "Product", "صوّر المنتج من كلّ جهة، وقل سعره في أوّل ثلاث ثوانٍ.",
         "Film the product from every side and say its price in the first three seconds."},
        {"BEFORE_AFTER", "BUSINESS", "قبل وبعد", "Before & after", "ابدأ بالحال قبل، واكشف النتيجة في النهاية.",
         "Start with the before, reveal the result at the end."},
        {"SERVICE", "BUSINESS", "شرح خدمة", "Service", "ثلاث خطوات: المشكلة، ثم ما تفعله، ثم النتيجة.",
         "Three steps: the problem, what you do, the result."},
        {"PRO_TIP", "EDUCATION", "نصيحة مهنية", "Pro tip", "نصيحة واحدة واضحة في أقلّ من ثلاثين ثانية.",
         "One clear tip in under thirty seconds."},
        {"DAILY", "ENTERTAINMENT", "يومي", "My day", "لحظة من يومك كما هي.", "A moment of your day, as it is."},
        {"KITCHEN", "COOKING", "مطبخ", "Kitchen", "المكوّنات أوّلًا، ثم الخطوات، ثم الطبق.",
         "Ingredients first, then the steps, then the dish."},
        {"TRIP", "TRAVEL", "رحلة", "Trip", "قل اسم المكان في البداية.", "Say the name of the place at the start."},
        {"LEARN", "EDUCATION", "تعلّم شيئًا", "Learn something", "علّم شيئًا واحدًا يحتاجه الناس.", "Teach one thing people need."},
        {"CRAFT", "BUSINESS", "حِرفة", "Craft", "أرِ يديك وهي تعمل، من البداية إلى القطعة النهائية.",
         "Show your hands at work, from start to the finished piece."},
    };
    return rows;
}

namespace {
// Relies on the table not being empty, as back() has no meaning on an empty vector.
const Template& templateRow(const QString& code) {
    for (const Template& t : templates())
        if (code == QLatin1String(t.code)) return t;
    return templates().back();
}
}  // namespace

QString templateLabel(const QString& code) {
    const Template& t = templateRow(code);
    return flowTr(t.ar, t.en);
}

QString templateHint(const QString& code) {
    const Template& t = templateRow(code);
    return flowTr(t.hintAr, t.hintEn);
}

QString postKindLabel(ReelPostKind kind) {
    switch (kind) {
    case ReelPostKind::normal: return flowTr("مقطع عادي", "Regular clip");
    case ReelPostKind::buyRequest: return flowTr("طلب شراء", "Buy request");
    case ReelPostKind::opportunity: return flowTr("فرصة عمل", "Opportunity");
    case ReelPostKind::testimonial: return flowTr("شهادة عن صفقة", "Deal testimonial");
    }
    return {};
}

// No value means there is nothing to explain, as for a regular clip; the other kinds return a
// text.
std::optional<QString> postKindHint(ReelPostKind kind) {
    switch (kind) {
    case ReelPostKind::normal: return std::nullopt;
    case ReelPostKind::buyRequest:
        return flowTr("تبحث عن مورّد أو منتج؟ يردّ عليك التجّار بعروضهم في المحادثة، والعرض الذي تقبله يصير صفقة مضمونة.",
                      "Looking for a supplier or a product? Merchants answer with offers in chat, and the offer you accept becomes a guaranteed deal.");
    case ReelPostKind::testimonial:
        return flowTr("يظهر على مقطعك «صفقة حقيقية عبر Corvel» مع اسم البائع.",
                      "Your clip will show «A real deal through Corvel» with the seller's name.");
    case ReelPostKind::opportunity:
        return flowTr("تبحث عن مستقلّ أو شريك أو موزّع؟ يتواصل معك المهتمّون في المحادثة.",
                      "Looking for a freelancer, a partner or a distributor? Interested Knights reach you in chat.");
    }
    return std::nullopt;
}

}  // namespace reel_upload

// No shared_ptr owns the flow yet, so weak_from_this() would be empty here; that is why the loads
// wait for start(). The photo mode comes from the inputs first, and a draft with photos then
// switches it on.
ReelUploadFlow::ReelUploadFlow(ReelUploadServices services, ReelUploadInputs inputs, ReelUploadUi* ui)
    : s_(std::move(services)), inputs_(std::move(inputs)), ui_(ui) {
    form_.photoMode = inputs_.photos;
    if (inputs_.draft) restore(*inputs_.draft);
}

// Once a job has the voice take, the file must outlive the flow because the job may still have to
// upload it; submit() then sees to its removal.
ReelUploadFlow::~ReelUploadFlow() {
    if (!voiceHandedOff_) dropVoice();
}

// Returns a reference, so the idle state used without a controller has to be static.
const UserReelUploadState& ReelUploadFlow::uploadState() const {
    static const UserReelUploadState idle = UserReelUploadIdle{};
    return s_.controller ? s_.controller->state() : idle;
}

// ui_ is null after detachUi(), so a late result still updates the form but does not reach a
// screen that has gone.
void ReelUploadFlow::changed() {
    if (ui_) ui_->formChanged();
}

// Covers two phases in a row: `preparing` spans the trim and cover upload, before the controller
// has a job, and the controller's own state spans the rest.
bool ReelUploadFlow::busy() const {
    return form_.preparing || std::holds_alternative<UserReelUploadInProgress>(uploadState());
}

// An empty title is fine because it is simply left out; a single character is refused. Spaces at
// the ends don't count, so " a " is refused and " ab " passes.
bool ReelUploadFlow::titleAcceptable() const { return form_.title.trimmed().size() != 1; }

bool ReelUploadFlow::hasMedia() const { return form_.photoMode ? !form_.photoPaths.isEmpty() : form_.video.has_value(); }

namespace {
QCoro::Task<> flowLoadDeals(std::weak_ptr<ReelUploadFlow> flow, std::shared_ptr<ZenvarRepository> zenvar);
QCoro::Task<> flowLoadPlaces(std::weak_ptr<ReelUploadFlow> flow, std::shared_ptr<ZenvarRepository> zenvar);
QCoro::Task<> flowLoadSeries(std::weak_ptr<ReelUploadFlow> flow, std::shared_ptr<ReelCreatorTools> creator);
}  // namespace

// The loads run side by side and are not awaited. Each fills its own part of the form when it
// arrives, in whatever order that happens.
void ReelUploadFlow::start() {
    std::weak_ptr<ReelUploadFlow> self = weak_from_this();
    if (s_.zenvar) {
        auto a = flowLoadDeals(self, s_.zenvar);
        auto b = flowLoadPlaces(self, s_.zenvar);
        Q_UNUSED(a);
        Q_UNUSED(b);
    }
    if (s_.creator) {
        auto c = flowLoadSeries(self, s_.creator);
        Q_UNUSED(c);
    }
    // A restored draft carries the cover's position but not its image, so the frame is read from
    // the video again.
    if (form_.coverMs && form_.video) {
        auto d = loadCover(*form_.coverMs);
        Q_UNUSED(d);
    }
}

namespace {
// Holds the flow weakly during the fetch so that a slow server does not keep a closed screen's
// flow alive. A failure leaves the form as it was, without a message; the two loads below work the
// same way.
QCoro::Task<> flowLoadDeals(std::weak_ptr<ReelUploadFlow> flow, std::shared_ptr<ZenvarRepository> zenvar) {
    try {
        auto awaited26 = zenvar->fetchTestimonialDeals();
        auto deals = co_await std::move(awaited26);
        if (auto f = flow.lock()) {
            f->edit().testimonialDeals = std::move(deals);
            f->refresh();
        }
    } catch (...) {
    }
}

QCoro::Task<> flowLoadPlaces(std::weak_ptr<ReelUploadFlow> flow, std::shared_ptr<ZenvarRepository> zenvar) {
    try {
        auto awaited27 = zenvar->fetchPlaces();
        auto places = co_await std::move(awaited27);
        if (auto f = flow.lock()) {
            f->edit().places = std::move(places.places);
            // The member's own place is a default: a code from a draft, or one picked while the
            // fetch was running, is kept.
            if (!f->form().placeCode) f->edit().placeCode = places.mine;
            f->refresh();
        }
    } catch (...) {
    }
}

QCoro::Task<> flowLoadSeries(std::weak_ptr<ReelUploadFlow> flow, std::shared_ptr<ReelCreatorTools> creator) {
    try {
        auto awaited28 = creator->mySeries();
        auto series = co_await std::move(awaited28);
        if (auto f = flow.lock()) {
            f->edit().mySeries = std::move(series);
            f->refresh();
        }
    } catch (...) {
    }
}
}  // namespace

// Leaves the picked video and photos in the form, so switching back finds them again.
void ReelUploadFlow::setPhotoMode(bool photos) {
    form_.photoMode = photos;
    changed();
}

void ReelUploadFlow::clearLocalError() {
    form_.localError.reset();
    changed();
}

void ReelUploadFlow::applyPickedVideo(const QString& path, qint64 bytes, std::optional<qint64> seconds) {
    // A missing length is passed as 0 and so becomes "unreadable". On an error the previously
    // accepted video and its settings stay in place, and just the error key changes.
    form_.localError = reel_upload::mediaError(seconds.value_or(0), bytes);
    if (!form_.localError) {
        form_.video = path;
        // `seconds` holds a value here, since a missing one would have set localError above.
        form_.videoSeconds = *seconds;
        form_.videoBytes = bytes;
        form_.videoType = reel_upload::videoTypeOf(path);
        // The range and cover belonged to the former clip, so they start over: a 42 second clip
        // gets the range 0 to 42 and no cover.
        form_.trimStart = 0;
        form_.trimEnd = *seconds;
        form_.coverMs.reset();
        form_.coverBytes.reset();
    }
    changed();
}

void ReelUploadFlow::applyPickedPhotos(const QStringList& paths) {
    if (paths.isEmpty()) return;
    // Photos beyond the limit are dropped from the end: of 12 picked, the first 10 remain. An
    // empty pick returned earlier and left the former choice alone.
    form_.photoPaths = paths.mid(0, kReelMaxPhotos);
    changed();
}

void ReelUploadFlow::setTrim(qint64 start, qint64 end) {
    // The range is in whole seconds: 5 to 6 is accepted, 5 to 5 or a reversed range leaves the
    // former one standing.
    if (end - start < 1) return;
    form_.trimStart = start;
    form_.trimEnd = end;
    changed();
}

void ReelUploadFlow::setCoverMs(qint64 ms) {
    // Kept within the clip: for 12 seconds, 13000 becomes 12000 and a negative place becomes 0.
    form_.coverMs = std::clamp<qint64>(ms, 0, form_.videoSeconds * 1000);
    changed();
}

QCoro::Task<> ReelUploadFlow::loadCover(qint64 ms) {
    if (!form_.video) co_return;
    std::weak_ptr<ReelUploadFlow> self = weak_from_this();
    auto media = s_.media;
    // A copy, so that after the wait it can be compared with the form to tell whether another clip
    // was picked meanwhile.
    const QString video = *form_.video;
    auto awaited29 = media->frameAt(video, ms);
    std::optional<QByteArray> bytes = co_await std::move(awaited29);
    auto f = self.lock();
    // A frame for a place the cover has left since is dropped.
    if (!f || f->form_.video != video || (f->form_.coverMs && *f->form_.coverMs != ms)) co_return;
    // When no frame could be read, this clears an earlier image, and submit() then uploads no
    // cover.
    form_.coverBytes = std::move(bytes);
    changed();
}

// A known template also sets the category, for example TRIP gives TRAVEL. Clearing the template,
// or passing a code the table lacks, leaves the category as it is.
void ReelUploadFlow::chooseTemplate(const std::optional<QString>& code) {
    form_.templateCode = code;
    if (code)
        for (const auto& t : reel_upload::templates())
            if (*code == QLatin1String(t.code)) form_.category = QString::fromLatin1(t.category);
    changed();
}

void ReelUploadFlow::setPostKind(ReelPostKind kind) {
    form_.postKind = kind;
    // Preselects the first loaded deal unless one is already chosen. With no deals loaded the
    // choice stays empty, and commitFields() then sends no trade id.
    if (kind == ReelPostKind::testimonial && !form_.testimonialDeal && !form_.testimonialDeals.empty())
        form_.testimonialDeal = form_.testimonialDeals.front();
    changed();
}

void ReelUploadFlow::chooseTestimonialDeal(const QString& tradeId) {
    // An id that is not among the loaded deals leaves the former choice in place.
    for (const auto& d : form_.testimonialDeals)
        if (d.tradeId == tradeId) form_.testimonialDeal = d;
    changed();
}

QCoro::Task<> ReelUploadFlow::createSeries(QString name) {
    const QString title = name.trimmed();
    // Names shorter than two characters after trimming are ignored without a message.
    if (title.size() < 2 || !s_.creator) co_return;
    std::weak_ptr<ReelUploadFlow> self = weak_from_this();
    auto creator = s_.creator;
    try {
        auto awaited30 = creator->createSeries(title);
        KnightSeries made = co_await std::move(awaited30);
        // The flow may have been destroyed during the wait, so members are touched only after this
        // check.
        if (!self.lock()) co_return;
        // The new series goes to the front of the list and is selected at once, without loading
        // the list again.
        form_.mySeries.insert(form_.mySeries.begin(), made);
        form_.seriesId = made.id;
        changed();
    } catch (...) {
        if (!self.lock()) co_return;
        if (ui_) ui_->showMessage(flowTr("تعذّر حفظ السلسلة.", "Couldn't save the series."));
    }
}

// Deletes the take from disk as well as from the form, so it must not run while a job still needs
// the file.
void ReelUploadFlow::dropVoice() {
    if (form_.voiceFile && s_.files) s_.files->remove(*form_.voiceFile);
    form_.voiceFile.reset();
}

void ReelUploadFlow::chooseOriginalSound() {
    form_.soundMode = ReelSoundMode::original;
    form_.sound.reset();
    dropVoice();
    changed();
}

// Replaces any voice take, so the sound and the voice file are not set together. The clip's own
// sound drops to 30 to let the nasheed at 100 lead.
void ReelUploadFlow::chooseNasheed(const ReelSound& sound) {
    form_.soundMode = ReelSoundMode::nasheed;
    form_.sound = sound;
    dropVoice();
    form_.clipVolume = 30;
    form_.soundVolume = 100;
    changed();
}

void ReelUploadFlow::useVoice(const QString& file) {
    // Choosing the same take again must not go through dropVoice(), which would delete the very
    // file about to be used.
    if (form_.voiceFile != file) dropVoice();
    form_.soundMode = ReelSoundMode::voice;
    form_.voiceFile = file;
    form_.sound.reset();
    form_.clipVolume = 20;
    form_.soundVolume = 100;
    changed();
}

std::pair<qint64, qint64> ReelUploadFlow::voiceStretch() const {
    // An end below 1 means unset: a start of 5 with end 0 on a 40 second clip gives 5 to 40.
    return {form_.trimStart, form_.trimEnd < 1 ? form_.videoSeconds : form_.trimEnd};
}

ReelPostProcess ReelUploadFlow::mixer() {
    std::optional<QString> soundId;
    if (form_.soundMode == ReelSoundMode::nasheed && form_.sound) soundId = form_.sound->id;
    std::optional<QString> voice;
    if (form_.soundMode == ReelSoundMode::voice) voice = form_.voiceFile;
    // An empty function tells that there is nothing to mix.
    if (!soundId && !voice) return {};
    auto sounds = s_.sounds;
    const int clip = form_.clipVolume;
    const int vol = form_.soundVolume;
    // Everything is captured by value because the step runs later, when the form may have changed
    // or the flow may have gone.
    return [sounds, soundId, voice, clip, vol](QString key) { return flowMixStep(sounds, soundId, voice, clip, vol, std::move(key)); };
}

// Shared by clips and photo posts. Photo posts pass no cover key and withSound as false, so a
// nasheed chosen earlier in clip mode does not end up in them.
ReelCreatorExtras ReelUploadFlow::extras(std::optional<QString> coverKey, bool withSound) const {
    ReelCreatorExtras e;
    e.overlayText = flowNonEmpty(form_.overlayText);
    e.overlayPos = form_.overlayPos;
    e.coverKey = std::move(coverKey);
    if (inputs_.replyTo) e.replyToReelId = inputs_.replyTo->id;
    e.seriesId = form_.seriesId;
    if (withSound && form_.soundMode == ReelSoundMode::nasheed && form_.sound) e.soundId = form_.sound->id;
    return e;
}

ReelCommitFields ReelUploadFlow::commitFields(qint64 seconds, std::optional<QString> coverKey) const {
    ReelCommitFields f;
    f.category = form_.category;
    f.extras = extras(std::move(coverKey), true);
    f.description = flowNonEmpty(form_.description);
    f.durationSeconds = seconds;
    f.placeCode = form_.placeCode;
    // The kind is sent for these two alone. A regular clip leaves it unset, and a testimonial is
    // expressed by its trade id below.
    if (form_.postKind == ReelPostKind::buyRequest || form_.postKind == ReelPostKind::opportunity) f.postKind = wireOf(form_.postKind);
    f.publishAt = form_.scheduledAt;
    f.tags = parseTagInput(form_.tags);
    if (form_.postKind == ReelPostKind::testimonial && form_.testimonialDeal) f.testimonialTradeId = form_.testimonialDeal->tradeId;
    f.title = flowNonEmpty(form_.title);
    return f;
}

// The same form without what belongs to a clip: duration, cover, sound and testimonial deal are
// left out.
ReelPhotoFields ReelUploadFlow::photoFields() const {
    ReelPhotoFields f;
    f.category = form_.category;
    f.extras = extras(std::nullopt, false);
    f.description = flowNonEmpty(form_.description);
    f.placeCode = form_.placeCode;
    if (form_.postKind == ReelPostKind::buyRequest || form_.postKind == ReelPostKind::opportunity) f.postKind = wireOf(form_.postKind);
    f.publishAt = form_.scheduledAt;
    f.tags = parseTagInput(form_.tags);
    f.title = flowNonEmpty(form_.title);
    return f;
}

void ReelUploadFlow::setLinkProduct(std::optional<MerchantProduct> product) {
    // submit() copies the product when it starts, so a change made during a job would show on the
    // screen yet not reach the clip.
    if (busy()) return;
    form_.linkProduct = std::move(product);
    changed();
}

QCoro::Task<> ReelUploadFlow::submit() {
    // Applies the same title rule as titleAcceptable(), and the busy check keeps a second tap from
    // starting another job. Both leave silently.
    if (form_.title.trimmed().size() == 1 || busy()) co_return;
    std::weak_ptr<ReelUploadFlow> self = weak_from_this();
    // From here on the coroutine works with copies in its own frame, since `this` may be destroyed
    // during any wait below.
    auto controller = s_.controller;
    auto drafts = s_.drafts;
    auto draftsChanged = s_.draftsChanged;
    auto myReelsChanged = s_.myReelsChanged;
    auto files = s_.files;
    const std::optional<QString> draftId = form_.draftId;
    const ReelUploadServices services = s_;
    const std::optional<MerchantProduct> product = form_.linkProduct;
    std::optional<UserReelUploadState> last;

    if (form_.photoMode) {
        if (form_.photoPaths.isEmpty()) co_return;
        auto creator = s_.creator;
        const QStringList paths = form_.photoPaths;
        const ReelPhotoFields fields = photoFields();
        auto job = controller->runCustom(
            [creator, paths, fields](ReelProgress p) { return flowPhotoJob(creator, paths, fields, std::move(p)); });
        last = co_await std::move(job);
        // Started before the draft clean-up is awaited, so neither has to wait for the other.
        flowStartLink(services, product, last, self);
        auto awaited31 = flowAfterPublish(drafts, draftsChanged, myReelsChanged, draftId, last);
        co_await std::move(awaited31);
        if (auto f = self.lock()) f->changed();
        co_return;
    }

    if (!form_.video) co_return;
    // Set before the first wait so that busy() blocks another submit while the controller still
    // knows nothing of this one.
    form_.preparing = true;
    changed();
    auto media = s_.media;
    auto creator = s_.creator;
    QString file = *form_.video;
    QString type = form_.videoType;
    qint64 seconds = form_.videoSeconds;
    std::optional<QString> trimmedCopy;
    std::optional<QString> coverKey;
    try {
        // Trimming is skipped when the range covers the whole clip. For 40 seconds, 0 to 40 or an
        // unset end of 0 goes out as it is, while 5 to 40 and 0 to 30 are cut.
        const bool cut = form_.trimStart > 0 || (form_.trimEnd > 0 && form_.trimEnd < form_.videoSeconds);
        if (cut) {
            auto awaited32 = media->trim(file, int(form_.trimStart), int(form_.trimEnd), int(form_.videoSeconds));
            const auto trimmed = co_await std::move(awaited32);
            if (!self.lock()) {
                // With the flow gone nothing is published, so the fresh copy is deleted here,
                // where its path is still known.
                if (trimmed && files) files->remove(trimmed->path);
                co_return;
            }
            if (trimmed) {
                // The copy replaces path, length and type together; the length sent to the server
                // is thus that of the cut clip, and a cut .webm goes out as video/mp4. Without a
                // result all three keep the original's values.
                file = trimmed->path;
                seconds = trimmed->seconds;
                type = QStringLiteral("video/mp4");
                trimmedCopy = trimmed->path;
            } else if (ui_) {
                ui_->showMessage(flowTr("تعذّر قصّ المقطع على هذا الهاتف، فسيُنشر كاملًا.",
                                        "Couldn't trim on this phone, so the whole clip will publish."));
            }
        }
        if (form_.coverBytes && creator) {
            try {
                auto awaited33 = creator->uploadImage(*form_.coverBytes);
                coverKey = co_await std::move(awaited33);
            } catch (...) {
                coverKey.reset();  // the post goes out without a cover
            }
            if (!self.lock()) {
                // Closing during the cover upload also ends the publish, so the trimmed copy is
                // removed first.
                if (trimmedCopy && files) files->remove(*trimmedCopy);
                co_return;
            }
        }
    } catch (...) {
        if (trimmedCopy && files) files->remove(*trimmedCopy);
        if (!self.lock()) co_return;
        // Must be reset on failure too, or busy() would stay true and block publishing and saving
        // a draft.
        form_.preparing = false;
        changed();
        co_return;
    }
    // No wait lies between this line and the controller's submit, so another submit() on the same
    // thread cannot slip into the gap.
    form_.preparing = false;
    ReelVideoSubmission submission;
    submission.path = file;
    submission.contentType = type;
    submission.fields = commitFields(seconds, coverKey);
    submission.postProcess = mixer();
    const std::optional<QString> voice = form_.soundMode == ReelSoundMode::voice ? form_.voiceFile : std::nullopt;
    // Set before the job starts, so that the destructor leaves the take alone if the screen closes
    // during the upload.
    if (voice) voiceHandedOff_ = true;
    auto job = controller->submit(std::move(submission));
    changed();
    last = co_await std::move(job);
    flowStartLink(services, product, last, self);
    // Removed after success and failure alike; another try cuts a new copy from the original,
    // whose path is still in the form.
    if (trimmedCopy && files) files->remove(*trimmedCopy);
    const bool done = last && std::holds_alternative<UserReelUploadDone>(*last);
    // A sent voice-over is no longer needed; a failed job keeps it for the next try.
    if (voice && files && (done || !self.lock())) files->remove(*voice);
    auto awaited34 = flowAfterPublish(drafts, draftsChanged, myReelsChanged, draftId, last);
    co_await std::move(awaited34);
    if (auto f = self.lock()) {
        // Gives a failed job's take back to the flow, whose destructor deletes it again. After
        // success the file is already deleted, so its path is forgotten.
        if (!done) voiceHandedOff_ = false;
        else form_.voiceFile.reset();
        f->changed();
    }
}

ReelDraft ReelUploadFlow::draftFromForm(const QDateTime& now) const {
    ReelDraft d;
    // A continued draft keeps its id, which is also the one submit() removes once the post is
    // done.
    d.id = form_.draftId.value_or(newReelDraftId());
    d.savedAt = now;
    // Stores the media of the current mode alone, since restore() takes photos first whenever a
    // draft has them.
    if (!form_.photoMode && form_.video) d.videoPath = form_.video;
    if (form_.photoMode) d.photoPaths = form_.photoPaths;
    d.durationSeconds = form_.videoSeconds;
    d.title = form_.title.trimmed();
    d.description = form_.description.trimmed();
    d.tags = form_.tags.trimmed();
    d.category = form_.category;
    d.placeCode = form_.placeCode;
    // Regular and testimonial clips store no kind, which restore() reads back as normal.
    if (form_.postKind == ReelPostKind::buyRequest || form_.postKind == ReelPostKind::opportunity) d.postKind = wireOf(form_.postKind);
    d.templateCode = form_.templateCode;
    d.overlayText = form_.overlayText.trimmed();
    d.overlayPos = form_.overlayPos;
    d.seriesId = form_.seriesId;
    d.trimStart = form_.trimStart;
    d.trimEnd = form_.trimEnd;
    d.coverMs = form_.coverMs;
    return d;
}

QCoro::Task<> ReelUploadFlow::saveDraft() {
    if (!canSaveDraft() || !s_.drafts) co_return;
    std::weak_ptr<ReelUploadFlow> self = weak_from_this();
    auto drafts = s_.drafts;
    auto draftsChanged = s_.draftsChanged;
    // The draft is built before the wait, so edits made while it is being saved do not get into
    // it.
    const ReelDraft draft = draftFromForm(s_.clock ? s_.clock->now() : QDateTime::currentDateTime());
    bool saved = false;
    try {
        auto awaited35 = drafts->save(draft);
        co_await std::move(awaited35);
        saved = true;
    } catch (...) {
    }
    // Placed before the check on the flow because the drafts list has to reload even when this
    // screen has closed.
    if (saved && draftsChanged) draftsChanged();
    if (!self.lock() || !ui_) co_return;
    if (!saved) {
        ui_->showMessage(flowTr("تعذّر حفظ المسوّدة. حاول مرة أخرى.", "Couldn't save the draft. Try again."));
        co_return;
    }
    // Remembered so that a later save reuses the id and a later publish removes this draft.
    form_.draftId = draft.id;
    ui_->showMessage(flowTr("حُفظت المسوّدة في «مسوّداتي».", "Draft saved in «My drafts»."));
    // Comes last: nothing in the flow is touched after the screen is told to close.
    ui_->closeScreen();
}

void ReelUploadFlow::restore(const ReelDraft& d) {
    form_.draftId = d.id;
    form_.title = d.title.value_or(QString());
    form_.description = d.description.value_or(QString());
    form_.tags = d.tags.value_or(QString());
    form_.overlayText = d.overlayText.value_or(QString());
    form_.overlayPos = d.overlayPos.value_or(QStringLiteral("BOTTOM"));
    form_.category = d.category;
    form_.placeCode = d.placeCode;
    form_.templateCode = d.templateCode;
    form_.seriesId = d.seriesId;
    form_.postKind = d.postKind ? tryFromWire<ReelPostKind>(json::Value(*d.postKind)) : ReelPostKind::normal;
    // A testimonial needs a chosen deal, which a draft does not hold, so it falls back to a
    // regular clip.
    if (form_.postKind == ReelPostKind::testimonial) form_.postKind = ReelPostKind::normal;
    // Photos take precedence: a draft that has them returns here and its video fields are not
    // read.
    if (!d.photoPaths.isEmpty()) {
        form_.photoMode = true;
        form_.photoPaths = d.photoPaths;
        return;
    }
    if (!d.videoPath) return;
    form_.video = d.videoPath;
    form_.videoSeconds = d.durationSeconds;
    const QFileInfo info(*d.videoPath);
    // A file that is no longer on disk counts as 0 bytes, and the rest of the draft is still
    // restored.
    form_.videoBytes = info.isFile() ? info.size() : 0;
    form_.videoType = reel_upload::videoTypeOf(*d.videoPath);
    form_.trimStart = d.trimStart.value_or(0);
    // Without a stored end the range runs to the clip's full length, which submit() treats as
    // nothing to cut when the start is 0.
    form_.trimEnd = d.trimEnd.value_or(d.durationSeconds);
    form_.coverMs = d.coverMs;
}
