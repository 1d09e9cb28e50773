#include "app/core/router/desktop_shell.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindow>

#include "app/core/bootstrap/start_timeline.h"
#include "app/core/di/provider_scope.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/router/app_router.h"
#include "app/core/router/router_view.h"
#include "app/core/router/screen_registry.h"
#include "app/core/widgets/leave_guard.h"
#include "app/core/session/sign_in_status.h"
#include "app/core/theme/app_colors.h"
#include "app/core/theme/app_theme.h"
#include "app/core/widgets/back_keys.h"
#include "app/core/widgets/app_symbols.h"
#include "app/core/widgets/modal_overlay.h"
#include "app/core/widgets/named_route_pusher.h"
#include "app/core/widgets/user_content.h"

PickAConversation::PickAConversation(QWidget* brandMark, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("pickAConversation"));
    auto* layout = new QVBoxLayout(this);
    layout->addStretch();
    if (!brandMark) {
        brandMark = new QWidget;
        brandMark->setFixedSize(72, 72);
    }
    layout->addWidget(brandMark, 0, Qt::AlignHCenter);
    layout->addSpacing(18);
    // These Arabic words in every language: the pane is the brand's greeting, not a sentence
    // of the interface.
    auto* text = new QLabel(QStringLiteral("اختر محادثة لتبدأ"), this);
    text->setLayoutDirection(Qt::RightToLeft);
    text->setObjectName(QStringLiteral("pickAConversationText"));
    markTextLanguage(text, QStringLiteral("ar"));
    text->setAlignment(Qt::AlignCenter);
    QFont f = text->font();
    f.setPointSizeF(f.pointSizeF() * 1.15);
    f.setWeight(QFont::Medium);
    text->setFont(f);
    text->setForegroundRole(QPalette::PlaceholderText);
    layout->addWidget(text);
    layout->addStretch();
    // It stands beside the conversation list, so it wears the chat look as the list does: in
    // the window's own dark look it was a black pane beside a white list.
    // The palette goes on again after the sheet: re-setting a sheet restores the palette the
    // widget had when first polished.
    const auto follow = [this] {
        applyAppTheme(this, ChatAppColors::mode());
        setPalette(AppTheme::forMode(ChatAppColors::mode()).toQPalette());
    };
    follow();
    connect(&ChatAppColors::instance(), &ChatAppColors::changed, this, follow);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Base);
}

PushedPageFrame::PushedPageFrame(QWidget* page, std::function<void()> back, QWidget* parent) : QWidget(parent), page_(page) {
    setObjectName(QStringLiteral("pushedPageFrame"));
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    bar_ = new QWidget(this);
    bar_->setObjectName(QStringLiteral("shellPageBar"));
    auto* row = new QHBoxLayout(bar_);  // the arrow sits at the reading start
    row->setContentsMargins(12, 10, 12, 0);  // clear of the window's top edge and the pane's side
    arrow_ = new QToolButton(bar_);
    arrow_->setObjectName(QStringLiteral("shellPageBack"));
    arrow_->setAutoRaise(true);
    arrow_->setIconSize(QSize(22, 22));
    arrow_->setCursor(Qt::PointingHandCursor);
    arrow_->setFocusPolicy(Qt::StrongFocus);
    connect(arrow_, &QToolButton::clicked, this, [back = std::move(back)] {
        if (back) back();
    });
    row->addWidget(arrow_);
    row->addStretch(1);
    col->addWidget(bar_);
    col->addWidget(page, 1);
    // Decided before the first frame so the page does not jump; checked again as it fills in.
    bar_->setVisible(!pageShowsBack(page));
    page->installEventFilter(this);
    retitle();
    connect(&LanguageSignal::instance(), &LanguageSignal::changed, this, [this] { retitle(); });
}

bool PushedPageFrame::showsBar() const { return bar_->isVisibleTo(const_cast<PushedPageFrame*>(this)); }

bool PushedPageFrame::pageShowsBack(const QWidget* page) {
    static const QStringList readAs{QStringLiteral("Back"), QStringLiteral("رجوع"), QStringLiteral("العودة"), QStringLiteral("عودة")};
    for (const QWidget* w : page->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(page)) continue;
        const QString name = w->objectName();
        if (name.endsWith(QLatin1String("Back"), Qt::CaseInsensitive) || name.endsWith(QLatin1String("BackButton"), Qt::CaseInsensitive))
            return true;
        if (readAs.contains(w->accessibleName())) return true;
    }
    return false;
}

bool PushedPageFrame::eventFilter(QObject* watched, QEvent* e) {
    if (watched == page_ && (e->type() == QEvent::Show || e->type() == QEvent::LayoutRequest)) recheckSoon();
    if (watched == this && e->type() == QEvent::LayoutDirectionChange) retitle();
    return QWidget::eventFilter(watched, e);
}

void PushedPageFrame::recheckSoon() {
    if (scheduled_) return;
    scheduled_ = true;
    QPointer<PushedPageFrame> self = this;
    QTimer::singleShot(0, this, [self] {
        if (!self) return;
        self->scheduled_ = false;
        if (self->page_) self->bar_->setVisible(!pageShowsBack(self->page_));
    });
}

void PushedPageFrame::retitle() {
    const QString back = tr2(QStringLiteral("رجوع"), QStringLiteral("Back"));
    arrow_->setAccessibleName(back);
    arrow_->setToolTip(back);
    const Qt::LayoutDirection dir = RuntimeLocalizations::isEnglish() ? Qt::LeftToRight : Qt::RightToLeft;
    arrow_->setIcon(symbols::icon(symbols::backName(dir), QColor::fromRgba(AppTheme::of(this).palette.textPrimary)));
}

OvaloDesktopShell::OvaloDesktopShell(AppRouter* router, QWidget* child, Parts parts, QWidget* parent)
    : QWidget(parent), child_(child ? child : new QWidget), parts_(std::move(parts)) {
    setObjectName(QStringLiteral("ovaloDesktopShell"));
    setFocusPolicy(Qt::NoFocus);
    setAutoFillBackground(true);

    auto* row = new QHBoxLayout(this);  // mirrors with the layout direction
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);

    listNavigator_ = new QStackedWidget(this);
    listNavigator_->setObjectName(QStringLiteral("shellListPane"));
    listNavigator_->setFixedWidth(listPaneWidth);

    divider_ = new QFrame(this);
    divider_->setObjectName(QStringLiteral("shellDivider"));
    divider_->setFrameShape(QFrame::VLine);
    divider_->setLineWidth(1);
    divider_->setFixedWidth(1);

    detail_ = new QStackedWidget(this);
    detail_->setObjectName(QStringLiteral("shellDetailPane"));
    childHolder_ = new QWidget(detail_);
    auto* centre = new QHBoxLayout(childHolder_);
    centre->setContentsMargins(0, 0, 0, 0);
    centre->setSpacing(0);
    centre->addStretch(0);
    centre->addWidget(child_, 1);
    centre->addStretch(0);
    detail_->addWidget(childHolder_);

    row->addWidget(listNavigator_);
    row->addWidget(divider_);
    row->addWidget(detail_, 1);

    qApp->installEventFilter(this);
    if (auto* pages = qobject_cast<RouterView*>(child_.data())) {
        pages->setCoveredWhen([this] { return picking(); });
        pages->setPageFrame([this](QWidget* page, int depth) -> QWidget* {
            if (depth == 0) return page;
            QPointer<OvaloDesktopShell> self = this;
            return new PushedPageFrame(page, [self] {
                if (self) self->back();
            });
        });
    }
    // The conversation list beside the page is made again in the new language, as the pages are.
    connect(&LanguageSignal::instance(), &LanguageSignal::changed, this, &OvaloDesktopShell::rebuildListForLanguage,
            Qt::QueuedConnection);
    setRouter(router);
}

OvaloDesktopShell::Parts OvaloDesktopShell::partsFrom(std::shared_ptr<const ScreenRegistry> screens,
                                                      std::function<QWidget*()> brandMark) {
    Parts p;
    p.listPage = [screens] {
        PageRequest r;
        r.routeName = QStringLiteral("chat");
        r.page = QStringLiteral("ChatConversationsScreen");
        r.wrappers = {QStringLiteral("ChatLook")};
        return screens->build(r);
    };
    p.brandMark = std::move(brandMark);
    return p;
}

void OvaloDesktopShell::followSignIn(di::ProviderContainer& container) {
    signedInNow_ = [&container] { return container.read(signInStatusProvider) == AuthStatus::authenticated; };
    di::bindTo<AuthStatus>(bindings_, container, signInStatusProvider,
                           [this](const AuthStatus& s) { setSignedIn(s == AuthStatus::authenticated); });
}

OvaloDesktopShell::~OvaloDesktopShell() { qApp->removeEventFilter(this); }

void OvaloDesktopShell::setRouter(AppRouter* router) {
    if (routerConnection_) disconnect(routerConnection_);
    router_ = router;
    if (router) routerConnection_ = connect(router, &AppRouter::changed, this, &OvaloDesktopShell::relayout);
    // Shared widgets open pages by name through the nearest pusher: this one.
    QPointer<AppRouter> target = router;
    NamedRoutePusher::install(this, [target](const QString& name) {
        if (target) target->pushNamed(name);
    });
    relayout();
}

void OvaloDesktopShell::setSignedIn(bool signedIn) {
    if (signedIn_ == signedIn) return;
    signedIn_ = signedIn;
    relayout();
}

QWidget* OvaloDesktopShell::listPane() const { return listNavigator_; }
QWidget* OvaloDesktopShell::pickAConversation() const {
    const_cast<OvaloDesktopShell*>(this)->buildSignedInParts();
    return pick_;
}

// The conversation list and its placeholder exist only for a signed-in user: a start on the
// sign-in page builds neither.
void OvaloDesktopShell::buildSignedInParts() {
    if (pick_) return;
    listNavigator_->insertWidget(0, parts_.listPage ? parts_.listPage() : new QWidget);
    listNavigator_->setCurrentIndex(listNavigator_->count() - 1);
    pick_ = new PickAConversation(parts_.brandMark ? parts_.brandMark() : nullptr, detail_);
    detail_->addWidget(pick_);
    start_timeline::mark("shell: conversation list built");
}

void OvaloDesktopShell::rebuildListForLanguage() {
    if (!pick_) return;
    while (listNavigator_->count() > 0) {
        QWidget* old = listNavigator_->widget(0);
        listNavigator_->removeWidget(old);
        old->deleteLater();
    }
    listNavigator_->addWidget(parts_.listPage ? parts_.listPage() : new QWidget);
}

QString OvaloDesktopShell::location() const { return router_ ? router_->currentPath() : QString(); }

void OvaloDesktopShell::relayout() {
    const bool signedIn = signedInNow();
    if (signedIn) buildSignedInParts();
    const bool wide = width() >= wideFrom;
    mode_ = !wide ? Mode::single : signedIn ? Mode::twoPane : Mode::centred;
    listNavigator_->setVisible(mode_ == Mode::twoPane);
    divider_->setVisible(mode_ == Mode::twoPane);
    // Sheets and message bars opened from a pane stay within it while two panes show.
    listNavigator_->setProperty(kContentPaneProperty, mode_ == Mode::twoPane);
    detail_->setProperty(kContentPaneProperty, mode_ == Mode::twoPane);
    detail_->setProperty(kPagePaneProperty, mode_ == Mode::twoPane);
    if (child_) child_->setMaximumWidth(mode_ == Mode::centred ? signedOutMaxWidth : QWIDGETSIZE_MAX);
    setBackgroundRole(mode_ == Mode::centred ? QPalette::Window : QPalette::NoRole);
    const bool covered = picking();
    // A page built before stays built while the placeholder shows (hidden widgets do not
    // animate); one not built yet waits until the placeholder goes.
    if (auto* pages = qobject_cast<RouterView*>(child_.data()); pages && !covered) pages->uncover();
    detail_->setCurrentWidget(covered ? static_cast<QWidget*>(pick_) : childHolder_);
}

bool OvaloDesktopShell::signedInNow() const { return signedInNow_ ? signedInNow_() : signedIn_; }

bool OvaloDesktopShell::picking() const {
    if (width() < wideFrom || !signedInNow()) return false;
    // A page pushed without a route shows, whatever location lies beneath it.
    if (router_ && router_->current().page) return false;
    const QString loc = location();
    return loc == QStringLiteral("/chat") || loc == QStringLiteral("/") || loc.isEmpty();
}

void OvaloDesktopShell::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    relayout();
}

bool OvaloDesktopShell::back() {
    // A page pushed in the list pane goes first while the keys are typed inside it.
    QWidget* focus = QApplication::focusWidget();
    const bool inListPage = listNavigator_->count() > 1 && focus && listNavigator_->isAncestorOf(focus);
    if (!inListPage && router_ && router_->canPop()) {
        // A page holding typed input asks first; the answer comes later, so the step is taken then.
        if (leave_guard::unsavedIn(child_)) {
            askThenPop();
            return true;
        }
        router_->pop();
        return true;
    }
    if (listNavigator_->count() > 1) {
        QWidget* top = listNavigator_->widget(listNavigator_->count() - 1);
        listNavigator_->removeWidget(top);
        top->deleteLater();
        return true;
    }
    return false;
}

void OvaloDesktopShell::askThenPop() {
    if (asking_) return;
    asking_ = true;
    QPointer<OvaloDesktopShell> self = this;
    QPointer<AppRouter> router = router_;
    const QString path = router ? router->currentPath() : QString();
    auto t = [](QPointer<OvaloDesktopShell> self, QPointer<AppRouter> router, QString path) -> QCoro::Task<> {
        auto question = leave_guard::askToLeave(self, self ? self->child_.data() : nullptr);
        const bool leave = co_await std::move(question);
        if (!self) co_return;
        self->asking_ = false;
        // only the page that asked is left, and only if it is still the one shown
        if (leave && router && router->canPop() && router->currentPath() == path) router->pop();
    }(self, router, path);
    Q_UNUSED(t);
}

void OvaloDesktopShell::pushListPage(QWidget* page) {
    buildSignedInParts();
    listNavigator_->addWidget(page);
    listNavigator_->setCurrentWidget(page);
}

void OvaloDesktopShell::keyPressEvent(QKeyEvent* e) {
    if (keyGoesBack(e)) {
        e->accept();
        return;
    }
    e->ignore();
}

// Escape closes the sheet or dialog on top, else goes back, as do the Alt back keys.
bool OvaloDesktopShell::isAltBack(const QKeyEvent* e) const { return isAltBackKey(e, layoutDirection()); }

bool OvaloDesktopShell::keyGoesBack(QKeyEvent* e) {
    const bool escape = e->key() == Qt::Key_Escape && (e->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (!escape && !isAltBack(e) && e->key() != Qt::Key_Back) return false;
    if (ModalOverlay* top = ModalOverlay::topmostOver(this)) {
        if (escape && top->isDismissible()) top->dismiss();
        return true;
    }
    // The sign-in pages are gone to, not pushed: there the keys press the page's own arrow.
    return signedIn_ ? back() : pressPageBack();
}

bool OvaloDesktopShell::pressPageBack() {
    for (QAbstractButton* b : child_->findChildren<QAbstractButton*>()) {
        if (!b->isVisible() || !b->isEnabled()) continue;
        const QString name = b->objectName();
        if (name.endsWith(QLatin1String("BackButton"), Qt::CaseInsensitive) || name.endsWith(QLatin1String("Back"), Qt::CaseInsensitive)) {
            b->click();
            return true;
        }
    }
    return false;
}

bool OvaloDesktopShell::eventFilter(QObject* watched, QEvent* e) {
    // A key reaches the window itself only when nothing on the way from the focus took it.
    if (e->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(e);
        if (window() == this || !isVisible()) return false;
        // Alt with the back arrow is nobody's key but the shell's: taken as the window hands it
        // over, before a list or a field would turn it into a scroll or a cursor move.
        if (isAltBack(key) && watched == window()->windowHandle()) return keyGoesBack(key);
        // The rest reach the window itself only when nothing on the way from the focus took them.
        if (watched != window()) return false;
        return keyGoesBack(key);
    }
    if (e->type() != QEvent::MouseButtonPress) return false;
    auto* w = qobject_cast<QWidget*>(watched);
    if (!w || (w != this && !isAncestorOf(w))) return false;
    auto* me = static_cast<QMouseEvent*>(e);
    if (!(me->buttons() & Qt::BackButton) && me->button() != Qt::BackButton) return false;
    back();
    return true;  // handled once, not again for each parent it would reach
}
