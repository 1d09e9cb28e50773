#include "app/features/reels/actions/reel_overlay.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QEasingCurve>
#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <cmath>

#include "app/core/widgets/user_content.h"
#include "app/core/di/provider_container.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/router/app_router.h"
#include "app/core/router/router_provider.h"
#include "app/core/widgets/app_snack.h"
#include "app/core/widgets/accessible_names.h"
#include "app/core/widgets/app_symbols.h"
#include "app/core/widgets/state_pill.h"
#include "app/features/auth/presentation/controllers/auth_controller.h"
#include "app/features/reels/actions/reel_cta.h"
#include "app/features/reels/actions/reel_overlay_style.h"
#include "app/features/reels/data/reel_action_repositories.h"
#include "app/features/reels/data/zenvar_repository.h"
#include "app/features/reels/presentation/controllers/reel_view_controller.h"
#include "app/features/reels/presentation/viewer/reel_action_rail.h"
#include "app/features/reels/presentation/viewer/reel_action_rail.h"
#include "app/platform/haptics.h"
#include "app/platform/platform_providers.h"

using namespace reel_style;

ReelOverlayServices ReelOverlayServices::from(di::ProviderContainer& c) {
    ReelOverlayServices s;
    s.translator = c.read(reelTranslateRepositoryProvider);
    s.deals = c.read(reelDealRepositoryProvider);
    s.zenvar = c.read(zenvarRepositoryProvider);
    s.userReels = c.read(userReelRepositoryProvider);
    s.views = c.read(reelViewControllerProvider.notifier);
    s.fx = c.read(fxDisplayRatesProvider);
    s.haptics = c.read(platform::hapticsProvider);
    s.country = c.read(reelViewerCountryProvider);
    // The signed-in user as the viewer opened; a sign-out closes the reels with the session.
    std::optional<QString> me;
    if (const auto user = c.read(currentUserProvider); user && !user->userId.isEmpty()) me = user->userId;
    s.currentUserId = [me] { return me; };
    std::weak_ptr<AppRouter> router = c.read(goRouterProvider);
    s.open = [router](const QString& location) {
        if (auto r = router.lock()) r->push(location);
    };
    return s;
}

namespace {

// A seller's trust level in words for the levels this build knows; any other as sent.
QString trustWord(const QString& level) {
    const QString l = level.trimmed().toUpper();
    if (l == u"VERIFIED") return tr2(QStringLiteral("موثّق"), QStringLiteral("Verified"));
    if (l == u"TRUSTED") return tr2(QStringLiteral("موثوق"), QStringLiteral("Trusted"));
    if (l == u"NEW") return tr2(QStringLiteral("جديد"), QStringLiteral("New"));
    return level;
}

}  // namespace

// ---- sound line and views ------------------------------------------------------------------

ReelSoundLine::ReelSoundLine(QString soundId, QString title, QWidget* parent)
    : QAbstractButton(parent), soundId_(std::move(soundId)), title_(std::move(title)) {
    setObjectName(QStringLiteral("reelSoundLine"));
    setAccessibleName(title_);
    setToolTip(title_);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setFont(overlayFont(13, QFont::DemiBold));
}

QString ReelSoundLine::soundPagePath(const QString& soundId) {
    return QStringLiteral("/reel-sounds/") + QString::fromLatin1(QUrl::toPercentEncoding(soundId));
}

QSize ReelSoundLine::sizeHint() const {
    return {19 + fontMetrics().horizontalAdvance(title_) + 4, fontMetrics().height() + 4};
}

void ReelSoundLine::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const QRectF icon(rtl ? width() - 15 : 0, (height() - 15) / 2.0, 15, 15);
    symbols::paint(p, u"music_note", icon, Qt::white);
    p.setFont(font());
    p.setPen(Qt::white);
    const QRect text = rtl ? QRect(0, 2, width() - 19, height() - 4) : QRect(19, 2, width() - 19, height() - 4);
    p.drawText(text, int((rtl ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute | Qt::AlignVCenter),
               p.fontMetrics().elidedText(title_, Qt::ElideRight, text.width()));
}

ReelViewStat::ReelViewStat(std::shared_ptr<ReelViewController> views, QString reelId, qint64 serverCount, QWidget* parent)
    : QWidget(parent), views_(std::move(views)), reelId_(std::move(reelId)), serverCount_(serverCount) {
    setObjectName(QStringLiteral("reel_view_stat"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFont(overlayFont(12, QFont::DemiBold));
    setLayoutDirection(Qt::LeftToRight);
    // The eye and the figure are drawn: a reader hears them as one text, "12.5K views".
    setProperty("accessibleRole", int(QAccessible::StaticText));
    const auto name = [this] { setAccessibleName(tr2(QStringLiteral("%1 مشاهدة"), QStringLiteral("%1 views")).arg(label())); };
    name();
    if (views_) {
        listener_ = views_->addListener([this, name](const ReelViewCounts& before, const ReelViewCounts& after) {
            const auto a = before.find(reelId_), b = after.find(reelId_);
            const qint64 was = a == before.end() ? 0 : a->second, now = b == after.end() ? 0 : b->second;
            if (was == now) return;
            name();
            // The new figure grows in over 300 ms.
            auto* anim = new QVariantAnimation(this);
            anim->setDuration(300);
            anim->setEasingCurve(QEasingCurve::OutCubic);
            anim->setStartValue(0.0);
            anim->setEndValue(1.0);
            connect(anim, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
                appear_ = v.toDouble();
                update();
            });
            anim->start(QAbstractAnimation::DeleteWhenStopped);
            updateGeometry();
        });
    }
}

ReelViewStat::~ReelViewStat() {
    if (views_) views_->removeListener(listener_);
}

qint64 ReelViewStat::shownCount() const { return serverCount_ + (views_ ? views_->countFor(reelId_) : 0); }
QString ReelViewStat::label() const { return reelCompactCount(shownCount()); }

QSize ReelViewStat::sizeHint() const {
    return {17 + fontMetrics().horizontalAdvance(label()) + 4, 18};
}

void ReelViewStat::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setOpacity(appear_);
    p.translate(0, height() / 2.0);
    p.scale(0.94 + 0.06 * appear_, 0.94 + 0.06 * appear_);
    p.translate(0, -height() / 2.0);
    const QColor c(255, 255, 255, 184);
    symbols::paint(p, u"visibility", QRectF(0, (height() - 13) / 2.0, 13, 13), c);
    p.setFont(font());
    p.setPen(QColor(0, 0, 0, 110));
    p.drawText(QRect(18, 1, width() - 17, height()), Qt::AlignLeft | Qt::AlignVCenter, label());
    p.setPen(c);
    p.drawText(QRect(17, 0, width() - 17, height()), Qt::AlignLeft | Qt::AlignVCenter, label());
}

// ---- scrubber ------------------------------------------------------------------------------

ReelPlaybackScrubber::ReelPlaybackScrubber(std::shared_ptr<ReelSeekHandle> seek, std::optional<qint64> fallbackSeconds, QWidget* parent)
    : QWidget(parent), seek_(std::move(seek)), fallbackSeconds_(fallbackSeconds) {
    setObjectName(QStringLiteral("reel_playback_scrubber"));
    setLayoutDirection(Qt::LeftToRight);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    syncSize();
}

void ReelPlaybackScrubber::syncSize() {
    // Without a total there is nothing to show and nothing to touch.
    setFixedHeight(totalMs() ? 18 : 0);
}

std::optional<qint64> ReelPlaybackScrubber::totalMs() const {
    if (progress_.durationMs && *progress_.durationMs > 0) return *progress_.durationMs;
    if (fallbackSeconds_ && *fallbackSeconds_ > 0) return *fallbackSeconds_ * 1000;
    return std::nullopt;
}

void ReelPlaybackScrubber::setProgress(const ReelPlaybackProgress& progress) {
    if (progress_ == progress) return;
    const bool had = totalMs().has_value();
    progress_ = progress;
    if (had != totalMs().has_value()) syncSize();
    update();
}

double ReelPlaybackScrubber::shownFraction() const {
    if (drag_) return *drag_;
    const auto total = totalMs();
    if (!total || *total < 1) return 0;
    return std::clamp(double(progress_.positionMs) / double(*total), 0.0, 1.0);
}

double ReelPlaybackScrubber::fractionAt(qreal x) const {
    if (width() <= 0) return 0;
    return std::clamp(double(x) / double(width()), 0.0, 1.0);
}

qint64 ReelPlaybackScrubber::seekTarget(qint64 totalMs, double fraction) {
    return std::llround(double(totalMs) * std::clamp(fraction, 0.0, 1.0));
}

void ReelPlaybackScrubber::seekTo(double fraction) {
    const auto total = totalMs();
    if (!total || !seek_) return;
    seek_->seek(seekTarget(*total, fraction));
}

void ReelPlaybackScrubber::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton || !totalMs()) return;
    pressX_ = e->position().x();
    moved_ = false;
}

void ReelPlaybackScrubber::mouseMoveEvent(QMouseEvent* e) {
    if (!pressX_) return;
    if (!moved_ && std::abs(e->position().x() - *pressX_) < 3) return;
    moved_ = true;
    drag_ = fractionAt(e->position().x());
    update();
}

void ReelPlaybackScrubber::mouseReleaseEvent(QMouseEvent* e) {
    if (!pressX_ || e->button() != Qt::LeftButton) return;
    pressX_.reset();
    if (moved_) {
        // A drag seeks to where it was last, even when the release is outside the strip.
        const double f = drag_.value_or(0);
        drag_.reset();
        update();
        seekTo(f);
        return;
    }
    seekTo(fractionAt(e->position().x()));
}

void ReelPlaybackScrubber::paintEvent(QPaintEvent*) {
    if (!totalMs()) return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal thick = drag_ ? 6 : 3;
    const QRectF track(0, height() - 2 - thick, width(), thick);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 46));
    p.drawRoundedRect(track, thick / 2, thick / 2);
    p.setBrush(drag_ ? kGold : QColor(255, 255, 255, 217));
    p.drawRoundedRect(QRectF(track.left(), track.top(), track.width() * shownFraction(), thick), thick / 2, thick / 2);
}

// ---- heart burst ---------------------------------------------------------------------------

ReelHeartBurst::ReelHeartBurst(QWidget* parent) : QWidget(parent), burst_(new QVariantAnimation(this)) {
    setObjectName(QStringLiteral("reel_heart_burst"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    burst_->setDuration(kBurstMs);
    burst_->setStartValue(0.0);
    burst_->setEndValue(1.0);
    connect(burst_, &QVariantAnimation::valueChanged, this, [this] { update(); });
    connect(burst_, &QVariantAnimation::finished, this, [this] { update(); });
}

void ReelHeartBurst::play() {
    burst_->stop();
    burst_->start();
    raise();
}

bool ReelHeartBurst::playing() const { return burst_->state() == QAbstractAnimation::Running; }

std::pair<double, double> ReelHeartBurst::look(double t) {
    const QEasingCurve back(QEasingCurve::OutBack);
    const double scale = 0.4 + 0.75 * back.valueForProgress(std::min(t / 0.45, 1.0));
    const double opacity = t < 0.55 ? 1.0 : std::clamp(1.0 - (t - 0.55) / 0.45, 0.0, 1.0);
    return {scale, opacity};
}

void ReelHeartBurst::paintEvent(QPaintEvent*) {
    if (!playing()) return;
    const auto [scale, opacity] = look(burst_->currentValue().toDouble());
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setOpacity(opacity);
    p.translate(width() / 2.0, height() / 2.0);
    p.scale(scale, scale);
    symbols::paint(p, u"favorite", QRectF(-48 + 2, -48 + 4, 96, 96), QColor(0, 0, 0, 90));
    symbols::paint(p, u"favorite", QRectF(-48, -48, 96, 96), QColor(0xFF, 0x2D, 0x55));
}

// ---- meta block ----------------------------------------------------------------------------

namespace {

// The business name with its trust level, one line.
// The business's name, which opens its page as the rail's avatar does.
class ReelMerchantIdentity : public QAbstractButton {
public:
    ReelMerchantIdentity(const QString& name, const std::optional<QString>& trust, bool opens, QWidget* parent)
        : QAbstractButton(parent) {
        setObjectName(QStringLiteral("reel_merchant_identity"));
        setAccessibleName(name);
        if (opens) setCursor(Qt::PointingHandCursor);
        else setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(opens ? Qt::TabFocus : Qt::NoFocus);
        setProperty("inactive", !opens);  // a name only: nothing to press
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(8);
        auto* label = new QLabel(this);
        label->setTextFormat(Qt::PlainText);
        label->setFont(overlayFont(14, QFont::Bold));
        // A palette, not a style sheet: a sheet makes every page's label pay for its own style.
        QPalette pal = label->palette();
        pal.setColor(QPalette::WindowText, QColor(0xF5, 0xF5, 0xF5));
        label->setPalette(pal);
        label->setText(name);
        label->setMinimumWidth(0);
        label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        name_ = name;
        label_ = label;
        row->addWidget(label, 1);
        if (trust && !trust->isEmpty()) {
            auto* pill = new StatePill(trustWord(*trust), kGold, QIcon(), this);
            pill->setAccessibleName(pill->shownLabel());
            a11y::hearWith(this, pill);
            row->addWidget(pill);
        }
    }

    QSize sizeHint() const override { return layout()->sizeHint(); }
    QSize minimumSizeHint() const override { return layout()->minimumSize(); }

protected:
    void paintEvent(QPaintEvent*) override {}
    void resizeEvent(QResizeEvent* e) override {
        QAbstractButton::resizeEvent(e);
        label_->setText(label_->fontMetrics().elidedText(name_, Qt::ElideRight, label_->width()));
    }

private:
    QString name_;
    QLabel* label_;
};

}  // namespace

ReelBottomMeta::ReelBottomMeta(ReelOverlayServices services, FeedReel reel, ReelActionRail* rail, std::shared_ptr<ReelSeekHandle> seek,
                               bool minimalMeta, bool compact, QWidget* parent)
    : QWidget(parent), reel_(std::move(reel)) {
    setObjectName(QStringLiteral("reel_bottom_meta"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, compact ? 12 : 24, 0, 8);
    outer->setSpacing(8);

    // The row reads left to right in both languages: the meta column, then the rail.
    auto* rowHost = new QWidget(this);
    rowHost->setLayoutDirection(Qt::LeftToRight);
    auto* row = new QHBoxLayout(rowHost);
    row->setContentsMargins(14, 0, 8, 0);
    row->setSpacing(12);
    auto* column = new QWidget(rowHost);
    column->setLayoutDirection(RuntimeLocalizations::isEnglish() ? Qt::LeftToRight : Qt::RightToLeft);
    auto* col = new QVBoxLayout(column);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    col->addStretch(1);
    // Lines keep to the reading start of the interface language.
    const Qt::Alignment leading = (RuntimeLocalizations::isEnglish() ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignAbsolute;
    bool any = false;
    const auto gap = [&](int px) {
        if (any) col->addSpacing(px);
        any = true;
    };
    if (!minimalMeta && reel_.feedType == FeedType::promoted) {
        auto* pill = new StatePill(tr2(QStringLiteral("مموّل"), QStringLiteral("Promoted")), kGold, symbols::icon(u"campaign", kGold), column);
        pill->setObjectName(QStringLiteral("reel_promoted_pill"));
        pill->setAttribute(Qt::WA_TransparentForMouseEvents);
        col->addWidget(pill, 0, leading);
        any = true;
    }
    const QString name = reel_.displayName.value_or(QString()).trimmed();
    if (!minimalMeta && reel_.source != ReelSource::user && !name.isEmpty() && !name.startsWith(QLatin1Char('@'))) {
        gap(8);
        const QString author = reelAuthorLocation(reel_);
        auto* identity = new ReelMerchantIdentity(name, reel_.trustLevel, !author.isEmpty() && services.open, column);
        connect(identity, &QAbstractButton::clicked, this, [open = services.open, author] {
            if (open && !author.isEmpty()) open(author);
        });
        identity_ = identity;
        col->addWidget(identity_);
    }
    const std::optional<QString> description = minimalMeta ? std::nullopt : reel_.description;
    if (ReelCaption::hasContent(reel_.title, description)) {
        gap(8);
        caption_ = new ReelCaption(services.translator, reel_.title, description, minimalMeta ? QStringList() : reel_.tags,
                                   compact ? 14.5 : 15.5, column);
        connect(caption_, &ReelCaption::changed, this, [this] {
            updateGeometry();
            Q_EMIT relayout();
        });
        col->addWidget(caption_);
    }
    if (!minimalMeta && reel_.soundId && !reel_.soundId->isEmpty() && reel_.soundTitle && !reel_.soundTitle->trimmed().isEmpty()) {
        gap(4);
        sound_ = new ReelSoundLine(*reel_.soundId, reel_.soundTitle->trimmed(), column);
        connect(sound_, &QAbstractButton::clicked, this, [open = services.open, haptics = services.haptics, id = *reel_.soundId] {
            if (haptics) haptics->selectionClick();
            if (open) open(ReelSoundLine::soundPagePath(id));
        });
        col->addWidget(sound_, 0, leading);
    }
    if (!minimalMeta) {
        gap(4);
        views_ = new ReelViewStat(services.views, reel_.id, reel_.viewCount, column);
        col->addWidget(views_, 0, leading);
    }
    row->addWidget(column, 1, Qt::AlignBottom);
    // The caption and the rail stand side by side, each a column: Tab reads one through, then
    // the other, never from a line of one to the line of the other beside it.
    column->setProperty("readsAsBlock", true);
    if (rail) {
        rail->setProperty("readsAsBlock", true);
        rail->setParent(rowHost);
        row->addWidget(rail, 0, Qt::AlignBottom);
    }
    outer->addWidget(rowHost);

    const auto under = [&](QWidget* w) {
        auto* wrap = new QWidget(this);
        auto* l = new QVBoxLayout(wrap);
        l->setContentsMargins(20, 0, 20, 0);
        l->addWidget(w);
        outer->addWidget(wrap);
    };
    // Members' reels carry their creator bar, except in the home's short viewers.
    if (!minimalMeta && reel_.source == ReelSource::user && services.creatorBar) {
        creatorBar_ = services.creatorBar(reel_, this);
        auto* wrap = new QWidget(this);
        auto* l = new QVBoxLayout(wrap);
        l->setContentsMargins(14, 0, 14, 0);
        l->addWidget(creatorBar_);
        outer->addWidget(wrap);
    }
    if (reel_.ctaType != ReelCta::none) {
        cta_ = new ReelCtaButton(services, reel_, this);
        connect(cta_, &ReelCtaButton::relayout, this, [this] {
            updateGeometry();
            Q_EMIT relayout();
        });
        under(cta_);
    } else if (reel_.postKind == ReelPostKind::buyRequest || reel_.postKind == ReelPostKind::opportunity) {
        request_ = new ReelRequestAnswer(services, reel_, this);
        under(request_);
    }
    if (reel_.postKind == ReelPostKind::testimonial && reel_.verifiedDealSellerId && !reel_.verifiedDealSellerId->isEmpty()) {
        badge_ = new ReelVerifiedDealBadge(services.open, *reel_.verifiedDealSellerId, this);
        auto* wrap = new QWidget(this);
        auto* l = new QHBoxLayout(wrap);
        l->setContentsMargins(20, 0, 20, 0);
        l->addWidget(badge_);
        l->addStretch();
        outer->addWidget(wrap);
    }
    scrubber_ = new ReelPlaybackScrubber(std::move(seek), reel_.durationSeconds, this);
    outer->addWidget(scrubber_);

    // Holding the video fades the block out in 160 ms; letting go fades it back.
    fadeAnim_ = new QVariantAnimation(this);
    fadeAnim_->setDuration(kCleanFadeMs);
    connect(fadeAnim_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        if (fade_) fade_->setOpacity(v.toDouble());
    });
    connect(fadeAnim_, &QVariantAnimation::finished, this, [this] {
        if (clean_) {
            hide();
            return;
        }
        // Whole again, it draws as plain widgets.
        setGraphicsEffect(nullptr);
        fade_ = nullptr;
    });
}

ReelBottomMeta::~ReelBottomMeta() = default;

void ReelBottomMeta::setActive(bool active) {
    if (cta_) cta_->setActive(active);
}

void ReelBottomMeta::setProgress(const ReelPlaybackProgress& progress) { scrubber_->setProgress(progress); }

void ReelBottomMeta::setUnavailable(bool unavailable) {
    if (unavailable_ == unavailable) return;
    unavailable_ = unavailable;
    scrubber_->setVisible(!unavailable);
    updateGeometry();
    Q_EMIT relayout();
}

void ReelBottomMeta::setCleanView(bool clean) {
    if (clean == clean_) return;
    clean_ = clean;
    if (!fade_) {
        fade_ = new QGraphicsOpacityEffect(this);
        fade_->setOpacity(clean ? 1.0 : 0.0);
        setGraphicsEffect(fade_);
    }
    fadeAnim_->stop();
    fadeAnim_->setStartValue(fade_->opacity());
    fadeAnim_->setEndValue(clean ? 0.0 : 1.0);
    // While it fades out it takes no clicks.
    setAttribute(Qt::WA_TransparentForMouseEvents, clean);
    show();
    fadeAnim_->start();
}

int ReelBottomMeta::heightForWidth(int width) const { return layout()->totalHeightForWidth(width); }

bool ReelBottomMeta::event(QEvent* e) {
    if (e->type() == QEvent::LayoutRequest) {
        const bool handled = QWidget::event(e);
        Q_EMIT relayout();
        QTimer::singleShot(0, this, [this] { updateMask(); });
        return handled;
    }
    return QWidget::event(e);
}

void ReelBottomMeta::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    QTimer::singleShot(0, this, [self = QPointer<ReelBottomMeta>(this)] {
        if (self) self->updateMask();
    });
}

void ReelBottomMeta::updateMask() {
    // Only the controls take touches; the rest of the band lets them reach the video.
    QRegion region;
    const std::function<void(QWidget*)> collect = [&](QWidget* w) {
        for (QObject* o : w->children()) {
            auto* child = qobject_cast<QWidget*>(o);
            if (!child || !child->isVisible()) continue;
            if (child->layout() && !qobject_cast<QAbstractButton*>(child) && child != caption_) collect(child);
            else region += QRect(child->mapTo(this, QPoint(0, 0)), child->size());
        }
    };
    collect(this);
    if (region.isEmpty()) region = QRect(0, 0, 1, 1);
    setMask(region);
}

void ReelBottomMeta::paintEvent(QPaintEvent*) {
    // The dark band that keeps the white texts readable; it is under the mask's holes too,
    // so the page paints it (this paints nothing of its own).
}
