/*
 * Lists a company's members and lets the user change a role, remove, reactivate or invite. The
 * delegate paints each row, and one function works out the button rectangles for painting, mouse
 * hits and keyboard access; all of these end in the actionClicked signal, which the screen turns
 * into a sheet, a dialog or a direct write. Writes run as coroutines that hold the screen by
 * QPointer and, on success, invalidate the members provider, whose binding refills the list. The
 * invite sheet first shows a form, then the code it got back.
 */
#include "app/features/company/presentation/company_members_screen.h"

#include <QDateTime>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QShortcut>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/core/l10n/shown_dates.h"
#include "app/core/widgets/painted_action_buttons.h"
#include "app/core/di/live_container.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/network/server_refusals.h"
#include "app/core/theme/app_theme.h"
#include "app/core/widgets/app_sheets.h"
#include "app/core/widgets/app_snack.h"
#include "app/core/widgets/app_spinner.h"
#include "app/core/widgets/app_symbols.h"
#include "app/core/widgets/app_text.h"
#include "app/core/widgets/domain_panels.h"
#include "app/core/widgets/icon_label_button.h"
#include "app/core/widgets/modal_overlay.h"
#include "app/core/widgets/gold_cta_button.h"
#include "app/core/l10n/shown_numbers.h"
#include "app/features/company/data/company_providers.h"
#include "app/features/company/presentation/company_frame.h"
#include "app/features/company/presentation/company_texts.h"
#include "app/features/workspaces/presentation/widgets/workspace_scaffold.h"
#include "app/features/workspaces/presentation/widgets/workspace_ui.h"
#include "app/platform/platform_providers.h"

namespace {

// Row height, painting and button placement are all computed from these, so changing one moves all
// three together.
constexpr int kMemberPad = 14;
constexpr int kMemberLine = 22;
constexpr int kMemberButtonHeight = 30;
const QColor kMemberGold(0xD4, 0xB0, 0x74);
const QColor kMemberRed(0xFF, 0x52, 0x52);
const QColor kMemberGreen(0x4D, 0xD2, 0xB5);

QString genericFailure() { return tr2(QStringLiteral("تعذّر تنفيذ الطلب"), QStringLiteral("That did not go through")); }

// Prefers the text ServerRefusals finds for the error in the current language, and falls back to
// the general sentence when it has none.
QString refusalOf(std::exception_ptr e) {
    return ServerRefusals::forError(e, RuntimeLocalizations::localeCode()).value_or(genericFailure());
}

// The label's width also sets the button's width, and so the area that reacts to a click.
QString memberButtonLabel(CompanyMemberAction a) {
    switch (a) {
    case CompanyMemberAction::changeRole: return tr2(QStringLiteral("غيّر الدور"), QStringLiteral("Change role"));
    case CompanyMemberAction::remove: return tr2(QStringLiteral("أزِله"), QStringLiteral("Remove"));
    case CompanyMemberAction::reactivate: return tr2(QStringLiteral("أعِد تفعيله"), QStringLiteral("Reactivate"));
    }
    return {};
}

// These prefixes are joined with the member id to make a button's key, and the key is matched back
// by prefix. None may therefore be the beginning of another.
QString memberButtonKey(CompanyMemberAction a) {
    switch (a) {
    case CompanyMemberAction::changeRole: return QStringLiteral("changeRole_");
    case CompanyMemberAction::remove: return QStringLiteral("removeMember_");
    case CompanyMemberAction::reactivate: return QStringLiteral("reactivate_");
    }
    return {};
}

QColor memberButtonColor(CompanyMemberAction a, const QColor& normal) {
    if (a == CompanyMemberAction::remove) return kMemberRed;
    if (a == CompanyMemberAction::reactivate) return kMemberGreen;
    return normal;
}

}  // namespace

// Missing and empty are treated alike: a member with an empty name and a phone is shown by the
// phone, and one with neither by a dash.
QString companyMemberDisplayName(const CompanyMember& m) {
    if (m.name && !m.name->isEmpty()) return *m.name;
    if (m.phone && !m.phone->isEmpty()) return *m.phone;
    return QStringLiteral("—");
}

// `actions` changes together with the rows because it also changes the row height; the full model
// reset makes the view lay everything out again.
void CompanyMemberModel::reset(std::vector<CompanyMember> members, bool actions) {
    beginResetModel();
    members_ = std::move(members);
    actions_ = actions;
    endResetModel();
}

QVariant CompanyMemberModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) return {};
    const CompanyMember& m = at(index.row());
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole) return companyMemberDisplayName(m);
    if (role == Qt::UserRole) return m.id;
    return {};
}

// The single source of button geometry. It must get the card's rectangle without the gap below it,
// and the same font and direction as the painting, or clicks would land beside the drawn buttons.
// Without `actions` there are no buttons; an active member has two, an inactive one has only
// reactivate.
std::vector<std::pair<CompanyMemberAction, QRect>> CompanyMemberDelegate::buttons(const QRect& row, const CompanyMember& m, bool actions,
                                                                                   Qt::LayoutDirection direction, const QFont& font) {
    std::vector<std::pair<CompanyMemberAction, QRect>> out;
    if (!actions) return out;
    std::vector<CompanyMemberAction> kinds;
    if (m.active) kinds = {CompanyMemberAction::changeRole, CompanyMemberAction::remove};
    else kinds = {CompanyMemberAction::reactivate};
    const QFontMetrics fm(font);
    // QRect::bottom() is the last row inside the rectangle, hence the + 1. For a card 88 high
    // starting at 0, bottom is 87 and top is 87 - 14 - 30 + 1 = 44, so the button covers 44 to 73
    // and leaves 14 below.
    const int top = row.bottom() - kMemberPad - kMemberButtonHeight + 1;
    int x = 0;
    for (CompanyMemberAction a : kinds) {
        // 28 is the side padding of both sides together. With a label 72 wide the button is 100,
        // `x` becomes 108, and from a left edge of 0 the buttons start at 14 and 122; right to
        // left, the same offsets count from the right edge.
        const int w = fm.horizontalAdvance(memberButtonLabel(a)) + 28;
        QRect r(0, top, w, kMemberButtonHeight);
        if (direction == Qt::RightToLeft) r.moveRight(row.right() - kMemberPad - x);
        else r.moveLeft(row.left() + kMemberPad + x);
        out.emplace_back(a, r);
        x += w + 8;
    }
    return out;
}

// The height must match what paint() draws. An active member without actions takes 14 * 2 + 22 + 8
// = 58; the inactive line adds 18 and the buttons add 38, so an active row with buttons is 96 and
// an inactive one is 114.
QSize CompanyMemberDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const auto* model = qobject_cast<const CompanyMemberModel*>(index.model());
    if (!model) return {option.rect.width(), 0};
    const CompanyMember& m = model->at(index.row());
    int h = kMemberPad * 2 + kMemberLine + 8;  // the card and the gap under it
    if (!m.active) h += kMemberLine - 4;
    if (model->actions()) h += kMemberButtonHeight + 8;
    return {option.rect.width(), h};
}

void CompanyMemberDelegate::paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const auto* model = qobject_cast<const CompanyMemberModel*>(index.model());
    if (!model) return;
    const CompanyMember& m = model->at(index.row());
    const AppPalette& palette = AppTheme::of(option.widget).palette;
    const QColor primary = QColor::fromRgba(m.active ? palette.textPrimary : palette.textMuted);
    const QColor secondary = QColor::fromRgba(palette.textSecondary);
    const Qt::LayoutDirection dir = option.direction;
    // Leaves out the 8 pixels that sizeHint adds as the gap between cards. editorEvent and the
    // list's keyboard buttons cut off the same amount.
    const QRect card = option.rect.adjusted(0, 0, 0, -8);
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    p->setPen(QPen(domain_look::panelBorder(), 1));
    p->setBrush(domain_look::panelFill());
    // The half-pixel inset puts the one-pixel pen on pixel centres, which keeps the antialiased
    // border sharp.
    p->drawRoundedRect(QRectF(card).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);

    const QRect inner = card.adjusted(kMemberPad, kMemberPad, -kMemberPad, -kMemberPad);
    QRect line(inner.left(), inner.top(), inner.width(), kMemberLine);
    // right() is the last pixel inside, so right() - 19 makes the 20-pixel icon end exactly at the
    // edge.
    const QRect icon = dir == Qt::RightToLeft ? QRect(line.right() - 19, line.top() + 1, 20, 20) : QRect(line.left(), line.top() + 1, 20, 20);
    symbols::icon(u"person", primary).paint(p, icon);
    QFont bold = option.font;
    bold.setBold(true);
    const QString role = CompanyMembersScreen::roleLabel(m.role);
    const QFontMetrics fm(option.font);
    // The role is measured first and in full; the name gets what is left and is elided. The 28
    // used for the name is the icon's 20 plus a gap of 8.
    const int roleWidth = fm.horizontalAdvance(role) + 4;
    QRect nameRect = line.adjusted(28, 0, -roleWidth - 8, 0);
    // Starts at the left edge, which is already the right place for right-to-left rows; the other
    // direction moves it to the right edge below.
    QRect roleRect(line.left(), line.top(), roleWidth, kMemberLine);
    if (dir == Qt::RightToLeft) {
        nameRect = line.adjusted(roleWidth + 8, 0, -28, 0);
        roleRect.moveLeft(line.left());
    } else {
        roleRect.moveRight(line.right());
    }
    p->setFont(bold);
    p->setPen(primary);
    // Measured in bold because the name is drawn in bold; the plain font's narrower widths could
    // let it run past its space.
    const QString name = QFontMetrics(bold).elidedText(companyMemberDisplayName(m), Qt::ElideRight, nameRect.width());
    // Left and right are chosen by hand from the direction, and AlignAbsolute stops Qt from
    // mirroring them a second time in a right-to-left layout.
    p->drawText(nameRect, Qt::AlignVCenter | (dir == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute, name);
    p->setFont(option.font);
    p->setPen(secondary);
    p->drawText(roleRect, Qt::AlignVCenter | (dir == Qt::RightToLeft ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignAbsolute, role);
    if (!m.active) {
        // Sits directly under the name and lines up with it. The -4 makes it 18 high, the same
        // amount sizeHint adds for an inactive member.
        const QRect second = line.translated(0, kMemberLine).adjusted(dir == Qt::RightToLeft ? 0 : 28, 0, dir == Qt::RightToLeft ? -28 : 0, -4);
        p->setPen(QColor::fromRgba(palette.textMuted));
        p->drawText(second, Qt::AlignVCenter | (dir == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute,
                    tr2(QStringLiteral("غير نشط"), QStringLiteral("Inactive")));
    }
    // Takes the card and the plain font, the same input as editorEvent, so what is drawn is what
    // can be clicked.
    for (const auto& [action, r] : buttons(card, m, model->actions(), dir, option.font)) {
        const QColor c = memberButtonColor(action, kMemberGold);
        p->setPen(QPen(c, 1));
        p->setBrush(Qt::NoBrush);
        p->drawRoundedRect(QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
        p->drawText(r, Qt::AlignCenter, memberButtonLabel(action));
    }
    p->restore();
}

// Buttons are only painted, so a click is found by testing the point against their rectangles. The
// action fires on release of the left button; other event types go to the base class.
bool CompanyMemberDelegate::editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option, const QModelIndex& index) {
    if (event->type() != QEvent::MouseButtonRelease) return QStyledItemDelegate::editorEvent(event, model, option, index);
    const auto* members = qobject_cast<const CompanyMemberModel*>(model);
    const auto* mouse = static_cast<QMouseEvent*>(event);
    if (!members || mouse->button() != Qt::LeftButton) return false;
    const QRect card = option.rect.adjusted(0, 0, 0, -8);
    // Worked out anew from the current option, since nothing is stored from painting: a resized or
    // mirrored list gives matching rectangles.
    for (const auto& [action, r] : buttons(card, members->at(index.row()), members->actions(), option.direction, option.font)) {
        if (r.contains(mouse->position().toPoint())) {
            Q_EMIT actionClicked(index.row(), action);
            return true;
        }
    }
    return false;
}

CompanyMemberList::CompanyMemberList(QWidget* parent) : QListView(parent) {
    setObjectName(QStringLiteral("companyMemberList"));
    setAccessibleName(tr2(QStringLiteral("الأعضاء"), QStringLiteral("Members")));
    model_ = new CompanyMemberModel(this);
    delegate_ = new CompanyMemberDelegate(this);
    setModel(model_);
    setItemDelegate(delegate_);
    setFrameShape(QFrame::NoFrame);
    setResizeMode(QListView::Adjust);  // rows follow the width when the window narrows
    setSelectionMode(QAbstractItemView::NoSelection);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setMouseTracking(true);
    viewport()->setAutoFillBackground(false);
    setStyleSheet(QStringLiteral("QListView { background: transparent; }"));
    // Change role, remove and reactivate reached by Tab and by a screen reader.
    new PaintedActionButtons(
        this,
        [this](const QModelIndex& index, const QRect& rowRect) {
            // Gives the keyboard buttons the same rectangles as the painted ones. The list's own
            // direction and font stand in for those of the style option, and the key joins the
            // action's prefix with the member id, as in "removeMember_" followed by the id.
            std::vector<PaintedAction> out;
            const CompanyMember& m = model_->at(index.row());
            for (const auto& [action, r] : CompanyMemberDelegate::buttons(rowRect.adjusted(0, 0, 0, -8), m, model_->actions(), layoutDirection(), font()))
                out.push_back({memberButtonKey(action) + m.id, memberButtonLabel(action), r, true});
            return out;
        },
        [this](const QModelIndex& index, const QString& key) {
            // Turns the key back into its action by prefix and emits the delegate's signal, so a
            // key press and a mouse click reach the same handler.
            for (CompanyMemberAction a : {CompanyMemberAction::changeRole, CompanyMemberAction::remove, CompanyMemberAction::reactivate})
                if (key.startsWith(memberButtonKey(a))) Q_EMIT delegate_->actionClicked(index.row(), a);
        });
}

QString CompanyMembersScreen::roleLabel(const std::optional<QString>& wire) { return companyRoleLabel(wire); }

CompanyMembersScreen::CompanyMembersScreen(di::ProviderContainer& c, QWidget* parent) : QWidget(parent), container_(&c) {
    setObjectName(QStringLiteral("companyMembersScreen"));
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(16, 12, 16, 12);
    messageLayout_ = new QVBoxLayout;
    column->addLayout(messageLayout_);
    list_ = new CompanyMemberList;
    column->addWidget(list_, 1);
    connect(list_->memberDelegate(), &CompanyMemberDelegate::actionClicked, this, [this](int row, CompanyMemberAction a) {
        // Copied, because a reload replaces the model's rows while a sheet or dialog for this
        // member may still be open.
        const CompanyMember m = list_->members()->at(row);
        if (a == CompanyMemberAction::changeRole) openRoleSheet(m);
        else if (a == CompanyMemberAction::remove) confirmRemove(m);
        else if (companyId_) {
            // Reactivating is written at once, with neither sheet nor dialog. The company id is
            // captured by value, so a later rebuild that clears `companyId_` does not touch this
            // write.
            const QString company = *companyId_;
            act([company, id = m.id](std::shared_ptr<CompanyRepository> r) { return r->reactivateMember(company, id); });
        }
    });

    auto* invite = new IconLabelButton(QStringLiteral("person_add"), tr2(QStringLiteral("ادعُ عضوًا"), QStringLiteral("Invite a member")));
    invite->setObjectName(QStringLiteral("inviteMember"));
    invite->setMinimumHeight(44);
    connect(invite, &QPushButton::clicked, this, [this] { openInviteSheet(); });
    // Kept so that rebuild() can hide the button when there is no company; the frame below
    // receives the same widget as its floating button.
    invite_ = invite;
    frameCompanyScreen(this, c,
                       {tr2(QStringLiteral("الفريق"), QStringLiteral("Team")), body, QStringLiteral("company.members"),
                        QStringLiteral("companyMembersRefresh"), [this] { container_->invalidate(companyMembersProvider); }, invite});

    // Bound last, since rebuild() uses the list, the message layout and the invite button made
    // above.
    di::bindTo<di::AsyncValue<std::optional<CompanyMembership>>>(bindings_, c, currentCompanyProvider, [this](const auto&) { rebuild(); });
    di::bindTo<di::AsyncValue<std::vector<CompanyMember>>>(bindings_, c, companyMembersProvider, [this](const auto&) { rebuild(); });
}

// Derives the company id first, because it decides whether invitations and row buttons are
// offered, and then shows either the list or one message in its place.
void CompanyMembersScreen::rebuild() {
    const auto& current = container_->read(currentCompanyProvider);
    // Cleared before the check, so while the membership is loading or absent the invite button is
    // hidden and the rows are given no actions.
    companyId_.reset();
    if (!current.isLoading() && current.valueOrNull() && *current.valueOrNull()) companyId_ = (*current.valueOrNull())->id;
    invite_->setVisible(companyId_.has_value());

    const auto& members = container_->read(companyMembersProvider);
    QWidget* next = nullptr;
    if (const auto* list = members.valueOrNull()) {
        if (list->empty()) next = new DomainMessage(tr2(QStringLiteral("لا أعضاء بعد"), QStringLiteral("No members yet")));
        // Also runs for an empty list, so no earlier rows stay in the model behind the "no
        // members" message.
        list_->members()->reset(*list, companyId_.has_value());
    } else if (members.hasError()) {
        next = new DomainMessage(tr2(QStringLiteral("تعذّر تحميل بيانات الشركة"), QStringLiteral("Could not load the company")),
                                 [c = container_] { c->invalidate(companyMembersProvider); }, QStringLiteral("cloud_off"));
        list_->members()->reset({}, false);
    } else {
        // The model is left as it was here; its rows cannot be seen, because a message hides the
        // list.
        next = centredSpinner(120, AppSpinner::Look{});
    }
    if (next) next->setObjectName(QStringLiteral("companyMembersMessage"));
    list_->setVisible(!next);
    if (!next) {
        // The pointer must be nulled with the delete, as the next message passes `message_` on as
        // the widget to replace.
        delete message_;
        message_ = nullptr;
    } else {
        workspace_ui::replaceIn(messageLayout_, message_, next);
    }
}

// Starts the write and returns without waiting. A QCoro task begins running at once and goes on
// when its handle is dropped, so the outcome shows later as a snack or a reloaded list.
void CompanyMembersScreen::act(std::function<QCoro::Task<>(std::shared_ptr<CompanyRepository>)> action) {
    auto t = runAct(this, container_, std::move(action));
    Q_UNUSED(t);
}

// Static, with its arguments held by value: the coroutine may outlast the screen, so `self` is
// tested after the wait and the action stays alive in the coroutine's frame.
QCoro::Task<> CompanyMembersScreen::runAct(QPointer<CompanyMembersScreen> self, di::ProviderContainer* c,
                                           std::function<QCoro::Task<>(std::shared_ptr<CompanyRepository>)> action) {
    // Made before the wait and used for the invalidation after it, in place of the plain pointer.
    const di::LiveContainer live(c);
    std::shared_ptr<CompanyRepository> repository = c->read(companyRepositoryProvider);
    try {
        auto task = action(repository);
        co_await std::move(task);
    } catch (...) {
        // A failure leaves the list as it is, and is reported only if the screen still exists.
        if (self) showAppSnack(self, refusalOf(std::current_exception()));
        co_return;
    }
    // The rows are not edited locally; invalidating the provider brings the new state back through
    // the binding and rebuild().
    live.invalidate(companyMembersProvider);
}

void CompanyMembersScreen::confirmRemove(const CompanyMember& member) {
    auto t = runRemove(this, member);
    Q_UNUSED(t);
}

// Takes the member by value, since a reference would not last through the dialog. `self` is used
// unchecked at the start because confirmRemove passes a live screen and the body runs at once up
// to its first wait.
QCoro::Task<> CompanyMembersScreen::runRemove(QPointer<CompanyMembersScreen> self, CompanyMember member) {
    if (!self->companyId_) co_return;
    // Fixed before the question is asked, so the answer applies to the company shown then, even if
    // `companyId_` changes while the dialog is open.
    const QString company = *self->companyId_;
    const QString name = companyMemberDisplayName(member);
    AppConfirmDialogOptions o;
    o.title = tr2(QStringLiteral("أزِله"), QStringLiteral("Remove"));
    o.message = tr2(QStringLiteral("أتُزيل ") + name + QStringLiteral(" من الشركة؟"), QStringLiteral("Remove ") + name + QStringLiteral(" from the company?"));
    o.cancelLabel = tr2(QStringLiteral("ليس بعد"), QStringLiteral("Not yet"));
    o.confirmLabel = tr2(QStringLiteral("تأكيد"), QStringLiteral("Confirm"));
    o.confirmKey = QStringLiteral("confirmRemoveMember");
    o.confirmColor = kMemberRed;
    auto asking = showAppConfirmDialog(self, o);
    const bool yes = co_await std::move(asking);
    // The screen can be gone by the time the user answers, so both a refusal and a lost screen end
    // here, before act() is called on it.
    if (!yes || !self) co_return;
    self->act([company, id = member.id](std::shared_ptr<CompanyRepository> r) { return r->removeMember(company, id); });
}

// Opens a sheet with one button per role. Picking one starts the write through act() and closes
// the sheet straight away, so a refusal appears on the screen and not in the sheet.
void CompanyMembersScreen::openRoleSheet(const CompanyMember& member) {
    if (!companyId_) return;
    const QString company = *companyId_;
    QPointer<CompanyMembersScreen> self(this);
    openAppBottomSheet(
        this,
        [self, company, member](ModalOverlay* sheet) -> QWidget* {
            auto* w = new QWidget;
            w->setObjectName(QStringLiteral("companyRoleSheet"));
            auto* l = new QVBoxLayout(w);
            l->setContentsMargins(16, 16, 16, 24);
            l->addWidget(domain_look::text(tr2(QStringLiteral("غيّر الدور"), QStringLiteral("Change role")), 17, 700, 1, domain_look::textMain()));
            l->addWidget(domain_look::text(
                tr2(QStringLiteral("تغيير الدور يعيد صلاحيّات هذا الدور الافتراضيّة — فأيّ صلاحيّة خاصّة أُعطيت لهذا العضو تُستبدل."),
                    QStringLiteral("Changing the role re-seeds that role’s default permissions — any custom permission this member had is replaced.")),
                12, 400, 4, domain_look::textSecondary()));
            // Empty when the member has no role or one that is not recognised. An empty optional
            // equals no role, so no button is marked and all four can be chosen.
            const std::optional<CompanyRole> current = member.role ? companyRoleFromWire(*member.role) : std::nullopt;
            for (CompanyRole r : {CompanyRole::owner, CompanyRole::finance, CompanyRole::operations, CompanyRole::viewer}) {
                auto* b = new IconLabelButton(CompanyMembersScreen::roleLabel(companyRoleWire(r)));
                b->setObjectName(QStringLiteral("role_") + companyRoleWire(r));
                b->setMinimumHeight(40);
                const bool mine = current == r;
                symbols::setButtonIcon(b, mine ? QStringLiteral("radio_button_checked") : QStringLiteral("radio_button_unchecked"));
                if (mine) b->setStyleSheet(QStringLiteral("color: #D4B074;"));
                // The present role cannot be picked, so no write is sent that would set the same
                // role again.
                b->setEnabled(!mine);
                // The sheet is the context, while the screen is held by QPointer and tested, as
                // the two need not end together. The id and role are copied into the action.
                QObject::connect(b, &QPushButton::clicked, sheet, [self, sheet, company, id = member.id, r] {
                    if (self)
                        self->act([company, id, r](std::shared_ptr<CompanyRepository> repo) { return repo->changeRole(company, id, r); });
                    sheet->close(QVariant());
                });
                l->addWidget(b);
            }
            return w;
        },
        std::nullopt, std::nullopt);
}

// Captures the container and the company id rather than the screen, as the sheet does its own
// writing and reports nothing back to it.
void CompanyMembersScreen::openInviteSheet() {
    if (!companyId_) return;
    const QString company = *companyId_;
    di::ProviderContainer* c = container_;
    openAppBottomSheet(
        this, [c, company](ModalOverlay*) -> QWidget* { return new CompanyInviteSheet(*c, company); }, std::nullopt, std::nullopt);
}

CompanyInviteSheet::CompanyInviteSheet(di::ProviderContainer& c, QString companyId, QWidget* parent)
    : QWidget(parent), container_(&c), companyId_(std::move(companyId)) {
    setObjectName(QStringLiteral("companyInviteSheet"));
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(16, 16, 16, 24);
    l->setSpacing(10);
    l->addWidget(domain_look::text(tr2(QStringLiteral("ادعُ عضوًا"), QStringLiteral("Invite a member")), 17, 700, 1, domain_look::textMain()));
    // Made once, outside the part that render() replaces, so the typed number survives choosing a
    // role, a failed try and the busy state.
    phone_ = new QLineEdit;
    phone_->setObjectName(QStringLiteral("invitePhone"));
    phone_->setPlaceholderText(tr2(QStringLiteral("رقم هاتفه"), QStringLiteral("Their phone number")));
    phone_->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    phone_->setMinimumHeight(40);
    l->addWidget(phone_);
    body_ = new QVBoxLayout;
    l->addLayout(body_);
    render();
}

void CompanyInviteSheet::choose(CompanyRole role) {
    role_ = role;
    render();
}

// Draws one of two states from the members: the form while `token_` is empty, the code once it is
// set. Any change of role, error, busy flag or token must be followed by a call to it, since
// nothing else updates the sheet.
void CompanyInviteSheet::render() {
    auto* content = new QWidget;
    auto* l = new QVBoxLayout(content);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(8);
    phone_->setVisible(!token_);
    if (!token_) {
        l->addWidget(domain_look::text(tr2(QStringLiteral("دوره في الشركة"), QStringLiteral("Their role")), 13, 700, 1, domain_look::textSecondary()));
        // Owner is not offered here, though the role sheet for existing members has it.
        for (CompanyRole r : {CompanyRole::finance, CompanyRole::operations, CompanyRole::viewer}) {
            auto* b = new IconLabelButton(CompanyMembersScreen::roleLabel(companyRoleWire(r)));
            b->setObjectName(QStringLiteral("inviteRole_") + companyRoleWire(r));
            b->setMinimumHeight(38);
            symbols::setButtonIcon(b, r == role_ ? QStringLiteral("radio_button_checked") : QStringLiteral("radio_button_unchecked"));
            if (r == role_) b->setStyleSheet(QStringLiteral("color: #D4B074;"));
            connect(b, &QPushButton::clicked, this, [this, r] { choose(r); });
            l->addWidget(b);
        }
        if (error_) {
            AppText* e = domain_look::text(*error_, 13, 600, 3, kMemberRed);
            e->setObjectName(QStringLiteral("inviteError"));
            l->addWidget(e);
        }
        // While busy the label gives way to a spinner placed on the button, and the button is
        // disabled.
        auto* send = new QPushButton(busy_ ? QString() : tr2(QStringLiteral("أنشئ الدعوة"), QStringLiteral("Create invitation")));
        send->setObjectName(QStringLiteral("submitInvite"));
        send->setMinimumHeight(44);
        styleAsGoldButton(send);
        send->setEnabled(!busy_);
        if (busy_) {
            auto* ring = new AppSpinner(send);
            ring->move(12, 11);
        }
        connect(send, &QPushButton::clicked, this, [this] { submit(); });
        l->addWidget(send);
    } else {
        l->addWidget(domain_look::text(
            tr2(QStringLiteral("انسخ هذا الرمز وأرسله إليه بنفسك — CorvelPay لا يرسله. من يفتح التطبيق ويُدخله يصبح عضوًا بالدور الذي اخترته."),
                QStringLiteral("Copy this code and send it to them yourself — Corvel does not send it. Whoever enters it in the app becomes a member with the role you chose.")),
            13, 400, 5, domain_look::textSecondary()));
        auto* code = new QLabel(*token_);
        code->setObjectName(QStringLiteral("inviteToken"));
        code->setTextInteractionFlags(Qt::TextSelectableByMouse);
        // Keeps the characters of the code in order when the app runs in a right-to-left language.
        code->setLayoutDirection(Qt::LeftToRight);
        code->setAlignment(Qt::AlignCenter);
        code->setStyleSheet(QStringLiteral("color: #D4B074; font-size: 20px; font-weight: 700;"));
        l->addWidget(code);
        if (expiresAt_) {
            // A time that does not parse as ISO is shown as the text received and never counts as
            // expired. The comparison is made when the sheet is drawn, so an open sheet does not
            // change by itself when the time passes.
            const QDateTime at = QDateTime::fromString(*expiresAt_, Qt::ISODate);
            const QString when = at.isValid() ? shown::dayAndTime(at) : *expiresAt_;
            // a code past its time no longer makes anyone a member: it says so rather than look live
            const bool expired = at.isValid() && at <= QDateTime::currentDateTimeUtc();
            AppText* e = domain_look::text((expired ? tr2(QStringLiteral("انتهى الرمز: "), QStringLiteral("The code expired: "))
                                                    : tr2(QStringLiteral("ينتهي الرمز: "), QStringLiteral("The code expires: "))) +
                                               when,
                                           12, 500, 2, expired ? QColor::fromRgba(AppTheme::of(this).palette.negative) : domain_look::textMuted());
            e->setObjectName(QStringLiteral("inviteExpiry"));
            l->addWidget(e);
        }
        auto* copy = new IconLabelButton(QStringLiteral("content_copy"), tr2(QStringLiteral("انسخ رمز الدعوة"), QStringLiteral("Copy invitation code")));
        copy->setObjectName(QStringLiteral("copyInviteToken"));
        copy->setMinimumHeight(44);
        styleAsGoldButton(copy);
        connect(copy, &QPushButton::clicked, this, [this] {
            container_->read(platform::clipboardServiceProvider)->setSensitiveText(*token_);
            showAppSnack(this, tr2(QStringLiteral("نُسخ رمز الدعوة"), QStringLiteral("Invitation code copied")));
        });
        l->addWidget(copy);
    }
    workspace_ui::replaceIn(body_, shown_, content);
}

// Checks the number, puts the sheet in its busy state and starts the request. The early return on
// `busy_` prevents a second invitation while one is on its way.
void CompanyInviteSheet::submit() {
    if (busy_) return;
    const QString phone = phone_->text().trimmed();
    // Counted after trimming: five digits followed by a space come to 5 and are refused without a
    // request.
    if (phone.size() < 6) {
        error_ = tr2(QStringLiteral("اكتب رقم هاتفٍ صحيحًا."), QStringLiteral("Enter a valid phone number."));
        render();
        return;
    }
    busy_ = true;
    // Cleared before drawing, so an earlier refusal does not stand beside the spinner.
    error_.reset();
    render();
    auto t = runSubmit(this, container_, companyId_, phone, role_);
    Q_UNUSED(t);
}

// Works on copies of the company id, phone and role, so closing the sheet during the request
// leaves them valid. Each path tests `self` before it touches the sheet.
QCoro::Task<> CompanyInviteSheet::runSubmit(QPointer<CompanyInviteSheet> self, di::ProviderContainer* c, QString companyId, QString phone,
                                            CompanyRole role) {
    std::shared_ptr<CompanyRepository> repository = c->read(companyRepositoryProvider);
    CompanyInvite invite;
    try {
        auto task = repository->invite(std::move(companyId), std::move(phone), role);
        invite = co_await std::move(task);
    } catch (...) {
        if (!self) co_return;
        // Turns the form back on with the reason shown; the number and the role are still there
        // for another try.
        self->busy_ = false;
        self->error_ = refusalOf(std::current_exception());
        self->render();
        co_return;
    }
    // Comes before the test of `self`, so the member list is reloaded even when the sheet was
    // closed during the request.
    c->invalidate(companyMembersProvider);
    if (!self) co_return;
    self->busy_ = false;
    // Setting the token is what switches render() from the form to the code; nothing here clears
    // it again, so another invitation needs a new sheet.
    self->token_ = invite.token;
    self->expiresAt_ = invite.expiresAt;
    self->render();
}
