/*
 * Shows a profile picture over the whole window, with a bar for closing and for the caller's
 * actions. The picture is loaded in the background and ends up as a pixmap or a failure mark.
 * Mouse input feeds one shared state: a click toggles the bar, a double click zooms, and a drag
 * pans a zoomed picture or pulls an unzoomed one down to close it. Each of these changes fields
 * that placeBar() and paintEvent() turn into what is seen. Closing goes through finish(), which
 * hands the chosen value, or none, to whoever awaits the result.
 */
#include "app/features/profile/account/presentation/avatar_viewer.h"

#include <QApplication>
#include <QDateTime>
#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QTimer>
#include <QVariantAnimation>

#include "app/core/di/provider_scope.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/widgets/app_symbols.h"
#include "app/core/widgets/app_text.h"
#include "app/core/widgets/user_content.h"
#include "app/features/chat/presentation/conversation/chat_viewable_photo.h"
#include "app/platform/platform_providers.h"

namespace {
constexpr int kAvatarViewerBar = 72;

// Blends the six affine entries one by one, which is enough for scaling and moving. Halfway
// between scale 1 and scale 2 gives 1.5.
QTransform avatarViewerLerp(const QTransform& a, const QTransform& b, qreal t) {
    const auto mix = [t](qreal x, qreal y) { return x + (y - x) * t; };
    return QTransform(mix(a.m11(), b.m11()), mix(a.m12(), b.m12()), mix(a.m21(), b.m21()), mix(a.m22(), b.m22()), mix(a.dx(), b.dx()),
                      mix(a.dy(), b.dy()));
}

// A loader that throws and bytes that can't be decoded both leave the pixmap null, so they end in
// the same failure display. The viewer may be closed during the await, hence the guarded pointer
// and the check before it is touched.
QCoro::Task<> avatarViewerLoad(QPointer<AvatarViewer> viewer, ChatPhotoBytesLoader loader, QString url) {
    QPixmap pm;
    try {
        auto t = loader(url);
        const QByteArray bytes = co_await std::move(t);
        pm.loadFromData(bytes);
    } catch (...) {
    }
    if (!viewer) co_return;
    if (pm.isNull()) viewer->setLoadFailed();
    else viewer->setPicture(pm);
}

QPushButton* avatarViewerButton(const QString& icon, const QString& tip, const QColor& color, QWidget* parent) {
    auto* b = new QPushButton(parent);
    b->setFlat(true);
    b->setCursor(Qt::PointingHandCursor);
    b->setFixedSize(44, 44);
    b->setIcon(symbols::icon(icon, color));
    b->setIconSize(QSize(24, 24));
    b->setToolTip(tip);
    b->setAccessibleName(tip);
    b->setStyleSheet(QStringLiteral("QPushButton{background:transparent;border:none;}"));
    return b;
}
}  // namespace

AvatarViewer::AvatarViewer(QWidget* window, QString heroTag, QString url, std::optional<QString> title,
                           std::vector<AvatarViewerAction> actions)
    : QWidget(window), heroTag_(std::move(heroTag)), url_(url.trimmed()), window_(window) {
    setObjectName(QStringLiteral("avatarViewer"));
    setAttribute(Qt::WA_DeleteOnClose, false);
    setFocusPolicy(Qt::StrongFocus);
    clock_ = [] { return QDateTime::currentMSecsSinceEpoch(); };

    bar_ = new QWidget(this);
    bar_->setObjectName(QStringLiteral("avatarViewerBar"));
    auto* row = new QHBoxLayout(bar_);
    row->setContentsMargins(8, 8, 8, 8);
    auto* close = avatarViewerButton(QStringLiteral("close"), tr2(QStringLiteral("إغلاق"), QStringLiteral("Close")), Qt::white, bar_);
    close->setObjectName(QStringLiteral("avatarViewerClose"));
    connect(close, &QPushButton::clicked, this, [this] { finish(std::nullopt); });
    row->addWidget(close);
    AppTextStyle ts;
    ts.size = 16;
    ts.weight = 800;
    ts.color = Qt::white;
    // A missing title still adds an empty label, whose stretch keeps the action buttons at the far
    // end of the bar.
    auto* titleText = new AppText(title.value_or(QString()), ts, bar_);
    titleText->setObjectName(QStringLiteral("avatarViewerTitle"));
    markUserContent(titleText);  // the person's own name
    row->addWidget(titleText, 1);
    int i = 0;
    for (const AvatarViewerAction& a : actions) {
        auto* b = avatarViewerButton(a.icon, a.label, a.destructive ? QColor(0xE2, 0x6B, 0x6B) : QColor(Qt::white), bar_);
        b->setObjectName(QStringLiteral("avatarViewerAction_%1").arg(i++));
        // The actions vector ends with the constructor, so each button's handler keeps its own
        // copy of the value.
        const QVariant value = a.value;
        connect(b, &QPushButton::clicked, this, [this, value] { finish(value); });
        row->addWidget(b);
    }

    singleTap_ = new QTimer(this);
    singleTap_->setSingleShot(true);
    // A click toggles the bar only after the double-click time has passed, which gives
    // mouseDoubleClickEvent() the chance to cancel it.
    singleTap_->setInterval(QApplication::doubleClickInterval());
    connect(singleTap_, &QTimer::timeout, this, [this] { setBarShown(!barShown_); });

    zoomAnim_ = new QVariantAnimation(this);
    zoomAnim_->setDuration(kZoomMs);
    zoomAnim_->setStartValue(0.0);
    zoomAnim_->setEndValue(1.0);
    zoomAnim_->setEasingCurve(QEasingCurve::Linear);
    // The animation itself only runs from 0 to 1; each step blends the two transforms stored by
    // toggleZoom().
    connect(zoomAnim_, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& v) { setTransform(avatarViewerLerp(zoomFrom_, zoomTo_, v.toReal())); });

    // The viewer is not in a layout, so it covers the window by copying its rectangle and watches
    // for resizes to keep doing so.
    if (window) {
        window->installEventFilter(this);
        setGeometry(window->rect());
    }
    placeBar();
    // The picture fades in.
    auto* fade = new QGraphicsOpacityEffect(this);
    setGraphicsEffect(fade);
    auto* in = new QPropertyAnimation(fade, "opacity", this);
    in->setDuration(260);
    in->setStartValue(0.0);
    in->setEndValue(1.0);
    // Removing the effect also deletes it. It is needed only for the fade, and while it is set the
    // whole viewer is drawn through an offscreen image.
    connect(in, &QPropertyAnimation::finished, this, [this] { setGraphicsEffect(nullptr); });
    in->start(QAbstractAnimation::DeleteWhenStopped);

    if (!url_.isEmpty())
        if (di::ProviderContainer* c = di::ProviderScope::of(window)) {
            // The load goes on after the constructor returns, and reports back through the guarded
            // pointer.
            auto t = avatarViewerLoad(QPointer<AvatarViewer>(this), c->read(chatPhotoBytesProvider), url_);
            Q_UNUSED(t);
        }
    // A blank address, already trimmed to empty, shows the failure mark at once without a request.
    if (url_.isEmpty()) failed_ = true;
}

// Gives a waiting caller an answer even when the viewer is destroyed without finish(), for example
// together with its window.
AvatarViewer::~AvatarViewer() { result_.set(std::nullopt); }

// The viewer is hidden at once but deleted later, because this runs inside click, mouse and key
// handlers of the viewer and its buttons. Deleting directly would destroy an object whose handler
// is still running.
void AvatarViewer::finish(std::optional<QVariant> value) {
    result_.set(std::move(value));
    hide();
    deleteLater();
}

void AvatarViewer::setPicture(const QPixmap& picture) {
    picture_ = picture;
    failed_ = false;
    update();
}

void AvatarViewer::setLoadFailed() {
    failed_ = true;
    update();
}

void AvatarViewer::setBarShown(bool shown) {
    barShown_ = shown;
    placeBar();
}

// The bar is moved above the top edge instead of being hidden, and paintEvent() reads its
// position. Any downward drag sends it away, whatever barShown_ says.
void AvatarViewer::placeBar() {
    const bool visible = barShown_ && drag_ == 0;
    bar_->setGeometry(0, visible ? 0 : -kAvatarViewerBar, width(), kAvatarViewerBar);
}

void AvatarViewer::setTransform(const QTransform& t) {
    transform_ = t;
    // The small margin keeps rounding from counting as zoom: a scale of 1.005 is still unzoomed.
    // The flag decides whether a drag pans or closes.
    const bool zoomed = qMax(qAbs(t.m11()), qAbs(t.m22())) > 1.01;
    zoomed_ = zoomed;
    update();
}

void AvatarViewer::toggleZoom(QPointF at) {
    lastDoubleTap_ = at;
    // Starting from the current transform lets a double click in mid-animation turn around without
    // a jump.
    zoomFrom_ = transform_;
    // The offset belongs to a factor of 2.6, where the clicked point stays put: x = 100 maps to
    // 260 - 160 = 100. Change the two numbers together.
    zoomTo_ = zoomed_ ? QTransform() : QTransform(kZoomFactor, 0, 0, kZoomFactor, -1.6 * at.x(), -1.6 * at.y());
    // start() does nothing on a running animation, so it is stopped first to begin again from 0.
    zoomAnim_->stop();
    zoomAnim_->start();
    if (di::ProviderContainer* c = di::ProviderScope::of(this)) c->read(platform::hapticsProvider)->selectionClick();
}

void AvatarViewer::finishZoom() {
    // Jumping to the end time applies the final transform through valueChanged.
    if (zoomAnim_->state() == QAbstractAnimation::Running) zoomAnim_->setCurrentTime(kZoomMs);
}

// The speed is in pixels per second, positive downwards. Either a long enough pull or a fast
// enough flick closes the viewer; otherwise the picture drops back into place and the bar may
// return. Letting go after panning a zoomed picture never closes it.
void AvatarViewer::dragEnd(qreal speed) {
    if (zoomed_) return;
    if (drag_ > kCloseDistance || speed > kCloseSpeed) {
        finish(std::nullopt);
        return;
    }
    drag_ = 0;
    placeBar();
    update();
}

void AvatarViewer::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return;
    pressed_ = true;
    moved_ = false;
    lastPos_ = e->position();
    lastMoveMs_ = clock_();
    lastSpeed_ = 0;
}

void AvatarViewer::mouseMoveEvent(QMouseEvent* e) {
    if (!pressed_) return;
    const QPointF delta = e->position() - lastPos_;
    // Small jitter still counts as a click. lastPos_ is not moved here, so slow movement adds up:
    // two steps of 2 pixels measure 4 on the second and start the drag.
    if (!moved_ && delta.manhattanLength() < 3) return;
    moved_ = true;
    const qint64 now = clock_();
    // Two events in the same millisecond would otherwise divide by zero. As an example, 12 pixels
    // down in 8 ms gives 1500 pixels per second.
    const qint64 dt = qMax<qint64>(1, now - lastMoveMs_);
    lastSpeed_ = delta.y() * 1000.0 / dt;
    lastMoveMs_ = now;
    lastPos_ = e->position();
    // The shift is multiplied on the right, so it applies after the scaling and the picture
    // follows the pointer pixel for pixel.
    if (zoomed_) {
        // A zoomed picture pans.
        transform_ = transform_ * QTransform::fromTranslate(delta.x(), delta.y());
    } else {
        // The pull can't go above the resting place: at 10 pixels down, a move of 25 up gives 0,
        // not -15.
        drag_ = qMax<qreal>(0, drag_ + delta.y());
        placeBar();
    }
    update();
}

void AvatarViewer::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton || !pressed_) return;
    pressed_ = false;
    if (moved_) {
        // A pause before letting go leaves no speed.
        const qreal speed = clock_() - lastMoveMs_ > 100 ? 0 : lastSpeed_;
        dragEnd(speed);
        return;
    }
    // Reached only without a drag, so this was a click that may still become a double click.
    singleTap_->start();
}

void AvatarViewer::mouseDoubleClickEvent(QMouseEvent* e) {
    singleTap_->stop();
    // The second release of a double click still arrives. With pressed_ cleared it is ignored, and
    // the click timer isn't started again.
    pressed_ = false;
    toggleZoom(e->position());
}

void AvatarViewer::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) finish(std::nullopt);
    else QWidget::keyPressEvent(e);
}

bool AvatarViewer::eventFilter(QObject* watched, QEvent* event) {
    // The event is only observed and goes on to the window as usual.
    if (watched == window_ && event->type() == QEvent::Resize) {
        setGeometry(window_->rect());
        placeBar();
    }
    return QWidget::eventFilter(watched, event);
}

void AvatarViewer::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // The backdrop thins out as the picture is pulled: 100 pixels leave 0.75, an alpha of 191, and
    // from 400 on it is fully clear.
    const qreal backdrop = qBound<qreal>(0, 1 - drag_ / 400, 1);
    p.fillRect(rect(), QColor(0, 0, 0, qRound(255 * backdrop)));
    // The drag and zoom apply only up to the matching restore, so the bar's gradient stays fixed
    // to the window.
    p.save();
    p.translate(0, drag_);
    p.setTransform(transform_, true);
    if (!picture_.isNull()) {
        // Fits the picture inside the viewer and centres it: 2000 by 1000 in an 800 by 600 viewer
        // becomes 800 by 400, starting at y = 100. Small pictures are enlarged as well.
        const QSize fit = picture_.size().scaled(size(), Qt::KeepAspectRatio);
        const QRect target(QPoint((width() - fit.width()) / 2, (height() - fit.height()) / 2), fit);
        p.drawPixmap(target, picture_);
    } else if (failed_) {
        const QRectF box(0, height() / 2.0 - 60, width(), 120);
        symbols::paint(p, u"broken_image", QRectF(width() / 2.0 - 24, box.top(), 48, 48), QColor(0xA8, 0xB0, 0xC0));
        p.setPen(QColor(0xA8, 0xB0, 0xC0));
        p.drawText(QRectF(0, box.top() + 56, width(), 30), Qt::AlignCenter,
                   tr2(QStringLiteral("تعذّر تحميل الصورة"), QStringLiteral("The photo could not be loaded")));
    } else {
        QPen ring(QColor(0xD4, 0xB0, 0x74));
        ring.setWidthF(3);
        p.setPen(ring);
        // Angles are in sixteenths of a degree: the arc starts at the top and runs three quarters
        // of the way round clockwise.
        p.drawArc(QRectF(width() / 2.0 - 20, height() / 2.0 - 20, 40, 40), 90 * 16, -270 * 16);
    }
    p.restore();
    // The shade behind the buttons is drawn only while the bar is in place.
    if (bar_->y() >= 0) {
        QLinearGradient g(0, 0, 0, kAvatarViewerBar);
        g.setColorAt(0, QColor(0, 0, 0, 170));
        g.setColorAt(1, QColor(0, 0, 0, 0));
        p.fillRect(QRect(0, 0, width(), kAvatarViewerBar), g);
    }
}

// The viewer becomes a child of the context's top-level window, so it covers more than the calling
// widget. It is raised above its siblings and given focus so that Escape reaches it. A null
// context opens nothing and returns null.
AvatarViewer* openAvatarViewer(QWidget* context, const QString& heroTag, const QString& url, const std::optional<QString>& title,
                               std::vector<AvatarViewerAction> actions) {
    if (!context) return nullptr;
    auto* viewer = new AvatarViewer(context->window(), heroTag, url, title, std::move(actions));
    viewer->show();
    viewer->raise();
    viewer->setFocus();
    return viewer;
}

// The texts are taken by value so that they live in the coroutine while it waits. The result is
// nullopt when nothing was opened or the viewer was closed without an action.
QCoro::Task<std::optional<QVariant>> showAvatarViewer(QWidget* context, QString heroTag, QString url, std::optional<QString> title,
                                                      std::vector<AvatarViewerAction> actions) {
    AvatarViewer* viewer = openAvatarViewer(context, heroTag, url, title, std::move(actions));
    if (!viewer) co_return std::nullopt;
    co_return co_await viewer->result();
}
