/*
 * Shows short messages along the bottom of a window, one at a time. A call finds or makes the
 * window's host, which takes the new bar as a child of the window, fades out the old one, places
 * the new one and starts a timer. The timeout and a dismissal both end in the same fade, which
 * deletes the bar. Window resizes and overlays opening or closing run the placement again from
 * scratch.
 */
#include "app/core/widgets/app_snack.h"
#include "app/core/widgets/modal_overlay.h"

#include <QApplication>
#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QPainter>
#include <QHBoxLayout>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QPropertyAnimation>
#include <QTimer>
#include <QVBoxLayout>

#include <vector>

#include "app/core/l10n/runtime_localizations.h"
#include "app/core/theme/app_theme.h"
#include "app/core/widgets/app_symbols.h"
#include "app/core/widgets/app_text.h"

namespace {
constexpr int kSnackEdge = 16, kSnackPadX = 16, kSnackPadY = 14;
}

AppSnackBar::AppSnackBar(const QString& message, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("appSnackBar"));
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(kSnackPadX, kSnackPadY, kSnackPadX, kSnackPadY);
    AppTextStyle s;
    s.size = 13;
    s.weight = 600;
    text_ = new AppText(message, s, this);
    text_->setMaxLines(4);
    l->addWidget(text_);
    setAttribute(Qt::WA_TransparentForMouseEvents, false);
}

QString AppSnackBar::message() const { return text_->text(); }

// The text gets the width less the side padding: at 368 it wraps within 336. A text 20 high gives
// 20 + 28 = 48, and an action row adds its own height plus 6.
int AppSnackBar::heightForWidth(int width) const {
    return text_->heightForWidth(width - 2 * kSnackPadX) + 2 * kSnackPadY + (actions_ ? actions_->sizeHint().height() + 6 : 0);
}

void AppSnackBar::addAction(const QString& label, std::function<void()> action, std::function<void()> close) {
    actions_ = new QWidget(this);
    auto* row = new QHBoxLayout(actions_);
    row->setContentsMargins(0, 0, 0, 0);
    row->addStretch(1);
    auto* shut = new QPushButton(actions_);
    shut->setObjectName(QStringLiteral("appSnackClose"));
    shut->setFlat(true);
    symbols::setButtonIcon(shut, u"close");
    if (!label.isEmpty()) {
        auto* go = new QPushButton(label, actions_);
        go->setObjectName(QStringLiteral("appSnackAction"));
        go->setFlat(true);
        // Closing comes first: if the action shows a message of its own, a later close would
        // dismiss that new bar. The old bar outlives both calls, since closing through the host
        // only starts its fade.
        connect(go, &QPushButton::clicked, this, [action, close] {
            if (close) close();
            if (action) action();
        });
        row->addWidget(go);
    }
    connect(shut, &QPushButton::clicked, this, [close] {
        if (close) close();
    });
    row->addWidget(shut);
    static_cast<QVBoxLayout*>(layout())->addWidget(actions_);
}

QSize AppSnackBar::sizeHint() const { return {text_->sizeHint().width() + 2 * kSnackPadX, text_->sizeHint().height() + 2 * kSnackPadY}; }

void AppSnackBar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const AppPalette& pal = AppTheme::of(this).palette;
    QPainterPath shape;
    // Half a pixel in, the 1 wide outline covers whole pixels and is not cut at the widget's edge.
    shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 14, 14);
    p.fillPath(shape, QColor::fromRgba(pal.surfaceElevated));
    QPen pen(QColor::fromRgba(pal.border));
    pen.setWidthF(1.0);
    p.setPen(pen);
    p.drawPath(shape);
}

QWidget* buildAppSnack(const QString& message) { return new AppSnackBar(message); }

AppSnackHost::AppSnackHost(QWidget* window) : QObject(window), window_(window) {
    setObjectName(QStringLiteral("appSnackHost"));
    timer_ = new QTimer(this);
    timer_->setSingleShot(true);
    timer_->setInterval(AppSnackBar::kShowMs);
    connect(timer_, &QTimer::timeout, this, [this] {
        if (current_) leave(current_);
        current_ = nullptr;
    });
    window_->installEventFilter(this);
}

// Keeps one host per window by looking it up under the object name its constructor sets, so the
// two names must stay the same. A null context gives null.
AppSnackHost* AppSnackHost::of(QWidget* context) {
    if (!context) return nullptr;
    QWidget* window = context->window();
    auto* host = window->findChild<AppSnackHost*>(QStringLiteral("appSnackHost"), Qt::FindDirectChildrenOnly);
    if (!host) host = new AppSnackHost(window);
    // The next bar shows along the bottom of the pane it was asked from.
    host->context_ = context;
    return host;
}

void AppSnackHost::show(const QString& message) { show(static_cast<AppSnackBar*>(buildAppSnack(message)), AppSnackBar::kShowMs); }

// Takes over the bar by making it a child of the window. current_ must be set before place(),
// which works on it, and show() must follow setParent(), which hides a widget. Starting the timer
// again drops what was left of the previous bar's time.
void AppSnackHost::show(AppSnackBar* bar, int durationMs) {
    if (!bar) return;
    if (current_) leave(current_);
    bar->setParent(window_);
    current_ = bar;
    place();
    bar->show();
    bar->raise();
    timer_->start(durationMs);
    Q_EMIT shown(bar->message());
}

void AppSnackHost::showPersistent(const QString& message, const QString& actionLabel, std::function<void()> action) {
    auto* bar = new AppSnackBar(message);
    QPointer<AppSnackHost> self(this);
    bar->addAction(actionLabel, std::move(action), [self] {
        if (self) self->dismissCurrent();
    });
    // A zero timer can fire only from the event loop, so stopping it right after this call keeps
    // the bar up.
    show(bar, 0);
    timer_->stop();  // stays until dismissed
}

void AppSnackHost::dismissCurrent() {
    timer_->stop();
    if (current_) leave(current_);
    current_ = nullptr;
}

void AppSnackHost::dismissEverywhere() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* host = w->findChild<AppSnackHost*>(QStringLiteral("appSnackHost"), Qt::FindDirectChildrenOnly)) host->dismissCurrent();
}

void AppSnackHost::place() {
    if (!current_) return;
    // The context may have been destroyed since, which clears the pointer; the whole window then
    // serves, as it does when the pane lies outside it.
    QRect area = context_ ? contentPaneRect(context_).intersected(window_->rect()) : window_->rect();
    if (area.isEmpty()) area = window_->rect();
    const int w = qMax(0, area.width() - 2 * kSnackEdge);
    const int h = current_->heightForWidth(w);
    // QRect::bottom() is the last row inside, hence the + 1. In a pane 800 high, a bar 48 high
    // starts at 800 - 16 - 48 = 736.
    QRect bar(area.x() + kSnackEdge, area.bottom() + 1 - kSnackEdge - h, w, h);
    // What a person may press next stays uncovered: a docked bottom bar, a main action. The bar
    // goes above them while that keeps it in the lower part of the pane.
    // One above the other (a main action over a bottom bar): the bar rises past each it meets.
    std::vector<QRect> keepClear;
    for (QWidget* w : window_->findChildren<QWidget*>()) {
        if (w == current_ || !w->isVisible() || !(w->property(kKeepsClearOfMessages).toBool() || w->inherits("GoldCtaButton")))
            continue;
        bool inSurface = false;
        // Widgets inside an overlay are left out here; the topmost overlay's panel is dealt with
        // as a whole further down.
        for (const QWidget* p = w; p && p != window_ && !inSurface; p = p->parentWidget()) inSurface = qobject_cast<const ModalOverlay*>(p);
        if (inSurface) continue;
        // Only what shows of it: a button scrolled out of its page is no matter.
        const QRect shown = w->visibleRegion().boundingRect();
        if (shown.isEmpty()) continue;
        const QRect at(w->mapTo(window_, shown.topLeft()), shown.size());
        if (at.intersects(area)) keepClear.push_back(at);
    }
    for (bool moved = true; moved;) {
        moved = false;
        int clearTop = bar.bottom() + 1;
        for (const QRect& at : keepClear)
            if (at.intersects(bar)) clearTop = qMin(clearTop, at.top());
        // Take a bar at rows 736 to 783 and a button whose top is 720: the new top would be 720 -
        // 16 - 48 = 656, which is at least 266 (a third of 800), so the bar moves. Each move goes
        // strictly up and this limit bounds it, so the loop ends.
        if (clearTop <= bar.bottom() && clearTop - kSnackEdge - h >= area.top() + area.height() / 3) {
            bar.moveBottom(clearTop - kSnackEdge - 1);
            moved = true;
        }
    }
    // A sheet open over the pane (one that opened after the bar too) leaves the bar showing:
    // above the barrier, and just above the sheet where there is room.
    if (ModalOverlay* top = ModalOverlay::topmostOver(window_); top && top->isVisible()) {
        const QRect sheet = top->panel() ? top->panel()->geometry() : QRect();
        if (sheet.intersects(bar) && sheet.top() - kSnackEdge - h >= area.top() + kSnackEdge) bar.moveBottom(sheet.top() - kSnackEdge - 1);
        current_->raise();
    }
    current_->setGeometry(bar);
}

// Callers clear or replace current_ themselves. The fading bar stays a child of the window until
// the animation ends, so it takes another object name and a lookup by the usual one does not find
// it.
void AppSnackHost::leave(AppSnackBar* bar) {
    auto* fade = new QGraphicsOpacityEffect(bar);
    bar->setGraphicsEffect(fade);
    auto* anim = new QPropertyAnimation(fade, "opacity", bar);
    anim->setDuration(150);
    anim->setStartValue(1.0);
    anim->setEndValue(0.0);
    connect(anim, &QPropertyAnimation::finished, bar, &QObject::deleteLater);
    bar->setObjectName(QStringLiteral("appSnackBarLeaving"));
    anim->start(QAbstractAnimation::DeleteWhenStopped);
}

// The overlay type is tested only at Show or Hide: when ChildAdded arrives, the child may still be
// under construction and not yet known as a ModalOverlay.
bool AppSnackHost::eventFilter(QObject* watched, QEvent* event) {
    if (watched == window_) {
        if (event->type() == QEvent::Resize) place();
        // Surfaces are the window's children: the bar hears them open and close.
        if (event->type() == QEvent::ChildAdded)
            if (auto* child = qobject_cast<QWidget*>(static_cast<QChildEvent*>(event)->child())) child->installEventFilter(this);
    } else if ((event->type() == QEvent::Show || event->type() == QEvent::Hide) && current_ && qobject_cast<ModalOverlay*>(watched)) {
        // After the overlay has laid out its panel and raised itself.
        QTimer::singleShot(0, this, [this] { place(); });
    }
    return QObject::eventFilter(watched, event);
}

void showAppSnack(QWidget* context, const QString& message) {
    if (AppSnackHost* host = AppSnackHost::of(context)) host->show(message);
}

void showComingSoonNotice(QWidget* context) { showAppSnack(context, tr2(QStringLiteral("قريباً"), QStringLiteral("Coming soon"))); }
