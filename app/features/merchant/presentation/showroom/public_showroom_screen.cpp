/*
 * Builds two pages: a seller's showroom, and the short stop that turns an offer link into one. The
 * showroom lays out its widgets once and then redraws through apply() from what
 * publicShowroomProvider reports, switching a stack between spinner, failure and content. An
 * offering named by the link becomes a key there, and openPendingOffers() opens its sheet once the
 * page is visible. The link page fetches the deal behind its id and asks the navigator to replace
 * it with the showroom's location, carrying that id as the offer query.
 */
#include "app/features/merchant/presentation/showroom/public_showroom_screen.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/core/di/provider_container.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/network/image_cache.h"
#include "app/core/router/app_routes.h"
#include "app/core/router/location_uri.h"
#include "app/core/widgets/app_symbols.h"
#include "app/features/auth/presentation/controllers/auth_controller.h"
#include "app/features/merchant/data/merchant_store_providers.h"
#include "app/features/merchant/presentation/showroom/offerings_list.h"
#include "app/features/merchant/presentation/showroom/showroom_nav.h"
#include "app/features/merchant/presentation/showroom/showroom_sheets.h"
#include "app/features/merchant/presentation/showroom/showroom_widgets.h"
#include "app/features/profile/reputation/presentation/showrooms_screen.h"

using namespace showroom;

namespace {

// The action is optional: with an empty function no button is made and the action text goes
// unused. The key names the page and, with a suffix, its button, so "showroomFailed" also gives
// "showroomFailedAction".
QWidget* showroomCentered(const QString& message, const QString& action, std::function<void()> onAction, const char* key) {
    auto* page = new QWidget;
    page->setObjectName(QString::fromLatin1(key));
    auto* col = new QVBoxLayout(page);
    col->addStretch();
    auto* icon = new QLabel;
    symbols::setGlyph(icon, u"storefront", 56);
    icon->setAlignment(Qt::AlignCenter);
    setTextColor(icon, toneColor(page, Tone::muted));
    col->addWidget(icon);
    auto* text = label(message, 14);
    text->setAlignment(Qt::AlignCenter);
    setTextColor(text, toneColor(page, Tone::muted));
    col->addWidget(text);
    if (onAction) {
        auto* button = new QPushButton(action);
        button->setObjectName(QString::fromLatin1(key) + QStringLiteral("Action"));
        button->setFlat(true);
        // The page is the connection's context, so the handler goes away together with the page.
        QObject::connect(button, &QPushButton::clicked, page, std::move(onAction));
        col->addWidget(button, 0, Qt::AlignHCenter);
    }
    col->addStretch();
    return page;
}

QWidget* showroomSpinner() {
    auto* page = new QWidget;
    auto* col = new QVBoxLayout(page);
    auto* bar = new QProgressBar;
    // A range of 0 to 0 makes Qt draw a busy indicator instead of a percentage.
    bar->setRange(0, 0);
    bar->setTextVisible(false);
    bar->setFixedWidth(120);
    col->addStretch();
    col->addWidget(bar, 0, Qt::AlignHCenter);
    col->addStretch();
    return page;
}

}  // namespace

// The widgets are built first and the provider is bound last, because apply() writes to the title,
// header, list, footer and stack. The clock starts as the system time and can be swapped through
// setClock().
PublicShowroomScreen::PublicShowroomScreen(di::ProviderContainer& container, QString slug, QString status, QString offer, QWidget* parent)
    : QWidget(parent),
      container_(container),
      slug_(std::move(slug)),
      status_(std::move(status)),
      offer_(std::move(offer)),
      now_([] { return QDateTime::currentDateTime(); }) {
    setObjectName(QStringLiteral("PublicShowroomScreen"));
    pictures_ = new PictureSource(container_.read(imageCacheProvider), this);
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);

    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(8, 8, 16, 8);
    back_ = new QToolButton;
    // Asked here just to name the button; leave() asks again at the click, so the way out follows
    // the history of that moment.
    const bool canGoBack = container_.read(showroomNavProvider)->canGoBack();
    // A showroom opened from a link with nothing beneath it leads home.
    back_->setObjectName(canGoBack ? QStringLiteral("showroomBack") : QStringLiteral("showroomHome"));
    back_->setToolTip(tr2(QStringLiteral("رجوع"), QStringLiteral("Back")));
    symbols::setGlyph(back_, symbols::backName(layoutDirection()), 24);
    connect(back_, &QToolButton::clicked, this, &PublicShowroomScreen::leave);
    bar->addWidget(back_);
    title_ = label(QString(), 18, true);
    title_->setObjectName(QStringLiteral("showroomTitle"));
    title_->setWordWrap(false);
    bar->addWidget(title_, 1);
    root->addLayout(bar);

    // The order of the pages is a contract with apply(), which picks them by index: 0 is the
    // spinner, 1 the failure page with its retry, 2 the loaded showroom.
    body_ = new QStackedWidget;
    body_->addWidget(showroomSpinner());
    body_->addWidget(showroomCentered(tr2(QStringLiteral("أنشئ متجرك أولًا ليظهر معرضك."), QStringLiteral("Create your store first and your showroom appears.")),
                                      tr2(QStringLiteral("إعادة المحاولة"), QStringLiteral("Retry")), [this] { refresh(); }, "showroomFailed"));
    auto* loaded = new QWidget;
    auto* col = new QVBoxLayout(loaded);
    col->setContentsMargins(16, 0, 16, 8);
    header_ = new QVBoxLayout;
    col->addLayout(header_);
    auto* heading = label(tr2(QStringLiteral("المعروضات"), QStringLiteral("Offerings")), 16, true);
    col->addWidget(heading);
    empty_ = label(tr2(QStringLiteral("لا معروضات بعد."), QStringLiteral("Nothing on display yet.")), 14);
    empty_->setObjectName(QStringLiteral("showroomEmpty"));
    empty_->setAlignment(Qt::AlignCenter);
    setTextColor(empty_, toneColor(this, Tone::muted));
    col->addWidget(empty_);
    offerings_ = new OfferingsView(pictures_);
    connect(offerings_, &OfferingsView::offeringChosen, this, [this](const MerchantProduct& p) { openOffering(p); });
    col->addWidget(offerings_, 1);
    footer_ = new QVBoxLayout;
    col->addLayout(footer_);
    body_->addWidget(loaded);
    root->addWidget(body_, 1);
    // The basket bar sits below the stack, not in it, so switching pages there does not hide it.
    root->addWidget(new ShowroomCartBar(container_, slug_));

    auto* f5 = new QShortcut(QKeySequence::Refresh, this);
    connect(f5, &QShortcut::activated, this, &PublicShowroomScreen::refresh);
    di::bindTo<di::AsyncValue<PublicShowroom>, QString>(bindings_, container_, publicShowroomProvider(slug_), [this](const di::AsyncValue<PublicShowroom>& v) { apply(v); });
}

// Returns the label's text, so a long business name comes back already elided.
QString PublicShowroomScreen::title() const { return title_->text(); }

// Fetches nothing itself: the provider's value is invalidated and the result comes back to apply()
// through the binding made in the constructor.
void PublicShowroomScreen::refresh() { container_.invalidate(publicShowroomProvider(slug_)); }

void PublicShowroomScreen::leave() {
    std::shared_ptr<ShowroomNav> nav = container_.read(showroomNavProvider);
    if (nav->canGoBack())
        nav->back();
    else
        nav->go(QStringLiteral("/home"));
}

// A first load without data shows the spinner. A settled error shows the failure page even when
// older data is still held. Data with a reload under way falls through and is drawn again, also
// when the previous attempt left an error behind.
void PublicShowroomScreen::apply(const di::AsyncValue<PublicShowroom>& value) {
    // A reload keeps what is shown until the new value is here.
    if (!value.hasData() || (value.hasError() && !value.isLoading())) {
        if (value.isLoading() && !value.hasError()) {
            title_->setText(tr2(QStringLiteral("المعرض"), QStringLiteral("Showroom")));
            body_->setCurrentIndex(0);
            return;
        }
        if (value.hasError()) {
            // Without loaded_ a queued opener gives up, and openOffering() passes no showroom on.
            loaded_.reset();
            title_->setText(tr2(QStringLiteral("المعرض"), QStringLiteral("Showroom")));
            body_->setCurrentIndex(1);
            return;
        }
    }
    const PublicShowroom& s = *value.data();
    loaded_ = s;
    // The name is cut to the page width less 80 pixels, but not below 120: a 400 pixel page allows
    // 320, a 180 pixel page still allows 120.
    title_->setText(title_->fontMetrics().elidedText(s.businessName, Qt::ElideRight, std::max(120, width() - 80)));
    clearLayout(header_);
    if (s.isAway(now_())) header_->addWidget(awayBanner(*s.awayUntil, s.awayNote));
    header_->addWidget(trustCard(s));
    if (QWidget* facts = factsLine(s)) header_->addWidget(facts);
    // Neither a signed-out shopper nor the seller on the own showroom sees the follow button.
    const std::optional<AuthUser> user = container_.read(currentUserProvider);
    if (s.sellerId && user && user->userId != *s.sellerId)
        header_->addWidget(new ShowroomFollowButton(container_, *s.sellerId, slug_), 0, Qt::AlignLeading);
    empty_->setVisible(s.templates.empty());
    offerings_->offerings()->setProducts(s.templates);
    clearLayout(footer_);
    if (QWidget* photos = buyerPhotosStrip(s.buyerPhotos, pictures_)) footer_->addWidget(photos);
    body_->setCurrentIndex(2);

    // One keyed opener per offering the link names; a key kept across rebuilds opens nothing.
    QSet<QString> keys;
    if (!offer_.isEmpty())
        for (const MerchantProduct& p : s.templates)
            if (p.id == offer_) keys.insert(QStringLiteral("open-offer-") + p.id);
    // Forgets openers whose offering has left the list. If "42" was opened and a reload still
    // lists it, its key survives and blocks a second opening; if a reload lacks it, the key is
    // dropped and a later return opens it again. This has to run before openPendingOffers().
    openedKeys_.intersect(keys);
    offerKeys_ = keys;
    openPendingOffers();
}

// Data can arrive while the page is hidden, and openPendingOffers() then does nothing. Becoming
// visible is the second chance for those keys.
void PublicShowroomScreen::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    openPendingOffers();
}

void PublicShowroomScreen::openPendingOffers() {
    if (!isVisible()) return;
    for (const QString& key : offerKeys_) {
        if (openedKeys_.contains(key)) continue;
        // Marked before the timer fires, so another call in between, from apply() or showEvent(),
        // does not queue the same sheet twice.
        openedKeys_.insert(key);
        // After the frame that shows it, and only if it is still listed then.
        QPointer<PublicShowroomScreen> self(this);
        // The key is captured by copy, because a later apply() may replace the set being looped
        // over. The search stops at the first match, so two products sharing an id still open one
        // sheet.
        QTimer::singleShot(0, this, [self, key] {
            if (!self || !self->isVisible() || !self->offerKeys_.contains(key) || !self->loaded_) return;
            for (const MerchantProduct& p : self->loaded_->templates)
                if (QStringLiteral("open-offer-") + p.id == key) {
                    self->openOffering(p);
                    return;
                }
        });
    }
}

// The user, the loaded showroom and the clock are read anew for each call, so a sign-in between
// two taps counts for the second one.
ModalOverlay* PublicShowroomScreen::openOffering(const MerchantProduct& product) {
    const std::optional<AuthUser> user = container_.read(currentUserProvider);
    const std::optional<QString> userId = user ? std::optional<QString>(user->userId) : std::nullopt;
    const PublicShowroom* loaded = loaded_ ? &*loaded_ : nullptr;
    return openOfferingSheet(this, container_, offeringInputsFor(slug_, loaded, userId, offer_, status_, product, now_()));
}

// The offer link.

OfferLinkScreen::OfferLinkScreen(di::ProviderContainer& container, QString templateId, QWidget* parent)
    : QWidget(parent), container_(container), templateId_(std::move(templateId)) {
    setObjectName(QStringLiteral("OfferLinkScreen"));
    auto* root = new QVBoxLayout(this);
    auto* bar = new QHBoxLayout;
    auto* back = new QToolButton;
    back->setObjectName(QStringLiteral("offerLinkBack"));
    symbols::setGlyph(back, symbols::backName(layoutDirection()), 24);
    connect(back, &QToolButton::clicked, this, [this] {
        std::shared_ptr<ShowroomNav> nav = container_.read(showroomNavProvider);
        if (nav->canGoBack())
            nav->back();
        else
            nav->go(QStringLiteral("/home"));
    });
    bar->addWidget(back);
    bar->addStretch();
    root->addLayout(bar);
    body_ = new QStackedWidget;
    body_->addWidget(showroomSpinner());
    auto* gone = label(tr2(QStringLiteral("هذا المنتج لم يعد معروضًا."), QStringLiteral("This product is no longer offered.")), 15);
    gone->setObjectName(QStringLiteral("offerLinkGone"));
    gone->setAlignment(Qt::AlignCenter);
    setTextColor(gone, toneColor(this, Tone::muted));
    body_->addWidget(gone);
    root->addWidget(body_, 1);
    QPointer<OfferLinkScreen> self(this);
    // Started from the event loop, so the constructor has returned before resolve() can fetch,
    // change the stack or navigate.
    QTimer::singleShot(0, this, [self] {
        if (self) self->resolve();
    });
}

// A thrown error, an unknown deal, and a deal whose seller slug is absent or empty all end on the
// same "no longer offered" page with failed_ set. Otherwise the page hands over to the showroom.
QCoro::Task<void> OfferLinkScreen::resolve() {
    QPointer<OfferLinkScreen> self(this);
    std::optional<ReelDeal> deal;
    bool failed = false;
    try {
        auto t = container_.read(merchantStoreRepositoryProvider)->fetchReelDeal(templateId_);
        deal = co_await std::move(t);
    } catch (...) {
        // Only a local flag is set here, because the page may have been destroyed during the
        // await; members are touched after the check of self below.
        failed = true;
    }
    if (!self) co_return;
    const QString slug = deal ? deal->sellerSlug.value_or(QString()) : QString();
    if (failed || slug.isEmpty()) {
        failed_ = true;
        body_->setCurrentIndex(1);
        co_return;
    }
    // Invalidated before navigating, so the showroom page does not settle for a value loaded
    // earlier.
    container_.invalidate(publicShowroomProvider(slug));
    const QString location = location_uri::withQuery(AppRoutes::publicShowroomPath(slug), {{QStringLiteral("offer"), templateId_}});
    container_.read(showroomNavProvider)->replace(location);
}
