/*
 * Shows the page where a buyer rates a deal's seller, or changes that rating once, and sends the
 * result to the server. A load fetches the eligibility and any existing rating into the screen's
 * fields, and each change to those fields calls rebuild, which throws the content away and draws
 * it again from them. The widgets therefore hold no state of their own: taps go through setScore,
 * setAnswer, toggleTag and the photo methods. Server work runs in coroutines that watch the screen
 * through a QPointer, since the page can close while a request is under way. Photos stay local
 * until a rating exists; from then on a change to them is stored at once.
 */
#include "app/features/profile/reputation/presentation/seller_rating_screen.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/core/widgets/flow_layout.h"
#include "app/core/network/image_cache.h"
#include "app/core/widgets/icon_label_button.h"
#include "app/core/widgets/remote_picture.h"
#include "app/core/widgets/app_spinner.h"
#include "app/core/di/provider_container.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/network/server_refusals.h"
#include "app/core/router/app_router.h"
#include "app/core/router/app_routes.h"
#include "app/core/widgets/app_sheets.h"
#include "app/core/widgets/app_snack.h"
#include "app/core/widgets/app_symbols.h"
#include "app/core/widgets/modal_overlay.h"
#include "app/features/profile/reputation/data/rating_photos.h"
#include "app/features/profile/reputation/data/seller_rating_repository.h"
#include "app/features/profile/reputation/presentation/reputation_widgets.h"
#include "app/features/trades/presentation/deals_home/deal_page_nav.h"

namespace {

const QColor kRateGold(0xFFD4B074);
const QColor kRateMuted(0xFF8A93A6);
const QColor kRateLight(0xFFF2EEE6);

// Language code for picking a server refusal's text; whatever is not English counts as Arabic.
QString rateLanguage() { return RuntimeLocalizations::isEnglish() ? QStringLiteral("en") : QStringLiteral("ar"); }

// Maps a form row to the draft field it edits, so that drawing and tapping share one mapping. Row
// 4 is the default case, and so is a number outside 0 to 4. The returned pointer points into the
// draft passed in and is valid only as long as that draft.
int* rateScoreField(SellerRatingDraft& d, int row) {
    switch (row) {
    case 0: return &d.score;
    case 1: return &d.agreementScore;
    case 2: return &d.timelinessScore;
    case 3: return &d.communicationScore;
    default: return &d.problemHandlingScore;
    }
}

// The row order must match rateScoreField, otherwise a star would be stored under another question
// than the one shown beside it.
QString rateScoreLabel(int row) {
    switch (row) {
    case 0: return tr2(QStringLiteral("التقييم العام"), QStringLiteral("Overall rating"));
    case 1: return tr2(QStringLiteral("مطابقة الاتفاق"), QStringLiteral("Agreement match"));
    case 2: return tr2(QStringLiteral("الالتزام بالموعد"), QStringLiteral("Timeliness"));
    case 3: return tr2(QStringLiteral("جودة التواصل"), QStringLiteral("Communication quality"));
    default: return tr2(QStringLiteral("التعامل عند المشكلة"), QStringLiteral("Problem handling"));
    }
}

QString ratePhotoFailure() { return tr2(QStringLiteral("تعذّر رفع الصورة، حاول مرّة أخرى"), QStringLiteral("Could not upload the photo, try again")); }

}  // namespace

// Turns a rating error code into a sentence for the user. A code not listed here gets the general
// last line, so a new server code still shows readable text.
QString sellerRatingErrorText(const QString& code) {
    if (code == u"RATING_ALREADY_SUBMITTED") return tr2(QStringLiteral("سبق أن قيّمت هذه الصفقة"), QStringLiteral("You already rated this deal"));
    if (code == u"RATING_WINDOW_EXPIRED") return tr2(QStringLiteral("انتهت مهلة التقييم"), QStringLiteral("The rating window has expired"));
    if (code == u"RATING_NOT_PARTICIPANT") return tr2(QStringLiteral("التقييم متاح للمشتري فقط"), QStringLiteral("Only the buyer can submit this rating"));
    if (code == u"RATING_EDIT_WINDOW_EXPIRED")
        return tr2(QStringLiteral("انتهت مهلة تعديل التقييم"), QStringLiteral("The rating edit window has expired"));
    if (code == u"RATING_EDIT_ALREADY_USED")
        return tr2(QStringLiteral("استُخدمت فرصة التعديل الوحيدة"), QStringLiteral("The one-time edit has already been used"));
    if (code == u"RATING_EDIT_BLOCKED_BY_APPEAL")
        return tr2(QStringLiteral("لا يمكن تعديل التقييم بعد بدء الاعتراض"), QStringLiteral("The rating cannot be edited after an appeal starts"));
    if (code == u"RATING_TRADE_NOT_CLOSED")
        return tr2(QStringLiteral("لم تصبح الصفقة مؤهلة للتقييم بعد"), QStringLiteral("The deal is not eligible for rating yet"));
    return tr2(QStringLiteral("التقييم غير متاح الآن"), QStringLiteral("Rating is not available right now"));
}

// Tells whether a refusal means that the eligibility held by the screen is out of date. The prefix
// covers the three edit codes handled above and later ones that start the same way.
// RATING_NOT_PARTICIPANT, for example, gives false, so the form stays as the user left it.
bool sellerRatingReloadsAfter(const QString& code) {
    return code == u"RATING_ALREADY_SUBMITTED" || code == u"RATING_WINDOW_EXPIRED" || code.startsWith(u"RATING_EDIT_");
}

// The body must exist before rebuild, which adds its content there. The task returned by load is
// dropped on purpose of flow: a QCoro task starts running at once and carries on without its
// handle, so the constructor returns while the request is pending.
SellerRatingScreen::SellerRatingScreen(di::ProviderContainer& container, QString tradeId, QWidget* parent)
    : QWidget(parent), container_(container), tradeId_(std::move(tradeId)) {
    body_ = rep_ui::page(this, QStringLiteral("sellerRatingScreen"), tr2(QStringLiteral("تقييم البائع"), QStringLiteral("Rate the seller")));
    rebuild();
    load();
}

// Needs the permission and the rating itself, because updateRating takes the current rating's id.
// When this is true, eligibility_ and its currentRating can be dereferenced.
bool SellerRatingScreen::editMode() const { return eligibility_ && eligibility_->canEdit && eligibility_->currentRating; }

// Sends the same text out as a signal and as a visible snack, so a listener can follow the
// messages without looking at the widgets.
void SellerRatingScreen::say(const QString& text) {
    Q_EMIT snack(text);
    showAppSnack(this, text);
}

// Fetches the eligibility and, when a rating exists, its photos, then fills the form. It also
// serves the Retry button and the refresh after a refused save.
QCoro::Task<void> SellerRatingScreen::load() {
    QPointer<SellerRatingScreen> self(this);
    loading_ = true;
    loadFailed_ = false;
    rebuild();
    auto repo = container_.read(sellerRatingRepositoryProvider);
    std::optional<TradeRatingEligibility> e;
    bool failed = false;
    try {
        auto task = repo->fetchEligibility(tradeId_);
        e = co_await std::move(task);
    } catch (...) {
        failed = true;
    }
    // After an await the screen may be gone, so this check has to come before members are touched
    // again.
    if (!self) co_return;
    QStringList list;
    // Photos are fetched only for an existing rating; without one the list stays empty. A failure
    // here also gives an empty list but does not count as a failed load, so the form can still
    // open.
    if (e && e->currentRating) {
        try {
            auto task = container_.read(ratingPhotoStoreProvider)->fetchRatingPhotos(tradeId_);
            list = co_await std::move(task);
        } catch (...) {
            list.clear();
        }
        if (!self) co_return;
    }
    // Fields are replaced only after a successful eligibility request. On failure the earlier
    // values stay in place beneath the retry message.
    if (!failed) {
        photos_ = list;
        eligibility_ = e;
        // An existing rating overwrites what was entered, so an edit begins from the saved
        // answers. With no rating, form_ keeps its values through a reload.
        if (e->currentRating) {
            const CurrentSellerRating& c = *e->currentRating;
            form_.score = int(c.score);
            form_.agreementScore = int(c.agreementScore);
            form_.timelinessScore = int(c.timelinessScore);
            form_.communicationScore = int(c.communicationScore);
            form_.problemHandlingScore = int(c.problemHandlingScore);
            form_.wouldDealAgain = c.wouldDealAgain;
            form_.tags = c.tags;
        }
    }
    loadFailed_ = failed;
    loading_ = false;
    rebuild();
}

// Stores one row's stars, held within 1 to 5: a value of 7 becomes 5 and 0 becomes 1. A row must
// already be a valid form row, as others fall to problemHandlingScore.
void SellerRatingScreen::setScore(int row, int value) {
    *rateScoreField(form_, row) = std::clamp(value, 1, 5);
    rebuild();
}

// Adds the tag, or removes it if it is already chosen, and returns false only when the limit
// refuses it. Removal is tried first, so it still works with eight tags chosen. With seven chosen
// a new tag becomes the eighth; the next new one is refused.
bool SellerRatingScreen::toggleTag(SellerRatingTag tag) {
    auto at = std::find(form_.tags.begin(), form_.tags.end(), tag);
    if (at != form_.tags.end()) {
        form_.tags.erase(at);
    } else if (form_.tags.size() >= 8) {
        say(tr2(QStringLiteral("يمكن اختيار ثماني صفات بحد أقصى"), QStringLiteral("You can choose up to eight tags")));
        // Nothing in the form changed, but the tapped chip is checkable and has already switched
        // itself on. Drawing again from form_ switches it back off.
        rebuild();
        return false;
    } else {
        form_.tags.push_back(tag);
    }
    rebuild();
    return true;
}

void SellerRatingScreen::setAnswer(WouldDealAgain answer) {
    form_.wouldDealAgain = answer;
    rebuild();
}

// Goes back to the page that opened this one, or to the deal's page when there is nothing to pop,
// as when the screen is the first location. Without a router it does nothing.
void SellerRatingScreen::leave() {
    AppRouter* r = deal_nav::routerOf(container_);
    if (!r) return;
    if (r->canPop()) r->pop();
    else r->go(AppRoutes::tradeDetailPath(tradeId_));
}

// Saves the form as a new rating or as the edit, then announces it and leaves. On a refusal it
// stays on the page with a message.
QCoro::Task<void> SellerRatingScreen::submit() {
    // A second tap during a save ends here, so one form is not sent twice at the same time.
    if (submitting_) co_return;
    QPointer<SellerRatingScreen> self(this);
    submitting_ = true;
    rebuild();
    // The mode and the draft are fixed before the first await. Stars or tags tapped while the
    // request runs change form_ but not the copy being sent.
    const bool edit = editMode();
    SellerRatingDraft draft = form_;
    auto repo = container_.read(sellerRatingRepositoryProvider);
    // The exception is kept and examined further down because C++ does not allow co_await inside a
    // catch handler, and some refusals need to await a reload.
    std::exception_ptr failure;
    try {
        if (edit) {
            auto task = repo->updateRating(eligibility_->currentRating->id, draft);
            co_await std::move(task);
        } else {
            auto task = repo->submitRating(tradeId_, draft);
            co_await std::move(task);
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self) co_return;
    if (!failure) {
        // A new rating must be saved before its photos, which until now existed only in photos_.
        // An edit skips this step because savePhotosNow already stored each change. If the photos
        // fail, the user is told, but the rating stands and the success path goes on.
        if (!edit && !photos_.isEmpty()) {
            try {
                auto task = container_.read(ratingPhotoStoreProvider)->setRatingPhotos(tradeId_, QStringList(photos_));
                co_await std::move(task);
            } catch (...) {
                if (self) say(ratePhotoFailure());
            }
            if (!self) co_return;
        }
        // The count is raised before leaving, so a page underneath that compares it finds the new
        // value as soon as it is shown again.
        container_.read(ratingSavedSignalProvider)->saved(tradeId_);
        say(edit ? tr2(QStringLiteral("تم حفظ تعديل التقييم، ولا يمكن تعديله مرة أخرى"), QStringLiteral("Your rating edit was saved and cannot be edited again"))
                 : tr2(QStringLiteral("شكرًا لك — حُفظ تقييمك الموثّق"), QStringLiteral("Thank you — your verified rating was saved")));
        submitting_ = false;
        leave();
        co_return;
    }
    bool reload = false;
    try {
        std::rethrow_exception(failure);
    } catch (const SellerRatingException& e) {
        say(sellerRatingErrorText(e.code()));
        reload = sellerRatingReloadsAfter(e.code());
    } catch (const std::exception& e) {
        // Prefers the server's own explanation in the user's language and falls back to the
        // general sentence when there is none.
        say(ServerRefusals::forError(e, rateLanguage()).value_or(tr2(QStringLiteral("تعذر حفظ التقييم الآن"), QStringLiteral("Could not save the rating right now"))));
    } catch (...) {
        say(tr2(QStringLiteral("تعذر حفظ التقييم الآن"), QStringLiteral("Could not save the rating right now")));
    }
    // submitting_ is still true during this reload, so a form drawn by load keeps its save button
    // disabled until the fresh eligibility is in place and the flag is cleared below.
    if (reload) {
        auto again = load();
        co_await std::move(again);
        if (!self) co_return;
    }
    submitting_ = false;
    rebuild();
}

// Picks a photo, uploads it and adds its public address to the list. The upload takes two
// requests: the first returns an intent with an upload address and a public address, the second
// sends the bytes to the former.
QCoro::Task<void> SellerRatingScreen::addPhoto(bool camera) {
    if (photos_.size() >= 3 || uploading_) co_return;
    QPointer<SellerRatingScreen> self(this);
    try {
        auto task = container_.read(ratingPhotoPickerProvider)->pick(this, camera);
        const std::optional<RatingPhoto> photo = co_await std::move(task);
        // A cancelled pick ends here quietly. uploading_ is set only after this point, so there is
        // no flag to reset.
        if (!self || !photo) co_return;
        uploading_ = true;
        rebuild();
        // The two requests below use only local values, so they can finish even if the screen
        // closes in between. The screen is checked again before photos_ changes.
        auto store = container_.read(ratingPhotoStoreProvider);
        auto intentTask = store->createProductImageIntent(photo->contentType, photo->fileName, photo->bytes.size());
        const RatingUploadIntent intent = co_await std::move(intentTask);
        auto upload = store->uploadProductImageBytes(intent.uploadUrl, photo->bytes, photo->contentType);
        co_await std::move(upload);
        if (!self) co_return;
        photos_.append(intent.publicUrl);
        // Not awaited: the add button becomes usable again without waiting for the list to be
        // stored, and storePhotos puts overlapping calls in order.
        savePhotosNow();
    } catch (...) {
        if (self) say(ratePhotoFailure());
    }
    // Reached after success and after failure alike, so a failed upload does not leave the add
    // button blocked.
    if (!self) co_return;
    uploading_ = false;
    rebuild();
}

// Takes out the first entry equal to the address, redraws, and then stores the shorter list if a
// rating exists.
void SellerRatingScreen::removePhoto(const QString& url) {
    photos_.removeOne(url);
    rebuild();
    savePhotosNow();
}

QCoro::Task<void> SellerRatingScreen::savePhotosNow() {
    // Without a saved rating the list just waits in photos_, and submit sends it after the rating.
    if (!eligibility_ || !eligibility_->currentRating) co_return;
    auto t = storePhotos(photos_);
    co_await std::move(t);
}

// One store at a time: a list asked for while one is under way waits, and only the newest
// waiting list is sent, so the server ends with the latest list.
QCoro::Task<void> SellerRatingScreen::storePhotos(QStringList list) {
    // Example: while list A is being sent, B arrives and waits, then C arrives and replaces it.
    // After A the loop sends C, and B is never sent. That loses nothing, because each list is the
    // complete set of photos and not a change to it.
    if (storing_) {
        pendingStore_ = list;
        co_return;
    }
    QPointer<SellerRatingScreen> self(this);
    storing_ = true;
    auto store = container_.read(ratingPhotoStoreProvider);
    // Copied so that the loop's requests do not depend on the screen's member.
    const QString tradeId = tradeId_;
    std::optional<QStringList> next = list;
    while (next) {
        const QStringList sending = *next;
        bool ok = true;
        try {
            auto task = store->setRatingPhotos(tradeId, sending);
            co_await std::move(task);
        } catch (...) {
            ok = false;
        }
        if (!self) co_return;
        // Takes the waiting list and empties the slot in one step, so the same list is not sent
        // again on the next turn.
        next = std::exchange(pendingStore_, std::nullopt);
        // Only the last send reports its result. A failure followed by a newer list stays silent,
        // since the newer list replaces it anyway.
        if (!next) say(ok ? tr2(QStringLiteral("حُفظت الصور مع تقييمك"), QStringLiteral("The photos were saved with your rating")) : ratePhotoFailure());
    }
    storing_ = false;
}

// Draws the page from the current fields. The order of the branches matters: loading hides
// everything else, a failed load comes before any older eligibility, and the form appears only
// when rating or editing is allowed.
void SellerRatingScreen::rebuild() {
    if (auto* title = findChild<QLabel*>(QStringLiteral("sellerRatingScreenTitle")))
        title->setText(editMode() ? tr2(QStringLiteral("تعديل تقييم البائع"), QStringLiteral("Edit seller rating"))
                                  : tr2(QStringLiteral("تقييم البائع"), QStringLiteral("Rate the seller")));
    if (content_) {
        // Rebuilds are often started by a click on a button inside this very content, so it must
        // not be deleted on the spot. deleteLater waits for the event loop, and hiding it first
        // keeps the old and new content from showing together.
        content_->hide();
        content_->deleteLater();
    }
    content_ = new QWidget(this);
    auto* col = new QVBoxLayout(content_);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(12);
    auto message = [&](const char* icon, const QString& text, const QString& button, const QString& key, std::function<void()> action) {
        col->addWidget(rep_ui::message(content_, QString::fromLatin1(icon), text, QStringLiteral("sellerRatingMessage"), button, key, std::move(action)));
    };
    if (loading_) {
        QWidget* spin = centredSpinner(160, AppSpinner::Look{28, kRateGold, 2}, content_);
        spin->setObjectName(QStringLiteral("sellerRatingLoading"));
        col->addWidget(spin);
    } else if (loadFailed_) {
        message("star_border", tr2(QStringLiteral("تعذر التحقق من أهلية التقييم"), QStringLiteral("Could not verify rating eligibility")),
                tr2(QStringLiteral("إعادة المحاولة"), QStringLiteral("Retry")), QStringLiteral("sellerRatingRetry"), [this] { load(); });
    } else if (!eligibility_ || (!eligibility_->canRate && !eligibility_->canEdit)) {
        // An existing rating is reported ahead of the reason code, so a user who has rated reads
        // the thank-you text even if the window has also expired.
        const bool already = eligibility_ && eligibility_->alreadyRated;
        QString text = tr2(QStringLiteral("هذه الصفقة غير مؤهلة للتقييم الآن."), QStringLiteral("This deal is not eligible for rating right now."));
        if (already)
            text = tr2(QStringLiteral("شكرًا لك، سبق أن قيّمت البائع في هذه الصفقة."), QStringLiteral("Thank you. You already rated the seller for this deal."));
        else if (eligibility_ && eligibility_->reasonCode == u"RATING_WINDOW_EXPIRED")
            text = tr2(QStringLiteral("انتهت مهلة التقييم لهذه الصفقة."), QStringLiteral("The rating window for this deal has expired."));
        message(already ? "check_circle" : "lock_clock", text, tr2(QStringLiteral("العودة إلى الصفقة"), QStringLiteral("Back to deal")),
                QStringLiteral("sellerRatingBack"), [this] {
                    if (AppRouter* r = deal_nav::routerOf(container_)) deal_nav::replaceLocation(r, AppRoutes::tradeDetailPath(tradeId_));
                });
    } else {
        col->addWidget(buildForm());
    }
    body_->addWidget(content_);
}

// Builds the form for the current state and must run after rebuild has made the new content_, its
// parent. The click connections use the form as their context, so they end when it is deleted.
QWidget* SellerRatingScreen::buildForm() {
    const bool edit = editMode();
    auto* form = new QWidget(content_);
    form->setObjectName(QStringLiteral("sellerRatingForm"));
    auto* col = new QVBoxLayout(form);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(12);
    col->addWidget(rep_ui::text(edit ? tr2(QStringLiteral("عدّل تقييمك مرة واحدة"), QStringLiteral("Edit your rating once"))
                                     : tr2(QStringLiteral("قيّم تجربتك الفعلية"), QStringLiteral("Rate your actual experience")),
                                form, kRateLight, 16, 800));
    col->addWidget(rep_ui::text(edit ? tr2(QStringLiteral("التعديل متاح خلال أربع وعشرين ساعة فقط، ويحفظ النظام النسخة السابقة للمراجعة."),
                                           QStringLiteral("Editing is available for only twenty-four hours, and the previous version is retained for review."))
                                     : tr2(QStringLiteral("هذا التقييم مرتبط بصفقة موثقة، ولن يقيّمك البائع في المقابل."),
                                           QStringLiteral("This rating is linked to a verified deal, and the seller will not rate you in return.")),
                                form, kRateMuted, 12));

    QFrame* scores = rep_ui::panel(QStringLiteral("sellerRatingScores"), form);
    for (int row = 0; row < 5; ++row) {
        auto* line = new QHBoxLayout;
        line->addWidget(rep_ui::text(rateScoreLabel(row), scores, kRateLight, 13), 1);
        // With a value of 3, stars 1 to 3 are drawn full in gold and stars 4 and 5 as muted
        // outlines. A tap on star 4 then stores 4 and redraws the whole row.
        const int value = *rateScoreField(form_, row);
        for (int n = 1; n <= 5; ++n) {
            auto* star = new QToolButton(scores);
            star->setObjectName(QStringLiteral("sellerRatingStar_%1_%2").arg(row).arg(n));
            star->setIcon(symbols::icon(n <= value ? u"star" : u"star_border", n <= value ? kRateGold : kRateMuted));
            star->setAutoRaise(true);
            const QString outOf = QString::number(n) + tr2(QStringLiteral(" من 5"), QStringLiteral(" out of 5"));
            star->setToolTip(outOf);
            star->setAccessibleName(rateScoreLabel(row) + QStringLiteral(": ") + outOf);
            connect(star, &QToolButton::clicked, form, [this, row, n] { setScore(row, n); });
            line->addWidget(star);
        }
        // QLayout has no addLayout, so the cast is needed; it relies on the panel's layout being a
        // QVBoxLayout, as does the one for the answer chips below.
        static_cast<QVBoxLayout*>(scores->layout())->addLayout(line);
    }
    col->addWidget(scores);

    col->addWidget(rep_ui::text(tr2(QStringLiteral("صوّر ما استلمته (اختياري)"), QStringLiteral("Photograph what you received (optional)")), form, kRateLight, 14, 700));
    col->addWidget(rep_ui::text(tr2(QStringLiteral("حتى ثلاث صور، تظهر في معرض البائع مع تقييمك."),
                                    QStringLiteral("Up to three photos, shown in the seller's showroom with your rating.")),
                                form, kRateMuted, 12));
    auto* strip = new QWidget(form);
    strip->setObjectName(QStringLiteral("sellerRatingPhotos"));
    auto* sl = new QHBoxLayout(strip);
    sl->setContentsMargins(0, 0, 0, 0);
    int index = 0;
    for (const QString& url : photos_) {
        auto* tile = new RemotePicture(container_.read(imageCacheProvider), url, 10, QColor(0xFF2A2533), strip);
        tile->setFixedSize(72, 72);
        tile->setObjectName(QStringLiteral("sellerRatingPhoto_%1").arg(index++));
        auto* close = new QToolButton(tile);
        close->setObjectName(QStringLiteral("sellerRatingPhotoRemove"));
        close->setIcon(symbols::icon(u"close", kRateLight));
        close->setAutoRaise(true);
        // Places the button's left edge 24 pixels short of the right edge of the 72 pixel tile. No
        // layout manages it, so the two numbers have to change together.
        close->move(48, 0);
        // The address is captured by value, so the handler does not depend on the tile's position
        // or on photos_ staying unchanged.
        connect(close, &QToolButton::clicked, form, [this, url] { removePhoto(url); });
        sl->addWidget(tile);
    }
    // At three photos the button is left out, and removing one brings it back through the rebuild.
    if (photos_.size() < 3) {
        auto* add = new QToolButton(strip);
        add->setObjectName(QStringLiteral("sellerRatingAddPhoto"));
        add->setAccessibleName(tr2(QStringLiteral("أضف صورة"), QStringLiteral("Add a photo")));
        add->setFixedSize(72, 72);
        if (uploading_) add->setText(QStringLiteral("…"));
        else add->setIcon(symbols::icon(u"add_a_photo", kRateGold));
        add->setIconSize(QSize(28, 28));
        connect(add, &QToolButton::clicked, form, [this] {
            // The button stays enabled during an upload and only shows an ellipsis, so it is this
            // check that ignores the tap.
            if (uploading_ || photos_.size() >= 3) return;
            openAppBottomSheet(this, [this](ModalOverlay* sheet) -> QWidget* {
                auto* w = new QWidget;
                auto* l = new QVBoxLayout(w);
                auto* camera = new QPushButton(symbols::icon(u"photo_camera", kRateLight), tr2(QStringLiteral("صوّر الآن"), QStringLiteral("Take a photo")), w);
                camera->setObjectName(QStringLiteral("ratingPhotoCamera"));
                auto* gallery = new QPushButton(symbols::icon(u"photo_library", kRateLight),
                                                tr2(QStringLiteral("من صور الهاتف"), QStringLiteral("From the phone's photos")), w);
                gallery->setObjectName(QStringLiteral("ratingPhotoGallery"));
                // The sheet's buttons hold the screen weakly: if it has gone by the time one is
                // tapped, the sheet closes and no pick starts.
                QPointer<SellerRatingScreen> screen(this);
                QObject::connect(camera, &QPushButton::clicked, w, [sheet, screen] {
                    sheet->dismiss();
                    if (screen) screen->addPhoto(true);
                });
                QObject::connect(gallery, &QPushButton::clicked, w, [sheet, screen] {
                    sheet->dismiss();
                    if (screen) screen->addPhoto(false);
                });
                l->addWidget(camera);
                l->addWidget(gallery);
                return w;
            }, std::nullopt, std::nullopt);
        });
        sl->addWidget(add);
    }
    sl->addStretch();
    col->addWidget(strip);

    QFrame* again = rep_ui::panel(QStringLiteral("sellerRatingAgain"), form);
    again->layout()->addWidget(rep_ui::text(tr2(QStringLiteral("هل تتعامل معه مجددًا؟"), QStringLiteral("Would you deal with this seller again?")), again, kRateLight, 13, 700));
    auto* chips = new QHBoxLayout;
    for (WouldDealAgain v : allWouldDealAgain()) {
        auto* chip = new QPushButton(wouldDealAgainLabel(v), again);
        chip->setObjectName(QStringLiteral("sellerRatingAgain_") + wouldDealAgainWire(v));
        chip->setCheckable(true);
        // There is no button group; a single choice results from each tap redrawing all chips from
        // form_. Tapping the chosen chip again unchecks it for a moment, and the rebuild checks it
        // again.
        chip->setChecked(v == form_.wouldDealAgain);
        connect(chip, &QPushButton::clicked, form, [this, v] { setAnswer(v); });
        chips->addWidget(chip);
    }
    chips->addStretch();
    static_cast<QVBoxLayout*>(again->layout())->addLayout(chips);
    col->addWidget(again);

    col->addWidget(rep_ui::text(tr2(QStringLiteral("ما الذي يصف التجربة؟"), QStringLiteral("What describes the experience?")), form, kRateLight, 14, 700));
    col->addWidget(rep_ui::text(tr2(QStringLiteral("اختر حتى ثماني صفات."), QStringLiteral("Choose up to eight tags.")), form, kRateMuted, 12));
    // The tags flow into as many rows as their names need: two long English names side by
    // side are wider than the window.
    auto* tags = new FlowLayout(nullptr, 8);
    for (SellerRatingTag tag : allSellerRatingTags()) {
        auto* chip = new QPushButton(sellerRatingTagLabel(tag), form);
        chip->setObjectName(QStringLiteral("sellerRatingTag_") + sellerRatingTagWire(tag));
        chip->setCheckable(true);
        chip->setChecked(std::find(form_.tags.begin(), form_.tags.end(), tag) != form_.tags.end());
        // The returned bool is not needed here, as toggleTag shows its own message and redraws in
        // both cases.
        connect(chip, &QPushButton::clicked, form, [this, tag] { toggleTag(tag); });
        tags->addWidget(chip);
    }
    col->addLayout(tags);

    auto* save = new IconLabelButton(form);
    save->setObjectName(QStringLiteral("sellerRatingSave"));
    // The saving text takes precedence over the edit and publish texts, and the button is disabled
    // for the same period.
    save->setText(submitting_ ? tr2(QStringLiteral("جارٍ الحفظ"), QStringLiteral("Saving"))
                  : edit      ? tr2(QStringLiteral("حفظ التعديل الوحيد"), QStringLiteral("Save the one-time edit"))
                              : tr2(QStringLiteral("نشر التقييم الموثّق"), QStringLiteral("Publish verified rating")));
    save->setIcon(symbols::icon(u"verified", QColor(0xFF1D1A24)));
    save->setEnabled(!submitting_);
    save->setStyleSheet(QStringLiteral("QPushButton { background: #D4B074; color: #1D1A24; border-radius: 14px; padding: 12px; font-weight: 800; }"));
    connect(save, &QPushButton::clicked, form, [this] { submit(); });
    col->addWidget(save);
    QLabel* foot = rep_ui::text(tr2(QStringLiteral("لا توجد تعليقات حرة في هذا الإصدار، ولا يؤثر التقييم مباشرة في الأموال أو حالة الحساب."),
                                    QStringLiteral("Free-text comments are not available in this version, and the rating does not directly affect funds or account status.")),
                                form, kRateMuted, 11);
    foot->setAlignment(Qt::AlignCenter);
    col->addWidget(foot);
    return form;
}
