/*
 * Shows the point's payment links with their totals and lets the user create, share, archive and
 * inspect them. The page has four slots, each fed by a provider binding of its own, so a section
 * can load or fail without disturbing the others. Actions on a link start from the handlers that
 * fillList() ties to the card buttons by name, run as coroutines, and after a change invalidate
 * providers instead of editing the list. Two sheets complete the page: one creates a link and then
 * shows its address, the other follows the payments of a single link.
 */
#include "app/features/cashpoint/presentation/ccash_links_screen.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QShortcut>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/core/l10n/bidi_text.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/money/display_formats.h"
#include "app/core/widgets/app_sheets.h"
#include "app/core/widgets/app_snack.h"
#include "app/core/widgets/app_symbols.h"
#include "app/core/widgets/app_text.h"
#include "app/core/widgets/domain_panels.h"
#include "app/core/widgets/gold_cta_button.h"
#include "app/core/widgets/modal_overlay.h"
#include "app/core/widgets/painted_card_list.h"
#include "app/features/cashpoint/domain/ccash_read.h"
#include "app/features/cashpoint/domain/ccash_records.h"
#include "app/features/cashpoint/presentation/ccash_ui.h"
#include "app/core/di/live_container.h"
#include "app/core/widgets/flow_layout.h"
#include "app/features/workspaces/presentation/widgets/workspace_scaffold.h"
#include "app/features/workspaces/presentation/widgets/workspace_ui.h"
#include "app/platform/clipboard_service.h"
#include "app/platform/platform_providers.h"
#include "app/platform/share_service.h"

namespace ccash {

namespace {

QString linkCopiedText() { return tr2(QStringLiteral("نُسخ الرابط"), QStringLiteral("Link copied")); }

// The chips are drawn in this order.
const LinkTab kLinkTabs[] = {LinkTab::all, LinkTab::active, LinkTab::paid, LinkTab::expired, LinkTab::cancelled};

QString linkTabLabel(LinkTab t) {
    switch (t) {
    case LinkTab::all: return tr2(QStringLiteral("الكلّ"), QStringLiteral("All"));
    case LinkTab::active: return tr2(QStringLiteral("فعّالة"), QStringLiteral("Active"));
    case LinkTab::paid: return tr2(QStringLiteral("مدفوعة"), QStringLiteral("Paid"));
    case LinkTab::expired: return tr2(QStringLiteral("منتهية"), QStringLiteral("Expired"));
    case LinkTab::cancelled: return tr2(QStringLiteral("ملغاة"), QStringLiteral("Cancelled"));
    }
    // Reached only by a value outside the enumerators, which then gets an empty label.
    return {};
}

}  // namespace

CcashLinksScreen::CcashLinksScreen(di::ProviderContainer& c, QWidget* parent) : QWidget(parent), container_(&c) {
    setObjectName(QStringLiteral("ccashLinksScreen"));
    QVBoxLayout* col = nullptr;
    QScrollArea* page = workspace_ui::scrollPage(&col);
    col->setContentsMargins(16, 16, 16, 96);
    col->setSpacing(8);
    // The slots are created in the order they appear on the page. Their position is fixed from
    // here on, so it does not matter which provider answers first.
    for (QVBoxLayout** slot : {&summarySlot_, &lifetimeSlot_, &chipsSlot_, &listSlot_}) {
        *slot = new QVBoxLayout;
        (*slot)->setContentsMargins(0, 0, 0, 0);
        col->addLayout(*slot);
    }
    col->addStretch(1);
    QPushButton* add = ccash_ui::floatingButton(QStringLiteral("newLink"), tr2(QStringLiteral("رابط جديد"), QStringLiteral("New link")), u"add_link");
    connect(add, &QPushButton::clicked, this, [this] { openCreateSheet(); });
    ccash_ui::pageFrame(c, this, tr2(QStringLiteral("روابط الدفع"), QStringLiteral("Pay links")), QStringLiteral("ccash.links"), page,
                        QStringLiteral("ccashLinksRefresh"), [this] { refresh(); }, add);

    di::bindTo<di::AsyncValue<LinksSummary>>(bindings_, c, linksSummaryProvider, [this](const di::AsyncValue<LinksSummary>& v) {
        QWidget* next = nullptr;  // a gap unless the value shows something
        // A failed load leaves a gap and no message, even if older figures are still at hand; the
        // list below has the error text and the retry.
        if (v.hasData() && !v.hasError()) {
            const LinksSummary& s = *v.data();
            auto* panel = new DomainPanel(tr2(QStringLiteral("ملخّص الروابط"), QStringLiteral("Links summary")));
            panel->setObjectName(QStringLiteral("linksSummary"));
            panel->body()->addWidget(new DomainStatRow(tr2(QStringLiteral("حُصّل عبر الروابط"), QStringLiteral("Collected via links")),
                                                       moneyFromMinor(s.collectedViaLinksMinor), QColor::fromRgba(ccash_ui::kSuccess)));
            panel->body()->addWidget(new DomainStatRow(tr2(QStringLiteral("روابط فعّالة"), QStringLiteral("Active links")), QString::number(s.activeLinks)));
            // Shown only when there is something to act on, as with the unsettled payments below:
            // a count of 0 adds no row.
            if (s.expiringSoon > 0)
                panel->body()->addWidget(new DomainStatRow(tr2(QStringLiteral("تنتهي قريبًا"), QStringLiteral("Expiring soon")), QString::number(s.expiringSoon),
                                                           QColor::fromRgba(ccash_ui::kWarning)));
            if (s.unsettledAttempts > 0) {
                panel->body()->addSpacing(8);
                panel->body()->addWidget(ccash_ui::text(QString::number(s.unsettledAttempts) +
                                                            tr2(QStringLiteral(" دفعة وصلت ولم تُسوَّ بعد — راجعها."),
                                                                QStringLiteral(" payments arrived and have not settled yet — check them.")),
                                                        13, 700, 3, QColor::fromRgba(ccash_ui::kWarning)));
            }
            next = panel;
        }
        workspace_ui::replaceIn(summarySlot_, summaryBody_, next ? next : ccash_ui::gap());
    });
    di::bindTo<di::AsyncValue<CcashLifetimeStats>>(bindings_, c, lifetimeStatsProvider, [this](const di::AsyncValue<CcashLifetimeStats>& v) {
        QWidget* next = nullptr;  // a gap unless the value shows something
        if (v.hasData() && !v.hasError()) {
            const CcashLifetimeStats& s = *v.data();
            // A point with no activity yet gets an empty widget instead of a panel of zeros. One
            // non-zero total is enough for the panel: qrTotal 0 with linksTotal 3 shows it.
            if (s.qrTotal == 0 && s.linksTotal == 0) {
                next = new QWidget;
            } else {
                auto* panel = new DomainPanel(tr2(QStringLiteral("منذ البداية"), QStringLiteral("Since the beginning")));
                panel->setObjectName(QStringLiteral("linksLifetime"));
                const QString of = tr2(QStringLiteral("من"), QStringLiteral("of"));
                // Bare numbers on either side of an Arabic word can be reordered on screen, so the
                // helper is told which way the line is read.
                const Qt::LayoutDirection reading = RuntimeLocalizations::isEnglish() ? Qt::LeftToRight : Qt::RightToLeft;
                panel->body()->addWidget(new DomainStatRow(tr2(QStringLiteral("وصلك في المجمل"), QStringLiteral("Received in all")), moneyFromMinor(s.totalReceived),
                                                           QColor::fromRgba(ccash_ui::kSuccess)));
                panel->body()->addWidget(new DomainStatRow(tr2(QStringLiteral("عمولة CorvelPay في المجمل"), QStringLiteral("Corvel commission in all")),
                                                           moneyFromMinor(s.platformFee), QColor::fromRgba(ccash_ui::kWarning)));
                panel->body()->addWidget(new DomainStatRow(tr2(QStringLiteral("دفعات مكتملة"), QStringLiteral("Payments completed")),
                                                           bidi::figuresAround(QString::number(s.qrCompleted), of, QString::number(s.qrTotal), reading)));
                // Without links the row would read as 0 of 0, so it is left out.
                if (s.linksTotal > 0)
                    panel->body()->addWidget(new DomainStatRow(tr2(QStringLiteral("روابط قائمة"), QStringLiteral("Links still live")),
                                                               bidi::figuresAround(QString::number(s.linksActive), of, QString::number(s.linksTotal), reading)));
                next = panel;
            }
        }
        workspace_ui::replaceIn(lifetimeSlot_, lifetimeBody_, next ? next : ccash_ui::gap());
    });
    // The chips are drawn from the provider's tab and not from the click, so they agree with it
    // however the tab was changed.
    di::bindTo<LinkTab>(bindings_, c, linkTabProvider, [this](const LinkTab& t) { showChips(t); });
    di::bindTo<di::AsyncValue<std::vector<CcashLink>>>(bindings_, c, ccashLinksV2Provider, [this](const auto& v) { showLinks(v); });
}

// The chosen tab is not among the providers reset here, so a refresh stays on it.
void CcashLinksScreen::refresh() {
    container_->invalidate(ccashLinksV2Provider);
    container_->invalidate(linksSummaryProvider);
    container_->invalidate(lifetimeStatsProvider);
}

// Builds the whole row anew for each change of tab, with just the chip of `current` checked. The
// buttons belong to no exclusive group; it is this redraw that clears the previous one.
void CcashLinksScreen::showChips(LinkTab current) {
    auto* box = new QWidget;
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    di::ProviderContainer* c = container_;
    for (LinkTab t : kLinkTabs) {
        auto* chip = new QPushButton(linkTabLabel(t));
        chip->setObjectName(QStringLiteral("linkTab_") + wireOf(t));
        chip->setCheckable(true);
        chip->setChecked(t == current);
        chip->setStyleSheet(QStringLiteral("QPushButton{border:1px solid %1;border-radius:14px;padding:4px 10px;color:%2;}"
                                           "QPushButton:checked{background:%3;color:#15131A;border-color:%3;}")
                                .arg(domain_look::panelBorder().name(), domain_look::textMain().name(), QColor::fromRgba(domain_look::kGold).name()));
        connect(chip, &QPushButton::clicked, this, [c, t, chip] {
            // A click toggles a checkable button, so pressing the tab already chosen would uncheck
            // it. This puts the mark back without relying on a redraw, since selecting the same
            // tab need not cause one.
            chip->setChecked(true);
            c->read(linkTabProvider.notifier)->select(t);
        });
        row->addWidget(chip);
    }
    row->addStretch(1);
    auto* scroll = new QScrollArea;
    scroll->setWidget(box);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A scroll area does not take the height of its content by itself, so it is fixed to the row
    // plus a few pixels. On a narrow window the chips scroll sideways.
    scroll->setFixedHeight(box->sizeHint().height() + 4);
    scroll->setStyleSheet(QStringLiteral("QScrollArea{background:transparent;}"));
    workspace_ui::replaceIn(chipsSlot_, chipsBody_, scroll);
}

// The branches are tried in order: loading, error, empty, filled. While loading, the cards stay
// only if the list is on show and the value has data and no error. A refresh over the list
// therefore keeps it, whereas one over the "no links" message, whose widget has another name, goes
// to the ellipsis first.
void CcashLinksScreen::showLinks(const di::AsyncValue<std::vector<CcashLink>>& v) {
    QWidget* next = nullptr;
    di::ProviderContainer* c = container_;
    // A new tab shows the ring until its own list arrives.
    if (v.isLoading() && !(v.hasData() && !v.hasError() && listBody_ && listBody_->objectName() == QStringLiteral("linksList"))) {
        AppText* t = ccash_ui::text(QStringLiteral("…"), 16, 400, 1, domain_look::textMuted());
        t->setAlignment(Qt::AlignCenter);
        next = t;
    } else if (v.hasError()) {
        // Tested before the data, so a failed reload replaces the cards even if the value still
        // carries the old ones.
        next = new DomainMessage(ccash_ui::loadFailedText(), [c] { c->invalidate(ccashLinksV2Provider); }, QStringLiteral("cloud_off"));
        next->setObjectName(QStringLiteral("linksError"));
    } else if (v.hasData() && v.data()->empty()) {
        next = new DomainMessage(tr2(QStringLiteral("لا روابط دفع بعد"), QStringLiteral("No pay links yet")), {}, QStringLiteral("link_off"));
        next->setObjectName(QStringLiteral("linksEmpty"));
    } else if (v.hasData()) {
        // One list for the page's life, so a reload keeps the chosen card.
        if (list_ && listBody_ == list_) {
            // The list is already the body, so only its cards change and replaceIn() is skipped.
            // Once a message or the ellipsis has taken its place, listBody_ differs and a new list
            // is built below.
            fillList(*v.data());
            return;
        }
        // Enter on a link opens its payments, which every link offers.
        list_ = ccash_ui::pageCardList(QStringLiteral("linksList"), tr2(QStringLiteral("روابط الدفع"), QStringLiteral("Pay links")), QStringLiteral("link_"),
                                       QStringLiteral("linkPayments_"));
        // Filled before it is put in the slot, so it does not appear empty first.
        fillList(*v.data());
        next = list_;
    } else {
        // Covers a value that is neither loading nor failed and has no data yet.
        next = ccash_ui::text(QStringLiteral("…"), 16, 400, 1, domain_look::textMuted());
    }
    workspace_ui::replaceIn(listSlot_, listBody_, next);
}

// Turns a link into the description of a painted card, without any behaviour. Names are a prefix
// plus the link's id, and fillList() must use the same prefixes: an active link with id 7 gives
// the card "link_7" with the buttons "shareLink_7", "linkPayments_7" and "archiveLink_7".
PaintedCard ccashLinkCard(const CcashLink& link) {
    const bool archived = link.archivedAt.has_value();
    PaintedCard card;
    card.key = QStringLiteral("link_") + link.id;
    card.fill = domain_look::panelFill();
    card.border = archived ? domain_look::textMuted() : domain_look::panelBorder();
    card.title = {linkTitle(link), archived ? domain_look::textMuted() : domain_look::textMain(), 15, 700, 1};
    card.trailing = CardLine{moneyLeftToRight(linkAmountText(link)), domain_look::textMain(), 14, 700, 1, true};
    // The link's own tone wins when it has one; otherwise the line takes the ordinary secondary
    // colour.
    card.lines.push_back({linkMetaLine(link), linkTone(link).value_or(domain_look::textSecondary()), 12, 400, 2});
    if (linkHasCollected(link))
        card.lines.push_back({tr2(QStringLiteral("حُصّل منه "), QStringLiteral("Collected ")) + moneyInTextFromMinor(link.paidTotalMinor),
                              QColor::fromRgba(ccash_ui::kSuccess), 12, 600, 1});
    // Appends to the card, so the order of the calls below is the order of the buttons.
    const auto button = [&](const QString& name, const QString& label, const QString& icon, QColor color = domain_look::textMain()) {
        card.buttons.push_back({name + link.id, label, icon, CardButton::Look::flat, color});
    };
    if (link.isActive()) button(QStringLiteral("shareLink_"), tr2(QStringLiteral("شاركه"), QStringLiteral("Share")), QStringLiteral("share"));
    // Added without a condition, because the list names this button as the one Enter presses; a
    // card without it would not answer the key.
    button(QStringLiteral("linkPayments_"), tr2(QStringLiteral("مدفوعاته"), QStringLiteral("Its payments")), QStringLiteral("receipt"));
    if (link.isActive())
        button(QStringLiteral("archiveLink_"), tr2(QStringLiteral("أرشِفه"), QStringLiteral("Archive")), QStringLiteral("archive"), QColor::fromRgba(ccash_ui::kDanger));
    return card;
}

// Needs list_ to exist already. Handlers for all three buttons are registered for every link,
// active or not; for an inactive one the share and archive entries stay idle, as its card has no
// such buttons.
void CcashLinksScreen::fillList(const std::vector<CcashLink>& links) {
    QPointer<CcashLinksScreen> self = this;
    std::vector<PaintedCard> cards;
    PaintedCardList::Handlers run;
    for (const CcashLink& l : links) {
        cards.push_back(ccashLinkCard(l));
        // The link is copied into the closure, because the vector belongs to the provider's value
        // and may be replaced before the click.
        run.insert(QStringLiteral("shareLink_") + l.id, [self, l] {
            if (!self) return;
            auto t = self->share(l);
            Q_UNUSED(t);
        });
        run.insert(QStringLiteral("linkPayments_") + l.id, [self, l] {
            if (self) self->openPayments(l);
        });
        run.insert(QStringLiteral("archiveLink_") + l.id, [self, l] {
            if (!self) return;
            auto t = self->archive(l);
            Q_UNUSED(t);
        });
    }
    // Cards and handlers are handed over together, so a button cannot run with the link data of an
    // earlier load.
    list_->setCards(std::move(cards), std::move(run));
}

// Fetches the share data, then does what linkShareStep() picks: hand a text to the platform's
// share service, copy an address, or report a failure. The link is taken by value so that it
// outlives a rebuild of the card during the request.
QCoro::Task<> CcashLinksScreen::share(CcashLink link) {
    // The snacks go to the window taken now, so they show even if the card was rebuilt.
    QPointer<QWidget> window = this->window();
    const di::LiveContainer c(container_);
    std::shared_ptr<CcashLinksRepository> repo = c.get()->read(ccashLinksRepositoryProvider);
    // Stays empty if the request throws. The catch below swallows the error on purpose of the
    // flow: an empty result goes on with a default step instead of ending the coroutine with an
    // exception.
    std::optional<LinkShare> got;
    try {
        auto t = repo->fetchShare(link.id);
        got = co_await std::move(t);
    } catch (...) {
    }
    // Asked for again after the wait, because the container may have gone meanwhile and get() then
    // gives null. From here on the screen itself is not touched.
    di::ProviderContainer* live = c.get();
    if (!window || !live) co_return;
    const LinkShareStep step = got ? linkShareStep(*got, link) : LinkShareStep{};
    switch (step.kind) {
    case LinkShareStep::Kind::shareText: {
        auto t = live->read(platform::shareServiceProvider)->shareText(window, step.text);
        co_await std::move(t);
        break;
    }
    case LinkShareStep::Kind::copyUrl:
        live->read(platform::clipboardServiceProvider)->setText(step.text);
        // Copying has no visible effect of its own, so it is confirmed in words; the share branch
        // opens something the user sees.
        showAppSnack(window, linkCopiedText());
        break;
    case LinkShareStep::Kind::nothing:
        showAppSnack(window, ccash_ui::loadFailedText());
        break;
    }
}

// Asks first and sends the request only after a clear yes. The screen is used before the dialog
// and not afterwards, so it may close while the question is open.
QCoro::Task<> CcashLinksScreen::archive(CcashLink link) {
    QPointer<QWidget> window = this->window();
    const di::LiveContainer c(container_);
    AppConfirmDialogOptions o;
    o.title = tr2(QStringLiteral("أرشِفه"), QStringLiteral("Archive"));
    o.message = tr2(QStringLiteral("سيختفي من القائمة ويتوقّف عن قبول الدفع. المدفوعات السابقة تبقى كما هي."),
                    QStringLiteral("It disappears from the list and stops accepting payment. Past payments are untouched."));
    o.cancelLabel = tr2(QStringLiteral("ليس بعد"), QStringLiteral("Not yet"));
    o.confirmLabel = tr2(QStringLiteral("تأكيد"), QStringLiteral("Confirm"));
    o.accentColor = QColor::fromRgba(ccash_ui::kDanger);
    o.confirmColor = QColor::fromRgba(ccash_ui::kDanger);
    o.confirmKey = QStringLiteral("confirmArchiveLink");
    ModalOverlay* dialog = openAppConfirmDialog(this, o);
    const std::optional<QVariant> answer = co_await ModalOverlay::result(dialog);
    di::ProviderContainer* live = c.get();
    // A dismissed dialog gives no answer and the cancel button no true one; both end here, as does
    // a container that went away during the wait.
    if (!answer || !answer->toBool() || !live) co_return;
    std::shared_ptr<CcashLinksRepository> repo = live->read(ccashLinksRepositoryProvider);
    try {
        auto t = repo->archiveLink(link.id);
        co_await std::move(t);
    } catch (...) {
        // A refused request changes nothing in the providers, so the list is left as it is and the
        // link stays in it.
        if (window) showAppSnack(window, ccash_ui::saveFailedText());
        co_return;
    }
    // Archiving changes the list and can change the count of active links, so both are loaded
    // again.
    c.invalidate(ccashLinksV2Provider, linksSummaryProvider);
}

// The builder captures the container and not the screen, as the sheet needs nothing else from it.
ModalOverlay* CcashLinksScreen::openCreateSheet() {
    di::ProviderContainer* c = container_;
    return ccash_ui::openSheet(this, [c](ModalOverlay* sheet) -> QWidget* { return new CcashCreateLinkSheet(*c, sheet); });
}

// The id is copied because `link` is a reference and the payments sheet needs nothing but the id.
// The overlay is passed as the sheet's parent here, which the sheet uses to measure the window;
// the create sheet takes it as a separate argument to close and refit it.
ModalOverlay* CcashLinksScreen::openPayments(const CcashLink& link) {
    di::ProviderContainer* c = container_;
    const QString id = link.id;
    return ccash_ui::openSheet(this, [c, id](ModalOverlay* sheet) -> QWidget* { return new CcashLinkPaymentsSheet(*c, id, sheet); });
}

// --- A new link ---

CcashCreateLinkSheet::CcashCreateLinkSheet(di::ProviderContainer& c, ModalOverlay* overlay, QWidget* parent)
    : QWidget(parent), container_(&c), overlay_(overlay) {
    setObjectName(QStringLiteral("ccashCreateLinkSheet"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    QVBoxLayout* col = nullptr;
    outer->addWidget(ccash_ui::sheetBody(&col));
    col->addWidget(ccash_ui::text(tr2(QStringLiteral("رابط جديد"), QStringLiteral("New link")), 18, 800));
    // All inputs live in one widget, so showCreated() can hide the form in a single step while the
    // title stays.
    form_ = new QWidget;
    auto* form = new QVBoxLayout(form_);
    form->setContentsMargins(0, 0, 0, 0);
    form->setSpacing(8);
    // The outer lambda captures by reference and runs only inside this constructor. The click
    // handler outlives it and so captures `this` and the type by value.
    const auto choice = [&](LinkType t, const QString& title, const QString& subtitle) {
        auto* r = new QRadioButton(title);
        r->setObjectName(QStringLiteral("linkType_") + wireOf(t));
        // Radio buttons with the same parent exclude each other by default. That is turned off
        // because select() sets both states itself. A click on the marked button then unmarks it,
        // and select() marks it again before the user sees a form without a choice.
        r->setAutoExclusive(false);
        connect(r, &QRadioButton::clicked, this, [this, t] { select(t); });
        form->addWidget(r);
        AppText* sub = ccash_ui::text(subtitle, 12, 400, 2, domain_look::textSecondary());
        sub->setContentsMargins(28, 0, 28, 0);
        form->addWidget(sub);
        return r;
    };
    single_ = choice(LinkType::singleUse, tr2(QStringLiteral("مبلغ محدّد"), QStringLiteral("Fixed amount")),
                     tr2(QStringLiteral("تكتب أنت المبلغ ويدفعه العميل كما هو"), QStringLiteral("You set the amount; the customer pays exactly that")));
    open_ = choice(LinkType::open, tr2(QStringLiteral("مبلغ مفتوح"), QStringLiteral("Open amount")),
                   tr2(QStringLiteral("العميل يكتب المبلغ بنفسه"), QStringLiteral("The customer types the amount")));
    // Wraps the caption and the field, so the two hide and show together.
    amountBox_ = new QWidget;
    auto* amountCol = new QVBoxLayout(amountBox_);
    amountCol->setContentsMargins(0, 0, 0, 0);
    amount_ = ccash_ui::field(amountCol, tr2(QStringLiteral("المبلغ بالجنيه"), QStringLiteral("Amount in EGP")), QStringLiteral("linkAmount"));
    amount_->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    form->addWidget(amountBox_);
    description_ = ccash_ui::field(form, tr2(QStringLiteral("ما هي؟"), QStringLiteral("What is it for?")), QStringLiteral("linkDescription"));
    phone_ = ccash_ui::field(form, tr2(QStringLiteral("رقم العميل (اختياري)"), QStringLiteral("Customer number (optional)")), QStringLiteral("linkPhone"));
    phone_->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    error_ = ccash_ui::errorLine();
    form->addWidget(error_);
    form->addWidget(ccash_ui::text(tr2(QStringLiteral("إنشاء الرابط طلبُ دفعٍ فقط: لا يُخصم من أحد ولا يصلك مالٌ حتى يدفع عميلك."),
                                       QStringLiteral("Creating a link is only a request to pay: nobody is charged and no money reaches you until your customer pays.")),
                                   12, 400, 3, domain_look::textMuted()));
    submit_ = new GoldCtaButton(tr2(QStringLiteral("أنشئ الرابط"), QStringLiteral("Create link")));
    submit_->setObjectName(QStringLiteral("submitLink"));
    form->addWidget(submit_);
    col->addWidget(form_);
    // Empty until a link has been made; showCreated() puts the result here, below the hidden form.
    doneSlot_ = new QVBoxLayout;
    col->addLayout(doneSlot_);
    col->addStretch(1);
    // Has to come after the radio buttons and the amount box are built, since select() uses all of
    // them; refresh() likewise needs submit_.
    select(LinkType::singleUse);
    refresh();
}

// The one place where the type changes, so type_, the two marks and the visibility of the amount
// stay in step.
void CcashCreateLinkSheet::select(LinkType type) {
    type_ = type;
    single_->setChecked(type == LinkType::singleUse);
    open_->setChecked(type == LinkType::open);
    // The typed amount stays in its field while the open type hides it.
    amountBox_->setVisible(type == LinkType::singleUse);
    // Showing or hiding the amount changes the form's height, and the overlay is told to fit
    // itself to it.
    if (overlay_) overlay_->refit();
}

// Gives the button its look and action from busy_, so it must follow each change of that flag.
void CcashCreateLinkSheet::refresh() { ccash_ui::setBusyStep(submit_, busy_, this, &CcashCreateLinkSheet::submit); }

// Checks the form, sends one request and ends in one of three ways: the link is shown, the sheet
// closes because the link exists but could not be read, or an error appears and the form stays.
// Input is read before the first suspension, while the sheet is sure to exist.
QCoro::Task<> CcashCreateLinkSheet::submit() {
    if (busy_) co_return;
    NewLink link;
    link.linkType = type_;
    // Only the fixed type reads the amount. For an open link a number left in the hidden field is
    // ignored and amountMinor stays unset.
    if (type_ == LinkType::singleUse) {
        // Too large for 64 bits is no amount, never a wrapped one.
        const std::optional<qint64> amount = toMinor(amount_->text());
        // One minor unit is the least accepted. A typed 0 parses to 0, is below 1 and stops here
        // with the message, as does text that gives no amount; no request is sent.
        if (!amount || *amount < 1) {
            ccash_ui::setError(error_, ccash_ui::invalidAmountText());
            if (overlay_) overlay_->refit();
            co_return;
        }
        link.amountMinor = amount;
    }
    // Optional texts go out as absent, not as empty strings, when the field is blank.
    link.description = ccash_ui::trimmedOrNone(description_);
    link.customerPhone = ccash_ui::trimmedOrNone(phone_);
    QPointer<CcashCreateLinkSheet> self = this;
    const di::LiveContainer c(container_);
    busy_ = true;
    ccash_ui::setError(error_, std::nullopt);
    // Draws the button busy before the request starts; together with the test at the top this
    // keeps a second press from creating a second link.
    refresh();
    std::shared_ptr<CcashLinksRepository> repo = c.get()->read(ccashLinksRepositoryProvider);
    // Read together with the flag below: a value means made and readable, the flag means made but
    // unreadable, and neither means the request failed.
    std::optional<CcashLink> created;
    bool madeUnread = false;
    try {
        auto t = repo->createLink(link);
        created = co_await std::move(t);
    } catch (const CcashException& e) {
        // A 2xx whose link cannot be read still made the link: no retry may make a second one.
        madeUnread = e.code() == QLatin1String("malformed");
    } catch (const CcashTypeError&) {
        // The answer came but did not have the expected types, so the link is counted as made here
        // too.
        madeUnread = true;
    } catch (...) {
    }
    if (created || madeUnread) {
        // Done before the test of `self`, because the link exists even if the user has closed the
        // sheet, and the list behind it must show it.
        c.invalidate(ccashLinksV2Provider, linksSummaryProvider);
    }
    // The sheet may have been destroyed during the request. Past this line members are reached
    // through `self`.
    if (!self) co_return;
    self->busy_ = false;
    self->refresh();
    if (madeUnread) {
        // There is no address to show, so the sheet closes as a success; leaving the form open
        // would invite another press and a duplicate link.
        if (self->overlay_) self->overlay_->close(QVariant(true));
        co_return;
    }
    if (!created) {
        // The form keeps what was typed, so the user can press again without filling it in anew.
        ccash_ui::setError(self->error_, ccash_ui::saveFailedText());
        if (self->overlay_) self->overlay_->refit();
        co_return;
    }
    // Must be set before showCreated(), which reads it without a test.
    self->created_ = created;
    self->showCreated();
}

// Swaps the form for the finished link and its copy button. The form is hidden and not deleted,
// because submit() and select() still refer to its widgets.
void CcashCreateLinkSheet::showCreated() {
    form_->hide();
    auto* box = new QWidget;
    box->setObjectName(QStringLiteral("linkReady"));
    auto* col = new QVBoxLayout(box);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(10);
    col->addWidget(ccash_ui::text(tr2(QStringLiteral("الرابط جاهز. أرسله لعميلك — حين يدفع يصلك المال ويظهر في مدفوعات الرابط."),
                                      QStringLiteral("The link is ready. Send it to your customer — when they pay, the money reaches you and shows in the link’s payments.")),
                                  13, 500, 4, domain_look::textSecondary()));
    // A link without a short address shows a dash, and the copy handler then returns before
    // touching the clipboard. The label runs left to right in Arabic too, as an address would be
    // hard to read otherwise.
    QLabel* url = ccash_ui::ltrLabel(created_->shortUrl.value_or(QStringLiteral("—")), 15, 700, QColor::fromRgba(domain_look::kGold));
    url->setObjectName(QStringLiteral("newLinkUrl"));
    url->setTextInteractionFlags(Qt::TextSelectableByMouse);
    col->addWidget(url);
    QPointer<CcashCreateLinkSheet> self = this;
    // Copied out of created_, so the handler does not need the sheet to know what to copy; the
    // guard is used only to find a window for the message.
    const std::optional<QString> shortUrl = created_->shortUrl;
    di::ProviderContainer* c = container_;
    auto* copy = new GoldCtaButton(tr2(QStringLiteral("انسخ الرابط"), QStringLiteral("Copy link")), [self, c, shortUrl] {
        if (!shortUrl) return;
        c->read(platform::clipboardServiceProvider)->setText(*shortUrl);
        if (self) showAppSnack(self->window(), linkCopiedText());
    });
    copy->setObjectName(QStringLiteral("copyNewLink"));
    col->addWidget(copy);
    doneSlot_->addWidget(box);
    workspace_ui::showWithParent(box);
    if (overlay_) overlay_->refit();
}

// --- A link's payments ---

CcashLinkPaymentsSheet::CcashLinkPaymentsSheet(di::ProviderContainer& c, QString linkId, QWidget* parent) : QWidget(parent) {
    // The sheet scrolls inside a bounded height and keeps one slot, whose content follows the
    // payments provider for this link.
    setObjectName(QStringLiteral("ccashLinkPaymentsSheet"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    QVBoxLayout* col = nullptr;
    QScrollArea* scroll = workspace_ui::scrollPage(&col);
    col->setContentsMargins(16, 16, 16, 16);
    col->setSpacing(8);
    col->addWidget(ccash_ui::text(tr2(QStringLiteral("مدفوعاته"), QStringLiteral("Its payments")), 18, 800));
    slot_ = new QVBoxLayout;
    col->addLayout(slot_);
    col->addStretch(1);
    outer->addWidget(scroll);
    // Leaves a fifth of the window free: with a window 900 pixels high the sheet stops at 720 and
    // scrolls beyond that. Without a parent there is no window to measure and no limit is set.
    if (QWidget* top = parent ? parent->window() : nullptr) setMaximumHeight(int(top->height() * 0.8));
    setMinimumHeight(200);
    // The provider is chosen by the link's id, so the sheet hears only about this link. The
    // callback redraws the whole body for each value.
    di::bindTo<di::AsyncValue<std::vector<LinkPayment>>, QString>(bindings_, c, linkPaymentsProvider(linkId), [this](const auto& v) {
        QWidget* next = nullptr;
        // An error counts only once loading has ended. During a new attempt the older rows stay if
        // there are any, else the ellipsis is shown.
        if (v.hasError() && !v.isLoading()) {
            next = ccash_ui::text(ccash_ui::loadFailedText(), 13, 400, 2, domain_look::textMuted());
        } else if (!v.hasData()) {
            next = ccash_ui::text(QStringLiteral("…"), 16, 400, 1, domain_look::textMuted());
            // A lone ellipsis is very short, so it gets a fixed height to stand in while the rows
            // load.
            next->setFixedHeight(60);
        } else if (v.data()->empty()) {
            next = ccash_ui::text(tr2(QStringLiteral("لم يدفع أحد عبر هذا الرابط بعد."), QStringLiteral("Nobody has paid through this link yet.")), 13, 400, 2,
                                  domain_look::textMuted());
        } else {
            auto* box = new QWidget;
            auto* list = new QVBoxLayout(box);
            list->setContentsMargins(0, 0, 0, 0);
            list->setSpacing(10);
            for (const LinkPayment& p : *v.data()) {
                auto* row = new QHBoxLayout;
                auto* start = new QVBoxLayout;
                start->addWidget(ccash_ui::text(linkPaymentMeta(p), 12, 400, 1, domain_look::textSecondary()));
                // Money that has arrived but is not settled is marked on its own row, which
                // matches the count in the links summary.
                if (!p.settled)
                    start->addWidget(ccash_ui::text(tr2(QStringLiteral("وصلت ولم تُسوَّ بعد"), QStringLiteral("Arrived, not settled yet")), 12, 700, 1,
                                                    QColor::fromRgba(ccash_ui::kWarning)));
                row->addLayout(start, 1);
                auto* end = new QVBoxLayout;
                // The net amount, what is left for the point, is the large figure; gross and fee
                // stand below it in small type to explain it.
                QLabel* net = ccash_ui::ltrLabel(moneyFromMinor(p.netMinor), 14, 700, domain_look::textMain());
                net->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
                end->addWidget(net);
                const QString gross = moneyFromMinor(p.grossMinor), fee = moneyFromMinor(p.feeMinor);
                // The whole line is laid out left to right in both languages, so the two amounts
                // keep their order around the Arabic words.
                QLabel* from = ccash_ui::ltrLabel(tr2(QStringLiteral("من ") + gross + QStringLiteral(" ورسوم ") + fee, QStringLiteral("from ") + gross + QStringLiteral(", fee ") + fee),
                                        11, 400, domain_look::textMuted());
                from->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
                end->addWidget(from);
                row->addLayout(end);
                list->addLayout(row);
            }
            next = box;
        }
        workspace_ui::replaceIn(slot_, body_, next);
    });
}

}  // namespace ccash
