/*
 * Draws the read-only list of commission earnings and the detail page of one earning. Both screens
 * keep a fixed header and swap the body below it for each state they receive, testing loading
 * first, then lack of access, then other errors, then content. The list state comes from a shared
 * provider, while the detail screen creates its own controller for one id and must detach its
 * listener when destroyed. Tapping a list card pushes the route of that earning. The words for
 * statuses, sources, roles and error codes are kept in one namespace that both pages use.
 */
#include "app/features/wallet/presentation/screens/earnings_screens.h"
#include "app/core/widgets/drawn_rows.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/core/l10n/bidi_text.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/money/display_formats.h"
#include "app/core/router/app_routes.h"
#include "app/core/theme/app_theme.h"
#include "app/core/widgets/app_card.h"
#include "app/core/widgets/app_icons.h"
#include "app/core/widgets/app_symbols.h"
#include "app/core/widgets/app_text.h"
#include "app/core/widgets/screen_halo.h"
#include "app/core/widgets/state_message.h"
#include "app/features/wallet/presentation/screens/wallet_screen_parts.h"

namespace {
QWidget* earningsNotice() {
    AppText* t = wallet_ui::text(tr2(QStringLiteral("هذا بيان للاطّلاع فقط على عمولاتك — وليس رصيداً قابلاً للسحب. لا يتم أي صرف من هنا."),
                                                            QStringLiteral("This is a read-only statement of your commission earnings — not a withdrawable balance. No payout is made here.")),
                                 12, 400, 4);
    t->setFallbackColor(AppText::ColorRole::textSecondary);
    QWidget* card = wallet_ui::card(t, 12);
    card->setObjectName(QStringLiteral("earningsReadOnlyNotice"));
    return card;
}

// Used by both pages for lack of access. It has no retry button, unlike the general error message.
QWidget* earningsUnavailableCard() {
    QWidget* card = wallet_ui::card(wallet_ui::text(tr2(QStringLiteral("الأرباح غير متاحة لحسابك حالياً."),
                                                                               QStringLiteral("Earnings aren't available for your account right now.")),
                                                    14, 600, 3));
    card->setObjectName(QStringLiteral("earningsUnavailableCard"));
    return card;
}

// Every status gets the same neutral colour, so the meaning lies in the words alone. The single
// argument fills both %1 places, text and border, and the colour is read when the chip is built,
// so a chip keeps it until the next rebuild.
QWidget* earningsStatusChip(EarningStatus s) {
    auto* chip = new QLabel(EarningsL10n::status(s));
    chip->setObjectName(QStringLiteral("earningStatusChip"));
    const QColor c = QColor::fromRgba(AppTheme::current().palette.textSecondary);
    chip->setStyleSheet(QStringLiteral("QLabel { color: %1; border: 1px solid %1; border-radius: 9px; padding: 2px 8px; font-size: 11px; }").arg(c.name()));
    return chip;
}

// The reference is wrapped as a left-to-right run, so that its characters keep their order inside
// an Arabic line.
QString earningsReference(const CommissionEarning& e) {
    return tr2(QStringLiteral("المرجع"), QStringLiteral("Reference")) + QStringLiteral(": ") + bidi::ltr(e.shortReference());
}

// The fixed label width makes the values of stacked rows start at the same edge; the value takes
// the remaining width.
QWidget* earningsDetailRow(const QString& label, const QString& value) {
    auto* w = new QWidget;
    auto* row = new QHBoxLayout(w);
    row->setContentsMargins(0, 0, 0, 0);
    AppText* l = wallet_ui::text(label, 13);
    l->setFallbackColor(AppText::ColorRole::textSecondary);
    l->setFixedWidth(120);
    row->addWidget(l);
    row->addWidget(wallet_ui::text(value, 13, 700, 2), 1);
    return w;
}

// Takes body by reference because it updates the screen's own member. On the first call there is
// no old body. Deletion waits for the event loop because the change may have been started by a
// button inside the old body, such as the retry button, whose handler is still running. next must
// not be null, since it is shown at once.
void earningsReplace(QVBoxLayout* root, QWidget*& body, QWidget* next) {
    if (body) {
        body->hide();
        body->setParent(nullptr);  // out of the tree at once; deleted from the event loop
        body->deleteLater();
    }
    body = next;
    root->addWidget(body, 1);
    body->show();
}
}  // namespace

namespace EarningsL10n {
// There is no default branch: unknown leaves the switch and shares the last line with a value
// outside the enum, so the chip is never left blank.
QString status(EarningStatus s) {
    switch (s) {
    case EarningStatus::accrued: return tr2(QStringLiteral("مستحقّة"), QStringLiteral("Accrued"));
    case EarningStatus::underReview: return tr2(QStringLiteral("قيد المراجعة"), QStringLiteral("Under review"));
    case EarningStatus::approved: return tr2(QStringLiteral("معتمدة"), QStringLiteral("Approved"));
    case EarningStatus::rejected: return tr2(QStringLiteral("مرفوضة"), QStringLiteral("Rejected"));
    case EarningStatus::onHoldDispute: return tr2(QStringLiteral("محتجزة (نزاع)"), QStringLiteral("On dispute hold"));
    case EarningStatus::paid: return tr2(QStringLiteral("تم الصرف"), QStringLiteral("Released"));
    case EarningStatus::cancelled: return tr2(QStringLiteral("ملغاة"), QStringLiteral("Cancelled"));
    case EarningStatus::unknown: break;
    }
    return tr2(QStringLiteral("غير محددة"), QStringLiteral("Unknown"));
}

// An unrecognized source is worded as "Other", so a row still reads as a complete sentence part
// after its label.
QString source(EarningSource s) {
    switch (s) {
    case EarningSource::operation: return tr2(QStringLiteral("عملية"), QStringLiteral("Operation"));
    case EarningSource::task: return tr2(QStringLiteral("مهمة"), QStringLiteral("Task"));
    case EarningSource::activation: return tr2(QStringLiteral("تفعيل"), QStringLiteral("Activation"));
    case EarningSource::delivery: return tr2(QStringLiteral("توصيل"), QStringLiteral("Delivery"));
    case EarningSource::unknown: break;
    }
    return tr2(QStringLiteral("غير محدد"), QStringLiteral("Other"));
}

// Any role besides the two named ones gets the neutral word for someone who earns, instead of an
// error or an empty value.
QString role(EarningRole r) {
    if (r == EarningRole::agent) return tr2(QStringLiteral("وكيل"), QStringLiteral("Agent"));
    if (r == EarningRole::deliveryRep) return tr2(QStringLiteral("مندوب توصيل"), QStringLiteral("Delivery rep"));
    return tr2(QStringLiteral("مستفيد"), QStringLiteral("Earner"));
}

// Maps the controller's error codes to text for the user. A code that is not listed, an empty one
// included, ends in the general message, so a new code needs an entry here before it gets its own
// words.
QString error(const QString& code) {
    if (code == QStringLiteral("session_required"))
        return tr2(QStringLiteral("انتهت صلاحية الجلسة. فضلًا سجّل الدخول مرة أخرى للمتابعة."), QStringLiteral("Your session has expired. Please sign in again to continue."));
    if (code == QStringLiteral("earnings_not_authorized"))
        return tr2(QStringLiteral("الأرباح غير متاحة لحسابك حالياً."), QStringLiteral("Earnings aren't available for your account right now."));
    if (code == QStringLiteral("earnings_not_found")) return tr2(QStringLiteral("هذا السجل غير متاح."), QStringLiteral("This earning isn't available."));
    if (code == QStringLiteral("earnings_network_error"))
        return tr2(QStringLiteral("تعذّر الاتصال بالخادم. تحقّق من اتصالك بالإنترنت وحاول مرة أخرى."),
                   QStringLiteral("Couldn't connect to the server. Check your internet and try again."));
    return tr2(QStringLiteral("حدث خطأ مؤقت. حاول مرة أخرى."), QStringLiteral("Something went wrong. Please try again."));
}
}  // namespace EarningsL10n

// A missing amount is not the same as zero: it is told as still being calculated, and no currency
// follows it. A known amount without a currency is shown as the bare number.
QString earningAmountText(const CommissionEarning& e) {
    if (!e.amountMinor) return tr2(QStringLiteral("المبلغ قيد الاحتساب"), QStringLiteral("Amount pending calculation"));
    QString t = formatMinorUnits(*e.amountMinor);
    if (e.currency) t += QLatin1Char(' ') + displayCurrency(*e.currency);
    return t;
}

EarningsScreen::EarningsScreen(di::ProviderContainer& container, QWidget* parent) : QWidget(parent), container_(container) {
    setObjectName(QStringLiteral("EarningsScreen"));
    // The parent owns the halo, so the pointer is not kept. Being the first child, it starts
    // lowest in Qt's stacking order, beneath the header and the body that are added later.
    new ScreenHalo(this);
    root_ = new QVBoxLayout(this);
    root_->setContentsMargins(0, 0, 0, 0);
    di::ProviderContainer* c = &container;
    auto* reload = new QPushButton();
    symbols::setGlyph(reload, u"refresh", 20);
    reload->setObjectName(QStringLiteral("earningsReload"));
    reload->setFixedSize(36, 36);
    // Captures the container instead of the screen and uses the button as the connection's
    // context, so the connection ends together with the button.
    connect(reload, &QPushButton::clicked, reload, [c] { c->read(earningsListControllerProvider.notifier)->refresh(); });
    root_->addWidget(wallet_ui::pageHeader(tr2(QStringLiteral("أرباحي"), QStringLiteral("My earnings")),
                                           [c] { wallet_ui::popOr(*c, QStringLiteral("home")); }, reload));
    // The one place that leads to rebuild() for this screen; the body stays null until the first
    // state arrives.
    di::bindTo<EarningsListState>(bindings_, container, earningsListControllerProvider, [this](const EarningsListState& s) { rebuild(s); });
}

// Draws the page anew from one state and keeps nothing of the old one. Loading returns early, so a
// list already on screen gives way to the progress view whenever the phase goes back to loading.
void EarningsScreen::rebuild(const EarningsListState& s) {
    di::ProviderContainer* c = &container_;
    if (s.phase == EarningsPhase::loading) return earningsReplace(root_, body_, wallet_ui::centredProgress());
    QVBoxLayout* col = nullptr;
    QWidget* page = wallet_ui::scrollPage(&col);
    // Tested before the general error, so a user without access gets the plain card and is not
    // invited to retry.
    if (s.isUnavailable()) {
        col->addWidget(earningsUnavailableCard());
    } else if (s.phase == EarningsPhase::error) {
        // Retry calls load(), while the header button calls refresh(); both reach the controller
        // through the provider at the time of the click.
        auto* m = new StateMessage(appIcon(AppIcon::wallet), EarningsL10n::error(s.errorCode),
                                   [c] { c->read(earningsListControllerProvider.notifier)->load(); });
        m->setObjectName(QStringLiteral("earningsError"));
        col->addWidget(m);
    } else {
        col->addWidget(earningsNotice());
        if (s.isEmpty()) {
            auto* e = new QWidget;
            auto* el = new QVBoxLayout(e);
            el->addWidget(wallet_ui::text(tr2(QStringLiteral("لا توجد أرباح بعد"), QStringLiteral("No earnings yet")), 15, 700));
            AppText* l = wallet_ui::text(tr2(QStringLiteral("ستظهر عمولاتك هنا عند توفّرها."), QStringLiteral("Your commission earnings will appear here.")), 13);
            l->setFallbackColor(AppText::ColorRole::textSecondary);
            el->addWidget(l);
            QWidget* card = wallet_ui::card(e);
            card->setObjectName(QStringLiteral("earningsEmpty"));
            col->addWidget(card);
        }
        // The loop draws the rows that drawnRows() yields, while the label after it is given the
        // full count, so the two belong together and must use the same list.
        for (const CommissionEarning& e : drawnRows(s.bundle.earnings)) {
            auto* inner = new QWidget;
            auto* il = new QVBoxLayout(inner);
            il->setContentsMargins(0, 0, 0, 0);
            auto* top = new QHBoxLayout;
            top->addWidget(wallet_ui::text(earningsReference(e), 13, 600), 1);
            top->addWidget(earningsStatusChip(e.status));
            // The chevron points towards the end of the reading direction: left in Arabic, right
            // in English. The direction is read once per rebuild.
            top->addWidget(new QLabel(layoutDirection() == Qt::RightToLeft ? QStringLiteral("‹") : QStringLiteral("›")));
            il->addLayout(top);
            il->addWidget(wallet_ui::text(earningAmountText(e), 16, 800));
            il->addWidget(wallet_ui::text(tr2(QStringLiteral("المصدر"), QStringLiteral("Source")) + QStringLiteral(": ") + EarningsL10n::source(e.source), 12));
            // The date line is left out when there is no date; a date that cannot be formatted is
            // shown as the raw text received.
            if (e.accruedAt)
                il->addWidget(wallet_ui::text(tr2(QStringLiteral("تاريخ الاستحقاق"), QStringLiteral("Accrued on")) + QStringLiteral(": ") +
                                              displayDateTimeOf(*e.accruedAt).value_or(*e.accruedAt), 12));
            AppCardOptions o;
            // The tap comes after this call has returned, when the earning being drawn may be
            // gone, so the closure takes a copy of the id and not a reference to the row.
            const QString id = e.id;
            o.onTap = [c, id] { wallet_ui::pushLocation(*c, AppRoutes::earningPath(id)); };
            auto* card = new AppCard(inner, o);
            card->setObjectName(QStringLiteral("earningCard_") + e.id);
            col->addWidget(card);
        }
        // A null label means that there is nothing to add below the drawn cards.
        if (QLabel* more = moreRowsLabel(std::size(s.bundle.earnings))) col->addWidget(more);
    }
    col->addStretch();
    earningsReplace(root_, body_, page);
}

// The controller belongs to this screen and to one id, unlike the list's shared provider, so
// opening another earning starts from a state of its own.
EarningDetailScreen::EarningDetailScreen(di::ProviderContainer& container, QString id, QWidget* parent)
    : QWidget(parent), container_(container) {
    setObjectName(QStringLiteral("EarningDetailScreen"));
    new ScreenHalo(this);
    root_ = new QVBoxLayout(this);
    root_->setContentsMargins(0, 0, 0, 0);
    di::ProviderContainer* c = &container;
    root_->addWidget(wallet_ui::pageHeader(tr2(QStringLiteral("تفاصيل الربح"), QStringLiteral("Earning details")),
                                           [c] { wallet_ui::popOr(*c, QStringLiteral("earnings")); }));
    controller_ = std::make_shared<EarningDetailController>(container.read(earningsRepositoryProvider), std::move(id));
    // The callback holds a plain pointer to the screen, which is why the returned handle is kept
    // for the destructor. The previous state is ignored, since each rebuild draws from the next
    // one alone.
    listener_ = controller_->addListener([this](const EarningDetailState&, const EarningDetailState& next) { rebuild(next); });
    // Draws the state the controller already has, so the page has a body before the first change
    // is announced.
    rebuild(controller_->state());
}

// The controller is held by shared pointer and may outlive the screen; without this removal a
// later change would call rebuild() on a destroyed object.
EarningDetailScreen::~EarningDetailScreen() { controller_->removeListener(listener_); }

// The same order as on the list page. A state that is neither loading nor an error but carries no
// detail leaves an empty page.
void EarningDetailScreen::rebuild(const EarningDetailState& s) {
    if (s.phase == EarningsPhase::loading) return earningsReplace(root_, body_, wallet_ui::centredProgress());
    QVBoxLayout* col = nullptr;
    QWidget* page = wallet_ui::scrollPage(&col);
    // This one code is taken out of the general error branch, because trying again would not give
    // the account access.
    if (s.phase == EarningsPhase::error && s.errorCode == QStringLiteral("earnings_not_authorized")) {
        col->addWidget(earningsUnavailableCard());
    } else if (s.phase == EarningsPhase::error) {
        // The retry button holds the controller weakly, so the message widget does not prolong its
        // life; after the controller is gone, a tap does nothing.
        std::weak_ptr<EarningDetailController> weak = controller_;
        auto* m = new StateMessage(appIcon(AppIcon::wallet), EarningsL10n::error(s.errorCode), [weak] {
            if (auto ctl = weak.lock()) ctl->load();
        });
        m->setObjectName(QStringLiteral("earningError"));
        col->addWidget(m);
    } else if (s.detail) {
        const CommissionEarning& e = s.detail->earning;
        col->addWidget(earningsNotice());
        auto* sum = new QWidget;
        auto* sl = new QVBoxLayout(sum);
        sl->setContentsMargins(0, 0, 0, 0);
        auto* top = new QHBoxLayout;
        top->addWidget(wallet_ui::text(earningsReference(e), 14, 800), 1);
        top->addWidget(earningsStatusChip(e.status));
        sl->addLayout(top);
        sl->addWidget(earningsDetailRow(tr2(QStringLiteral("المبلغ"), QStringLiteral("Amount")), earningAmountText(e)));
        sl->addWidget(earningsDetailRow(tr2(QStringLiteral("الحالة"), QStringLiteral("Status")), EarningsL10n::status(e.status)));
        sl->addWidget(earningsDetailRow(tr2(QStringLiteral("الدور"), QStringLiteral("Role")), EarningsL10n::role(e.role)));
        sl->addWidget(earningsDetailRow(tr2(QStringLiteral("المصدر"), QStringLiteral("Source")), EarningsL10n::source(e.source)));
        if (e.accruedAt)
            sl->addWidget(earningsDetailRow(tr2(QStringLiteral("تاريخ الاستحقاق"), QStringLiteral("Accrued on")),
                                            displayDateTimeOf(*e.accruedAt).value_or(*e.accruedAt)));
        col->addWidget(wallet_ui::card(sum));
        // The card appears solely when the detail yields a reason; the reasons of single steps are
        // shown with the history below.
        if (auto reason = s.detail->currentReason()) {
            auto* r = new QWidget;
            auto* rl = new QVBoxLayout(r);
            rl->setContentsMargins(0, 0, 0, 0);
            rl->addWidget(wallet_ui::text(tr2(QStringLiteral("السبب"), QStringLiteral("Reason")), 12, 700));
            rl->addWidget(wallet_ui::text(*reason, 13, 400, 8));
            QWidget* card = wallet_ui::card(r);
            card->setObjectName(QStringLiteral("earningReasonCard"));
            col->addWidget(card);
        }
        // Shown for approved alone, the status most easily mistaken for money already sent.
        if (e.status == EarningStatus::approved) {
            AppText* n = wallet_ui::text(tr2(QStringLiteral("الاعتماد قرار مراجعة ولا يعني تحويل أموال. تتم عملية الصرف بشكل منفصل."),
                                                                   QStringLiteral("Approval is a review decision — it does not move money. Disbursement is handled separately.")),
                                         12, 400, 3);
            n->setFallbackColor(AppText::ColorRole::textSecondary);
            QWidget* card = wallet_ui::card(n);
            card->setObjectName(QStringLiteral("earningApprovalNote"));
            col->addWidget(card);
        }
        if (!s.detail->history.empty()) {
            col->addWidget(wallet_ui::text(tr2(QStringLiteral("سجل الحالة"), QStringLiteral("Status history")), 15, 700));
            for (const EarningStatusChange& step : s.detail->history) {
                auto* h = new QWidget;
                auto* hl = new QVBoxLayout(h);
                hl->setContentsMargins(0, 0, 0, 0);
                auto* top2 = new QHBoxLayout;
                // A step without an earlier status, such as the first entry of a history, shows
                // the new status alone, with no arrow.
                if (step.fromStatus) {
                    // "from → to", the arrow drawn from the icon set along the reading direction.
                    auto* title = new QLabel;
                    // The font is set by hand because this is a plain QLabel; 13 pixels in bold
                    // matches the 13 and 700 of the text in the other branch, so both kinds of
                    // step look alike.
                    QFont f = title->font();
                    f.setPixelSize(13);
                    f.setWeight(QFont::Bold);
                    title->setFont(f);
                    // The inline arrow needs rich text, and from then on the label reads its
                    // content as HTML, so both status words are escaped before they are joined
                    // with it.
                    title->setTextFormat(Qt::RichText);
                    title->setText(EarningsL10n::status(*step.fromStatus).toHtmlEscaped() + QStringLiteral("&nbsp;") +
                                   symbols::inlineIcon(layoutDirection() == Qt::RightToLeft ? u"arrow_back" : u"arrow_forward") +
                                   QStringLiteral("&nbsp;") + EarningsL10n::status(step.toStatus).toHtmlEscaped());
                    top2->addWidget(title, 1);
                } else {
                    top2->addWidget(wallet_ui::text(EarningsL10n::status(step.toStatus), 13, 700), 1);
                }
                // The time is optional for each step and, like the dates above, falls back to the
                // raw text when it cannot be formatted.
                if (step.changedAt) {
                    AppText* at = wallet_ui::text(displayDateTimeOf(*step.changedAt).value_or(*step.changedAt), 11);
                    at->setFallbackColor(AppText::ColorRole::textMuted);
                    top2->addWidget(at);
                }
                hl->addLayout(top2);
                if (step.reason) hl->addWidget(wallet_ui::text(*step.reason, 12, 400, 6));
                col->addWidget(wallet_ui::card(h, 12));
            }
        }
    }
    // The stretch takes up the spare height, so that a short page keeps its cards at the top
    // instead of spreading them.
    col->addStretch();
    earningsReplace(root_, body_, page);
}

// Creates the list controller on which the list screen, its reload button and its retry button all
// rely.
const di::StateNotifierProvider<EarningsListController> earningsListControllerProvider{
    "earningsListControllerProvider",
    [](di::Ref& ref) {
        // The value is not used; watching it ties the controller to the user id, so a change of
        // user creates a new controller instead of keeping the earnings of the former one.
        ref.watch(walletUserIdProvider);
        return std::make_shared<EarningsListController>(ref.watch(earningsRepositoryProvider));
    },
    true};
