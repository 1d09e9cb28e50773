/*
 * Draws the column of round buttons beside a reel and turns clicks into controller calls. A click
 * gives its feedback at once (haptics, an animation) and starts an asynchronous toggle; glyph,
 * colour and count are set in refresh(), which the listeners on the three controllers run after
 * each state change. refresh() prefers the controllers' entry for this reel id and falls back to
 * the reel's own values. The coroutines started here can outlive the rail, so they hold it by
 * QPointer and check that before touching it after a wait.
 */
#include "app/features/reels/presentation/viewer/reel_action_rail.h"

#include <QContextMenuEvent>
#include <QEasingCurve>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <cmath>

#include "app/core/l10n/runtime_localizations.h"
#include "app/core/router/app_routes.h"
#include "app/core/widgets/app_symbols.h"
#include "app/core/widgets/app_snack.h"
#include "app/features/reels/presentation/viewer/reel_pro_reactions.h"
#include "app/features/reels/presentation/viewer/reel_rail_identity.h"
#include "app/platform/haptics.h"

namespace {

const QColor kRailWhite(255, 255, 255);
const QColor kRailRed(0xE5, 0x39, 0x35);
const QColor kRailGold(0xD4, 0xAF, 0x37);

// Runs an action and shows `failed` over the rail when it throws.
QCoro::Task<> railRun(QPointer<QWidget> rail, QCoro::Task<> action, QString failed, QString succeeded = {}) {
    // A QCoro task starts running when it is called, so the action is already under way here and
    // this only waits for its end. Its exception is rethrown at the co_await, which is why that
    // stands inside the try.
    try {
        co_await std::move(action);
    } catch (...) {
        // The rail may have been destroyed while the action ran; the QPointer is then null and the
        // message is dropped.
        if (rail) showAppSnack(rail, failed);
        co_return;
    }
    if (rail && !succeeded.isEmpty()) showAppSnack(rail, succeeded);
}

}  // namespace

// An empty viewer id counts as signed out. A member's reel without an author id does offer the
// repost: viewer "7" gets false for author "7", true for author "8" and true for none.
bool reelShowsRepost(const FeedReel& reel, const std::optional<QString>& me) {
    if (reel.source != ReelSource::user || !me || me->isEmpty()) return false;
    return !reel.authorUserId || *reel.authorUserId != *me;
}

// 999 gives "999", 1000 gives "1.0K" and 12500 gives "12.5K"; there is no step above thousands, so
// 1500000 gives "1500.0K". QString::number ignores the locale, so the digits are the same in both
// languages.
QString reelCompactCount(qint64 count) {
    if (count <= 999) return QString::number(count);
    return QString::number(double(count) / 1000.0, 'f', 1) + QLatin1Char('K');
}

ReelRailButton::ReelRailButton(QWidget* parent) : QAbstractButton(parent) {
    setCursor(Qt::PointingHandCursor);
    setFixedSize(sizeHint());
}

// The name hides QWidget::show() for calls made through a ReelRailButton, so this sets the content
// and does not change the widget's visibility.
void ReelRailButton::show(QString glyph, QColor color, qint64 count, QString label) {
    glyph_ = std::move(glyph);
    color_ = color;
    count_ = count;
    // Qt tells a reader of every name set, changed or not: a refresh of the rail (every reel's,
    // on any like) would be heard as the like changing back and forth.
    if (toolTip() != label) setToolTip(label);
    // The count drawn under the circle is heard with the action it counts ("Like, 12.5K").
    const QString heard = count_ < 1 ? label : label + tr2(QStringLiteral("، "), QStringLiteral(", ")) + reelCompactCount(count_);
    if (accessibleName() != heard) setAccessibleName(heard);
    update();
}

namespace {
// Runs `animation` (made on first use: 0 to 1, eased out past the end) for `ms`, repainting `button`.
void railRunEased(QVariantAnimation*& animation, QWidget* button, int ms) {
    // The pointer comes by reference: the first run fills in the button's member and later runs
    // reuse that object, which the button owns as its parent.
    if (!animation) {
        animation = new QVariantAnimation(button);
        animation->setStartValue(0.0);
        animation->setEndValue(1.0);
        animation->setEasingCurve(QEasingCurve::OutBack);
        QObject::connect(animation, &QVariantAnimation::valueChanged, button, [button] { button->update(); });
    }
    // start() does nothing on a running animation, so without the stop a second click in mid-run
    // would not begin again from 0.
    animation->stop();
    animation->setDuration(ms);
    animation->start();
}
}  // namespace

void ReelRailButton::pop(qreal extra, int ms) {
    popExtra_ = extra;
    railRunEased(pop_, this, ms);
}

void ReelRailButton::turn(int ms) { railRunEased(turn_, this, ms); }

// The animation is made on the first turn, so null means that it has never run.
bool ReelRailButton::turning() const { return turn_ && turn_->state() == QAbstractAnimation::Running; }

void ReelRailButton::shrinkWhenPressed() {
    // A second call would connect the signals twice and leave two animations writing pressScale_.
    if (press_) return;
    press_ = new QVariantAnimation(this);
    press_->setDuration(90);
    press_->setEasingCurve(QEasingCurve::OutCubic);
    connect(press_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        pressScale_ = v.toDouble();
        update();
    });
    // Each motion starts from the scale reached so far, so a quick release does not jump: let go
    // at 0.96 and it grows from 0.96 to 1.
    const auto toward = [this](qreal target) {
        press_->stop();
        press_->setStartValue(pressScale_);
        press_->setEndValue(target);
        press_->start();
    };
    connect(this, &QAbstractButton::pressed, this, [toward] { toward(0.92); });
    connect(this, &QAbstractButton::released, this, [toward] { toward(1.0); });
}

bool ReelRailButton::popping() const { return pop_ && pop_->state() == QAbstractAnimation::Running; }

void ReelRailButton::mousePressEvent(QMouseEvent* e) {
    // Cleared on each press, so a hold whose release never arrived cannot swallow the next click.
    held_ = false;
    if (onLongPress && e->button() == Qt::LeftButton) {
        if (!hold_) {
            hold_ = new QTimer(this);
            hold_->setSingleShot(true);
            hold_->setInterval(kLongPressMs);
            connect(hold_, &QTimer::timeout, this, [this] {
                // Sliding off the button lifts it in QAbstractButton while the timer runs on; such
                // a press must not count as a hold.
                if (!isDown()) return;
                // Set before the callback, so that a release arriving while onLongPress runs is
                // already treated as used up. setDown() emits no click.
                held_ = true;
                setDown(false);
                if (onLongPress) onLongPress();
            });
        }
        hold_->start();
    }
    QAbstractButton::mousePressEvent(e);
}

void ReelRailButton::mouseReleaseEvent(QMouseEvent* e) {
    if (hold_) hold_->stop();
    if (held_) {
        // The hold already acted: no click follows it.
        held_ = false;
        setDown(false);
        e->accept();
        return;
    }
    QAbstractButton::mouseReleaseEvent(e);
}

// The timer serves the left button only; a right click or the context menu key reaches the same
// action here, without the wait.
void ReelRailButton::contextMenuEvent(QContextMenuEvent* e) {
    if (!onLongPress) {
        QAbstractButton::contextMenuEvent(e);
        return;
    }
    e->accept();
    onLongPress();
}

void ReelRailButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF circle((width() - 44) / 2.0, 0, 44, 44);
    if (pressScale_ != 1) {
        p.save();
        // Moving the centre to the origin, scaling and moving back keeps the circle in place while
        // it shrinks. The count is drawn after the restore and keeps its size.
        p.translate(circle.center());
        p.scale(pressScale_, pressScale_);
        p.translate(-circle.center());
    }
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, isDown() ? 110 : 70));
    p.drawEllipse(circle);
    qreal side = 28;
    // The factor is a triangle over the animation value v: 0 at v = 0, 1 at 0.5 and 0 at 1. With
    // an extra of 0.28 the side goes from 28 to 35.84 and back. The easing runs past 1, and at v =
    // 1.1 the factor is -0.2, so the glyph dips to about 26.4 before it settles.
    if (popping()) side *= 1 + popExtra_ * (1 - std::abs(2 * pop_->currentValue().toDouble() - 1));
    // Kept in a local so that the save and the restore below follow the same answer.
    const bool turned = turning();
    if (turned) {
        p.save();
        p.translate(circle.center());
        p.rotate(180.0 * turn_->currentValue().toDouble());
        p.translate(-circle.center());
    }
    symbols::paint(p, glyph_, QRectF(circle.center().x() - side / 2, circle.center().y() - side / 2, side, side), color_);
    if (turned) p.restore();
    if (pressScale_ != 1) p.restore();
    // Below 1 only the circle is drawn, but the widget keeps its fixed size, so the column does
    // not move when a count appears.
    if (count_ < 1) return;
    QFont c = font();
    c.setPixelSize(12);
    c.setBold(true);
    p.setFont(c);
    const QRectF below(0, 46, width(), 16);
    // A dark copy one pixel lower sets the white digits off from a bright picture.
    p.setPen(QColor(0, 0, 0, 140));
    p.drawText(below.translated(0, 1), Qt::AlignCenter, reelCompactCount(count_));
    p.setPen(kRailWhite);
    p.drawText(below, Qt::AlignCenter, reelCompactCount(count_));
}

ReelActionRail::ReelActionRail(ReelActionServices services, FeedReel reel, QWidget* parent)
    : QWidget(parent), services_(std::move(services)), reel_(std::move(reel)) {
    setObjectName(QStringLiteral("reelActionRail"));
    setLayoutDirection(Qt::LeftToRight);
    // Worked out once for the life of the rail. Without a text there is no share button and
    // share() returns at once.
    shareText_ = reel_.shareMessage(services_.shareRootDomain);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    author_ = new ReelAuthorRailButton(services_.images, reel_.authorAvatarUrl, reel_.displayName,
                                       !reelAuthorLocation(reel_).isEmpty(), this);
    connect(author_, &QAbstractButton::clicked, this, &ReelActionRail::openAuthor);
    column->addWidget(author_, 0, Qt::AlignHCenter);
    like_ = new ReelRailButton(this);
    like_->setObjectName(QStringLiteral("reel_like_button"));
    connect(like_, &QAbstractButton::clicked, this, [this] {
        if (services_.haptics) services_.haptics->selectionClick();
        // Asked before like(), because the toggle may change the state that liked() reads. Only a
        // like pops, not its removal.
        if (!liked()) like_->pop(0.28, 260);
        like();
    });
    // openProReactions() refuses a reel without a call to action, so without one the button gets
    // no hold at all and a long press stays a normal click.
    if (reel_.ctaType != ReelCta::none) like_->onLongPress = [this] { openProReactions(); };
    if (services_.reactionWheel) {
        // The wheel stands in the like button's place; the button stays for the double click.
        like_->hide();
        column->addWidget(services_.reactionWheel(reel_, this), 0, Qt::AlignHCenter);
    } else {
        column->addWidget(like_);
    }
    if (services_.commentButton) column->addWidget(services_.commentButton(reel_, this));
    save_ = new ReelRailButton(this);
    save_->setObjectName(QStringLiteral("reel_save_button"));
    connect(save_, &QAbstractButton::clicked, this, [this] {
        if (services_.haptics) services_.haptics->selectionClick();
        const auto& marks = services_.bookmarks->state();
        // The same choice as in refresh(), made before save() so that it still tells the old
        // state; the pop marks a save, not a removal.
        const bool saved = marks.contains(reel_.id) ? marks.value(reel_.id).bookmarked : reel_.bookmarked;
        if (!saved) save_->pop(0.24, 240);
        save();
    });
    column->addWidget(save_);
    if (reelShowsRepost(reel_, services_.currentUserId)) {
        repost_ = new ReelRailButton(this);
        repost_->setObjectName(QStringLiteral("reel_repost_button"));
        connect(repost_, &QAbstractButton::clicked, this, &ReelActionRail::repost);
        column->addWidget(repost_);
    }
    if (shareText_) {
        share_ = new ReelRailButton(this);
        share_->setObjectName(QStringLiteral("reel_share_button"));
        share_->shrinkWhenPressed();
        connect(share_, &QAbstractButton::clicked, this, &ReelActionRail::share);
        column->addWidget(share_);
    }
    if (services_.openSettings) {
        settings_ = new ReelRailButton(this);
        settings_->setObjectName(QStringLiteral("reel_settings_entry"));
        connect(settings_, &QAbstractButton::clicked, this, &ReelActionRail::openSettings);
        column->addWidget(settings_);
    }
    // From here on a controller may call refresh(), which uses like_ and save_ without a null
    // check: both must exist before the first listener is added. The other buttons are optional
    // and are checked there.
    reactionListener_ = services_.reactions->addListener([this](const auto&, const auto&) { refresh(); });
    bookmarkListener_ = services_.bookmarks->addListener([this](const auto&, const auto&) { refresh(); });
    repostListener_ = services_.reposts->addListener([this](const auto&, const auto&) { refresh(); });
    refresh();
}

// The controllers are shared and can outlive the rail, and the listeners capture a bare this; left
// in place, the next change would call into a destroyed widget.
ReelActionRail::~ReelActionRail() {
    services_.reactions->removeListener(reactionListener_);
    services_.bookmarks->removeListener(bookmarkListener_);
    services_.reposts->removeListener(repostListener_);
}

qint64 ReelActionRail::reelLikeCount() const { return reel_.likeCount(); }

bool ReelActionRail::liked() const {
    return reel_reactions::reactedFor(services_.reactions->state(), reel_.id, kReactionLike, reel_.myReactions);
}

void ReelActionRail::refresh() {
    const bool isLiked = liked();
    like_->show(isLiked ? QStringLiteral("favorite") : QStringLiteral("favorite_border"), isLiked ? kRailRed : kRailWhite,
                reel_reactions::countFor(services_.reactions->state(), reel_.id, kReactionLike, reelLikeCount()),
                isLiked ? tr2(QStringLiteral("إلغاء الإعجاب"), QStringLiteral("Unlike")) : tr2(QStringLiteral("إعجاب"), QStringLiteral("Like")));

    const auto& marks = services_.bookmarks->state();
    const std::optional<BookmarkOverlay> mark = marks.contains(reel_.id) ? std::optional(marks.value(reel_.id)) : std::nullopt;
    const bool saved = mark ? mark->bookmarked : reel_.bookmarked;
    save_->show(saved ? QStringLiteral("bookmark") : QStringLiteral("bookmark_border"), saved ? kRailGold : kRailWhite,
                reel_reactions::shownSaveCount(reel_.saveCount, reel_.bookmarked, mark),
                saved ? tr2(QStringLiteral("إزالة من المحفوظات"), QStringLiteral("Remove from saved")) : tr2(QStringLiteral("حفظ"), QStringLiteral("Save")));

    if (repost_) {
        const auto& reposts = services_.reposts->state();
        // Flag and count come from one source together: the controller's entry when it has one,
        // else an entry built from the reel.
        const RepostOverlay shown = reposts.contains(reel_.id) ? reposts.value(reel_.id) : RepostOverlay{reel_.isReposted, reel_.repostCount, false};
        repost_->show(QStringLiteral("repeat"), shown.isReposted ? kRailGold : kRailWhite, shown.repostCount,
                      shown.isReposted ? tr2(QStringLiteral("إزالة من صفحتي"), QStringLiteral("Remove from my page"))
                                       : tr2(QStringLiteral("إعادة النشر"), QStringLiteral("Repost")));
    }
    if (settings_) settings_->show(QStringLiteral("more_horiz"), kRailWhite, 0, tr2(QStringLiteral("إعدادات Zenvar"), QStringLiteral("Zenvar settings")));
    // Shares made on this rail are added to the reel's own number: 12 on the reel and 2 made here
    // show 14.
    if (share_) share_->show(QStringLiteral("share"), kRailWhite, reel_.shareCount + localShares_, tr2(QStringLiteral("مشاركة"), QStringLiteral("Share")));
}

void ReelActionRail::like() {
    // The count and flag passed are the reel's own, not the shown ones, even after earlier
    // toggles. The returned task is dropped on purpose: a QCoro coroutine runs on without its task
    // object.
    railRun(this, services_.reactions->toggleLike(reel_.id, reelLikeCount(), reel_.myReactions.contains(kReactionLike)),
            tr2(QStringLiteral("تعذّر تحديث التفاعل. حاول مرة أخرى."), QStringLiteral("Couldn't update your reaction. Please try again.")));
}

void ReelActionRail::openProReactions() {
    if (reel_.ctaType == ReelCta::none) return;
    if (services_.haptics) services_.haptics->mediumImpact();
    showReelProReactionsSheet(this, services_.reactions, services_.haptics, reel_);
}

// The member's page wins when a reel has both ids, and an empty string counts as no id.
QString reelAuthorLocation(const FeedReel& reel) {
    if (reel.authorUserId && !reel.authorUserId->isEmpty()) return AppRoutes::knightPagePath(*reel.authorUserId);
    if (reel.businessSlug && !reel.businessSlug->isEmpty()) return AppRoutes::publicShowroomPath(*reel.businessSlug);
    return QString();
}

void ReelActionRail::openAuthor() {
    // A member's reel ends here even when no card opener is set; only business reels go on to the
    // location.
    if (reel_.authorUserId && !reel_.authorUserId->isEmpty()) {
        if (services_.openKnightCard) services_.openKnightCard(this, *reel_.authorUserId);
        return;
    }
    const QString location = reelAuthorLocation(reel_);
    if (!location.isEmpty() && services_.open) services_.open(location);
}

void ReelActionRail::openSettings() {
    if (services_.openSettings) services_.openSettings(this, reel_);
}

void ReelActionRail::likeFromDoubleClick() {
    // like() toggles, so calling it on a liked reel would take the like back.
    if (liked()) return;
    if (services_.haptics) services_.haptics->mediumImpact();
    like();
}

void ReelActionRail::save() {
    railRun(this, services_.bookmarks->toggle(reel_.id, reel_.bookmarked),
            tr2(QStringLiteral("تعذّر حفظ المقطع. حاول مرة أخرى."), QStringLiteral("Couldn't save the moment. Please try again.")));
}

void ReelActionRail::repost() {
    const auto& reposts = services_.reposts->state();
    // Read before the toggle starts, since both the turn and the success message depend on the old
    // state.
    const bool wasReposted = reposts.contains(reel_.id) ? reposts.value(reel_.id).isReposted : reel_.isReposted;
    if (services_.haptics) services_.haptics->selectionClick();
    if (!wasReposted && repost_) repost_->turn(260);
    railRun(this, services_.reposts->toggle(reel_.id, reel_.repostCount, reel_.isReposted),
            tr2(QStringLiteral("تعذّرت إعادة النشر، حاول مرّة أخرى"), QStringLiteral("Could not repost, please try again")),
            wasReposted ? QString() : tr2(QStringLiteral("أُضيفت اللحظة إلى صفحتك"), QStringLiteral("Added to your page")));
}

void ReelActionRail::share() {
    // Drops further presses while shareBusy_ is set, so that one rail does not run two share flows
    // at once.
    if (!shareText_ || shareBusy_) return;
    runShare(QPointer<ReelActionRail>(this), *shareText_);
}

// Static, with the rail as a QPointer: the rail can go away during the flow. What is needed after
// the wait is copied out of it first.
QCoro::Task<> ReelActionRail::runShare(QPointer<ReelActionRail> self, QString text) {
    // Named locals only: temporaries inside a co_await expression are not safe with this compiler.
    const ReelActionServices services = self->services_;
    const FeedReel reel = self->reel_;
    QPointer<QWidget> button(self.data());
    std::function<void(bool)> busy = [self](bool b) {
        if (self) self->shareBusy_ = b;
    };
    auto flow = reelShareText(button, services.shareFlow, reel, text, busy);
    const std::optional<QString> shared = co_await std::move(flow);
    // With no text handed back, or the rail gone, nothing is recorded or counted.
    if (!self || !shared) co_return;
    // Recorded when the text is handed over, whether or not the user goes on; never awaited.
    [](std::shared_ptr<UserReelRepository> repo, QString id) -> QCoro::Task<> {
        // The repository and id are parameters, not captures: the closure dies at the end of this
        // statement, while parameters live in the coroutine's frame. A failed record is ignored
        // and sharing goes on.
        try {
            co_await repo->recordShare(id);
        } catch (...) {
        }
    }(services.userReels, reel.id);
    ++self->localShares_;
    self->refresh();
    // Comes last, so the count is already up while the sharer works; self is not used after this
    // wait.
    auto handOver = services.sharer->share(self.data(), *shared);
    co_await std::move(handOver);
}
