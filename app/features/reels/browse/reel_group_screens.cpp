/*
 * Builds the four router pages from two widgets: one stacks the card list with a message page, the
 * other fills itself with a single content widget under a scrim and a close button. A factory
 * creates the widget and binds it to a provider, whose values then drive the show methods. Those
 * methods end in place or setContent, which retire the old child and bring the new one to the
 * front. A tapped card pushes a named route with its slug, and leaving either kind of page goes
 * through reelGroupLeave.
 */
#include "app/features/reels/browse/reel_group_screens.h"

#include <QAbstractButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "app/core/l10n/runtime_localizations.h"
#include "app/core/network/image_cache.h"
#include "app/core/router/app_router.h"
#include "app/core/router/router_provider.h"
#include "app/features/reels/browse/collections/reel_collections_repository.h"
#include "app/features/reels/browse/reel_browse_page.h"
#include "app/features/reels/browse/reel_browse_parts.h"
#include "app/features/reels/browse/sections/home_sections_repository.h"
#include "app/features/reels/presentation/viewer/reel_viewer_parts.h"
#include "app/platform/platform_providers.h"

namespace {

// A page opened straight from its address may have nothing beneath it to pop, so leaving then goes
// to /reels. Without a router the tap gives its haptic click and nothing else.
void reelGroupLeave(di::ProviderContainer& container) {
    container.read(platform::hapticsProvider)->selectionClick();
    auto router = container.read(goRouterProvider);
    if (!router) return;
    if (router->canPop()) router->pop();
    else router->go(QStringLiteral("/reels"));
}

QString reelGroupMomentsFailed() {
    return tr2(QStringLiteral("تعذّر تحميل لحظات. حاول مرة أخرى لاحقاً."), QStringLiteral("Couldn't load moments. Please try again later."));
}

}  // namespace

// ---- the list of groups -------------------------------------------------------------------

ReelGroupListScreen::ReelGroupListScreen(di::ProviderContainer& container, const QString& title, QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_StyledBackground, true);
    setStyleSheet(QStringLiteral("ReelGroupListScreen{background:#0B0A10;}"));
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    // The top bar sits outside the stack, so the way back stays on screen while skeleton, cards
    // and messages change below it. The container is captured by reference and must outlive the
    // page.
    lay->addWidget(makeReelBrowseTopBar(title, [&container] { reelGroupLeave(container); }, this));
    stack_ = new QStackedWidget(this);
    list_ = new ReelGroupCardList(container.read(imageCacheProvider), stack_);
    list_->setObjectName(QStringLiteral("reelGroupCards"));
    list_->setAccessibleName(tr2(QStringLiteral("المجموعات"), QStringLiteral("Groups")));
    stack_->addWidget(list_);
    lay->addWidget(stack_, 1);
    connect(list_, &ReelGroupCardList::cardActivated, this, &ReelGroupListScreen::cardActivated);
    showLoading();
}

// A null message brings the card list back; the list itself stays in the stack throughout, so
// message_ is null exactly while the list is in front. removeWidget takes a page out of the stack
// without deleting it, hence the separate deleteLater. The delay also matters when the call began
// in the old message's own retry button, which must survive until its handler returns.
void ReelGroupListScreen::place(QWidget* message) {
    if (message_) {
        stack_->removeWidget(message_);
        message_->deleteLater();
    }
    message_ = message;
    if (message_) {
        stack_->addWidget(message_);
        stack_->setCurrentWidget(message_);
    } else {
        stack_->setCurrentWidget(list_);
    }
}

void ReelGroupListScreen::showLoading() {
    list_->showSkeleton();
    place(nullptr);
}

void ReelGroupListScreen::showFailed(const QString& text, std::function<void()> retry) { place(reelBrowseMessage(text, std::move(retry))); }
void ReelGroupListScreen::showEmpty(const QString& text) { place(reelBrowseMessage(text, nullptr)); }

// The cards replace the skeleton or the older cards first, and the list comes to the front
// afterwards, so outdated rows don't flash up when a message gives way to it.
void ReelGroupListScreen::showCards(std::vector<ReelGroupCard> cards) {
    list_->setCards(std::move(cards));
    place(nullptr);
}

// ---- one group's reels --------------------------------------------------------------------

ReelGroupReelsScreen::ReelGroupReelsScreen(di::ProviderContainer& container, bool minimalMeta, QWidget* parent)
    : QWidget(parent), container_(container), minimalMeta_(minimalMeta) {
    setAttribute(Qt::WA_StyledBackground, true);
    setStyleSheet(QStringLiteral("ReelGroupReelsScreen{background:#0B0A10;}"));
    scrim_ = new ReelViewerTopScrim(this);
    close_ = makeReelViewerCloseButton(this, [&container] { reelGroupLeave(container); });
    // Has to come last: setContent raises scrim_ and close_ without a null check, so both must
    // exist by now.
    showLoading();
}

// Takes ownership of w, which must not be null. The old content is hidden at once because
// deleteLater keeps it alive until the event loop runs. setParent leaves a widget hidden and on
// top of its siblings, so the new one needs show(), and the scrim and then the close button must
// be raised above it again. The geometry is set here since no resize event follows a change of
// content.
void ReelGroupReelsScreen::setContent(QWidget* w) {
    if (content_) content_->hide(), content_->deleteLater();
    content_ = w;
    content_->setParent(this);
    content_->setGeometry(rect());
    content_->show();
    scrim_->raise();
    close_->raise();
}

void ReelGroupReelsScreen::showLoading() { setContent(new ReelViewerLoading); }
void ReelGroupReelsScreen::showFailed(std::function<void()> retry) { setContent(new ReelViewerMessage(reelGroupMomentsFailed(), std::move(retry))); }
void ReelGroupReelsScreen::showEmpty() {
    setContent(new ReelViewerMessage(tr2(QStringLiteral("لا توجد لحظات بعد"), QStringLiteral("No moments yet")), nullptr));
}

// Each answer builds a new viewer in place of the current one, so a refetch that succeeds does not
// patch the reels already on screen.
void ReelGroupReelsScreen::showReels(const std::vector<FeedReel>& reels) {
    // The group arrives whole: no initial reel, nothing more to load, no close of its own.
    setContent(makeReelListViewer(container_, reels, std::nullopt, minimalMeta_, nullptr));
}

void ReelGroupReelsScreen::resizeEvent(QResizeEvent*) {
    if (content_) content_->setGeometry(rect());
    scrim_->setGeometry(0, 0, width(), 120);
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    // The button keeps 8 px from the leading edge. In a page 400 px wide, a 40 px button goes to x
    // = 8 when reading left to right and to x = 352 when reading right to left.
    close_->move(rtl ? width() - close_->width() - 8 : 8, 8);
    scrim_->raise();
    close_->raise();
}

// ---- the four pages -----------------------------------------------------------------------

namespace {

// Binds a list page to its provider: skeleton only before anything was shown, then the
// failure, empty or cards; a refetch keeps what is shown until its answer.
template <class T, class ToCards>
void reelGroupBindList(ReelGroupListScreen* screen, di::ProviderContainer& container, const di::FutureProvider<std::vector<T>>& provider,
                       QString failed, QString empty, ToCards toCards) {
    // Lives on the heap so that the callback, whose own captures are const, can set it and any
    // copies of the callback agree on it. The callback also keeps references to the container and
    // the provider, so both must outlive the screen's bindings.
    auto shown = std::make_shared<bool>(false);
    di::bindTo<di::AsyncValue<std::vector<T>>>(
        screen->bindings(), container, provider, [screen, &container, &provider, failed, empty, toCards, shown](const auto& v) {
            if (v.isLoading()) {
                // On the first load this shows the skeleton. After cards, an empty message or a
                // failure, a new loading value changes nothing, so a retry leaves the failure text
                // up until its answer arrives.
                if (!*shown) screen->showLoading();
                return;
            }
            *shown = true;
            // The error is tested before the data, so a failed refetch replaces cards that were on
            // screen. The retry invalidates the provider, and the result comes back through this
            // same callback.
            if (v.hasError()) screen->showFailed(failed, [&container, &provider] { container.invalidate(provider); });
            else if (!v.hasData() || v.data()->empty()) screen->showEmpty(empty);
            else screen->showCards(toCards(*v.data()));
        });
}

// The same state machine as reelGroupBindList for one member of a provider family. T needs a reels
// list, and the slug is copied into the callbacks because they run after this function has
// returned.
template <class T>
void reelGroupBindReels(ReelGroupReelsScreen* screen, di::ProviderContainer& container, const di::FutureProviderFamily<T, QString>& family,
                        QString slug) {
    auto shown = std::make_shared<bool>(false);
    di::bindTo<di::AsyncValue<T>>(screen->bindings(), container, family(slug), [screen, &container, &family, slug, shown](const auto& v) {
        if (v.isLoading()) {
            if (!*shown) screen->showLoading();
            return;
        }
        *shown = true;
        // The retry calls family(slug) again, so it invalidates this group's entry and leaves the
        // other slugs of the family alone.
        if (v.hasError()) screen->showFailed([&container, &family, slug] { container.invalidate(family(slug)); });
        else if (!v.hasData() || v.data()->reels.empty()) screen->showEmpty();
        else screen->showReels(v.data()->reels);
    });
}

}  // namespace

QWidget* makeHomeReelSectionsScreen(di::ProviderContainer& container) {
    auto* screen = new ReelGroupListScreen(container, tr2(QStringLiteral("أقسام CorvelPay"), QStringLiteral("CorvelPay sections")));
    screen->setObjectName(QStringLiteral("HomeReelSectionsScreen"));
    reelGroupBindList<HomeSection>(
        screen, container, homeReelSectionsControllerProvider,
        tr2(QStringLiteral("تعذّر تحميل الأقسام. حاول مرة أخرى لاحقاً."), QStringLiteral("Couldn't load sections. Please try again later.")),
        tr2(QStringLiteral("لا توجد أقسام بعد"), QStringLiteral("No sections yet")), [](const std::vector<HomeSection>& sections) {
            // A section without a description or cover gets empty strings here. The cover address
            // is trimmed, so one made of blanks also counts as having no picture.
            std::vector<ReelGroupCard> cards;
            for (const auto& s : sections)
                cards.push_back({s.slug, s.title, s.description.value_or(QString()), tr2(QStringLiteral("تصفّح لحظات"), QStringLiteral("Browse moments")),
                                 s.coverImageUrl.value_or(QString()).trimmed()});
            return cards;
        });
    // The screen is the context object of the connection, so the handler is dropped together with
    // it. With no router the tap does nothing.
    QObject::connect(screen, &ReelGroupListScreen::cardActivated, screen, [&container](const QString& slug) {
        if (auto router = container.read(goRouterProvider)) router->pushNamed(QStringLiteral("home-reel-section"), {{QStringLiteral("slug"), slug}});
    });
    return screen;
}

QWidget* makeReelCollectionsScreen(di::ProviderContainer& container) {
    auto* screen = new ReelGroupListScreen(container, tr2(QStringLiteral("مجموعات لحظات"), QStringLiteral("Moment collections")));
    screen->setObjectName(QStringLiteral("ReelCollectionsScreen"));
    reelGroupBindList<ReelCollection>(
        screen, container, reelCollectionsControllerProvider,
        tr2(QStringLiteral("تعذّر تحميل المجموعات. حاول مرة أخرى لاحقاً."), QStringLiteral("Couldn't load collections. Please try again later.")),
        tr2(QStringLiteral("لا توجد مجموعات بعد"), QStringLiteral("No collections yet")), [](const std::vector<ReelCollection>& list) {
            // The call line carries the count: a reelCount of 12 reads "12 moments" in English.
            // Description and cover fall back to empty strings as they do for sections.
            std::vector<ReelGroupCard> cards;
            for (const auto& c : list)
                cards.push_back({c.slug, c.title, c.description.value_or(QString()),
                                 tr2(QStringLiteral("%1 ريل"), QStringLiteral("%1 moments")).arg(c.reelCount),
                                 c.coverImageUrl.value_or(QString()).trimmed()});
            return cards;
        });
    QObject::connect(screen, &ReelGroupListScreen::cardActivated, screen, [&container](const QString& slug) {
        if (auto router = container.read(goRouterProvider)) router->pushNamed(QStringLiteral("reel-collection"), {{QStringLiteral("slug"), slug}});
    });
    return screen;
}

// The widget has no parent, so the caller takes ownership. Section reels ask the viewer for
// minimal meta, while collection reels below do not; apart from the provider and the object name,
// the two pages are alike.
QWidget* makeHomeReelSectionReelsScreen(di::ProviderContainer& container, const QString& slug) {
    auto* screen = new ReelGroupReelsScreen(container, /*minimalMeta=*/true);
    screen->setObjectName(QStringLiteral("HomeReelSectionReelsScreen"));
    reelGroupBindReels(screen, container, homeReelSectionReelsControllerProvider, slug);
    return screen;
}

QWidget* makeCollectionReelsScreen(di::ProviderContainer& container, const QString& slug) {
    auto* screen = new ReelGroupReelsScreen(container, /*minimalMeta=*/false);
    screen->setObjectName(QStringLiteral("CollectionReelsScreen"));
    reelGroupBindReels(screen, container, collectionReelsControllerProvider, slug);
    return screen;
}
