/*
 * Builds the merchant's home page and keeps it in step with merchantStatsProvider. The binding
 * made in the constructor sends each state of the stats to apply(), which swaps one widget in the
 * column between progress, content and error. Buttons and the refresh shortcut never redraw
 * anything themselves: they invalidate providers, and the new state comes back through apply().
 * The escrow block follows its own provider, so its failure leaves the rest of the page standing.
 */
#include "app/features/merchant/home/presentation/merchant_home_screen.h"

#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QVBoxLayout>

#include "app/core/di/live_container.h"
#include "app/core/di/provider_container.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/widgets/app_symbols.h"
#include "app/core/widgets/app_text.h"
#include "app/core/widgets/domain_panels.h"
#include "app/core/widgets/icon_label_button.h"
#include "app/features/merchant/books/data/merchant_repository.h"
#include "app/features/merchant/books/presentation/books_rules.h"
#include "app/features/merchant/books/presentation/books_widgets.h"
#include "app/features/merchant/books/presentation/brief_card.h"
#include "app/features/merchant/domain/merchant_records.h"
#include "app/features/merchant/home/domain/home_rules.h"
#include "app/features/merchant/home/presentation/home_blocks.h"
#include "app/features/merchant/presentation/home/merchant_visits_card.h"
#include "app/features/workspaces/presentation/controllers/workspace_controller.h"
#include "app/features/workspaces/presentation/widgets/domain_billing_sheets.h"
#include "app/core/widgets/flow_layout.h"
#include "app/features/workspaces/presentation/widgets/workspace_scaffold.h"
#include "app/features/workspaces/presentation/widgets/workspace_ui.h"

namespace merchant_home {

namespace {

// An exception_ptr can only be examined by rethrowing it. A MerchantDataException with code
// "not_found" gives true; another code such as "unavailable", another exception type or a null
// pointer gives false, and nothing escapes.
bool homeIsNotFound(std::exception_ptr error) {
    try {
        if (error) std::rethrow_exception(error);
    } catch (const MerchantDataException& e) {
        return e.code() == u"not_found";
    } catch (...) {
    }
    return false;
}

QWidget* homeEscrowSection(di::ProviderContainer& c) {
    return new BooksAsyncSection<EscrowSummary>(c, merchantEscrowProvider, [](const di::AsyncValue<EscrowSummary>& v) -> QWidget* {
        // The order of the tests matters. A settled error wins even if older data is present,
        // while a reload with data falls through and keeps showing it. With neither a settled
        // error nor data, progress is shown, so data() is read only when there is some.
        if (v.hasError() && !v.isLoading()) {
            AppText* t = domain_look::text(tr2(QStringLiteral("تعذّر عرض مالك المحجوز الآن."), QStringLiteral("Your held money could not be shown right now.")),
                                           13, 400, 2, domain_look::textMuted());
            t->setObjectName(QStringLiteral("merchantEscrowFailed"));
            return t;
        }
        if (!v.hasData()) {
            auto* w = books_ui::progress(QStringLiteral("merchantEscrowLoading"));
            w->setContentsMargins(0, 20, 0, 20);
            return w;
        }
        return escrowBlock(*v.data());
    });
}

}  // namespace

MerchantHomeBody::MerchantHomeBody(di::ProviderContainer& c, QWidget* parent) : QWidget(parent), container_(c) {
    setObjectName(QStringLiteral("merchantHomeBody"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    // scrollPage hands back the page's layout through column_, so this has to come before anything
    // is added to it.
    QScrollArea* scroll = workspace_ui::scrollPage(&column_, this);
    column_->setContentsMargins(16, 16, 16, 16);
    column_->setSpacing(16);
    outer->addWidget(scroll);
    // Can be null, hence the checks here and in apply(). The actions stay hidden until the first
    // load has ended.
    quickActions_ = WorkspaceQuickActions::ofActive(c, 20);
    if (quickActions_) {
        column_->addWidget(quickActions_);
        quickActions_->hide();
    }
    column_->addStretch(1);
    // The desktop's pull-to-refresh.
    auto* reload = new QShortcut(QKeySequence::Refresh, this);
    connect(reload, &QShortcut::activated, this, [this] { refresh(); });
    // Bound last, because apply() works on column_ and quickActions_, which must be set up by
    // then.
    di::bindTo<di::AsyncValue<MerchantStats>>(bindings_, c, merchantStatsProvider, [this](const di::AsyncValue<MerchantStats>& v) { apply(v); });
}

// Invalidates the stats together with the escrow and visits data, as those sections load
// separately and would not follow the stats.
void MerchantHomeBody::refresh() {
    container_.invalidate(merchantStatsProvider);
    container_.invalidate(merchantEscrowProvider);
    container_.invalidate(merchantVisitsProvider);
}

// Takes each state of the stats and decides whether the page must change at all. On the first load
// nothing is shown yet, so progress goes in; later loading states return early.
void MerchantHomeBody::apply(const di::AsyncValue<MerchantStats>& v) {
    // A reload keeps what is shown until it ends.
    if (v.isLoading() && shown_) return;
    // An error outranks data: a failed reload that still carries the old figures shows the error
    // page.
    const bool figures = v.hasData() && !v.hasError();
    // The same figures again (the money views refreshed while nothing of the store changed):
    // the page stays as it is, with whatever control is under a press.
    if (figures && shown_ && shownStats_ == *v.data()) return;
    QWidget* next = nullptr;
    if (figures) next = content(*v.data());
    else if (v.hasError()) next = errorView(v.error());
    else next = books_ui::progress(QStringLiteral("merchantHomeLoading"));
    // Cleared on failure, so that when a retry brings back the same figures they differ from the
    // empty value and the content replaces the error page. If the old figures were kept, the
    // equality test above would leave the error standing.
    shownStats_ = figures ? std::optional<MerchantStats>(*v.data()) : std::nullopt;
    // A retry or the set-up button may be what asked for this: the old one goes on a later turn.
    workspace_ui::replaceAt(column_, shown_, next);
    // under the figures or the failure, not under the first load's progress
    if (quickActions_) quickActions_->setVisible(figures || v.hasError());
}

// Builds the whole page anew from one set of figures. The header, net card and tiles are plain
// snapshots of stats, while the sections given container_ can read their own data. The widget has
// no parent yet; apply() puts it in the column.
QWidget* MerchantHomeBody::content(const MerchantStats& stats) {
    auto* w = new QWidget;
    w->setObjectName(QStringLiteral("merchantHomeContent"));
    auto* col = new QVBoxLayout(w);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(16);
    col->addWidget(storeHeader(stats));
    col->addWidget(new FirstDealCard(container_, stats));
    col->addWidget(new MerchantVisitsCard(container_));
    col->addWidget(homeEscrowSection(container_));
    col->addWidget(makeMerchantBriefCard(container_));
    AppText* glance = domain_look::text(tr2(QStringLiteral("نظرة سريعة"), QStringLiteral("At a glance")), 16, 800, 1, QColor::fromRgba(domain_look::kGold));
    col->addWidget(glance);
    col->addWidget(netCard(stats.monthNetProfitMinor, tr2(QStringLiteral("صافي هذا الشهر"), QStringLiteral("Net this month"))));
    auto* tiles = new QWidget;
    tiles->setObjectName(QStringLiteral("merchantStatTiles"));
    auto* flow = new FlowLayout(tiles, 8);
    for (const StatTile& t : statTiles(stats)) flow->addWidget(statTile(t.label, t.value));
    col->addWidget(tiles);
    return w;
}

// Offers one way out, depending on the cause: a missing store leads to set-up, since asking again
// would not create one, and any other failure gets a retry.
QWidget* MerchantHomeBody::errorView(std::exception_ptr error) {
    auto* w = new QWidget;
    w->setObjectName(QStringLiteral("merchantHomeError"));
    auto* col = new QVBoxLayout(w);
    col->setContentsMargins(0, 24, 0, 0);
    col->setSpacing(12);
    const bool noStore = homeIsNotFound(error);
    AppText* t = domain_look::text(books::loadFailureText(error), 14, 500, 4, domain_look::textSecondary());
    t->setAlignment(Qt::AlignCenter);
    col->addWidget(t);
    if (noStore) {
        auto* b = new IconLabelButton(QStringLiteral("add_business"), tr2(QStringLiteral("أنشئ متجرك"), QStringLiteral("Create your store")));
        b->setObjectName(QStringLiteral("merchantSetupOpen"));
        b->setMinimumHeight(42);
        b->setDefault(true);
        connect(b, &QPushButton::clicked, this, [this] { openStoreSetup(); });
        col->addWidget(b, 0, Qt::AlignHCenter);
    } else {
        auto* b = new QPushButton(tr2(QStringLiteral("إعادة المحاولة"), QStringLiteral("Retry")));
        b->setObjectName(QStringLiteral("merchantHomeRetry"));
        b->setFlat(true);
        // Only the stats are invalidated, because the escrow and visits sections are created in
        // content() and are not part of the error page.
        connect(b, &QPushButton::clicked, this, [this] { container_.invalidate(merchantStatsProvider); });
        col->addWidget(b, 0, Qt::AlignHCenter);
    }
    return w;
}

// Waits for the set-up sheet and reloads the stats only if a store was created; cancelling leaves
// the error page as it is.
QCoro::Task<void> MerchantHomeBody::openStoreSetup() {
    QPointer<MerchantHomeBody> self(this);
    // The container is copied out of the member first, because the page may be destroyed during
    // the wait. After it, only locals are used.
    di::ProviderContainer* c = &container_;
    const di::LiveContainer live(c);
    auto t = showStoreSetupSheet(this, *c);
    const bool created = co_await std::move(t);
    // The stats live for the run, so the page reloads into its content even if it went.
    if (created) live.invalidate(merchantStatsProvider);
}

// Wraps the body in the workspace frame. No parent is passed, so the caller has to place the
// returned page.
QWidget* makeMerchantHomeScreen(di::ProviderContainer& c) {
    WorkspaceScaffoldOptions frame;
    frame.title = tr2(QStringLiteral("نشاطي"), QStringLiteral("Business"));
    frame.body = new MerchantHomeBody(c);
    frame.currentKey = QStringLiteral("merchant.home");
    auto* page = new WorkspaceScaffold(c, frame);
    page->setObjectName(QStringLiteral("merchantHomeScreen"));
    return page;
}

}  // namespace merchant_home
