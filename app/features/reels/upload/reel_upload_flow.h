#pragma once

// What the upload screen decides, without widgets: the form's state, which media are
// accepted, the publish request for a clip or a photo post, the sound mix step, drafts in
// and out, and the texts of results and failures. The screen shows the form and hands the
// member's choices in; the flow talks back through ReelUploadUi.

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "app/features/merchant/data/merchant_store_repository.h"
#include "app/features/reels/data/zenvar_repository.h"
#include "app/features/reels/domain/feed_reel.h"
#include "app/features/reels/domain/reel_timers.h"
#include "app/features/reels/upload/reel_creator_tools.h"
#include "app/features/reels/upload/reel_draft_store.h"
#include "app/features/reels/upload/reel_media_tools.h"
#include "app/features/reels/upload/reel_sounds_repository.h"
#include "app/features/reels/upload/user_reel_upload_controller.h"
#include "app/platform/private_files.h"

inline constexpr qint64 kReelMaxVideoBytes = 104857600;
inline constexpr int kReelMaxPhotos = 10;

enum class ReelSoundMode { original, nasheed, voice };

struct ReelUploadForm {
    QString title, description, tags, overlayText;
    QString overlayPos = QStringLiteral("BOTTOM");
    std::optional<QString> video;
    qint64 videoSeconds = 0;
    qint64 videoBytes = 0;
    QString videoType = QStringLiteral("video/mp4");
    std::optional<QString> localError;  // "size" or "unreadable"
    std::optional<QString> category;
    std::optional<QString> placeCode;
    ReelPostKind postKind = ReelPostKind::normal;
    std::vector<TestimonialDeal> testimonialDeals;
    std::optional<TestimonialDeal> testimonialDeal;
    std::optional<MerchantProduct> linkProduct;  // put into the clip once it is published
    std::vector<ReelPlace> places;
    bool photoMode = false;
    QStringList photoPaths;
    std::optional<QString> templateCode;
    std::optional<QDateTime> scheduledAt;
    qint64 trimStart = 0;
    qint64 trimEnd = 0;
    std::optional<qint64> coverMs;
    std::optional<QByteArray> coverBytes;
    std::vector<KnightSeries> mySeries;
    std::optional<QString> seriesId;
    std::optional<QString> draftId;
    bool preparing = false;
    bool liveTab = false;
    ReelSoundMode soundMode = ReelSoundMode::original;
    std::optional<ReelSound> sound;
    std::optional<QString> voiceFile;
    int clipVolume = 100;
    int soundVolume = 100;
};

struct ReelUploadInputs {
    std::optional<ReelDraft> draft;
    std::optional<FeedReel> replyTo;
    bool photos = false;
};

// How the flow speaks to its screen.
class ReelUploadUi {
public:
    virtual ~ReelUploadUi() = default;
    virtual void formChanged() = 0;
    virtual void showMessage(const QString& text) = 0;
    virtual void closeScreen() = 0;
};

struct ReelUploadServices {
    std::shared_ptr<UserReelUploadController> controller;
    std::shared_ptr<ReelMediaTools> media;
    std::shared_ptr<ReelCreatorTools> creator;
    std::shared_ptr<ReelSoundsRepository> sounds;
    std::shared_ptr<ReelDraftStore> drafts;
    std::shared_ptr<ZenvarRepository> zenvar;  // may be null: no deals or places
    std::shared_ptr<MerchantStoreRepository> store;  // may be null: no product link
    std::shared_ptr<ReelTimers> clock;
    std::shared_ptr<platform::PrivateFiles> files;
    std::function<void()> draftsChanged;    // the drafts list reloads
    std::function<void()> myReelsChanged;   // "My moments" reloads
};

enum class ReelResultKind { scheduled, live, review };

namespace reel_upload {
// "video/webm" for a ".webm" path (any case), else "video/mp4".
QString videoTypeOf(const QString& path);
// The error key of a picked video, checked in this order: no length, then too large.
std::optional<QString> mediaError(qint64 seconds, qint64 bytes);
// "1.5" for 1.5 MiB.
QString megabytes(qint64 bytes);
QString mediaErrorText(const QString& key);
QString errorText(UserReelErrorCode code, bool photoMode);
ReelResultKind resultKind(const MyUserReel& reel, bool published);
// The first and last selectable day of the publish-later picker.
std::pair<QDate, QDate> scheduleWindow(const QDateTime& now);
// The chosen day and time when after `now`, else nothing.
std::optional<QDateTime> scheduleCandidate(QDate day, QTime time, const QDateTime& now);
// Template code → category, label and hint; unknown codes take the last row's.
struct Template {
    const char* code;
    const char* category;
    const char* ar;
    const char* en;
    const char* hintAr;
    const char* hintEn;
};
const std::vector<Template>& templates();
QString templateLabel(const QString& code);
QString templateHint(const QString& code);
QString postKindLabel(ReelPostKind kind);
std::optional<QString> postKindHint(ReelPostKind kind);
}  // namespace reel_upload

class ReelUploadFlow : public std::enable_shared_from_this<ReelUploadFlow> {
public:
    ReelUploadFlow(ReelUploadServices services, ReelUploadInputs inputs, ReelUploadUi* ui);
    // Drops a voice take that no job took.
    ~ReelUploadFlow();

    const ReelUploadForm& form() const { return form_; }
    const ReelUploadInputs& inputs() const { return inputs_; }
    ReelUploadForm& edit() { return form_; }  // for fields the screen writes as typed
    const UserReelUploadState& uploadState() const;

    // The three loads and the draft; call once the screen is shown.
    void start();
    void detachUi() { ui_ = nullptr; }
    void say(const QString& text) {
        if (ui_) ui_->showMessage(text);
    }
    // Tells the screen that a field changed.
    void refresh() { changed(); }

    bool busy() const;
    bool titleAcceptable() const;
    bool hasMedia() const;
    bool canPublish() const { return hasMedia() && titleAcceptable() && !busy(); }
    bool canSaveDraft() const { return hasMedia() && !busy(); }
    bool showsClipEditor() const { return !form_.photoMode && form_.video && form_.videoSeconds > 1; }
    bool showsTabs() const { return !inputs_.replyTo && !inputs_.draft; }

    // Media.
    void setPhotoMode(bool photos);
    void applyPickedVideo(const QString& path, qint64 bytes, std::optional<qint64> seconds);
    void applyPickedPhotos(const QStringList& paths);
    void clearLocalError();
    // Ignored when end - start is below 1.
    void setTrim(qint64 start, qint64 end);
    void setCoverMs(qint64 ms);
    QCoro::Task<> loadCover(qint64 ms);

    // Compose.
    void chooseTemplate(const std::optional<QString>& code);
    void setPostKind(ReelPostKind kind);
    bool showsTestimonialChip() const { return !form_.testimonialDeals.empty() && !form_.photoMode; }
    void chooseTestimonialDeal(const QString& tradeId);
    void setSchedule(std::optional<QDateTime> at) { form_.scheduledAt = std::move(at); changed(); }
    // Ignored while busy.
    void setLinkProduct(std::optional<MerchantProduct> product);
    QCoro::Task<> createSeries(QString name);

    // Sound.
    void chooseOriginalSound();
    void chooseNasheed(const ReelSound& sound);
    void useVoice(const QString& file);
    // The stretch the voice-over dubs: the kept range (the clip's end when unset).
    std::pair<qint64, qint64> voiceStretch() const;
    // The mix step for publishing, or none without a nasheed or a voice-over.
    ReelPostProcess mixer();

    // The clip commit's fields from the form (duration and cover from the prepare step).
    ReelCommitFields commitFields(qint64 seconds, std::optional<QString> coverKey) const;
    ReelPhotoFields photoFields() const;
    ReelDraft draftFromForm(const QDateTime& now) const;

    QCoro::Task<> submit();
    QCoro::Task<> saveDraft();

private:
    void changed();
    void restore(const ReelDraft& d);
    void dropVoice();
    ReelCreatorExtras extras(std::optional<QString> coverKey, bool withSound) const;

    ReelUploadServices s_;
    ReelUploadInputs inputs_;
    ReelUploadUi* ui_;
    ReelUploadForm form_;
    bool voiceHandedOff_ = false;
};
