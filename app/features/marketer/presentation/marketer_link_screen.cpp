/*
 * Runs a marketer's link visit from the first show to the page that replaces it. showEvent starts
 * open() once; open() sends the token to the repository, looks up the seller's slug when the visit
 * names a template, and lets marketerVisitTarget choose the address. The navigator then swaps this
 * page for the target. With no target, or after an exception, fail() turns body_ from the opening
 * state to the one with the home button.
 */
#include "app/features/marketer/presentation/marketer_link_screen.h"

#include <QLabel>
#include <QPainter>
#include <QShowEvent>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "app/core/di/live_container.h"
#include "app/core/di/provider_container.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/router/app_router.h"
#include "app/core/router/app_routes.h"
#include "app/core/router/location_uri.h"
#include "app/core/router/router_provider.h"
#include "app/core/theme/app_colors.h"
#include "app/core/widgets/app_filled_button.h"
#include "app/core/widgets/app_spinner.h"
#include "app/core/widgets/app_symbols.h"
#include "app/core/widgets/app_text.h"
#include "app/core/widgets/domain_panels.h"
#include "app/features/marketer/marketer_providers.h"

namespace marketer {

namespace {

// Keeps a reference to the container and looks the router up on each move, so it must not be used
// after the container is gone.
class RouterMarketerVisitNav : public MarketerVisitNav {
public:
    explicit RouterMarketerVisitNav(di::ProviderContainer& c) : container_(c) {}
    void replace(const QString& location) override {
        AppRouter* r = router();
        if (!r) return;
        // Opened over another page: the visit page gives way; opened alone: the target is the stack.
        if (!r->canPop()) {
            r->go(location);
            return;
        }
        // Pop before push, so that Back from the target does not return to the visit page: home,
        // visit becomes home, target.
        r->pop();
        r->push(location);
    }
    void go(const QString& location) override {
        if (AppRouter* r = router()) r->go(location);
    }

private:
    AppRouter* router() const {
        // Checks exists() first, so a container without a router gives null and both moves do
        // nothing.
        if (!container_.exists(goRouterProvider)) return nullptr;
        return container_.read(goRouterProvider).get();
    }
    di::ProviderContainer& container_;
};

// The page's own ground, dark in both looks.
class MarketerVisitGround : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), QColor::fromRgba(AppColors::palette().background));
    }
};

// Stacks top, text and an optional action in the middle of the page. The new box takes the widgets
// over through its layout; action may be null.
QWidget* marketerVisitState(QWidget* top, QWidget* text, QWidget* action, const QString& name) {
    auto* box = new QWidget;
    box->setObjectName(name);
    auto* col = new QVBoxLayout(box);
    col->setContentsMargins(32, 0, 32, 0);
    col->setSpacing(16);
    col->addStretch();
    col->addWidget(top, 0, Qt::AlignHCenter);
    // The text may not grow in height, so the spare room goes to the two stretches and the group
    // stays together.
    text->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    col->addWidget(text);
    if (action) col->addWidget(action, 0, Qt::AlignHCenter);
    col->addStretch();
    col->addSpacing(56);  // centred on the window, not under the bar
    return box;
}

}  // namespace

std::shared_ptr<MarketerVisitNav> routerMarketerVisitNav(di::ProviderContainer& container) {
    return std::make_shared<RouterMarketerVisitNav>(container);
}

// For template "t1" and slug "shop" this gives the showroom of "shop" with offer=t1. With a
// missing or empty slug the template is passed over, and the reel is used if isReel holds and
// itemId is not empty.
std::optional<QString> marketerVisitTarget(const std::optional<QString>& templateId, const std::optional<QString>& sellerSlug,
                                           bool isReel, const QString& itemId) {
    // The showroom first: a visit naming both a template with a seller and a reel opens the showroom.
    if (templateId && sellerSlug && !sellerSlug->isEmpty())
        return location_uri::withQuery(AppRoutes::publicShowroomPath(*sellerSlug), {{QStringLiteral("offer"), *templateId}});
    if (isReel && !itemId.isEmpty()) return AppRoutes::reelsByIdPath(itemId);
    return std::nullopt;
}

MarketerLinkScreen::MarketerLinkScreen(di::ProviderContainer& c, QString token, QWidget* parent)
    : QWidget(parent), container_(&c), token_(std::move(token)) {
    setObjectName(QStringLiteral("marketerLinkScreen"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* ground = new MarketerVisitGround;
    outer->addWidget(ground);
    auto* col = new QVBoxLayout(ground);
    col->setContentsMargins(0, 0, 0, 0);
    auto* bar = new QWidget;  // the empty top bar
    // Same 56 px as the spacing at the foot of marketerVisitState; change the two together or the
    // text leaves the centre of the window.
    bar->setFixedHeight(56);
    col->addWidget(bar);
    body_ = new QStackedWidget;
    col->addWidget(body_, 1);

    auto* opening = domain_look::text(tr2(QStringLiteral("نفتح العرض…"), QStringLiteral("Opening the offer…")), 15, 500, 2, domain_look::textSecondary());
    opening->setAlignment(Qt::AlignHCenter);
    // Added first, so it is page 0 and shows from the start. The failed state below must stay page
    // 1, which fail() selects by number.
    body_->addWidget(marketerVisitState(new AppSpinner, opening, nullptr, QStringLiteral("marketerVisitOpening")));

    auto* tag = new QLabel;
    symbols::setGlyph(tag, u"local_offer", 56);
    tag->setStyleSheet(QStringLiteral("QLabel { color: %1; }").arg(domain_look::textSecondary().name()));
    auto* gone = domain_look::text(tr2(QStringLiteral("هذا العرض لم يعد متاحًا."), QStringLiteral("This offer is no longer available.")), 16, 600, 3,
                                   domain_look::textMain());
    gone->setAlignment(Qt::AlignHCenter);
    auto* home = new AppFilledButton(QIcon(), tr2(QStringLiteral("إلى الرئيسية"), QStringLiteral("Go home")));
    home->setObjectName(QStringLiteral("marketerVisitHome"));
    // The navigator is read at the click, from the same provider open() uses, so an override of it
    // covers both moves.
    connect(home, &QAbstractButton::clicked, this, [this] { container_->read(marketerVisitNavProvider)->go(QStringLiteral("/home")); });
    body_->addWidget(marketerVisitState(tag, gone, home, QStringLiteral("marketerVisitFailed")));
}

void MarketerLinkScreen::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A page hidden and shown again gets another show event; the flag keeps that from recording a
    // second visit.
    if (started_) return;
    started_ = true;
    // Once, after the first frame is drawn.
    QPointer<MarketerLinkScreen> self = this;
    QTimer::singleShot(0, this, [self] {
        if (!self) return;
        // The task object is dropped here and the coroutine runs on by itself, which is why open()
        // guards its own lifetime.
        auto t = self->open();
        Q_UNUSED(t);
    });
}

void MarketerLinkScreen::fail() {
    failed_ = true;
    body_->setCurrentIndex(1);
}

QCoro::Task<void> MarketerLinkScreen::open() {
    // The page can be closed during either await. Members are therefore read before the first one,
    // and self is checked before fail() or a move.
    QPointer<MarketerLinkScreen> self = this;
    di::ProviderContainer* c = container_;
    const std::shared_ptr<MarketerVisitNav> nav = c->read(marketerVisitNavProvider);
    const di::LiveContainer live(c);
    try {
        auto visiting = c->read(marketerRepositoryProvider)->visit(token_.trimmed());
        const MarketerVisit visit = co_await std::move(visiting);
        // The container is needed again for the slug lookup, so the run ends if it went away
        // during the visit call.
        if (!live) co_return;
        std::optional<QString> slug;
        if (visit.templateId) {
            const MarketerOfferSellerSlug lookup = c->read(marketerOfferSellerSlugProvider);
            auto reading = lookup(c, *visit.templateId);
            slug = co_await std::move(reading);
        }
        if (!self) co_return;
        // An address ends the run here. No address falls out of the try block to fail(), the same
        // end as an exception.
        if (const std::optional<QString> to = marketerVisitTarget(visit.templateId, slug, visit.isReel(), visit.itemId)) {
            nav->replace(*to);
            co_return;
        }
    } catch (...) {
        // The visit or the template read failed: nothing is retried.
        if (!self) co_return;
    }
    self->fail();
}

}  // namespace marketer

// Built from the container that reads it, so the navigator moves that container's own router.
const di::Provider<std::shared_ptr<marketer::MarketerVisitNav>> marketerVisitNavProvider{
    "marketerVisitNavProvider", [](di::Ref& ref) { return marketer::routerMarketerVisitNav(ref.container()); }};
