/*
 * Shows which interface is active on a chip and lets the user change it from a bottom sheet of
 * rows. The chip and the sheet each bind to workspaceControllerProvider and build their children
 * again from the state they are handed, so the controller alone holds the choice. A press on the
 * chip opens the sheet, a row calls pick, and pick runs enterWorkspace, which switches, closes the
 * sheet, goes home and shows the snack, in that order. Because that work goes on after a
 * suspension, it holds the window and the router through QPointer and tests them before use.
 */
#include "app/features/workspaces/presentation/widgets/workspace_switcher.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include "app/core/l10n/runtime_localizations.h"
#include "app/core/router/app_router.h"
#include "app/core/widgets/app_card.h"
#include "app/core/widgets/app_icon_view.h"
#include "app/core/widgets/app_sheets.h"
#include "app/core/widgets/app_snack.h"
#include "app/core/widgets/app_symbols.h"
#include "app/core/widgets/kept_focus.h"
#include "app/core/widgets/app_text.h"
#include "app/core/widgets/domain_panels.h"
#include "app/core/widgets/modal_overlay.h"
#include "app/features/workspaces/presentation/controllers/workspace_controller.h"
#include "app/features/workspaces/presentation/widgets/workspace_ui.h"
#include "app/features/workspaces/presentation/workspace_targets.h"
#include "app/platform/platform_providers.h"

namespace {

// A circle filled with the colour, holding the pictogram.
class SwitcherBadge : public QWidget {
public:
    SwitcherBadge(QColor color, QString icon, int size, bool filled) : color_(color), icon_(std::move(icon)), filled_(filled) {
        setFixedSize(size, size);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QColor fill = color_;
        // Unfilled, the glyph takes the full colour, so the disc behind it is thinned to 16
        // percent; filled, the disc stays opaque and the glyph turns near-black to stand out on
        // it.
        if (!filled_) fill.setAlphaF(0.16f);
        p.setPen(Qt::NoPen);
        p.setBrush(fill);
        p.drawEllipse(rect());
        const QColor glyph = filled_ ? QColor(0x14, 0x12, 0x0E) : color_;
        // The glyph keeps clear of the circle by 22 percent on each side: a badge of 28 insets it
        // by 6.16 and leaves 15.68 to draw in.
        const qreal inset = width() * 0.22;
        symbols::paint(p, icon_, QRectF(rect()).adjusted(inset, inset, -inset, -inset), glyph);
    }

private:
    QColor color_;
    QString icon_;
    bool filled_;
};

}  // namespace

// A null active() stands for the personal interface, which has no DomainWorkspace to ask and so
// gets its colour, label and pictogram here.
WorkspaceChipLook workspaceChipLook(const WorkspaceState& state) {
    if (const DomainWorkspace* w = state.active()) return {w->accent(), w->title(), WorkspaceTargets::icon(w->icon)};
    return {QColor::fromRgba(kSwitcherPersonalGold), tr2(QStringLiteral("شخصي"), QStringLiteral("Personal")),
            WorkspaceTargets::icon(QStringLiteral("person"))};
}

WorkspaceSwitcherChip::WorkspaceSwitcherChip(di::ProviderContainer& c, bool compact, bool prominent, QWidget* parent)
    : QAbstractButton(parent), container_(&c), compact_(compact), prominent_(prominent) {
    setObjectName(QStringLiteral("workspaceSwitcherChip"));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    auto* row = new QHBoxLayout(this);
    // The task is not awaited: a QCoro task starts when it is called and runs on after its Task
    // object is gone, so dropping it leaves the sheet open.
    connect(this, &QAbstractButton::clicked, this, [this] {
        auto t = showWorkspaceSwitcher(this, *container_);
        Q_UNUSED(t);
    });
    // Bound after the layout is made, because rebuild empties and refills layout() and would have
    // nothing to work on before that.
    di::bindTo<WorkspaceState>(bindings_, c, workspaceControllerProvider, [this](const WorkspaceState& s) { rebuild(s); });
    Q_UNUSED(row);
}

// Takes the chip's parts down and makes them afresh for the state, since colour and text are
// handed to each part when it is made. The chip is visible exactly while hasWorkspaces() holds,
// apart from the parentless case below.
void WorkspaceSwitcherChip::rebuild(const WorkspaceState& state) {
    // Before it has a holder, a shown chip would open as a window of its own: it is left to
    // show with the holder it is put in.
    if (parentWidget() || !state.hasWorkspaces()) setVisible(state.hasWorkspaces());
    else setAttribute(Qt::WA_WState_ExplicitShowHide, false);
    // Kept as a member because paintEvent draws the pill from the same colour the parts are built
    // with.
    look_ = workspaceChipLook(state);
    QLayout* row = layout();
    // takeAt gives up the layout item but not the widget in it, so both are disposed of here: the
    // item at once, the widget on a later turn of the event loop.
    while (QLayoutItem* item = row->takeAt(0)) {
        if (QWidget* w = item->widget()) w->deleteLater();
        delete item;
    }
    // Cleared because not every variant makes all three: a compact chip has no label and only the
    // prominent one has a badge. A pointer left over would name a widget already due for deletion.
    // The arrow needs no clearing, as both branches set it.
    icon_ = nullptr;
    badge_ = nullptr;
    label_ = nullptr;
    const bool prominent = isProminent();
    // Left, top, right, bottom. In the prominent chip the badge of 28 with 6 above and below gives
    // a height of 40, and the wider right side balances the round badge at the left.
    row->setContentsMargins(prominent ? 6 : 10, prominent ? 6 : 5, prominent ? 14 : 8, prominent ? 6 : 5);
    row->setSpacing(prominent ? 9 : 5);
    if (prominent) {
        badge_ = new SwitcherBadge(look_.color, look_.icon, 28, true);
        badge_->setObjectName(QStringLiteral("workspaceChipBadge"));
        row->addWidget(badge_);
        label_ = workspace_ui::text(look_.label, 14, 800, 1, QColor(0xF5, 0xF1, 0xE8));
        row->addWidget(label_);
        arrow_ = new AppIconView(symbols::icon(u"unfold_more", look_.color), 18, look_.color);
    } else {
        icon_ = new AppIconView(symbols::icon(look_.icon, look_.color), 18, look_.color);
        row->addWidget(icon_);
        if (!compact_) {
            label_ = workspace_ui::text(look_.label, 13, 700, 1, look_.color);
            row->addWidget(label_);
        }
        arrow_ = new AppIconView(symbols::icon(u"expand_more", look_.color), 16, look_.color);
    }
    row->addWidget(arrow_);
    // The casts give the list a single element type. Parts this variant did not make are null
    // here, and showWithParent passes over them.
    for (QWidget* part : {static_cast<QWidget*>(icon_), badge_, static_cast<QWidget*>(label_), static_cast<QWidget*>(arrow_)})
        workspace_ui::showWithParent(part);
    // The name goes on the button itself, so a compact chip, which draws no label, still tells a
    // reader and a hovering pointer where the user is.
    setAccessibleName(look_.label);
    setToolTip(look_.label);
    // The new label may be longer or shorter, so the holder's layout has to ask for the size
    // again; the repaint after it picks up the new colour.
    updateGeometry();
    update();
}

void WorkspaceSwitcherChip::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Drawn one pixel in, since a pen of width 1 runs along the middle of the outline and half of
    // it would otherwise fall outside the widget and be cut off.
    const QRectF r = QRectF(rect()).adjusted(1, 1, -1, -1);
    QColor fill = look_.color;
    fill.setAlphaF(isProminent() ? 0.18f : 0.10f);
    QColor border = look_.color;
    border.setAlphaF(isProminent() ? 0.70f : 0.45f);
    // The glow covers the whole widget and is painted first, so it shows as a faint rim of one
    // pixel around the pill drawn over it.
    if (isProminent()) {
        QColor glow = look_.color;
        glow.setAlphaF(0.12f);
        p.setPen(Qt::NoPen);
        p.setBrush(glow);
        p.drawRoundedRect(QRectF(rect()), height() / 2.0, height() / 2.0);
    }
    p.setPen(QPen(border, 1));
    p.setBrush(fill);
    p.drawRoundedRect(r, r.height() / 2, r.height() / 2);
}

// --- The sheet ---

namespace {

// Builds one tappable card of the sheet: badge, title over an optional subtitle, and a check mark
// on the selected one. The caller adds the returned card to a layout, which gives it its parent.
QWidget* switcherRow(const QString& key, const QString& icon, const QColor& color, const QString& title,
                     const std::optional<QString>& subtitle, bool selected, std::function<void()> onTap) {
    auto* inner = new QWidget;
    auto* row = new QHBoxLayout(inner);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    row->addWidget(new SwitcherBadge(color, icon, 40, false));
    auto* col = new QVBoxLayout;
    col->setSpacing(2);
    col->addWidget(workspace_ui::text(title, 15, 700, 1, domain_look::textMain()));
    if (subtitle) col->addWidget(workspace_ui::text(*subtitle, 12, 400, 2, domain_look::textSecondary()));
    row->addLayout(col, 1);
    if (selected) row->addWidget(new AppIconView(symbols::icon(u"check_circle", color), 22, color));
    AppCardOptions o;
    o.padding = QMargins(12, 10, 12, 10);
    // An alpha of 28 out of 255 tints the selected card with about 11 percent of its own accent,
    // while its border takes the accent in full.
    o.color = selected ? QColor(color.red(), color.green(), color.blue(), 28) : domain_look::panelFill();
    o.borderColor = selected ? color : domain_look::panelBorder();
    o.radius = 16;
    o.onTap = std::move(onTap);
    auto* card = new AppCard(inner, o);
    card->setObjectName(key);
    card->setProperty("selected", selected);
    // The check mark is drawn: a reader hears which interface is the one in use.
    if (selected) {
        // The parts are joined in reading order: title "A" with subtitle "B" is read as "A, B,
        // current interface", and without a subtitle as "A, current interface".
        const QString pause = tr2(QStringLiteral("، "), QStringLiteral(", "));
        card->setAccessibleName(title + (subtitle ? pause + *subtitle : QString()) + pause +
                                tr2(QStringLiteral("الواجهة الحالية"), QStringLiteral("current interface")));
    }
    return card;
}

}  // namespace

WorkspaceSheet::WorkspaceSheet(di::ProviderContainer& c, QWidget* parent) : QWidget(parent), container_(&c) {
    setObjectName(QStringLiteral("workspaceSheet"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    QVBoxLayout* col = nullptr;
    QScrollArea* scroll = workspace_ui::scrollPage(&col, this);
    outer->addWidget(scroll);
    auto* handle = new QWidget;
    handle->setFixedSize(40, 4);
    handle->setStyleSheet(QStringLiteral("background: rgba(255,255,255,60); border-radius: 2px;"));
    col->addWidget(handle, 0, Qt::AlignHCenter);
    col->addWidget(workspace_ui::text(tr2(QStringLiteral("اختر الواجهة"), QStringLiteral("Choose an interface")), 18, 800, 1,
                                      domain_look::textMain()));
    col->addWidget(workspace_ui::text(tr2(QStringLiteral("لكلّ مجال واجهته الخاصّة."), QStringLiteral("Every domain has its own interface.")),
                                      13, 400, 2, domain_look::textSecondary()));
    rows_ = new QVBoxLayout;
    rows_->setSpacing(8);
    col->addLayout(rows_);
    col->addStretch();
    // rows_ has to be in place before this, as rebuild empties and fills it.
    di::bindTo<WorkspaceState>(bindings_, c, workspaceControllerProvider, [this](const WorkspaceState& s) { rebuild(s); });
    QPointer<WorkspaceSheet> self = this;
    // Waits for the event loop to come round, so a sheet that was built but is not on show by then
    // asks for no refresh. The result arrives through the binding above like any other state.
    QTimer::singleShot(0, this, [self] {
        if (self && self->isVisible()) refreshWorkspacesSoon(*self->container_);
    });
}

// Replaces every row for the new state. It can run while the sheet is open, for instance when the
// refresh brings another list, so old rows must leave and new ones appear within the same call.
void WorkspaceSheet::rebuild(const WorkspaceState& state) {
    // Made before the old rows are taken down and restored only after the new ones are shown,
    // since a hidden widget cannot hold the keyboard focus.
    KeptFocus keyboard(this);
    while (QLayoutItem* item = rows_->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            // Deletion waits for a later turn, so without hiding, the old row would stay painted
            // under the new ones until then.
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
    const DomainWorkspace* active = state.active();
    const QString personal = tr2(QStringLiteral("شخصي"), QStringLiteral("Personal"));
    QPointer<WorkspaceSheet> self = this;
    // The personal row always comes first and is the selected one when no workspace is active. It
    // picks std::nullopt, which the controller takes as the personal interface.
    rows_->addWidget(switcherRow(QStringLiteral("workspace_personal"), WorkspaceTargets::icon(QStringLiteral("person")),
                                 QColor::fromRgba(kWorkspaceFallbackAccent), personal, std::nullopt, active == nullptr,
                                 [self, personal] {
                                     if (!self) return;
                                     auto t = self->pick(std::nullopt, personal);
                                     Q_UNUSED(t);
                                 }));
    for (const DomainWorkspace& w : state.workspaces) {
        // Type and title are copied for the tap handler, which outlives this call and the state it
        // was handed.
        const QString type = w.domainType;
        const QString title = w.title();
        rows_->addWidget(switcherRow(QStringLiteral("workspace_") + type, WorkspaceTargets::icon(w.icon), w.accent(), title,
                                     w.subtitle(), active && active->domainType == type, [self, type, title] {
                                         if (!self) return;
                                         auto t = self->pick(type, title);
                                         Q_UNUSED(t);
                                     }));
    }
    for (int i = 0; i < rows_->count(); ++i) workspace_ui::showWithParent(rows_->itemAt(i)->widget());
    keyboard.restore();
}

QCoro::Task<> enterWorkspace(QWidget* context, di::ProviderContainer& c, std::optional<QString> domainType, QString label,
                             std::function<void()> beforeHome, bool keepWayBack) {
    // Everything needed after the suspension is settled before it: the container by address, the
    // window and router as guarded pointers, the controller by shared ownership.
    di::ProviderContainer* container = &c;
    // Taken before anything changes: the page that asked may go away during the switch.
    QPointer<QWidget> window = context ? context->window() : nullptr;
    QPointer<AppRouter> router = workspace_ui::router(*container);
    std::shared_ptr<WorkspaceController> controller = container->read(workspaceControllerProvider.notifier);
    // A workspace no longer held ends the call before anything happens: no switch, no beforeHome,
    // no navigation and no snack, so a picker stays open.
    if (domainType && !controller->state().holds(*domainType)) co_return;
    auto t = controller->switchTo(std::move(domainType));
    co_await std::move(t);
    // Runs only once the switch has finished, so the picker closes over an interface that is
    // already the new one, and before navigation, so home is not opened beneath it.
    if (beforeHome) beforeHome();
    if (router && keepWayBack) router->pushNamed(QStringLiteral("home"));
    else if (router) router->goNamed(QStringLiteral("home"));
    if (window) showAppSnack(window, tr2(QStringLiteral("أنت الآن في "), QStringLiteral("You are now in ")) + label);
}

QCoro::Task<> WorkspaceSheet::pick(std::optional<QString> domainType, QString label) {
    container_->read(platform::hapticsProvider)->selectionClick();
    // close_ is copied into the other coroutine, so it can still be called there while it takes
    // this sheet down. Nothing after the await touches a member, and none should be added, as the
    // sheet may be gone by then.
    co_await enterWorkspace(this, *container_, std::move(domainType), std::move(label), close_);
}

QCoro::Task<> showWorkspaceSwitcher(QWidget* context, di::ProviderContainer& c) {
    di::ProviderContainer* container = &c;
    ModalOverlay* overlay = openAppBottomSheet(
        context,
        [container](ModalOverlay* sheet) -> QWidget* {
            auto* content = new WorkspaceSheet(*container);
            QPointer<ModalOverlay> s = sheet;
            // The content may call this after the overlay has gone, so the overlay is held weakly
            // and a late call does nothing.
            content->setOnClose([s] {
                if (s) s->dismiss();
            });
            // A share of the window, applied once the sheet is open and has the window's size:
            // read here, before it opens, the sheet's height is a placeholder of a few pixels.
            sheet->setMaxHeightFraction(0.82);
            return content;
        },
        std::nullopt, std::nullopt);
    co_await ModalOverlay::result(overlay);
}
