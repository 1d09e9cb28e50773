#include "app/features/workspaces/presentation/widgets/workspace_scaffold.h"

#include "app/core/theme/app_palette.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>
#include <memory>
#include <utility>

#include "app/core/l10n/runtime_localizations.h"
#include "app/core/router/app_router.h"
#include "app/core/router/router_view.h"
#include "app/core/theme/app_colors.h"
#include "app/core/widgets/accessible_names.h"
#include "app/core/widgets/app_icon_view.h"
#include "app/core/widgets/app_symbols.h"
#include "app/core/widgets/app_text.h"
#include "app/core/widgets/domain_panels.h"
#include "app/core/widgets/gold_cta_button.h"
#include "app/core/widgets/icon_label_button.h"
#include "app/core/widgets/page_header.h"
#include "app/features/notifications/presentation/controllers/notifications_controller.h"
#include "app/features/workspaces/presentation/controllers/workspace_controller.h"
#include "app/core/widgets/flow_layout.h"
#include "app/features/workspaces/presentation/widgets/workspace_switcher.h"
#include "app/features/workspaces/presentation/widgets/workspace_ui.h"
#include "app/features/workspaces/presentation/workspace_targets.h"

std::optional<QString> workspaceBadgeText(int unread) {
    if (unread <= 0) return std::nullopt;
    if (unread > 99) return QStringLiteral("99+");
    return QString::number(unread);
}

bool TopStripCollapseRule::onVerticalScroll(qreal offset) {
    if (offset <= 4) {
        const bool changed = !visible_;
        visible_ = true;
        lastOffset_ = offset;
        return changed;
    }
    const qreal delta = offset - lastOffset_;
    if (std::abs(delta) < 12) return false;
    lastOffset_ = offset;
    const bool next = delta < 0;
    const bool changed = next != visible_;
    visible_ = next;
    return changed;
}

std::vector<DomainWorkspaceItem> openableEntries(di::ProviderContainer& c, const std::vector<DomainWorkspaceItem>& items) {
    std::vector<DomainWorkspaceItem> out;
    for (const DomainWorkspaceItem& i : items)
        if (WorkspaceTargets::canOpen(c, i.targetKey)) out.push_back(i);
    return out;
}

namespace {

QColor frameAccentOf(const std::optional<DomainWorkspace>& active) {
    return active ? active->accent() : QColor::fromRgba(kWorkspaceFallbackAccent);
}

QToolButton* frameIconButton(const QString& icon, const QString& tip, const QString& key) { return workspace_ui::headerAction(icon, tip, key); }

// The bell with the unread count of the notification centre, in the accent colour.
QWidget* frameBell(di::ProviderContainer& c, const QColor& accent) {
    QToolButton* bell = frameIconButton(QStringLiteral("notifications_none"), tr2(QStringLiteral("الإشعارات"), QStringLiteral("Notifications")),
                                        QStringLiteral("workspaceNotificationsBell"));
    auto* badge = new QLabel(bell);
    badge->setObjectName(QStringLiteral("workspaceBellBadge"));
    badge->setAlignment(Qt::AlignCenter);
    badge->setLayoutDirection(Qt::LeftToRight);
    // Dark ink on a light accent, white on a deep one: whichever reads better.
    const QColor ink(0x14, 0x12, 0x0E);
    const QColor onAccent = contrastRatio(ink, accent) >= contrastRatio(Qt::white, accent) ? ink : QColor(Qt::white);
    badge->setStyleSheet(QStringLiteral("QLabel { background: %1; color: %2; border-radius: 8px; font-size: 10px;"
                                        " font-weight: 700; padding: 0 4px; }")
                             .arg(accent.name(), onAccent.name()));
    badge->hide();
    QPointer<QLabel> b = badge;
    di::bindTo<int>(bell, c, notificationsUnreadCountProvider, [b](const int& unread) {
        if (!b) return;
        const std::optional<QString> t = workspaceBadgeText(unread);
        b->setVisible(t.has_value());
        if (!t) return;
        b->setText(*t);
        b->adjustSize();
        b->setMinimumWidth(16);
        b->setFixedHeight(16);
        b->move(40 - b->width() - 2, 2);
    });
    di::ProviderContainer* container = &c;
    QObject::connect(bell, &QToolButton::clicked, bell, [container] { workspace_ui::pushNamed(*container, QStringLiteral("notifications")); });
    return bell;
}

QWidget* frameMessages(di::ProviderContainer& c) {
    QToolButton* b = frameIconButton(QStringLiteral("mail_outline"), tr2(QStringLiteral("الرسائل"), QStringLiteral("Messages")),
                                     QStringLiteral("workspaceMessagesAction"));
    di::ProviderContainer* container = &c;
    QObject::connect(b, &QToolButton::clicked, b, [container] { workspace_ui::pushNamed(*container, QStringLiteral("chat")); });
    return b;
}

AppText* frameTitle(const QString& title) {
    AppText* t = pageHeaderTitle(title);
    t->setObjectName(QStringLiteral("workspaceTitle"));
    return t;
}

void frameOpenStripEntry(di::ProviderContainer& c, QWidget* context, const DomainWorkspace& w, const QString& key) {
    if (key == QStringLiteral("moments") && w.domainType == QStringLiteral("MERCHANT")) {
        if (AppRouter* r = workspace_ui::router(c)) r->push(QStringLiteral("/zenvar-studio?m=1"));
        return;
    }
    WorkspaceTargets::open(c, context, key);
}

// As tall as the row it shows, and as narrow as the pane needs: the row scrolls.
class TopStripArea : public QScrollArea {
public:
    using QScrollArea::QScrollArea;
    QSize sizeHint() const override { return widget() ? widget()->sizeHint() : QScrollArea::sizeHint(); }
    QSize minimumSizeHint() const override { return {0, widget() ? widget()->minimumSizeHint().height() : 0}; }
};

// The strip's entries keep their whole names: sized to their text, they share what room is
// left, and when the pane is narrower than all of them the row scrolls, by the arrows at its
// ends, the wheel, or the keyboard reaching an entry out of sight.
class TopStripScroller : public QWidget {
public:
    explicit TopStripScroller(QWidget* row) {
        setObjectName(QStringLiteral("workspaceTopStrip"));
        auto* line = new QHBoxLayout(this);
        line->setContentsMargins(4, 0, 4, 0);
        line->setSpacing(0);
        area_ = new TopStripArea;
        area_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        area_->setObjectName(QStringLiteral("workspaceTopStripScroll"));
        area_->setFrameShape(QFrame::NoFrame);
        area_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        area_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        area_->setWidgetResizable(true);
        area_->setFocusPolicy(Qt::NoFocus);
        area_->setAutoFillBackground(false);
        area_->viewport()->setAutoFillBackground(false);
        row->setAutoFillBackground(false);
        area_->setWidget(row);
        area_->viewport()->installEventFilter(this);
        back_ = arrow(true);
        forward_ = arrow(false);
        line->addWidget(back_);
        line->addWidget(area_, 1);
        line->addWidget(forward_);
        QScrollBar* bar = area_->horizontalScrollBar();
        connect(bar, &QScrollBar::rangeChanged, this, [this] { arrowsLater(); });
        connect(bar, &QScrollBar::valueChanged, this, [this] { arrowsLater(); });
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
            if (now && area_->widget() && area_->widget()->isAncestorOf(now)) reveal(now);
        });
        updateArrows();
    }
    QSize sizeHint() const override {
        const QSize row = area_->widget()->sizeHint();
        return {row.width() + 8, row.height()};
    }
    QSize minimumSizeHint() const override { return {0, area_->widget()->minimumSizeHint().height()}; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // An upright wheel moves the row sideways: the strip has nothing to scroll up or down.
        if (watched == area_->viewport() && event->type() == QEvent::Wheel) {
            auto* wheel = static_cast<QWheelEvent*>(event);
            const QPoint d = wheel->angleDelta();
            const int delta = std::abs(d.x()) > std::abs(d.y()) ? d.x() : d.y();
            QScrollBar* bar = area_->horizontalScrollBar();
            bar->setValue(bar->value() - delta / 120 * 60);
            return true;
        }
        return QWidget::eventFilter(watched, event);
    }
    void resizeEvent(QResizeEvent* event) override {
        QWidget::resizeEvent(event);
        arrowsLater();
    }

private:
    QToolButton* arrow(bool toStart) {
        auto* b = new QToolButton;
        b->setObjectName(toStart ? QStringLiteral("workspaceTopStripBack") : QStringLiteral("workspaceTopStripForward"));
        const QString name = toStart ? tr2(QStringLiteral("الاختصارات السابقة"), QStringLiteral("Earlier shortcuts"))
                                     : tr2(QStringLiteral("الاختصارات التالية"), QStringLiteral("More shortcuts"));
        b->setToolTip(name);
        b->setAccessibleName(name);
        b->setAutoRaise(true);
        b->setCursor(Qt::PointingHandCursor);
        b->setFixedWidth(28);
        b->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
        b->setAutoRepeat(true);
        const bool rtl = QApplication::layoutDirection() == Qt::RightToLeft;
        symbols::setGlyph(b, (toStart != rtl) ? u"chevron_left" : u"chevron_right", 20);
        connect(b, &QToolButton::clicked, this, [this, toStart] {
            QScrollBar* bar = area_->horizontalScrollBar();
            const int step = std::max(60, area_->viewport()->width() * 2 / 3);
            bar->setValue(bar->value() + (toStart ? -step : step));
        });
        return b;
    }
    // Scrolls `w` into sight with a margin, in either direction.
    void reveal(QWidget* w) { a11y::scrollIntoSightOf(area_, w, 24); }
    // The range changes while a layout pass sizes the row: an arrow shown then lays the strip
    // out again inside that pass, whose rest then puts the other arrow past the strip's end.
    void arrowsLater() {
        if (arrowsDue_) return;
        arrowsDue_ = true;
        QMetaObject::invokeMethod(this, [this] {
            arrowsDue_ = false;
            updateArrows();
        }, Qt::QueuedConnection);
    }
    void updateArrows() {
        QScrollBar* bar = area_->horizontalScrollBar();
        const bool overflows = bar->maximum() > 0;
        back_->setVisible(overflows);
        forward_->setVisible(overflows);
        back_->setEnabled(bar->value() > bar->minimum());
        forward_->setEnabled(bar->value() < bar->maximum());
    }

    QScrollArea* area_ = nullptr;
    QToolButton* back_ = nullptr;
    QToolButton* forward_ = nullptr;
    bool arrowsDue_ = false;
};

QWidget* frameTopStrip(di::ProviderContainer& c, const DomainWorkspace& w, const std::optional<QString>& currentKey) {
    const std::vector<DomainWorkspaceItem> entries = openableEntries(c, w.topBar);
    if (entries.empty()) return nullptr;
    auto* band = new QWidget;
    band->setObjectName(QStringLiteral("workspaceTopStripRow"));
    auto* row = new QHBoxLayout(band);
    row->setContentsMargins(4, 4, 4, 4);
    row->setSpacing(4);
    di::ProviderContainer* container = &c;
    for (const DomainWorkspaceItem& e : entries) {
        auto* b = new IconLabelButton(WorkspaceTargets::icon(e.icon), e.label());
        b->setIconColor(w.accent());
        b->setObjectName(QStringLiteral("wsTop_") + e.targetKey);
        b->setFlat(true);
        // Never narrower than its whole name; wider when the strip has room to share.
        b->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        b->setEnabled(!(currentKey && *currentKey == e.targetKey));
        const QString key = e.targetKey;
        QPointer<QPushButton> self = b;
        QObject::connect(b, &QPushButton::clicked, b, [container, w, key, self] { frameOpenStripEntry(*container, self, w, key); });
        row->addWidget(b, 1);
    }
    return new TopStripScroller(band);
}

// One entry of the bottom bar: a pill around the pictogram when selected.
class WorkspaceNavItem : public QAbstractButton {
public:
    WorkspaceNavItem(const QString& label, const QString& icon, const QColor& accent, bool selected)
        : label_(label), icon_(icon), accent_(accent), selected_(selected) {
        setCheckable(true);
        setChecked(selected);
        setText(label);
        setAccessibleName(label);
        setCursor(selected ? Qt::ArrowCursor : Qt::PointingHandCursor);
        setMinimumHeight(58);
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    }
    bool isSelectedEntry() const { return selected_; }
    QSize sizeHint() const override { return QSize(64, 58); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QColor c = selected_ ? accent_ : domain_look::textMuted();
        const QRectF pill(width() / 2.0 - 22, 6, 44, 26);
        if (selected_) {
            QColor tint = accent_;
            tint.setAlphaF(0.18f);
            p.setPen(Qt::NoPen);
            p.setBrush(tint);
            p.drawRoundedRect(pill, 13, 13);
        }
        symbols::paint(p, icon_, pill.adjusted(11, 2, -11, -2), c);
        QFont f = font();
        f.setPixelSize(11);
        f.setBold(selected_);
        p.setFont(f);
        p.setPen(c);
        const QRect textBox(2, 36, width() - 4, 18);
        p.drawText(textBox, Qt::AlignHCenter | Qt::AlignVCenter, QFontMetrics(f).elidedText(label_, Qt::ElideRight, textBox.width()));
    }

private:
    QString label_;
    QString icon_;
    QColor accent_;
    bool selected_;
};

}  // namespace

// --- The frame ---

WorkspaceScaffold::WorkspaceScaffold(di::ProviderContainer& c, WorkspaceScaffoldOptions options, QWidget* parent)
    : QWidget(parent), container_(&c), options_(std::move(options)) {
    setObjectName(QStringLiteral("workspaceScaffold"));
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(0);
    stripHolder_ = new QWidget;
    stripHolder_->setObjectName(QStringLiteral("workspaceTopStripHolder"));
    auto* holderLayout = new QVBoxLayout(stripHolder_);
    holderLayout->setContentsMargins(0, 0, 0, 0);
    stripAnimation_ = new QPropertyAnimation(stripHolder_, "maximumHeight", this);
    stripAnimation_->setDuration(180);
    stripAnimation_->setEasingCurve(QEasingCurve::OutCubic);
    // The floating button is the page's main action: the one gold look, unless the page styled it.
    if (auto* fab = qobject_cast<QPushButton*>(options_.floatingActionButton); fab && fab->styleSheet().isEmpty()) {
        styleAsGoldButton(fab);
        fab->setMinimumHeight(std::max(44, fab->minimumHeight()));
    }
    if (!options_.body) options_.body = new QWidget;
    options_.body->installEventFilter(this);
    di::bindTo<std::optional<DomainWorkspace>>(bindings_, c, activeWorkspaceProvider,
                                               [this](const std::optional<DomainWorkspace>& w) { rebuild(w); });
    followScrollAreas();
}

void WorkspaceScaffold::rebuild(const std::optional<DomainWorkspace>& active) {
    accent_ = frameAccentOf(active);
    // The caller's widgets stay; the frame's own parts are made again.
    for (QWidget* kept : options_.actions) kept->setParent(this);
    // The accent line too: left behind, the old one stayed at its old width over the page.
    for (QWidget* w : {appBar_, accentLine_, bottom_}) {
        if (!w) continue;
        w->hide();
        w->deleteLater();
    }
    if (strip_) {
        strip_->hide();
        strip_->deleteLater();
        strip_ = nullptr;
    }
    while (QLayoutItem* item = column_->takeAt(0)) delete item;

    AppRouter* router = workspace_ui::router(*container_);
    const bool canGoBack = pageCanGoBack();
    backShown_ = canGoBack;
    appBar_ = new QWidget;
    appBar_->setObjectName(QStringLiteral("workspaceAppBar"));
    auto* bar = new QHBoxLayout(appBar_);
    bar->setContentsMargins(6, 6, 8, 6);
    bar->setSpacing(2);
    if (canGoBack) {
        QToolButton* back = frameIconButton(symbols::backName(layoutDirection()).toString(), tr2(QStringLiteral("رجوع"), QStringLiteral("Back")),
                                            QStringLiteral("workspaceBack"));
        QPointer<AppRouter> r = router;
        connect(back, &QToolButton::clicked, back, [r] {
            if (r && r->canPop()) r->pop();
        });
        bar->addWidget(back);
    }
    bar->addWidget(frameTitle(options_.title), 1);
    for (QWidget* a : options_.actions) bar->addWidget(a);
    bar->addWidget(frameBell(*container_, accent_));
    bar->addWidget(frameMessages(*container_));
    bar->addWidget(new WorkspaceSwitcherChip(*container_, canGoBack, false));
    column_->addWidget(appBar_);
    auto* line = accentLine_ = new QWidget;
    line->setObjectName(QStringLiteral("workspaceAccentLine"));
    line->setFixedHeight(2);
    line->setStyleSheet(QStringLiteral("background: %1;").arg(accent_.name()));
    line->setProperty("accent", accent_);
    column_->addWidget(line);

    strip_ = active ? frameTopStrip(*container_, *active, options_.currentKey) : nullptr;
    if (strip_) {
        stripHolder_->layout()->addWidget(strip_);
        workspace_ui::showWithParent(strip_);
    }
    // Into the frame first: shown while it has no holder, it would open as a window of its own.
    column_->addWidget(stripHolder_);
    stripHolder_->setVisible(strip_ != nullptr);
    applyStripHeight(false);
    column_->addWidget(options_.body, 1);
    if (options_.floatingActionButton) {
        auto* fabRow = new QHBoxLayout;
        fabRow->setContentsMargins(16, 8, 16, 8);
        fabRow->addStretch();
        fabRow->addWidget(options_.floatingActionButton);
        column_->addLayout(fabRow);
    }
    bottom_ = active ? new WorkspaceBottomNav(*container_, *active, options_.currentKey) : nullptr;
    if (bottom_ && !openableEntries(*container_, active->nav).empty()) {
        column_->addWidget(bottom_);
        workspace_ui::showWithParent(bottom_);
    } else if (bottom_) {
        column_->addWidget(bottom_);
    }
    workspace_ui::showWithParent(appBar_);
    workspace_ui::showWithParent(line);
    if (strip_) workspace_ui::showWithParent(stripHolder_);
}

bool WorkspaceScaffold::pageCanGoBack() const {
    // Whether this page has one below it. Made again while another page lies over it (the
    // workspace changed from My domains), the router's own answer is the top page's: the first
    // page then wore a back arrow that led nowhere once Esc came back to it.
    for (QWidget* w = parentWidget(); w; w = w->parentWidget())
        if (auto* view = qobject_cast<RouterView*>(w)) {
            if (const int depth = view->depthOf(this); depth >= 0) return depth > 0;
            break;
        }
    AppRouter* router = workspace_ui::router(*container_);
    return router && router->canPop();
}

void WorkspaceScaffold::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Built before it stood in the stack, it asked the router about the page on top.
    if (pageCanGoBack() != backShown_) rebuild(container_->read(activeWorkspaceProvider));
}

void WorkspaceScaffold::applyStripHeight(bool animate) {
    if (!strip_) return;
    const int target = rule_.visible() ? strip_->sizeHint().height() : 0;
    stripAnimation_->stop();
    if (!animate) {
        stripHolder_->setMaximumHeight(target);
        return;
    }
    stripAnimation_->setStartValue(stripHolder_->maximumHeight() > 1000 ? strip_->sizeHint().height() : stripHolder_->maximumHeight());
    stripAnimation_->setEndValue(target);
    stripAnimation_->start();
}

void WorkspaceScaffold::onBodyScrolled(qreal offset) {
    if (rule_.onVerticalScroll(offset)) applyStripHeight(true);
}

namespace {
void followVerticalScroll(WorkspaceScaffold* frame, QScrollBar* bar) {
    // A page grown shorter or a view grown taller (the strip sliding away at a page's foot) pulls
    // the offset back by itself: no one scrolled, and the strip stays as it is. Taken for a scroll
    // up, it slid the strip in again, which made the view shorter, and out again on the next
    // turn, moving the page under the pointer for as long as the slides lasted.
    auto pulledBack = std::make_shared<bool>(false);
    // Emitted before the slider bounds its value to the new range.
    QObject::connect(bar, &QScrollBar::rangeChanged, frame, [bar, pulledBack](int, int maximum) { *pulledBack = bar->value() > maximum; });
    QObject::connect(bar, &QScrollBar::valueChanged, frame, [frame, pulledBack](int value) {
        if (std::exchange(*pulledBack, false)) return;
        frame->onBodyScrolled(value);
    });
}
}  // namespace

void WorkspaceScaffold::followScrollAreas() {
    std::erase_if(followed_, [](const QPointer<QAbstractScrollArea>& area) { return area.isNull(); });
    for (QAbstractScrollArea* area : options_.body->findChildren<QAbstractScrollArea*>()) {
        if (std::find(followed_.begin(), followed_.end(), area) != followed_.end()) continue;
        followed_.push_back(area);
        // Only vertical scrolling counts; a horizontal list never moves the strip.
        followVerticalScroll(this, area->verticalScrollBar());
    }
    if (auto* self = qobject_cast<QAbstractScrollArea*>(options_.body))
        if (std::find(followed_.begin(), followed_.end(), self) == followed_.end()) {
            followed_.push_back(self);
            followVerticalScroll(this, self->verticalScrollBar());
        }
}

bool WorkspaceScaffold::eventFilter(QObject* watched, QEvent* event) {
    // The body may swap its content (loading, then the list): follow the scroll areas it gains.
    if (watched == options_.body && (event->type() == QEvent::LayoutRequest || event->type() == QEvent::ChildAdded))
        followScrollAreas();
    return QWidget::eventFilter(watched, event);
}

void WorkspaceScaffold::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), QColor::fromRgba(AppColors::palette().background));
}

// --- Bottom navigation ---

WorkspaceBottomNav::WorkspaceBottomNav(di::ProviderContainer& c, DomainWorkspace workspace, std::optional<QString> currentKey,
                                       QWidget* parent)
    : QWidget(parent), workspace_(std::move(workspace)) {
    setObjectName(QStringLiteral("workspaceBottomNav"));
    // One choice of several on every page, the ones none of its entries leads to too (a settings
    // page): heard the same everywhere, never as boxes to tick.
    setProperty("oneChoice", true);
    const std::vector<DomainWorkspaceItem> entries = openableEntries(c, workspace_.nav);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(4, 2, 4, 4);
    row->setSpacing(0);
    // Shown with its holder: shown before it has one, it would open as a window of its own.
    if (entries.empty()) hide();
    di::ProviderContainer* container = &c;
    const QColor accent = workspace_.accent();
    for (const DomainWorkspaceItem& e : entries) {
        const bool selected = currentKey && *currentKey == e.targetKey;
        auto* item = new WorkspaceNavItem(e.label(), WorkspaceTargets::icon(e.icon), accent, selected);
        item->setObjectName(QStringLiteral("ws_nav_") + e.targetKey);
        if (!selected) {
            const QString key = e.targetKey;
            const DomainWorkspace w = workspace_;
            QPointer<WorkspaceNavItem> self = item;
            connect(item, &QAbstractButton::clicked, item, [container, w, key, self] { workspaceNavGo(*container, self, w, key); });
        } else {
            connect(item, &QAbstractButton::clicked, item, [item] { item->setChecked(true); });
        }
        row->addWidget(item, 1);
    }
}

void WorkspaceBottomNav::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), QColor::fromRgba(AppColors::byLook(AppPalette::dark(), AppPalette::light()).surface));
    QColor top = workspace_.accent();
    top.setAlphaF(0.35f);
    p.fillRect(QRect(0, 0, width(), 1), top);
}

void workspaceNavGo(di::ProviderContainer& c, QWidget* context, const DomainWorkspace& workspace, const QString& targetKey) {
    if (workspace.homeTargetKey() == targetKey) {
        AppRouter* r = workspace_ui::router(c);
        while (r && r->canPop()) r->pop();
        return;
    }
    WorkspaceTargets::open(c, context, targetKey);
}

// --- Quick actions ---

WorkspaceQuickActions::WorkspaceQuickActions(di::ProviderContainer& c, const DomainWorkspace& workspace, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("workspaceQuickActions"));
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(8);
    col->addWidget(workspace_ui::text(tr2(QStringLiteral("إجراءات سريعة"), QStringLiteral("Quick actions")), 15, 800, 1,
                                      domain_look::textMain()));
    auto* chips = new QWidget;
    auto* flow = new FlowLayout(chips, 8);
    di::ProviderContainer* container = &c;
    const auto entries = openableEntries(c, workspace.quickActions);
    // Nothing this person can open: no heading over an empty row.
    if (entries.empty()) setVisible(false);
    for (const DomainWorkspaceItem& e : entries) {
        auto* chip = new IconLabelButton(WorkspaceTargets::icon(e.icon), e.label());
        chip->setIconColor(workspace.accent());
        chip->setObjectName(QStringLiteral("quick_") + e.targetKey);
        const QString key = e.targetKey;
        QPointer<QPushButton> self = chip;
        connect(chip, &QPushButton::clicked, chip, [container, key, self] { WorkspaceTargets::open(*container, self, key); });
        flow->addWidget(chip);
    }
    col->addWidget(chips);
}

WorkspaceQuickActions* WorkspaceQuickActions::ofActive(di::ProviderContainer& c, int topGap) {
    const std::optional<DomainWorkspace> active = c.read(activeWorkspaceProvider);
    if (!active || openableEntries(c, active->quickActions).empty()) return nullptr;
    auto* actions = new WorkspaceQuickActions(c, *active);
    actions->layout()->setContentsMargins(0, topGap, 0, 0);
    return actions;
}
