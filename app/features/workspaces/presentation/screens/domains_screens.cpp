/*
 * Builds the catalogue page, the page of the user's memberships and the tile that leads to the
 * latter. Each page copies its controller's state and asks for an apply, which runs at once the
 * first time and later at most once per turn of the event loop. Applying makes the page's body
 * anew but moves the existing cards into it by key, so a card's busy flag and running action
 * outlast a reload that still lists it. The actions are coroutines that reach the screen through
 * callbacks guarded against destroyed widgets.
 */
#include "app/features/workspaces/presentation/screens/domains_screens.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/core/di/live_container.h"
#include "app/core/money/display_formats.h"
#include "app/core/l10n/bidi_text.h"
#include "app/core/l10n/directional_icons.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/router/app_router.h"
#include "app/core/theme/app_colors.h"
#include "app/core/widgets/app_card.h"
#include "app/core/widgets/app_icon_view.h"
#include "app/core/widgets/app_sheets.h"
#include "app/core/widgets/app_snack.h"
#include "app/core/widgets/app_symbols.h"
#include "app/core/widgets/app_text.h"
#include "app/core/widgets/domain_panels.h"
#include "app/core/widgets/gold_cta_button.h"
#include "app/core/widgets/page_header.h"
#include "app/core/widgets/screen_halo.h"
#include "app/core/widgets/state_message.h"
#include "app/features/workspaces/domain/domains_l10n.h"
#include "app/features/workspaces/presentation/controllers/workspace_controller.h"
#include "app/features/workspaces/presentation/widgets/domain_billing_sheets.h"
#include "app/features/workspaces/presentation/widgets/domain_status_panels.h"
#include "app/features/workspaces/presentation/widgets/workspace_switcher.h"
#include "app/features/workspaces/presentation/widgets/workspace_ui.h"

namespace {

QWidget* domainsProgress() {
    auto* w = new QWidget;
    auto* l = new QVBoxLayout(w);
    l->addStretch();
    auto* bar = new QProgressBar;
    bar->setObjectName(QStringLiteral("domainsLoading"));
    // Equal bounds of zero turn the bar into Qt's endless busy indicator, as the load has no
    // measurable progress.
    bar->setRange(0, 0);
    bar->setTextVisible(false);
    bar->setFixedSize(120, 4);
    l->addWidget(bar, 0, Qt::AlignHCenter);
    l->addStretch();
    return w;
}

// A card with an icon and a wrapped grey text, an optional bold title over it.
QWidget* domainsNotice(const QString& key, const QString& icon, const std::optional<QString>& title, const QString& text) {
    auto* inner = new QWidget;
    auto* row = new QHBoxLayout(inner);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    row->addWidget(new AppIconView(symbols::icon(icon, domain_look::textSecondary()), 24, domain_look::textSecondary()), 0,
                   Qt::AlignTop);
    auto* col = new QVBoxLayout;
    if (title) col->addWidget(workspace_ui::text(*title, 15, 800, 2));
    col->addWidget(workspace_ui::text(text, 13, 400, 5, domain_look::textSecondary()));
    row->addLayout(col, 1);
    auto* card = new AppCard(inner);
    card->setObjectName(key);
    return card;
}

QString domainsLockText() {
    return tr2(QStringLiteral("المجالات غير متاحة لحسابك حالياً."), QStringLiteral("Domains aren't available for your account yet."));
}

// Filled is the look of the eligibility badge, outlined that of the requirement tags. The two
// style strings take different arguments: the filled one just the text colour, the outlined one
// the border colour and then the text colour.
QWidget* domainsSmallLabel(const QString& text, bool filled) {
    auto* l = new QLabel(text);
    l->setStyleSheet(filled ? QStringLiteral("QLabel { background: #1E1F27; color: %1; border-radius: 9px; padding: 3px 9px; font-size: 11px; }")
                                  .arg(domain_look::textSecondary().name())
                            : QStringLiteral("QLabel { border: 1px solid %1; color: %2; border-radius: 8px; padding: 2px 7px; font-size: 10px; }")
                                  .arg(domain_look::panelBorder().name(), domain_look::textSecondary().name()));
    return l;
}

QPushButton* domainsOutlinedButton(const QString& label, const QString& key) {
    auto* b = new QPushButton(label);
    b->setObjectName(key);
    b->setMinimumHeight(40);
    styleAsGoldOutlineButton(b);
    return b;
}

// The context is a guarded pointer taken by value, since the widget may be gone by the time the
// question is asked. A missing widget answers false, the same as a refusal, so the calling action
// simply stops.
QCoro::Task<bool> domainsConfirm(QPointer<QWidget> context, QString title, QString text) {
    if (!context) co_return false;
    AppConfirmDialogOptions o;
    o.title = title;
    o.message = text;
    o.cancelLabel = tr2(QStringLiteral("إلغاء"), QStringLiteral("Cancel"));
    o.confirmLabel = tr2(QStringLiteral("تأكيد"), QStringLiteral("Confirm"));
    o.accentColor = QColor::fromRgba(domain_look::kGold);
    o.confirmColor = QColor::fromRgba(domain_look::kGold);
    auto t = showAppConfirmDialog(context, o);
    co_return co_await std::move(t);
}

// As with the confirmation, a vanished context gives false, which callers read as not paid. The
// container is dereferenced without a test and must be alive when the sheet opens.
QCoro::Task<bool> domainsPaymentSheet(QPointer<QWidget> context, di::ProviderContainer* c, QString type) {
    if (!context) co_return false;
    auto t = showDomainPaymentSheet(context, *c, type);
    co_return co_await std::move(t);
}

}  // namespace

// Two lifetimes are kept apart here. The confirmation and the busy flag belong to the card and end
// with it, while the payment sheet and the messages hang on the window, so they still work after a
// reload has removed the card. The container is held as a plain pointer and must outlive the
// callbacks.
DomainActionUi domainActionUiFor(QWidget* card, di::ProviderContainer& c, std::function<void(bool)> setBusy) {
    QPointer<QWidget> self = card;
    // The window's message bar serves even when the card has left the screen.
    QPointer<QWidget> window = card->window();
    QPointer<QWidget> navigator = card->window();
    di::ProviderContainer* container = &c;
    DomainActionUi ui;
    ui.confirm = [self](QString title, QString text) { return domainsConfirm(self, title, text); };
    ui.paymentSheet = [navigator, container](QString type) { return domainsPaymentSheet(navigator, container, type); };
    // Tells whether the card still exists, not whether it is visible: a hidden card counts as
    // shown until it is destroyed.
    ui.cardShown = [self] { return !self.isNull(); };
    ui.setBusy = [self, setBusy](bool busy) {
        if (self && setBusy) setBusy(busy);
    };
    ui.say = [window](QString message) {
        if (window) showAppSnack(window, message);
    };
    return ui;
}

// --- Shared page ---

DomainsPage::DomainsPage(di::ProviderContainer& c, const QString& title, QWidget* parent) : QWidget(parent), container_(&c) {
    new ScreenHalo(this);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    PageHeader* header = workspace_ui::pageHeader(c, title, QStringLiteral("domainsBack"));
    // F5 too: the desktop's pull to refresh.
    header->addAction(workspace_ui::refreshAction(this, QStringLiteral("domainsReload"), [this] { reload(); }));
    outer->addWidget(header);
    // The slot under the header. Each apply replaces the one content widget in it, so the header
    // and its reload action stay in place through loading and errors.
    column_ = new QVBoxLayout;
    outer->addLayout(column_, 1);
}

void DomainsPage::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // The colour is read at each paint, so a changed palette shows at the next repaint without any
    // rebuilding.
    p.fillRect(rect(), QColor::fromRgba(AppColors::palette().background));
}

// The first state is applied at once, so the page does not open blank. Later ones wait for the
// event loop: three states arriving in one turn give a single apply, which uses the last. The wait
// also matters when a press on Retry changes the state, since the page would otherwise be replaced
// while the pressed widget's handler is still running.
void DomainsPage::scheduleApply() {
    if (!content_) {
        apply();
        return;
    }
    if (scheduled_) return;
    scheduled_ = true;
    QPointer<DomainsPage> self = this;
    QTimer::singleShot(0, this, [self] {
        if (!self) return;
        // Cleared before the apply, so that a state arriving during it can schedule another run
        // instead of being lost.
        self->scheduled_ = false;
        self->apply();
    });
}

// A card kept by its key across reloads: its content is made again, its busy flag stays.
class DomainsKeyedCard : public QWidget {
public:
    // Leaves the card empty on purpose: content() is pure virtual here and cannot be called until
    // the derived part exists. Derived constructors fill the card through their setDomain.
    explicit DomainsKeyedCard(di::ProviderContainer& c, const QString& key) : container_(&c) {
        setObjectName(key);
        auto* l = new QVBoxLayout(this);
        l->setContentsMargins(0, 0, 0, 0);
    }
    bool isBusy() const { return busy_; }

protected:
    // Must return a new widget on each call, because the previous one is deleted together with its
    // card. It reads busy_ to decide how the buttons look and whether they react.
    virtual QWidget* content() = 0;
    // What a press on the card does; nothing by default.
    virtual std::function<void()> onTap() { return {}; }
    // Makes the content and the press handler again from the current fields and puts them in a new
    // inner card. The outer widget stays the same, so guarded pointers held by a running action
    // remain valid.
    void refresh() {
        QWidget* inner = content();
        if (card_) {
            // An action may set the busy flag from inside the click of a button in this very card,
            // so the card cannot be deleted on the spot. Hiding it keeps the old and new cards
            // from showing together until the event loop deletes it.
            card_->hide();
            card_->deleteLater();
        }
        AppCardOptions o;
        o.onTap = onTap();
        card_ = new AppCard(inner, o);
        layout()->addWidget(card_);
        workspace_ui::showWithParent(card_);
    }
    // The flag has no look of its own; the rebuild is what disables the buttons or enables them
    // again.
    void setBusy(bool busy) {
        busy_ = busy;
        refresh();
    }
    // The shared action steps, wired to this card.
    DomainActionUi actionUi() {
        // A guarded pointer instead of this, because an action can end long after a reload has
        // deleted the card.
        QPointer<DomainsKeyedCard> self = this;
        return domainActionUiFor(this, *container_, [self](bool busy) {
            if (self) self->setBusy(busy);
        });
    }
    // The title row: the domain icon, the title and what ends the row.
    static QHBoxLayout* titleRow(const QString& title, QWidget* trailing) {
        auto* top = new QHBoxLayout;
        const QColor gold = QColor::fromRgba(domain_look::kGold);
        top->addWidget(new AppIconView(symbols::icon(u"workspaces", gold), 22, gold));
        // The title takes all spare width, which pushes the trailing widget to the row's end. With
        // no trailing widget the title simply runs to the edge.
        top->addWidget(workspace_ui::text(title, 16, 800, 1), 1);
        if (trailing) top->addWidget(trailing);
        return top;
    }
    static QVBoxLayout* column(QWidget* inner) {
        auto* col = new QVBoxLayout(inner);
        col->setContentsMargins(0, 0, 0, 0);
        col->setSpacing(8);
        return col;
    }

    di::ProviderContainer* container_;
    bool busy_ = false;

private:
    // The inner card now on show; null until the first refresh, which therefore has nothing to
    // remove.
    AppCard* card_ = nullptr;
};

// --- Catalogue ---

class DomainCatalogCard : public DomainsKeyedCard {
public:
    DomainCatalogCard(di::ProviderContainer& c, DiscoverableDomain d)
        : DomainsKeyedCard(c, QStringLiteral("catalogCard_") + d.entry.domainType) {
        // The move is left to the body because the base class needs the domain type from d for the
        // object name first.
        setDomain(std::move(d));
    }
    // Leaves the busy flag alone, so a reload that arrives during a claim or application updates
    // the texts while the button stays disabled.
    void setDomain(DiscoverableDomain d) {
        domain_ = std::move(d);
        refresh();
    }

protected:
    QWidget* content() override {
        const DomainCatalogEntry& e = domain_.entry;
        auto* inner = new QWidget;
        QVBoxLayout* col = column(inner);
        QWidget* badge = nullptr;
        // The badge needs both a known eligibility and an outcome that has a text; otherwise the
        // pointer stays null and the title row ends without one.
        if (domain_.eligibility)
            if (const std::optional<QString> text = DomainsL10n::eligibilityBadge(domain_.eligibility->outcome)) {
                badge = domainsSmallLabel(*text, true);
                badge->setObjectName(QStringLiteral("catalogBadge"));
            }
        col->addLayout(titleRow(DomainsL10n::type(e.domainType, e.displayName), badge));
        if (e.description) col->addWidget(workspace_ui::text(*e.description, 13, 400, 4, domain_look::textSecondary()));
        auto* tags = new QHBoxLayout;
        tags->setSpacing(6);
        tags->addWidget(domainsSmallLabel(DomainsL10n::domainClass(e.domainClass), false));
        if (e.requiresKyc) tags->addWidget(domainsSmallLabel(tr2(QStringLiteral("يتطلب توثيق الهوية"), QStringLiteral("Requires ID verification")), false));
        if (e.activationMode == DomainActivationMode::approval)
            tags->addWidget(domainsSmallLabel(tr2(QStringLiteral("يتطلب موافقة الفريق"), QStringLiteral("Requires team approval")), false));
        if (e.activationMode == DomainActivationMode::adminOnly)
            tags->addWidget(domainsSmallLabel(tr2(QStringLiteral("بتعيين الإدارة فقط"), QStringLiteral("Admin-assigned only")), false));
        tags->addStretch();
        col->addLayout(tags);
        if (e.extraRequirements) col->addWidget(workspace_ui::text(*e.extraRequirements, 12, 400, 3, domain_look::textMuted()));
        // Claiming wins over applying. A domain that allows both shows Join, one that allows just
        // the request shows Apply, and one that allows neither gets no button at all.
        const bool canClaim = domainCanClaim(domain_);
        if (canClaim || domainCanRequest(domain_)) {
            QPointer<DomainCatalogCard> self = this;
            auto* b = new GoldCtaButton(canClaim ? tr2(QStringLiteral("انضم"), QStringLiteral("Join"))
                                                 : tr2(QStringLiteral("تقدّم للانضمام"), QStringLiteral("Apply")),
                                        busy_ ? std::function<void()>() : std::function<void()>([self, canClaim] {
                                            if (!self) return;
                                            // The action receives the choice that the label showed
                                            // when the button was made, but the domain as it is at
                                            // the press. The task is not awaited: a QCoro
                                            // coroutine runs on after its task object is gone, and
                                            // reports back through the card's callbacks.
                                            auto t = runCatalogCardAction(self->actionUi(), self->container_, self->domain_, canClaim);
                                            Q_UNUSED(t);
                                        }),
                                        busy_);
            b->setObjectName(QStringLiteral("catalogAction_") + e.domainType);
            b->setEnabled(!busy_);
            col->addWidget(b);
        }
        return inner;
    }

private:
    DiscoverableDomain domain_;
};

DomainsCatalogScreen::DomainsCatalogScreen(di::ProviderContainer& c, QWidget* parent)
    : DomainsPage(c, tr2(QStringLiteral("اكتشف المجالات"), QStringLiteral("Discover Domains")), parent) {
    setObjectName(QStringLiteral("domainsCatalogScreen"));
    di::bindTo<DomainsCatalogState>(bindings_, c, domainsCatalogControllerProvider, [this](const DomainsCatalogState& s) {
        // Copied because the apply may run in a later turn, when the reference given to this
        // callback can no longer be relied on.
        state_ = s;
        scheduleApply();
    });
}

void DomainsCatalogScreen::reload() {
    // The controller is looked up at each press and not kept, so the request goes to the current
    // one even after its provider has been rebuilt.
    auto t = container_->read(domainsCatalogControllerProvider.notifier)->refresh();
    Q_UNUSED(t);
}

// Two outcomes: a list, whose cards are carried over, or a single message in place of it, for
// which all cards are dropped.
void DomainsCatalogScreen::apply() {
    const DomainsCatalogState& s = state_;
    if (s.phase == DomainsPhase::ready && !s.items.empty()) {
        QVBoxLayout* col = nullptr;
        QScrollArea* page = workspace_ui::scrollPage(&col);
        QMap<QString, QPointer<QWidget>> kept;
        for (const DiscoverableDomain& d : s.items) {
            // The cast holds because this method puts nothing but catalogue cards into the map. An
            // unknown type and a card already destroyed both give null, and a new card is made for
            // either.
            auto* card = static_cast<DomainCatalogCard*>(cards_.value(d.entry.domainType).data());
            if (card) card->setDomain(d);
            else card = new DomainCatalogCard(*container_, d);
            kept.insert(d.entry.domainType, card);
            col->addWidget(card);
        }
        col->addStretch();
        // With cards for "a" and "b" and a new list of "b" and "c", "b" is updated and moved, "c"
        // is made, and "a" stays behind in the old page. The moves must come before the
        // replacement below, or the kept cards would go away with their old parent.
        cards_ = kept;
        workspace_ui::replaceIn(column_, content_, page);
        return;
    }
    QWidget* next = nullptr;
    // The order of the tests matters: being unavailable is itself an error phase with the
    // not-authorized code, so it has to be caught before the general error. It shows a lock and
    // offers no retry.
    if (s.phase == DomainsPhase::loading) next = domainsProgress();
    else if (s.isUnavailable()) next = domainsNotice(QStringLiteral("domainsUnavailable"), QStringLiteral("lock"), std::nullopt, domainsLockText());
    else if (s.phase == DomainsPhase::error) {
        QPointer<DomainsCatalogScreen> self = this;
        next = new StateMessage(symbols::icon(u"explore", domain_look::textSecondary()), DomainsL10n::error(s.errorCode), [self] {
            if (!self) return;
            auto t = self->container_->read(domainsCatalogControllerProvider.notifier)->load();
            Q_UNUSED(t);
        });
        next->setObjectName(QStringLiteral("domainsError"));
    } else {
        next = domainsNotice(QStringLiteral("domainsEmpty"), QStringLiteral("inbox"), std::nullopt,
                             tr2(QStringLiteral("لا توجد مجالات متاحة حالياً."), QStringLiteral("No domains are available right now.")));
    }
    auto* wrap = new QWidget;
    auto* l = new QVBoxLayout(wrap);
    l->setContentsMargins(16, 12, 16, 12);
    l->addWidget(next);
    // Notices are pushed to the top by the stretch. The progress bar and the error message get the
    // whole height instead.
    if (s.phase != DomainsPhase::loading && !qobject_cast<StateMessage*>(next)) l->addStretch();
    // The cards left the screen: their actions end without touching them.
    for (auto& card : cards_)
        if (card) card->deleteLater();
    // The next list starts with new cards, none of them busy. A busy flag therefore lasts through
    // a reload just when no loading, error or empty state is applied in between.
    cards_.clear();
    workspace_ui::replaceIn(column_, content_, wrap);
}

// --- My domains ---

class MyDomainCard : public DomainsKeyedCard {
public:
    // Keyed by the membership's id, unlike the catalogue's cards, which are keyed by domain type.
    MyDomainCard(di::ProviderContainer& c, UserDomain d) : DomainsKeyedCard(c, QStringLiteral("domainCard_") + d.id) {
        setDomain(std::move(d));
    }
    // The busy flag is kept here too, and the refresh also asks onTap() again, so the card's press
    // follows the new data.
    void setDomain(UserDomain d) {
        domain_ = std::move(d);
        refresh();
    }

protected:
    QWidget* content() override {
        const UserDomain& d = domain_;
        auto* inner = new QWidget;
        QVBoxLayout* col = column(inner);
        col->addLayout(titleRow(DomainsL10n::type(d.domainType), new DomainStatusChip(d.status)));
        col->addWidget(workspace_ui::text(DomainsL10n::domainClass(d.domainClass), 13, 400, 1, domain_look::textSecondary()));
        // A date that cannot be formatted is shown as it was received, so the line does not
        // disappear.
        if (d.activatedAt)
            col->addWidget(workspace_ui::text(tr2(QStringLiteral("تاريخ التفعيل"), QStringLiteral("Activated")) + QStringLiteral(": ") +
                                                  displayDateTimeOf(*d.activatedAt).value_or(*d.activatedAt),
                                              12, 400, 2, domain_look::textSecondary()));
        // The reason is free text in either script; isolating it keeps its direction from
        // reordering the label and colon before it. Both the status and the text are required, so
        // a reason left on a membership in another state is not shown.
        if (d.status == DomainStatus::rejected && d.rejectReason)
            col->addWidget(workspace_ui::text(tr2(QStringLiteral("سبب الرفض"), QStringLiteral("Rejection reason")) + QStringLiteral(": ") + bidi::isolate(*d.rejectReason),
                                              12, 400, 4, domain_look::textSecondary()));
        QPointer<MyDomainCard> self = this;
        if (d.status == DomainStatus::pendingPayment) {
            auto* pay = new GoldCtaButton(tr2(QStringLiteral("ادفع وفعّل"), QStringLiteral("Pay and activate")),
                                          busy_ ? std::function<void()>() : std::function<void()>([self] {
                                              if (!self) return;
                                              // The window is handed over instead of the card, so
                                              // the sheet's context survives a reload that removes
                                              // the card.
                                              auto t = payFor(self->window(), self->container_, self->domain_.domainType);
                                              Q_UNUSED(t);
                                          }));
            pay->setObjectName(QStringLiteral("domain_pay_") + d.domainType);
            pay->setEnabled(!busy_);
            col->addWidget(pay);
        }
        // Re-applying is offered just for refused field-operations memberships; a refused one of
        // another class shows its status and reason without a button.
        if (d.status == DomainStatus::rejected && d.domainClass == DomainClass::fieldOps) {
            QPushButton* again = domainsOutlinedButton(busy_ ? QStringLiteral("…") : tr2(QStringLiteral("إعادة التقديم"), QStringLiteral("Re-apply")),
                                                       QStringLiteral("domain_reapply_") + d.domainType);
            again->setEnabled(!busy_);
            // The button is the connection's context, so the handler goes when a refresh deletes
            // the button. The guard covers the card itself.
            connect(again, &QPushButton::clicked, again, [self] {
                if (!self) return;
                auto t = runDomainReRequest(self->actionUi(), self->container_, self->domain_);
                Q_UNUSED(t);
            });
            col->addWidget(again);
        }
        return inner;
    }

    // A held workspace is entered from its card, as from the switcher.
    std::function<void()> onTap() override {
        const QString type = domain_.domainType;
        QString title;
        // The list is read once, not watched: the screen's own binding to the workspaces rebuilds
        // the cards when it changes. A domain without a workspace, or whose workspace has an empty
        // title, leaves the title empty, and the card then gets no press handler.
        for (const DomainWorkspace& w : container_->read(workspaceControllerProvider).workspaces)
            if (w.domainType == type) title = w.title();
        if (title.isEmpty()) return {};
        QPointer<MyDomainCard> self = this;
        return [self, type, title] {
            if (!self) return;
            // entered over My domains, which its back arrow and Esc return to
            auto t = enterWorkspace(self, *self->container_, type, title, {}, true);
            Q_UNUSED(t);
        };
    }

private:
    // Static and without the card, which may be deleted while the sheet is open. Everything needed
    // after the wait is in the coroutine's own parameters and locals.
    static QCoro::Task<> payFor(QPointer<QWidget> context, di::ProviderContainer* c, QString type) {
        const di::LiveContainer live(c);
        auto sheet = domainsPaymentSheet(context, c, type);
        const bool paid = co_await std::move(sheet);
        // The container's life is tested before the container is touched. The existence test then
        // avoids creating a memberships controller just to reload it when no one is using one; a
        // new one would start from fresh data anyway.
        if (paid && live && c->exists(myDomainsControllerProvider.notifier)) {
            auto t = c->read(myDomainsControllerProvider.notifier)->load();
            Q_UNUSED(t);
        }
    }

    UserDomain domain_;
};

MyDomainsScreen::MyDomainsScreen(di::ProviderContainer& c, QWidget* parent)
    : DomainsPage(c, tr2(QStringLiteral("مجالاتي"), QStringLiteral("My Domains")), parent) {
    setObjectName(QStringLiteral("myDomainsScreen"));
    di::bindTo<MyDomainsState>(bindings_, c, myDomainsControllerProvider, [this](const MyDomainsState& s) {
        state_ = s;
        scheduleApply();
    });
    // A card becomes a way into its workspace once the workspace list holds it.
    di::bindTo<WorkspaceState>(bindings_, c, workspaceControllerProvider, [this](const WorkspaceState&) { scheduleApply(); });
}

void MyDomainsScreen::reload() {
    auto t = container_->read(myDomainsControllerProvider.notifier)->refresh();
    Q_UNUSED(t);
}

// Unlike the catalogue, each phase is laid out in the same scroll page. Phases without a list
// leave the kept map empty, which removes all the cards at the end.
void MyDomainsScreen::apply() {
    const MyDomainsState& s = state_;
    QVBoxLayout* col = nullptr;
    QScrollArea* page = workspace_ui::scrollPage(&col);
    QMap<QString, QPointer<QWidget>> kept;
    if (s.phase == DomainsPhase::loading) {
        col->addWidget(domainsProgress(), 1);
    } else if (s.isUnavailable()) {
        col->addWidget(domainsNotice(QStringLiteral("domainsUnavailable"), QStringLiteral("lock"), std::nullopt, domainsLockText()));
    } else if (s.phase == DomainsPhase::error) {
        QPointer<MyDomainsScreen> self = this;
        auto* m = new StateMessage(symbols::icon(u"workspaces", domain_look::textSecondary()), DomainsL10n::error(s.errorCode), [self] {
            if (!self) return;
            auto t = self->container_->read(myDomainsControllerProvider.notifier)->load();
            Q_UNUSED(t);
        });
        m->setObjectName(QStringLiteral("domainsError"));
        col->addWidget(m, 1);
    } else {
        di::ProviderContainer* c = container_;
        auto* discoverInner = new QWidget;
        auto* row = new QHBoxLayout(discoverInner);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(12);
        const QColor gold = QColor::fromRgba(domain_look::kGold);
        row->addWidget(new AppIconView(symbols::icon(u"explore", gold), 24, gold));
        row->addWidget(workspace_ui::text(tr2(QStringLiteral("اكتشف مجالات جديدة"), QStringLiteral("Discover new domains")), 15, 700, 1), 1);
        row->addWidget(new AppIconView(DirectionalIcons::forward(this), 18, domain_look::textSecondary()));
        AppCardOptions o;
        // Captures the container and not the page, since opening the catalogue needs nothing from
        // this widget.
        o.onTap = [c] { workspace_ui::pushNamed(*c, QStringLiteral("domains-catalog")); };
        auto* discover = new AppCard(discoverInner, o);
        discover->setObjectName(QStringLiteral("domainsDiscover"));
        col->addWidget(discover);
        if (s.bundle.hasActiveFieldOps()) col->addWidget(new FieldToolsSection(*c));
        // An empty bundle adds the notice below the discover card and does not replace it, so the
        // way to the catalogue stays open to a user without memberships.
        if (s.bundle.isEmpty())
            col->addWidget(domainsNotice(QStringLiteral("domainsEmpty"), QStringLiteral("workspaces"),
                                         tr2(QStringLiteral("لا مجالات بعد"), QStringLiteral("No domains yet")),
                                         tr2(QStringLiteral("لم تنضمّ إلى أي مجال حتى الآن. اكتشف المجالات المتاحة لك."),
                                             QStringLiteral("You haven't joined any domain yet. Discover what's available to you."))));
        // Lookup is by id, so a membership whose status changed keeps its card and busy flag while
        // its content is made again.
        for (const UserDomain& d : s.bundle.domains) {
            auto* card = static_cast<MyDomainCard*>(cards_.value(d.id).data());
            if (card) card->setDomain(d);
            else card = new MyDomainCard(*c, d);
            kept.insert(d.id, card);
            col->addWidget(card);
        }
        col->addStretch();
    }
    // Must run before the map is replaced, as it compares the old cards with the kept ones: with 1
    // and 2 on show and just 2 in the new bundle, card 1 is deleted. Deletion is deferred because
    // a handler of that card may still be running.
    for (auto it = cards_.begin(); it != cards_.end(); ++it)
        if (*it && !kept.contains(it.key())) (*it)->deleteLater();
    cards_ = kept;
    workspace_ui::replaceIn(column_, content_, page);
}

// --- Tile ---

QString myDomainsTileSubtitle(std::size_t workspaces) {
    // No workspaces gives the explanation of the offer in place of a count; 3 gives "You hold 3
    // domain(s)."
    if (workspaces == 0)
        return tr2(QStringLiteral("مجالان مجانًا، وما زاد باشتراك شهري."), QStringLiteral("Two free, any more on a monthly subscription."));
    const QString n = QString::number(workspaces);
    return tr2(QStringLiteral("لديك ") + n + QStringLiteral(" من المجالات."), QStringLiteral("You hold ") + n + QStringLiteral(" domain(s)."));
}

MyDomainsTile::MyDomainsTile(di::ProviderContainer& c, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("myDomainsTile"));
    const QColor gold = QColor::fromRgba(domain_look::kGold);
    auto* inner = new QWidget;
    auto* row = new QHBoxLayout(inner);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    row->addWidget(new AppIconView(symbols::icon(u"workspaces", gold), 24, gold));
    auto* col = new QVBoxLayout;
    col->setSpacing(2);
    col->addWidget(workspace_ui::text(tr2(QStringLiteral("مجالاتي"), QStringLiteral("My Domains")), 15, 800, 1));
    // Starts empty and is kept as a member, because its text depends on the workspace count that
    // the binding delivers.
    subtitle_ = workspace_ui::text(QString(), 12, 400, 2, domain_look::textSecondary());
    col->addWidget(subtitle_);
    row->addLayout(col, 1);
    row->addWidget(new AppIconView(DirectionalIcons::forward(this), 18, domain_look::textSecondary()));
    di::ProviderContainer* container = &c;
    AppCardOptions o;
    o.radius = 16;
    o.onTap = [container] { workspace_ui::pushNamed(*container, QStringLiteral("my-domains")); };
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(new AppCard(inner, o));
    // Set up last, since the callback writes to the subtitle label, which must exist by the first
    // state. The count is that of the workspaces, not of the memberships, so one still awaiting
    // payment or approval counts just if the workspace list holds it.
    di::bindTo<WorkspaceState>(bindings_, c, workspaceControllerProvider,
                               [this](const WorkspaceState& s) { subtitle_->setText(myDomainsTileSubtitle(s.workspaces.size())); });
}
