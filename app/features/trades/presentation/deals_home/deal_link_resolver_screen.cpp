/*
 * Takes the token of an invitation link, fetches the summary of the deal behind it and lets the
 * user join. The constructor builds three stacked pages and starts resolve() from the event loop;
 * resolve() fills either error_ or summary_, and render() picks the page from those two. join()
 * then sends the token and emits openDeal when a deal page can be opened. The screen does no
 * navigation itself: buildDealLinkResolverScreen connects its signals to the router. Both
 * coroutines can outlive the widget, so they check a QPointer after each wait before they touch a
 * member.
 */
#include "app/features/trades/presentation/deals_home/deal_link_resolver_screen.h"

#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "app/core/di/provider_container.h"
#include "app/core/router/app_router.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/widgets/app_snack.h"
#include "app/core/widgets/gold_cta_button.h"
#include "app/features/trades/data/trades_providers.h"
#include "app/features/trades/domain/deal_lists_rules.h"
#include "app/features/trades/presentation/deals_home/deal_page_nav.h"
#include "app/features/trades/presentation/widgets/trade_label.h"
#include "app/core/widgets/app_symbols.h"

// The token is trimmed once here, so a link copied with blanks around it is checked and sent
// without them.
DealLinkResolverScreen::DealLinkResolverScreen(di::ProviderContainer& container, QString token, QWidget* parent)
    : QWidget(parent), container_(container), token_(token.trimmed()) {
    setObjectName(QStringLiteral("DealLinkResolverScreen"));
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(16, 12, 16, 16);
    auto* title = new QLabel(tr2(QStringLiteral("فتح الصفقة"), QStringLiteral("Open the deal")));
    QFont f = title->font();
    f.setPixelSize(18);
    f.setWeight(QFont::ExtraBold);
    title->setFont(f);
    root->addWidget(title);
    body_ = new QStackedWidget;
    auto* loading = new QProgressBar;
    // An equal minimum and maximum turn the bar into a busy indicator with no percentage.
    loading->setRange(0, 0);
    auto* errorPage = new QWidget;
    auto* el = new QVBoxLayout(errorPage);
    el->addStretch();
    errorText_ = new QLabel;
    errorText_->setObjectName(QStringLiteral("dealLinkError"));
    errorText_->setWordWrap(true);
    errorText_->setAlignment(Qt::AlignCenter);
    // The broken link reads as the page's one message: a large mark, the reason, the way on.
    el->setSpacing(16);
    auto* broken = new QLabel;
    symbols::setGlyph(broken, u"link_off", 64);
    el->addWidget(broken, 0, Qt::AlignHCenter);
    QFont ef = errorText_->font();
    ef.setPixelSize(17);
    ef.setWeight(QFont::DemiBold);
    errorText_->setFont(ef);
    el->addWidget(errorText_);
    auto* mine = new QPushButton(tr2(QStringLiteral("صفقاتي"), QStringLiteral("My deals")));
    mine->setObjectName(QStringLiteral("dealLinkMyDeals"));
    styleAsGoldButton(mine);
    mine->setMinimumSize(220, 48);
    connect(mine, &QPushButton::clicked, this, &DealLinkResolverScreen::goHome);
    el->addWidget(mine, 0, Qt::AlignHCenter);
    el->addStretch();
    auto* joinPage = new QWidget;
    join_ = new QVBoxLayout(joinPage);
    // The order of these three calls fixes the page numbers render() uses: 0 loading, 1 error, 2
    // invitation.
    body_->addWidget(loading);
    body_->addWidget(errorPage);
    body_->addWidget(joinPage);
    root->addWidget(body_, 1);
    render();
    QPointer<DealLinkResolverScreen> self(this);
    // Started from the event loop, so the constructor has returned and the caller has connected
    // the signals before any result arrives.
    QTimer::singleShot(0, this, [self] {
        if (self) self->resolve();
    });
}

// Ends with either error_ or summary_ set, then renders. The early return for a malformed token
// sends nothing.
QCoro::Task<void> DealLinkResolverScreen::resolve() {
    QPointer<DealLinkResolverScreen> self(this);
    // Only a token of the share link's own characters reaches a request path.
    if (token_.isEmpty() || !deal_lists::isWellFormedShareToken(token_)) {
        error_ = tr2(QStringLiteral("رابط الدعوة غير صالح."), QStringLiteral("This invitation link is not valid."));
        render();
        co_return;
    }
    const QString expired = tr2(QStringLiteral("الصفقة غير موجودة أو انتهت صلاحيّة الرابط."), QStringLiteral("The deal does not exist, or the link has expired."));
    // The shared pointer is held in the coroutine, so the repository stays alive through the wait
    // even if the screen is closed meanwhile.
    std::shared_ptr<DealV2Repository> repo = container_.read(dealV2RepositoryProvider);
    try {
        auto fetch = repo->fetchShareSummary(token_);
        json::Object summary = co_await std::move(fetch);
        if (!self) co_return;
        summary_ = std::move(summary);
    } catch (...) {
        // Whatever the fetch throws leads to the same text, so a failed connection reads like an
        // expired link.
        if (!self) co_return;
        error_ = expired;
    }
    render();
}

// Does nothing before the summary is there or while a join is running. joining_ is set before the
// first wait, so a second press in the meantime returns at once and sends no second request.
QCoro::Task<void> DealLinkResolverScreen::join() {
    if (joining_ || !summary_) co_return;
    QPointer<DealLinkResolverScreen> self(this);
    joining_ = true;
    render();
    // Taken before the request, because the error branch below may need it to open the deal.
    const std::optional<QString> summaryTrade = deal_lists::ShareInvitation::of(*summary_).tradeId;
    std::shared_ptr<DealV2Repository> repo = container_.read(dealV2RepositoryProvider);
    try {
        auto task = repo->joinByShareToken(token_);
        const QString id = co_await std::move(task);
        if (!self) co_return;
        // A receiver may close this screen, so nothing is touched after the signal. joining_ stays
        // true on success, which keeps the buttons disabled while the page is being replaced.
        Q_EMIT openDeal(id);
        co_return;
    } catch (const DealV2Exception& e) {
        if (!self) co_return;
        // The server refuses this step for the deal's present state. If the summary names the
        // deal, its page is opened instead of showing an error; without an id the code falls
        // through to the message below.
        if (e.code() == QStringLiteral("INVALID_TRANSITION") && summaryTrade) {
            Q_EMIT openDeal(*summaryTrade);
            co_return;
        }
        // Reset before render(), which reads it to enable the buttons again for another try.
        joining_ = false;
        render();
        showAppSnack(this, deal_lists::joinErrorMessage(e.code()));
    } catch (...) {
        if (!self) co_return;
        joining_ = false;
        render();
        showAppSnack(this, tr2(QStringLiteral("تعذّر الانضمام للصفقة."), QStringLiteral("You could not be joined to the deal.")));
    }
}

// The error is tested first, so it wins over a summary; with neither set the screen is still
// loading. The invitation page is rebuilt from nothing on each call, which is how the button text
// and state follow joining_.
void DealLinkResolverScreen::render() {
    if (error_) {
        errorText_->setText(*error_);
        body_->setCurrentIndex(1);
        return;
    }
    if (!summary_) {
        body_->setCurrentIndex(0);
        return;
    }
    body_->setCurrentIndex(2);
    while (QLayoutItem* item = join_->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            // Deletion has to wait: render() can run inside the click of the join button, and
            // deleting that button at once would destroy the sender during its own signal. Until
            // the event loop deletes them, hiding keeps the old widgets from showing under the new
            // ones.
            w->hide();
            w->deleteLater();
        }
        // takeAt() hands the layout item to the caller, and deleting it does not delete the
        // widget. The stretch at the end has no widget, hence the test above.
        delete item;
    }
    const deal_lists::ShareInvitation s = deal_lists::ShareInvitation::of(*summary_);
    const auto add = [this](const QString& text, bool bold = false) {
        QLabel* l = tradeLabel(text, bold);
        join_->addWidget(l);
        return l;
    };
    add(tr2(QStringLiteral("لديك دعوة لصفقة"), QStringLiteral("You have a deal invitation")), true);
    if (!s.headline.isEmpty()) add(s.headline, true);
    if (s.description) add(*s.description);
    add(tr2(QStringLiteral("المبلغ: "), QStringLiteral("Amount: ")) + s.amount)->setObjectName(QStringLiteral("dealLinkAmount"));
    if (s.role) add(tr2(QStringLiteral("دورك في الصفقة: "), QStringLiteral("Your role in the deal: ")) + *s.role);
    if (s.fee) add(tr2(QStringLiteral("رسوم إلغاء المشتري قبل التسليم: "), QStringLiteral("Buyer's cancellation fee before delivery: ")) + *s.fee);
    add(tr2(QStringLiteral("الانضمام لا يعني القبول: بعده تراجع كل التفاصيل ثم تقبل الصفقة أو تعدّلها أو ترفضها."),
            QStringLiteral("Joining is not accepting: afterwards you review every detail, then accept the deal, amend it, or reject it.")));
    auto* joinButton = new QPushButton(joining_ ? tr2(QStringLiteral("جاري الانضمام"), QStringLiteral("Joining…"))
                                                : tr2(QStringLiteral("انضمام ومراجعة الصفقة"), QStringLiteral("Join and review the deal")));
    joinButton->setObjectName(QStringLiteral("dealLinkJoin"));
    joinButton->setEnabled(!joining_);
    // The returned task is dropped; the coroutine goes on by itself and reports through signals or
    // a snack.
    connect(joinButton, &QPushButton::clicked, this, [this] { join(); });
    join_->addWidget(joinButton);
    auto* later = new QPushButton(tr2(QStringLiteral("ليس الآن — يمكنك فتح الرابط مرة أخرى في أي وقت"),
                                      QStringLiteral("Not now — you can open the link again at any time")));
    later->setObjectName(QStringLiteral("dealLinkNotNow"));
    later->setFlat(true);
    later->setEnabled(!joining_);
    connect(later, &QPushButton::clicked, this, &DealLinkResolverScreen::goHome);
    join_->addWidget(later);
    join_->addStretch();
}

// The connections keep a pointer to the container, so it must outlive the screen. Without a router
// both signals lead nowhere.
QWidget* buildDealLinkResolverScreen(di::ProviderContainer& container, const QString& token) {
    auto* screen = new DealLinkResolverScreen(container, token);
    di::ProviderContainer* c = &container;
    QObject::connect(screen, &DealLinkResolverScreen::openDeal, screen, [c](const QString& id) {
        deal_nav::replaceNamed(deal_nav::routerOf(*c), QStringLiteral("trade-detail"), {{QStringLiteral("tradeId"), id}});
    });
    QObject::connect(screen, &DealLinkResolverScreen::goHome, screen, [c] {
        if (AppRouter* r = deal_nav::routerOf(*c)) r->goNamed(QStringLiteral("trades"));
    });
    return screen;
}
