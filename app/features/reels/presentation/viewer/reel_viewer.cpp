/*
 * Builds reel pages and turns wheel, key and drag input, or a finished clip, into page changes.
 * Each turn runs through animateTo and changePage, which moves active_, and then syncPages, which
 * creates, updates or drops pages and calls layoutPages. The viewer's offset_, counted in pages,
 * is what the drag and the animation move, while active_ decides which clip plays. A page gets its
 * video and heart at once and its rail and meta block later through ensureOverlay, so code that
 * needs those parts must go through rail() or meta(), or check for null.
 */
#include "app/features/reels/presentation/viewer/reel_viewer.h"

#include <QApplication>

#include <QEasingCurve>
#include <QKeyEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QMouseEvent>
#include <QTimer>
#include <QVariantAnimation>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

#include "app/features/reels/members/widgets/reel_comments_sheet.h"
#include "app/core/widgets/accessible_names.h"
#include "app/core/widgets/modal_overlay.h"
#include "app/features/reels/actions/reel_settings_entry.h"
#include "app/core/di/provider_container.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/network/image_cache.h"
#include "app/features/auth/presentation/controllers/auth_controller.h"
#include "app/features/reels/presentation/controllers/reel_preferences.h"
#include "app/features/reels/presentation/controllers/reel_action_controllers.h"
#include "app/features/reels/presentation/controllers/reel_view_controller.h"
#include "app/features/reels/actions/reel_overlay_style.h"
#include "app/features/reels/presentation/viewer/reel_shared_state.h"
#include "app/platform/haptics.h"
#include "app/platform/platform_providers.h"

namespace {
// Travel along one axis that a press must exceed before it counts as a drag; up to that, moves
// still reach the video as part of a tap or hold.
constexpr int kReelDragStart = 12;
constexpr int kReelWheelLatchMs = 280;

// The arguments are taken by value because the coroutine outlives its caller. The page may be
// deleted while the load is pending, so the target is a QPointer checked after the await; a load
// without an image leaves the backdrop as it was.
QCoro::Task<> reelPageLoadCover(QPointer<ReelVideo> target, std::shared_ptr<ImageCache> cache, QString url) {
    auto image = co_await cache->load(url);
    if (target && image) target->setBackdrop(*image);
}
}  // namespace

// ---- page --------------------------------------------------------------------------------

namespace {
// The dark band under the meta block; it takes no touches.
class ReelMetaScrim : public QWidget {
public:
    explicit ReelMetaScrim(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_TransparentForMouseEvents); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        QLinearGradient g(0, 0, 0, height());
        g.setColorAt(0, QColor(0, 0, 0, 0));
        g.setColorAt(1, QColor(0, 0, 0, 165));
        p.fillRect(rect(), g);
    }
};
}  // namespace

ReelOverlayTextLayer::ReelOverlayTextLayer(const std::optional<QString>& text, ReelOverlayPos pos, QWidget* parent)
    : QWidget(parent), text_(text.value_or(QString()).trimmed()), pos_(pos) {
    setObjectName(QStringLiteral("reelOverlayText"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFont(reel_style::overlayFont(20, QFont::Black));
    if (!text_.isEmpty()) setAccessibleName(text_);
}

// Maps a position to the -1..1 scale that boxFor turns into a top edge. In a page 840 high with a
// box 40 high, 800 is left to share out: top gives 800 * 0.28 / 2 = 112, center 400 and bottom
// 520.
double ReelOverlayTextLayer::alignmentOf(ReelOverlayPos pos) {
    switch (pos) {
        case ReelOverlayPos::top: return -0.72;
        case ReelOverlayPos::center: return 0;
        case ReelOverlayPos::bottom: return 0.3;
    }
    return 0.3;
}

QStringList ReelOverlayTextLayer::linesFor(int width) const {
    // At most three lines, broken at spaces, the last one cut with an ellipsis.
    const QFontMetrics fm(font());
    QStringList lines;
    QString rest = text_;
    while (!rest.isEmpty() && lines.size() < 3) {
        int n = rest.size();
        // Shrinks the candidate line back to the previous space until it fits, or by one character
        // when a single word is too wide. Stopping at n = 1 means each pass takes at least one
        // character, so the outer loop ends even for a tiny width.
        while (n > 1 && fm.horizontalAdvance(rest.left(n)) > width) {
            const int space = rest.lastIndexOf(QLatin1Char(' '), n - 1);
            n = space > 0 ? space : n - 1;
        }
        // The third line is given the whole remainder, not just the part that fits, so that the
        // elision shows that text was cut.
        if (lines.size() == 2 && n < rest.size()) {
            lines << fm.elidedText(rest, Qt::ElideRight, width);
            break;
        }
        lines << rest.left(n).trimmed();
        rest = rest.mid(n).trimmed();
    }
    return lines;
}

// Leaves 28 outside the box on each side and 14 of padding inside it. A page 400 wide gives
// maxWidth 344 and lines broken at 316; if the widest line is 200, the box is 232 wide, 4 of it
// slack against rounding. A page 56 wide or less yields an empty box, and paintEvent then draws
// nothing.
QRect ReelOverlayTextLayer::boxFor(const QSize& size) const {
    if (text_.isEmpty()) return {};
    const int maxWidth = std::max(0, size.width() - 2 * 28);
    const QFontMetrics fm(font());
    const int line = int(std::ceil(fm.height() * 1.3));
    // The box holds the lines the paint draws, no more.
    const QStringList lines = linesFor(std::max(1, maxWidth - 28));
    int widest = 0;
    for (const QString& l : lines) widest = std::max(widest, fm.horizontalAdvance(l));
    const int w = std::min(maxWidth, widest + 28 + 4);
    const int h = int(lines.size()) * line + 16;
    const double a = alignmentOf(pos_);
    const int top = int(std::lround((size.height() - h) * (a + 1) / 2));
    return {(size.width() - w) / 2, top, w, h};
}

void ReelOverlayTextLayer::paintEvent(QPaintEvent*) {
    const QRect box = boxFor(size());
    if (box.isEmpty()) return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 178));
    p.drawRoundedRect(box, 10, 10);
    p.setFont(font());
    p.setPen(Qt::white);
    const QFontMetrics fm(font());
    const int line = int(std::ceil(fm.height() * 1.3));
    const QRect inner = box.adjusted(14, 8, -14, -8);
    // Must be the same width that boxFor passes to linesFor. With another one the text could break
    // into a different number of lines than the box has room for.
    const QStringList lines = linesFor(std::max(1, std::max(0, width() - 2 * 28) - 28));
    for (int i = 0; i < lines.size(); ++i)
        p.drawText(QRect(inner.left(), inner.top() + i * line, inner.width(), line), Qt::AlignCenter, lines[i]);
}

// Velocity is negative toward the left, so -400 opens the author, while -300 and 400 do not. A
// true result also guarantees that authorUserId is set, which the caller relies on when it
// dereferences it.
bool reelFlingOpensAuthor(double velocityX, const FeedReel& reel, bool minimalMeta) {
    if (minimalMeta || !reel.authorUserId || reel.authorUserId->isEmpty()) return false;
    return velocityX < -kReelAuthorFlingSpeed;
}

ReelPage::ReelPage(const ReelViewerServices& services, FeedReel reel, QWidget* parent, bool minimalMeta)
    : ReelPage(std::make_shared<const ReelViewerServices>(services), std::move(reel), parent, minimalMeta) {}

// Children are created from back to front, since a later sibling is stacked above an earlier one:
// video, text, heart. The services reference stays valid to the end because the object it points
// to is held by shared and then by pending_.
ReelPage::ReelPage(std::shared_ptr<const ReelViewerServices> shared, FeedReel reel, QWidget* parent, bool minimalMeta)
    : QWidget(parent), minimalMeta_(minimalMeta), reel_(std::move(reel)), seek_(std::make_shared<ReelSeekHandle>()) {
    setObjectName(QStringLiteral("reelPage_") + reel_.id);
    const ReelViewerServices& services = *shared;
    video_ = new ReelVideo(services.video, seek_, services.wakelock ? services.wakelock() : nullptr, this);
    video_->setUrl(reel_.playbackUrl());
    if (!reel_.overlayText.value_or(QString()).trimmed().isEmpty())
        overlayText_ = new ReelOverlayTextLayer(reel_.overlayText, reel_.overlayPos, this);
    heart_ = new ReelHeartBurst(this);
    video_->onDoubleTap = [this] { doubleTap(); };
    // meta_ and scrim_ are looked up on each call, not captured, because the overlay is usually
    // built after this callback is installed.
    video_->onHoldChanged = [this](bool held) {
        reelCleanView().set(held);
        if (meta_) meta_->setCleanView(held);
        if (scrim_) scrim_->setVisible(!held);
    };
    if (services.images && reel_.thumbnailUrl && !reel_.thumbnailUrl->trimmed().isEmpty()) {
        const QString url = reel_.thumbnailUrl->trimmed();
        // A cover already in the cache is set before the first paint; otherwise it arrives later
        // through the coroutine.
        if (auto hit = services.images->cached(url)) video_->setBackdrop(*hit);
        else {
            reelPageLoadCover(QPointer<ReelVideo>(video_), services.images, url);
        }
    }
    // With neither overlay part available there is nothing to build. Marking it built keeps
    // ensureOverlay from reaching the null pending_.
    if (!services.actions.complete() && !services.overlay.complete()) {
        overlayBuilt_ = true;
        return;
    }
    pending_ = std::move(shared);
    // A turn builds its new neighbour bare; its overlay follows once the turn's frame is out.
    QTimer::singleShot(0, this, [this] { ensureOverlay(); });
}

ReelActionRail* ReelPage::rail() {
    ensureOverlay();
    return rail_;
}

ReelBottomMeta* ReelPage::meta() {
    ensureOverlay();
    return meta_;
}

// Runs its body once. Moving pending_ into a local gives up the page's share of the services when
// the function ends. The rail comes before the meta block because the latter takes the rail as an
// argument.
void ReelPage::ensureOverlay() {
    if (overlayBuilt_) return;
    overlayBuilt_ = true;
    const auto services = std::move(pending_);
    if (services->actions.complete()) rail_ = new ReelActionRail(services->actions, reel_, this);
    if (services->overlay.complete()) {
        scrim_ = new ReelMetaScrim(this);
        const QSize screen = window() ? window()->size() : QSize(420, 760);
        meta_ = new ReelBottomMeta(services->overlay, reel_, rail_, seek_, minimalMeta_, std::min(screen.width(), screen.height()) < 360, this);
        connect(meta_, &ReelBottomMeta::relayout, this, [this] { placeMeta(); });
        video_->onProgress = [meta = meta_](const ReelPlaybackProgress& p) { meta->setProgress(p); };
        video_->onUnavailableChanged = [meta = meta_](bool failed) { meta->setUnavailable(failed); };
        // The video may have become active or failed before the meta block existed, so its present
        // state is handed over here; the callbacks above report only later changes.
        meta_->setActive(active_);
        if (video_->unavailable()) meta_->setUnavailable(true);
    }
    placeOverlay();
    // Children made after the page was shown stay hidden until shown themselves.
    if (isVisible()) {
        if (scrim_) scrim_->show();
        // When there is a meta block, it was given the rail, and the page itself neither places
        // nor shows the rail.
        if (meta_) meta_->show();
        else if (rail_) rail_->show();
    }
}

void ReelPage::doubleTap() {
    heart_->play();
    if (ReelActionRail* r = rail()) r->likeFromDoubleClick();
}

void ReelPage::setState(bool active, bool load) {
    active_ = active;
    // The page on screen shows its overlay in the same frame.
    if (active) ensureOverlay();
    // Replaced before setInputs, so a pause change raised during that call already meets the right
    // callback. A page that is not active has none and cannot overwrite the shared pause state of
    // the one on screen.
    video_->onUserPauseChanged = active ? std::function<void(bool)>([](bool paused) { reelUserPaused().set(paused); }) : nullptr;
    video_->setInputs(active, load);
    if (meta_) meta_->setActive(active);
}

// Sets the meta block at the bottom and lets the scrim reach 60 above it. With a page 800 high and
// a meta block of 200, the meta block starts at 600 and the scrim at 540, 260 high. scrim_ needs
// no check of its own, as both are created together. The raises leave the scrim lowest and the
// heart on top.
void ReelPage::placeMeta() {
    if (!meta_) return;
    const int h = std::min(height(), meta_->heightForWidth(width()));
    meta_->setGeometry(0, height() - h, width(), h);
    scrim_->setGeometry(0, std::max(0, height() - h - 60), width(), std::min(height(), h + 60));
    scrim_->raise();
    meta_->raise();
    heart_->raise();
}

void ReelPage::placeOverlay() {
    if (meta_) {
        placeMeta();
    } else if (rail_) {
        // The rail keeps to the right edge in both languages, above the bottom band.
        const QSize s = rail_->sizeHint();
        rail_->setGeometry(width() - s.width() - 8, height() - s.height() - 96, s.width(), s.height());
        rail_->raise();
    }
    heart_->raise();
}

// May run before the overlay exists; placeOverlay then only raises the heart, and ensureOverlay
// places the rest when it is built.
void ReelPage::resizeEvent(QResizeEvent*) {
    video_->setGeometry(rect());
    if (overlayText_) overlayText_->setGeometry(rect());
    heart_->setGeometry(rect());
    placeOverlay();
}

// ---- viewer ------------------------------------------------------------------------------

ReelViewer::ReelViewer(ReelViewerServices services, std::vector<FeedReel> reels, std::optional<QString> initialReelId,
                       std::function<void()> onLoadMore, bool minimalMeta, QWidget* parent)
    : QWidget(parent),
      services_(std::move(services)),
      pageServices_(std::make_shared<const ReelViewerServices>(services_)),
      reels_(std::move(reels)), onLoadMore_(std::move(onLoadMore)), minimalMeta_(minimalMeta) {
    setObjectName(QStringLiteral("reelViewer"));
    setFocusPolicy(Qt::StrongFocus);
    // Its page opens with the keyboard here, so the arrows turn the reels at once; Tab goes
    // on to the reel's own controls.
    setProperty("takesKeyboardFirst", true);
    // A stop of Tab's cycle too, so the keyboard comes back to the arrows from the controls.
    setProperty("ownTabStop", true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    // An unknown id makes indexOf return -1, which becomes the first reel. With an empty list
    // active_ is 0 as well, so code that indexes reels_ must check the size first.
    active_ = initialReelId ? std::max(0, indexOf(*initialReelId)) : 0;
    offset_ = active_;
    syncPages();
    reportActiveView();
    armPreloadAfterSettle();
    QPointer<ReelViewer> self(this);
    QTimer::singleShot(0, this, [self] {
        if (self) self->precacheAdjacentThumbnails(self->active_);
    });
}

ReelViewer::~ReelViewer() {
    if (services_.views) services_.views->cancelAllPending();
    settleTimer_.reset();
}

int ReelViewer::indexOf(const QString& reelId) const {
    for (int i = 0; i < int(reels_.size()); ++i)
        if (reels_[std::size_t(i)].id == reelId) return i;
    return -1;
}

// Returns null for an index outside the list and also for a valid one whose page is not built,
// which is usual beyond the direct neighbours.
ReelPage* ReelViewer::pageAt(int index) const {
    if (index < 0 || index >= int(reels_.size())) return nullptr;
    return pages_.value(reels_[std::size_t(index)].id, nullptr);
}

// With five reels, index 3 advances, while index 4 asks for more if that is possible and stops
// otherwise.
AutoPlayNextAction ReelViewer::autoPlayActionFor(int index, int count, bool canLoadMore) {
    if (index < count - 1) return AutoPlayNextAction::advance;
    return canLoadMore ? AutoPlayNextAction::loadMore : AutoPlayNextAction::stop;
}

// Finds the active reel again by id, so two reels put in front of index 1 move it to 3 and the
// same page stays on screen. If the reel is gone, the old index is clamped into the new list. An
// empty list is stored without touching active_, which is why the first line checks the range.
void ReelViewer::setReels(std::vector<FeedReel> reels) {
    const QString activeId = active_ < int(reels_.size()) ? reels_[std::size_t(active_)].id : QString();
    reels_ = std::move(reels);
    if (reels_.empty()) return;
    const int kept = indexOf(activeId);
    if (kept >= 0) active_ = kept;
    else active_ = std::clamp(active_, 0, int(reels_.size()) - 1);
    offset_ = active_;
    syncPages();
    // Finishes the advance that handleReelCompleted left waiting for more reels. The flag is
    // cleared first so that a further list does not queue a second turn.
    if (pendingAdvance_ && active_ + 1 < int(reels_.size())) {
        pendingAdvance_ = false;
        QPointer<ReelViewer> self(this);
        QTimer::singleShot(0, this, [self] {
            if (self) self->animateToNext();
        });
    }
}

// Pages live for the active index and one neighbour on each side.
void ReelViewer::syncPages() {
   
    // Has to run after each change of active_, reels_ or preloadNext_, as it carries all three
    // over to the pages. Pages are keyed by reel id, so one that stays within reach keeps its
    // player and overlay even when its index changes.
    QSet<QString> keep;
    for (int i = active_ - 1; i <= active_ + 1; ++i) {
        if (i < 0 || i >= int(reels_.size())) continue;
        const FeedReel& reel = reels_[std::size_t(i)];
        keep.insert(reel.id);
        ReelPage* page = pages_.value(reel.id, nullptr);
        if (!page) {
            page = new ReelPage(pageServices_, reel, this, minimalMeta_);
            // Lets the viewer see the video's mouse events before the video does, which is how
            // eventFilter takes over a drag.
            page->video()->installEventFilter(this);
            const QString id = reel.id;
            // Captures the id rather than the index, since setReels can shift indices while the
            // page lives on.
            page->video()->onCompleted = [this, id] { handleReelCompleted(id); };
            page->video()->onWatchedToEnd = [this, id] { reportWatchedToEnd(id); };
            pages_.insert(reel.id, page);
            page->show();
        }
        const bool active = i == active_;
        // The active page always loads, and the next one only once paging has settled. With index
        // 4 active, page 5 loads when preloadNext_ is set, and page 3 is told not to load.
        page->setState(active, active || (preloadNext_ && i == active_ + 1));
        // Read as the reel it shows: who posted it and its title.
        if (active) {
            QStringList said;
            for (const std::optional<QString>& part : {reel.displayName, reel.title})
                if (part && !part->trimmed().isEmpty()) said << part->trimmed();
            const QString name = said.isEmpty() ? tr2(QStringLiteral("مقطع"), QStringLiteral("Reel"))
                                                : said.join(tr2(QStringLiteral("، "), QStringLiteral(", ")));
            if (accessibleName() != name) setAccessibleName(name);
        }
    }
    for (auto it = pages_.begin(); it != pages_.end();) {
        if (!keep.contains(it.key())) {
            // Out of sight now and gone after the frame: hiding the whole overlay here would
            // cost the turn a pass over every child. The video alone is hidden, so a hold on
            // it ends as the page leaves.
            ReelPage* gone = it.value();
            gone->video()->hide();
            gone->move(0, -2 * std::max(1, height()));
            // Deletion is deferred because this can run inside an event or callback that comes
            // from the page itself, such as a completed clip.
            gone->deleteLater();
            it = pages_.erase(it);
        } else {
            ++it;
        }
    }
    layoutPages();
}

void ReelViewer::layoutPages() {
    const int h = height();
    for (int i = active_ - 1; i <= active_ + 1; ++i) {
        ReelPage* page = pageAt(i);
        if (!page) continue;
        // With a height of 800 and offset_ at 2.25, page 2 sits at -200 and page 3 at 600, so both
        // are partly visible.
        const int top = int(std::lround((i - offset_) * h));
        // A neighbour dragged into view shows its overlay with it.
        if (top < h && top + h > 0) page->ensureOverlay();
        page->setGeometry(0, top, width(), h);
    }
}

void ReelViewer::resizeEvent(QResizeEvent*) { layoutPages(); }

void ReelViewer::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    // Shown after its page took the keyboard (the reels came later): the keyboard moves here
    // from a bare container around it, so Up and Down turn the reels from the first key.
    QPointer<ReelViewer> self(this);
    QTimer::singleShot(0, this, [self] {
        if (!self || !self->isVisible()) return;
        QWidget* at = QApplication::focusWidget();
        // Focus is taken only when nobody holds it or when a non-interactive ancestor in the same
        // window does; a text field or button keeps it.
        const bool bare = !at || (at->window() == self->window() && at->isAncestorOf(self) && !a11y::isInteractive(at));
        if (bare) self->setFocus(Qt::OtherFocusReason);
    });
}

void ReelViewer::step(int direction) {
    const int target = active_ + (direction > 0 ? 1 : -1);
    if (target < 0 || target >= int(reels_.size())) return;
    animateTo(target);
}

void ReelViewer::animateToNext() {
    if (active_ + 1 < int(reels_.size())) animateTo(active_ + 1);
}

// The page changes at the start of the slide, so the new reel is already active while it moves in.
// Called with the active index, it only slides the page back into place, with no haptic and no
// view report.
void ReelViewer::animateTo(int index) {
    const double from = offset_;
    if (index != active_) changePage(index);
    // changePage can reach setReels through onLoadMore_, and that snaps offset_ to the active
    // page. Restoring it lets the slide begin where the pages were, for example at 0.25 after a
    // drag.
    offset_ = from;
    if (!animation_) {
        animation_ = new QVariantAnimation(this);
        animation_->setDuration(kAnimateMs);
        animation_->setEasingCurve(QEasingCurve::InOutCubic);
        connect(animation_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
            offset_ = v.toDouble();
            layoutPages();
        });
    }
    animation_->stop();
    animation_->setStartValue(from);
    animation_->setEndValue(double(index));
    animation_->start();
    layoutPages();
}

// The order matters: the focus check needs the leaving page, so it comes before active_ changes
// and before syncPages may drop that page. preloadNext_ is cleared before syncPages so that the
// new neighbour does not load at once.
void ReelViewer::changePage(int index) {
    if (services_.haptics) services_.haptics->selectionClick();
    reelPageTurns().set(reelPageTurns().state() + 1);
    // A turn made while more reels are awaited cancels the waiting advance; otherwise their
    // arrival would move the user on once more.
    pendingAdvance_ = false;
    // Turned from a control of the reel that leaves (Page Down on its like): the keyboard comes
    // back to the viewer, never staying on a button of a reel out of sight, which would act on it.
    const ReelPage* leaving = pageAt(active_);
    if (QWidget* f = QApplication::focusWidget(); leaving && f && leaving->isAncestorOf(f)) setFocus(Qt::OtherFocusReason);
    active_ = index;
    preloadNext_ = false;
    syncPages();
    armPreloadAfterSettle();
    reportActiveView();
    precacheAdjacentThumbnails(index);
    maybePrefetchMore(index);
}

// Each turn starts the wait afresh, so quick paging past several reels does not load the
// neighbours on the way. Without timers preloadNext_ stays false, and a page loads only when it
// becomes active.
void ReelViewer::armPreloadAfterSettle() {
    settleTimer_.reset();
    if (!services_.video.timers) return;
    settleTimer_ = services_.video.timers->once(kSettleMs, [this] {
        // Held in a local so that the timer object lives until the callback ends, while the member
        // is already empty and free to be armed again.
        auto done = std::move(settleTimer_);
        if (preloadNext_) return;
        preloadNext_ = true;
        syncPages();
    });
}

void ReelViewer::reportActiveView() {
    if (services_.views && active_ < int(reels_.size())) services_.views->reportView(reels_[std::size_t(active_)].id);
}

void ReelViewer::precacheAdjacentThumbnails(int index) {
    if (!services_.images) return;
    for (int i : {index - 1, index + 1}) {
        if (i < 0 || i >= int(reels_.size())) continue;
        const auto& url = reels_[std::size_t(i)].thumbnailUrl;
        if (!url || url->trimmed().isEmpty()) continue;
        // The result is not used here; the load warms the cache so that a page built later can
        // find its cover there.
        services_.images->load(url->trimmed());
    }
}

void ReelViewer::maybePrefetchMore(int index) {
    // With ten reels, indices 7, 8 and 9 ask for more. Each turn within that range asks again, so
    // the owner has to cope with repeated calls.
    if (onLoadMore_ && index >= int(reels_.size()) - 3) onLoadMore_();
}

void ReelViewer::handleReelCompleted(const QString& reelId) {
    const int i = indexOf(reelId);
    const bool autoPlay = services_.video.autoPlay && services_.video.autoPlay->state();
    // A clip that ends on a page no longer active must not turn the page the user is now on.
    if (!autoPlay || i != active_) return;
    switch (autoPlayActionFor(i, int(reels_.size()), bool(onLoadMore_))) {
        case AutoPlayNextAction::advance: animateToNext(); break;
        case AutoPlayNextAction::loadMore:
            // Set before the call, because the owner may answer at once with setReels, which looks
            // at this flag.
            pendingAdvance_ = true;
            onLoadMore_();
            break;
        case AutoPlayNextAction::stop: break;
    }
}

// Unlike auto-play, this does not require the reel to be active; it only has to be in the list
// still.
void ReelViewer::reportWatchedToEnd(const QString& reelId) {
    if (indexOf(reelId) >= 0 && services_.views) services_.views->reportCompletion(reelId);
}

// ---- input -------------------------------------------------------------------------------

void ReelViewer::wheelEvent(QWheelEvent* e) {
    e->accept();
    const int dy = e->angleDelta().y() != 0 ? e->angleDelta().y() : e->pixelDelta().y();
    if (dy == 0) return;
    // One step per turn: a burst of wheel events (a notch run, a trackpad's glide) is one.
    if (!wheelLatched_) {
        wheelLatched_ = true;
        step(dy < 0 ? 1 : -1);
    }
    // Each event with a vertical delta replaces the release timer, so the latch opens 280 ms after
    // the last one. Events at 0, 100 and 200 ms make one step, and the next is possible from 480
    // ms.
    if (services_.video.timers)
        wheelRelease_ = services_.video.timers->once(kReelWheelLatchMs, [this] {
            auto done = std::move(wheelRelease_);
            wheelLatched_ = false;
        });
}

void ReelViewer::keyPressEvent(QKeyEvent* e) {
    switch (e->key()) {
        case Qt::Key_Down:
        case Qt::Key_PageDown:
        case Qt::Key_J: step(1); break;
        case Qt::Key_Up:
        case Qt::Key_PageUp:
        case Qt::Key_K: step(-1); break;
        default: QWidget::keyPressEvent(e); return;
    }
    e->accept();
}

// Returning true withholds the event from the video. The press always passes so that the video can
// start its tap or hold; once a drag is recognised, cancelPress ends that and the later moves and
// the release stay here.
bool ReelViewer::eventFilter(QObject* watched, QEvent* event) {
    auto* video = qobject_cast<ReelVideo*>(watched);
    if (!video) return false;
    switch (event->type()) {
        case QEvent::MouseButtonPress: {
            auto* m = static_cast<QMouseEvent*>(event);
            if (m->button() == Qt::LeftButton) {
                dragStart_ = m->globalPosition().toPoint();
                dragDy_ = 0;
                dragging_ = false;
                sideways_ = false;
                sidewaysTrail_.clear();
                setFocus(Qt::MouseFocusReason);
            }
            return false;
        }
        case QEvent::MouseMove: {
            if (!dragStart_) return false;
            auto* m = static_cast<QMouseEvent*>(event);
            const QPoint at = m->globalPosition().toPoint();
            dragDy_ = at.y() - dragStart_->y();
            const int dx = at.x() - dragStart_->x();
            // The first axis to win is kept until release. A move of 15 across and 8 down turns
            // sideways, while 10 across and 14 up becomes a page drag.
            if (!dragging_ && !sideways_ && std::abs(dx) > kReelDragStart && std::abs(dx) > std::abs(dragDy_)) {
                // A sideways drag never turns the page; its end speed may open the author.
                sideways_ = true;
                video->cancelPress();
            }
            if (sideways_) {
                sidewaysTrail_.emplace_back(qint64(m->timestamp()), at.x());
                // Keeps about the last 100 ms, so an earlier slow part does not dilute the end
                // speed, but never fewer than two samples, which a speed needs.
                while (sidewaysTrail_.size() > 2 && sidewaysTrail_.back().first - sidewaysTrail_.front().first > 100)
                    sidewaysTrail_.erase(sidewaysTrail_.begin());
                return true;
            }
            if (!dragging_ && std::abs(dragDy_) > kReelDragStart) {
                dragging_ = true;
                video->cancelPress();
            }
            if (dragging_) {
                // Dragging up gives a negative dragDy_ and a larger offset: from page 2, -200 at a
                // height of 800 makes 2.25. active_ does not change until release.
                offset_ = active_ - double(dragDy_) / std::max(1, height());
                layoutPages();
            }
            return dragging_;
        }
        case QEvent::MouseButtonRelease: {
            const bool wasDragging = dragging_;
            dragStart_.reset();
            dragging_ = false;
            if (sideways_) {
                sideways_ = false;
                auto* m = static_cast<QMouseEvent*>(event);
                // Adding the release makes a rest before letting go count as time and lower the
                // speed. From x 300 at 1000 ms to x 250 at 1100 ms the velocity is -500, enough to
                // open the author. Equal timestamps leave it at 0, avoiding a division by zero.
                sidewaysTrail_.emplace_back(qint64(m->timestamp()), m->globalPosition().toPoint().x());
                double velocity = 0;
                const auto& first = sidewaysTrail_.front();
                const auto& last = sidewaysTrail_.back();
                if (last.first > first.first) velocity = double(last.second - first.second) * 1000.0 / double(last.first - first.first);
                // Cleared only now, because first and last refer to elements of the trail.
                sidewaysTrail_.clear();
                ReelPage* page = pageAt(active_);
                if (page && services_.openAuthorPage && reelFlingOpensAuthor(velocity, page->reel(), page->minimalMeta())) {
                    services_.openAuthorPage(*page->reel().authorUserId);
                }
                return true;
            }
            // No drag took place, so the release goes on to the video, which can treat it as a
            // tap.
            if (!wasDragging) return false;
            // A sixth of the height, but at least 40: 150 for a height of 900, and 40 for 200. A
            // shorter drag, or one beyond either end of the list, slides back to the active page.
            const int threshold = std::max(40, height() / 6);
            if (dragDy_ <= -threshold && active_ + 1 < int(reels_.size())) step(1);
            else if (dragDy_ >= threshold && active_ > 0) step(-1);
            else animateTo(active_);
            return true;
        }
        default: return false;
    }
}
